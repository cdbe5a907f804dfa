#include "LocalizationTestSupport.h"

#include <basekit/Errors.h>
#include <cmath>
#include <geoshift/localization/Alignlist.h>
#include <gtest/gtest.h>
#include <vector>

using namespace Geoshift;
using LocalizationTest::Chain;

namespace
{
constexpr double kPi = 3.14159265358979323846;

Alignitem Pair(double x, double y, double z, double X, double Y, double Z, char h = 'Y', char v = 'Y')
{
    Alignitem item;
    item.m_rawPoint = Point(x, y, z);
    item.m_localPoint = Point(X, Y, Z);
    item.m_cUseHorizontal = h;
    item.m_cUseVertical = v;
    return item;
}

Alignlist ListOf(const std::vector<Alignitem>& items)
{
    Alignlist list;
    for (const Alignitem& item : items)
        list.Append(item);
    return list;
}

void ExpectPoint(const Point& p, double x, double y, double z, double tolerance)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}

// Raw and local plan coordinates of a five-point site whose local system is
// the raw one turned by 31.25 degrees, scaled by 1.000184 and moved, with
// centimetre disagreements. The reference solutions come from an
// independent numpy least-squares fit:
//   /usr/bin/python3 libs/geoshift/tools/localization_reference.py
const double kSite[][4] = {
    {512034.218, 4183902.771, 4960.592879, 9745.328469},
    {512410.905, 4183877.342, 5295.853634, 9919.048014},
    {512388.114, 4184311.060, 5051.344052, 10278.096369},
    {511990.437, 4184290.518, 4721.952309, 10054.159385},
    {512201.662, 4184101.209, 5000.802813, 10001.890138},
};
constexpr double kReferenceA = 0.855066556784013;
constexpr double kReferenceB = 0.518888499630975;
constexpr double kReferenceTheta = 0.545433662023752;
// The site point (512200, 4184100) through both solutions.
const Point kProbe(512200.0, 4184100.0, 100.0);
const Point kProbeSimilarity(5000.001745, 9999.999491, 100.0);
const Point kProbeRigid(5000.002918, 9999.999434, 100.0);

Alignlist SiteList(LocalizationMethod method)
{
    Alignlist list;
    for (const auto& row : kSite)
        list.Append(Pair(row[0], row[1], 100.0, row[2], row[3], 100.0));
    list.m_method = method;
    return list;
}
} // namespace

TEST(LocalizationFitTest, SimilarityAndRigidFitsMatchAnIndependentLeastSquaresFit)
{
    Chain chain;
    Alignlist similarity = SiteList(LOCALIZATION_METHOD_WITH_SCALE);
    ASSERT_EQ(similarity.ComputeBestFitPlane(&chain.service, nullptr), 0);
    EXPECT_NEAR(similarity.m_dFitA, kReferenceA, 1e-12);
    EXPECT_NEAR(similarity.m_dFitB, kReferenceB, 1e-12);
    ExpectPoint(similarity.RawToLocal(kProbe), kProbeSimilarity.x, kProbeSimilarity.y, 100.0, 2e-6);

    Alignlist rigid = SiteList(LOCALIZATION_METHOD_WITHOUT_SCALE);
    ASSERT_EQ(rigid.ComputeBestFitPlane(&chain.service, nullptr), 0);
    EXPECT_NEAR(rigid.m_dFitRotation, kReferenceTheta, 1e-11);
    // One Gauss-Newton step from the similarity solution lands within a few
    // micrometres of the exact rigid optimum (3.8 um at the probe here).
    ExpectPoint(rigid.RawToLocal(kProbe), kProbeRigid.x, kProbeRigid.y, 100.0, 1e-5);
    EXPECT_NEAR(rigid.ComputeProjectBias(), kReferenceTheta, 1e-11);
}

TEST(LocalizationFitTest, HorizontalSpecialCases)
{
    Chain chain;
    struct Case
    {
        const char* what;
        std::vector<Alignitem> pairs;
        LocalizationMethod method;
        bool fixedScale;
        Point probe;
        Point expected;
    };
    const double c120 = std::cos(2 * kPi / 3), s120 = std::sin(2 * kPi / 3);
    auto turned = [&](double x, double y)
    { return Pair(x, y, 0, 1.001 * (c120 * x - s120 * y) + 1000, 1.001 * (s120 * x + c120 * y) + 2000, 0); };
    const Case cases[] = {
        {"one pair: a translation, elevations shifted",
         {Pair(1000, 2000, 50, 5100, 7300, 52.5)},
         LOCALIZATION_METHOD_WITH_SCALE,
         false,
         Point(1010, 1990, 60),
         Point(5110, 7290, 62.5)},
        {"two pairs: scale is the ratio of their distances",
         {Pair(0, 0, 0, 10, 10, 0), Pair(100, 0, 0, 10, 210, 0)},
         LOCALIZATION_METHOD_WITH_SCALE,
         false,
         Point(50, 0, 0),
         Point(10, 110, 0)},
        {"two pairs with fixed scale: scale 1 along the local direction",
         {Pair(0, 0, 0, 10, 10, 0), Pair(100, 0, 0, 10, 210, 0)},
         LOCALIZATION_METHOD_WITH_SCALE,
         true,
         Point(100, 0, 0),
         Point(10, 110, 0)},
        {"fit without scale finds a turn of 120 degrees",
         {turned(0, 0), turned(100, 0), turned(0, 100)},
         LOCALIZATION_METHOD_WITHOUT_SCALE,
         false,
         Point(100, 0, 0),
         Point(100 * c120 + 1000, 100 * s120 + 2000, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Alignlist list = ListOf(c.pairs);
        list.m_method = c.method;
        list.m_bTwoPointFixedScale = c.fixedScale;
        ASSERT_EQ(list.ComputeBestFitPlane(&chain.service, nullptr), 0);
        // The rigid fit keeps the 0.1 % scale out: the probe lies 100 m from
        // the first pair's image, not 100.1 m, to within the fit's spread.
        ExpectPoint(list.RawToLocal(c.probe), c.expected.x, c.expected.y, c.expected.z,
                    c.method == LOCALIZATION_METHOD_WITHOUT_SCALE ? 0.05 : 1e-9);
    }

    Alignlist rigid = ListOf({turned(0, 0), turned(100, 0), turned(0, 100)});
    rigid.m_method = LOCALIZATION_METHOD_WITHOUT_SCALE;
    ASSERT_EQ(rigid.ComputeBestFitPlane(&chain.service, nullptr), 0);
    EXPECT_NEAR(rigid.m_dFitRotation, 2 * kPi / 3, 1e-12);
    const Point a = rigid.RawToLocal(Point(0, 0, 0)), b = rigid.RawToLocal(Point(100, 0, 0));
    EXPECT_NEAR(a.distance(b), 100.0, 1e-9);
}

TEST(LocalizationFitTest, OnePairTurnsTheMeridianOntoLocalNorth)
{
    const double convergence = 0.02;
    Chain chain(convergence);
    double x = 0, y = 0, z = 0;
    chain.projection.TransformGeodeticToGrid(0.6, 0.01, 30.0, false, x, y, z, nullptr);

    struct Case
    {
        const char* datum;
        double step;
    };
    const Case cases[] = {{nullptr, 3.490658503988659e-06},
                          {"nad83", 3.490658503988659e-06},
                          {"NAD27", 3.490658503988659e-06},
                          {"WGS 1984", 9.69627362219072e-06}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.datum ? c.datum : "no datum");
        Alignlist list = ListOf({Pair(x, y, z, 100, 200, 10)});
        list.m_bOnePointGeodeticNorth = true;
        ASSERT_EQ(list.ComputeBestFitPlane(&chain.service, c.datum), 0);
        EXPECT_NEAR(chain.projection.m_lastLatitude - 0.6, c.step, 1e-15);
        EXPECT_NEAR(list.ComputeProjectBias(), -convergence, 1e-9);
        EXPECT_NEAR(std::hypot(list.m_dFitA, list.m_dFitB), 1.0, 1e-9);
        ExpectPoint(list.RawToLocal(Point(x, y, z)), 100, 200, 10, 1e-6);
    }

    // A chain that cannot turn the pair into a position: its failure is the
    // result, and the list keeps the identity solution.
    GeoshiftService noProjection;
    Alignlist list = ListOf({Pair(x, y, z, 100, 200, 10)});
    list.m_bOnePointGeodeticNorth = true;
    EXPECT_EQ(list.ComputeBestFitPlane(&noProjection, nullptr), 20);
    EXPECT_EQ(list.m_points.size(), 1u);
    EXPECT_TRUE(list.m_rawToLocal == Matrix4x4::i);
}

TEST(LocalizationFitTest, VerticalPlane)
{
    Chain chain;
    struct Case
    {
        const char* what;
        std::vector<Alignitem> pairs;
        Point probe;
        Point expected;
    };
    // Delta z = 1 + 0.01 x - 0.02 y on four pairs, 0.5 m off it on a fifth.
    auto onPlane = [](double x, double y, double extra = 0.0)
    { return Pair(x, y, 100, x, y, 100 + 1 + 0.01 * x - 0.02 * y + extra); };
    const Case cases[] = {
        {"three pairs with one difference: a level plane",
         {Pair(0, 0, 10, 0, 0, 12.5), Pair(100, 0, 20, 100, 0, 22.5), Pair(0, 100, 30, 0, 100, 32.5)},
         Point(400, -250, 7),
         Point(400, -250, 9.5)},
        {"two pairs: the line through them, no slope across it",
         {Pair(0, 0, 10, 0, 0, 11), Pair(100, 0, 10, 100, 0, 13)},
         Point(50, 40, 0),
         Point(50, 40, 2)},
        {"a pair left out of the plan fit still sets the plane",
         {Pair(0, 0, 0, 10, 20, 0, 'Y', 'N'), Pair(100, 50, 0, 110, 70, 0, 'Y', 'N'),
          Pair(700, 700, 5, 1200, 1200, 9, 'N', 'Y')},
         Point(300, 300, 1),
         Point(310, 320, 5)},
        {"the absolute-residual fit passes by one bad elevation",
         {onPlane(0, 0), onPlane(100, 0), onPlane(0, 100), onPlane(100, 100), onPlane(40, 70, 0.5)},
         Point(30, 70, 100),
         Point(30, 70, 100 + 1 + 0.3 - 1.4)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Alignlist list = ListOf(c.pairs);
        ASSERT_EQ(list.ComputeBestFitPlane(&chain.service, nullptr), 0);
        ExpectPoint(list.RawToLocal(c.probe), c.expected.x, c.expected.y, c.expected.z, 1e-6);
        ExpectPoint(list.LocalToRaw(list.RawToLocal(c.probe)), c.probe.x, c.probe.y, c.probe.z, 1e-6);
    }
}

TEST(LocalizationFitTest, DegenerateFitsFailWithoutLosingAPair)
{
    Chain chain;
    struct Case
    {
        const char* what;
        std::vector<Alignitem> pairs;
        bool horizontalKept; // the plan solution computed before the failure stays
    };
    const Case cases[] = {
        {"all plan positions at one place", {Pair(5, 5, 0, 0, 0, 0), Pair(5, 5, 1, 10, 10, 1)}, false},
        {"three vertical pairs on one line",
         {Pair(0, 0, 0, 10, 0, 1), Pair(50, 50, 0, 60, 50, 2), Pair(100, 100, 0, 110, 100, 4)},
         true},
        {"two vertical pairs at one plan position",
         {Pair(0, 0, 0, 10, 0, 1, 'Y', 'Y'), Pair(100, 0, 0, 110, 0, 1, 'Y', 'N'),
          Pair(0, 0, 5, 10, 0, 3, 'N', 'Y')},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Alignlist list = ListOf(c.pairs);
        g_errors->FlushErrors();
        EXPECT_EQ(list.ComputeBestFitPlane(&chain.service, nullptr), 85);
        EXPECT_EQ(g_errors->GetLastErrorCode(), 85);
        EXPECT_EQ(list.m_points.size(), c.pairs.size());
        // The plane stays neutral: elevations pass unchanged.
        const Point q = list.RawToLocal(Point(0, 0, 7));
        EXPECT_DOUBLE_EQ(q.z, 7.0);
        EXPECT_DOUBLE_EQ(q.x, c.horizontalKept ? 10.0 : 0.0);
    }
}

TEST(LocalizationFitTest, EnteredParameters)
{
    Chain chain;
    Alignlist neutral;
    neutral.SetEnteredHorizontalParameters(0, 0, 0, 0, 0, 1);
    neutral.SetEnteredVerticalParameters(0, 0, 0, 0, 0);
    ASSERT_EQ(neutral.ComputeBestFitPlane(&chain.service, nullptr), 0);
    ExpectPoint(neutral.RawToLocal(Point(512345.6, 4123456.7, 89.1)), 512345.6, 4123456.7, 89.1, 1e-9);

    // Rotation 0.1 rad clockwise and scale 1.0002 about (E 1000, N 2000),
    // then a shift; an inclined plane about (E 1100, N 2100).
    Alignlist list;
    list.Append(Pair(1, 2, 3, 4, 5, 6));
    list.SetEnteredHorizontalParameters(2000, 1000, -5, 7, 0.1, 1.0002);
    list.SetEnteredVerticalParameters(2100, 1100, 0.001, -0.002, 1.5);
    EXPECT_FALSE(list.HasPoints()); // entering parameters removes the pairs
    ASSERT_EQ(list.ComputeBestFitPlane(&chain.service, nullptr), 0);
    const double k = 1.0002, r = 0.1, dx = 300, dy = 400;
    const double X = 1000 + 7 + k * (dx * std::cos(r) + dy * std::sin(r));
    const double Y = 2000 - 5 + k * (-dx * std::sin(r) + dy * std::cos(r));
    const double Z = 50 + 1.5 + 0.001 * (Y - 2100) - 0.002 * (X - 1100);
    const Point p(1300, 2400, 50);
    ExpectPoint(list.RawToLocal(p), X, Y, Z, 1e-8);
    ExpectPoint(list.LocalToRaw(list.RawToLocal(p)), p.x, p.y, p.z, 1e-8);
    EXPECT_NEAR(list.ComputeProjectBias(), -0.1, 1e-12);

    // Only a vertical adjustment: plan coordinates pass unchanged.
    Alignlist vertical;
    vertical.SetEnteredVerticalParameters(0, 0, 0, 0, 2.0);
    ASSERT_EQ(vertical.ComputeBestFitPlane(&chain.service, nullptr), 0);
    ExpectPoint(vertical.RawToLocal(Point(1234.5, 678.9, 10)), 1234.5, 678.9, 12, 1e-9);
}

TEST(LocalizationFitTest, MissingElevationNullServiceAndScalePoint)
{
    Chain chain;
    Alignlist list = ListOf({Pair(0, 0, 0, 100, 0, 1), Pair(100, 0, 0, 100, 100, 2)});
    ASSERT_EQ(list.ComputeBestFitPlane(&chain.service, nullptr), 0);
    const Point missing(50, 0, LOCALIZATION_MISSING_VALUE);
    EXPECT_EQ(list.RawToLocal(missing).z, LOCALIZATION_MISSING_VALUE);
    EXPECT_EQ(list.LocalToRaw(missing).z, LOCALIZATION_MISSING_VALUE);
    EXPECT_NEAR(list.ComputeProjectBias(), kPi / 2, 1e-12);

    // Without a service nothing changes.
    const Matrix4x4 before = list.m_rawToLocal;
    list.Append(Pair(0, 100, 0, 0, 0, 0));
    EXPECT_EQ(list.ComputeBestFitPlane(nullptr, nullptr), 20);
    EXPECT_TRUE(list.m_rawToLocal == before);

    Coord c(-1, -1);
    EXPECT_TRUE(list.GetScalePoint(c));
    EXPECT_EQ(c, Coord(100, 0));
    Alignlist entered;
    entered.SetEnteredHorizontalParameters(2000, 1000, 0, 0, 0, 1);
    EXPECT_TRUE(entered.GetScalePoint(c));
    EXPECT_EQ(c, Coord(1000, 2000));
    Alignlist empty;
    EXPECT_FALSE(empty.GetScalePoint(c));
    EXPECT_EQ(c, Coord(1000, 2000));
    // An empty list passes points through whatever its matrices hold.
    empty.m_rawToLocal.translate(5, 5, 5);
    ExpectPoint(empty.RawToLocal(Point(1, 2, 3)), 1, 2, 3, 0);
}
