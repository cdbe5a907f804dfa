#pragma once

// Packed symmetric matrices of the observation analysis.
//
// A symmetric n x n matrix is held as the n(n+1)/2 elements of its lower
// triangle, row by row: element (i, j) with j <= i stands at i(i+1)/2 + j, so a
// 3 x 3 matrix is stored as (0,0), (1,0), (1,1), (2,0), (2,1), (2,2).
//
// The inversion is the classical in-place sweep (Gauss-Jordan exchange) on the
// last diagonal element, rotating the variable order by one place per step; it
// needs no extra storage beyond one row and is exact for a regular matrix up to
// rounding. A pivot that is exactly zero means the matrix is singular: the
// inversion then reports failure and leaves the matrix as it was, instead of
// producing finite but meaningless numbers.
//
// The reductions work on a growable array of doubles that does not store its
// dimension: n is derived from the length L as ((int)sqrt(8L + 1) - 1) / 2.
// A row index outside 0 .. n-1 (or a vector shorter than n) is a programming
// error: it is recorded on the error stack and the result is NaN, so that no
// number built from it passes for a valid one.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

// Position of element (i, j) of a packed symmetric matrix, either side of the
// diagonal.
constexpr std::size_t PackedIndex(std::size_t i, std::size_t j)
{
    return j <= i ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i;
}

// Dimension n of a packed matrix held in an array of the given length.
int PackedDimension(std::size_t length);

// Inverts the packed symmetric n x n matrix (n from 1 to 3) in place. Returns
// false, leaving the array unchanged, when n is outside 1 .. 3 or a pivot is
// exactly zero (a singular matrix).
bool InvertPackedSymmetric(int n, float* packed);
bool InvertPackedSymmetric(int n, double* packed);

// Sum of all n x n elements of the full matrix (each off-diagonal element
// counted twice). An empty array gives 0.0.
double PackedMatrixSum(const std::vector<double>& packed);

// Sum over j = 0 .. n-1 of |element (k, j)|.
double PackedRowAbsSum(int k, const std::vector<double>& packed);

// Sum over j = 0 .. n-1 of element (k, j); diagonal receives element (k, k).
double PackedRowSum(int k, double& diagonal, const std::vector<double>& packed);

// Sum over j = 0 .. n-1 of element (k, j) times v[j]; v holds at least n values.
double PackedRowDot(const std::vector<double>& v, int k, const std::vector<double>& packed);

// One row of a count grid: three columns of singles.
using CountGridRow = std::array<float, 3>;

// Interpolates column (0, 1 or 2) of a grid of 13 count classes x 4 parameter
// nodes (row 4d + e for class d, node e), linearly in the parameter a between
// the nodes 0, 1, 3 and 10 and, from the count 3 on, linearly in the logarithm
// of the count between the class nodes 2, 4, 10, 23, 51, 114, 252, 556, 1225,
// 2700 and 3600, whose natural logarithms the caller passes (11 values, in that
// order). The result is scaled by 0.9; a count of 3600 or more gives 0.
// Bad arguments (negative count, column outside 0 .. 2, too few logarithms or
// grid rows) are recorded on the error stack and give NaN.
float InterpolateCountGrid(int count, float a, std::span<const float> nodeLogarithms, int column,
                           const std::vector<CountGridRow>& grid);
