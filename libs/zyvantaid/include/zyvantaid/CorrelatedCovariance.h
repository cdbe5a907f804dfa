#pragma once

// Covariance matrices of repeated GNSS positions whose errors are correlated in
// time.
//
// Two positions of the same point taken a few seconds apart share most of their
// error; the correlation falls as the delay between them grows and as their
// fix figures differ more. The coefficients come from a fixed table of 13
// delay classes (0, 1, 2, 4, 10, 23, 51, 114, 252, 556, 1225, 2700 and 3600 s)
// by 4 fix-figure differences (0, 1, 3, 10), one coefficient each for north,
// east and elevation, interpolated linearly in the difference and in the
// logarithm of the delay and scaled by 0.9 (InterpolateCountGrid): two fixes of
// the same second correlate with 0.9, fixes an hour or more apart not at all.
//
// The covariance of two observations is the coefficient times the geometric
// mean of their variances. An optional baseline term g = L^2 2.5e-5 + 1e-4
// widens the horizontal variances; the horizontal covariances are then rebuilt
// so that the added, uncorrelated part lowers the correlation.
//
// The matrices are packed lower triangles over the used observations
// (PackedMatrix.h).

#include <cstdint>
#include <vector>
#include <zyvantaid/AccuracyComputation.h>
#include <zyvantaid/PackedMatrix.h>

// Natural logarithms of the delay nodes 2 .. 3600 s, in single precision.
extern const float kCorrelationNodeLogarithms[11];

// Empties table and fills it with the 52 rows of correlation coefficients
// (row 4d + e for delay class d and fix-figure difference node e; columns
// north, east, elevation).
void BuildCorrelationTable(std::vector<CountGridRow>& table);

// Fills the north, east and elevation covariance matrices of the observations
// of variables whose usage is not 0, numbered 0, 1, ... in array order; each
// matrix is resized to m(m+1)/2 for m such observations. Every used
// observation's time (seconds since 2000-01-01 00:00:00) is stored in its
// timeOrDelay field, limited to the 32-bit range, and in times (by number, 64
// bits). The elevation matrix covers every used observation, also those whose
// elevation is not used.
void BuildTimeCorrelatedCovariances(Point_variables& variables, const std::vector<CountGridRow>& table,
                                    std::vector<double>& north, std::vector<double>& east,
                                    std::vector<double>& elevation, std::vector<int64_t>& times);
