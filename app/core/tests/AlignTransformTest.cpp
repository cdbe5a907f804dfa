#include <cmath>
#include <core/job/AlignTransform.h>
#include <gtest/gtest.h>

namespace
{
LocalizationPoint* Pair(double gx, double gy, double gz, double lx, double ly, double lz, char h = 'Y',
                        char v = 'N')
{
    auto* point = new LocalizationPoint;
    point->grid_x = gx;
    point->grid_y = gy;
    point->grid_z = gz;
    point->local_x = lx;
    point->local_y = ly;
    point->local_z = lz;
    point->use_horizontal = h;
    point->use_vertical = v;
    return point;
}
} // namespace

TEST(AlignTransform, HorizontalFits)
{
    int error = -1;
    AlignTransform one(0);
    ASSERT_EQ(one.AddPoint(Pair(100, 200, 0, 1100, 2300, 0), 0, &error), 1);
    EXPECT_DOUBLE_EQ(one.GetA(), 1.0);
    EXPECT_DOUBLE_EQ(one.GetB(), 0.0);
    double x = 0, y = 0, z = 5;
    ASSERT_EQ(one.Apply(&x, &y, &z), 1);
    EXPECT_NEAR(x, 1000.0, 1e-9);
    EXPECT_NEAR(y, 2100.0, 1e-9);
    EXPECT_DOUBLE_EQ(z, 5.0);

    AlignTransform two(0);
    two.AddPoint(Pair(0, 0, 0, 10, 10, 0), 0, &error);
    ASSERT_EQ(two.AddPoint(Pair(100, 0, 0, 10, 210, 0), 0, &error), 1);
    double meanH = 0, meanV = 0, scale = 0;
    ASSERT_EQ(two.GetSummary(&meanH, &meanV, &scale, 0), 1);
    EXPECT_NEAR(scale, 2.0, 1e-12);
    // Rotate only: scale exactly 1 along the direction of the target line.
    ASSERT_EQ(two.Solve(1, &error), 1);
    x = 100;
    y = 0;
    two.Apply(&x, &y, &z);
    EXPECT_NEAR(x, 10.0, 1e-9);
    EXPECT_NEAR(y, 110.0, 1e-9);

    EXPECT_EQ(two.AddPoint(Pair(50, 50, 0, 0, 0, 0), 1, &error), 0);
    EXPECT_EQ(error, AlignTransform::kRotateOnlyNeedsTwo);
    EXPECT_FALSE(two.IsSolved());

    AlignTransform same(0);
    same.AddPoint(Pair(5, 5, 0, 0, 0, 0), 0, &error);
    EXPECT_EQ(same.AddPoint(Pair(5, 5, 0, 9, 9, 0), 0, &error), 0);
    EXPECT_EQ(error, AlignTransform::kDegenerate);
}

TEST(AlignTransform, RigidFitAtEveryQuarterTurn)
{
    for (double degrees : {0.0, 90.0, 180.0, 270.0, 33.0})
    {
        SCOPED_TRACE(degrees);
        const double t = degrees * M_PI / 180.0;
        AlignTransform rigid(1);
        int error = -1;
        for (auto [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {0.0, 50.0}})
        {
            const double lx = std::cos(t) * x - std::sin(t) * y + 500.0;
            const double ly = std::sin(t) * x + std::cos(t) * y + 700.0;
            rigid.AddPoint(Pair(x, y, 0, lx, ly, 0), 0, &error);
        }
        ASSERT_TRUE(rigid.IsSolved()) << error;
        double x = 100, y = 0, z = 0;
        rigid.Apply(&x, &y, &z);
        EXPECT_NEAR(x, std::cos(t) * 100 + 500.0, 1e-6);
        EXPECT_NEAR(y, std::sin(t) * 100 + 700.0, 1e-6);
    }
}

TEST(AlignTransform, SimilarityWithoutHorizontalPairsFails)
{
    AlignTransform similarity(0);
    int error = -1;
    EXPECT_EQ(similarity.AddPoint(Pair(10, 10, 100, 10, 10, 101, 'N', 'Y'), 0, &error), 0);
    EXPECT_EQ(error, AlignTransform::kDegenerate);
    double x = 10, y = 10, z = 0;
    EXPECT_EQ(similarity.Apply(&x, &y, &z), 0);
    EXPECT_DOUBLE_EQ(x, 10.0);
}

TEST(AlignTransform, VerticalPlane)
{
    int error = -1;
    AlignTransform one(1);
    ASSERT_EQ(one.AddPoint(Pair(0, 0, 100, 0, 0, 102.5, 'Y', 'Y'), 0, &error), 1);
    double x = 30, y = -40, z = 10;
    one.Apply(&x, &y, &z);
    EXPECT_NEAR(z, 12.5, 1e-6);
    double h = -1, v = -1;
    one.GetPointResiduals(0, &h, &v);
    EXPECT_NEAR(h, 0.0, 1e-9);
    EXPECT_NEAR(v, 0.0, 1e-6);

    AlignTransform line(0);
    line.AddPoint(Pair(0, 0, 0, 0, 0, 1, 'Y', 'Y'), 0, &error);
    line.AddPoint(Pair(5, 5, 0, 5, 5, 2, 'N', 'Y'), 0, &error);
    EXPECT_EQ(line.AddPoint(Pair(5, 5, 0, 5, 5, 3, 'N', 'Y'), 0, &error), 0);
    EXPECT_EQ(error, AlignTransform::kDegenerate);

    AlignTransform list(0);
    list.AddPoint(Pair(0, 0, 0, 1, 1, 0), 0, &error);
    EXPECT_EQ(list.RemovePoint(0, 0, &error), 1);
    EXPECT_FALSE(list.IsSolved());
    EXPECT_FALSE(list.HasPoints());
    EXPECT_EQ(list.RemovePoint(0, 0, &error), 0);
}
