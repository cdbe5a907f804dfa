#include "AccuracyAdjustment.h"
#include "AnalysisError.h"
#include "ClampToInt32.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <zyvantaid/AccuracyComputation.h>
#include <zyvantaid/CorrelatedCovariance.h>

namespace
{
const char kVersion[] = "ACKorvane 1.0 2018 C";
static_assert(sizeof(kVersion) <= sizeof(Point_variables::version));

// The record's counts and indexes are 16-bit.
constexpr std::size_t kMostObservations = std::numeric_limits<int16_t>::max();

void ClearOutputs(Point_variables& v)
{
    v.sdNorth = v.sdEast = v.sdElevation = 0.0;
    v.boundNorth = v.boundEast = v.boundElevation = 0.0;
    v.effectNorth = v.effectEast = v.effectElevation = 0.0;
    v.shiftBoundNorth = v.shiftBoundEast = v.shiftBoundElevation = 0.0;
    v.weightedSquareSum = 0.0;
    v.weightTotalNorth = v.weightTotalEast = v.weightTotalElevation = 0.0;
    v.reciprocalVarianceSumNorth = v.reciprocalVarianceSumEast = v.reciprocalVarianceSumElevation = 0.0;
    v.conditionFigure = 0.0;
    v.squareSumCheck = 0.0;
    v.horizontalTest = v.verticalTest = 0.0f;
    v.timeSpan = 0;
    v.usedCount = v.usedIn3DCount = 0;
    v.horizontalSuspect = v.verticalSuspect = 0;
    v.redundancy = v.verticalRedundancy = 0;
    v.reserved1 = 0;
    v.outlierDetected = v.horizontalOutlier = 0;
    v.dimensionCode = 0;
    v.reserved2 = 0;
}

bool Usable(const AccuracyObservation& o)
{
    return o.solutionQuality == 4 && o.usage != 0;
}

// Every value of a usable observation that the adjustment reads must be a
// number.
bool CheckObservation(const AccuracyObservation& o, std::size_t index)
{
    bool finite = std::isfinite(o.north) && std::isfinite(o.east) && std::isfinite(o.sdNorth) &&
                  std::isfinite(o.sdEast) && std::isfinite(o.fixFigure);
    if (o.baselineTerm != 0)
        finite = finite && std::isfinite(o.baselineLength);
    if (o.usage == 3)
        finite = finite && std::isfinite(o.elevation) && std::isfinite(o.sdElevation);
    if (!finite)
        RecordAnalysisError(
            String::Format(L"RVQANALYSIS_fnCalc_ACKorvane: observation %d holds a value that is "
                           L"not a number",
                           static_cast<int>(index)));
    return finite;
}

int Compute(Point_variables& v)
{
    std::memset(v.version, 0, sizeof(v.version));
    std::memcpy(v.version, kVersion, sizeof(kVersion));
    ClearOutputs(v);
    for (AccuracyObservation& o : v.observations)
        o.residualNorth = o.residualEast = o.residualElevation = 0.0f;

    std::vector<AccuracyObservation>& observations = v.observations;
    const std::size_t n = observations.size();
    if (n > kMostObservations)
    {
        RecordAnalysisError(String::Format(
            L"RVQANALYSIS_fnCalc_ACKorvane: %d observations, at most %d can be used",
            static_cast<int>(n > 0x7FFFFFFF ? 0x7FFFFFFF : n), static_cast<int>(kMostObservations)));
        return ACCURACY_FAILED;
    }
    if (n == 0)
        return ACCURACY_TOO_FEW;

    if (n == 1)
    {
        AccuracyObservation& o = observations[0];
        // The elevation of a horizontal-only observation is not part of the
        // result.
        const bool horizontalOnly = o.usage != 0 && o.usage != 3;
        if (!std::isfinite(o.north) || !std::isfinite(o.east) ||
            (!horizontalOnly && !std::isfinite(o.elevation)))
        {
            RecordAnalysisError(
                String(L"RVQANALYSIS_fnCalc_ACKorvane: the only observation holds a value that is "
                       L"not a number"));
            return ACCURACY_FAILED;
        }
        o.weight = o.usage != 0 ? 1.0f : 0.0f;
        if (o.usage != 0)
            v.dimensionCode = o.usage == 3 ? 3 : 2;
        v.meanNorth = o.north;
        v.meanEast = o.east;
        v.meanElevation = o.elevation;
        return ACCURACY_TOO_FEW;
    }

    // Checked before anything is changed, so that a failure leaves the
    // observations as they came.
    int usable = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (Usable(observations[i]))
        {
            if (!CheckObservation(observations[i], i))
                return ACCURACY_FAILED;
            ++usable;
        }
    if (usable >= 2 && !(std::isfinite(v.sigma0) && v.sigma0 > 0.0))
    {
        RecordAnalysisError(
            String::Format(L"RVQANALYSIS_fnCalc_ACKorvane: sigma0 %g is not a positive number", v.sigma0));
        return ACCURACY_FAILED;
    }

    AccuracyWork work;
    v.meanNorth = v.meanEast = v.meanElevation = 0.0;
    double sumNorth = 0.0, sumEast = 0.0, sumElevation = 0.0;
    for (AccuracyObservation& o : observations)
    {
        if (o.solutionQuality != 4)
            o.usage = 0;
        if (o.usage != 0)
        {
            o.weight = 1.0f;
            sumNorth += o.north;
            sumEast += o.east;
            ++work.used;
            if (o.usage == 3)
            {
                sumElevation += o.elevation;
                ++work.usedIn3D;
            }
        }
        else
            o.weight = 0.0f;
    }

    if (work.used != 0)
    {
        work.approximateNorth = sumNorth * (1.0 / work.used);
        work.approximateEast = sumEast * (1.0 / work.used);
    }
    if (work.usedIn3D != 0)
        work.approximateElevation = sumElevation / work.usedIn3D;

    for (std::size_t i = 0; i < n; ++i)
    {
        const AccuracyObservation& o = observations[i];
        if (o.usage == 0)
            continue;
        work.differenceNorth.push_back(o.north - work.approximateNorth);
        work.differenceEast.push_back(o.east - work.approximateEast);
        work.differenceElevation.push_back(o.usage == 3 ? o.elevation - work.approximateElevation : 0.0);
        work.usageCodes.push_back(o.usage == 3 ? 3 : 2);
        work.arrayIndex.push_back(static_cast<int>(i));
    }

    int result = ACCURACY_TOO_FEW;
    if (work.used >= 2)
    {
        std::vector<CountGridRow> table;
        BuildCorrelationTable(table);
        BuildTimeCorrelatedCovariances(v, table, work.covarianceNorth, work.covarianceEast,
                                       work.covarianceElevation, work.times);
        result = RunAccuracyAdjustment(v, work);
        if (result == ACCURACY_FAILED)
            return ACCURACY_FAILED;
    }

    int usedAtEnd = 0, usedIn3DAtEnd = 0, first = -1, last = -1;
    for (std::size_t i = 0; i < n; ++i)
        if (observations[i].usage != 0)
        {
            ++usedAtEnd;
            if (observations[i].usage == 3)
                ++usedIn3DAtEnd;
            if (first < 0)
                first = static_cast<int>(i);
            last = static_cast<int>(i);
        }
    v.dimensionCode = usedIn3DAtEnd != 0 ? 3 : usedAtEnd != 0 ? 2 : 0;

    if (usedAtEnd != 0)
    {
        // Times are known for every observation that took part in the
        // adjustment; with a single one there is no delay to form.
        std::vector<int64_t> timeOf(n, 0);
        for (std::size_t u = 0; u < work.times.size() && u < work.arrayIndex.size(); ++u)
            timeOf[work.arrayIndex[u]] = work.times[u];
        v.timeSpan = first == last ? 0 : ClampToInt32(timeOf[last] - timeOf[first]);
        int previous = -1;
        for (std::size_t i = 0; i < n; ++i)
        {
            AccuracyObservation& o = observations[i];
            if (o.usage == 0)
                o.timeOrDelay = -1;
            else
            {
                o.timeOrDelay = previous < 0 ? 0 : ClampToInt32(timeOf[i] - timeOf[previous]);
                previous = static_cast<int>(i);
            }
        }
    }

    v.meanNorth += work.approximateNorth;
    v.meanEast += work.approximateEast;
    v.meanElevation += work.approximateElevation;

    if (v.dimensionCode == 0)
    {
        v.meanNorth = v.meanEast = v.meanElevation = 0.0;
        const double count = static_cast<double>(n);
        for (const AccuracyObservation& o : observations)
        {
            v.meanNorth += o.north / count;
            v.meanEast += o.east / count;
            v.meanElevation += o.elevation / count;
        }
        if (!std::isfinite(v.meanNorth) || !std::isfinite(v.meanEast) || !std::isfinite(v.meanElevation))
        {
            RecordAnalysisError(
                String(L"RVQANALYSIS_fnCalc_ACKorvane: the average of the observations is not a "
                       L"number"));
            return ACCURACY_FAILED;
        }
    }
    return work.used >= 2 ? result : ACCURACY_TOO_FEW;
}
} // namespace

int RVQANALYSIS_fnCalc_ACKorvane(Point_variables& variables)
{
    const double north = variables.meanNorth, east = variables.meanEast, elevation = variables.meanElevation;
    int result;
    try
    {
        result = Compute(variables);
    }
    catch (const std::bad_alloc&)
    {
        RecordAnalysisError(
            String::Format(L"RVQANALYSIS_fnCalc_ACKorvane: not enough memory for %d observations",
                           static_cast<int>(variables.observations.size())));
        result = ACCURACY_FAILED;
    }
    if (result == ACCURACY_FAILED)
    {
        // A failure leaves no half-computed figures behind.
        ClearOutputs(variables);
        variables.meanNorth = north;
        variables.meanEast = east;
        variables.meanElevation = elevation;
    }
    return result;
}
