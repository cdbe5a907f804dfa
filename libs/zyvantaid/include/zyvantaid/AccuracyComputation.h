#pragma once

// Positional accuracy of a point measured several times with a GNSS receiver.
//
// The repeated positions are averaged component by component (north, east,
// elevation) as a generalised least-squares mean of correlated observations:
// positions taken close together in time, and with similar fix figures, share
// much of their error, so their covariance follows a table of correlation
// coefficients indexed by the delay between two fixes and the difference of
// their fix figures (CorrelatedCovariance.h). Every observation is then tested
// by leaving it out (data snooping): a horizontal chi-square test with two
// degrees of freedom and a vertical one with one degree of freedom, both at the
// 0.999 level (critical values 13.8155 and 10.8276). On request the worst
// observation is removed and the test repeated until none fails. The result
// carries the standard deviations of the mean, a relative weight and a
// predicted residual per observation, and reliability figures (bounds of
// detectable errors at 95 %, their effect on the mean, and leave-one-out
// bounds).
//
// Everything crosses the library boundary in one caller-owned record; the
// computation keeps no state between calls.

#include <cstdint>
#include <vector>

// One repeated measurement of the point.
struct AccuracyObservation
{
    double north = 0.0; // metres
    double east = 0.0;
    double elevation = 0.0;
    double sdNorth = 0.0; // standard deviations, metres
    double sdEast = 0.0;
    double sdElevation = 0.0;
    double baselineLength = 0.0; // L of the baseline term L^2 2.5e-5 + 1e-4
    float fixFigure = 0.0f;      // describes the fix; correlation falls as two figures differ
    float weight = 0.0f;         // out: relative weight of the observation in the mean
    float residualNorth = 0.0f;  // out: residual, for used observations the predicted residual
    float residualEast = 0.0f;
    float residualElevation = 0.0f;
    // Out: on return the delay in seconds since the previous used observation
    // (0 for the first used one, -1 for observations not used).
    int32_t timeOrDelay = 0;
    int16_t year = 0; // four digits
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t spare[2] = {};       // the caller's; not read
    uint8_t solutionQuality = 0; // only 4 (fixed solution) makes the observation usable
    // In and out: 0 not used, 2 horizontal position only, 3 position and
    // elevation (other nonzero values act as 2). The computation lowers it.
    uint8_t usage = 0;
    uint8_t baselineTerm = 0; // nonzero: add the baseline term to the horizontal variances
    // Out, accumulated (bits are only ever added): why the observation was
    // removed or lost its elevation.
    uint8_t exclusionReasons = 0;
};

// Bits of AccuracyObservation::exclusionReasons.
constexpr uint8_t ACCURACY_HORIZONTAL_NOT_POSITIVE = 0x01; // horizontal weight matrix not positive
constexpr uint8_t ACCURACY_VERTICAL_NOT_POSITIVE = 0x02;   // vertical weight matrix not positive
constexpr uint8_t ACCURACY_WEIGHT_ABOVE_2 = 0x04;          // relative weight above 2
constexpr uint8_t ACCURACY_WEIGHT_NEGATIVE = 0x08;         // negative relative weight

// The point and its result. The caller owns the record and the observations.
struct Point_variables
{
    std::vector<AccuracyObservation> observations; // its length is never changed here
    double sigma0 = 1.0;                           // a-priori standard deviation of unit weight

    double meanNorth = 0.0; // out: the resulting position
    double meanEast = 0.0;
    double meanElevation = 0.0;
    double sdNorth = 0.0; // out: standard deviations of the mean
    double sdEast = 0.0;
    double sdElevation = 0.0;
    double boundNorth = 0.0; // out: largest bound of a detectable error
    double boundEast = 0.0;
    double boundElevation = 0.0;
    double effectNorth = 0.0; // out: largest effect of such an error on the mean
    double effectEast = 0.0;
    double effectElevation = 0.0;
    double shiftBoundNorth = 0.0; // out: largest leave-one-out bound
    double shiftBoundEast = 0.0;
    double shiftBoundElevation = 0.0;
    double weightedSquareSum = 0.0; // out: sum of the components' v'Pv
    double weightTotalNorth = 0.0;  // out: 1'P1 of the final solution
    double weightTotalEast = 0.0;
    double weightTotalElevation = 0.0;
    double reciprocalVarianceSumNorth = 0.0; // out: sum of 1 / variance over the used observations
    double reciprocalVarianceSumEast = 0.0;
    double reciprocalVarianceSumElevation = 0.0;
    double conditionFigure = 0.0;   // out: largest covariance norm times largest weight norm
    double squareSumCheck = 0.0;    // out: difference of two computations of the square sum
    float horizontalTest = 0.0f;    // out: horizontal chi-square test value of the last test
    float verticalTest = 0.0f;      // out: vertical chi-square test value of the last test
    int32_t timeSpan = 0;           // out: seconds from the first to the last used observation
    int16_t usedCount = 0;          // out: observations used in the final solution
    int16_t usedIn3DCount = 0;      // out: of those, observations whose elevation is used
    int16_t horizontalSuspect = 0;  // out: index of the worst observation horizontally (-1 none)
    int16_t verticalSuspect = 0;    // out: the same vertically
    int16_t redundancy = 0;         // out: 2 (used count - 1) + vertical redundancy
    int16_t verticalRedundancy = 0; // out: used in 3D count - 1, or 0
    uint8_t eliminateOutliers = 0;  // in: nonzero removes failing observations one at a time
    uint8_t reserved1 = 0;
    uint8_t outlierDetected = 0;   // out: the last test exceeded a critical value
    uint8_t horizontalOutlier = 0; // out: ... and the horizontal test dominates
    uint8_t dimensionCode = 0;     // out: 3 elevation used, 2 horizontal only, 0 nothing used
    uint8_t reserved2 = 0;
    char version[24] = {}; // out: "ACKorvane 1.0 2018 C"
};

// Results of RVQANALYSIS_fnCalc_ACKorvane besides a positive count.
constexpr int ACCURACY_TOO_FEW = 0;     // fewer than two usable observations
constexpr int ACCURACY_CALL_AGAIN = -1; // one observation was removed; run again
constexpr int ACCURACY_FAILED = -2;     // bad input or a singular system; text on the error stack

extern "C"
{
    // Computes the accuracy of the point from its observations.
    //
    // Returns the number of least-squares solutions computed (positive) on
    // success; 0 when fewer than two observations are usable (the mean is then
    // the one usable observation, or the plain average of all); -1 when an
    // observation was removed for a numerical reason (a weight matrix that is
    // not positive, or a relative weight outside 0 .. 2): its usage has been
    // lowered and its exclusion reason set, and the caller runs the computation
    // again on the same record. Every -1 lowers the usage of at least one
    // observation (3 to 2, or to 0), so a caller repeating on -1 gets another
    // result after at most 2n + 1 calls for n observations.
    // Returns -2, with a text on the error stack, when an input is not a number,
    // sigma0 is not positive, there are more observations than the record's
    // 16-bit counts can hold, or a covariance matrix is singular; the mean then
    // keeps the caller's values and the other outputs are zero.
    int RVQANALYSIS_fnCalc_ACKorvane(Point_variables& variables);
}
