#include "TiltwiseTestSupport.h"
#include "tiltwise/KFilter.h"
#include "tiltwise/MagneticConvert.h"
#include "tiltwise/SZMatrix.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
CSZMatrix make(unsigned r, unsigned c, std::initializer_list<double> v)
{
    CSZMatrix m(r, c);
    unsigned i = 0;
    for (double x : v)
    {
        m.SetData(i / c, i % c, x);
        ++i;
    }
    return m;
}

void expectMatrix(const CSZMatrix& m, unsigned r, unsigned c, std::initializer_list<double> v,
                  double tol = 1e-12)
{
    ASSERT_EQ(m.GetRow(), r);
    ASSERT_EQ(m.GetCol(), c);
    unsigned i = 0;
    for (double x : v)
    {
        EXPECT_NEAR(m.GetData(i / c, i % c), x, tol) << i;
        ++i;
    }
}

TEST(SZMatrix, ArithmeticAndShapes)
{
    CSZMatrix a = make(2, 2, {1, 2, 3, 4});
    CSZMatrix b = make(3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    expectMatrix(a + b, 3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(a.GetStatus(), 0);
    expectMatrix(a * a, 2, 2, {7, 10, 15, 22});
    expectMatrix(a.MatTran(), 2, 2, {1, 3, 2, 4});
    EXPECT_EQ(a.SetData(2, 0, 1.0), 0);
    CSZMatrix d(2, 3);
    d = 9.0;
    ASSERT_EQ(d.Diagonal(5), 1);
    expectMatrix(d, 2, 3, {5, 0, 9, 0, 5, 9});
    EXPECT_EQ(CSZMatrix().Zeros(), 0);
    expectMatrix(make(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}).Slice(1, 0, 2, 1), 2, 2, {4, 5, 7, 8});
    EXPECT_EQ(make(1, 2, {1, 2}).Output(), L"     1.000     2.000,\r\n\r\n");
}

TEST(SZMatrix, Inverses)
{
    expectMatrix(make(2, 2, {2, 0, 0, 4}).MatInv(), 2, 2, {0.5, 0, 0, 0.25});
    EXPECT_EQ(make(2, 2, {1, 2, 2, 4}).MatInv().GetRow(), 0u);
    expectMatrix(make(2, 2, {4, 2, 2, 3}).Reverse(), 2, 2, {0.375, -0.25, -0.25, 0.5});
    CSZMatrix I(3, 3);
    I.Diagonal(1.0);
    expectMatrix(I.Reverse(), 3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    // A full-pivoting inverse and the Cholesky inverse agree on an SPD matrix.
    CSZMatrix s = make(4, 4, {10, 2, 3, 1, 2, 8, 1, 0.5, 3, 1, 9, 2, 1, 0.5, 2, 7});
    CSZMatrix g = s.MatInv(), r = s.Reverse();
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j)
            EXPECT_NEAR(g.GetData(i, j), r.GetData(i, j), 1e-12);
    expectMatrix(s * g, 4, 4, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1e-12);
    int ok = 0;
    expectMatrix(make(2, 2, {4, 2, 2, 3}).matChole(&ok), 2, 2, {2, 0, 1, std::sqrt(2.0)});
    EXPECT_EQ(ok, 1);
    expectMatrix(make(2, 2, {1, 2, 2, 1}).matChole(&ok), 2, 2, {1, 0, 0, 1});
    EXPECT_EQ(ok, 0);
    make(2, 3, {1, 2, 3, 4, 5, 6}).matChole(&ok);
    EXPECT_EQ(ok, 0);
}

TEST(KFilter, SmoothsScalarComponentsAndRefusesBadShapes)
{
    CKFilter k;
    k.SetMatrixOrder(1, 1);
    CSZMatrix one = make(1, 1, {1}), zero = make(1, 1, {0}), noise = make(1, 1, {16});
    ASSERT_EQ(k.SetSystemMatrix(one, zero, one, one, zero), 1);
    ASSERT_EQ(k.SetNoise(noise, noise), 1);
    ASSERT_EQ(k.SetInitialData(make(1, 1, {0}), make(1, 1, {25})), 1);
    CSZMatrix x = k.Filter(make(1, 1, {57}), zero, 0);
    EXPECT_NEAR(x.GetData(0), 41.0, 1e-12);
    EXPECT_NEAR(k.Covariance().GetData(0, 0), 41.0 * 16.0 / 57.0, 1e-12);

    WarningRecorder warnings;
    CSZMatrix bad = k.Filter(make(2, 1, {1, 2}), zero, 0);
    EXPECT_EQ(bad.GetRow(), 2u);
    EXPECT_EQ(warnings.texts(), std::vector<std::wstring>{L"Filter Failure!"});
    EXPECT_EQ(warnings.lastIcon(), MB_ICONEXCLAMATION);
    EXPECT_NEAR(k.State().GetData(0), 41.0, 1e-12); // unchanged
    EXPECT_EQ(k.SetSystemMatrix(make(2, 2, {1, 0, 0, 1}), zero, one, one, zero), 0);
}

TEST(MagneticConvert, FitsAndConvertsBothWays)
{
    CMagneticConvert m;
    EXPECT_EQ(m.CalFourParameter(), 0);
    m.m_points.push_back({0, 0, 10, 20});
    m.m_points.push_back({1, 0, 10, 21});
    ASSERT_EQ(m.CalFourParameter(), 1);
    const Magnetic_FourParameter p = m.GetFourParameter();
    EXPECT_NEAR(p.rotation, 3.14159265358979323846 / 2, 1e-12);
    EXPECT_NEAR(p.scale, 1.0, 1e-12);
    EXPECT_NEAR(p.shiftX, 10.0, 1e-12);
    EXPECT_NEAR(p.shiftY, 20.0, 1e-12);
    long double x = 1, y = 0;
    m.XYtoXY(x, y);
    EXPECT_NEAR(double(x), 10.0, 1e-12);
    EXPECT_NEAR(double(y), 21.0, 1e-12);
    m.XYtoXY1(x, y);
    EXPECT_NEAR(double(x), 1.0, 1e-12);
    EXPECT_NEAR(double(y), 0.0, 1e-12);

    CMagneticConvert same;
    same.m_points.push_back({5, 5, 1, 2});
    same.m_points.push_back({5, 5, 3, 4});
    ASSERT_EQ(same.CalFourParameter(), 1);
    EXPECT_EQ(same.GetFourParameter().scale, 1.0);
    EXPECT_EQ(same.GetFourParameter().rotation, 0.0);
}

// Against PROJ's 2D Helmert (data/make_tiltwise_reference.py).
TEST(MagneticConvert, MatchesProjHelmert)
{
    std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/helmert_reference.txt");
    std::string line, tag;
    double px = 0, py = 0, theta = 0, s = 0;
    CMagneticConvert m;
    while (std::getline(in, line))
    {
        std::istringstream is(line);
        is >> tag;
        if (tag == "params")
            is >> px >> py >> theta >> s;
        else if (tag == "pair")
        {
            Magnetic_PointPair pair;
            is >> pair.sourceX >> pair.sourceY >> pair.targetX >> pair.targetY;
            m.m_points.push_back(pair);
        }
    }
    ASSERT_GE(m.m_points.size(), 3u);
    ASSERT_EQ(m.CalFourParameter(), 1);
    const Magnetic_FourParameter p = m.GetFourParameter();
    EXPECT_NEAR(p.scale, s, 1e-9);
    EXPECT_NEAR(p.rotation, -theta / 3600.0 * 3.14159265358979323846 / 180.0, 1e-11);
    EXPECT_NEAR(p.shiftX, px, 1e-6);
    EXPECT_NEAR(p.shiftY, py, 1e-6);
    for (const Magnetic_PointPair& pair : m.m_points)
    {
        long double x = pair.sourceX, y = pair.sourceY;
        m.XYtoXY(x, y);
        EXPECT_NEAR(double(x), pair.targetX, 1e-6);
        EXPECT_NEAR(double(y), pair.targetY, 1e-6);
        m.XYtoXY1(x, y);
        EXPECT_NEAR(double(x), pair.sourceX, 1e-6);
    }
}
} // namespace
