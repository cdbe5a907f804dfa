// Road design engine: station and offset on a 20 km road of about 20,000 computed points,
// loading and computing a centerline of 5,000 elements, and the cross section at a station
// between stored sections carried out to the ground, and the template section at a station with
// curbs, a median and superelevation; the full cross section with three subgrade layers and side
// slopes, and a whole road of 5,000 elements read with its profile and template.

#include "core/util/TextHelpers.h"
#include "roads/design/RoadDesign.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

namespace
{
// A winding 20 km polyline: 1 m chords along a slow sine, 20,000 vertices.
AlignmentPoint* WindingRoad(int count)
{
    AlignmentPoint* head = nullptr;
    AlignmentPoint* tail = nullptr;
    for (int i = 0; i < count; ++i)
    {
        const double x = static_cast<double>(i);
        AppendAlignmentPoint(nullptr, &head, &tail, x, 300.0 * std::sin(x / 1500.0), 0.0, 0.0, 1, 0);
    }
    return head;
}

void BM_StationOffsetOn20kmRoad(benchmark::State& state)
{
    RoadDesign design;
    design.m_centerline_points = WindingRoad(20000);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> along(0.0, 19999.0);
    std::uniform_real_distribution<double> across(-30.0, 30.0);
    for (auto _ : state)
    {
        const double x = along(rng);
        const double p[2] = {x, 300.0 * std::sin(x / 1500.0) + across(rng)};
        benchmark::DoNotOptimize(design.StationOffsetOfPoint(design.m_centerline_points, p, kRoadUnset));
    }
}
BENCHMARK(BM_StationOffsetOn20kmRoad)->Unit(benchmark::kMicrosecond);

void BM_LoadCenterline5000Elements(benchmark::State& state)
{
    const std::string path = (std::filesystem::temp_directory_path() / "zyvant-bench-road.cl").string();
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        double e = 0.0, n = 0.0, station = 0.0;
        for (int i = 0; i < 5000; ++i)
        {
            if (i % 2 == 1)
            {
                // A gentle curve start with its centre line.
                std::fprintf(f, "P%d,%.8f,PC,%.10f,%.10f\n", i, station, n, e);
                std::fprintf(f, "C%d,0.3000,R,%.10f,%.10f\n", i, n + 1000.0, e);
            }
            else
            {
                std::fprintf(f, "P%d,%.8f,L,%.10f,%.10f\n", i, station, n, e);
            }
            e += 10.0;
            station += 10.0;
        }
        std::fprintf(f, "0,0,L,0,0\n");
        std::fclose(f);
    }
    String name;
    name.AssignUTF8(path.c_str());
    for (auto _ : state)
    {
        RoadDesign design;
        int status = 0;
        design.m_centerline = design.LoadCenterline(&status, name, 0);
        design.BuildCenterlinePoints(1);
        design.RestationPointLists();
        benchmark::DoNotOptimize(design.m_centerline_points);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadCenterline5000Elements)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// Two stored sections of 15 coded points each, a ditch in cut and a fill slope series.
RoadListNode* StoredSection(double station, double rise)
{
    RoadListNode* s = NewRoadListNode(station);
    for (int i = -7; i <= 7; ++i)
    {
        char code[16];
        std::snprintf(code, sizeof code, "P%d", i);
        s->points = AppendPoint(nullptr, s->points,
                                NewSectionPoint(i * 1.5, 100.0 + rise - 0.02 * std::fabs(i * 1.5), code));
    }
    return s;
}

void BM_CrossSectionBetweenStoredSections(benchmark::State& state)
{
    RoadDesign design;
    design.ResetSlopeTables();
    design.m_fill_series = 1;
    design.m_left_fill_slopes[0] = design.m_right_fill_slopes[0] = 0.5;
    design.m_left_fill_heights[0] = design.m_right_fill_heights[0] = 1.0;
    design.m_left_fill_slopes[1] = design.m_right_fill_slopes[1] = 0.25;
    design.m_left_cut_slopes[0] = design.m_right_cut_slopes[0] = 1.0;
    design.m_left_ditch_elements = NewTemplateStep();
    design.m_left_ditch_elements->width = 1.0;
    design.m_left_ditch_elements->slope = -4.0;
    design.m_cross_sections = StoredSection(100.0, 0.0);
    design.m_cross_sections->next = StoredSection(120.0, 0.5);
    double ground = 95.0;
    for (auto _ : state)
    {
        SectionItem* items = design.ComputeCrossSection(2, 110.0, ground, 0.0, 0, 0, 0);
        benchmark::DoNotOptimize(items);
        RoadDesign::FreeSectionItems(&items);
        ground = ground == 95.0 ? 104.0 : 95.0; // fill, then cut with the ditch
    }
}
} // namespace
BENCHMARK(BM_CrossSectionBetweenStoredSections)->Unit(benchmark::kMicrosecond);

namespace
{
TemplateStep* BenchStep(const char* text, double width, double slope, TemplateStep* next)
{
    TemplateStep* s = NewTemplateStep();
    SetHeapString(&s->text, text, false);
    s->width = width;
    s->slope = slope;
    s->next = next;
    return s;
}

// A divided road's side: a median, two lanes, a gutter curb, a walk and a verge.
TemplateStep* BenchSide(RoadDesign& design, Curb* curb, Median* median)
{
    TemplateStep* verge = BenchStep("VERGE", 1.0, -4.0, nullptr);
    TemplateStep* walk = BenchStep("WALK", 1.5, 2.0, verge);
    TemplateStep* curbStep = BenchStep("CURB", 0.0, 0.0, walk);
    curbStep->curb = curb;
    TemplateStep* lane2 = BenchStep("LANE2", 3.6, -2.0, curbStep);
    TemplateStep* lane1 = BenchStep("LANE1", 3.6, -2.0, lane2);
    TemplateStep* med = BenchStep("MED", 0.0, 0.0, lane1);
    med->median = median;
    (void)design;
    return BenchStep("", 0.0, 0.0, med);
}

void BM_TemplateSectionInSuperelevation(benchmark::State& state)
{
    RoadDesign design;
    auto* curb = NewCurb();
    std::strcpy(curb->name, "CG");
    curb->type = 1;
    curb->top = 0.15;
    curb->taper = 0.05;
    curb->height1 = 0.45;
    curb->height2 = 0.3;
    curb->drop = 0.15;
    curb->base = 0.75;
    curb->width = 0.55;
    curb->rounded = 1;
    design.m_curbs = curb;
    auto* median = new Median();
    std::strcpy(median->name, "M");
    auto* g1 = new MedianGrade{};
    g1->width = 0.6;
    g1->value = 0.15;
    auto* g2 = new MedianGrade{};
    g2->width = 0.6;
    g2->value = -0.4;
    g2->end_flag = 1;
    g1->next = g2;
    median->grades = g1;
    design.m_medians = median;
    design.m_left_surface = BenchSide(design, curb, median);
    design.m_right_surface = BenchSide(design, curb, median);
    auto* super = new SuperelevationCurve{};
    super->runout_begin = 0.0;
    super->runin_flat = 20.0;
    super->crown_rate_in = 40.0;
    super->full_super_slope = 0.06;
    super->full_super_begin = 100.0;
    super->full_super_end = 200.0;
    super->crown_rate_out = 260.0;
    super->runoff_flat = 280.0;
    super->runout_end = 300.0;
    design.m_superelevation = super;
    std::strcpy(design.m_super_low_point, "LANE1");
    std::strcpy(design.m_super_high_point, "4.0");
    design.m_super_max_difference = 0.08;
    for (auto _ : state)
    {
        OutlinePoint* outline =
            design.BuildTemplateSection(70.0, 100.0, 1, nullptr, nullptr, "", "", 0.0, nullptr);
        benchmark::DoNotOptimize(outline);
        FreeSectionList(&design, design.m_work_section);
        design.m_work_section = design.m_current_section = nullptr;
        design.RewindPointPool();
    }
}
} // namespace
BENCHMARK(BM_TemplateSectionInSuperelevation)->Unit(benchmark::kMicrosecond);

namespace
{
Subgrade* BenchLayer(const char* from, double depth, const char* extent)
{
    Subgrade* s = NewSubgrade();
    std::strcpy(s->offset_name, from);
    std::strcpy(s->move_name, extent);
    s->offset_value = depth;
    s->move_kind = 1;
    s->direction = 1;
    return s;
}

// The full cross section at a station: a median, two lanes and a curb on each side, three
// subgrade layers under each side, superelevation, and the side slopes run to the ground.
void BM_FullCrossSectionWithSubgrades(benchmark::State& state)
{
    RoadDesign design;
    auto* curb = NewCurb();
    std::strcpy(curb->name, "CG");
    curb->type = 1;
    curb->top = 0.15;
    curb->height1 = 0.45;
    curb->height2 = 0.3;
    curb->drop = 0.15;
    curb->base = 0.75;
    curb->width = 0.55;
    design.m_curbs = curb;
    auto* median = new Median();
    std::strcpy(median->name, "M");
    auto* g1 = new MedianGrade{};
    g1->width = 1.2;
    g1->value = 0.0;
    median->grades = g1;
    design.m_medians = median;
    design.m_left_surface = BenchSide(design, curb, median);
    design.m_right_surface = BenchSide(design, curb, median);
    for (Subgrade** side : {&design.m_left_subgrades, &design.m_right_subgrades})
    {
        *side = BenchLayer("MED", -0.2, "LANE1+LANE2");
        (*side)->next = BenchLayer("MED", -0.45, "LANE1+LANE2+0.5");
        (*side)->next->next = BenchLayer("MED", -0.8, "LANE1+LANE2+1.0");
        (*side)->next->next->move_direction = 1;
    }
    auto* super = new SuperelevationCurve{};
    super->runout_begin = 0.0;
    super->runin_flat = 20.0;
    super->crown_rate_in = 40.0;
    super->full_super_slope = 0.06;
    super->full_super_begin = 100.0;
    super->full_super_end = 200.0;
    super->crown_rate_out = 260.0;
    super->runoff_flat = 280.0;
    super->runout_end = 300.0;
    design.m_superelevation = super;
    design.m_profile = new ProfilePoint{0.0, 100.0, 0, 0, 0, nullptr};
    design.m_profile->next = new ProfilePoint{1000.0, 110.0, 0, 0, 0, nullptr};
    design.ResetSlopeTables();
    design.m_fill_series = 1;
    design.m_left_fill_slopes[0] = design.m_right_fill_slopes[0] = 0.5;
    design.m_left_fill_heights[0] = design.m_right_fill_heights[0] = 1.0;
    design.m_left_fill_slopes[1] = design.m_right_fill_slopes[1] = 0.25;
    design.m_left_cut_slopes[0] = design.m_right_cut_slopes[0] = 1.0;
    design.m_fill_pivot = 1; // the side slopes start at the subgrade's hinge
    double ground = 95.0;
    for (auto _ : state)
    {
        SectionItem* items = design.ComputeCrossSection(1, 150.0, ground, 0.0, 0, 0, 0);
        benchmark::DoNotOptimize(items);
        RoadDesign::FreeSectionItems(&items);
        ground = ground == 95.0 ? 104.0 : 95.0; // fill, then cut
    }
}

// A road of 5,000 centerline elements with its profile, template with a transition and
// superelevation, read from files and computed.
void BM_LoadRoad5000ElementsWithProfileAndTemplate(benchmark::State& state)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zyvant-bench-road";
    std::filesystem::create_directories(dir);
    const std::string cl = (dir / "road.cl").string();
    const std::string pro = (dir / "road.pro").string();
    const std::string tpl = (dir / "road.tpl").string();
    const std::string sup = (dir / "road.sup").string();
    {
        std::FILE* f = std::fopen(cl.c_str(), "w");
        double e = 0.0, station = 0.0;
        for (int i = 0; i < 5000; ++i)
        {
            if (i % 2 == 1)
            {
                std::fprintf(f, "P%d,%.8f,PC,%.10f,%.10f\n", i, station, 0.0, e);
                std::fprintf(f, "C%d,0.3000,R,%.10f,%.10f\n", i, 1000.0, e);
            }
            else
            {
                std::fprintf(f, "P%d,%.8f,L,%.10f,%.10f\n", i, station, 0.0, e);
            }
            e += 10.0;
            station += 10.0;
        }
        std::fprintf(f, "0,0,L,0,0\n");
        std::fclose(f);
        f = std::fopen(pro.c_str(), "w");
        for (int i = 0; i <= 250; ++i)
            std::fprintf(f, "%d,%.3f%s\n", i * 200, 100.0 + (i % 2 ? 1.5 : 0.0), i % 2 ? ",120" : "");
        std::fclose(f);
        f = std::fopen(tpl.c_str(), "w");
        std::fprintf(f, "*SURFACEL\nOFFSET,0,0\nMOVESL,3.6,-2%%,LANE\nMOVESL,2,-4%%,SHOULDER\n"
                        "*SURFACER\nOFFSET,0,0\nMOVESL,3.6,-2%%,LANE\nMOVESL,2,-4%%,SHOULDER\n"
                        "*SUBGRADE-L\nOFFSET,LANE,-0.3\nMOVESL,SHOULDER,MATCH,UP\n"
                        "**TRANS\nSTA1,600\nSTA2,700\nSTA3,900\nSTA4,950\nLSIDE,LANE,4.2,-2%%\n");
        std::fclose(f);
        f = std::fopen(sup.c_str(), "w");
        std::fprintf(f, "0.080 Maximum slope\n50 Global Design Speed (mph)\n50 Design Speed (mph), 2 Normal "
                        "Slope (%%)\nSpiral Curve\n260 a\n280 b\n300 c\n0.06 d\n380 e\n509 f\n589 g\n"
                        "No Reverse Curve,0,0,0,0\n609 h\n629 i\n");
        std::fclose(f);
    }
    auto name = [](const std::string& p)
    {
        String s;
        s.AssignUTF8(p.c_str());
        return s;
    };
    for (auto _ : state)
    {
        RoadDesign design;
        int status = 0;
        design.m_centerline = design.LoadCenterline(&status, name(cl), 0);
        design.BuildCenterlinePoints(1);
        design.RestationPointLists();
        design.m_profile = design.ReadProfileFile(&status, name(pro), 0, String());
        design.LoadTemplate(name(tpl));
        design.LoadTransitions(name(tpl));
        design.LoadSuperelevation(name(sup));
        benchmark::DoNotOptimize(design.m_centerline_points);
    }
    std::filesystem::remove_all(dir);
}
} // namespace
BENCHMARK(BM_FullCrossSectionWithSubgrades)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadRoad5000ElementsWithProfileAndTemplate)->Unit(benchmark::kMillisecond);
