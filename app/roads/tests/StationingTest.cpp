#include "RoadTestFiles.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
StationEquation* Equations(std::initializer_list<std::pair<double, double>> pairs)
{
    StationEquation* list = nullptr;
    RoadDesign d;
    for (const auto& p : pairs)
        d.SetStationEquation(p.first, p.second, &list);
    return list;
}

std::vector<double> Values(SlopeValueNode* list)
{
    std::vector<double> out;
    for (SlopeValueNode* n = list; n; n = n->next)
        out.push_back(n->value);
    FreeNodeList(nullptr, &list);
    return out;
}
} // namespace

TEST(StationEquations, DisplayedStationsBothWays)
{
    RoadDesign d;
    StationEquation* eq = Equations({{1000, 1200}, {1500, 1300}});
    struct Case
    {
        double internal;
        int chained;
        double shown;
    } cases[] = {
        {900, 1, 900}, {1100, 1, 1300}, {1300, 1, 1300}, {1300, 0, 1500}, {1500, 0, 1700}, {1600, 0, 1400},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(d.EquationStation(c.internal, eq, c.chained), c.shown)
            << c.internal << " " << c.chained;

    // A displayed station in the overlap of two regions stands for two internal stations, and
    // each of them shows as that station again.
    const std::vector<double> internal = Values(d.InternalStationsOf(1300, eq, 1));
    ASSERT_EQ(internal.size(), 2u);
    EXPECT_DOUBLE_EQ(internal[0], 1100);
    EXPECT_DOUBLE_EQ(internal[1], 1300);
    for (double s : internal)
        EXPECT_DOUBLE_EQ(d.EquationStation(s, eq, 1), 1300);
    EXPECT_EQ(Values(d.InternalStationsOf(500, eq, 0)), std::vector<double>{500});
    FreeStationEquations(&eq);
}

TEST(StationEquations, ListOperations)
{
    RoadDesign d;
    StationEquation* eq = nullptr;
    EXPECT_EQ(d.SetStationEquation(2000, 2100, &eq), 0);
    EXPECT_EQ(d.SetStationEquation(1000, 1100, &eq), 0);
    EXPECT_EQ(d.SetStationEquation(3000, 3100, &eq), 1);
    EXPECT_EQ(d.SetStationEquation(1000, 1100, &eq), -2);
    EXPECT_EQ(d.SetStationEquation(1000, 1150, &eq), 0);
    EXPECT_DOUBLE_EQ(eq->ahead, 1150);
    StationEquation* copy = CopyStationEquations(eq, -1);
    EXPECT_EQ(StationEquationsDiffer(eq, copy), 0);
    StationEquation* two = CopyStationEquations(eq, 2);
    EXPECT_EQ(StationEquationsDiffer(eq, two), 1);
    FreeStationEquations(&eq);
    FreeStationEquations(&copy);
    FreeStationEquations(&two);
    EXPECT_EQ(eq, nullptr);
}

TEST(ChordDefinition, IntervalsAndConversions)
{
    RoadDesign d;
    d.SetStationInterval(200);
    EXPECT_DOUBLE_EQ(d.m_half_interval_less, 99.999);
    d.SetStationInterval(100);
    EXPECT_DOUBLE_EQ(d.m_half_interval_less, 49.99);
    // A radius of half the interval is measured with 49.99, so the chord angle stays defined.
    EXPECT_TRUE(std::isfinite(d.CurveLength(1, 50.0, 1.0)));

    // A curve of radius 500 turning 0.2 rad from station 1000: by chords of 100 it is
    // 0.2 / (2 asin(0.1)) * 100 long.
    int status = 0;
    d.m_centerline = RoadDesign::NewCenterlineElement(&status);
    d.m_centerline->station = 1000;
    d.m_centerline->radius = 500;
    d.m_centerline->curve_angle = 0.2;
    d.m_centerline->next = RoadDesign::NewCenterlineElement(&status);
    d.m_centerline->next->station = 1100;
    ChordStationNode* table = d.BuildChordTable();
    ASSERT_NE(table, nullptr);
    const double chord = 0.2 / (2.0 * std::asin(0.1)) * 100.0;
    EXPECT_NEAR(table->chord_length, chord, 1e-12);
    EXPECT_NEAR(d.ArcToChordStation(1100, table), 1000 + chord, 1e-9);
    EXPECT_NEAR(d.ArcToChordStation(1200, table), 1200 + chord - 100, 1e-9);
    for (double s : {950.0, 1030.0, 1100.0, 1250.0})
        EXPECT_NEAR(d.ChordToArcStation(d.ArcToChordStation(s, table), table), s, 1e-9) << s;
    FreeChordTable(&table);
    EXPECT_DOUBLE_EQ(d.ArcToChordStation(1234, nullptr), 1234);
}

TEST(CenterlineLoading, EquationLinesAndResults)
{
    TempRoadFolder dir;
    RoadDesign d;
    // Only equation lines: no elements, the equations are read.
    EXPECT_EQ(
        d.LoadCenterlineFile(ToString(dir.Write("eq.cl", "EQ,   1000.000000000000,   1100.000000000000\n")),
                             0, 1, 0, 100),
        10);
    ASSERT_NE(d.m_station_equations, nullptr);
    EXPECT_EQ(d.LoadCenterlineFile(String(), 0, 1, 0, 100), 10);

    // Angles with few decimals and equations with two: back stations are chained.
    RoadDesign chained;
    const std::string few = "A,0,L,0,0\nB,100,PC,0,100\nC,10.3000,R,500,100\nD,200,PT,50,190\n"
                            "EQ,1000.00,1100.00\nEQ,1500.00,2000.00\n0,0,L,0,0\n";
    EXPECT_EQ(chained.LoadCenterlineFile(ToString(dir.Write("few.cl", few)), 1, 1, 0, 100), 0);
    ASSERT_NE(chained.m_station_equations, nullptr);
    ASSERT_NE(chained.m_station_equations->next, nullptr);
    EXPECT_DOUBLE_EQ(chained.m_station_equations->next->back, 1400);
    // The writer's own form keeps them; a repeated back station keeps the later ahead station.
    RoadDesign own;
    const std::string mine = "A,0,L,0,0\nB,100,PC,0,100\nC,10.3000,R,500,100\nD,200,PT,50,190\n"
                             "EQ,   1000.000000000000,   1100.000000000000\n"
                             "EQ,   1500.000000000000,   2000.000000000000\n"
                             "EQ,   1500.000000000000,   2100.000000000000\n0,0,L,0,0\n";
    EXPECT_EQ(own.LoadCenterlineFile(ToString(dir.Write("own.cl", mine)), 0, 1, 1, 100), 0);
    ASSERT_NE(own.m_station_equations->next, nullptr);
    EXPECT_DOUBLE_EQ(own.m_station_equations->next->back, 1500);
    EXPECT_DOUBLE_EQ(own.m_station_equations->next->ahead, 2100);
    EXPECT_EQ(own.m_station_equations->next->next, nullptr);
    EXPECT_NE(own.m_chord_table, nullptr);
    EXPECT_EQ(own.m_use_station_equations, 1);
    // Without the chord option the table stays empty though the road has a curve.
    EXPECT_EQ(own.LoadCenterlineFile(ToString(dir.Path() + "/own.cl"), 0, 1, 0, 100), 0);
    EXPECT_EQ(own.m_chord_table, nullptr);

    // A general spiral cannot open a road: it has no start to run from.
    RoadDesign broken;
    EXPECT_EQ(broken.LoadCenterlineFile(ToString(dir.Write("sp.cl", "S,0,SP,0,0,100,0,1\nA,100,L,0,100\n")),
                                        0, 0, 0, 100),
              11);
    EXPECT_EQ(broken.LoadCenterlineFile(ToString(dir.Path() + "/missing.cl"), 0, 0, 0, 100), 6);
}
