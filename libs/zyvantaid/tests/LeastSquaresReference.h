#pragma once

// An independent least-squares computation for checking the blunder tests:
// full (unpacked) matrices in double precision, systems solved by Gaussian
// elimination with partial pivoting, and the outlier statistics taken from
// augmented adjustments (an extra bias parameter on one measurement) instead
// of from the residual cofactor formulas the library uses.

#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace reference
{
using Matrix = std::vector<std::vector<double>>;
using Vector = std::vector<double>;

inline Matrix Zero(std::size_t n)
{
    return Matrix(n, Vector(n, 0.0));
}

// Solves A X = B for several right-hand sides (the columns of B).
inline Matrix Solve(Matrix A, Matrix B)
{
    const std::size_t n = A.size();
    const std::size_t m = B[0].size();
    for (std::size_t col = 0; col < n; ++col)
    {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < n; ++row)
            if (std::fabs(A[row][col]) > std::fabs(A[pivot][col]))
                pivot = row;
        if (A[pivot][col] == 0.0)
            throw std::runtime_error("singular");
        std::swap(A[col], A[pivot]);
        std::swap(B[col], B[pivot]);
        for (std::size_t row = 0; row < n; ++row)
        {
            if (row == col)
                continue;
            const double factor = A[row][col] / A[col][col];
            for (std::size_t k = 0; k < n; ++k)
                A[row][k] -= factor * A[col][k];
            for (std::size_t k = 0; k < m; ++k)
                B[row][k] -= factor * B[col][k];
        }
    }
    for (std::size_t row = 0; row < n; ++row)
        for (std::size_t k = 0; k < m; ++k)
            B[row][k] /= A[row][row];
    return B;
}

inline Matrix Inverse(const Matrix& A)
{
    Matrix identity = Zero(A.size());
    for (std::size_t i = 0; i < A.size(); ++i)
        identity[i][i] = 1.0;
    return Solve(A, identity);
}

// One measurement: position and full covariance.
struct Measurement
{
    std::array<double, 3> x;
    Matrix C;
};

struct Outlier
{
    std::array<double, 3> bias;     // estimated gross error (3D bias model)
    double T = 0.0;                 // 3D test value
    double biasElevation = 0.0;     // estimated elevation bias (elevation-only model)
    double w = 0.0;                 // |elevation bias| / its standard deviation
    std::array<double, 3> looMean;  // mean without the measurement
    std::array<double, 3> looSigma; // standard deviations of that mean
};

struct Adjustment
{
    std::array<double, 3> mean;
    Matrix Q; // cofactor matrix of the mean
    std::vector<std::array<double, 3>> residuals;
    double omega = 0.0;
    std::vector<Outlier> outliers;
};

// Weighted mean of a set of measurements, with a bias on measurement i along
// the given directions (none when directions is empty). Returns the estimate
// (3 coordinates, then the biases) and its cofactor matrix.
inline void AugmentedSolution(const std::vector<Measurement>& m, int biased,
                              const std::vector<std::array<double, 3>>& directions, Vector& estimate,
                              Matrix& cofactor, int skip = -1)
{
    const std::size_t u = 3 + directions.size();
    Matrix N = Zero(u);
    Matrix b(u, Vector(1, 0.0));
    for (std::size_t i = 0; i < m.size(); ++i)
    {
        if (static_cast<int>(i) == skip)
            continue;
        const Matrix P = Inverse(m[i].C);
        // Design rows: identity for the point, the directions for the biases.
        Matrix A(3, Vector(u, 0.0));
        for (int r = 0; r < 3; ++r)
        {
            A[r][r] = 1.0;
            if (static_cast<int>(i) == biased)
                for (std::size_t k = 0; k < directions.size(); ++k)
                    A[r][3 + k] = directions[k][r];
        }
        for (std::size_t a = 0; a < u; ++a)
            for (std::size_t c = 0; c < u; ++c)
                for (int r = 0; r < 3; ++r)
                    for (int s = 0; s < 3; ++s)
                        N[a][c] += A[r][a] * P[r][s] * A[s][c];
        for (std::size_t a = 0; a < u; ++a)
            for (int r = 0; r < 3; ++r)
                for (int s = 0; s < 3; ++s)
                    b[a][0] += A[r][a] * P[r][s] * m[i].x[s];
    }
    cofactor = Inverse(N);
    const Matrix x = Solve(N, b);
    estimate.assign(u, 0.0);
    for (std::size_t a = 0; a < u; ++a)
        estimate[a] = x[a][0];
}

// Without outliers only the mean, its cofactors and the residuals are formed.
inline Adjustment Adjust(const std::vector<Measurement>& m, bool outliers = true)
{
    Adjustment result;
    Vector estimate;
    AugmentedSolution(m, -1, {}, estimate, result.Q);
    for (int c = 0; c < 3; ++c)
        result.mean[c] = estimate[c];
    for (const auto& one : m)
    {
        std::array<double, 3> v;
        for (int c = 0; c < 3; ++c)
            v[c] = result.mean[c] - one.x[c];
        const Matrix P = Inverse(one.C);
        for (int r = 0; r < 3; ++r)
            for (int s = 0; s < 3; ++s)
                result.omega += v[r] * P[r][s] * v[s];
        result.residuals.push_back(v);
    }
    if (!outliers)
        return result;
    const std::array<double, 3> ex{1, 0, 0}, ey{0, 1, 0}, ez{0, 0, 1};
    for (std::size_t i = 0; i < m.size(); ++i)
    {
        Outlier o;
        Matrix Qb;
        AugmentedSolution(m, static_cast<int>(i), {ex, ey, ez}, estimate, Qb);
        Matrix Qbias = Zero(3);
        for (int r = 0; r < 3; ++r)
        {
            o.bias[r] = estimate[3 + r];
            for (int s = 0; s < 3; ++s)
                Qbias[r][s] = Qb[3 + r][3 + s];
        }
        const Matrix W = Inverse(Qbias);
        for (int r = 0; r < 3; ++r)
            for (int s = 0; s < 3; ++s)
                o.T += o.bias[r] * W[r][s] * o.bias[s];
        AugmentedSolution(m, static_cast<int>(i), {ez}, estimate, Qb);
        o.biasElevation = estimate[3];
        o.w = std::fabs(estimate[3]) / std::sqrt(Qb[3][3]);
        AugmentedSolution(m, -1, {}, estimate, Qb, static_cast<int>(i));
        for (int c = 0; c < 3; ++c)
        {
            o.looMean[c] = estimate[c];
            o.looSigma[c] = std::sqrt(Qb[c][c]);
        }
        result.outliers.push_back(o);
    }
    return result;
}

// External reliability of component c: the largest shift of the mean when one
// measurement is left out, widened by factor x the standard deviation of the
// leave-one-out mean, with its sign.
inline double ExternalReliability(const Adjustment& a, int c, double factor)
{
    double lowest = 0.0, highest = 0.0;
    for (const auto& o : a.outliers)
    {
        const double shift = o.looMean[c] - a.mean[c];
        lowest = std::min(lowest, shift - factor * o.looSigma[c]);
        highest = std::max(highest, shift + factor * o.looSigma[c]);
    }
    return std::fabs(lowest) > std::fabs(highest) ? lowest : highest;
}

// Covariance from standard deviations and correlations.
inline Matrix Covariance(double sN, double sE, double sH, double rNE, double rNH, double rEH)
{
    return {{sN * sN, rNE * sN * sE, rNH * sN * sH},
            {rNE * sN * sE, sE * sE, rEH * sE * sH},
            {rNH * sN * sH, rEH * sE * sH, sH * sH}};
}
} // namespace reference
