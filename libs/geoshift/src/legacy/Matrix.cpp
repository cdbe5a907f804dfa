#include <cmath>
#include <cstdio>
#include <cstring>
#include <geoshift/legacy/Matrix.h>
#include <memory>

Matrix::Matrix(int rows, int cols) : Matrix(rows, cols, 0) {}

Matrix::Matrix(int rows, int cols, int kind)
    : rowCount(rows), zeroElement(0.0), storage(kind), colCount(cols), data(nullptr)
{
    if (kind == 0 && rows > 0 && cols > 0)
        data = new double[static_cast<size_t>(rows) * static_cast<size_t>(cols)];
    else if (kind == 2 && rows == cols && rows > 0)
        data = new double[static_cast<size_t>(rows)];
}

Matrix::Matrix(int rows, int cols, int kind, double* storage_)
    : rowCount(rows), zeroElement(0.0), storage(kind), colCount(cols), data(storage_)
{
}

Matrix::Matrix(const Matrix& other)
    : rowCount(other.rowCount), zeroElement(other.zeroElement), storage(other.storage),
      colCount(other.colCount), data(nullptr)
{
    copyFrom(other);
}

Matrix::~Matrix()
{
    if (storage != 1)
        delete[] data;
}

size_t Matrix::storedCount() const
{
    if (storage == 0)
        return static_cast<size_t>(rowCount > 0 ? rowCount : 0) *
               static_cast<size_t>(colCount > 0 ? colCount : 0);
    if (storage == 2 && rowCount == colCount && rowCount > 0)
        return static_cast<size_t>(rowCount);
    return 0;
}

void Matrix::copyFrom(const Matrix& other)
{
    rowCount = other.rowCount;
    zeroElement = other.zeroElement;
    storage = other.storage;
    colCount = other.colCount;
    if (storage == 1 || other.data == nullptr)
    {
        // A view shares the viewed storage; it never owns it.
        data = other.data;
        return;
    }
    size_t count = storedCount();
    data = count ? new double[count] : nullptr;
    if (count)
        std::memcpy(data, other.data, count * sizeof(double));
}

Matrix& Matrix::operator=(const Matrix& other)
{
    if (this == &other)
        return *this;
    double* old = storage != 1 ? data : nullptr;
    copyFrom(other);
    delete[] old;
    return *this;
}

double& Matrix::element(int row, int col)
{
    switch (storage)
    {
    case 1:
        return data[col * colCount + row];
    case 2:
        return row == col ? data[row] : zeroElement;
    default:
        return data[row * colCount + col];
    }
}

void Matrix::size(int* rows, int* cols) const
{
    if (storage == 1)
    {
        *rows = colCount;
        *cols = rowCount;
    }
    else
    {
        *rows = rowCount;
        *cols = colCount;
    }
}

int Matrix::init()
{
    if (storage == 0)
    {
        size_t count = storedCount();
        for (size_t i = 0; i < count; ++i)
            data[i] = 0.0;
        return 1;
    }
    int rows, cols;
    size(&rows, &cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            element(i, j) = 0.0;
    return 1;
}

int matrixInit(Matrix* m)
{
    return m->init();
}

int matrixCopy(Matrix* source, Matrix* destination)
{
    int rows, cols;
    source->size(&rows, &cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            destination->element(i, j) = source->element(i, j);
    return 1;
}

int matrixSubtract(Matrix* a, Matrix* b, Matrix* c)
{
    int rows, cols;
    a->size(&rows, &cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            c->element(i, j) = a->element(i, j) - b->element(i, j);
    return 1;
}

int matrixMultiplyScalar(Matrix* m, double x)
{
    int rows, cols;
    m->size(&rows, &cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            m->element(i, j) = x * m->element(i, j);
    return 1;
}

int matrixMultiply(Matrix* a, Matrix* b, Matrix* c)
{
    int n, k, bRows, p;
    a->size(&n, &k);
    b->size(&bRows, &p);
    // Terms with a zero factor are skipped: the design and weight matrices of
    // the adjustments are mostly zeros.
    if (a->storage == 0 && b->storage == 0)
    {
        const double* ad = a->data;
        const double* bd = b->data;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < p; ++j)
            {
                double sum = 0.0;
                for (int t = 0; t < k; ++t)
                {
                    double x = ad[i * k + t];
                    double y = bd[t * p + j];
                    if (x != 0.0 && y != 0.0)
                        sum = x * y + sum;
                }
                c->element(i, j) = sum;
            }
        return 1;
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < p; ++j)
        {
            double sum = 0.0;
            for (int t = 0; t < k; ++t)
            {
                double x = a->element(i, t);
                double y = b->element(t, j);
                if (x != 0.0 && y != 0.0)
                    sum = x * y + sum;
            }
            c->element(i, j) = sum;
        }
    return 1;
}

void swapMatrixElem(Matrix* m, int row1, int col1, int row2, int col2)
{
    double* d = m->data;
    int cc = m->colCount;
    double t = d[row1 * cc + col1];
    d[row1 * cc + col1] = d[row2 * cc + col2];
    d[row2 * cc + col2] = t;
}

int matrixInverseTolerant(Matrix* m, double pivotTolerance)
{
    int n = m->rowCount;
    if (n <= 0 || m->data == nullptr)
        return 1;
    std::unique_ptr<int[]> useCount(new (std::nothrow) int[n]());
    std::unique_ptr<int[]> pivotRows(new (std::nothrow) int[n]());
    std::unique_ptr<int[]> pivotCols(new (std::nothrow) int[n]());
    if (!useCount || !pivotRows || !pivotCols)
        return 1;

    double* a = m->data;
    const int cc = m->colCount;
    auto at = [a, cc](int r, int c) -> double& { return a[r * cc + c]; };

    int pr = 0, pc = 0;
    for (int i = 0; i < n; ++i)
    {
        double big = 0.0;
        for (int r = 0; r < n; ++r)
        {
            if (useCount[r] == 1)
                continue;
            for (int q = 0; q < n; ++q)
            {
                if (useCount[q] == 0)
                {
                    if (std::fabs(at(r, q)) >= big)
                    {
                        big = std::fabs(at(r, q));
                        pr = r;
                        pc = q;
                    }
                }
                else if (useCount[q] > 1)
                    return 1;
            }
        }
        ++useCount[pc];
        if (pr != pc)
            for (int q = 0; q < n; ++q)
                std::swap(at(pr, q), at(pc, q));
        pivotRows[i] = pr;
        pivotCols[i] = pc;
        double pivot = at(pc, pc);
        if (pivot == 0.0 || std::fabs(pivot) <= pivotTolerance)
            return 1;
        double inv = 1.0 / pivot;
        at(pc, pc) = 1.0;
        for (int q = 0; q < n; ++q)
            at(pc, q) *= inv;
        for (int r = 0; r < n; ++r)
        {
            if (r == pc)
                continue;
            double d = at(r, pc);
            at(r, pc) = 0.0;
            for (int q = 0; q < n; ++q)
                at(r, q) -= at(pc, q) * d;
        }
    }
    for (int l = n - 1; l >= 0; --l)
        if (pivotRows[l] != pivotCols[l])
            for (int r = 0; r < n; ++r)
                std::swap(at(r, pivotRows[l]), at(r, pivotCols[l]));
    return 0;
}

int matrixInverse(Matrix* m)
{
    return matrixInverseTolerant(m, 0.0);
}

void print_array(const char* path, Matrix* m, const char* label)
{
    if (path == nullptr)
        return;
    FILE* f = std::fopen(path, "a");
    if (f == nullptr)
        return;
    int rows, cols;
    m->size(&rows, &cols);
    std::fprintf(f, "\n *** Two-dimensional array (matrix): %s \n\n", label ? label : "");
    std::fprintf(f, "    ");
    for (int c = 0; c < cols; ++c)
        std::fprintf(f, "   col %d", c);
    std::fprintf(f, "\n\n");
    for (int r = 0; r < rows; ++r)
    {
        std::fprintf(f, "row %d ", r);
        for (int c = 0; c < cols; ++c)
            std::fprintf(f, " %e ", m->element(r, c));
        std::fprintf(f, "\n");
    }
    std::fclose(f);
}
