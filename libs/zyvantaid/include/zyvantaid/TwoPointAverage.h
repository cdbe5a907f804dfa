#pragma once

// Plain average of a point measured only twice (too few measurements for a
// blunder test): the mean position, the mean PDOP and the time between the
// measurements.

#include <cstdint>
#include <zyvantaid/BlunderTest.h>

struct TwoPointAverageOutput
{
    int32_t span; // seconds between the first and the last measurement
    double meanNorth;
    double meanEast;
    double meanElevation;
    double meanPdop;
};

extern "C"
{
    // Averages the measurements of input (all of them, whatever their usage).
    // Returns -1 and leaves output untouched when there are more than two
    // measurements; also -1, with an error on the error stack, when a record is
    // missing or there is no measurement. Otherwise 0.
    int RVQANALYSIS_fn2PtAverage(const BlunderInput* input, TwoPointAverageOutput* output);
}
