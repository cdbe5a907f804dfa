#pragma once

// The base of every adjustment: the normal equations of a weighted
// least-squares problem, accumulated one observation at a time in packed form
// (no design matrix), the weighted square sum of the residuals, the variance
// of unit weight and the convergence test.

#include "SESymmetricMatrix.h"

#include <cstdint>
#include <vector>

class SELeastSquares
{
public:
    SELeastSquares() = default;
    virtual ~SELeastSquares() = default;

    virtual void reset();

    // Accumulates a . dx = w with weight p; positions ascending.
    void accumulate(size_t m, const size_t* positions, const double* coefficients, double w, double p);

    bool isSolved(bool insist = false) const;
    void setSolved(bool solved)
    {
        solved_ = solved;
        groupIndex_ = UINT32_MAX;
    }

    uint32_t observationCount() const { return observationCount_; }
    void setObservationCount(uint32_t count) { observationCount_ = count; }
    void incrementObservationCount() { ++observationCount_; }
    uint32_t groupIndex() const { return groupIndex_; }
    void setGroupIndex(uint32_t index) { groupIndex_ = index; }
    double weightedSquareSum() const { return weightedSquareSum_; }
    void setWeightedSquareSum(double sum) { weightedSquareSum_ = sum; }
    void addWeightedSquare(double pww) { weightedSquareSum_ += pww; }

    std::vector<double>& rightHandSide() { return rhs_; }
    const std::vector<double>& rightHandSide() const { return rhs_; }
    SESymmetricMatrix& normalMatrix() { return normal_; }
    const SESymmetricMatrix& normalMatrix() const { return normal_; }
    uint32_t unknownCount() const { return static_cast<uint32_t>(rhs_.size()); }

    double varianceOfUnitWeight() const;
    bool hasConverged(double tolerance) const;

protected:
    // Empties the system and sizes it to u unknowns, all zero.
    void sizeSystem(size_t u);

private:
    SESymmetricMatrix normal_;
    std::vector<double> rhs_;
    double weightedSquareSum_ = 0.0;
    uint32_t groupIndex_ = UINT32_MAX;
    uint32_t observationCount_ = 0;
    bool solved_ = false;
};
