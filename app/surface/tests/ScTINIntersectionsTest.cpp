// Crossing and overlapping edges of an edge network split at their meeting points.
#include "TinTestSupport.h"
#include "surface/ScTIN.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

using namespace zyvant::surface;
using namespace zyvant::surface::tintest;

namespace
{
using Segment = std::pair<ScXYZ, ScXYZ>;

// The edges as sorted pairs of plan positions (rounded to a micrometre).
std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> EdgesOf(ScTIN& tin)
{
    std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> out;
    for (int32_t id = 1; id <= tin.edges->count; ++id)
        if (const ScTinEdge* e = tin.Edge(id))
        {
            const ScPoint* a = tin.Point(e->point1);
            const ScPoint* b = tin.Point(e->point2);
            const auto r = [](double v) { return std::round(v * 1e6) / 1e6; };
            std::pair<double, double> p{r(a->x), r(a->y)}, q{r(b->x), r(b->y)};
            out.insert(p < q ? std::pair{p, q} : std::pair{q, p});
        }
    return out;
}
} // namespace

TEST(ScTINIntersections, EdgesAreSplitWhereTheyMeet)
{
    struct Case
    {
        const char* name;
        std::vector<Segment> segments;
        std::vector<Segment> expected;
    };
    const Case cases[] = {
        {"crossing",
         {{{0, 0, 0}, {10, 10, 0}}, {{0, 10, 0}, {10, 0, 0}}},
         {{{0, 0, 0}, {5, 5, 0}},
          {{5, 5, 0}, {10, 10, 0}},
          {{0, 10, 0}, {5, 5, 0}},
          {{5, 5, 0}, {10, 0, 0}}}},
        {"overlapping",
         {{{0, 0, 0}, {10, 0, 0}}, {{4, 0, 0}, {14, 0, 0}}},
         {{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {14, 0, 0}}}},
        {"sharing an end",
         {{{0, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {0, 10, 0}}},
         {{{0, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {0, 10, 0}}}},
        {"along each other from a shared end",
         {{{0, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {4, 0, 0}}},
         {{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {10, 0, 0}}}},
        {"apart",
         {{{0, 0, 0}, {10, 0, 0}}, {{0, 1, 0}, {10, 1, 0}}},
         {{{0, 0, 0}, {10, 0, 0}}, {{0, 1, 0}, {10, 1, 0}}}},
    };
    for (const Case& c : cases)
    {
        ScTIN tin;
        tin.quiet = 1;
        for (const auto& [a, b] : c.segments)
            tin.AddEdge(tin.AddPoint(a), tin.AddPoint(b));
        EXPECT_EQ(tin.AnalyzeIntersections(), 0) << c.name;
        ExpectConsistent(tin);
        ScTIN expected;
        for (const auto& [a, b] : c.expected)
            expected.AddEdge(expected.AddPoint(a), expected.AddPoint(b));
        EXPECT_EQ(EdgesOf(tin), EdgesOf(expected)) << c.name;
    }
}

TEST(ScTINIntersections, CellsAndSmallNetworks)
{
    ScTIN tin;
    tin.quiet = 1;
    EXPECT_EQ(tin.AnalyzeIntersections(), 0);
    tin.AddPoint({0, 0, 0});
    tin.AddPoint({40, 40, 0});
    // On the line between the first two cells of the first row: the later one.
    const int32_t between = tin.AddEdge(tin.AddPoint({10, 1, 0}), tin.AddPoint({10, 5, 0}));
    // Across cells: none.
    const int32_t across = tin.AddEdge(tin.AddPoint({1, 1, 0}), tin.AddPoint({35, 35, 0}));
    const int32_t inLast = tin.AddEdge(tin.AddPoint({36, 31, 0}), tin.AddPoint({39, 33, 0}));
    EXPECT_EQ(tin.AnalyzeIntersections(), 0);
    EXPECT_EQ(tin.Edge(between)->cell, 2);
    EXPECT_EQ(tin.Edge(across)->cell, 0);
    EXPECT_EQ(tin.Edge(inLast)->cell, 16);
}
