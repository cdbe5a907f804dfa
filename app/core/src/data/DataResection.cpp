// Resection of an occupied station: the observations are reduced, repeated
// observations of one point merged into one direction and one distance, the
// plane position adjusted by least squares (AdjustResection) and the
// elevation taken as the mean of the points' estimates.

#include <cmath>
#include <core/data/Data.h>
#include <core/job/Job.h>
#include <core/shell/ShellServices.h>
#include <core/util/Conversions.h>

namespace
{
constexpr int kMaxResectionPoints = 10;
constexpr double kDegreesToRadians = 0.017453292519943295;

double NormalizedDegrees(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

// The index of the first earlier observation of the same point among the
// used ones, or -1.
int GroupOf(const ResectionObservation* observations, const int* groupFirst, int groups, int i)
{
    for (int g = 0; g < groups; ++g)
        if (observations[groupFirst[g]].point.NameEquals(&observations[i].point))
            return g;
    return -1;
}
} // namespace

int Data::ComputeResection(ResectionAdjustment& result, ResectionObservation* observations,
                           bool moveSecondPoint, double scale, int count, double instrumentHeight, bool quiet)
{
    Job* job = GetJob();
    if (!observations || count < 1)
        return -1;
    count = std::min(count, kMaxResectionPoints);
    const bool autoScale = job && job->apply_ts_auto_scale;
    const int curvature = job ? job->c_and_r : 0;
    const int metric = job ? job->is_metric : 1;

    result.angleRMS = result.distanceRMS = result.elevationRMS = 0.0;
    result.sigmaEasting = result.sigmaNorthing = 0.0;
    const bool hasStart = !(result.northing == 0.0 && result.easting == 0.0 && result.elevation == 0.0);
    if (!hasStart && autoScale)
        scale = 1.0;

    // Each observation's scale factor and horizontal distance.
    double factor[kMaxResectionPoints], horizontal[kMaxResectionPoints];
    for (int i = 0; i < count; ++i)
    {
        ResectionObservation& o = observations[i];
        o.angleResidual = o.distanceResidual = o.elevationResidual = 0.0;
        factor[i] = scale;
        if (hasStart && autoScale)
            factor[i] = job->GetMeanCombinedScale(result.easting, result.northing, result.elevation,
                                                  o.easting, o.northing, o.elevation);
        double vertical = 0.0;
        horizontal[i] = 0.0;
        if (o.slopeDistance > 0.0)
            SlopeToHorizontalVertical(factor[i], curvature, metric, o.slopeDistance, o.zenith, horizontal[i],
                                      vertical);
    }

    // One group per point in order of first appearance.
    ResectionGroup groups[kMaxResectionPoints];
    int groupFirst[kMaxResectionPoints], groupOf[kMaxResectionPoints];
    double angleSum[kMaxResectionPoints] = {}, distanceSum[kMaxResectionPoints] = {};
    int angleCount[kMaxResectionPoints] = {}, distanceCount[kMaxResectionPoints] = {};
    double firstAngle[kMaxResectionPoints] = {};
    int n = 0;
    for (int i = 0; i < count; ++i)
    {
        groupOf[i] = -1;
        const ResectionObservation& o = observations[i];
        if (o.excludeHorizontal)
            continue;
        double angle = o.horizontalAngle;
        if (o.zenith > 180.0 || o.zenith < 0.0) // face two
            angle = NormalizedDegrees(angle + 180.0);
        int g = GroupOf(observations, groupFirst, n, i);
        if (g < 0)
        {
            g = n++;
            groupFirst[g] = i;
            firstAngle[g] = angle;
            distanceSum[g] = horizontal[i];
            distanceCount[g] = horizontal[i] > 0.0 ? 1 : 0;
        }
        else
        {
            // Angles either side of north are averaged next to the first.
            if (firstAngle[g] > 270.0 && angle < 90.0)
                angle += 360.0;
            else if (angle > 270.0 && firstAngle[g] < 90.0)
                angle -= 360.0;
            if (horizontal[i] > 0.0)
            {
                distanceSum[g] += horizontal[i];
                ++distanceCount[g];
            }
        }
        groupOf[i] = g;
        angleSum[g] += angle;
        ++angleCount[g];
    }
    for (int g = 0; g < n; ++g)
    {
        const ResectionObservation& first = observations[groupFirst[g]];
        const int j = angleCount[g];
        const int d = distanceCount[g];
        ResectionGroup& group = groups[g];
        group.northing = first.northing;
        group.easting = first.easting;
        group.direction = NormalizedDegrees(angleSum[g] / j) * kDegreesToRadians;
        group.distance = d >= 1 ? distanceSum[g] / d : 0.0;
        group.directionSE = std::sqrt(j * first.directionError * first.directionError) / j;
        const double distanceSE = d > 0 ? std::sqrt(d * first.distanceError * first.distanceError) / d : 0.0;
        group.distanceSE = std::sqrt(distanceSE * distanceSE + first.targetCentring * first.targetCentring +
                                     first.instrumentCentring * first.instrumentCentring);
        group.instrumentCentring = first.instrumentCentring;
        group.targetCentring = first.targetCentring;
        if (group.distance <= 0.0)
            group.distance = TRIANGULATION_MISSING;
    }

    if (n == 0 || !AdjustResection(result, moveSecondPoint, n, groups))
    {
        if (!quiet)
        {
            String text;
            text.LoadStringW(336);
            ShellMessageBox(ShellMainWindow(), text, nullptr, 0);
        }
        return -1;
    }

    // The station elevation from each observation.
    double stationElevation[kMaxResectionPoints];
    for (int i = 0; i < count; ++i)
    {
        const ResectionObservation& o = observations[i];
        const double f = autoScale
                             ? job->GetMeanCombinedScale(result.easting, result.northing, result.elevation,
                                                         o.easting, o.northing, o.elevation)
                             : scale;
        double h = 0.0, vertical = 0.0, slope = o.slopeDistance;
        if (slope <= 0.0)
        {
            const double plane = std::hypot(result.northing - o.northing, result.easting - o.easting) / f;
            slope = plane / std::sin(o.zenith * kDegreesToRadians);
        }
        SlopeToHorizontalVertical(f, curvature, metric, slope, o.zenith, h, vertical);
        stationElevation[i] = o.elevation - instrumentHeight - vertical + o.targetHeight;
    }

    // Elevation groups by point, then the mean of the groups.
    int elevationFirst[kMaxResectionPoints], elevationGroup[kMaxResectionPoints];
    double elevationSum[kMaxResectionPoints] = {};
    int elevationCount[kMaxResectionPoints] = {};
    int m = 0;
    for (int i = 0; i < count; ++i)
    {
        elevationGroup[i] = -1;
        if (observations[i].excludeVertical)
            continue;
        int g = -1;
        for (int k = 0; k < m && g < 0; ++k)
            if (observations[elevationFirst[k]].point.NameEquals(&observations[i].point))
                g = k;
        if (g < 0)
        {
            g = m++;
            elevationFirst[g] = i;
        }
        elevationGroup[i] = g;
        elevationSum[g] += stationElevation[i];
        ++elevationCount[g];
    }
    double meanSum = 0.0;
    for (int g = 0; g < m; ++g)
        meanSum += elevationSum[g] / elevationCount[g];
    result.elevation = m > 0 ? meanSum / m : 0.0;
    double squares = 0.0;
    int residuals = 0;
    for (int i = 0; i < count; ++i)
    {
        const int g = elevationGroup[i];
        if (g < 0)
            continue;
        observations[i].elevationResidual = elevationSum[g] / elevationCount[g] - result.elevation;
        squares += observations[i].elevationResidual * observations[i].elevationResidual;
        ++residuals;
    }
    result.elevationRMS = residuals > 0 ? std::sqrt(squares / residuals) : 0.0;

    // Horizontal residuals; the first group with a direction is the
    // reference and carries no angle residual.
    int reference = -1;
    for (int g = 0; g < n && reference < 0; ++g)
        if (groups[g].direction > TRIANGULATION_MISSING)
            reference = g;
    double distanceSquares = 0.0, angleSquares = 0.0;
    int withDistance = 0;
    for (int i = 0; i < count; ++i)
    {
        const int g = groupOf[i];
        if (g < 0)
            continue;
        observations[i].distanceResidual = groups[g].distanceResidual;
        distanceSquares += groups[g].distanceResidual * groups[g].distanceResidual;
        ++withDistance;
        if (g != reference && groups[g].direction > TRIANGULATION_MISSING)
        {
            observations[i].angleResidual = groups[g].angleResidual;
            angleSquares += groups[g].angleResidual * groups[g].angleResidual;
        }
    }
    if (withDistance > 0)
        result.distanceRMS = std::sqrt(distanceSquares / withDistance);
    if (withDistance > 1)
        result.angleRMS = std::sqrt(angleSquares / (withDistance - 1));

    // Distances reduced with one factor for all are reduced again, each with
    // the factor between the station found and its point.
    if (!hasStart && autoScale && result.northing != 0.0)
        return ComputeResection(result, observations, moveSecondPoint, scale, count, instrumentHeight, quiet);
    return 1;
}
