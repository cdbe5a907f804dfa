#pragma once

// Weighted mean of one coordinate component of correlated observations.
//
// The observations are the differences d of the used positions from an
// approximate mean, with the full covariance matrix C (packed lower triangle,
// CorrelatedCovariance.h). With the weight matrix P = C^-1 and the vector 1 of
// ones, the generalised least-squares estimate of one common correction is
//   x = 1'P d / 1'P 1,  its weight W = 1'P 1,
// and the weighted square sum of the residuals is Omega = d'P d - x 1'P d
// (Aitken's estimator of a mean; any textbook on adjustment computations).
//
// A selection picks the observations that take part: kind 2 every usage code
// other than 0 (north and east), kind 3 only the code 3 (elevation); one more
// observation can be excluded by its number (-1 for none), which gives the
// leave-one-out solutions of the outlier tests. The selected observations keep
// their order in the reduced system.
//
// Every routine returns false, with a text on the error stack, when the
// reduced system cannot be solved: no observation selected, a variance of 0, a
// zero pivot in the inversion (a singular covariance), or a result that is not
// a finite number. A weight total below 0 is not a failure: it tells the
// caller that the covariance matrix is not positive definite.

#include <cstdint>
#include <vector>

// Selection kinds.
constexpr int COMPONENT_HORIZONTAL = 2;
constexpr int COMPONENT_VERTICAL = 3;

// The solution of one component.
struct ComponentSolution
{
    double x = 0.0;                     // correction to the approximate mean
    double weightTotal = 0.0;           // W = 1'P1
    double reciprocalVarianceSum = 0.0; // sum of 1 / C(u, u) over the selection
    double omega = 0.0;                 // weighted square sum
};

// What the final solution adds.
struct ComponentFinal
{
    std::vector<double> rowSums;   // row sums of P, by reduced number
    std::vector<double> diagonals; // P(i, i), by reduced number
    double covarianceNorm = 0.0;   // largest absolute row sum of the reduced C
    double weightNorm = 0.0;       // largest absolute row sum of P
    double vPv = 0.0;              // v'Pv with v = d - x
};

// Solves the selection. workMatrix and workVector are resized to the reduced
// system and may be reused between calls.
bool AdjustComponentMean(int kind, int excluded, const std::vector<uint8_t>& usageCodes,
                         const std::vector<double>& covariance, const std::vector<double>& differences,
                         std::vector<double>& workMatrix, std::vector<double>& workVector,
                         ComponentSolution& solution);

// As AdjustComponentMean, and also the row sums and diagonal of P, the two
// matrix norms and v'Pv; element i (reduced number) of differences is replaced
// by (P v)_i.
bool AdjustComponentMeanFinal(int kind, int excluded, const std::vector<uint8_t>& usageCodes,
                              const std::vector<double>& covariance, std::vector<double>& differences,
                              std::vector<double>& workMatrix, std::vector<double>& workVector,
                              ComponentSolution& solution, ComponentFinal& finalSolution);

// 1'P1 of the selection without the excluded observation.
bool WeightTotalWithout(int kind, int excluded, const std::vector<uint8_t>& usageCodes,
                        const std::vector<double>& covariance, std::vector<double>& workMatrix,
                        double& weightTotal);

// Inverts a packed symmetric matrix of any dimension in place, by the sweep
// of InvertPackedSymmetric (one pivot step per variable on the last diagonal
// element). Returns false when the length is not that of a packed matrix or a
// pivot is zero or not a number (a singular matrix); the array then holds no
// meaningful values.
bool InvertPackedSymmetricArray(std::vector<double>& packed);

// Column c of a packed symmetric matrix: column holds the n elements (j, c).
void PackedColumn(std::vector<double>& column, int c, const std::vector<double>& packed);
