#include "GridFixedRecordFiles.h"
#include "GridTestFiles.h"

#include <cmath>
#include <geoshift/grids/COGCTRD2000.h>
#include <gtest/gtest.h>
#include <memory>

using namespace GridFixedRecordFiles;

namespace
{
constexpr double kBesselA = 6377397.155;
constexpr double kBesselF = 0.003342773182174806;
constexpr double kPhi0 = 52.15616055555555;
constexpr double kLambda0 = 5.3876388888888895;

// Corrections that cubic convolution reproduces exactly: linear in the node
// numbers. Column c lies at RD x = -8000 + 1000 c, row r at RD y = 288000 + 1000 r.
float XCorrection(int, int column)
{
    return static_cast<float>(0.25 + 0.001 * column);
}
float YCorrection(int row, int)
{
    return static_cast<float>(-0.5 + 0.002 * row);
}
double ExpectedDx(double x)
{
    return 0.25 + 0.001 * (x + 8000.0) / 1000.0;
}
double ExpectedDy(double y)
{
    return -0.5 + 0.002 * (y - 288000.0) / 1000.0;
}

struct Grids
{
    explicit Grids(const std::function<float(int, int)>& x = XCorrection,
                   const std::function<float(int, int)>& y = YCorrection)
    {
        WriteRDGrid(folder.File("X2c.grd"), x);
        WriteRDGrid(folder.File("Y2c.grd"), y);
    }
    std::string X() const { return folder.File("X2c.grd"); }
    std::string Y() const { return folder.File("Y2c.grd"); }
    GridTestFiles::Folder folder;
};
} // namespace

// Reference: cs2cs -f %.6f +proj=longlat +ellps=bessel +to +proj=sterea
//   +lat_0=52.15616055555555 +lon_0=5.3876388888888895 +k=0.9999079
//   +x_0=155000 +y_0=463000 +ellps=bessel
TEST(GridRDTest, DoubleProjectionAgreesWithTheObliqueStereographicOfPROJ)
{
    struct Row
    {
        double latitude, longitude, x, y;
    };
    const Row rows[] = {
        {52.37, 4.9, 121793.919397, 486901.274180}, {53.21, 6.56, 233313.994742, 580887.825570},
        {51.3, 3.4, 16407.831990, 369647.146268},   {50.8, 5.8, 184068.791475, 312223.058720},
        {52.2, 7.1, 272044.087250, 469258.720461},
    };
    COGCTRD2000 rd;
    for (const Row& r : rows)
    {
        double x = 0, y = 0;
        ASSERT_TRUE(rd.LGBESSELtoENPRD(r.latitude, r.longitude, &x, &y));
        EXPECT_NEAR(x, r.x, 0.001) << r.latitude << " " << r.longitude;
        EXPECT_NEAR(y, r.y, 0.001) << r.latitude << " " << r.longitude;

        // Back through the sphere to Bessel geocentric and geographic.
        double Phi = 0, Lambda = 0, X = 0, Y = 0, Z = 0, lat = 0, lon = 0, h = 0;
        ASSERT_TRUE(rd.ENPRDtoLGBESSEL(r.x, r.y, &Phi, &Lambda));
        ASSERT_TRUE(rd.LGHBESSELtoXYZBESSEL(Phi, Lambda, 25.0, &X, &Y, &Z));
        ASSERT_TRUE(rd.XYZBESSELtoLGHBESSEL(X, Y, Z, &lat, &lon, &h, kBesselA, kBesselF));
        EXPECT_NEAR(lat, r.latitude, 1e-8); // about 1 mm
        EXPECT_NEAR(lon, r.longitude, 1.5e-8);
        EXPECT_NEAR(h, 25.0, 1e-4);
    }
}

TEST(GridRDTest, OriginAndTheMeridianThroughIt)
{
    COGCTRD2000 rd;
    double x = 0, y = 0;
    ASSERT_TRUE(rd.LGBESSELtoENPRD(kPhi0, kLambda0, &x, &y));
    EXPECT_EQ(x, 155000.0);
    EXPECT_EQ(y, 463000.0);
    double Phi = 0, Lambda = 0;
    ASSERT_TRUE(rd.ENPRDtoLGBESSEL(155000.0, 463000.0, &Phi, &Lambda));
    EXPECT_NEAR(Phi, 52.1210972, 1e-7); // the Gauss sphere's latitude of origin
    EXPECT_EQ(Lambda, kLambda0);

    // Due north and due south: x stays on the central line.
    ASSERT_TRUE(rd.LGBESSELtoENPRD(53.0, kLambda0, &x, &y));
    EXPECT_NEAR(x, 155000.0, 1e-9);
    EXPECT_GT(y, 463000.0);
    ASSERT_TRUE(rd.LGBESSELtoENPRD(51.0, kLambda0, &x, &y));
    EXPECT_NEAR(x, 155000.0, 1e-9);
    EXPECT_LT(y, 463000.0);
    ASSERT_TRUE(rd.ENPRDtoLGBESSEL(155000.0, 400000.0, &Phi, &Lambda));
    EXPECT_EQ(Lambda, kLambda0);
    EXPECT_LT(Phi, 52.1210972);
}

TEST(GridRDTest, GridCorrectionBothWays)
{
    Grids grids;
    COGCTRD2000 rd;
    ASSERT_TRUE(rd.Initialize(grids.X().c_str(), grids.Y().c_str()));
    const double points[][2] = {
        {155000.0, 463000.0}, {121793.9194, 486901.2742}, {-4500.5, 291999.9}, {299999.99, 628999.99}};
    for (const auto& p : points)
    {
        double x = 0, y = 0;
        ASSERT_TRUE(rd.ENPRDtoENRD(p[0], p[1], &x, &y)) << p[0] << " " << p[1];
        EXPECT_NEAR(x, p[0] - ExpectedDx(p[0]), 1e-6);
        EXPECT_NEAR(y, p[1] - ExpectedDy(p[1]), 1e-6);
        double px = 0, py = 0;
        ASSERT_TRUE(rd.ENRDtoENPRD(p[0], p[1], &px, &py));
        EXPECT_NEAR(px, p[0] + ExpectedDx(p[0]), 1e-6);
        EXPECT_NEAR(py, p[1] + ExpectedDy(p[1]), 1e-6);
    }
}

TEST(GridRDTest, PositionsOutsideTheWindowOrTheGridsAreRefused)
{
    Grids grids;
    COGCTRD2000 rd;
    double x = 1, y = 2;
    // Before Initialize there are no grids.
    EXPECT_FALSE(rd.ENPRDtoENRD(155000.0, 463000.0, &x, &y));
    ASSERT_TRUE(rd.Initialize(grids.X().c_str(), grids.Y().c_str()));

    const double refusedBack[][2] = {{300000.0, 463000.0},
                                     {155000.0, 629000.0},
                                     {-7000.0, 463000.0},
                                     {155000.0, 289000.0},
                                     {NAN, 463000.0}};
    for (const auto& p : refusedBack)
        EXPECT_FALSE(rd.ENRDtoENPRD(p[0], p[1], &x, &y)) << p[0] << " " << p[1];
    // The 4 x 4 neighbourhood leaves the 310 x 343 nodes.
    const double refused[][2] = {{-7500.0, 463000.0},  {300500.0, 463000.0}, {155000.0, 288500.0},
                                 {155000.0, 630000.0}, {1e300, 463000.0},    {NAN, NAN}};
    for (const auto& p : refused)
        EXPECT_FALSE(rd.ENPRDtoENRD(p[0], p[1], &x, &y)) << p[0] << " " << p[1];
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 2.0);

    // The projection's window: far outside the Netherlands, and beyond the poles.
    EXPECT_FALSE(rd.LGBESSELtoENPRD(52.0, 12.0, &x, &y));
    EXPECT_FALSE(rd.LGBESSELtoENPRD(90.0, 5.0, &x, &y));
    EXPECT_FALSE(rd.LGBESSELtoENPRD(NAN, 5.0, &x, &y));
    EXPECT_EQ(x, 1.0);
}

TEST(GridRDTest, NodeWithoutDataRefusesItsNeighbourhood)
{
    // Node row 175, column 163 (RD x 155000, y 463000) holds no data.
    Grids grids([](int r, int c) { return (r == 175 && c == 163) ? 3e38f : XCorrection(r, c); });
    COGCTRD2000 rd;
    ASSERT_TRUE(rd.Initialize(grids.X().c_str(), grids.Y().c_str()));
    double x = 0, y = 0;
    EXPECT_FALSE(rd.ENPRDtoENRD(155400.0, 463400.0, &x, &y));
    EXPECT_FALSE(rd.ENRDtoENPRD(153500.0, 461500.0, &x, &y));
    EXPECT_TRUE(rd.ENPRDtoENRD(158500.0, 463400.0, &x, &y)) << "three columns away the node is not used";
}

// Reference: the ETRS89 point 52 N 5 E, 50 m (cct +proj=cart +ellps=GRS80:
// 3920017.420078 342957.085081 5002842.745906) through
//   cct -d 6 +proj=molobadekas +convention=coordinate_frame with each set's
//   translations, rotations (arc-seconds), scale (ppm) and rotation point.
TEST(GridRDTest, SimilarityTransformationsAgreeWithPROJ)
{
    const double X = 3920017.420078, Y = 342957.085081, Z = 5002842.745906;
    struct Row
    {
        int set; // -1: the linearised similarity
        double X, Y, Z;
    };
    const Row rows[] = {{-1, 3919424.569773, 342931.353573, 5002364.025977},
                        {0, 3919424.571775, 342931.349887, 5002364.013235},
                        {1, 3919424.577329, 342931.355208, 5002364.021086},
                        {2, 3919424.571775, 342931.349887, 5002364.013235},
                        {-7, 3919424.571775, 342931.349887, 5002364.013235}};
    for (const Row& r : rows)
    {
        std::unique_ptr<COGCTRD2000> rd;
        double bx = 0, by = 0, bz = 0, ex = 0, ey = 0, ez = 0;
        if (r.set == -1)
        {
            rd = std::make_unique<COGCTRD2000>();
            ASSERT_TRUE(rd->XYZETRS89toXYZBESSEL(X, Y, Z, &bx, &by, &bz));
            ASSERT_TRUE(rd->XYZBESSELtoXYZETRS89(bx, by, bz, &ex, &ey, &ez));
        }
        else
        {
            auto rigorous = std::make_unique<COGCTRD2004>();
            rigorous->m_parameterSet = r.set;
            ASSERT_TRUE(rigorous->XYZETRS89toXYZBESSEL(X, Y, Z, &bx, &by, &bz));
            ASSERT_TRUE(rigorous->XYZBESSELtoXYZETRS89(bx, by, bz, &ex, &ey, &ez));
        }
        EXPECT_NEAR(bx, r.X, 0.001) << r.set;
        EXPECT_NEAR(by, r.Y, 0.001) << r.set;
        EXPECT_NEAR(bz, r.Z, 0.001) << r.set;
        EXPECT_NEAR(ex, X, 0.001) << r.set;
        EXPECT_NEAR(ey, Y, 0.001) << r.set;
        EXPECT_NEAR(ez, Z, 0.001) << r.set;
    }
}

TEST(GridRDTest, GeographicConversionsAndTheirArgumentOrder)
{
    COGCTRD2000 rd;
    double X = 0, Y = 0, Z = 0;
    ASSERT_TRUE(rd.LGHtoXYZ(52.0, 5.0, 40.0, &X, &Y, &Z, kBesselA, kBesselF));
    double a = 0, b = 0, h = 0;
    ASSERT_TRUE(rd.XYZtoLGH(X, Y, Z, &a, &b, &h, kBesselA, kBesselF));
    EXPECT_NEAR(a, 5.0, 1e-11) << "longitude first";
    EXPECT_NEAR(b, 52.0, 1e-11);
    EXPECT_NEAR(h, 40.0, 1e-6);
    ASSERT_TRUE(rd.XYZBESSELtoLGHBESSEL(X, Y, Z, &a, &b, &h, kBesselA, kBesselF));
    EXPECT_NEAR(a, 52.0, 1e-11) << "latitude first";
    EXPECT_NEAR(b, 5.0, 1e-11);

    // On the meridian of 90 degrees and at the pole the height is still defined.
    ASSERT_TRUE(rd.XYZtoLGH(0.0, kBesselA + 100.0, 0.0, &a, &b, &h, kBesselA, kBesselF));
    EXPECT_NEAR(a, 90.0, 1e-12);
    EXPECT_NEAR(b, 0.0, 1e-12);
    EXPECT_NEAR(h, 100.0, 1e-6);
    ASSERT_TRUE(rd.LGHtoXYZ(90.0, 0.0, 10.0, &X, &Y, &Z, kBesselA, kBesselF));
    ASSERT_TRUE(rd.XYZtoLGH(X, Y, Z, &a, &b, &h, kBesselA, kBesselF));
    EXPECT_NEAR(b, 90.0, 1e-9);
    EXPECT_NEAR(h, 10.0, 1e-6);

    EXPECT_FALSE(rd.XYZtoLGH(NAN, 0.0, 0.0, &a, &b, &h, kBesselA, kBesselF));
    EXPECT_NEAR(COGCTRD2000::datan2d(1.0, -1.0), 135.0, 1e-12);
    EXPECT_NEAR(COGCTRD2000::dtand(45.0), 1.0, 1e-15);
}

TEST(GridRDTest, CopiesOpenTheirOwnGrids)
{
    Grids grids;
    auto source = std::make_unique<COGCTRD2004>();
    ASSERT_TRUE(source->Initialize(grids.X().c_str(), grids.Y().c_str()));
    source->m_parameterSet = 1;
    COGCTRD2004 copy(*source);
    COGCTRD2004 assigned;
    assigned = *source;
    source.reset();
    for (COGCTRD2004* rd : {&copy, &assigned})
    {
        EXPECT_EQ(rd->m_parameterSet, 1);
        double x = 0, y = 0;
        ASSERT_TRUE(rd->ENPRDtoENRD(155000.0, 463000.0, &x, &y));
        EXPECT_NEAR(x, 155000.0 - ExpectedDx(155000.0), 1e-6);
    }
    COGCTRD2000 unopened;
    COGCTRD2000 copyOfUnopened(unopened);
    double x = 0, y = 0;
    EXPECT_FALSE(copyOfUnopened.ENPRDtoENRD(155000.0, 463000.0, &x, &y));
}
