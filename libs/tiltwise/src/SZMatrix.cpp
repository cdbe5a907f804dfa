#include "tiltwise/SZMatrix.h"

#include <cmath>
#include <cstdio>
#include <utility>

CSZMatrix::CSZMatrix(unsigned n) : CSZMatrix(n, 1) {}

CSZMatrix::CSZMatrix(unsigned rows, unsigned cols)
{
    if (rows == 0 || cols == 0)
        return;
    m_data.assign(static_cast<size_t>(rows) * cols, 0.0);
    m_rows = rows;
    m_cols = cols;
    m_status = 1;
}

CSZMatrix::CSZMatrix(const CSZMatrix& other)
    : m_data(other.m_data), m_rows(other.m_rows), m_cols(other.m_cols), m_status(m_data.empty() ? 0 : 1)
{
}

double CSZMatrix::GetData(unsigned i, unsigned j) const
{
    return (i < m_rows && j < m_cols) ? at(i, j) : 0.0;
}

int CSZMatrix::SetData(unsigned i, unsigned j, double v)
{
    if (i >= m_rows || j >= m_cols)
        return 0;
    at(i, j) = v;
    return 1;
}

int CSZMatrix::Alloc(unsigned rows, unsigned cols)
{
    if (rows == 0 || cols == 0)
        return 0;
    m_data.assign(static_cast<size_t>(rows) * cols, 0.0);
    m_rows = rows;
    m_cols = cols;
    return 1;
}

CSZMatrix& CSZMatrix::operator=(double v)
{
    for (double& x : m_data)
        x = v;
    return *this;
}

int CSZMatrix::operator=(const CSZMatrix& b)
{
    if (this != &b)
    {
        m_data = b.m_data;
        m_rows = b.m_rows;
        m_cols = b.m_cols;
    }
    return 1;
}

CSZMatrix CSZMatrix::operator+(const CSZMatrix& b)
{
    if (m_rows != b.m_rows || m_cols != b.m_cols)
    {
        m_status = 0;
        return b;
    }
    CSZMatrix r(*this);
    for (size_t i = 0; i < r.m_data.size(); ++i)
        r.m_data[i] += b.m_data[i];
    m_status = 1;
    return r;
}

CSZMatrix CSZMatrix::operator-(const CSZMatrix& b)
{
    if (m_rows != b.m_rows || m_cols != b.m_cols)
    {
        m_status = 0;
        return b;
    }
    CSZMatrix r(*this);
    for (size_t i = 0; i < r.m_data.size(); ++i)
        r.m_data[i] -= b.m_data[i];
    m_status = 1;
    return r;
}

CSZMatrix CSZMatrix::operator*(const CSZMatrix& b)
{
    m_status = 0;
    if (m_cols != b.m_rows)
        return b;
    CSZMatrix r(m_rows, b.m_cols);
    for (unsigned i = 0; i < m_rows; ++i)
        for (unsigned j = 0; j < b.m_cols; ++j)
        {
            double s = 0.0;
            for (unsigned k = 0; k < m_cols; ++k)
                s += at(i, k) * b.at(k, j);
            r.at(i, j) = s;
        }
    return r;
}

CSZMatrix CSZMatrix::operator+(double v)
{
    CSZMatrix r(*this);
    r += v;
    m_status = 1;
    return r;
}

CSZMatrix CSZMatrix::operator-(double v)
{
    CSZMatrix r(*this);
    r -= v;
    m_status = 1;
    return r;
}

CSZMatrix CSZMatrix::operator*(double v)
{
    CSZMatrix r(*this);
    for (double& x : r.m_data)
        x *= v;
    m_status = 1;
    return r;
}

int CSZMatrix::operator+=(const CSZMatrix& b)
{
    if (m_rows != b.m_rows || m_cols != b.m_cols)
        return 0;
    for (size_t i = 0; i < m_data.size(); ++i)
        m_data[i] += b.m_data[i];
    return 1;
}

int CSZMatrix::operator-=(const CSZMatrix& b)
{
    if (m_rows != b.m_rows || m_cols != b.m_cols)
        return 0;
    for (size_t i = 0; i < m_data.size(); ++i)
        m_data[i] -= b.m_data[i];
    return 1;
}

int CSZMatrix::operator+=(double v)
{
    for (double& x : m_data)
        x += v;
    return 1;
}

int CSZMatrix::operator-=(double v)
{
    for (double& x : m_data)
        x -= v;
    return 1;
}

CSZMatrix CSZMatrix::MatInv()
{
    m_status = 0;
    CSZMatrix a(*this);
    if (m_rows != m_cols || m_rows == 0)
        return a;
    const unsigned n = m_rows;
    std::vector<unsigned> pivotRow(n), pivotCol(n);
    for (unsigned k = 0; k < n; ++k)
    {
        double p = 0.0;
        unsigned pr = k, pc = k;
        for (unsigned i = k; i < n; ++i)
            for (unsigned j = k; j < n; ++j)
                if (std::fabs(a.at(i, j)) > p)
                {
                    p = std::fabs(a.at(i, j));
                    pr = i;
                    pc = j;
                }
        // Negligible pivot (or not a number): singular.
        if (!(p + 1.0 != 1.0))
            return CSZMatrix();
        pivotRow[k] = pr;
        pivotCol[k] = pc;
        if (pr != k)
            for (unsigned j = 0; j < n; ++j)
                std::swap(a.at(k, j), a.at(pr, j));
        if (pc != k)
            for (unsigned i = 0; i < n; ++i)
                std::swap(a.at(i, k), a.at(i, pc));
        a.at(k, k) = 1.0 / a.at(k, k);
        for (unsigned j = 0; j < n; ++j)
            if (j != k)
                a.at(k, j) *= a.at(k, k);
        for (unsigned i = 0; i < n; ++i)
            if (i != k)
                for (unsigned j = 0; j < n; ++j)
                    if (j != k)
                        a.at(i, j) -= a.at(i, k) * a.at(k, j);
        for (unsigned i = 0; i < n; ++i)
            if (i != k)
                a.at(i, k) = -a.at(i, k) * a.at(k, k);
    }
    for (unsigned kk = n; kk-- > 0;)
    {
        if (pivotCol[kk] != kk)
            for (unsigned j = 0; j < n; ++j)
                std::swap(a.at(kk, j), a.at(pivotCol[kk], j));
        if (pivotRow[kk] != kk)
            for (unsigned i = 0; i < n; ++i)
                std::swap(a.at(i, kk), a.at(i, pivotRow[kk]));
    }
    return a;
}

CSZMatrix CSZMatrix::Reverse()
{
    m_status = 0;
    CSZMatrix R(*this);
    if (m_rows != m_cols || m_rows == 0)
        return R; // not square: returned unchanged, status 0
    const unsigned n = m_rows;
    if (n == 1)
    {
        R.at(0, 0) = 1.0 / at(0, 0);
    }
    else if (n == 2)
    {
        const double det = at(0, 0) * at(1, 1) - at(0, 1) * at(1, 0);
        R.at(0, 0) = at(1, 1) / det;
        R.at(0, 1) = -at(0, 1) / det;
        R.at(1, 0) = -at(1, 0) / det;
        R.at(1, 1) = at(0, 0) / det;
    }
    else
    {
        for (unsigned i = 0; i < n; ++i)
            for (unsigned j = i; j < n; ++j)
            {
                for (unsigned k = 0; k < i; ++k)
                    R.at(i, j) -= R.at(k, i) * R.at(k, j);
                if (j == i)
                    R.at(i, i) = std::sqrt(R.at(i, i));
                else
                    R.at(i, j) /= R.at(i, i);
            }
        for (unsigned i = 0; i < n; ++i)
        {
            R.at(i, i) = 1.0 / R.at(i, i);
            for (unsigned j = i + 1; j < n; ++j)
            {
                double s = 0.0;
                for (unsigned k = i; k < j; ++k)
                    s += R.at(i, k) * R.at(k, j);
                R.at(i, j) = -s / R.at(j, j);
            }
        }
        for (unsigned i = 0; i < n; ++i)
            for (unsigned j = i; j < n; ++j)
            {
                double s = 0.0;
                for (unsigned k = j; k < n; ++k)
                    s += R.at(i, k) * R.at(j, k);
                R.at(i, j) = s;
            }
        for (unsigned i = 0; i < n; ++i)
            for (unsigned j = 0; j < i; ++j)
                R.at(i, j) = R.at(j, i);
    }
    m_status = 1;
    return R;
}

CSZMatrix CSZMatrix::MatTran()
{
    CSZMatrix r(m_cols, m_rows);
    for (unsigned i = 0; i < m_rows; ++i)
        for (unsigned j = 0; j < m_cols; ++j)
            r.at(j, i) = at(i, j);
    return r;
}

int CSZMatrix::Symmetry()
{
    if (m_rows != m_cols)
        return 0;
    for (unsigned i = 0; i < m_rows; ++i)
        for (unsigned j = 0; j < i; ++j)
            at(i, j) = at(j, i);
    return 1;
}

double CSZMatrix::Trace()
{
    if (m_rows != m_cols || m_rows == 0)
    {
        m_status = 0;
        return 0.0;
    }
    double s = 0.0;
    for (unsigned i = 0; i < m_rows; ++i)
        s += at(i, i);
    m_status = 1;
    return s;
}

CSZMatrix CSZMatrix::matChole(int* ok)
{
    int dummy;
    if (!ok)
        ok = &dummy;
    if (m_rows != m_cols || m_rows == 0)
    {
        *ok = 0;
        return CSZMatrix();
    }
    const unsigned n = m_rows;
    *ok = 1;
    CSZMatrix L(n, n);
    L.Zeros();
    for (unsigned i = 0; i < n; ++i)
        for (unsigned j = i; j < n; ++j)
        {
            double s = at(i, j);
            for (unsigned k = 0; k < i; ++k)
                s -= L.at(i, k) * L.at(j, k);
            if (i == j)
            {
                if (!(s > 0.0))
                {
                    *ok = 0;
                    CSZMatrix I(n, n);
                    I.Diagonal(1.0);
                    return I;
                }
                L.at(i, i) = std::sqrt(s);
            }
            else
            {
                L.at(j, i) = s / L.at(i, i);
            }
        }
    return L;
}

CSZMatrix CSZMatrix::Slice(int firstRow, int firstCol, int lastRow, int lastCol) const
{
    // Ranges are kept inside the matrix.
    if (firstRow < 0)
        firstRow = 0;
    if (firstCol < 0)
        firstCol = 0;
    if (lastRow >= static_cast<int>(m_rows))
        lastRow = static_cast<int>(m_rows) - 1;
    if (lastCol >= static_cast<int>(m_cols))
        lastCol = static_cast<int>(m_cols) - 1;
    if (lastRow < firstRow || lastCol < firstCol)
        return CSZMatrix();
    CSZMatrix r(static_cast<unsigned>(lastRow - firstRow + 1), static_cast<unsigned>(lastCol - firstCol + 1));
    for (int i = firstRow; i <= lastRow; ++i)
        for (int j = firstCol; j <= lastCol; ++j)
            r.at(static_cast<unsigned>(i - firstRow), static_cast<unsigned>(j - firstCol)) =
                at(static_cast<unsigned>(i), static_cast<unsigned>(j));
    return r;
}

int CSZMatrix::Diagonal(double v)
{
    if (m_data.empty())
        return 0;
    const unsigned n = m_rows < m_cols ? m_rows : m_cols;
    for (unsigned i = 0; i < n; ++i)
        for (unsigned j = 0; j < n; ++j)
            at(i, j) = i == j ? v : 0.0;
    return 1;
}

int CSZMatrix::Zeros()
{
    if (m_data.empty())
        return 0;
    *this = 0.0;
    return 1;
}

std::wstring CSZMatrix::Output() const
{
    std::wstring out;
    char cell[64];
    for (unsigned i = 0; i < m_rows; ++i)
    {
        for (unsigned j = 0; j < m_cols; ++j)
        {
            std::snprintf(cell, sizeof cell, "%10.3f", at(i, j));
            out.append(cell, cell + std::char_traits<char>::length(cell));
        }
        out += L",\r\n";
    }
    out += L"\r\n";
    return out;
}
