#pragma once

// A symmetric matrix kept as its packed lower triangle, row by row: element
// (i, j), j <= i, at i(i+1)/2 + j. Factored in place by Cholesky's method
// without pivoting, solved in place and inverted in place (the normal
// matrices are small: compact storage and in-place work over speed).

#include <cstddef>
#include <vector>

class SESymmetricMatrix
{
public:
    static size_t element(size_t i, size_t j) { return i * (i + 1) / 2 + j; }

    double& operator()(size_t i, size_t j) { return data_[i >= j ? element(i, j) : element(j, i)]; }
    double operator()(size_t i, size_t j) const { return data_[i >= j ? element(i, j) : element(j, i)]; }

    size_t dimension() const;
    void resize(size_t n, double fill);
    void clear() { data_.clear(); }
    void zero();
    void scale(double s);
    std::vector<double>& data() { return data_; }

    // A = L L^T. Raises the failing index (unsigned long) when an element of
    // L is not a number; a negative pivot becomes 0.
    void choleskyFactor();
    // With the factor in place: b := A^-1 b.
    void choleskySolve(std::vector<double>& b) const;
    // With the factor in place: replaces it by the lower triangle of A^-1.
    void invertFactor();

private:
    std::vector<double> data_;
};
