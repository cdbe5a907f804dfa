#pragma once

// Combined (Gauss-Helmert) least-squares adjustment shared by the four- and
// seven-parameter three-dimensional transformations: both coordinate sets of
// every point are observations with their own standard deviations, and each
// point gives three condition equations s x R x source + T - target = 0.

class Matrix;

struct XformModel
{
    int paramCount;
    const double* thresholds; // one convergence threshold per parameter
    // For one source point at the current parameters: D (3 x 3, row-major) the
    // derivative of the transformed point by the source coordinates, A (3 rows
    // of paramCount, row-major) by the parameters, and the transformed point.
    void (*evaluate)(const double* params, const double source[3], double D[9], double* A,
                     double transformed[3]);
};

struct XformAdjustmentResult
{
    double varianceFactor = 0.0;
    double residualMeasure = 0.0;
    double sigma0 = 0.0;
    double standardErrors[7] = {};
    Matrix* residuals = nullptr; // 3n x 1, owned by the caller on success
};

// Runs the adjustment from the start values in `params` (updated in place).
// Returns false, with `params` unspecified and no residual vector, when a
// normal system is singular, a value is not finite, or the iteration has not
// converged within its passes.
bool runXformAdjustment(int n, const double* points, const XformModel& model, double* params,
                        XformAdjustmentResult& result);
