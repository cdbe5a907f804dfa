#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
TemplateStep* StepChain(const std::vector<const char*>& texts)
{
    TemplateStep* head = nullptr;
    TemplateStep** link = &head;
    for (const char* t : texts)
    {
        TemplateStep* s = NewTemplateStep();
        if (t)
            SetHeapString(&s->text, t, false);
        *link = s;
        link = &s->next;
    }
    return head;
}

std::vector<std::string> Texts(const TemplateStep* s)
{
    std::vector<std::string> out;
    for (; s; s = s->next)
        out.push_back(s->text ? s->text : "-");
    return out;
}

AlignmentFileEntry* Entry(const char* name)
{
    auto* e = new AlignmentFileEntry{};
    SetHeapString(&e->name, name, false);
    return e;
}

TemplateLibraryEntry* LibraryEntry(TemplateStep* first, TemplateStep* second)
{
    auto* e = new TemplateLibraryEntry{};
    e->own_chains[0] = first;
    e->own_chains[1] = second;
    e->curbs = NewCurb();
    e->medians = new Median{};
    e->medians->grades = new MedianGrade{};
    e->left_surface = StepChain({nullptr, "EOP"});
    e->right_subgrades = NewSubgrade();
    return e;
}
} // namespace

TEST(TemplateSeries, FilterKeepsStepsTheCurrentSlotCanServeAndRestores)
{
    RoadDesign design;
    design.m_template_library =
        LibraryEntry(StepChain({nullptr, "EDGE", "OTHER", "edge2"}), StepChain({"OTHER"}));

    // Without a slot table every step stays.
    design.FilterLibrarySteps();
    EXPECT_EQ(Texts(design.m_template_library->own_chains[0]),
              (std::vector<std::string>{"-", "EDGE", "OTHER", "edge2"}));
    design.RestoreLibrarySteps();

    ASSERT_EQ(design.AllocateAlignmentListSlots(2), 1);
    design.m_alignment_list_slots[1] = Entry("EDGE");
    design.m_alignment_list_slots[1]->next = Entry("EDGE2");
    design.m_current_list_slot = 1;
    EXPECT_EQ(design.AlignmentNameStatus("edge"), 2);
    EXPECT_EQ(design.AlignmentNameStatus("OTHER"), 1);
    EXPECT_EQ(design.AlignmentNameStatus(""), 0);

    design.FilterLibrarySteps();
    EXPECT_EQ(Texts(design.m_template_library->own_chains[0]),
              (std::vector<std::string>{"-", "EDGE", "edge2"}));
    EXPECT_EQ(design.m_template_library->own_chains[1], nullptr);
    design.RestoreLibrarySteps();
    EXPECT_EQ(Texts(design.m_template_library->own_chains[0]),
              (std::vector<std::string>{"-", "EDGE", "OTHER", "edge2"}));
    EXPECT_EQ(Texts(design.m_template_library->own_chains[1]), (std::vector<std::string>{"OTHER"}));
    // A second restore without a filter in between changes nothing.
    design.RestoreLibrarySteps();
    EXPECT_EQ(Texts(design.m_template_library->own_chains[1]), (std::vector<std::string>{"OTHER"}));
}

TEST(TemplateSeries, ChainLongerThanTheSavedArraysIsLeftWhole)
{
    RoadDesign design;
    std::vector<const char*> texts(200, "OTHER");
    design.m_template_library = LibraryEntry(StepChain(texts), StepChain({"OTHER", "EDGE"}));
    ASSERT_EQ(design.AllocateAlignmentListSlots(1), 1);
    design.m_alignment_list_slots[0] = Entry("EDGE");
    design.FilterLibrarySteps();
    EXPECT_EQ(Texts(design.m_template_library->own_chains[0]).size(), 200u);
    EXPECT_EQ(Texts(design.m_template_library->own_chains[1]), (std::vector<std::string>{"EDGE"}));
    design.RestoreLibrarySteps();
    EXPECT_EQ(Texts(design.m_template_library->own_chains[0]).size(), 200u);
    EXPECT_EQ(Texts(design.m_template_library->own_chains[1]), (std::vector<std::string>{"OTHER", "EDGE"}));
}

TEST(TemplateSeries, FreeingTemplatesAndSeriesLeavesNothingBehind)
{
    RoadDesign design;
    design.m_curbs = NewCurb();
    design.m_left_surface = StepChain({nullptr, "A"});
    design.m_right_ditch_elements = StepChain({"D"});
    design.m_surface_steps_owned = 1;
    design.m_template_series = LibraryEntry(StepChain({"X"}), nullptr);
    design.m_template_series->next = LibraryEntry(nullptr, StepChain({"Y"}));
    design.m_template_series->text = new char[4]{"abc"};
    design.FreeTemplateSeries();
    EXPECT_EQ(design.m_template_series, nullptr);
    EXPECT_EQ(design.m_curbs, nullptr);
    EXPECT_EQ(design.m_left_surface, nullptr);
    EXPECT_EQ(design.m_right_ditch_elements, nullptr);
    EXPECT_EQ(design.m_surface_steps_owned, 0);
    design.FreeTemplate(); // twice in a row is harmless
    // A library left in the design is freed with it (the sanitizer checks the rest).
    design.m_template_library = LibraryEntry(StepChain({"Z"}), nullptr);
    ASSERT_EQ(design.AllocateSavedSteps(), 1);
}

TEST(TemplateSeries, ListSlotNamesAndTemplateValues)
{
    RoadDesign design;
    EXPECT_EQ(design.AllocateListSlotNames(0), 0);
    ASSERT_EQ(design.AllocateListSlotNames(3), 1);
    design.SetListSlotName(1, "North");
    design.SetListSlotName(1, "South"); // a named slot keeps its name
    design.SetListSlotName(3, "Out");
    EXPECT_STREQ(design.m_list_slot_names[1], "North");
    EXPECT_EQ(design.m_list_slot_names[0], nullptr);
    EXPECT_EQ(design.CurrentAlignmentSlot(), nullptr);

    design.m_left_surface = StepChain({nullptr, "A"});
    design.m_left_surface->next->saved_width = 3.6;
    design.m_left_surface->next->width = 9.0;
    design.m_medians = new Median{};
    design.m_medians->grades = new MedianGrade{};
    design.m_medians->grades->saved_value = -2.0;
    design.m_slope_work_arrays[0] = 0.5;  // left cut slope 1
    design.m_slope_work_arrays[39] = 7.0; // right fill height 5
    design.RestoreTemplateValues();
    EXPECT_EQ(design.m_left_surface->next->width, 3.6);
    EXPECT_EQ(design.m_medians->grades->value, -2.0);
    EXPECT_EQ(design.m_left_cut_slopes[1], 0.5);
    EXPECT_EQ(design.m_right_fill_heights[5], 7.0);

    design.m_section_mode = 1;
    design.m_default_cut_ratio = 1.5;
    design.m_cut_ratio = 0;
    design.PrepareSlopeTables();
    EXPECT_NEAR(design.m_left_cut_slopes[0], 1.0 / 1.5, 1e-12);
    EXPECT_NEAR(design.m_right_fill_slopes[0], 0.5, 1e-12);
    EXPECT_EQ(design.m_left_cut_slopes[1], -kRoadUnset);
}

TEST(TemplateSeries, StepCrossSlopes)
{
    RoadDesign design;
    Curb leftMatch, rightMatch, flat, given;
    leftMatch.slope_kind = rightMatch.slope_kind = 2;
    rightMatch.left = 0;
    flat.slope_kind = 1;
    given.slope_kind = 3;
    given.slope = 5.0;
    TemplateStep* chain = StepChain({nullptr, "RC", "LANE", "LC", "FLAT", "GIVEN", "MED", "RATIO", "DROP"});
    TemplateStep* s = chain->next;
    s->curb = &rightMatch;
    s = s->next;
    s->slope = -2.0; // LANE, percent
    s = s->next;
    s->curb = &leftMatch;
    s = s->next;
    s->curb = &flat;
    s = s->next;
    s->curb = &given;
    s = s->next;
    Median median;
    s->median = &median;
    s = s->next;
    s->slope_kind = 1;
    s->slope = 4.0;
    s = s->next;
    s->slope_kind = 2;
    s->slope = -0.3;
    s->width = 1.0;

    const double expected[] = {0.02, -0.02, -0.02, 0.0, 0.05, 0.0, 0.25, 0.0};
    int i = 0;
    for (const TemplateStep* t = chain->next; t; t = t->next, ++i)
        EXPECT_NEAR(design.GetStepCrossSlope(t, chain, 0, 0, 0, nullptr, nullptr, 100.0), expected[i], 1e-12)
            << t->text;
    // A held step is never superelevated; without a superelevation list the slope stands.
    EXPECT_NEAR(design.GetStepCrossSlope(chain->next->next, chain, 1, 1, 1, nullptr, nullptr, 100.0), -0.02,
                1e-12);
    for (TemplateStep* t = chain; t; t = t->next)
        t->curb = nullptr, t->median = nullptr;
    FreeTemplateSteps(&design, &chain);
}

TEST(TemplateSeries, SlopeTablesSavedIntoAnEntry)
{
    RoadDesign design;
    design.ResetSlopeTables();
    design.m_right_cut_heights[24] = 3.0;
    design.m_left_fill_slopes[0] = 0.5;
    TemplateLibraryEntry* entry = LibraryEntry(nullptr, nullptr);
    design.SaveSlopeTables(entry);
    design.ResetSlopeTables();
    design.RestoreSlopeTables(entry);
    EXPECT_EQ(design.m_right_cut_heights[24], 3.0);
    EXPECT_EQ(design.m_left_fill_slopes[0], 0.5);
    FreeTemplateLibrary(&design, entry);

    auto* pair = new TextPairNode{new char[3]{"ab"}, new char[8]{}, nullptr};
    pair->next = new TextPairNode{new char[1]{}, nullptr, nullptr};
    FreeTextPairList(pair);
}
