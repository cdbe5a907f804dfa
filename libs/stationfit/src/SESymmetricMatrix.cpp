#include "SESymmetricMatrix.h"

#include <cmath>

size_t SESymmetricMatrix::dimension() const
{
    const size_t m = data_.size();
    return static_cast<size_t>(std::trunc(std::sqrt(8.0 * static_cast<double>(m + 1)) - 3.0)) / 2 + 1;
}

void SESymmetricMatrix::resize(size_t n, double fill)
{
    data_.resize(n * (n + 1) / 2, fill);
}

void SESymmetricMatrix::zero()
{
    for (double& v : data_)
        v = 0.0;
}

void SESymmetricMatrix::scale(double s)
{
    for (double& v : data_)
        v *= s;
}

void SESymmetricMatrix::choleskyFactor()
{
    const size_t n = dimension();
    auto L = [this](size_t i, size_t j) -> double& { return data_[element(i, j)]; };
    L(0, 0) = std::sqrt(L(0, 0));
    for (size_t i = 1; i < n; ++i)
    {
        L(i, 0) = L(i, 0) / L(0, 0);
        if (std::isnan(L(i, 0)))
            throw static_cast<unsigned long>(i);
    }
    if (n < 2)
        return;
    for (size_t j = 1; j < n; ++j)
    {
        double s = 0.0;
        for (size_t k = 0; k < j; ++k)
            s += L(j, k) * L(j, k);
        const double d = L(j, j) - s;
        L(j, j) = d < 0.0 ? 0.0 : std::sqrt(d);
        if (std::isnan(L(j, j)))
            throw static_cast<unsigned long>(j);
        for (size_t i = j + 1; i < n; ++i)
        {
            s = 0.0;
            for (size_t k = 0; k < j; ++k)
                s += L(i, k) * L(j, k);
            L(i, j) = (L(i, j) - s) / L(j, j);
            if (std::isnan(L(i, j)))
                throw static_cast<unsigned long>(j);
        }
    }
}

void SESymmetricMatrix::choleskySolve(std::vector<double>& b) const
{
    const size_t n = b.size();
    if (n == 0)
        return;
    auto L = [this](size_t i, size_t j) { return data_[element(i, j)]; };
    for (size_t i = 0; i + 1 < n; ++i)
    {
        b[i] /= L(i, i);
        for (size_t k = 0; k <= i; ++k)
            b[i + 1] -= L(i + 1, k) * b[k];
    }
    b[n - 1] /= L(n - 1, n - 1);
    for (size_t i = n - 1; i >= 1; --i)
    {
        b[i] /= L(i, i);
        for (size_t m = n - 1; m >= i; --m)
            b[i - 1] -= L(m, i - 1) * b[m];
    }
    b[0] /= L(0, 0);
}

void SESymmetricMatrix::invertFactor()
{
    const size_t n = dimension();
    auto M = [this](size_t i, size_t j) -> double& { return data_[element(i, j)]; };
    for (size_t j = 0; j < n; ++j)
    {
        M(j, j) = 1.0 / M(j, j);
        for (size_t i = j + 1; i < n; ++i)
        {
            double s = 0.0;
            for (size_t k = j; k < i; ++k)
                s += M(i, k) * M(k, j);
            M(i, j) = -s / M(i, i);
        }
    }
    for (size_t j = 0; j < n; ++j)
    {
        for (size_t i = j; i < n; ++i)
        {
            double s = 0.0;
            for (size_t k = i; k < n; ++k)
                s += M(k, i) * M(k, j);
            M(i, j) = s;
        }
    }
}
