#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
AlignmentPoint* Chain(std::initializer_list<std::pair<double, double>> points)
{
    AlignmentPoint* head = nullptr;
    AlignmentPoint* tail = nullptr;
    for (auto [e, n] : points)
        AppendAlignmentPoint(nullptr, &head, &tail, e, n, 0.0, 0.0, 1, 0);
    return head;
}

ProfilePoint* Grade(double z0, double z1000)
{
    auto* a = new ProfilePoint{0.0, z0, 0, 0, 0, nullptr};
    a->next = new ProfilePoint{1000.0, z1000, 0, 0, 0, nullptr};
    return a;
}

AlignmentFileEntry* Entry(AlignmentPoint* chain, ProfilePoint* profile)
{
    auto* e = new AlignmentFileEntry{};
    e->centerline_points = chain;
    e->profile = profile;
    return e;
}

struct Pt
{
    double offset;
    double elevation;
    const char* code;
};

RoadListNode* Section(double station, std::initializer_list<Pt> points, RoadListNode* next = nullptr)
{
    RoadListNode* s = NewRoadListNode(station);
    for (const Pt& p : points)
        s->points = AppendPoint(nullptr, s->points, NewSectionPoint(p.offset, p.elevation, p.code));
    s->next = next;
    return s;
}

// A divided road running east: edges 7 to each side, the left edge rising 1 %, the right level.
struct DividedRoad : ::testing::Test
{
    RoadDesign design;
    RoadListNode* sections = nullptr;

    void SetUp() override
    {
        design.m_centerline_points = Chain({{0, 0}, {1000, 0}});
        design.m_left_edge_alignment = Entry(Chain({{0, 7}, {1000, 7}}), nullptr);
        design.m_right_edge_alignment = Entry(Chain({{0, -7}, {1000, -7}}), nullptr);
        design.m_left_edge_profile = Entry(nullptr, Grade(100.0, 110.0));
        design.m_right_edge_profile = Entry(nullptr, Grade(100.0, 100.0));
        design.m_edge_mode = 1;
    }
    void TearDown() override { FreeSectionList(&design, sections); }
    void Stored(bool coded)
    {
        sections = Section(
            100.0,
            {{-7, 100.5, coded ? "LEOP" : ""}, {0, 101, coded ? "CL" : ""}, {7, 99.8, coded ? "REOP" : ""}},
            Section(200.0, {{-7, 101.5, coded ? "LEOP" : ""},
                            {0, 102, coded ? "CL" : ""},
                            {7, 99.6, coded ? "REOP" : ""}}));
    }
    void Expect(const RoadListNode* s, std::initializer_list<Pt> expected)
    {
        const SectionPoint* p = s->points;
        for (const Pt& e : expected)
        {
            ASSERT_NE(p, nullptr);
            EXPECT_NEAR(p->offset, e.offset, 1e-9);
            EXPECT_NEAR(p->elevation, e.elevation, 1e-9) << e.offset;
            EXPECT_STREQ(p->code, e.code);
            p = p->next;
        }
        EXPECT_EQ(p, nullptr);
    }
};
} // namespace

TEST_F(DividedRoad, CodedPointsKeepTheirDepthBelowTheEdgeProfiles)
{
    Stored(true);
    EXPECT_EQ(design.InterpolateDividedSection(150.0, sections), sections);
    ASSERT_NE(design.m_temp_section, nullptr);
    EXPECT_EQ(design.m_temp_section_prev, sections);
    EXPECT_EQ(sections->next, design.m_temp_section);
    EXPECT_EQ(design.m_temp_section->station, 150.0);
    Expect(design.m_temp_section, {{-7, 101.0, "LEOP"}, {0, 101.5, "CL"}, {7, 99.7, "REOP"}});
}

TEST_F(DividedRoad, UncodedSectionsAreAnchoredToTheEdgesAndLeftAsFound)
{
    Stored(false);
    design.InterpolateDividedSection(150.0, sections);
    ASSERT_NE(design.m_temp_section, nullptr);
    Expect(design.m_temp_section, {{-7, 101.5, ""}, {0, 101.5, ""}, {7, 100.0, ""}});
    for (const RoadListNode* s : {sections, sections->next->next})
        for (const SectionPoint* p = s->points; p; p = p->next)
            EXPECT_STREQ(p->code, "");
}

TEST_F(DividedRoad, SidesFollowTheEdgeAlignment)
{
    Stored(true);
    FreeAlignmentPoints(design.m_right_edge_alignment->centerline_points);
    design.m_right_edge_alignment->centerline_points = Chain({{0, -7}, {140, -9}, {280, -7}});
    design.InterpolateDividedSection(150.0, sections);
    ASSERT_NE(design.m_temp_section, nullptr);
    auto edge = [](double station)
    { return station < 140 ? 7 + 2 * station / 140 : 9 - 2 * (station - 140) / 140; };
    const double x = edge(150) - (edge(200) + (edge(100) - edge(200)) * 0.5);
    Expect(design.m_temp_section, {{-7, 101.0, "LEOP"}, {0, 101.5, "CL"}, {7 + x, 99.7, "REOP"}});
}

TEST_F(DividedRoad, StationsOnOrOutsideTheStoredSections)
{
    Stored(true);
    EXPECT_EQ(design.InterpolateDividedSection(199.9999995, sections), sections);
    EXPECT_EQ(design.m_temp_section, nullptr);

    RoadListNode* head = design.InterpolateDividedSection(50.0, sections);
    ASSERT_EQ(head, design.m_temp_section);
    EXPECT_EQ(head->next, sections);
    Expect(head, {{-7, 100.5, ""}, {0, 101, ""}, {7, 99.8, ""}});
    sections = head;

    design.InterpolateDividedSection(250.0, sections);
    EXPECT_EQ(design.m_temp_section_prev->station, 200.0);
    EXPECT_EQ(design.m_temp_section_prev->next, design.m_temp_section);
    Expect(design.m_temp_section, {{-7, 101.5, ""}, {0, 102, ""}, {7, 99.6, ""}});
}

TEST_F(DividedRoad, PointsAtOneOffsetAreSeparated)
{
    sections = Section(100.0, {{-7, 100.5, "LEOP"}, {2, 100, "WALL"}, {2, 99, "WALLB"}},
                       Section(200.0, {{-7, 101.5, "LEOP"}, {2, 100, "WALL"}, {2, 99, "WALLB"}}));
    design.InterpolateDividedSection(150.0, sections);
    ASSERT_NE(design.m_temp_section, nullptr);
    EXPECT_NEAR(design.m_temp_section->points->next->next->offset, 2.0001, 1e-12);
}
