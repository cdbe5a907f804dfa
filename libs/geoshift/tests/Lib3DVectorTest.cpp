#include <cmath>
#include <geoshift/lib3d/utilities/Palette.h>
#include <geoshift/lib3d/utilities/Vec3.h>
#include <gtest/gtest.h>

using namespace Korvane::Lib3D;

TEST(Lib3DVectorTest, VectorOperations)
{
    EXPECT_EQ(DistanceSquared3({1, 2, 3}, {4, 6, 3}), 25.0);
    Vec3 out;
    Add3({1, 2, 3}, out, {10, 20, 30});
    EXPECT_EQ(out.z, 33.0);
    Vec3 a{5, 5, 5};
    SubtractInPlace3(a, out, {1, 2, 3});
    EXPECT_EQ(a.x, 4.0);
    EXPECT_EQ(out.z, 2.0);

    EXPECT_TRUE(std::isnan(MaxOf(NoData, 5)));
    EXPECT_EQ(MaxOf(5, NoData), 5.0);
    EXPECT_EQ(MinOf(5, 3), 3.0);
    EXPECT_TRUE(Equal2({1, 2}, {1, 2}));
    EXPECT_FALSE(Equal2({NoData, 2}, {NoData, 2}));

    const Box3& empty = EmptyBox();
    EXPECT_TRUE(std::isnan(empty.boxMin.x) && std::isnan(empty.boxMax.z));
    Box3 copy{};
    CopyBox(copy, empty);
    EXPECT_TRUE(std::isnan(copy.boxMax.y));
}

TEST(Lib3DVectorTest, MatrixProductsAndPointTransform)
{
    Mat4 identity;
    ScaledIdentity(identity, 1.0);
    Mat4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = i + 1;
    Mat4 out;
    Multiply(identity, out, m);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], m[i]);
    Multiply(m, out, identity);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], m[i]);
    // Element (0, 0) of m m: row 0 of m is 1, 5, 9, 13 and column 0 is 1, 2, 3, 4.
    Multiply(m, m, m); // the result may replace an operand
    EXPECT_EQ(m[0], 1 * 1 + 5 * 2 + 9 * 3 + 13 * 4);

    Mat4 translate;
    TimesTranslation(identity, translate, {10, 20, 30});
    Vec3 p;
    TransformPoint(translate, p, {1, 1, 1});
    EXPECT_EQ(p.x, 11.0);
    EXPECT_EQ(p.y, 21.0);
    EXPECT_EQ(p.z, 31.0);

    // The grid transform: origin + (i * sx, j * sy, code * sz).
    Mat4 grid;
    TimesScale(translate, grid, {2, 3, 0.5});
    TransformPoint(grid, p, {4, 5, 6});
    EXPECT_EQ(p.x, 18.0);
    EXPECT_EQ(p.y, 35.0);
    EXPECT_EQ(p.z, 33.0);
}

TEST(Lib3DVectorTest, PaletteIsUsedAsListed)
{
    struct Entry
    {
        int index;
        uint8_t r, g, b;
    } entries[] = {{0, 0, 0, 0},      {7, 255, 255, 255},  {8, 65, 65, 65},  {9, 128, 128, 128},
                   {20, 255, 63, 0},  {22, 189, 46, 0},    {99, 53, 79, 53}, {249, 79, 53, 59},
                   {250, 51, 51, 51}, {255, 255, 255, 255}};
    for (const Entry& e : entries)
    {
        const Colour& c = ColourPalette[e.index];
        EXPECT_EQ(c, (Colour{e.r, e.g, e.b, 255})) << e.index;
    }
    for (const Colour& c : ColourPalette)
        EXPECT_EQ(c.alpha, 255);
    EXPECT_TRUE(NoData != NoData);
    EXPECT_EQ(ZeroShort3.x, 0);
}
