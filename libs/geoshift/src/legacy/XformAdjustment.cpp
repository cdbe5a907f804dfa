#include "XformAdjustment.h"

#include <cmath>
#include <geoshift/legacy/Matrix.h>
#include <memory>

namespace
{
constexpr int kMaxPasses = 10;
constexpr double kSigmaPrior = 1.0;
// Pivot limit on a matrix scaled to a unit diagonal: a rank-deficient system
// leaves pivots at rounding level, a usable one far above this.
constexpr double kPivotTolerance = 1e-12;

// Inverts a symmetric positive (semi-)definite matrix in place after scaling it
// to a unit diagonal, so that the singularity test does not depend on the
// units of the parameters or the size of the standard deviations.
bool invertEquilibrated(Matrix& m)
{
    const int n = m.rowCount;
    std::unique_ptr<double[]> scale(new double[n]);
    for (int i = 0; i < n; ++i)
    {
        double d = m.element(i, i);
        if (!(d > 0.0) || !std::isfinite(d))
            return false;
        scale[i] = 1.0 / std::sqrt(d);
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m.element(i, j) *= scale[i] * scale[j];
    if (matrixInverseTolerant(&m, kPivotTolerance) != 0)
        return false;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            double& v = m.element(i, j);
            v *= scale[i] * scale[j];
            if (!std::isfinite(v))
                return false;
        }
    return true;
}
} // namespace

bool runXformAdjustment(int n, const double* points, const XformModel& model, double* params,
                        XformAdjustmentResult& result)
{
    const int u = model.paramCount;
    const int rows = 3 * n;
    const int obs = 6 * n;

    Matrix Q(obs, obs);
    Q.init();
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 6; ++k)
        {
            double sd = points[12 * i + 2 * k + 1];
            Q.element(6 * i + k, 6 * i + k) = sd * sd;
        }

    Matrix B(rows, obs), A(rows, u), w(rows, 1);
    Matrix BQ(rows, obs), M(rows, rows);
    Matrix G(u, rows), N(u, u), g(u, 1), delta(u, 1);
    bool converged = false;

    for (int pass = 0; pass < kMaxPasses && !converged; ++pass)
    {
        B.init();
        A.init();
        for (int i = 0; i < n; ++i)
        {
            const double* p = points + 12 * i;
            const double source[3] = {p[0], p[2], p[4]};
            const double target[3] = {p[6], p[8], p[10]};
            double D[9], Arow[3 * 7], transformed[3];
            model.evaluate(params, source, D, Arow, transformed);
            for (int k = 0; k < 3; ++k)
            {
                int r = 3 * i + k;
                for (int c = 0; c < 3; ++c)
                    B.element(r, 6 * i + c) = D[3 * k + c];
                B.element(r, 6 * i + 3 + k) = -1.0;
                for (int j = 0; j < u; ++j)
                    A.element(r, j) = Arow[u * k + j];
                w.element(r, 0) = target[k] - transformed[k];
            }
        }

        Matrix BT(rows, obs, 1, B.getMAry());
        matrixMultiply(&B, &Q, &BQ);
        matrixMultiply(&BQ, &BT, &M);
        if (!invertEquilibrated(M))
            return false;
        matrixMultiplyScalar(&M, kSigmaPrior * kSigmaPrior);

        Matrix AT(rows, u, 1, A.getMAry());
        matrixMultiply(&AT, &M, &G);
        matrixMultiply(&G, &A, &N);
        matrixMultiply(&G, &w, &g);
        if (!invertEquilibrated(N))
            return false;
        matrixMultiply(&N, &g, &delta);

        converged = true;
        for (int j = 0; j < u; ++j)
        {
            double d = delta.element(j, 0);
            if (!std::isfinite(d))
                return false;
            params[j] += d;
            if (!(std::fabs(d) < model.thresholds[j]))
                converged = false;
        }
    }
    if (!converged)
        return false;

    auto r = std::make_unique<Matrix>(rows, 1);
    matrixMultiply(&A, &delta, r.get());
    matrixSubtract(r.get(), &w, r.get());
    Matrix rT(rows, 1, 1, r->getMAry());
    Matrix rTM(1, rows), omegaM(1, 1);
    matrixMultiply(&rT, &M, &rTM);
    matrixMultiply(&rTM, r.get(), &omegaM);
    // A quadratic form of a positive definite matrix; rounding may leave it a
    // hair below zero for an exact fit.
    const double omega = std::fmax(omegaM.element(0, 0), 0.0);

    double sumSquares = 0.0;
    for (int i = 0; i < rows; ++i)
        sumSquares += r->element(i, 0) * r->element(i, 0);

    const int redundancy = rows - u;
    result.varianceFactor = omega / redundancy;
    result.residualMeasure = 3.0 * std::sqrt(sumSquares) / n;
    result.sigma0 = std::sqrt(omega / redundancy);
    for (int j = 0; j < u; ++j)
        result.standardErrors[j] = result.sigma0 * std::sqrt(N.element(j, j));
    result.residuals = r.release();
    return true;
}
