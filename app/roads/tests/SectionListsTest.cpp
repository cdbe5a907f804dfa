#include "roads/design/RoadDesign.h"

#include <cstdio>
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

SectionPoint* Points(const std::vector<Pt>& points)
{
    SectionPoint* head = nullptr;
    for (const Pt& p : points)
        head = AppendPoint(nullptr, head, NewSectionPoint(p.offset, p.elevation, p.code));
    return head;
}

std::string Written(const RoadListNode* sections, int mode)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* f = open_memstream(&buffer, &size);
    WriteSectionListing(f, sections, mode);
    std::fclose(f);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

std::vector<double> Offsets(const SectionPoint* p)
{
    std::vector<double> out;
    for (; p; p = p->next)
        out.push_back(p->offset);
    return out;
}
} // namespace

TEST(SectionLists, ListingSplitsSidesAndDropsRepeats)
{
    RoadListNode* s = NewRoadListNode(1200.0);
    s->source = 1;
    s->points = Points({{-5, 100, "LEOP"},
                        {-2, 100.05, "L1"},
                        {-2.0004, 100.0496, "L1"},
                        {0, 100.1, "CL"},
                        {2, 100, "PIPE"},
                        {3, 100.05, "REOP"}});
    // The third point rounds to the second and is written once.
    EXPECT_EQ(Written(s, 0), "STATION\n1200.000\nSTART 0.00000 0.00000\nL\n  5.000  100.000  LEOP\n"
                             "  2.000  100.050  L1\nSTART\nR\n  0.000  100.100  CL\n  2.000  100.000  PIPE\n"
                             "  3.000  100.050  REOP\n");
    // Mode 1 keeps a code with I second among the left points only while they run.
    FreeSectionPoints(s->points);
    s->points = Points({{-5, 100, "LEOP"}, {2, 100, "PIPE"}, {3, 100.05, "REOP"}});
    s->has_pipes = 1;
    s->points->value = 0.6;
    EXPECT_EQ(Written(s, 1),
              "STATION\n1200.000\nSTART 0.00000 0.00000\nL\n  5.000  100.000  POINT-PIPE-0.6000-LEOP\n"
              "  2.000  100.000  POINT-PIPE-0.0000-PIPE\nSTART\nR\n"
              "  3.000  100.050  POINT-PIPE-0.0000-REOP\n");
    s->source = 0;
    EXPECT_EQ(Written(s, 0), "");
    FreeSectionList(nullptr, s);
}

TEST(SectionLists, ClosedLeftSideInModeTwo)
{
    RoadListNode* s = NewRoadListNode(10.0);
    s->source = 1;
    s->points = Points({{-5, 1, "A"}, {-4, 2, "B"}, {-5, 1, "A"}, {3, 1, "C"}});
    EXPECT_EQ(Written(s, 2),
              "STATION\n10.000\nSTART 0.00000 0.00000\nL\n  5.000  1.000  A\n  4.000  2.000  B\n"
              "START\nR\n  3.000  1.000  C\n");
    FreeSectionList(nullptr, s);
}

TEST(SectionLists, PointListOperations)
{
    SectionPoint* list = Points({{0, 10, "A"}, {1, 11, "B"}, {2, 12, "C"}});
    SectionPoint* extra = NewSectionPoint(1, 20, "X");
    list = InsertPointByOffset(nullptr, list, extra);
    EXPECT_EQ(list->next->next, extra);
    EXPECT_EQ(extra->previous->offset, 1.0);
    EXPECT_STREQ(extra->next->code, "C");
    list = InsertPointByOffset(nullptr, list, NewSectionPoint(-1, 9, "F"));
    EXPECT_EQ(Offsets(list), (std::vector<double>{-1, 0, 1, 1, 2}));

    struct Case
    {
        double offset;
        double elevation;
    } cases[] = {{-3, 9}, {5, 12}, {-0.5, 9.5}, {1, 11}, {1.5, 16}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ElevationAtOffset(nullptr, list, c.offset), c.elevation) << c.offset;
    EXPECT_DOUBLE_EQ(ElevationAtOffset(nullptr, nullptr, 1.0), -kRoadUnset);

    SectionPoint* copy = CopySectionPoints(nullptr, list);
    copy = ReversePoints(nullptr, copy);
    EXPECT_EQ(Offsets(copy), (std::vector<double>{2, 1, 1, 0, -1}));
    FreeSectionPoints(copy);

    double out[2];
    EXPECT_EQ(FindSidePoint(nullptr, list, 1.0, 0, nullptr, out), nullptr);
    EXPECT_EQ(out[0], 2.0);
    EXPECT_EQ(FindSidePoint(nullptr, list, -1.0, 2, "B", out), list->next->next);
    EXPECT_EQ(FindSidePoint(nullptr, list, 1.0, 2, "A", out), list->next);
    EXPECT_EQ(FindSidePoint(nullptr, list, -1.0, 2, "Q", out), nullptr);
    EXPECT_EQ(out[0], -1.0);
    FreeSectionPoints(list);

    // Codes longer than their field are cut at its end.
    SectionPoint* longCode = NewSectionPoint(0, 0, std::string(100, 'x').c_str());
    EXPECT_EQ(std::string(longCode->code).size(), 35u);
    delete longCode;
}

TEST(SectionLists, AddSectionPointBySide)
{
    RoadDesign design;
    SectionPoint *l = nullptr, *r = nullptr;
    RoadListNode* s = NewSymmetricSection(&design, 100.0, 1.0, 5.0, "G", &l, &r);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(l->offset, -1.0);
    EXPECT_EQ(r->elevation, 5.0);
    design.m_current_section = s;
    design.m_current_side = 0;
    design.AddSectionPoint(1.0, 0.0, 0.0, 0.0, 0.0, "AFTER");
    design.m_current_side = -1;
    design.AddSectionPoint(-9.0, 0.0, 0.0, 0.0, 0.0, "FRONT");
    design.m_current_side = 1;
    design.AddSectionPoint(9.0, 0.0, 0.0, 0.0, 0.0, "END");
    design.m_current_side = 5;
    design.AddSectionPoint(3.0, 0.0, 0.0, 0.0, 0.0, "DROPPED");
    EXPECT_EQ(Offsets(s->points), (std::vector<double>{-9, -1, 1, 1, 9}));
    EXPECT_STREQ(s->points->next->next->next->code, "AFTER");
    FreeSectionList(&design, s);
}

TEST(SectionLists, SubgradeOffsetFromATable)
{
    RoadDesign design;
    Subgrade first, second, own;
    first.offset_value = 0.5;
    second.offset_value = 0.25;
    first.next = &second;
    own.offset_value = 2.0;
    AlignmentPoint b{100.0, 3.0, 0.0, 0.0, 2, nullptr};
    AlignmentPoint a{0.0, 1.0, 0.0, 0.0, 2, &b};
    double value = -1, offset = -1;
    design.GetSubgradeOffsetAtStation(&a, 50.0, &value, &offset, &own, &first);
    EXPECT_DOUBLE_EQ(value, 2.0);
    EXPECT_DOUBLE_EQ(offset, 2.0 + 2.0 - 0.25); // less the second layer's offset
    design.GetSubgradeOffsetAtStation(&a, -5.0, &value, &offset, &own, &first);
    EXPECT_DOUBLE_EQ(value, 0.0);
    EXPECT_DOUBLE_EQ(offset, 2.0);
    design.GetSubgradeOffsetAtStation(&a, 150.0, &value, &offset, &own, &first);
    EXPECT_DOUBLE_EQ(offset, 2.0);
    first.next = nullptr;
}
