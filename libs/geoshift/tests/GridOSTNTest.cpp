#include "GridTestFiles.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <geoshift/grids/OSTN02XYGridAdjustmentTransformer.h>
#include <geoshift/grids/OSTN15XYGridAdjustmentTransformer.h>
#include <gtest/gtest.h>
#include <memory>

using Geoshift::IntermediateValues;
using Geoshift::OSTN02XYGridAdjustmentTransformer;
using Geoshift::OSTN15XYGridAdjustmentTransformer;

namespace
{
constexpr int kColumns = 701;
constexpr int kRows = 12;

// Node values with a square term along the easting, so that the cell a point
// is looked up in shows in the result. Column 30 is sea (corrections 0).
double Se(int c, int r)
{
    return c == 30 ? 0.0 : 90.0 + 0.001 * c * c + 0.01 * r;
}
double Sn(int c, int r)
{
    return c == 30 ? 0.0 : -70.0 + 0.002 * c - 0.02 * r;
}
double Geoid(int c, int r)
{
    return 45.0 + 0.01 * c + 0.03 * r;
}

// The bilinear value of a node function as the lookup computes it, for the
// cell whose south-west node is (c, r).
double Expected(double (*f)(int, int), int c, int r, double dx, double dy)
{
    return (1 - dx) * (1 - dy) * f(c, r) + dx * (1 - dy) * f(c + 1, r) + dx * dy * f(c + 1, r + 1) +
           (1 - dx) * dy * f(c, r + 1);
}

void Append(std::string& out, const void* p, size_t n)
{
    out.append(static_cast<const char*>(p), n); // the test machines are little-endian
}

struct Files
{
    Files()
    {
        std::string x, y, ostn15;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
            {
                const float fx = static_cast<float>(Se(c, r)), fy = static_cast<float>(Sn(c, r));
                Append(x, &fx, 4);
                Append(y, &fy, 4);
                const double record[3] = {Se(c, r), Sn(c, r), Geoid(c, r)};
                Append(ostn15, record, 24);
                ostn15.push_back('\0');
            }
        std::ofstream(folder.File("ostn02_x.bin"), std::ios::binary) << x;
        std::ofstream(folder.File("ostn02_y.bin"), std::ios::binary) << y;
        std::ofstream(folder.File("OSTN15.bin"), std::ios::binary) << ostn15;
    }
    std::string Prefix() const { return folder.Prefix(); }
    GridTestFiles::Folder folder;
};
} // namespace

TEST(GridOSTNTest, CorrectionsAddedAndRemovedInTheCellOfTheRoundedKilometre)
{
    Files files;
    OSTN02XYGridAdjustmentTransformer ostn02;
    OSTN15XYGridAdjustmentTransformer ostn15;
    ostn02.Init(files.Prefix().c_str());
    ostn15.Init(files.Prefix().c_str());
    struct Case
    {
        double e, n;
        int c, r; // the cell's south-west node
    };
    // 12960 m rounds to 13 km: dx = -0.04 in cell 13. 5949.9 m rounds to 5.9.
    const Case cases[] = {{12960.0, 5000.0, 13, 5},
                          {12940.0, 5000.0, 12, 5},
                          {500.0, 5949.9, 0, 5},
                          {123456.7, 9123.4, 123, 9},
                          {699000.0, 10000.0, 699, 10}};
    for (const Case& k : cases)
    {
        const double dx = (k.e - k.c * 1000.0) * 0.001, dy = (k.n - k.r * 1000.0) * 0.001;
        const double se = Expected(Se, k.c, k.r, dx, dy), sn = Expected(Sn, k.c, k.r, dx, dy);
        const double g = Expected(Geoid, k.c, k.r, dx, dy);
        IntermediateValues values;
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(ostn02.Transform(k.e, k.n, 30.0, false, x, y, z, &values), 0) << k.e << " " << k.n;
        EXPECT_NEAR(x, k.e + se, 1e-4);
        EXPECT_NEAR(y, k.n + sn, 1e-4);
        EXPECT_EQ(z, 30.0);
        EXPECT_EQ(values.xy_grid_name, String(L"OSTN02"));
        ASSERT_EQ(ostn02.InverseTransform(k.e, k.n, 30.0, false, x, y, z, nullptr), 0);
        EXPECT_NEAR(x, k.e - se, 1e-4);
        EXPECT_NEAR(y, k.n - sn, 1e-4);

        ASSERT_EQ(ostn15.Transform(k.e, k.n, 100.0, false, x, y, z, &values), 0);
        EXPECT_NEAR(x, k.e + se, 1e-9);
        EXPECT_NEAR(y, k.n + sn, 1e-9);
        EXPECT_NEAR(z, 100.0 - g, 1e-9);
        EXPECT_EQ(values.xy_grid_name, String(L"OSTN15"));
        double back[3];
        ASSERT_EQ(ostn15.InverseTransform(k.e, k.n, z, false, back[0], back[1], back[2], nullptr), 0);
        EXPECT_EQ(back[2], 100.0) << "the same geoid height at the same point";
        EXPECT_NEAR(back[0], k.e - se, 1e-9);
    }
}

TEST(GridOSTNTest, PointsOutsideTheCoverageOrTheGridFail)
{
    Files files;
    OSTN02XYGridAdjustmentTransformer ostn02;
    OSTN15XYGridAdjustmentTransformer ostn15;
    ostn02.Init(files.Prefix().c_str());
    ostn15.Init(files.Prefix().c_str());
    // A sea corner; west of the grid; the last column has no cell east of it
    // (its corners would wrap into the next row); north of the file.
    const double points[][2] = {{29500.0, 5000.0}, {30500.0, 5000.0}, {-1000.0, 5000.0}, {700400.0, 5000.0},
                                {5000.0, 11500.0}, {5000.0, -2000.0}, {1e300, 5000.0}};
    for (const auto& p : points)
    {
        double x = -1, y = -1, z = -1;
        EXPECT_EQ(ostn02.Transform(p[0], p[1], 7.0, false, x, y, z, nullptr), 5) << p[0] << " " << p[1];
        EXPECT_EQ(x, -1);
        EXPECT_EQ(z, 7.0) << "OSTN02 still writes the height";
        z = -1;
        EXPECT_EQ(ostn15.InverseTransform(p[0], p[1], 7.0, false, x, y, z, nullptr), 5);
        EXPECT_EQ(x, -1);
        EXPECT_EQ(z, -1) << "OSTN15 writes nothing";
    }
    double x, y, z;
    EXPECT_EQ(ostn02.Transform(NAN, 5000.0, 0.0, false, x, y, z, nullptr), 30);
    EXPECT_EQ(ostn15.Transform(5000.0, INFINITY, 0.0, false, x, y, z, nullptr), 30);
    OSTN15XYGridAdjustmentTransformer uninitialised;
    EXPECT_EQ(uninitialised.Transform(5000.0, 5000.0, 0.0, false, x, y, z, nullptr), 5);
}

TEST(GridOSTNTest, OneCellIsReadOnceAndAMissingFileIsTriedAgain)
{
    Files files;
    OSTN02XYGridAdjustmentTransformer ostn02;
    ostn02.Init(files.Prefix().c_str());
    double x, y, z;
    ASSERT_EQ(ostn02.Transform(5100.0, 5100.0, 0.0, false, x, y, z, nullptr), 0);
    const std::string yPath = files.folder.File("ostn02_y.bin");
    std::filesystem::rename(yPath, yPath + ".away");
    EXPECT_EQ(ostn02.Transform(5900.0, 5900.0, 0.0, false, x, y, z, nullptr), 0)
        << "the same cell, no file read";
    EXPECT_EQ(ostn02.Transform(5100.0, 6100.0, 0.0, false, x, y, z, nullptr), 5) << "the cell north of it";
    EXPECT_EQ(ostn02.Transform(5100.0, 5100.0, 0.0, false, x, y, z, nullptr), 5)
        << "the failure cleared the cache";
    std::filesystem::rename(yPath + ".away", yPath);
    EXPECT_EQ(ostn02.Transform(5100.0, 5100.0, 0.0, false, x, y, z, nullptr), 0);

    // Another folder's files are not answered from the cache.
    const std::string other = files.folder.File("other/");
    std::filesystem::create_directories(other);
    std::filesystem::copy_file(yPath, other + "ostn02_y.bin");
    OSTN02XYGridAdjustmentTransformer elsewhere;
    elsewhere.Init(other.c_str());
    EXPECT_EQ(elsewhere.Transform(5100.0, 5100.0, 0.0, false, x, y, z, nullptr), 5);
}

TEST(GridOSTNTest, NamesPathsAndCopies)
{
    OSTN02XYGridAdjustmentTransformer ostn02;
    OSTN15XYGridAdjustmentTransformer ostn15;
    StringList paths;
    ostn02.GetGridFilePaths(paths);
    EXPECT_TRUE(paths.empty());
    ostn02.Init("/data/");
    ostn15.Init("/data");
    ostn02.GetGridFilePaths(paths);
    ostn15.GetGridFilePaths(paths);
    ASSERT_EQ(paths.size(), 3u);
    auto it = paths.begin();
    EXPECT_EQ(*it++, String(L"/data/ostn02_x.bin"));
    EXPECT_EQ(*it++, String(L"/data/ostn02_y.bin"));
    EXPECT_EQ(*it++, String(L"/dataOSTN15.bin"));
    std::unique_ptr<Geoshift::GridToGridTransformer> clone(ostn15.Clone());
    auto* copy = dynamic_cast<OSTN15XYGridAdjustmentTransformer*>(clone.get());
    ASSERT_NE(copy, nullptr);
    StringList copied;
    copy->GetGridFilePaths(copied);
    EXPECT_EQ(copied.front(), String(L"/dataOSTN15.bin"));
    EXPECT_EQ(copy->GetGridName(), String(L"OSTN15"));
    EXPECT_EQ(copy->GetTransformationStep(), Geoshift::ETS_XY_GRID);
}
