#include "surface/ScBoundary.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

using namespace zyvant::surface;

namespace
{

ScVertex* Polyline(std::initializer_list<ScXYZ> corners)
{
    ScVertex* head = nullptr;
    for (const ScXYZ& c : corners)
        head = AppendVertex(&c, head);
    return head;
}

// A closed square record from (a, a) to (b, b), indexed when asked.
ScBoundary* Square(double a, double b, int32_t kind, bool indexed, ScBoundary* next = nullptr)
{
    ScVertex* ring = Polyline({{a, a, 0}, {b, a, 0}, {b, b, 5}, {a, b, 0}, {a, a, 0}});
    ScBoundary* r = NewBoundary(ring, kind);
    FreeTinNodeList(ring);
    r->closed = 1;
    if (indexed)
        BuildBoundaryIndex(r, r->head);
    r->next = next;
    return r;
}

} // namespace

TEST(ScBoundary, PointInBoundaryIndexedOrNot)
{
    struct Case
    {
        ScXYZ P;
        int edgeCounts;
        bool inside;
    };
    // A diamond, so that its edges slope, and a square, whose edges are level
    // or vertical.
    ScVertex* diamond = Polyline({{0, -10, 0}, {10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}});
    const Case diamondCases[] = {
        {{0, 0, 0}, 0, true},    {{9, 9, 0}, 0, false},    {{10, 0, 0}, 0, true}, // a vertex
        {{-5, 5, 0}, 0, false},  {{-5, 5, 0}, 1, true},                           // a sloping edge
        {{-20, 0, 0}, 0, false}, {{4.9, 4.9, 0}, 0, true},
    };
    for (const bool indexed : {false, true})
    {
        ScBoundary* r = NewBoundary(diamond, 0);
        if (indexed)
            BuildBoundaryIndex(r, r->head);
        for (const Case& c : diamondCases)
            EXPECT_EQ(PointInBoundary(r, c.P, c.edgeCounts), c.inside)
                << indexed << " " << c.P.x << "," << c.P.y << " " << c.edgeCounts;
        FreeBoundaryList(&r);
        EXPECT_EQ(r, nullptr);

        ScBoundary* square = Square(0, 10, 0, indexed);
        EXPECT_TRUE(PointInBoundary(square, {5, 0, 0}, 0)) << indexed; // on a level edge
        EXPECT_TRUE(PointInBoundary(square, {5, 5, 0}, 0));
        EXPECT_FALSE(PointInBoundary(square, {5, 10.5, 0}, 0));
        FreeBoundaryList(&square);
    }
    FreeTinNodeList(diamond);
    EXPECT_FALSE(PointInBoundary(nullptr, {0, 0, 0}, 1));
}

TEST(ScBoundary, ChainsOfInclusionsAndExclusions)
{
    // An inclusion 0..100 holding an exclusion 20..40, in either order.
    for (const bool exclusionFirst : {false, true})
    {
        ScBoundary* chain = exclusionFirst ? Square(20, 40, 1, true, Square(0, 100, 0, true))
                                           : Square(0, 100, 0, true, Square(20, 40, 1, true));
        EXPECT_FALSE(PointInBoundaries({30, 30, 0}, chain, 0, 0, 0));
        EXPECT_TRUE(PointInBoundaries({60, 60, 0}, chain, 0, 0, 0));
        EXPECT_FALSE(PointInBoundaries({160, 60, 0}, chain, 0, 0, 0));
        EXPECT_TRUE(PointInBoundaries({30, 30, 0}, chain, 0, 0, 1)); // any kind
        EXPECT_EQ(PointInPolylines({30, 30, 0}, chain, 0, 0, 0), 0);
        EXPECT_EQ(PointInPolylines({30, 30, 0}, chain, 1, 0, 0), 1);
        EXPECT_EQ(PointInPolylines({160, 60, 0}, chain, 0, 0, 0), 1);
        FreeBoundaryList(&chain);
    }
    // Parity: two nested records make a hole, three an island.
    ScBoundary* nested = Square(0, 100, 0, true, Square(20, 80, 0, true, Square(40, 60, 0, true)));
    EXPECT_TRUE(PointInBoundaries({10, 10, 0}, nested, 1, 0, 0));
    EXPECT_FALSE(PointInBoundaries({30, 30, 0}, nested, 1, 0, 0));
    EXPECT_TRUE(PointInBoundaries({50, 50, 0}, nested, 1, 0, 0));
    FreeBoundaryList(&nested);
    EXPECT_FALSE(PointInBoundaries({0, 0, 0}, nullptr, 0, 0, 0));
}

TEST(ScBoundary, CopySkipsEmptyRecordsAndKeepsChildren)
{
    ScBoundary* chain = Square(0, 10, 1, true, NewBoundary(nullptr, 0));
    chain->tag = 7;
    chain->skip = 1;
    chain->label = L"pad";
    chain->children = Square(2, 4, 0, false, Square(5, 6, 1, false));
    for (ScBoundary* c = chain->children; c; c = c->next)
        c->parent = chain;
    ScBoundary* copy = CopyBoundaryList(chain);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CountPolylineRecords(copy), 1);
    EXPECT_EQ(copy->kind, 1);
    EXPECT_EQ(copy->tag, 7);
    EXPECT_EQ(copy->skip, 1);
    EXPECT_EQ(copy->closed, 1);
    EXPECT_TRUE(copy->label.empty());
    EXPECT_EQ(copy->extentReady, 0);
    EXPECT_NE(copy->head, chain->head);
    EXPECT_EQ(CountVertices(copy->head), 5);
    ASSERT_EQ(CountPolylineRecords(copy->children), 2);
    for (const ScBoundary* c = copy->children; c; c = c->next)
        EXPECT_EQ(c->parent, copy);
    ScBoundary* tail = copy;
    FreeSurfaceList(&copy, &tail);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(tail, nullptr);
    FreeBoundaryList(&chain);
    EXPECT_EQ(CopyBoundaryList(nullptr), nullptr);
}

TEST(ScBoundary, ClipPolylineByPolygon)
{
    ScVertex* square = Polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
    struct Case
    {
        const char* name;
        ScVertex* line;
        int rotate;
        std::vector<int32_t> kinds; // along the line
        std::vector<double> lengths;
    };
    Case cases[] = {
        {"clear of the extent", Polyline({{20, 20, 0}, {30, 25, 0}}), 0, {1}, {std::hypot(10.0, 5.0)}},
        {"crossing once", Polyline({{5, 5, 0}, {15, 5, 0}}), 0, {0, 1}, {5, 5}},
        {"crossing twice", Polyline({{-5, 5, 0}, {15, 5, 0}}), 0, {1, 0, 1}, {5, 10, 5}},
        {"closed, kept",
         Polyline({{5, 2, 0}, {15, 2, 0}, {15, 8, 0}, {5, 8, 0}, {5, 2, 0}}),
         0,
         {0, 1, 0},
         {5, 16, 11}},
        {"closed, turned",
         Polyline({{5, 2, 0}, {15, 2, 0}, {15, 8, 0}, {5, 8, 0}, {5, 2, 0}}),
         1,
         {1, 0},
         {16, 16}},
    };
    for (Case& c : cases)
    {
        ScBoundary* pieces = ClipPolylineByPolygon(c.line, square, c.rotate);
        std::vector<const ScBoundary*> ordered;
        for (const ScBoundary* r = pieces; r; r = r->next)
            ordered.insert(ordered.begin(), r); // the chain runs back to front
        ASSERT_EQ(ordered.size(), c.kinds.size()) << c.name;
        for (size_t k = 0; k < ordered.size(); ++k)
        {
            EXPECT_EQ(ordered[k]->kind, c.kinds[k]) << c.name << " " << k;
            EXPECT_NEAR(VertexListLength(ordered[k]->head, 0), c.lengths[k], 1e-6) << c.name << " " << k;
        }
        FreeBoundaryList(&pieces);
        FreeTinNodeList(c.line);
    }
    // An open polygon cuts but tells no side.
    ScVertex* open = Polyline({{10, -5, 0}, {10, 15, 0}});
    ScVertex* line = Polyline({{5, 5, 0}, {15, 5, 0}});
    ScBoundary* pieces = ClipPolylineByPolygon(line, open, 0);
    ASSERT_EQ(CountPolylineRecords(pieces), 2);
    EXPECT_EQ(pieces->kind, 0);
    EXPECT_EQ(pieces->next->kind, 0);
    FreeBoundaryList(&pieces);
    FreeTinNodeList(open);
    FreeTinNodeList(line);
    FreeTinNodeList(square);
    EXPECT_EQ(ClipPolylineByPolygon(nullptr, nullptr, 0), nullptr);
}

TEST(ScBoundary, ClippedLengthsMatchPolygonIntersections)
{
    // make_clip_reference.py cuts the same polylines with GEOS.
    std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/clip_random.txt");
    ASSERT_TRUE(in);
    auto read = [&](int n)
    {
        ScVertex* head = nullptr;
        for (int i = 0; i < n; ++i)
        {
            ScXYZ p;
            in >> p.x >> p.y;
            head = AppendVertex(&p, head);
        }
        return head;
    };
    int n = 0;
    in >> n;
    ScVertex* polygon = read(n);
    int lines = 0;
    in >> lines;
    ASSERT_GT(lines, 0);
    for (int k = 0; k < lines; ++k)
    {
        in >> n;
        ScVertex* line = read(n);
        double inside = 0, outside = 0;
        in >> inside >> outside;
        ScBoundary* pieces = ClipPolylineByPolygon(line, polygon, 0);
        double in0 = 0, out1 = 0;
        for (const ScBoundary* r = pieces; r; r = r->next)
            (r->kind == 0 ? in0 : out1) += VertexListLength(r->head, 0);
        EXPECT_NEAR(in0, inside, 1e-6) << k;
        EXPECT_NEAR(out1, outside, 1e-6) << k;
        FreeBoundaryList(&pieces);
        FreeTinNodeList(line);
    }
    FreeTinNodeList(polygon);
}
