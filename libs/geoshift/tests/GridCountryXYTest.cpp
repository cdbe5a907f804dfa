#include "GridTestFiles.h"

#include <cmath>
#include <geoshift/grids/Belgium72XYGridAdjustmentTransformer.h>
#include <geoshift/grids/CzechXYGridAdjustmentTransformer.h>
#include <geoshift/grids/HessenXYGridAdjustmentTransformer.h>
#include <geoshift/grids/HungarianEOVXYGridAdjustmentTransformer.h>
#include <geoshift/grids/RomanianXYGridAdjustmentTransformer.h>
#include <geoshift/grids/SlovokiaXYGridAdjustmentTransformer.h>
#include <gtest/gtest.h>
#include <memory>

using namespace Geoshift;
using GridTestFiles::Folder;

namespace
{
// Corrections linear in the grid's axes, which every interpolation method
// reproduces exactly inside the grid.
struct Linear
{
    double x0, y0;
    double DE(double x) const { return 0.1 + 1e-6 * (x - x0); }
    double DN(double y) const { return -0.2 + 2e-6 * (y - y0); }
};

// 21 x 21 nodes 1000 m apart from (x0, y0): binary, or text grids.
void WritePair(const Folder& folder, const std::string& east, const std::string& north, const Linear& f,
               bool text = false)
{
    auto write = text ? GridTestFiles::WriteText : GridTestFiles::WriteBinary;
    write(folder.File(east), f.x0, f.y0, 1000.0, 1000.0, 21, 21, [&](double x, double) { return f.DE(x); });
    write(folder.File(north), f.x0, f.y0, 1000.0, 1000.0, 21, 21, [&](double, double y) { return f.DN(y); });
}

void WriteConstant(const Folder& folder, const std::string& name, double value)
{
    GridTestFiles::WriteBinary(folder.File(name), 0.0, 0.0, 100000.0, 100000.0, 10, 10,
                               [=](double, double) { return value; });
}
} // namespace

TEST(GridCountryXYTest, TwoGridCorrectionsBothWays)
{
    Folder folder;
    const Linear belgium{100000.0, 150000.0}, hessen{3450000.0, 5550000.0};
    WritePair(folder, "Belgium72_dEast.grd", "Belgium72_dNorth.grd", belgium);
    WritePair(folder, "German_Hessen_dx.grd", "German_Hessen_dy.grd", hessen, true);
    Belgium72XYGridAdjustmentTransformer b;
    HessenXYGridAdjustmentTransformer h;
    ASSERT_EQ(b.Init(folder.Prefix().c_str()), 0);
    ASSERT_EQ(h.Init(folder.Prefix().c_str()), 0);
    struct Case
    {
        XYGridAdjustmentTransformer* step;
        Linear f;
        double e, n;
        double tolerance; // text grids hold 16-bit codes
    };
    const Case cases[] = {{&b, belgium, 104321.5, 153210.25, 1e-9},
                          {&b, belgium, 119000.0, 150000.0, 1e-9},
                          {&h, hessen, 3457777.0, 5561234.0, 1e-4}};
    for (const Case& c : cases)
    {
        IntermediateValues values;
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(c.step->Transform(c.e, c.n, 12.0, false, x, y, z, &values), 0);
        EXPECT_NEAR(x, c.e + c.f.DE(c.e), c.tolerance);
        EXPECT_NEAR(y, c.n + c.f.DN(c.n), c.tolerance);
        EXPECT_EQ(z, 12.0);
        EXPECT_EQ(values.xy_grid_name, c.step->GetGridName());
        ASSERT_EQ(c.step->InverseTransform(c.e, c.n, 12.0, false, x, y, z, nullptr), 0);
        EXPECT_NEAR(x, c.e - c.f.DE(c.e), c.tolerance);
        EXPECT_NEAR(y, c.n - c.f.DN(c.n), c.tolerance);
    }
    EXPECT_EQ(b.GetGridName(), String(L"Belgium xyGridLb72"));
    EXPECT_EQ(h.GetGridName(), String(L"Hessen"));
    StringList paths;
    b.GetGridFilePaths(paths);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths.front(), String((folder.Prefix() + "Belgium72_dEast.grd").c_str()));
    EXPECT_EQ(paths.back(), String((folder.Prefix() + "Belgium72_dNorth.grd").c_str()));
}

TEST(GridCountryXYTest, OutsideAGridThatCoordinatePassesAndIsFlagged)
{
    Folder folder;
    const Linear f{100000.0, 150000.0};
    WritePair(folder, "Belgium72_dEast.grd", "Belgium72_dNorth.grd", f);
    Belgium72XYGridAdjustmentTransformer b;
    ASSERT_EQ(b.Init(folder.Prefix().c_str()), 0);
    IntermediateValues values;
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(b.Transform(90000.0, 155000.0, 0.0, false, x, y, z, &values), 65);
    EXPECT_EQ(x, 90000.0);
    EXPECT_EQ(y, 155000.0);
    EXPECT_TRUE(b.HasXError());
    EXPECT_TRUE(b.HasYError());
    EXPECT_TRUE(values.x_grid_error);
    EXPECT_EQ(b.Transform(105000.0, 155000.0, 0.0, false, x, y, z, &values), 0);
    EXPECT_FALSE(b.HasXError());
    EXPECT_FALSE(values.y_grid_error);
    EXPECT_EQ(b.Transform(NAN, 155000.0, 0.0, false, x, y, z, nullptr), 30);
    g_errors->FlushErrors();
}

TEST(GridCountryXYTest, WithoutGridsEveryMemberAnswers20AndFlagsBoth)
{
    Belgium72XYGridAdjustmentTransformer b;
    HessenXYGridAdjustmentTransformer h;
    SlovokiaXYGridAdjustmentTransformer s;
    CzechXYGridAdjustmentTransformer c;
    HungarianEOVXYGridAdjustmentTransformer u;
    RomanianXYGridAdjustmentTransformer r;
    XYGridAdjustmentTransformer* steps[] = {&b, &h, &s, &c, &u, &r};
    for (XYGridAdjustmentTransformer* step : steps)
    {
        double x = 0, y = 0, z = 0;
        EXPECT_EQ(step->Transform(650000.0, 1090000.0, 5.0, false, x, y, z, nullptr), 20);
        EXPECT_TRUE(step->HasXError());
        EXPECT_TRUE(step->HasYError());
        EXPECT_EQ(z, 5.0);
        if (step == &c)
        {
            // The polynomial still applies.
            double cY, cX;
            CzechXYGridAdjustmentTransformer::KrovakModifiedCorrection(650000.0, 1090000.0, cY, cX);
            EXPECT_EQ(x, 650000.0 - cY);
            EXPECT_EQ(y, 1090000.0 - cX);
        }
        else
        {
            EXPECT_EQ(x, 650000.0);
            EXPECT_EQ(y, 1090000.0);
        }
        EXPECT_EQ(step->InverseTransform(650000.0, 1090000.0, 5.0, false, x, y, z, nullptr), 20);
        StringList paths;
        step->GetGridFilePaths(paths);
        EXPECT_TRUE(paths.empty());
    }
    // A missing file: the open's error, and later grids are not looked for.
    Folder folder;
    EXPECT_NE(b.Init(folder.Prefix().c_str()), 0);
    EXPECT_EQ(h.Init(folder.Prefix().c_str()), 25) << "no grid object can be made for a missing file";
    StringList paths;
    b.GetGridFilePaths(paths);
    EXPECT_EQ(paths.size(), 1u);
    paths.clear();
    h.GetGridFilePaths(paths);
    EXPECT_EQ(paths.size(), 2u) << "both Hessen paths are formed first";
    g_errors->FlushErrors();
}

TEST(GridCountryXYTest, SlovakGridsAreReadWithTheNorthingFirst)
{
    Folder folder;
    // Varies only along its first axis, which is the northing.
    const Linear f{1200000.0, 500000.0};
    WritePair(folder, "SlovakiaJtskGrid_dx.grd", "SlovakiaJtskGrid_dy.grd", f);
    SlovokiaXYGridAdjustmentTransformer s;
    ASSERT_EQ(s.Init(folder.Prefix().c_str()), 0);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(s.Transform(504000.0, 1204000.0, 0.0, false, x, y, z, nullptr), 0);
    EXPECT_NEAR(x, 504000.0 + 0.104, 1e-9);
    EXPECT_NEAR(y, 1204000.0 + f.DN(504000.0), 1e-9);
    double x2 = 0;
    ASSERT_EQ(s.Transform(505000.0, 1204000.0, 0.0, false, x2, y, z, nullptr), 0);
    EXPECT_NEAR(x2 - x, 1000.0, 1e-9) << "the easting does not move the first grid's value";
    ASSERT_EQ(s.Transform(504000.0, 1205000.0, 0.0, false, x2, y, z, nullptr), 0);
    EXPECT_NEAR(x2 - x, 0.001, 1e-9) << "the northing does";
}

TEST(GridCountryXYTest, CzechPolynomialThenGrids)
{
    // Reference: the modified-Krovak correction polynomial evaluated in Python
    // at Y 568991.0, X 1050538.643: dY 0.08822147400782854, dX -0.07690950604691102.
    double cY = 0, cX = 0;
    CzechXYGridAdjustmentTransformer::KrovakModifiedCorrection(654000.0, 1089000.0, cY, cX);
    EXPECT_EQ(cY, 0.02515965696);
    EXPECT_EQ(cX, 0.02946529277);
    CzechXYGridAdjustmentTransformer::KrovakModifiedCorrection(568991.0, 1050538.643, cY, cX);
    EXPECT_NEAR(cY, 0.08822147400782854, 1e-15);
    EXPECT_NEAR(cX, -0.07690950604691102, 1e-15);

    Folder folder;
    const Linear f{640000.0, 1080000.0};
    // The 1710 grids carry an upper-case extension and are found only so.
    WritePair(folder, "CzechJtskGrid1710_dx.GRD", "CzechJtskGrid1710_dy.GRD", f);
    CzechXYGridAdjustmentTransformer c;
    EXPECT_NE(c.Init(folder.Prefix().c_str(), "CZECH/Krovak-JTSK(GRID)"), 0);
    g_errors->FlushErrors();
    ASSERT_EQ(c.Init(folder.Prefix().c_str(), "CZECH/Krovak-JTSK-1710(GRID)"), 0);
    StringList paths;
    c.GetGridFilePaths(paths);
    EXPECT_EQ(paths.front(), String((folder.Prefix() + "CzechJtskGrid1710_dx.GRD").c_str()));

    const double e = 650000.0, n = 1090000.0;
    CzechXYGridAdjustmentTransformer::KrovakModifiedCorrection(e, n, cY, cX);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(c.Transform(e, n, 0.0, false, x, y, z, nullptr), 0);
    EXPECT_NEAR(x, e - cY - f.DE(e - cY), 1e-9);
    EXPECT_NEAR(y, n - cX - f.DN(n - cX), 1e-9);
    ASSERT_EQ(c.InverseTransform(e, n, 0.0, false, x, y, z, nullptr), 0);
    EXPECT_NEAR(x, e + cY + f.DE(e + cY), 1e-9);
    EXPECT_NEAR(y, n + cX + f.DN(n + cX), 1e-9);
}

TEST(GridCountryXYTest, HungarianCorrectionsOnlyWhenPlausible)
{
    struct Case
    {
        double dE, dN, dH;
        bool eApplied, nApplied, hApplied;
    };
    const Case cases[] = {{0.5, -0.99, 7.99, true, true, true},
                          {1.0, 999.999, 8.0, false, false, false},
                          {-0.3, 0.2, -7.5, true, true, true},
                          {999.999, -1.0, 999.999, false, false, false}};
    Folder folder;
    for (const Case& k : cases)
    {
        WriteConstant(folder, "HungarianEOV2014_dE.grd", k.dE);
        WriteConstant(folder, "HungarianEOV2014_dN.grd", k.dN);
        WriteConstant(folder, "HungarianEOV2014_dH.grd", k.dH);
        HungarianEOVXYGridAdjustmentTransformer u;
        ASSERT_EQ(u.Init(HGT_EOV2014, folder.Prefix().c_str()), 0);
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(u.Transform(650000.0, 250000.0, 100.0, false, x, y, z, nullptr), 0);
        EXPECT_EQ(x, 650000.0 + (k.eApplied ? k.dE : 0.0)) << k.dE;
        EXPECT_EQ(y, 250000.0 + (k.nApplied ? k.dN : 0.0)) << k.dN;
        EXPECT_EQ(z, 100.0 - (k.hApplied ? k.dH : 0.0)) << k.dH;
        ASSERT_EQ(u.InverseTransform(650000.0, 250000.0, 100.0, false, x, y, z, nullptr), 0);
        EXPECT_EQ(z, 100.0 + (k.hApplied ? k.dH : 0.0));
    }
    HungarianEOVXYGridAdjustmentTransformer u;
    ASSERT_EQ(u.Init(HGT_EOV2014, folder.Prefix().c_str()), 0);
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(u.Transform(-200000.0, 250000.0, 100.0, false, x, y, z, nullptr), 65);
    EXPECT_TRUE(u.HasXError());
    EXPECT_EQ(z, 100.0);
    // The kinds' file names.
    EXPECT_NE(u.Init(HGT_EOV, folder.Prefix().c_str()), 0);
    StringList paths;
    u.GetGridFilePaths(paths);
    EXPECT_EQ(paths.front(), String((folder.Prefix() + "HungarianEOV_dEast.grd").c_str()));
    g_errors->FlushErrors();
}

TEST(GridCountryXYTest, RomanianSimilarityGridsAndAcceptedArea)
{
    Folder folder;
    WriteConstant(folder, "Romanian_Stereo70_dEast.grd", 0.5);
    WriteConstant(folder, "Romanian_Stereo70_dNorth.grd", -0.25);
    RomanianXYGridAdjustmentTransformer r;
    ASSERT_EQ(r.Init(RGT_STEREO70, folder.Prefix().c_str()), 0);
    EXPECT_EQ(r.GetGridName(), String(L"Romanian"));

    const double e = 500000.0, n = 400000.0;
    const double u = 1.0 + 0.11559991e-6, theta = -0.22739706 * 4.84813681109536e-06;
    IntermediateValues values;
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(r.Transform(e, n, 3.0, false, x, y, z, &values), 0);
    EXPECT_NEAR(x, 119.7358 + u * (std::cos(theta) * e - std::sin(theta) * n) + 0.5, 1e-9);
    EXPECT_NEAR(y, 31.8051 + u * (std::sin(theta) * e + std::cos(theta) * n) - 0.25, 1e-9);
    EXPECT_FALSE(r.HasXError());
    double back[3];
    ASSERT_EQ(r.InverseTransform(x, y, z, false, back[0], back[1], back[2], nullptr), 0);
    EXPECT_NEAR(back[0], e, 1e-3);
    EXPECT_NEAR(back[1], n, 1e-3);

    // A forward result west of the accepted area: the object's flags only.
    ASSERT_EQ(r.Transform(100000.0, n, 3.0, false, x, y, z, &values), 0);
    EXPECT_TRUE(r.HasXError());
    EXPECT_TRUE(r.HasYError());
    EXPECT_FALSE(values.x_grid_error);

    // Copies have their own grids.
    std::unique_ptr<GridToGridTransformer> clone(r.Clone());
    RomanianXYGridAdjustmentTransformer assigned;
    assigned = r;
    r.Cleanup();
    EXPECT_EQ(r.Transform(e, n, 3.0, false, x, y, z, nullptr), 20);
    ASSERT_EQ(clone->Transform(e, n, 3.0, false, x, y, z, nullptr), 0);
    double x2 = 0;
    ASSERT_EQ(assigned.Transform(e, n, 3.0, false, x2, y, z, nullptr), 0);
    EXPECT_EQ(x, x2);
}
