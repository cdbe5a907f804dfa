#pragma once

// Blunder test and weighted averaging of repeated GNSS measurements of one
// point, first generation (double precision).
//
// The same adjustment as the current generation (BlunderTest2015.h): weighted
// least squares of direct 3D observations, estimated gross errors, a vertical
// w-test and a horizontal chi-square test with two degrees of freedom, and the
// external reliability at 99 %. Here the a-priori standard deviation of unit
// weight and both critical values come from the caller, the measurement times
// are texts, and the period ends with a solution-type word and a quality class
// ("1", "3b", "-" or "x") judged from the horizontal reliability, the number
// of measurements, the span in minutes and the weighted mean PDOP.
//
// The records are shared with the main program by address: their field order
// and widths are an interface and must not change.

#include <cstdint>
#include <vector>

// One measurement of the point.
struct BlunderObservation
{
    char solution[11]; // "Fix", "Float", "Auto" (or lower case) or another word
    char date[11];     // year, month, day separated by ".", "/" or ":"
    char time[9];      // hour, minute, second separated the same way
    uint8_t usage;     // 3 used in 3D, 2 horizontally only, 0 excluded
    uint8_t satellites;
    uint8_t satellites2;
    uint8_t reserved[2]; // the caller's
    double north;
    double east;
    double elevation;
    double sigmaNorth;
    double sigmaEast;
    double sigmaElevation;
    double corrNorthEast;
    double corrNorthElevation;
    double corrEastElevation;
    double baselineLength;
    double pdop;
    double covariance[9]; // the caller's full covariance, row order; not read here
};

// The measurements of one point.
struct BlunderInput
{
    uint8_t count;
    double sigma0; // a-priori standard deviation of unit weight
    double criticalVertical;
    double criticalHorizontal;
    double latitude;  // the caller's; not read here
    double longitude; // the caller's; not read here
    double elevation; // the caller's; not read here
    uint8_t options;  // not 0: add the baseline-length term to the horizontal variances
    BlunderObservation* observations;
};

// The result for one measurement.
struct BlunderObservationResult
{
    uint8_t usage; // as applied: 0 when excluded by the input or the covariance checks
    double conditionNumber;
    double horizontalTest;
    double verticalTest;
    double residualNorth; // mean minus measurement
    double residualEast;
    double residualElevation;
    double grossErrorNorth;
    double grossErrorEast;
    double grossErrorElevation;
    uint8_t notPositive;
    uint8_t verticalBlunder;
    uint8_t horizontalBlunder;
};

// The result for the point. The caller owns the record; the array results is
// allocated by the test and freed by RVQANALYSIS_fnFreeOutput.
struct BlunderOutput
{
    char solution[11];
    char qualityClass[5];
    uint8_t maxVerticalIndex;
    uint8_t maxHorizontalIndex;
    int32_t span; // seconds, -1 when no measurement is used
    double meanNorth;
    double meanEast;
    double meanElevation;
    double sigmaNorth;
    double sigmaEast;
    double sigmaElevation;
    double reliabilityNorth;
    double reliabilityEast;
    double reliabilityElevation;
    double maxVerticalTest;
    double maxHorizontalTest;
    double horizontalGrossError;
    double verticalGrossError;
    double meanPdop;
    uint8_t blunder;
    uint8_t horizontalDominant;
    BlunderObservationResult* results;
};

extern "C"
{
    // Tests the measurements of input and fills output; a new result array is
    // allocated on every call (free the previous one first). Returns 0; -1 with
    // an error on the error stack when a record is missing, there is no
    // measurement, the a-priori standard deviation is not positive or the
    // normal equations are singular.
    int RVQANALYSIS_fnTestBlunder(const BlunderInput* input, BlunderOutput* output);

    // Frees the result array of output (the pointer itself is left as it was).
    void RVQANALYSIS_fnFreeOutput(BlunderOutput* output);
}

// A measurement as the analysis reads it: its usage, solution word, PDOP and
// the six numbers of its date and time texts.
struct BlunderObservationState
{
    int usage = 0;
    char solution[11] = {};
    double pdop = 0.0;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Copies the solution word and reads the date and time texts (joined with a
// blank; ".", "/" and ":" count as blanks) as year, month, day, hour, minute,
// second. Numbers missing from the texts are 0.
void ReadObservationState(const BlunderObservation& observation, BlunderObservationState& state);

// Seconds from the first to the last used measurement (array order); when the
// seconds into their years decrease, the lengths of the years in between are
// added. -1 when no measurement is used.
int32_t ObservationSpanSeconds(const std::vector<BlunderObservationState>& observations);

// "Fix", "Float", "Auto" or "Udef" from the used measurements, "-" when no
// coordinate is estimated.
const char* SolutionTypeText(const std::vector<BlunderObservationState>& observations, int estimated);

// Quality class of the period from the number of horizontally used
// measurements, the number of estimated coordinates, the horizontal
// reliabilities and the span in whole minutes; meanPdop receives the weighted
// mean PDOP of the used measurements (1000.0 when none).
const char* QualityClassText(const std::vector<BlunderObservationState>& observations, int horizontalCount,
                             int estimated, double reliabilityNorth, double reliabilityEast, int spanMinutes,
                             double& meanPdop);

// Infinity-norm condition number of the covariance built from the standard
// deviations and correlations, negated when its inverse has a diagonal element
// of 0 or less; a singular covariance gives infinity.
double SigmaConditionNumber(double sigmaNorth, double sigmaEast, double sigmaElevation, double corrNorthEast,
                            double corrNorthElevation, double corrEastElevation);
