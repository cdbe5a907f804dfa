#pragma once

// The adjustment stage of the accuracy computation: component solutions over
// the time-correlated covariances, leave-one-out outlier tests with optional
// elimination, and the accuracy and reliability figures.

#include <cstdint>
#include <vector>
#include <zyvantaid/AccuracyComputation.h>

// Working state shared by the entry point and the adjustment stage; the used
// observations are numbered 0, 1, ... in array order.
struct AccuracyWork
{
    double approximateNorth = 0.0;
    double approximateEast = 0.0;
    double approximateElevation = 0.0;
    std::vector<double> differenceNorth; // from the approximate mean, by number
    std::vector<double> differenceEast;
    std::vector<double> differenceElevation; // 0 for horizontal-only observations
    std::vector<uint8_t> usageCodes;         // 2 or 3, 0 once removed
    std::vector<int> arrayIndex;             // index in the observation array, by number
    std::vector<int64_t> times;              // seconds since 2000, by number
    int used = 0;                            // m
    int usedIn3D = 0;                        // m3
    std::vector<double> covarianceNorth;     // packed, over every used observation
    std::vector<double> covarianceEast;
    std::vector<double> covarianceElevation;
};

// Runs the stage for at least two used observations. Returns the number of
// solutions computed, ACCURACY_CALL_AGAIN after a numerical removal, or
// ACCURACY_FAILED (text on the error stack) when a system cannot be solved.
// On return work.used and work.usedIn3D hold the final counts, and the mean
// fields of variables the corrections to the approximate mean.
int RunAccuracyAdjustment(Point_variables& variables, AccuracyWork& work);
