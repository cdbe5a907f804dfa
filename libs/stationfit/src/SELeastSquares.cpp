#include "SELeastSquares.h"

#include <cmath>

void SELeastSquares::reset()
{
    normal_.zero();
    for (double& v : rhs_)
        v = 0.0;
    solved_ = false;
    groupIndex_ = UINT32_MAX;
    observationCount_ = 0;
    weightedSquareSum_ = 0.0;
}

void SELeastSquares::sizeSystem(size_t u)
{
    rhs_.assign(u, 0.0);
    normal_.clear();
    normal_.resize(u, 0.0);
}

void SELeastSquares::accumulate(size_t m, const size_t* positions, const double* a, double w, double p)
{
    for (size_t i = 0; i < m; ++i)
    {
        rhs_[positions[i]] += a[i] * w * p;
        for (size_t j = 0; j <= i; ++j)
            normal_(positions[i], positions[j]) += a[i] * a[j] * p;
    }
}

bool SELeastSquares::isSolved(bool insist) const
{
    if (!solved_ && insist)
        throw L"No solution available";
    return solved_;
}

double SELeastSquares::varianceOfUnitWeight() const
{
    return weightedSquareSum_ / static_cast<double>(observationCount_ - unknownCount());
}

bool SELeastSquares::hasConverged(double tolerance) const
{
    for (double v : rhs_)
    {
        if (!(std::fabs(v) <= tolerance))
            return false;
    }
    return true;
}
