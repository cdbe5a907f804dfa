#include "RoadTestFiles.h"
#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{
std::string Template(double width, double slope, double cutRatio)
{
    return "*SURFACEL\nOFFSET,0,0\nMOVESL," + std::to_string(width) + "," + std::to_string(slope) +
           "%,LANE\n*SURFACER\nOFFSET,0,0\nMOVESL,3.6,-2%,LANE\n*CUT-L\nCUTUSL," + std::to_string(cutRatio) +
           ",0\n";
}

struct SeriesFolder
{
    TempRoadFolder dir;
    SeriesFolder()
    {
        dir.Write("A.tpl", Template(3.6, -2.0, 2.0));
        dir.Write("B.tpl", Template(4.6, -3.0, 4.0));
    }
    String Series(const std::string& text) const { return ToString(dir.Write("road.tsf", text)); }
};

int Count(const TemplateLibraryEntry* e)
{
    int n = 0;
    for (; e; e = e->next)
        ++n;
    return n;
}
} // namespace

TEST(TemplateSeriesFile, TemplateInForceAndBlendedBetweenTwo)
{
    SeriesFolder folder;
    RoadDesign design;
    int status = -1;
    design.m_template_series = design.LoadTemplateSeries(&status, folder.Series("100,A.tpl\n200,B.tpl\n"));
    ASSERT_EQ(status, 0);
    ASSERT_EQ(Count(design.m_template_series), 2);
    EXPECT_EQ(design.m_left_surface, nullptr); // the entries own the templates

    design.SelectTemplateAtStation(50.0);
    ASSERT_NE(design.m_left_surface, nullptr);
    EXPECT_NEAR(design.m_left_surface->next->width, 3.6, 1e-12);
    EXPECT_NEAR(design.m_left_cut_slopes[0], 0.5, 1e-12);
    EXPECT_EQ(design.m_template_symmetric, 1);

    // 30 past the first entry and 70 before the second: 70 % of the first template.
    design.SelectTemplateAtStation(130.0);
    EXPECT_NEAR(design.m_left_surface->next->width, 0.7 * 3.6 + 0.3 * 4.6, 1e-9);
    EXPECT_NEAR(design.m_left_surface->next->slope, 0.7 * -2.0 + 0.3 * -3.0, 1e-9);
    EXPECT_NEAR(design.m_left_cut_slopes[0], 0.7 * 0.5 + 0.3 * 0.25, 1e-12);
    EXPECT_EQ(design.m_template_symmetric, 0);
    // Blending again gives the same values: nothing blended from is overwritten.
    design.SelectTemplateAtStation(130.0);
    EXPECT_NEAR(design.m_left_surface->next->width, 0.7 * 3.6 + 0.3 * 4.6, 1e-9);

    design.SelectTemplateAtStation(250.0);
    EXPECT_NEAR(design.m_left_surface->next->width, 4.6, 1e-12);
    design.SelectTemplateAtStation(50.0);
    EXPECT_NEAR(design.m_left_surface->next->width, 3.6, 1e-12);
    // Resetting the template lets go of the entry's lists without freeing them.
    design.ResetTemplateSettings();
    EXPECT_EQ(design.m_left_surface, nullptr);
    ASSERT_NE(design.m_template_series->own_chains[0], nullptr);
    design.SelectTemplateAtStation(50.0);
}

TEST(TemplateSeriesFile, SameTemplateOrStationAndFileRules)
{
    SeriesFolder folder;
    RoadDesign design;
    int status = -1;
    design.m_template_series =
        design.LoadTemplateSeries(&status, folder.Series("100,A.tpl\n200,A.tpl\n300,B.tpl\n"));
    design.SelectTemplateAtStation(150.0);
    EXPECT_NEAR(design.m_left_surface->next->width, 3.6, 1e-12);
    design.FreeTemplateSeries();
    EXPECT_EQ(design.m_left_surface, nullptr);

    // The separator of the first line holds for all lines.
    TemplateLibraryEntry* list = design.LoadTemplateSeries(&status, folder.Series("100|A.tpl\n200,B.tpl\n"));
    EXPECT_EQ(Count(list), 1);
    FreeTemplateLibrary(&design, list);
    // Equal stations: the later line comes first.
    list = design.LoadTemplateSeries(&status, folder.Series("100,A.tpl\n100,B.tpl\n"));
    ASSERT_EQ(Count(list), 2);
    EXPECT_STREQ(list->path, "B.tpl");
    FreeTemplateLibrary(&design, list);

    // Template files outside the series' folder are not opened; a missing one stops the load.
    EXPECT_EQ(design.LoadTemplateSeries(&status, folder.Series("100,A.tpl\n200,../B.tpl\n")), nullptr);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(design.LoadTemplateSeries(&status, folder.Series("100,A.tpl\n200,C.tpl\n")), nullptr);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(design.LoadTemplateSeries(&status, ToString(folder.dir.Path() + "/none.tsf")), nullptr);
    EXPECT_EQ(status, 4);
}

TEST(TemplateSeriesFile, SteppedSelectionWithListSlots)
{
    SeriesFolder folder;
    RoadDesign design;
    design.m_extend_intersections = '1';
    int status = -1;
    design.m_template_series = design.LoadTemplateSeries(&status, folder.Series("100,A.tpl\n200,B.tpl\n"));
    ASSERT_EQ(design.m_template_series->count, 2);
    ASSERT_EQ(design.AllocateAlignmentListSlots(1), 1);
    design.m_alignment_list_slots[0] = new AlignmentFileEntry{};
    SetHeapString(&design.m_alignment_list_slots[0]->name, "LANE", false);
    design.m_use_list_slots = 1;
    design.SelectTemplateAtStation(199.0);
    EXPECT_EQ(design.m_template_library, design.m_template_series);
    EXPECT_NEAR(design.m_left_surface->next->width, 3.6, 1e-12);
    design.SelectTemplateAtStation(199.996);
    EXPECT_NEAR(design.m_left_surface->next->width, 3.6, 1e-12); // the entry has surfaces: kept
    design.SelectTemplateAtStation(201.0);
    EXPECT_EQ(design.m_template_library, design.m_template_series->next);
    EXPECT_NEAR(design.m_left_surface->next->width, 4.6, 1e-12);
}

TEST(TemplateSeriesFile, LibraryStepsFilteredForTheCurrentSlot)
{
    SeriesFolder folder;
    RoadDesign design;
    design.m_extend_intersections = '1';
    int status = -1;
    design.m_template_series = design.LoadTemplateSeries(&status, folder.Series("100,A.tpl\n"));
    ASSERT_EQ(design.AllocateAlignmentListSlots(1), 1);
    design.m_use_list_slots = 1;
    design.SelectTemplateAtStation(150.0);
    // No alignment of the slot is named LANE: the lane step is left out while the slot is in use.
    EXPECT_EQ(design.m_left_surface->next, nullptr);
    design.RestoreLibrarySteps();
    EXPECT_NE(design.m_template_series->own_chains[0]->next, nullptr);
}
