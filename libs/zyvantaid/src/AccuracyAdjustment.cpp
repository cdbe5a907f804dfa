#include "AccuracyAdjustment.h"

#include <cmath>
#include <zyvantaid/ComponentMean.h>

namespace
{
// Chi-square quantiles at 0.999 for two and one degrees of freedom, and their
// ratio, which decides whether a failed test is a vertical or a horizontal
// outlier.
constexpr double kHorizontalCritical = 13.8155;
constexpr double kVerticalCritical = 10.8276;
constexpr double kCriticalRatio = 0.7837284209764395;
// Two-sided 95 % quantile of the normal distribution.
constexpr double kNormalQuantile = 1.95996398454005;
// A relative weight outside these limits shows a covariance model that does not
// fit the observation.
constexpr double kLargestRelativeWeight = 2.0;
constexpr double kSmallestRelativeWeight = 0.0;

enum Component
{
    NORTH,
    EAST,
    ELEVATION
};

// The solution without one observation, against the final solution.
struct LeaveOneOut
{
    double shift[3] = {};      // x(without u) - x
    double q[3] = {};          // 1 / W(without u)
    double reciprocal[3] = {}; // reciprocal-variance sum without u
};

class AdjustmentStage
{
public:
    AdjustmentStage(Point_variables& variables, AccuracyWork& work)
        : m_variables(variables), m_work(work), m_codes(work.usageCodes)
    {
    }

    int Run();

private:
    bool Solve(int kind, int excluded, Component component, ComponentSolution& solution)
    {
        return AdjustComponentMean(kind, excluded, m_codes, Covariance(component), Differences(component),
                                   m_workMatrix, m_workVector, solution);
    }
    bool SolveFinal(Component component, ComponentSolution& solution, ComponentFinal& finalSolution)
    {
        return AdjustComponentMeanFinal(component == ELEVATION ? COMPONENT_VERTICAL : COMPONENT_HORIZONTAL,
                                        -1, m_codes, Covariance(component), Differences(component),
                                        m_workMatrix, m_workVector, solution, finalSolution);
    }
    const std::vector<double>& Covariance(Component c) const
    {
        return c == NORTH  ? m_work.covarianceNorth
               : c == EAST ? m_work.covarianceEast
                           : m_work.covarianceElevation;
    }
    std::vector<double>& Differences(Component c)
    {
        return c == NORTH  ? m_work.differenceNorth
               : c == EAST ? m_work.differenceEast
                           : m_work.differenceElevation;
    }
    AccuracyObservation& Observation(int number)
    {
        return m_variables.observations[m_work.arrayIndex[number]];
    }
    int Count() const { return static_cast<int>(m_codes.size()); }

    int RemoveForNotPositive(bool north, bool east, bool elevation);
    int LargestFixFigure(int suspect, bool onlyElevation) const;
    bool TestAndEliminate();
    void StoreUsages();
    bool FinalPass();
    bool FinalSolutions();
    int RelativeWeights();
    void ResidualsAndReliability();

    Point_variables& m_variables;
    AccuracyWork& m_work;
    std::vector<uint8_t>& m_codes;
    std::vector<double> m_workMatrix;
    std::vector<double> m_workVector;

    int m_counter = 0;
    double m_omega[3] = {};
    int m_verticalRedundancy = 0;
    double m_horizontalTest = 0.0;
    double m_verticalTest = 0.0;
    int m_horizontalSuspect = -1;
    int m_verticalSuspect = -1;

    std::vector<LeaveOneOut> m_leaveOneOut; // by number
    ComponentSolution m_final[3];
    ComponentFinal m_finalExtra[3];
    bool m_vertical = false; // the elevation has its own solution (two or more 3D observations)
};

int AdjustmentStage::Run()
{
    int& m = m_work.used;
    int& m3 = m_work.usedIn3D;

    ComponentSolution north, east, elevation;
    if (!Solve(COMPONENT_HORIZONTAL, -1, NORTH, north) || !Solve(COMPONENT_HORIZONTAL, -1, EAST, east))
        return ACCURACY_FAILED;
    if (m3 >= 1 && !Solve(COMPONENT_VERTICAL, -1, ELEVATION, elevation))
        return ACCURACY_FAILED;
    m_omega[NORTH] = north.omega;
    m_omega[EAST] = east.omega;
    m_omega[ELEVATION] = m3 >= 1 ? elevation.omega : 0.0;
    const double elevationWeight = m3 >= 1 ? elevation.weightTotal : 0.0;
    m_verticalRedundancy = m3 >= 1 ? m3 - 1 : 0;

    if (north.weightTotal < 0.0 || east.weightTotal < 0.0 || elevationWeight < 0.0)
        return RemoveForNotPositive(north.weightTotal < 0.0, east.weightTotal < 0.0, elevationWeight < 0.0);
    m_counter = 1;

    if (!TestAndEliminate())
        return ACCURACY_FAILED;

    if (m < 2)
    {
        // One observation left: it is the mean, without corrections.
        if (m_variables.eliminateOutliers != 0)
            StoreUsages();
        for (const AccuracyObservation& o : m_variables.observations)
            if (o.usage != 0)
            {
                m_work.approximateNorth = o.north;
                m_work.approximateEast = o.east;
                if (o.usage == 3)
                    m_work.approximateElevation = o.elevation;
                break;
            }
        return m_counter;
    }

    if (!FinalPass() || !FinalSolutions())
        return ACCURACY_FAILED;
    const int weights = RelativeWeights();
    if (weights != 0)
        return weights;
    ResidualsAndReliability();
    return m_counter;
}

// The weight total of a component is below 0: its covariance matrix is not
// positive definite. The observation whose removal leaves the largest positive
// weight total goes; when no removal gives a positive one, the one that gives
// the largest value, so that every call that asks to be repeated takes one
// observation away and a caller repeating it cannot go round for ever.
int AdjustmentStage::RemoveForNotPositive(bool north, bool east, bool elevation)
{
    struct Candidate
    {
        int number = -1;
        double value = 0.0;
        int fallback = -1;
        double fallbackValue = 0.0;

        void Offer(int u, double w)
        {
            if (w > value)
                number = u, value = w;
            if (fallback < 0 || w > fallbackValue)
                fallback = u, fallbackValue = w;
        }
        int Chosen() const { return number >= 0 ? number : fallback; }
    };

    Candidate vertical, horizontal;
    for (int u = 0; u < Count(); ++u)
    {
        double w = 0.0;
        if (elevation && m_codes[u] == 3)
        {
            if (!WeightTotalWithout(COMPONENT_VERTICAL, u, m_codes, m_work.covarianceElevation, m_workMatrix,
                                    w))
                return ACCURACY_FAILED;
            vertical.Offer(u, w);
        }
        if ((north || east) && m_codes[u] != 0)
        {
            if (!WeightTotalWithout(COMPONENT_HORIZONTAL, u, m_codes,
                                    north ? m_work.covarianceNorth : m_work.covarianceEast, m_workMatrix, w))
                return ACCURACY_FAILED;
            horizontal.Offer(u, w);
        }
    }

    if (elevation && vertical.Chosen() >= 0)
    {
        AccuracyObservation& o = Observation(vertical.Chosen());
        o.usage = 2;
        o.exclusionReasons |= ACCURACY_VERTICAL_NOT_POSITIVE;
    }
    if ((north || east) && horizontal.Chosen() >= 0)
    {
        AccuracyObservation& o = Observation(horizontal.Chosen());
        o.usage = 0;
        o.exclusionReasons |= ACCURACY_HORIZONTAL_NOT_POSITIVE;
    }
    return ACCURACY_CALL_AGAIN;
}

// Of two remaining observations that test alike, the one with the larger fix
// figure goes (the later one on a tie; figures below 0 never replace the
// suspect).
int AdjustmentStage::LargestFixFigure(int suspect, bool onlyElevation) const
{
    float largest = 0.0f;
    for (int u = 0; u < Count(); ++u)
    {
        if (onlyElevation ? m_codes[u] != 3 : m_codes[u] == 0)
            continue;
        const float figure = m_variables.observations[m_work.arrayIndex[u]].fixFigure;
        if (figure >= largest)
            largest = figure, suspect = u;
    }
    return suspect;
}

bool AdjustmentStage::TestAndEliminate()
{
    int& m = m_work.used;
    int& m3 = m_work.usedIn3D;
    const double variance0 = m_variables.sigma0 * m_variables.sigma0;

    for (;;)
    {
        double largestHorizontal = 0.0, largestVertical = 0.0;
        double savedNorth = 0.0, savedEast = 0.0, savedElevationOfHorizontal = 0.0,
               savedElevationOfVertical = 0.0;
        m_horizontalSuspect = m_verticalSuspect = -1;

        for (int u = 0; m > 1 && u < Count(); ++u)
        {
            if (m_codes[u] == 0)
                continue;
            ComponentSolution north, east;
            if (!Solve(COMPONENT_HORIZONTAL, u, NORTH, north) || !Solve(COMPONENT_HORIZONTAL, u, EAST, east))
                return false;
            const double reduction = (m_omega[EAST] + m_omega[NORTH]) - (east.omega + north.omega);
            const bool horizontalSuspect = reduction >= largestHorizontal;
            if (horizontalSuspect)
            {
                largestHorizontal = reduction;
                m_horizontalSuspect = u;
                savedNorth = north.omega;
                savedEast = east.omega;
                // Without a 3D observation, the elevation square sum stays; the
                // last 3D observation leaves none.
                savedElevationOfHorizontal = m_codes[u] == 3 ? 0.0 : m_omega[ELEVATION];
            }
            if (m_codes[u] == 3 && m3 > 1)
            {
                ComponentSolution elevation;
                if (!Solve(COMPONENT_VERTICAL, u, ELEVATION, elevation))
                    return false;
                const double verticalReduction = m_omega[ELEVATION] - elevation.omega;
                if (verticalReduction >= largestVertical)
                {
                    largestVertical = verticalReduction;
                    m_verticalSuspect = u;
                    savedElevationOfVertical = elevation.omega;
                }
                if (horizontalSuspect)
                    savedElevationOfHorizontal = elevation.omega;
            }
            ++m_counter;
        }

        m_horizontalTest = largestHorizontal / variance0;
        m_verticalTest = largestVertical / variance0;
        if ((m_horizontalTest <= kHorizontalCritical && m_verticalTest <= kVerticalCritical) ||
            m_variables.eliminateOutliers == 0)
            return true;

        const bool vertical = m_horizontalTest > 0.0 ? m_verticalTest / m_horizontalTest > kCriticalRatio
                                                     : m_verticalTest > 0.0;
        if (vertical)
        {
            if (m_verticalSuspect < 0)
                return true;
            --m3;
            int suspect = m_verticalSuspect;
            if (m3 == 1)
                suspect = LargestFixFigure(suspect, true);
            m_codes[suspect] = 2;
            m_omega[ELEVATION] = savedElevationOfVertical;
            m_verticalRedundancy = m3 - 1;
        }
        else
        {
            if (m_horizontalSuspect < 0)
                return true;
            --m;
            int suspect = m_horizontalSuspect;
            if (m == 1)
                suspect = LargestFixFigure(suspect, false);
            if (m_codes[suspect] == 3)
            {
                --m3;
                m_omega[ELEVATION] = savedElevationOfHorizontal;
                m_verticalRedundancy = m3 >= 1 ? m3 - 1 : 0;
            }
            m_codes[suspect] = 0;
            m_omega[NORTH] = savedNorth;
            m_omega[EAST] = savedEast;
        }
    }
}

void AdjustmentStage::StoreUsages()
{
    for (int u = 0; u < Count(); ++u)
        Observation(u).usage = m_codes[u];
}

bool AdjustmentStage::FinalPass()
{
    const int m3 = m_work.usedIn3D;
    m_leaveOneOut.assign(Count(), LeaveOneOut());
    for (int u = 0; u < Count(); ++u)
    {
        if (m_codes[u] == 0)
            continue;
        for (Component c : {NORTH, EAST, ELEVATION})
        {
            if (c == ELEVATION && !(m_codes[u] == 3 && m3 > 1))
                continue;
            ComponentSolution solution;
            if (!Solve(c == ELEVATION ? COMPONENT_VERTICAL : COMPONENT_HORIZONTAL, u, c, solution))
                return false;
            m_leaveOneOut[u].shift[c] = solution.x; // made a shift once the final x is known
            m_leaveOneOut[u].q[c] = 1.0 / solution.weightTotal;
            m_leaveOneOut[u].reciprocal[c] = solution.reciprocalVarianceSum;
        }
        ++m_counter;
    }
    return true;
}

bool AdjustmentStage::FinalSolutions()
{
    const int m = m_work.used;
    const int m3 = m_work.usedIn3D;
    m_vertical = m3 >= 2;
    for (Component c : {NORTH, EAST, ELEVATION})
        if ((c != ELEVATION || m_vertical) && !SolveFinal(c, m_final[c], m_finalExtra[c]))
            return false;
    if (!m_vertical)
    {
        m_final[ELEVATION] = ComponentSolution();
        m_finalExtra[ELEVATION] = ComponentFinal();
    }

    Point_variables& v = m_variables;
    v.weightedSquareSum =
        (m_vertical ? m_final[ELEVATION].omega : 0.0) + m_final[EAST].omega + m_final[NORTH].omega;
    ++m_counter;

    v.meanNorth = m_final[NORTH].x;
    v.meanEast = m_final[EAST].x;
    v.meanElevation = m_final[ELEVATION].x;
    v.weightTotalNorth = m_final[NORTH].weightTotal;
    v.weightTotalEast = m_final[EAST].weightTotal;
    v.weightTotalElevation = m_final[ELEVATION].weightTotal;
    v.reciprocalVarianceSumNorth = m_final[NORTH].reciprocalVarianceSum;
    v.reciprocalVarianceSumEast = m_final[EAST].reciprocalVarianceSum;
    v.reciprocalVarianceSumElevation = m_final[ELEVATION].reciprocalVarianceSum;
    v.sdNorth = v.sigma0 * std::sqrt(1.0 / m_final[NORTH].weightTotal);
    v.sdEast = v.sigma0 * std::sqrt(1.0 / m_final[EAST].weightTotal);
    v.sdElevation = m_vertical ? v.sigma0 * std::sqrt(1.0 / m_final[ELEVATION].weightTotal) : 0.0;

    double covarianceNorm = 0.0, weightNorm = 0.0;
    for (const ComponentFinal& extra : m_finalExtra)
    {
        covarianceNorm = std::fmax(covarianceNorm, extra.covarianceNorm);
        weightNorm = std::fmax(weightNorm, extra.weightNorm);
    }
    v.conditionFigure = covarianceNorm * weightNorm;
    v.squareSumCheck = std::fabs(v.weightedSquareSum -
                                 (std::fabs(m_finalExtra[ELEVATION].vPv) + std::fabs(m_finalExtra[EAST].vPv) +
                                  std::fabs(m_finalExtra[NORTH].vPv)));

    for (int u = 0; u < Count(); ++u)
        for (Component c : {NORTH, EAST, ELEVATION})
            m_leaveOneOut[u].shift[c] -= m_final[c].x;

    const bool detected = m_horizontalTest > kHorizontalCritical || m_verticalTest > kVerticalCritical;
    const bool horizontalDominates = m_horizontalTest > 0.0
                                         ? m_verticalTest / m_horizontalTest <= kCriticalRatio
                                         : !(m_verticalTest > 0.0);
    v.outlierDetected = detected ? 1 : 0;
    v.horizontalOutlier = detected && horizontalDominates ? 1 : 0;
    v.horizontalTest = static_cast<float>(m_horizontalTest);
    v.verticalTest = static_cast<float>(m_verticalTest);
    v.usedCount = static_cast<int16_t>(m);
    v.usedIn3DCount = static_cast<int16_t>(m3);
    v.verticalRedundancy = static_cast<int16_t>(m_verticalRedundancy);
    v.redundancy = static_cast<int16_t>(2 * (m - 1) + m_verticalRedundancy);
    v.horizontalSuspect =
        static_cast<int16_t>(m_horizontalSuspect >= 0 ? m_work.arrayIndex[m_horizontalSuspect] : -1);
    v.verticalSuspect =
        static_cast<int16_t>(m_verticalSuspect >= 0 ? m_work.arrayIndex[m_verticalSuspect] : -1);

    if (v.eliminateOutliers != 0)
        StoreUsages();
    return true;
}

// The relative weight of an observation is the weight it adds to the mean
// against what its own variance alone would add: 1 for uncorrelated
// observations, lower for observations that repeat what others say.
int AdjustmentStage::RelativeWeights()
{
    double largest = 0.0, smallest = 0.0;
    int largestAt = -1, smallestAt = -1;
    for (int u = 0; u < Count(); ++u)
    {
        if (m_codes[u] == 0)
            continue;
        const LeaveOneOut& without = m_leaveOneOut[u];
        double sum = 0.0;
        for (Component c : {NORTH, EAST, ELEVATION})
        {
            if (c == ELEVATION && !(m_codes[u] == 3 && m_vertical))
                continue;
            sum += (m_final[c].weightTotal - 1.0 / without.q[c]) /
                   (m_final[c].reciprocalVarianceSum - without.reciprocal[c]);
        }
        const double mean = m_codes[u] == 3 && m_vertical ? sum * 0.3333333333333333 : sum * 0.5;
        AccuracyObservation& o = Observation(u);
        o.weight = static_cast<float>(mean);
        if (o.weight > largest)
            largest = o.weight, largestAt = u;
        if (o.weight < smallest)
            smallest = o.weight, smallestAt = u;
    }

    if (largest > kLargestRelativeWeight)
    {
        Observation(largestAt).usage = 0;
        Observation(largestAt).exclusionReasons |= ACCURACY_WEIGHT_ABOVE_2;
        return ACCURACY_CALL_AGAIN;
    }
    if (smallest < kSmallestRelativeWeight)
    {
        Observation(smallestAt).usage = 0;
        Observation(smallestAt).exclusionReasons |= ACCURACY_WEIGHT_NEGATIVE;
        return ACCURACY_CALL_AGAIN;
    }
    return 0;
}

// Residuals against the mean; for the used observations the residual against
// the mean of the others (the predicted residual) and the reliability figures:
// the bound of an error that the test would find at 95 %, its effect on the
// mean, and the leave-one-out bound.
void AdjustmentStage::ResidualsAndReliability()
{
    Point_variables& v = m_variables;
    const double k95 = v.sigma0 * kNormalQuantile;
    const double approximate[3] = {m_work.approximateNorth, m_work.approximateEast,
                                   m_work.approximateElevation};
    double* bound[3] = {&v.boundNorth, &v.boundEast, &v.boundElevation};
    double* effect[3] = {&v.effectNorth, &v.effectEast, &v.effectElevation};
    double* shiftBound[3] = {&v.shiftBoundNorth, &v.shiftBoundEast, &v.shiftBoundElevation};

    std::vector<int> numberOf(v.observations.size(), -1);
    for (int u = 0; u < Count(); ++u)
        numberOf[m_work.arrayIndex[u]] = u;

    int k = 0, j = 0;
    for (std::size_t i = 0; i < v.observations.size(); ++i)
    {
        AccuracyObservation& o = v.observations[i];
        const double coordinate[3] = {o.north, o.east, o.elevation};
        float* residual[3] = {&o.residualNorth, &o.residualEast, &o.residualElevation};
        double difference[3];
        for (Component c : {NORTH, EAST, ELEVATION})
        {
            difference[c] = coordinate[c] - approximate[c] - m_final[c].x;
            *residual[c] = static_cast<float>(difference[c]);
        }

        const int u = numberOf[i];
        if (u < 0 || m_codes[u] == 0)
            continue;
        const LeaveOneOut& without = m_leaveOneOut[u];
        for (Component c : {NORTH, EAST, ELEVATION})
        {
            if (c == ELEVATION && !(m_codes[u] == 3 && m_vertical))
                continue;
            const int row = c == ELEVATION ? j : k;
            const ComponentSolution& solution = m_final[c];
            const ComponentFinal& extra = m_finalExtra[c];
            const float predicted = std::fabs(static_cast<float>(difference[c] - without.shift[c]));
            *residual[c] = predicted;
            const double rowSum = extra.rowSums[row];
            const double t = extra.diagonals[row] - rowSum * rowSum / solution.weightTotal;
            const double detectable = k95 * std::sqrt(1.0 / t) + predicted;
            const double onMean = std::fabs(rowSum / solution.weightTotal) * detectable;
            const double leaveOneOut = k95 * std::sqrt(without.q[c]) + std::fabs(without.shift[c]);
            if (detectable > *bound[c])
                *bound[c] = detectable;
            if (onMean > *effect[c])
                *effect[c] = onMean;
            if (leaveOneOut > *shiftBound[c])
                *shiftBound[c] = leaveOneOut;
        }
        ++k;
        if (m_codes[u] == 3)
            ++j;
    }

    if (m_work.usedIn3D == 1)
        for (const AccuracyObservation& o : v.observations)
            if (o.usage == 3)
            {
                m_work.approximateElevation = o.elevation;
                break;
            }
}
} // namespace

int RunAccuracyAdjustment(Point_variables& variables, AccuracyWork& work)
{
    AdjustmentStage stage(variables, work);
    return stage.Run();
}
