#pragma once

// CSZMatrix: a small dense matrix of doubles, row-major, with arithmetic,
// transposition, a general inverse (Gauss-Jordan with full pivoting), the
// inverse of a symmetric positive-definite matrix (Cholesky), a lower Cholesky
// factor, slicing and a text dump. Nothing raises: shape errors give the
// results documented per operation and m_status 0.

#include <string>
#include <vector>

class CSZMatrix
{
public:
    CSZMatrix() = default;
    explicit CSZMatrix(unsigned n);
    CSZMatrix(unsigned rows, unsigned cols);
    CSZMatrix(const CSZMatrix& other);
    virtual ~CSZMatrix() = default;

    unsigned GetRow() const { return m_rows; }
    unsigned GetCol() const { return m_cols; }
    // Out-of-range indexes read 0.0.
    double GetData(unsigned i, unsigned j) const;
    double GetData(unsigned i) const { return GetData(i, 0); }
    int SetData(unsigned i, unsigned j, double v);
    int SetData(unsigned i, double v) { return SetData(i, 0, v); }
    int Alloc(unsigned rows, unsigned cols);
    int Alloc(unsigned n) { return Alloc(n, 1); }
    int GetStatus() const { return m_status; }

    CSZMatrix& operator=(double v);
    int operator=(const CSZMatrix& b);
    CSZMatrix operator+(const CSZMatrix& b);
    CSZMatrix operator-(const CSZMatrix& b);
    CSZMatrix operator*(const CSZMatrix& b);
    CSZMatrix operator+(double v);
    CSZMatrix operator-(double v);
    CSZMatrix operator*(double v);
    int operator+=(const CSZMatrix& b);
    int operator-=(const CSZMatrix& b);
    int operator+=(double v);
    int operator-=(double v);

    CSZMatrix operator~() { return MatInv(); }
    CSZMatrix MatInv();
    CSZMatrix Reverse();
    CSZMatrix T() { return MatTran(); }
    CSZMatrix MatTran();
    int Symmetry();
    double Summation() { return Trace(); }
    double Trace();
    CSZMatrix matChole(int* ok);
    CSZMatrix Slice(int firstRow, int firstCol, int lastRow, int lastCol) const;
    int Diagonal(double v);
    int Zeros();
    std::wstring Output() const;

private:
    double& at(unsigned i, unsigned j) { return m_data[static_cast<size_t>(i) * m_cols + j]; }
    double at(unsigned i, unsigned j) const { return m_data[static_cast<size_t>(i) * m_cols + j]; }

    std::vector<double> m_data;
    unsigned m_rows = 0;
    unsigned m_cols = 0;
    int m_status = 0;
};
