#include "surface/ContourJoiner.h"
#include "surface/TriangleView.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zyvant::surface;

namespace
{

// A pyramid: a square ring of eight points at 0.5 around a summit at 10.
void Pyramid(ScTIN& tin)
{
    tin.quiet = 1;
    const ScXYZ top{50, 50, 10};
    const ScXYZ ring[8] = {{0, 0, 0.5},     {50, 0, 0.5},   {100, 0, 0.5}, {100, 50, 0.5},
                           {100, 100, 0.5}, {50, 100, 0.5}, {0, 100, 0.5}, {0, 50, 0.5}};
    for (int k = 0; k < 8; ++k)
        tin.AddTriangleFromCoordinates(ring[k], ring[(k + 1) % 8], top, 0);
}

std::vector<PolylineRecord*> Records(PolylineRecord* list)
{
    std::vector<PolylineRecord*> out;
    for (; list; list = list->next)
        out.push_back(list);
    return out;
}

} // namespace

TEST(ContourPolylines, TriangleViewWalksAllOrTheFlagged)
{
    ScTIN tin;
    Pyramid(tin);
    TriangleView view(tin);
    EXPECT_EQ(view.Count(), 8);
    EXPECT_EQ(view.TriangleId(3), 3);
    EXPECT_EQ(view.TriangleId(0), 0);
    EXPECT_EQ(view.TriangleId(9), 0);
    EXPECT_EQ(view.Triangle(9), nullptr);
    tin.Triangle(2)->active = 0;
    tin.Triangle(5)->active = 0;
    EXPECT_EQ(view.SelectFlagged(), 6);
    EXPECT_EQ(view.Count(), 6);
    EXPECT_EQ(view.TriangleId(2), 3);
    EXPECT_EQ(view.Triangle(2), tin.Triangle(3));
}

TEST(ContourPolylines, RingsCloseIntoOnePolylineEach)
{
    ScTIN tin;
    Pyramid(tin);
    TriangleView view(tin);
    PolylineRecord* list = ContourPolylines(view, 2.5, kNoValue, 1, 0.0);
    ASSERT_NE(list, nullptr);
    // 2.5 is cut to 2: levels 0 (below the foot, no crossing), 2, 4, 6, 8.
    const auto records = Records(list);
    ASSERT_EQ(records.size(), 4u);
    for (const PolylineRecord* r : records)
    {
        EXPECT_TRUE(IsVertexListClosed(r->head));
        const double z = r->head->z;
        const double half = 50.0 * (10.0 - z) / 9.5;
        EXPECT_NEAR(VertexListLength(r->head, 0), 8.0 * half, 1e-9) << z;
        for (const ScVertex* v = r->head; v; v = v->next)
            EXPECT_EQ(v->z, z);
    }
    FreePolylineRecordList(list);

    // Thinning drops the ring's mid-side vertices (all but one that may
    // start and end it), which lie on the line of their neighbours.
    list = ContourPolylines(view, 2.0, 4.0, 1, 0.1);
    ASSERT_EQ(Records(list).size(), 1u);
    EXPECT_GE(CountVertices(list->head), 5);
    EXPECT_LE(CountVertices(list->head), 6);
    EXPECT_TRUE(IsVertexListClosed(list->head));
    FreePolylineRecordList(list);

    EXPECT_EQ(ContourPolylines(view, 0.0, kNoValue, 1, 0.1), nullptr);
    EXPECT_EQ(ContourPolylines(view, 1.0, 20.0, 1, 0.1), nullptr);
}

TEST(ContourPolylines, JoinerChainsSegmentsInAnyOrder)
{
    ScTIN scratch;
    int32_t p[7];
    for (int k = 0; k < 7; ++k)
        p[k] = scratch.AddPoint({k * 1.0, (k % 2) * 1.0, 5.0});
    struct Case
    {
        std::vector<std::pair<int, int>> segments;
        size_t lines;
        int vertices;
        bool closed;
    };
    const Case cases[] = {
        // Two chains grown from both ends meet in the middle.
        {{{0, 1}, {5, 6}, {2, 1}, {4, 5}, {3, 2}, {3, 4}}, 1, 7, false},
        // Segments given against the chain's direction.
        {{{1, 0}, {2, 1}, {3, 2}}, 1, 4, false},
        // A ring of three segments closes and leaves no open end.
        {{{0, 1}, {2, 0}, {1, 2}}, 1, 4, true},
        // Separate pieces stay separate.
        {{{0, 1}, {3, 4}}, 2, 2, false},
    };
    for (const Case& c : cases)
    {
        ContourJoiner joiner(scratch);
        for (const auto& [a, b] : c.segments)
            joiner.AddSegment(p[a], p[b]);
        joiner.AddSegment(p[0], 999); // a missing point adds nothing
        const auto records = Records(joiner.RemoveEmptyChains());
        ASSERT_EQ(records.size(), c.lines);
        EXPECT_EQ(CountVertices(records[0]->head), c.vertices);
        EXPECT_EQ(IsVertexListClosed(records[0]->head), c.closed);
        if (c.closed)
            EXPECT_EQ(joiner.OpenEnds(), 0u);
        else
            EXPECT_EQ(joiner.OpenEnds(), 2 * c.lines);
    }
}

TEST(ContourPolylines, LengthsMatchTricontour)
{
    // The triangles and levels of make_contour_reference.py, whose lengths
    // come from matplotlib's tricontour.
    std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/delaunay_random.txt");
    int n = 0;
    in >> n;
    std::vector<ScXYZ> pts(static_cast<size_t>(n));
    for (auto& q : pts)
        in >> q.x >> q.y >> q.z;
    int m = 0;
    in >> m;
    ScTIN tin;
    tin.quiet = 1;
    for (int i = 0; i < m; ++i)
    {
        int a, b, c;
        in >> a >> b >> c;
        tin.AddTriangleFromCoordinates(pts[a], pts[b], pts[c], 0);
    }
    std::ifstream ref(std::string(ZYVANT_TEST_DATA) + "/contour_random.txt");
    int k = 0;
    ref >> k;
    ASSERT_GT(k, 0);
    TriangleView view(tin);
    for (int i = 0; i < k; ++i)
    {
        double level = 0, length = 0;
        ref >> level >> length;
        PolylineRecord* list = ContourPolylines(view, 2.5, level, 1, 0.0);
        ASSERT_NE(list, nullptr) << level;
        double sum = 0.0;
        for (const PolylineRecord* r : Records(list))
            sum += VertexListLength(r->head, 0);
        EXPECT_NEAR(sum, length, 1e-6 * length) << level;
        FreePolylineRecordList(list);
    }
}
