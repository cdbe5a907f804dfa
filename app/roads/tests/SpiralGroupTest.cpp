#include "RoadTestFiles.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <gtest/gtest.h>

// Reference values: the clothoid by the Fresnel integrals (scipy.special.fresnel, see
// tests/checks/make_spiral_road.py for the 100 m spirals into the 500 m curve of spiral-road.cl);
// tangent lengths of unequal spirals by T1 = (R + p2) / sin Δ + k1 - (R + p1) / tan Δ with
// k = X - R sin θ and p = Y - R (1 - cos θ) (AASHTO, A Policy on Geometric Design, spiral curve
// elements), the same Fresnel values for X and Y.

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

AlignmentEditElement* SpiralGroup(double entryLength, double exitLength, double radius, double deflection,
                                  double entryTangent, double exitTangent)
{
    AlignmentEditElement* e = NewAlignmentEditElement();
    e->kind = 3;
    e->lines[0] = NewEditLine();
    e->lines[1] = NewEditLine();
    e->arcs = NewEditArc();
    e->lines[0]->length = entryTangent;
    e->lines[1]->length = exitTangent;
    e->lines[0]->fixed_azimuth = 0;
    e->lines[1]->fixed_azimuth = 0;
    e->arcs->radius = radius;
    e->spiral_length = entryLength;
    e->end_radius = exitLength;
    e->turn_direction = deflection;
    return e;
}

struct Running
{
    double east = -200.0, north = 0.0, station = 800.0, azimuth = 0.0;
};
} // namespace

TEST(SpiralGroup, PointsFollowTheClothoidOnBothSides)
{
    RoadDesign d;
    for (const double sense : {1.0, -1.0})
    {
        AlignmentEditElement* g = SpiralGroup(100.0, 100.0, 500.0, sense * 30.0 * kDeg, 200.0, 200.0);
        Running r;
        ASSERT_EQ(ComputeEditSpiralGroup(&d, g, &r.east, &r.north, &r.station, &r.azimuth), 1);
        EXPECT_NEAR(g->first_point->station, sense * 0.1, 1e-15);
        EXPECT_NEAR(g->second_point->station, sense * 0.1, 1e-15);
        EXPECT_NEAR(g->arcs->central_angle, sense * (30.0 * kDeg - 0.2), 1e-15);
        EXPECT_NEAR(g->entry_third_angle, sense * 0.1 / 3.0, 1e-15);
        // TS, SC, CS and ST of spiral-road.cl, mirrored for the right turn.
        EXPECT_NEAR(g->lines[0]->end->east, 0.0, 1e-9);
        EXPECT_NEAR(g->arcs->start->east, 99.90004628561398, 1e-7);
        EXPECT_NEAR(g->arcs->start->north, sense * 3.3309531383958784, 1e-7);
        EXPECT_NEAR(g->arcs->end->east, 255.5052418003, 1e-7);
        EXPECT_NEAR(g->arcs->end->north, sense * 45.0252396147, 1e-7);
        EXPECT_NEAR(g->lines[1]->start->east, 343.6866962921, 1e-7);
        EXPECT_NEAR(g->lines[1]->start->north, sense * 92.0905727208, 1e-7);
        EXPECT_NEAR(g->arcs->start->station, 1100.0, 1e-9);
        EXPECT_NEAR(g->lines[1]->start->station, 1361.79938780, 1e-7);
        EXPECT_NEAR(r.station, 1561.79938780, 1e-7);
        EXPECT_NEAR(r.east, 516.8917770490, 1e-7);
        EXPECT_NEAR(r.north, sense * 192.0905727208, 1e-7);
        EXPECT_NEAR(g->end_azimuth, sense > 0 ? 30.0 * kDeg : 2.0 * kPi - 30.0 * kDeg, 1e-12);
        d.FreeEditElements(g);
    }
}

TEST(SpiralGroup, RefusesMissingRadiusAndSpirals)
{
    RoadDesign d;
    AlignmentEditElement* g = SpiralGroup(0.0, 0.0, 300.0, 0.5, 10.0, 10.0);
    Running r;
    EXPECT_EQ(ComputeEditSpiralGroup(&d, g, &r.east, &r.north, &r.station, &r.azimuth), -3);
    EXPECT_EQ(r.station, 800.0);
    g->spiral_length = 60.0;
    g->arcs->radius = 0.0;
    EXPECT_EQ(ComputeEditSpiralGroup(&d, g, &r.east, &r.north, &r.station, &r.azimuth), -1);
    d.FreeEditElements(g);
}

TEST(SpiralGroup, TangentLengthsOfUnequalSpiralsTurnEitherWay)
{
    // Ls1 = 60, Ls2 = 120 into R = 300, Δ = 40°: T1 141.6924155, T2 167.5086382 either way, the
    // right turn measured like its mirror image.
    RoadDesign d;
    for (const double sense : {1.0, -1.0})
    {
        AlignmentEditElement* g = SpiralGroup(60.0, 120.0, 300.0, sense * 40.0 * kDeg, 50.0, 50.0);
        Running r;
        ASSERT_EQ(ComputeEditSpiralGroup(&d, g, &r.east, &r.north, &r.station, &r.azimuth), 1);
        d.UpdateEditElementValues(g, 1);
        EXPECT_NEAR(g->spiral_length, 60.0, 1e-9);
        EXPECT_NEAR(g->end_radius, 120.0, 1e-9);
        EXPECT_NEAR(g->turn_direction, sense * 40.0 * kDeg, 1e-12);
        EXPECT_NEAR(g->entry_tangent_length, 141.6924155268669, 1e-6) << sense;
        EXPECT_NEAR(g->exit_tangent_length, 167.50863821218104, 1e-6) << sense;
        EXPECT_EQ(g->lines[0]->fixed_azimuth, 0);
        d.FreeEditElements(g);
    }
}

TEST(SpiralGroup, CenterlineFileImportsAsEditListAndWritesBack)
{
    TempRoadFolder dir;
    RoadDesign d;
    const String path = ToString(std::string(ZYVANT_TEST_DATA) + "/spiral-road.cl");
    double last[2] = {0.0, 0.0};
    // Loading twice into one design replaces the first list (the sanitizer sees any leak).
    ASSERT_EQ(d.LoadCenterlineAsEditElements(path, 1, 1, last), 0);
    ASSERT_EQ(d.LoadCenterlineAsEditElements(path, 1, 1, last), 0);
    EXPECT_NEAR(last[0], 516.8917770490, 1e-9);
    EXPECT_NEAR(last[1], 192.0905727208, 1e-9);
    const AlignmentEditElement* g = d.m_edit_elements;
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->kind, 3);
    EXPECT_EQ(g->next, nullptr);
    EXPECT_NEAR(g->spiral_length, 100.0, 1e-6);
    EXPECT_NEAR(g->end_radius, 100.0, 1e-6);
    EXPECT_NEAR(g->turn_direction, 30.0 * kDeg, 1e-8);
    EXPECT_NEAR(g->entry_tangent_length, 184.18114544158416, 1e-4);
    EXPECT_STREQ(g->lines[0]->end->id.GetNameChars(), "TS1");
    EXPECT_STREQ(g->arcs->centre->id.GetNameChars(), "CC1");

    // Written as a centerline file and imported again, the group keeps its points.
    d.m_edit_start[0] = 800.0;
    d.m_edit_start[1] = 0.0;
    d.m_edit_start[2] = -200.0;
    const std::string out = dir.Path() + "/written.cl";
    ASSERT_EQ(d.WriteCenterline(ToString(out), nullptr), 0);
    RoadDesign again;
    ASSERT_EQ(again.LoadCenterlineAsEditElements(ToString(out), 1, 1, nullptr), 0);
    const AlignmentEditElement* h = again.m_edit_elements;
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->kind, 3);
    EXPECT_NEAR(h->arcs->start->east, 99.90004628561398, 1e-6);
    EXPECT_NEAR(h->lines[1]->start->north, 92.0905727208, 1e-6);
    EXPECT_NEAR(h->lines[1]->end->east, 516.8917770490, 1e-6);
}

TEST(SpiralGroup, EquationStationThroughTheFirstEquationsOnly)
{
    RoadDesign d;
    StationEquation second{2000.0, 2500.0, nullptr};
    StationEquation first{1000.0, 1100.0, &second};
    EXPECT_EQ(d.EquationStationLimited(2200.0, &first, 0), 2200.0);
    EXPECT_NEAR(d.EquationStationLimited(1500.0, &first, 1), 1600.0, 1e-9);
    EXPECT_NEAR(d.EquationStationLimited(2200.0, &first, 1), 2300.0, 1e-9);
    EXPECT_NEAR(d.EquationStationLimited(2200.0, &first, 2), d.EquationStation(2200.0, &first, 0), 1e-9);
}
