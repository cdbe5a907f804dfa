// The sample road under data/sample-road (a centerline with a spiral group turning right, a
// profile with a symmetrical and an unsymmetrical vertical curve, a divided template with a median
// either side of the centre whose lanes widen through a transition, and a superelevated curve)
// against the values that tests/checks/sample_road.py computes independently from the same files
// (expected.txt, written by that script).

#include "RoadTestFiles.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const std::string kFolder = std::string(ZYVANT_TEST_DATA) + "/sample-road/";

struct ExpectedPoint
{
    double offset;
    double elevation;
    std::string code;
};

struct ExpectedSection
{
    double station = 0.0;
    double east = 0.0, north = 0.0, dirEast = 0.0, dirNorth = 0.0, elevation = 0.0;
    std::vector<ExpectedPoint> points;
};

struct ExpectedProjection
{
    double east, north, station, offset;
};

struct SampleRoad : ::testing::Test
{
    RoadDesign design;
    std::vector<ExpectedSection> sections;
    std::vector<ExpectedProjection> projections;

    void SetUp() override
    {
        int status = -1;
        design.m_centerline = design.LoadCenterline(&status, ToString(kFolder + "sample.cl"), 0);
        ASSERT_EQ(status, 0);
        ASSERT_NE(design.m_centerline, nullptr);
        design.m_start_station = design.m_centerline->station;
        ASSERT_EQ(design.BuildCenterlinePoints(1), 0);
        design.RestationPointLists();
        design.m_profile = design.ReadProfileFile(&status, ToString(kFolder + "sample.pro"), 0, String());
        ASSERT_EQ(status, 0);
        ASSERT_EQ(design.LoadTemplate(ToString(kFolder + "sample.tpl")), 0);
        ASSERT_EQ(design.LoadTransitions(ToString(kFolder + "sample.tpl")), 0);
        ASSERT_EQ(design.LoadSuperelevation(ToString(kFolder + "sample.sup")), 0);

        std::ifstream in(kFolder + "expected.txt");
        ASSERT_TRUE(in.good());
        std::string line;
        while (std::getline(in, line))
        {
            std::istringstream f(line);
            std::string kind;
            f >> kind;
            if (kind == "SECTION")
            {
                ExpectedSection s;
                f >> s.station >> s.east >> s.north >> s.dirEast >> s.dirNorth >> s.elevation;
                sections.push_back(s);
            }
            else if (kind == "POINT")
            {
                ExpectedPoint p;
                f >> p.offset >> p.elevation >> p.code;
                sections.back().points.push_back(p);
            }
            else if (kind == "STAOFF")
            {
                ExpectedProjection p;
                f >> p.east >> p.north >> p.station >> p.offset;
                projections.push_back(p);
            }
        }
        ASSERT_FALSE(sections.empty());
        ASSERT_FALSE(projections.empty());
    }
};
} // namespace

TEST_F(SampleRoad, CentrelineAndProfileAtTheCheckedStations)
{
    for (const ExpectedSection& s : sections)
    {
        double dir[2], pt[3];
        ASSERT_EQ(
            design.PointAtStation(design.m_centerline_points, design.m_start_station, s.station, dir, pt), 1);
        // Spirals are walked as chords of about 2 m: a few millimetres at most.
        EXPECT_NEAR(pt[0], s.east, 3e-3) << s.station;
        EXPECT_NEAR(pt[1], s.north, 3e-3) << s.station;
        EXPECT_NEAR(std::hypot(dir[0], dir[1]), 1.0, 1e-9);
        // The direction given is the right-hand normal of the direction of travel.
        EXPECT_NEAR(dir[0], s.dirNorth, 2e-3) << s.station;
        EXPECT_NEAR(dir[1], -s.dirEast, 2e-3) << s.station;
        EXPECT_NEAR(design.GetProfileElevation(s.station, design.m_profile, 0.0), s.elevation, 1e-9)
            << s.station;
    }
}

TEST_F(SampleRoad, CrossSectionsMatchTheIndependentComputation)
{
    for (const ExpectedSection& s : sections)
    {
        SectionItem* items = design.ComputeCrossSection(1, s.station, 0.0, 0.0, 1, 0, 0);
        std::vector<ExpectedPoint> got;
        for (const SectionItem* i = items; i; i = i->next)
            if (i->kind == kSectionPointItem && i->next && i->next->text)
                got.push_back({-i->offset, i->elevation, i->next->text});
        RoadDesign::FreeSectionItems(&items);
        ASSERT_EQ(got.size(), s.points.size()) << s.station;
        for (std::size_t k = 0; k < got.size(); ++k)
        {
            EXPECT_NEAR(got[k].offset, s.points[k].offset, 1e-9) << s.station << " " << k;
            EXPECT_NEAR(got[k].elevation, s.points[k].elevation, 1e-9) << s.station << " " << k;
            EXPECT_EQ(got[k].code, s.points[k].code) << s.station << " " << k;
        }
    }
}

TEST_F(SampleRoad, StationAndOffsetOfScatteredPoints)
{
    for (const ExpectedProjection& p : projections)
    {
        const double point[2] = {p.east, p.north};
        const double offset = design.StationOffsetOfPoint(design.m_centerline_points, point, kRoadUnset);
        EXPECT_NEAR(offset, p.offset, 5e-3) << p.east << "," << p.north;
        EXPECT_NEAR(design.m_start_station + design.m_distance_along, p.station, 5e-3)
            << p.east << "," << p.north;
        design.ResetCache(true, true, true);
    }
}
