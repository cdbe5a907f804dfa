#pragma once

// Blunder test and weighted averaging of repeated GNSS measurements of one
// point, current generation (single-precision statistics).
//
// Every measurement is a 3D position with its own covariance (from standard
// deviations and correlations, optionally widened by a baseline-length term).
// The measurements are adjusted as direct observations of one unknown point by
// weighted least squares (normal equations N = sum P, P = C^-1); the result is
// the weighted mean with its standard deviations, the residuals, and for every
// measurement the estimated gross error e = -(P Qvv P)^-1 P v with the outlier
// test of the data-snooping family: a one-dimensional w-test on the elevation
// (critical value 4.417173, about 1e-5 two-sided) and a chi-square test with
// two degrees of freedom on the horizontal share (critical value 23.02585, the
// 1e-5 quantile). External reliability is the largest shift of a component
// when one measurement is left out, widened by 2.57583 times the standard
// deviation of the leave-one-out mean (99 %). A period without blunders is then
// classified by the spread of its measurement times (DelayClassification.h).
//
// The records are shared with the main program by address: their field order
// and widths are an interface and must not change.

#include <cstdint>

// One measurement of the point.
struct BlunderObservation2015
{
    double north;
    double east;
    double elevation;
    double covariance[9]; // the caller's full covariance, row order; not read here
    float sigmaNorth;
    float sigmaEast;
    float sigmaElevation;
    float corrNorthEast;
    float corrNorthElevation;
    float corrEastElevation;
    float baselineLength;
    float pdop;
    int16_t year; // 0 to 32 stand for 2000 to 2032
    // Bits 0-1 usage (bit 0 clear: 3D; bits 0 and 1: horizontal only; bit 0
    // alone: excluded); bits 2-3 solution type (none: fixed, bit 3: float,
    // bit 2: autonomous, both: other).
    uint8_t flags;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t satellites;
    uint8_t satellites2;
};

// The measurements of one point.
struct BlunderInput2015
{
    double latitude;  // the caller's; not read here
    double longitude; // the caller's; not read here
    double elevation; // the caller's; not read here
    BlunderObservation2015* observations;
    uint8_t options; // bit 3: add the baseline-length term to the horizontal variances
    uint8_t count;
};

// The result for one measurement.
struct BlunderObservationResult2015
{
    float horizontalTest;
    float verticalTest;
    float residualNorth; // mean minus measurement
    float residualEast;
    float residualElevation;
    float grossErrorNorth;
    float grossErrorEast;
    float grossErrorElevation;
    int32_t delay; // seconds since the previous used fixed measurement, -1 for the others
    int32_t time;  // seconds since 2000-01-01 00:00:00
    // Bits 0-1 usage as applied (00 3D, 11 horizontal, 01 excluded); 0x04
    // covariance not positive; 0x08 ill-conditioned; 0x10 horizontal blunder;
    // 0x20 vertical blunder; 0x40 solution other than fixed.
    uint8_t flags;
};

// The result for the point. The caller owns the record; the array results is
// allocated by the test and freed by RVQANALYSIS_fnFreeOutput_2015.
struct BlunderOutput2015
{
    double meanNorth;
    double meanEast;
    double meanElevation;
    float sigmaNorth;
    float sigmaEast;
    float sigmaElevation;
    float reliabilityNorth;
    float reliabilityEast;
    float reliabilityElevation;
    float meanPdop;
    float maxVerticalTest;
    float maxHorizontalTest;
    float horizontalGrossError;
    float verticalGrossError;
    int32_t span;
    int32_t significance1;
    int32_t significance2;
    int32_t firstTime;
    int32_t lastTime;
    BlunderObservationResult2015* results;
    uint8_t maxVerticalIndex;
    uint8_t maxHorizontalIndex;
    uint8_t horizontalCount;
    uint8_t fixedCount;
    // Bits 0-1 quality code, 2-3 best solution type, 0x10 blunder detected,
    // 0x20 horizontal maximum dominates, 6-15 the delay classification.
    uint16_t status;
    int16_t redundancy;
    int16_t delayThreshold1;
    int16_t delayThreshold2;
    int16_t requiredDelay1;
    int16_t requiredDelay2;
    char version[38];
};

extern "C"
{
    // Tests the measurements of input and fills output; a new result array is
    // allocated on every call (free the previous one first). Returns 0; -1 with
    // an error on the error stack when a record is missing, there is no
    // measurement or the normal equations are singular.
    int RVQANALYSIS_fnTestBlunder_2015(const BlunderInput2015* input, BlunderOutput2015* output);

    // Frees the result array of output (the pointer itself is left as it was).
    void RVQANALYSIS_fnFreeOutput_2015(BlunderOutput2015* output);

    // "Analysis DLL 2016, ver 2.0, August 01".
    const char* RVQANALYSIS_fnGetVersion_2015();
}

// The packed covariance (north, east, elevation) of a measurement; with the
// baseline term g = L^2 2.5e-5 + 1e-4 added to both horizontal variances, the
// covariances are rebuilt so that each correlation follows the changed
// variances.
void CovarianceFromSigmas(const BlunderObservation2015& observation, bool baselineTerm, float covariance[6]);

// Infinity-norm condition number of the measurement's covariance: -1e-5 when a
// variance is not positive, negated when the inverse has a diagonal element of
// 0 or less, limited to +-1e10; a singular covariance gives 1e10.
float CovarianceConditionNumber(const BlunderObservation2015& observation, bool baselineTerm);
