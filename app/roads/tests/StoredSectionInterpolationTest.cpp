#include "roads/design/RoadDesign.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
struct Pt
{
    double offset;
    double elevation;
    const char* code;
};

RoadListNode* Section(double station, std::vector<Pt> points, RoadListNode* next = nullptr)
{
    RoadListNode* s = NewRoadListNode(station);
    for (const Pt& p : points)
        s->points = AppendPoint(nullptr, s->points, NewSectionPoint(p.offset, p.elevation, p.code));
    s->next = next;
    return s;
}

std::vector<Pt> Points(const RoadListNode* s, std::vector<std::string>& codes)
{
    std::vector<Pt> out;
    codes.clear();
    for (const SectionPoint* p = s->points; p; p = p->next)
        codes.push_back(p->code);
    int i = 0;
    for (const SectionPoint* p = s->points; p; p = p->next)
        out.push_back({p->offset, p->elevation, codes[i++].c_str()});
    return out;
}

struct Stored : ::testing::Test
{
    RoadDesign design;
    RoadListNode* sections = nullptr;
    void TearDown() override { FreeSectionList(&design, sections); }
    const RoadListNode* At(double station, int byPosition = 0)
    {
        design.m_temp_section = nullptr;
        sections = design.InterpolateStoredSection(station, sections, byPosition);
        return design.m_temp_section;
    }
};
} // namespace

TEST_F(Stored, CodedPointsPairAndOthersAreLeftOut)
{
    sections = Section(0.0, {{-6, 100, "EP"}, {0, 101, "CL"}},
                       Section(20.0, {{-7, 102, "EP"}, {0, 103, "CL"}, {5, 99, "NEW"}}));
    const RoadListNode* n = At(5.0);
    ASSERT_NE(n, nullptr);
    std::vector<std::string> codes;
    const std::vector<Pt> p = Points(n, codes);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(p[0].offset, -6.25, 1e-12);
    EXPECT_NEAR(p[0].elevation, 100.5, 1e-12);
    EXPECT_EQ(codes, (std::vector<std::string>{"EP", "CL"}));
    EXPECT_EQ(sections->next, n);
}

TEST_F(Stored, UncodedSectionsPairByPosition)
{
    sections = Section(
        0.0, {{-9, 10, ""}, {-6, 10, ""}, {-3, 10, ""}, {0, 10, ""}, {3, 10, ""}, {6, 10, ""}, {9, 10, ""}},
        Section(10.0, {{-10, 20, ""},
                       {-7, 20, ""},
                       {-4, 20, ""},
                       {0, 20, ""},
                       {4, 20, ""},
                       {7, 20, ""},
                       {10, 20, ""}}));
    const RoadListNode* n = At(5.0, 1);
    std::vector<std::string> codes;
    const std::vector<Pt> p = Points(n, codes);
    ASSERT_EQ(p.size(), 7u);
    const double offsets[] = {-9.5, -6.5, -3.5, 0, 3.5, 6.5, 9.5};
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_NEAR(p[i].offset, offsets[i], 1e-12);
        EXPECT_NEAR(p[i].elevation, 15.0, 1e-12);
        EXPECT_EQ(codes[i], "");
    }
    for (const RoadListNode* s : {sections, sections->next->next})
        for (const SectionPoint* q = s->points; q; q = q->next)
            EXPECT_STREQ(q->code, "");
}

TEST_F(Stored, DifferentCountsTakeTheGroundAtOwnOffsets)
{
    sections =
        Section(0.0, {{-6, 10, ""}, {-3, 10, ""}, {0, 10, ""}}, Section(10.0, {{-8, 20, ""}, {0, 20, ""}}));
    const RoadListNode* n = At(5.0, 1);
    std::vector<std::string> codes;
    const std::vector<Pt> p = Points(n, codes);
    ASSERT_EQ(p.size(), 4u); // -8, -6, -3 and 0, each at the ground between the sections
    EXPECT_EQ(p[0].offset, -8.0);
    EXPECT_NEAR(p[0].elevation, 15.0, 1e-12);
    EXPECT_EQ(p[2].offset, -3.0);
}

TEST_F(Stored, UtilitySectionsPairByTheirFirstWord)
{
    sections = Section(0.0, {{-4, 95, "SEWER,A"}}, Section(10.0, {{-2, 97, "SEWER,B"}}));
    sections->has_pipes = 1;
    sections->next->points->value = 0.6;
    const RoadListNode* n = At(5.0);
    ASSERT_NE(n->points, nullptr);
    EXPECT_STREQ(n->points->code, "SEWER");
    EXPECT_NEAR(n->points->offset, -3.0, 1e-12);
    EXPECT_NEAR(n->points->value, 0.6, 1e-12);
    EXPECT_STREQ(sections->points->code, "SEWER,A");
}

TEST_F(Stored, ProfileSagAndStoredRange)
{
    sections = Section(0.0, {{0, 100, "CL"}}, Section(20.0, {{0, 100, "CL"}}));
    design.m_section_profile = new ProfilePoint{0.0, 100.0, 0, 0, 0, nullptr};
    design.m_section_profile->next = new ProfilePoint{10.0, 90.0, 0, 0, 0, nullptr};
    design.m_section_profile->next->next = new ProfilePoint{20.0, 100.0, 0, 0, 0, nullptr};
    design.m_sections_follow_profile = '1';
    const RoadListNode* n = At(5.0);
    ASSERT_NE(n->points, nullptr);
    EXPECT_NEAR(n->points->elevation, 95.0, 1e-9);

    design.m_sections_within_range = 1;
    n = At(30.0);
    EXPECT_EQ(n->points, nullptr);
    design.m_sections_within_range = 0;
    n = At(-5.0);
    ASSERT_EQ(n, sections);
    EXPECT_STREQ(n->points->code, "");
    EXPECT_EQ(n->points->elevation, 100.0);
}
