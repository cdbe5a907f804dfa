#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <geoshift/legacy/Matrix.h>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace
{
Matrix make(int rows, int cols, std::initializer_list<double> values)
{
    Matrix m(rows, cols);
    int i = 0;
    for (double v : values)
        m.element(i / cols, i % cols) = v, ++i;
    return m;
}
} // namespace

TEST(LegacyMatrix, InverseOfRegularAndSingularMatrices)
{
    Matrix a = make(2, 2, {4, 7, 2, 6});
    ASSERT_EQ(matrixInverse(&a), 0);
    const double expected[] = {0.6, -0.7, -0.2, 0.4};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a.getMAry()[i], expected[i], 1e-15);

    Matrix id = make(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    ASSERT_EQ(matrixInverse(&id), 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(id.element(i, j), i == j ? 1.0 : 0.0);

    // A full pivot search: the leading zero must not stop the elimination.
    Matrix p = make(3, 3, {0, 2, 1, 1, 0, 0, 3, 1, 5});
    Matrix original(p);
    ASSERT_EQ(matrixInverse(&p), 0);
    Matrix product(3, 3);
    matrixMultiply(&original, &p, &product);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(product.element(i, j), i == j ? 1.0 : 0.0, 1e-14);

    Matrix zero1 = make(1, 1, {0});
    EXPECT_EQ(matrixInverse(&zero1), 1);
    Matrix zero2 = make(2, 2, {0, 0, 0, 0});
    EXPECT_EQ(matrixInverse(&zero2), 1);
    Matrix rankOne = make(2, 2, {1, 2, 2, 4});
    EXPECT_EQ(matrixInverse(&rankOne), 1);
}

TEST(LegacyMatrix, TransposedViewAndDiagonalStorage)
{
    Matrix a = make(2, 3, {1, 2, 3, 4, 5, 6});
    Matrix view(2, 3, 1, a.getMAry());
    int rows = 0, cols = 0;
    view.size(&rows, &cols);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(cols, 2);
    EXPECT_EQ(view.element(2, 1), a.element(1, 2));
    view.element(0, 1) = 40; // writes through to the viewed matrix
    EXPECT_EQ(a.element(1, 0), 40);

    Matrix d(3, 3, 2);
    d.init();
    d.element(1, 1) = 5;
    EXPECT_EQ(d.element(0, 2), 0.0);
    d.element(0, 1) = 9; // every off-diagonal position shares one value
    EXPECT_EQ(d.element(2, 0), 9.0);
    EXPECT_EQ(d.element(1, 1), 5.0);
    d.init();
    EXPECT_EQ(d.element(2, 0), 0.0);
    EXPECT_EQ(d.element(1, 1), 0.0);
}

TEST(LegacyMatrix, CopiesOwnTheirElements)
{
    Matrix a = make(2, 2, {1, 2, 3, 4});
    Matrix b(a);
    Matrix c(1, 1);
    c = a;
    EXPECT_NE(b.getMAry(), a.getMAry());
    EXPECT_NE(c.getMAry(), a.getMAry());
    a.element(0, 0) = 100;
    EXPECT_EQ(b.element(0, 0), 1);
    EXPECT_EQ(c.element(0, 0), 1);
    int rows, cols;
    c.size(&rows, &cols);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 2);
    c = c; // self-assignment keeps the elements
    EXPECT_EQ(c.element(1, 1), 4);

    Matrix d(3, 3, 2);
    d.init();
    d.element(2, 2) = 7;
    Matrix e(d);
    d.element(2, 2) = 8;
    EXPECT_EQ(e.element(2, 2), 7);

    // A copied view still views the original storage and releases nothing.
    Matrix view(2, 2, 1, a.getMAry());
    Matrix viewCopy(view);
    EXPECT_EQ(viewCopy.getMAry(), a.getMAry());
    EXPECT_EQ(viewCopy.element(0, 1), 3);
}

TEST(LegacyMatrix, ElementWiseOperationsAndProduct)
{
    Matrix a = make(2, 3, {1, 2, 3, 4, 5, 6});
    Matrix b = make(3, 2, {7, 8, 9, 10, 11, 12});
    Matrix c(2, 2);
    EXPECT_EQ(matrixMultiply(&a, &b, &c), 1);
    EXPECT_EQ(c.element(0, 0), 58);
    EXPECT_EQ(c.element(0, 1), 64);
    EXPECT_EQ(c.element(1, 0), 139);
    EXPECT_EQ(c.element(1, 1), 154);

    // The same product through a transposed view and a diagonal operand.
    Matrix bt = make(2, 3, {7, 9, 11, 8, 10, 12});
    Matrix btView(2, 3, 1, bt.getMAry());
    Matrix c2(2, 2);
    matrixMultiply(&a, &btView, &c2);
    EXPECT_EQ(c2.element(1, 0), 139);
    Matrix diag(3, 3, 2);
    diag.init();
    diag.element(0, 0) = 2, diag.element(1, 1) = 3, diag.element(2, 2) = 4;
    Matrix ad(2, 3);
    matrixMultiply(&a, &diag, &ad);
    EXPECT_EQ(ad.element(1, 2), 24);

    Matrix zero = make(1, 1, {0});
    Matrix inf = make(1, 1, {std::numeric_limits<double>::infinity()});
    Matrix r(1, 1);
    matrixMultiply(&zero, &inf, &r);
    EXPECT_EQ(r.element(0, 0), 0.0);

    Matrix diff(2, 3);
    EXPECT_EQ(matrixSubtract(&a, &a, &diff), 1);
    EXPECT_EQ(diff.element(1, 2), 0.0);
    EXPECT_EQ(matrixMultiplyScalar(&a, 2.0), 1);
    EXPECT_EQ(a.element(1, 2), 12);
    Matrix copy(2, 3);
    EXPECT_EQ(matrixCopy(&a, &copy), 1);
    EXPECT_EQ(copy.element(0, 1), 4);
    swapMatrixElem(&copy, 0, 0, 1, 2);
    EXPECT_EQ(copy.element(0, 0), 12);
    EXPECT_EQ(copy.element(1, 2), 2);
    EXPECT_EQ(matrixInit(&copy), 1);
    EXPECT_EQ(copy.element(1, 2), 0);
}

TEST(LegacyMatrix, PrintArrayAppendsALabelledTable)
{
    auto path =
        std::filesystem::temp_directory_path() / ("legacy_matrix_" + std::to_string(getpid()) + ".txt");
    std::filesystem::remove(path);
    Matrix a = make(2, 3, {1, 2, 3, 4, 5, 6});
    print_array(path.c_str(), &a, "A");
    print_array(path.c_str(), &a, "A");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string one = "\n *** Two-dimensional array (matrix): A \n\n"
                            "       col 0   col 1   col 2\n\n"
                            "row 0  1.000000e+00  2.000000e+00  3.000000e+00 \n"
                            "row 1  4.000000e+00  5.000000e+00  6.000000e+00 \n";
    EXPECT_EQ(text.str(), one + one);
    std::filesystem::remove(path);
    // A path that cannot be opened is ignored.
    print_array("/nonexistent-folder/x.txt", &a, "A");
}
