#pragma once

// Dense matrix of doubles for the small linear systems and least-squares
// adjustments of the legacy coordinate library.
//
// Three storage kinds share one record: full row-major storage (kind 0), a
// transposed view over another full matrix's storage (kind 1, owns nothing)
// and a square diagonal matrix (kind 2), whose off-diagonal positions all read
// the one `zeroElement`. Callers size every matrix, results included, before an
// operation; no operation checks shapes. The inverse is Gauss-Jordan elimination
// with full pivoting (Press et al., Numerical Recipes, section 2.1).
//
// Copies are deep: copying or assigning a full or diagonal matrix copies its
// elements into storage of its own, so every storage is released exactly once.
// A copy of a transposed view is another view of the same storage.

class Matrix
{
public:
    Matrix(int rows, int cols);
    Matrix(int rows, int cols, int kind);
    // Kinds 0 and 2 take ownership of `storage`, which must come from new[].
    Matrix(int rows, int cols, int kind, double* storage);
    Matrix(const Matrix& other);
    ~Matrix();
    Matrix& operator=(const Matrix& other);

    double* getMAry() { return data; }
    double& element(int row, int col);
    void size(int* rows, int* cols) const;
    int init();

    int rowCount;
    double zeroElement;
    int storage; // 0 full, 1 transposed view, 2 diagonal
    int colCount;
    double* data;

private:
    void copyFrom(const Matrix& other);
    size_t storedCount() const;
};

extern "C"
{
    int matrixInit(Matrix* m);
    int matrixCopy(Matrix* source, Matrix* destination);
    int matrixSubtract(Matrix* a, Matrix* b, Matrix* c);
    int matrixMultiplyScalar(Matrix* m, double x);
    // c = a x b; c must be distinct from both operands.
    int matrixMultiply(Matrix* a, Matrix* b, Matrix* c);
    void swapMatrixElem(Matrix* m, int row1, int col1, int row2, int col2);
    // In-place inverse: 0 on success, 1 when a pivot is exactly zero (the
    // matrix then holds a partly reduced state).
    int matrixInverse(Matrix* m);
    // Appends a printout of the matrix to the text file at `path`.
    void print_array(const char* path, Matrix* m, const char* label);
}

// In-place inverse that also refuses a pivot whose magnitude is at most
// `pivotTolerance`; `matrixInverse` is this with a tolerance of zero. Used by
// the adjustments on equilibrated matrices to detect singular systems.
int matrixInverseTolerant(Matrix* m, double pivotTolerance);
