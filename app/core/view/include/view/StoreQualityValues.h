#pragma once
// The quality of the reading being stored, in the form the stake report
// records take it: precisions in job units, the correction's age and source,
// the dilutions of precision and the satellites, and the stored position.
#include <cstdint>

struct StoreQualityValues
{
    double firstPrecision = 0.0;
    double secondPrecision = 0.0;
    double horizontalPrecision = 0.0;
    double verticalPrecision = 0.0;
    double correctionAge = 0.0;
    int32_t solutionStatus = 0;
    int32_t correctionSource = 0;
    // sqrt(HDOP^2 + VDOP^2)
    double pdop = 0.0;
    double hdop = 0.0;
    double vdop = 0.0;
    // sqrt(|GDOP^2 - PDOP^2|), 0 when either is 0 or less.
    double tdop = 0.0;
    double gdop = 0.0;
    int32_t satellites = 0;
    double east = 0.0;
    double north = 0.0;
    double elevation = 0.0;
    int32_t solutionDetail = 0;
};
