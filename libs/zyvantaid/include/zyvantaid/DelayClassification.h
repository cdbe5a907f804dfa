#pragma once

// Classification of a measuring period without blunders: from the mean PDOP of
// the used fixed measurements two delays between repeated measurements are
// required (interpolated in fixed tables of PDOP against seconds and scaled up
// for five or more measurements); the span and the spacing of the measurement
// times are compared with them, the outcome is written as bits 6-15 of the
// status word, and two 1:N significance figures are read from two tables of
// base-10 logarithms indexed by PDOP and by the delay in half-minute steps.

#include <cstdint>
#include <zyvantaid/BlunderTest2015.h>

// Classifies output (filled by the blunder test for count measurements):
// rewrites its status word, delay thresholds, required delays and significance
// figures. Returns the quality result 0 to 3.
int ClassifyDelayAndSignificance(BlunderOutput2015& output, int count);

// True when some result i with a delay of 0 or more lies at least b seconds
// after firstTime and some result j >= i with a delay above 0 lies at most c
// seconds after firstTime.
bool HasSpacedObservation(int32_t firstTime, int b, int c, int count, const BlunderOutput2015& output);

// For a base-10 logarithm x: the leading digit of 10^x times 10^floor(x).
int32_t LeadingDigitValue(double x);

float InterpolateLinear(float a, float b, float t);
float InterpolateBilinear(float a0, float a1, float b0, float b1, float t, float u);
