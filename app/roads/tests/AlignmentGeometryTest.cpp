#include "roads/design/RoadDesign.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Reference values of the spiral road: Fresnel integrals (scipy.special.fresnel), written by
// tests/checks/make_spiral_road.py. Clothoid of 100 m into a 500 m curve, 30 degrees deflection.
constexpr double kSC[2] = {99.9000462856, 3.3309531384};
constexpr double kCS[2] = {255.5052418003, 45.0252396147};
constexpr double kST[2] = {343.6866962921, 92.0905727208};
constexpr double kCentre[2] = {49.9833379622, 500.8330357774};
constexpr double kSpiral50[2] = {49.9968750904, 0.4166480658};

AlignmentPoint* Chain(std::initializer_list<AlignmentPoint> points)
{
    AlignmentPoint* head = nullptr;
    AlignmentPoint* tail = nullptr;
    for (const AlignmentPoint& p : points)
        AppendAlignmentPoint(nullptr, &head, &tail, p.east, p.north, p.third, p.bulge, p.kind, 0);
    return head;
}

int Count(const AlignmentPoint* p)
{
    int n = 0;
    for (; p; p = p->next)
        ++n;
    return n;
}

const AlignmentPoint* Last(const AlignmentPoint* p)
{
    while (p && p->next)
        p = p->next;
    return p;
}

class SpiralRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        int status = -1;
        design.m_centerline = design.LoadCenterline(&status, String(ZYVANT_TEST_DATA "/spiral-road.cl"), 0);
        ASSERT_EQ(status, 0);
        design.m_start_station = design.m_centerline->station;
        ASSERT_EQ(design.BuildCenterlinePoints(1), 0);
        design.RestationPointLists();
    }
    const AlignmentPoint* VertexNear(double e, double n) const
    {
        for (const AlignmentPoint* p = design.m_centerline_points; p; p = p->next)
            if (std::hypot(p->east - e, p->north - n) < 1e-4)
                return p;
        return nullptr;
    }
    RoadDesign design;
};
} // namespace

TEST(SpiralGenerators, TangentSpiralMatchesFresnelIntegrals)
{
    const double back[2] = {-10.0, 0.0};
    const double start[2] = {0.0, 0.0};
    double end[2];
    AlignmentPoint* pts = GenerateSpiralFromTangent(nullptr, back, start, 0.1, 500.0, end, 1);
    EXPECT_NEAR(end[0], kSC[0], 1e-7);
    EXPECT_NEAR(end[1], kSC[1], 1e-7);
    // start, every 2.02 m up to 98.98, the end
    EXPECT_EQ(Count(pts), 1 + 49 + 1);
    EXPECT_NEAR(Last(pts)->east, end[0], 0.0);
    FreeAlignmentPoints(pts);

    // Turning right mirrors the spiral; no angle or no radius gives no spiral.
    GenerateSpiralFromTangent(nullptr, back, start, -0.1, 500.0, end, 0);
    EXPECT_NEAR(end[1], -kSC[1], 1e-7);
    EXPECT_EQ(GenerateSpiralFromTangent(nullptr, back, start, 0.0, 500.0, end, 1), nullptr);
    EXPECT_EQ(GenerateSpiralFromTangent(nullptr, back, start, 0.1, 0.0, end, 1), nullptr);
    EXPECT_EQ(end[0], 0.0);

    // 300 m: vertices at 2.02, 4.04, ... 298.96 between start and end.
    pts = GenerateSpiralFromTangent(nullptr, back, start, 0.3, 500.0, end, 1);
    EXPECT_EQ(Count(pts), 1 + 148 + 1);
    FreeAlignmentPoints(pts);
}

TEST(SpiralGenerators, TransitionWalkMatchesClothoid)
{
    const double start[2] = {0.0, 0.0};
    double end[2];
    double dir = 0.0;
    AlignmentPoint* pts = ComputeSpiralEnd(nullptr, start, 0.0, 100.0, 1.0, 0.0, 500.0, end, &dir, 1);
    EXPECT_NEAR(end[0], kSC[0], 1e-5);
    EXPECT_NEAR(end[1], kSC[1], 1e-5);
    EXPECT_NEAR(dir, 100.0 / (2.0 * 500.0), 1e-12);
    EXPECT_EQ(Count(pts), 1 + 99 + 1); // steps of 0.01, a vertex every 1.01 m
    FreeAlignmentPoints(pts);

    // Two infinite radii walk a straight line.
    ComputeSpiralEnd(nullptr, start, kPi / 2.0, 50.0, -1.0, 0.0, 0.0, end, &dir, 0);
    EXPECT_NEAR(end[0], 0.0, 1e-9);
    EXPECT_NEAR(end[1], 50.0, 1e-9);
}

TEST_F(SpiralRoad, ComputedPointsFollowTheSpiralGroup)
{
    const AlignmentPoint* sc = VertexNear(kSC[0], kSC[1]);
    const AlignmentPoint* cs = VertexNear(kCS[0], kCS[1]);
    const AlignmentPoint* st = VertexNear(kST[0], kST[1]);
    ASSERT_NE(sc, nullptr);
    ASSERT_NE(cs, nullptr);
    ASSERT_NE(st, nullptr);
    EXPECT_NEAR(sc->bulge, std::tan((kPi / 6.0 - 0.2) / 4.0), 1e-9);
    EXPECT_NEAR(sc->third, 1100.0, 1e-3);
    EXPECT_NEAR(cs->third, 1261.79938780, 1e-3);
    EXPECT_NEAR(st->third, 1361.79938780, 2e-3);
    EXPECT_NEAR(Last(design.m_centerline_points)->third, 1561.79938780, 2e-3);
}

TEST_F(SpiralRoad, PointAtStationAndBack)
{
    double dir[2], pt[3];
    // On the spiral: the Fresnel point at 50 m.
    ASSERT_EQ(design.PointAtStation(design.m_centerline_points, design.m_start_station, 1050.0, dir, pt), 1);
    EXPECT_NEAR(pt[0], kSpiral50[0], 2e-3);
    EXPECT_NEAR(pt[1], kSpiral50[1], 2e-3);
    // On the circular curve: radius 500 from the centre.
    ASSERT_EQ(design.PointAtStation(design.m_centerline_points, design.m_start_station, 1180.0, dir, pt), 1);
    EXPECT_NEAR(std::hypot(pt[0] - kCentre[0], pt[1] - kCentre[1]), 500.0, 1e-6);

    // A point 5 m left of the spiral at 50 m: station 1050, offset +5.
    const double tau = 50.0 * 50.0 / (2.0 * 500.0 * 100.0);
    const double p[2] = {kSpiral50[0] - 5.0 * std::sin(tau), kSpiral50[1] + 5.0 * std::cos(tau)};
    const double off = design.StationOffsetOfPoint(design.m_centerline_points, p, kRoadUnset);
    EXPECT_NEAR(off, 5.0, 2e-3);
    // Spirals are chords of 2.02 m: a foot 5 m out may shift by the chord's deflection.
    EXPECT_NEAR(design.m_start_station + design.m_distance_along, 1050.0, 6e-3);
    // Inside the curve, 10 m toward the centre: left (+10).
    const double q[2] = {pt[0] + 10.0 * (kCentre[0] - pt[0]) / 500.0,
                         pt[1] + 10.0 * (kCentre[1] - pt[1]) / 500.0};
    EXPECT_NEAR(design.StationOffsetOfPoint(design.m_centerline_points, q, kRoadUnset), 10.0, 1e-6);
    EXPECT_NEAR(design.m_start_station + design.m_distance_along, 1180.0, 2e-3);
}

TEST(PointAtStation, StraightLineWithExtensionsAndTolerances)
{
    RoadDesign design;
    design.m_centerline_points = Chain({{0, 0, 0, 0, 1, nullptr}, {100, 0, 0, 0, 1, nullptr}});
    struct Case
    {
        double station;
        int result;
        double east;
    } cases[] = {
        {1050.0, 1, 50.0}, {1100.0008, 1, 100.0008}, {1150.0, 1, 150.0}, {999.9995, 1, 0.0}, {998.0, 1, -2.0},
    };
    for (const Case& c : cases)
    {
        double dir[2] = {9, 9}, pt[3] = {9, 9, 9};
        ASSERT_EQ(design.PointAtStation(design.m_centerline_points, 1000.0, c.station, dir, pt), c.result)
            << c.station;
        EXPECT_NEAR(pt[0], c.east, 1e-9) << c.station;
        EXPECT_NEAR(pt[1], 0.0, 1e-9);
        EXPECT_NEAR(dir[0], 0.0, 1e-12);
        EXPECT_NEAR(dir[1], -1.0, 1e-12); // to the right of travel due east: south
    }
    double dir[2], pt[3];
    EXPECT_EQ(design.PointAtStation(nullptr, 1000.0, 1000.0, dir, pt), 0);
}

TEST(PointAtStation, QuarterCircleTurningLeft)
{
    RoadDesign design;
    design.m_centerline_points =
        Chain({{0, 0, 0, std::tan(kPi / 8.0), 1, nullptr}, {100, 100, 0, 0, 1, nullptr}});
    double dir[2], pt[3];
    ASSERT_EQ(design.PointAtStation(design.m_centerline_points, 0.0, 25.0 * kPi, dir, pt), 1);
    EXPECT_NEAR(pt[0], 70.7107, 1e-4);
    EXPECT_NEAR(pt[1], 29.2893, 1e-4);
    EXPECT_NEAR(dir[0], 0.7071, 1e-4);
    EXPECT_NEAR(dir[1], -0.7071, 1e-4);
    // Beyond the end the circle goes on: a further quarter brings the road to (0, 200).
    ASSERT_EQ(design.PointAtStation(design.m_centerline_points, 0.0, 100.0 * kPi, dir, pt), 1);
    EXPECT_NEAR(pt[0], 0.0, 1e-6);
    EXPECT_NEAR(pt[1], 200.0, 1e-6);
    // Not past the whole rest of the circle.
    EXPECT_EQ(design.PointAtStation(design.m_centerline_points, 0.0, 50.0 * kPi + 160.0 * kPi, dir, pt), 0);
}

TEST(PointAtStation, StationRangeFollowsLimits)
{
    RoadDesign design;
    int status = 0;
    design.m_centerline = RoadDesign::NewCenterlineElement(&status);
    design.m_centerline->station = 1000.0;
    design.m_centerline->next = RoadDesign::NewCenterlineElement(&status);
    design.m_centerline->next->station = 2000.0;
    design.m_start_station = 1000.0;
    double s = 0, e = 0;
    int cs = -1, ce = -1;
    design.m_station_limits_on = '1';
    design.GetStationRange(&s, &e, nullptr, &cs, &ce);
    EXPECT_EQ(s, 1000.0);
    EXPECT_EQ(e, 2000.0);
    EXPECT_EQ(cs + ce, 0);
    design.m_station_limit_start = 1100.0;
    design.m_station_limit_end = 1900.0;
    design.GetStationRange(&s, &e, nullptr, &cs, &ce);
    EXPECT_EQ(s, 1100.0);
    EXPECT_EQ(e, 1900.0);
    EXPECT_EQ(cs, 1);
    EXPECT_EQ(ce, 1);
}

TEST(StationOffset, MatchesShapelyOnAPolyline)
{
    // Rows: point, distance along and signed offset (left positive) from shapely's projection,
    // tests/checks/station_offset_reference.py.
    const double rows[][4] = {
        {161.346348, -45.304690, 204.397952, -29.445794},  {280.093922, 4.108451, 315.864200, 31.416688},
        {12.479398, 36.710219, 21.010330, 32.587445},      {0.997569, 19.738507, 5.755075, 18.907219},
        {19.119037, -59.136007, 4.205602, -62.007401},     {217.730746, 110.175989, 144.446793, 124.694727},
        {49.329098, -28.655038, 40.906387, -39.763534},    {303.177651, 11.236509, 339.763377, 34.951812},
        {526.702859, -69.285983, 604.945355, -169.257871}, {460.742337, -13.389864, 437.293165, -106.753455},
        {60.782847, -52.907785, 46.136000, -66.070097},    {81.206773, 53.768038, 91.822806, 32.467123},
    };
    RoadDesign design;
    design.m_centerline_points = Chain({{0, 0, 0, 0, 1, nullptr},
                                        {120, 30, 0, 0, 1, nullptr},
                                        {200, -40, 0, 0, 1, nullptr},
                                        {330, -20, 0, 0, 1, nullptr},
                                        {400, 90, 0, 0, 1, nullptr},
                                        {520, 100, 0, 0, 1, nullptr}});
    for (const auto& r : rows)
    {
        const double p[2] = {r[0], r[1]};
        EXPECT_NEAR(design.StationOffsetOfPoint(design.m_centerline_points, p, kRoadUnset), r[3], 1e-5)
            << r[0];
        EXPECT_NEAR(design.m_distance_along, r[2], 1e-5) << r[0];
    }
}

TEST(StationOffset, VerticesEndsAndArcSides)
{
    RoadDesign design;
    int status = 0;
    design.m_centerline = RoadDesign::NewCenterlineElement(&status);
    design.m_centerline->next = RoadDesign::NewCenterlineElement(&status);
    design.m_centerline->next->station = 200.0;
    design.m_centerline_points =
        Chain({{0, 0, 0, 0, 1, nullptr}, {100, 0, 0, 0, 1, nullptr}, {200, 0, 0, 0, 1, nullptr}});
    struct Case
    {
        double x, y, offset, along;
    } cases[] = {
        {100.00005, 0.0, 0.0, 100.0}, // on a vertex
        {50.0, -3.0, -3.0, 50.0},     // right of travel
        {50.0, 3.0, 3.0, 50.0},       // left
        {-5.0, 2.0, 2.0, -5.0},       // behind the start
        {230.0, -1.0, -1.0, 230.0},   // beyond the end
    };
    for (const Case& c : cases)
    {
        const double p[2] = {c.x, c.y};
        EXPECT_NEAR(design.StationOffsetOfPoint(design.m_centerline_points, p, kRoadUnset), c.offset, 1e-9)
            << c.x;
        EXPECT_NEAR(design.m_distance_along, c.along, 1e-6) << c.x;
    }

    // A left-turning quarter circle: outside the circle is right, inside is left.
    RoadDesign arc;
    arc.m_centerline_points =
        Chain({{0, 0, 0, std::tan(kPi / 8.0), 1, nullptr}, {100, 100, 0, 0, 1, nullptr}});
    const double outside[2] = {70.7107 + 7.071068, 29.2893 - 7.071068};
    const double inside[2] = {70.7107 - 7.071068, 29.2893 + 7.071068};
    EXPECT_NEAR(arc.StationOffsetOfPoint(arc.m_centerline_points, outside, kRoadUnset), -10.0, 1e-4);
    EXPECT_NEAR(arc.m_distance_along, 25.0 * kPi, 1e-3);
    EXPECT_NEAR(arc.StationOffsetOfPoint(arc.m_centerline_points, inside, kRoadUnset), 10.0, 1e-4);
    const double empty[2] = {0, 0};
    EXPECT_EQ(arc.StationOffsetOfPoint(nullptr, empty, kRoadUnset), -kRoadUnset);
}

TEST(StationOffset, CornerWedgeAndPreferredStation)
{
    RoadDesign design;
    // A right-angle corner: the outside wedge is placed on the corner vertex.
    design.m_centerline_points =
        Chain({{0, 0, 0, 0, 1, nullptr}, {100, 0, 0, 0, 1, nullptr}, {100, 100, 0, 0, 1, nullptr}});
    const double wedge[2] = {103.0, -4.0};
    EXPECT_NEAR(std::fabs(design.StationOffsetOfPoint(design.m_centerline_points, wedge, kRoadUnset)), 5.0,
                1e-9);
    EXPECT_NEAR(design.m_distance_along, 100.0, 1e-9);

    // A road that doubles back on itself: both legs take the point. Alone, the later leg stands;
    // a preferred station or a station window picks the leg.
    RoadDesign hairpin;
    hairpin.m_centerline_points =
        Chain({{0, 0, 0, 0, 1, nullptr}, {100, 0, 100, 0, 1, nullptr}, {0, 0, 200, 0, 1, nullptr}});
    const double p[2] = {50.0, 1.0};
    EXPECT_NEAR(hairpin.StationOffsetOfPoint(hairpin.m_centerline_points, p, kRoadUnset), -1.0, 1e-9);
    EXPECT_NEAR(hairpin.m_distance_along, 150.0, 1e-9);
    hairpin.m_last_station = 45.0;
    hairpin.m_keep_last_element = 1;
    EXPECT_NEAR(hairpin.StationOffsetOfPoint(hairpin.m_centerline_points, p, kRoadUnset), 1.0, 1e-9);
    EXPECT_NEAR(hairpin.m_distance_along, 50.0, 1e-9);
    EXPECT_EQ(hairpin.m_last_element, hairpin.m_centerline_points); // the chosen leg's element
    hairpin.m_keep_last_element = 0;
    hairpin.ResetCache(true, true, true);
    hairpin.m_station_window_low = 40.0;
    hairpin.m_station_window_high = 60.0;
    EXPECT_NEAR(hairpin.StationOffsetOfPoint(hairpin.m_centerline_points, p, kRoadUnset), 1.0, 1e-9);
    hairpin.ResetCache(true, true, true);
    hairpin.m_station_window_low = 500.0;
    hairpin.m_station_window_high = 600.0;
    EXPECT_NEAR(hairpin.StationOffsetOfPoint(hairpin.m_centerline_points, p, kRoadUnset), -1.0, 1e-9);
    hairpin.ResetCache(true, true, true);
}
