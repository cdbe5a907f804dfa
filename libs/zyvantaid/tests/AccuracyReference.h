#pragma once

// An independent computation of the accuracy figures, for checking the
// library: the correlation model interpolated directly from its table in
// double precision, full (unpacked) matrices, systems solved by Gaussian
// elimination, the weighted mean computed on the coordinates themselves (not
// on differences from an approximate mean), the test reductions and bounds from
// an augmented adjustment with a bias parameter on the tested observation, and
// the effect of an error on the mean by solving again with that error added.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>
#include <zyvantaid/AccuracyComputation.h>

namespace accuracyref
{
using Matrix = std::vector<std::vector<double>>;
using Vector = std::vector<double>;

// Solves A x = b; throws on a singular matrix.
inline Vector Solve(Matrix A, Vector b)
{
    const std::size_t n = A.size();
    for (std::size_t col = 0; col < n; ++col)
    {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < n; ++row)
            if (std::fabs(A[row][col]) > std::fabs(A[pivot][col]))
                pivot = row;
        if (A[pivot][col] == 0.0)
            throw std::runtime_error("singular");
        std::swap(A[col], A[pivot]);
        std::swap(b[col], b[pivot]);
        for (std::size_t row = col + 1; row < n; ++row)
        {
            const double f = A[row][col] / A[col][col];
            for (std::size_t k = col; k < n; ++k)
                A[row][k] -= f * A[col][k];
            b[row] -= f * b[col];
        }
    }
    Vector x(n);
    for (std::size_t i = n; i-- > 0;)
    {
        double s = b[i];
        for (std::size_t k = i + 1; k < n; ++k)
            s -= A[i][k] * x[k];
        x[i] = s / A[i][i];
    }
    return x;
}

inline Matrix Inverse(const Matrix& A)
{
    const std::size_t n = A.size();
    Matrix inverse(n, Vector(n));
    for (std::size_t c = 0; c < n; ++c)
    {
        Vector e(n, 0.0);
        e[c] = 1.0;
        const Vector column = Solve(A, e);
        for (std::size_t r = 0; r < n; ++r)
            inverse[r][c] = column[r];
    }
    return inverse;
}

inline Matrix Select(const Matrix& C, const std::vector<int>& s)
{
    Matrix R(s.size(), Vector(s.size()));
    for (std::size_t i = 0; i < s.size(); ++i)
        for (std::size_t j = 0; j < s.size(); ++j)
            R[i][j] = C[s[i]][s[j]];
    return R;
}

// Correlation coefficient of two fixes: bilinear in the fix-figure difference
// and the logarithm of the delay between the table's nodes, times 0.9.
inline double Coefficient(long delay, double difference, int column)
{
    static const double delays[13] = {0, 1, 2, 4, 10, 23, 51, 114, 252, 556, 1225, 2700, 3600};
    static const double figures[4] = {0, 1, 3, 10};
    static const double table[13][4][3] = {
        {{1.00, 1.00, 1.00}, {1.00, 1.00, 1.00}, {1.00, 1.00, 1.00}, {1.00, 1.00, 1.00}},
        {{0.94, 0.96, 0.94}, {0.68, 0.78, 0.68}, {0.60, 0.68, 0.53}, {0.15, 0.22, 0.15}},
        {{0.86, 0.90, 0.89}, {0.61, 0.70, 0.59}, {0.53, 0.60, 0.47}, {0.13, 0.20, 0.10}},
        {{0.75, 0.81, 0.78}, {0.55, 0.60, 0.51}, {0.50, 0.50, 0.39}, {0.12, 0.18, 0.09}},
        {{0.72, 0.75, 0.71}, {0.51, 0.51, 0.46}, {0.41, 0.40, 0.31}, {0.10, 0.16, 0.08}},
        {{0.66, 0.70, 0.68}, {0.42, 0.48, 0.40}, {0.35, 0.35, 0.28}, {0.07, 0.14, 0.07}},
        {{0.62, 0.68, 0.62}, {0.40, 0.41, 0.31}, {0.32, 0.30, 0.22}, {0.06, 0.08, 0.06}},
        {{0.59, 0.61, 0.55}, {0.38, 0.39, 0.29}, {0.27, 0.28, 0.20}, {0.05, 0.05, 0.05}},
        {{0.46, 0.52, 0.42}, {0.31, 0.35, 0.25}, {0.25, 0.23, 0.18}, {0.04, 0.04, 0.04}},
        {{0.35, 0.41, 0.30}, {0.25, 0.31, 0.19}, {0.20, 0.21, 0.12}, {0.03, 0.03, 0.03}},
        {{0.18, 0.23, 0.18}, {0.12, 0.11, 0.10}, {0.08, 0.07, 0.05}, {0.02, 0.02, 0.02}},
        {{0.07, 0.11, 0.05}, {0.03, 0.05, 0.04}, {0.02, 0.02, 0.02}, {0.01, 0.01, 0.01}},
        {{0.00, 0.00, 0.00}, {0.00, 0.00, 0.00}, {0.00, 0.00, 0.00}, {0.00, 0.00, 0.00}},
    };
    if (delay >= 3600)
        return 0.0;
    // The column of fix-figure differences, as a function of the delay row.
    auto across = [&](int row)
    {
        if (difference >= 10.0)
            return table[row][3][column];
        int e = difference < 1.0 ? 0 : difference < 3.0 ? 1 : 2;
        const double t = (difference - figures[e]) / (figures[e + 1] - figures[e]);
        return table[row][e][column] + t * (table[row][e + 1][column] - table[row][e][column]);
    };
    if (delay <= 2)
        return 0.9 * across(static_cast<int>(delay));
    int d = 3;
    while (delays[d] < delay)
        ++d;
    const double u = (std::log(static_cast<double>(delay)) - std::log(delays[d - 1])) /
                     (std::log(delays[d]) - std::log(delays[d - 1]));
    return 0.9 * (across(d - 1) + u * (across(d) - across(d - 1)));
}

inline long SecondsOf(const AccuracyObservation& o)
{
    // Days from 2000-01-01 by the civil-calendar algorithm (proleptic
    // Gregorian), independent of the library's year loop.
    long y = o.year, m = o.month;
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + o.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = era * 146097 + doe - 730425; // 730425: days from 0000-03-01 to 2000-01-01
    return days * 86400 + o.hour * 3600L + o.minute * 60L + o.second;
}

// Covariance matrices (north, east, elevation) of the given observations.
inline void Covariances(const std::vector<AccuracyObservation>& obs, Matrix C[3])
{
    const std::size_t m = obs.size();
    for (int c = 0; c < 3; ++c)
        C[c].assign(m, Vector(m, 0.0));
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < m; ++j)
        {
            const AccuracyObservation &a = obs[i], &b = obs[j];
            const double ga = a.baselineTerm ? a.baselineLength * a.baselineLength * 2.5e-5 + 1e-4 : 0.0;
            const double gb = b.baselineTerm ? b.baselineLength * b.baselineLength * 2.5e-5 + 1e-4 : 0.0;
            const double sa[3] = {a.sdNorth, a.sdEast, a.sdElevation};
            const double sb[3] = {b.sdNorth, b.sdEast, b.sdElevation};
            if (i == j)
            {
                C[0][i][i] = sa[0] * sa[0] + ga;
                C[1][i][i] = sa[1] * sa[1] + ga;
                C[2][i][i] = sa[2] * sa[2];
                continue;
            }
            const long delay = std::labs(SecondsOf(a) - SecondsOf(b));
            const double difference = std::fabs(static_cast<double>(a.fixFigure) - b.fixFigure);
            for (int c = 0; c < 3; ++c)
            {
                const double r = Coefficient(delay, difference, c);
                if (c == 2)
                    C[2][i][j] = r * sa[2] * sb[2];
                else if (delay == 0 || r == 0.0)
                    C[c][i][j] = r * std::sqrt((sa[c] * sa[c] + ga) * (sb[c] * sb[c] + gb));
                else
                {
                    // The baseline terms are uncorrelated: with S the sum of
                    // the two variances and G of the two terms, the
                    // covariance r R shrinks by S / (S + r G).
                    const double na = sa[c] * sa[c], nb = sb[c] * sb[c];
                    C[c][i][j] = r * std::sqrt((na + ga) * (nb + gb)) * (na + nb) / (na + nb + r * (ga + gb));
                }
            }
        }
}

// The weighted mean of one component over a selection, and what the tests and
// reliability figures need.
struct Component
{
    double x = 0.0;     // the mean
    double W = 0.0;     // 1'P1
    double S = 0.0;     // sum of 1 / C(u, u)
    double omega = 0.0; // v'Pv
    double covarianceNorm = 0.0;
    double weightNorm = 0.0;
};

inline Component Mean(const Matrix& C, const Vector& y, const std::vector<int>& s)
{
    Component r;
    const Matrix Cs = Select(C, s);
    const std::size_t k = s.size();
    Vector ys(k), ones(k, 1.0);
    for (std::size_t i = 0; i < k; ++i)
    {
        ys[i] = y[s[i]];
        r.S += 1.0 / Cs[i][i];
    }
    const Vector Py = Solve(Cs, ys);
    const Vector P1 = Solve(Cs, ones);
    double num = 0.0;
    for (std::size_t i = 0; i < k; ++i)
    {
        r.W += P1[i];
        num += Py[i];
    }
    r.x = num / r.W;
    Vector v(k);
    for (std::size_t i = 0; i < k; ++i)
        v[i] = ys[i] - r.x;
    const Vector Pv = Solve(Cs, v);
    for (std::size_t i = 0; i < k; ++i)
        r.omega += v[i] * Pv[i];
    const Matrix P = Inverse(Cs);
    for (std::size_t i = 0; i < k; ++i)
    {
        double a = 0.0, b = 0.0;
        for (std::size_t j = 0; j < k; ++j)
            a += std::fabs(Cs[i][j]), b += std::fabs(P[i][j]);
        r.covarianceNorm = std::fmax(r.covarianceNorm, a);
        r.weightNorm = std::fmax(r.weightNorm, b);
    }
    return r;
}

inline std::vector<int> Without(const std::vector<int>& s, int u)
{
    std::vector<int> r;
    for (int i : s)
        if (i != u)
            r.push_back(i);
    return r;
}

// Adjustment with a bias parameter on observation u: the estimated bias and
// its cofactor. b^2 / q is the reduction of the square sum by u's bias.
inline void Bias(const Matrix& C, const Vector& y, const std::vector<int>& s, int u, double& bias,
                 double& cofactor)
{
    const Matrix Cs = Select(C, s);
    const std::size_t k = s.size();
    Vector ys(k), ones(k, 1.0), e(k, 0.0);
    for (std::size_t i = 0; i < k; ++i)
    {
        ys[i] = y[s[i]];
        if (s[i] == u)
            e[i] = 1.0;
    }
    const Vector P1 = Solve(Cs, ones), Pe = Solve(Cs, e), Py = Solve(Cs, ys);
    double n11 = 0, n12 = 0, n22 = 0, b1 = 0, b2 = 0;
    for (std::size_t i = 0; i < k; ++i)
    {
        n11 += P1[i];
        n12 += Pe[i];
        n22 += e[i] * Pe[i];
        b1 += Py[i];
        b2 += e[i] * Py[i];
    }
    const double det = n11 * n22 - n12 * n12;
    bias = (n11 * b2 - n12 * b1) / det;
    cofactor = n11 / det;
}

// Installs an error-text function that passes the text through, so that a
// test can read what a failure recorded.
class ErrorTexts
{
public:
    ErrorTexts()
    {
        m_previous = Errors::m_getStringFunction;
        g_errors->AssignGetStringFunction(&PassThrough);
        g_errors->FlushErrors();
    }
    ~ErrorTexts()
    {
        g_errors->FlushErrors();
        g_errors->AssignGetStringFunction(m_previous);
    }
    ErrorTexts(const ErrorTexts&) = delete;
    ErrorTexts& operator=(const ErrorTexts&) = delete;

    static std::wstring Last() { return std::wstring(g_errors->GetLastErrorString().c_str()); }

private:
    static bool PassThrough(ErrorID, String& text)
    {
        text = L"%s";
        return true;
    }
    GetErrorStringFunction m_previous;
};
} // namespace accuracyref
