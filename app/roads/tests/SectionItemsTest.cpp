#include "roads/design/RoadDesign.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
struct Pt
{
    double offset; // positive left, as in computed sections
    double elevation;
    const char* code;
};

SectionItem* Items(const std::vector<Pt>& points)
{
    SectionItem* head = nullptr;
    SectionItem** link = &head;
    for (const Pt& p : points)
    {
        auto* item = new SectionItem{};
        item->kind = kSectionPointItem;
        item->offset = p.offset;
        item->elevation = p.elevation;
        item->value = 0.25;
        *link = item;
        link = &item->next;
        auto* code = new SectionItem{};
        code->kind = kSectionCodeItem;
        code->text = new char[std::strlen(p.code) + 1];
        std::strcpy(code->text, p.code);
        *link = code;
        link = &code->next;
    }
    return head;
}
} // namespace

TEST(SectionItems, StationKindOfCodeTakesDigitsInPriorityOrder)
{
    const std::pair<int, int> cases[] = {{303000, 9}, {500000, 2}, {0, -1},   {1001, 17}, {-5, -1},
                                         {100000, 0}, {100, 14},   {200, 15}, {10000, 5}, {10, 16}};
    for (auto [code, kind] : cases)
        EXPECT_EQ(StationKindOfCode(code), kind) << code;
}

TEST(SectionItems, PipePointCodesGiveSizeAndPlainCode)
{
    struct Case
    {
        const char* text;
        int result;
        double size;
        const char* plain;
    } cases[] = {{"POINT-PIPE-0.6000-STORM", 1, 0.6, "STORM"},
                 {"POINT-PIPE-0.0000-X", 0, 0.0, "X"},
                 {"POINT-PIPE-0.3", 1, 0.3, ""},
                 {"EOP", 0, -1.0, "EOP"},
                 {"POINT-PIPE-", 0, -1.0, "POINT-PIPE-"}};
    for (const Case& c : cases)
    {
        char text[64];
        std::strcpy(text, c.text);
        double size = -1.0;
        EXPECT_EQ(ParsePipePointCode(text, &size), c.result) << c.text;
        EXPECT_NEAR(size, c.size, 1e-12) << c.text;
        EXPECT_STREQ(text, c.plain);
    }
}

TEST(SectionItems, UnsizedPipeClearsEveryFlag)
{
    SectionPoint sized, unsized;
    sized.value = 0.5;
    unsized.value = 0.0;
    RoadListNode third, second, first;
    third.station = 30.0;
    second.has_pipes = first.has_pipes = 1;
    second.points = &unsized;
    second.next = &third;
    first.points = &sized;
    first.next = &second;
    ClearUnsizedPipeFlags(&first);
    EXPECT_EQ(first.has_pipes, 0);
    EXPECT_EQ(second.has_pipes, 0);
    second.points = &sized;
    first.has_pipes = second.has_pipes = 1;
    ClearUnsizedPipeFlags(&first);
    EXPECT_EQ(first.has_pipes, 1);
}

TEST(SectionItems, ShapePointsMirrorItemsAndElevationsMove)
{
    SectionItem* items = Items({{5.0, 10.0, "LEOP"}, {0.0, 10.1, "CL"}, {-5.0, 10.0, "REOP"}});
    ShiftSectionItemElevations(items, 0.5);
    SectionShapePoint* head = nullptr;
    SectionShapePoint* tail = nullptr;
    SectionItemsToShapePoints(&head, &tail, items);
    ASSERT_NE(head, nullptr);
    EXPECT_DOUBLE_EQ(head->offset, -5.0);
    EXPECT_DOUBLE_EQ(head->elevation, 10.5);
    EXPECT_STREQ(head->code, "LEOP");
    EXPECT_DOUBLE_EQ(tail->offset, 5.0);
    EXPECT_STREQ(tail->code, "REOP");
    EXPECT_EQ(head->next->next, tail);

    // Section points take the elevations of the items at equal offsets as the items store them;
    // the cursor never goes back.
    SectionPoint a, b, c;
    a.offset = -5.0;
    b.offset = 0.0;
    c.offset = 5.0;
    a.next = &b;
    b.next = &c;
    ApplySectionItemElevations(&a, &b, items);
    EXPECT_DOUBLE_EQ(a.elevation, 10.5); // the item stored at -5
    EXPECT_DOUBLE_EQ(b.elevation, 0.0);  // its item lies before the cursor
    EXPECT_DOUBLE_EQ(c.elevation, 0.0);  // past the last point visited
    FreeSectionShapePoints(head);
    RoadDesign::FreeSectionItems(&items);
    EXPECT_EQ(items, nullptr);
}

TEST(SectionItems, FilletCentreInsideTheCorner)
{
    const double b[2] = {0, 0}, a[2] = {-10, 0}, c[2] = {0, -10};
    double centre[2] = {};
    ASSERT_EQ(FilletCentre(nullptr, centre, a, b, c, 2.0), 1);
    EXPECT_NEAR(centre[0], -2.0, 1e-9);
    EXPECT_NEAR(centre[1], -2.0, 1e-9);
    ASSERT_EQ(FilletCentre(nullptr, centre, c, b, a, 2.0), 1); // the other turning sense
    EXPECT_NEAR(centre[0], -2.0, 1e-9);
    EXPECT_NEAR(centre[1], -2.0, 1e-9);
    EXPECT_EQ(FilletCentre(nullptr, centre, a, b, c, 12.0), 0); // tangent longer than the legs
    const double d[2] = {10, 0};
    EXPECT_EQ(FilletCentre(nullptr, centre, a, b, d, 2.0), 0); // in line
}

TEST(SectionItems, FindShapePointByCodeOrOffset)
{
    SectionItem* items =
        Items({{5.0, 10.0, "LEOP"}, {0.0, 10.1, "CL"}, {-5.0, 10.0, "REOP"}, {-8.0, 9.0, "RDITCH"}});
    SectionShapePoint *head = nullptr, *tail = nullptr;
    SectionItemsToShapePoints(&head, &tail, items);
    // Offsets here are negative left: REOP lies right (+5).
    EXPECT_EQ(FindSectionShapePoint(nullptr, head, 1.0, 0, "EOP", '2', '1')->offset, 5.0);
    EXPECT_EQ(FindSectionShapePoint(nullptr, head, 1.0, 0, "ditch", '4', '1'), nullptr);
    EXPECT_EQ(FindSectionShapePoint(nullptr, head, 1.0, 0, "rditch", '4', '1')->offset, 8.0);
    EXPECT_EQ(FindSectionShapePoint(nullptr, head, -1.0, 0, "EOP", '1', '1')->offset, -5.0);
    EXPECT_EQ(FindSectionShapePoint(nullptr, head, 1.0, 0, "EOP", '4', '1'), nullptr);
    const SectionShapePoint* centre = FindSectionShapePoint(nullptr, head, 1.0, 0, "CURB", '3', '1');
    ASSERT_NE(centre, nullptr);
    EXPECT_STREQ(centre->code, "CL");
    EXPECT_STREQ(FindSectionShapePoint(nullptr, head, 5.0004, 0, nullptr, '0', '1')->code, "REOP");
    EXPECT_EQ(FindSectionShapePoint(nullptr, head, 5.0, 9.0, nullptr, '0', '0'), nullptr);
    EXPECT_STREQ(FindSectionShapePoint(nullptr, head, 5.0, 10.0, "", '0', '0')->code, "REOP");
    FreeSectionShapePoints(head);
    RoadDesign::FreeSectionItems(&items);
}

TEST(SectionItems, ElevationAtOffsetNamesTheEndUsed)
{
    SectionItem* items = Items({{5.0, 10.0, "LEOP"}, {0.0, 11.0, "CL"}, {-5.0, 10.0, "REOP"}});
    SectionShapePoint *head = nullptr, *tail = nullptr;
    SectionItemsToShapePoints(&head, &tail, items);
    const SectionShapePoint *before = nullptr, *after = nullptr;
    int status = 9;
    EXPECT_DOUBLE_EQ(ShapeElevationAtOffset(nullptr, head, -2.5, &before, &after, &status, 0, 0), 10.5);
    EXPECT_EQ(before, head);
    EXPECT_EQ(after, head->next);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(ShapeElevationAtOffset(nullptr, head, 9.0, &before, &after, &status, 0, 0), 10.0);
    EXPECT_EQ(before, tail);
    EXPECT_EQ(after, nullptr);
    EXPECT_DOUBLE_EQ(ShapeElevationAtOffset(nullptr, head, -9.0, &before, &after, &status, 0, 0), 10.0);
    EXPECT_EQ(after, head);
    EXPECT_EQ(before, nullptr);
    EXPECT_DOUBLE_EQ(ShapeElevationAtOffset(nullptr, head, 0.0, &before, &after, &status, 0, 0), 11.0);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(before, head->next);
    EXPECT_DOUBLE_EQ(ShapeElevationAtOffset(nullptr, head, 2.0, &before, &after, &status, 1, 2), kRoadUnset);
    EXPECT_EQ(status, -1);
    EXPECT_DOUBLE_EQ(ShapeElevationAtOffset(nullptr, nullptr, 2.0, &before, &after, &status, 0, 0),
                     kRoadUnset);

    EXPECT_DOUBLE_EQ(ItemElevationAtOffset(nullptr, items, 2.5, &status), 10.5);
    EXPECT_EQ(status, 0);
    // Items run from the left end (positive offsets): 7 lies before the first, -7 beyond the last.
    EXPECT_DOUBLE_EQ(ItemElevationAtOffset(nullptr, items, 7.0, &status), 10.0);
    EXPECT_EQ(status, -1);
    EXPECT_DOUBLE_EQ(ItemElevationAtOffset(nullptr, items, -7.0, &status), 10.0);
    EXPECT_EQ(status, 1);
    FreeSectionShapePoints(head);
    RoadDesign::FreeSectionItems(&items);
}

TEST(SectionItems, SlopeStakeTextsFromSectionOrFixedRatios)
{
    RoadDesign design;
    // Left half of a section in fill: the outer point 4 out and 2 down from the hinge.
    SectionItem* items = Items({{10.0, 98.0, "LTOE"}, {6.0, 100.0, "LHINGE"}, {0.0, 100.1, "CL"}});
    const SlopeStakeLabels labels{"C", "F", "S", "H", "E"};
    std::string slope, distance, shortText;
    char side = 'x';
    // Level with the hinge: the position's ratio shows as 999.9.
    double r = SlopeStakeTexts(&design, slope, distance, labels, items, 9.0, 100.0, &shortText, 1, &side);
    EXPECT_DOUBLE_EQ(r, 2.0);
    EXPECT_EQ(slope, "S F2.000:1 E 100.000");
    EXPECT_EQ(distance, "F0.000@999.900:1 H 3.000");
    EXPECT_EQ(shortText, "+2.000:1");
    EXPECT_EQ(side, '0');

    // Stored-section mode: the fixed ratios, whatever the section's own slope.
    design.m_section_mode = 1;
    design.m_default_cut_ratio = 1.5;
    r = SlopeStakeTexts(&design, slope, distance, labels, items, 8.0, 101.0, &shortText, 1, &side);
    EXPECT_DOUBLE_EQ(r, -1.5);
    EXPECT_EQ(slope, "S C1.500:1 E 100.000");
    EXPECT_EQ(distance, "C1.000@2.000:1 H 2.000");
    EXPECT_EQ(shortText, "-1.500:1");

    SectionItem* one = Items({{1.0, 1.0, "X"}});
    EXPECT_DOUBLE_EQ(SlopeStakeTexts(&design, slope, distance, labels, one, 1.0, 1.0, nullptr, 0, &side),
                     kRoadUnset);
    RoadDesign::FreeSectionItems(&one);
    RoadDesign::FreeSectionItems(&items);
}
