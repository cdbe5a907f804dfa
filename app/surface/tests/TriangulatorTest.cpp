#include "surface/Triangulator.h"

#include "surface/SurfaceSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace zyvant::surface;

namespace
{

using Tri = std::array<int, 3>;

struct Mesh
{
    std::set<Tri> real;                  // triangles of loaded points only, sorted indices
    std::set<std::pair<int, int>> edges; // edges between loaded points
    int frameTriangles = 0;
};

// Index of every point record reachable from the triangles: the loaded points
// by their position in `loaded`, later points (midpoints) numbered after them.
Mesh Collect(const Triangulator& tr, std::vector<const TriangulatorPoint*>& loaded)
{
    std::map<const TriangulatorPoint*, int> index;
    for (size_t i = 0; i < loaded.size(); ++i)
        index[loaded[i]] = int(i);
    Mesh mesh;
    for (const TriangulatorTriangle* t = tr.Triangles(); t; t = t->next)
    {
        bool frame = false;
        Tri ids{};
        for (int i = 0; i < 3; ++i)
        {
            const TriangulatorPoint* p = t->corner[i];
            if (tr.IsFrameCorner(p))
            {
                frame = true;
                break;
            }
            auto it = index.find(p);
            if (it == index.end())
            {
                it = index.emplace(p, int(loaded.size())).first;
                loaded.push_back(p);
            }
            ids[i] = it->second;
        }
        if (frame)
        {
            ++mesh.frameTriangles;
            continue;
        }
        for (int i = 0; i < 3; ++i)
        {
            const int a = ids[i], b = ids[(i + 1) % 3];
            mesh.edges.insert({std::min(a, b), std::max(a, b)});
        }
        std::sort(ids.begin(), ids.end());
        mesh.real.insert(ids);
    }
    return mesh;
}

// Independent local Delaunay check: for every edge shared by two triangles of
// loaded points, neither opposite corner lies clearly inside the other
// triangle's circumcircle. Breakline edges are exempt.
int CountNonDelaunayEdges(const Triangulator& tr)
{
    int bad = 0;
    for (const TriangulatorTriangle* t = tr.Triangles(); t; t = t->next)
        for (int i = 0; i < 3; ++i)
        {
            const TriangulatorTriangle* far = t->neighbour[i];
            if (!far)
                continue;
            const TriangulatorPoint* p = t->corner[i];
            const TriangulatorPoint* q = t->corner[(i + 1) % 3];
            const TriangulatorPoint* x = t->corner[(i + 2) % 3];
            const TriangulatorPoint* e = nullptr;
            for (const TriangulatorPoint* c : far->corner)
                if (c != p && c != q)
                    e = c;
            if (tr.AreBarrierLinked(p, q))
                continue;
            if (tr.IsFrameCorner(p) || tr.IsFrameCorner(q) || tr.IsFrameCorner(x) || tr.IsFrameCorner(e))
                continue;
            // Circle through p, e, q (counter-clockwise in far), relative to x.
            const long double ax = p->x - x->x, ay = p->y - x->y;
            const long double bx = e->x - x->x, by = e->y - x->y;
            const long double cx = q->x - x->x, cy = q->y - x->y;
            const long double det = (ax * ax + ay * ay) * (bx * cy - cx * by) +
                                    (bx * bx + by * by) * (cx * ay - ax * cy) +
                                    (cx * cx + cy * cy) * (ax * by - bx * ay);
            const long double scale = std::max({ax * ax + ay * ay, bx * bx + by * by, cx * cx + cy * cy});
            if (det > 1e-9L * scale * scale)
                ++bad;
        }
    return bad;
}

// True when the segment a-b is a chain of mesh edges whose inner points lie on it.
bool CoveredByEdges(const Triangulator& tr, const TriangulatorPoint* a, const TriangulatorPoint* b)
{
    std::map<const TriangulatorPoint*, std::set<const TriangulatorPoint*>> next;
    for (const TriangulatorTriangle* t = tr.Triangles(); t; t = t->next)
        for (int i = 0; i < 3; ++i)
        {
            next[t->corner[i]].insert(t->corner[(i + 1) % 3]);
            next[t->corner[(i + 1) % 3]].insert(t->corner[i]);
        }
    const double len = std::hypot(b->x - a->x, b->y - a->y);
    const TriangulatorPoint* at = a;
    for (int steps = 0; steps < 64 && at != b; ++steps)
    {
        const TriangulatorPoint* best = nullptr;
        double bestAlong = std::hypot(at->x - a->x, at->y - a->y);
        for (const TriangulatorPoint* n : next[at])
        {
            const double along = ((n->x - a->x) * (b->x - a->x) + (n->y - a->y) * (b->y - a->y)) / len;
            const double off = std::fabs((n->x - a->x) * (b->y - a->y) - (n->y - a->y) * (b->x - a->x)) / len;
            if (off < 1e-6 && along > bestAlong + 1e-9 && along <= len + 1e-9)
            {
                best = n;
                bestAlong = along;
            }
        }
        if (!best)
            return false;
        at = best;
    }
    return at == b;
}

struct Reference
{
    std::vector<std::array<double, 3>> points;
    std::set<Tri> triangles;
};

Reference ReadReference(const std::string& name)
{
    Reference ref;
    std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/" + name);
    size_t n = 0;
    in >> n;
    ref.points.resize(n);
    for (auto& p : ref.points)
        in >> p[0] >> p[1] >> p[2];
    size_t m = 0;
    in >> m;
    for (size_t i = 0; i < m; ++i)
    {
        Tri t{};
        in >> t[0] >> t[1] >> t[2];
        ref.triangles.insert(t);
    }
    return ref;
}

} // namespace

TEST(TriangulatorLoading, ZeroElevationContourNudgeAndDuplicates)
{
    Triangulator tr;
    tr.ignoreZeroElevations = 1;
    EXPECT_EQ(tr.LoadPoint(0, 0, 0.0000005), nullptr);
    EXPECT_EQ(tr.zeroElevationCount, 1);
    TriangulatorPoint* kept = tr.LoadPoint(0, 0, 0.000002);
    ASSERT_NE(kept, nullptr);

    // Elevations on a multiple of the contour interval move up by 1e-7.
    TriangulatorPoint* ten = tr.LoadPoint(5, 5, 10.0);
    TriangulatorPoint* tenHalf = tr.LoadPoint(6, 5, 10.5);
    EXPECT_DOUBLE_EQ(ten->z, 10.0000001);
    EXPECT_DOUBLE_EQ(tenHalf->z, 10.5);
    Triangulator plain;
    plain.contourInterval = 0;
    EXPECT_DOUBLE_EQ(plain.LoadPoint(1, 1, 10.0)->z, 10.0);

    // Within 1e-6 in x and y: the earlier point is used; 2e-6 apart: a new one.
    EXPECT_EQ(tr.LoadPoint(5 + 0.5e-6, 5 + 0.5e-6, 3), ten);
    TriangulatorPoint* apart = tr.LoadPoint(5 + 2e-6, 5, 3);
    EXPECT_NE(apart, ten);
    EXPECT_NE(apart, nullptr);
    EXPECT_EQ(tr.acceptedCount, 4);

    // Coordinates that are not numbers are refused, never stored.
    EXPECT_EQ(tr.LoadPoint(std::nan(""), 1, 1), nullptr);
    EXPECT_EQ(tr.LoadPoint(1, INFINITY, 1), nullptr);
    EXPECT_EQ(tr.invalidPointCount, 2);
    EXPECT_EQ(tr.acceptedCount, 4);
    EXPECT_DOUBLE_EQ(tr.maxX, 6);
}

TEST(TriangulatorTests, PointInPreparedTriangleAndSegmentCrossings)
{
    Triangulator tr;
    TriangulatorPoint a{0, 0, 0}, b{10, 0, 0}, c{5, 8, 0};
    TriangulatorTriangle t;
    t.corner[0] = &a;
    t.corner[1] = &b;
    t.corner[2] = &c;
    tr.PrepareTriangleTest(2, &t);
    struct Case
    {
        double x, y;
        int inside;
    };
    for (const Case& k : {Case{5, 3, 1}, Case{5, 0, 1}, Case{0, 0, 1}, Case{11, 0, 0}, Case{-1, 0, 0},
                          Case{5, 9, 0}, Case{9, 5, 0}})
    {
        TriangulatorPoint p{k.x, k.y, 0};
        EXPECT_EQ(tr.IsPointInPreparedTriangle(2, &p), k.inside) << k.x << "," << k.y;
    }

    struct Cross
    {
        TriangulatorPoint a1, a2, b1, b2;
        bool cross;
    };
    const Cross cases[] = {
        // Two vertical segments on one x, overlapping: no crossing.
        {{1, 0, 0}, {1, 5, 0}, {1, 2, 0}, {1, 8, 0}, false},
        // Vertical and slanted meeting within 1e-8.
        {{1, 0, 0}, {1, 5, 0}, {0, 0, 0}, {1 - 0.5e-8, 2, 0}, true},
        {{1, 0, 0}, {1, 5, 0}, {0, 0, 0}, {0.5, 5, 0}, false},
        // Touching at an end point counts.
        {{0, 0, 0}, {2, 2, 0}, {2, 2, 0}, {4, 0, 0}, true},
        {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, true},
        {{0, 0, 0}, {2, 2, 0}, {3, 2, 0}, {5, 0, 0}, false},
        // Parallel segments go to the tolerant kernel.
        {{0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {5, 0, 0}, false},
        {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {5, 0, 0}, true},
    };
    for (const Cross& k : cases)
        EXPECT_EQ(tr.SegmentsCross(&k.a1, &k.a2, &k.b1, &k.b2), k.cross)
            << k.a1.x << "," << k.a1.y << " " << k.b1.x << "," << k.b1.y;
}

TEST(TriangulatorRun, RandomPointsGiveQhullsDelaunayTriangles)
{
    const Reference ref = ReadReference("delaunay_random.txt");
    Triangulator tr;
    tr.contourInterval = 0;
    std::vector<const TriangulatorPoint*> loaded;
    for (const auto& p : ref.points)
        loaded.push_back(tr.LoadPoint(p[0], p[1], p[2]));
    EXPECT_EQ(tr.Triangulate(), 5100);
    const Mesh mesh = Collect(tr, loaded);
    ASSERT_EQ(loaded.size(), ref.points.size());

    // Exactly Qhull's triangles, the thin ones along the convex hull included.
    for (const Tri& t : mesh.real)
        EXPECT_TRUE(ref.triangles.count(t)) << t[0] << " " << t[1] << " " << t[2];
    for (const Tri& t : ref.triangles)
        EXPECT_TRUE(mesh.real.count(t)) << "missing " << t[0] << " " << t[1] << " " << t[2];
    EXPECT_EQ(mesh.real.size(), ref.triangles.size());
    // Points are back in their own coordinates, with the elevation range.
    for (size_t i = 0; i < ref.points.size(); ++i)
    {
        EXPECT_EQ(loaded[i]->x, ref.points[i][0]);
        EXPECT_EQ(loaded[i]->y, ref.points[i][1]);
    }
    EXPECT_GE(tr.minZ, 100.0);
    EXPECT_LE(tr.maxZ, 140.0);
    EXPECT_EQ(tr.nonDelaunayCount, 0);
}

TEST(TriangulatorRun, BreaklinesBecomeEdgesAndTheRestStaysDelaunay)
{
    const Reference ref = ReadReference("delaunay_random.txt");
    Triangulator tr;
    std::vector<const TriangulatorPoint*> loaded;
    for (const auto& p : ref.points)
        loaded.push_back(tr.LoadPoint(p[0], p[1], p[2]));
    // A zigzag polyline across the whole area and a long single segment beside
    // it, each crossing many triangles of the unconstrained mesh.
    const double x0 = 512000, y0 = 6843000;
    const double zig[][2] = {{3, 4}, {247, 60}, {5, 110}, {245, 176}};
    std::vector<TriangulatorPoint*> chain;
    for (const auto& v : zig)
        chain.push_back(tr.LoadPoint(x0 + v[0], y0 + v[1], 120));
    std::vector<std::pair<TriangulatorPoint*, TriangulatorPoint*>> lines;
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        lines.push_back({chain[i], chain[i + 1]});
    lines.push_back({tr.LoadPoint(x0 + 10, y0 + 178, 110), tr.LoadPoint(x0 + 240, y0 + 179, 111)});
    for (auto& [a, b] : lines)
        ASSERT_NE(tr.AddBreakline(a, b), nullptr);
    EXPECT_EQ(tr.AddBreakline(chain[0], chain[0]), nullptr);

    tr.Triangulate();
    EXPECT_EQ(tr.unconnectedCount, 0);
    for (auto& [a, b] : lines)
        EXPECT_TRUE(CoveredByEdges(tr, a, b)) << a->x << "," << a->y << " - " << b->x << "," << b->y;

    EXPECT_EQ(CountNonDelaunayEdges(tr), 0);
    // Breakline ends and midpoints are back in their own coordinates too.
    for (const TriangulatorPoint* p = tr.InsertedPoints(); p; p = p->next)
    {
        EXPECT_GE(p->x, x0);
        EXPECT_GE(p->y, y0);
    }
}

TEST(TriangulatorRun, BreaklineEdgeIsKeptAgainstTheDelaunayTest)
{
    // A thin quadrilateral: Delaunay wants the short diagonal 2-3, the
    // breakline asks for the long one 0-1.
    Triangulator tr;
    TriangulatorPoint* a = tr.LoadPoint(0, 0, 1);
    TriangulatorPoint* b = tr.LoadPoint(10, 0, 1);
    TriangulatorPoint* c = tr.LoadPoint(5, 1, 2);
    TriangulatorPoint* d = tr.LoadPoint(5, -1, 2);
    tr.AddBreakline(a, b);
    tr.Triangulate();
    std::vector<const TriangulatorPoint*> loaded{a, b, c, d};
    const Mesh mesh = Collect(tr, loaded);
    EXPECT_TRUE(mesh.edges.count({0, 1}));
    EXPECT_FALSE(mesh.edges.count({2, 3}));
    EXPECT_EQ(loaded.size(), 4u);

    Triangulator free;
    std::vector<const TriangulatorPoint*> same{free.LoadPoint(0, 0, 1), free.LoadPoint(10, 0, 1),
                                               free.LoadPoint(5, 1, 2), free.LoadPoint(5, -1, 2)};
    free.Triangulate();
    const Mesh plain = Collect(free, same);
    EXPECT_TRUE(plain.edges.count({2, 3}));
    EXPECT_FALSE(plain.edges.count({0, 1}));
}

TEST(TriangulatorRun, PointsOnBreaklinesSplitThem)
{
    for (const double off : {0.0, 2e-6})
    {
        Triangulator tr;
        tr.findPointsOnBreaklines = 1;
        TriangulatorPoint* a = tr.LoadPoint(0, 0, 1);
        TriangulatorPoint* b = tr.LoadPoint(10, 4, 1);
        TriangulatorPoint* mid = tr.LoadPoint(5, 2 + off, 1);
        tr.LoadPoint(5, 9, 1);
        tr.LoadPoint(5, -6, 1);
        tr.AddBreakline(a, b);
        tr.Triangulate();
        int pieces = 0;
        for (const BreaklineSegment* s = tr.Segments(); s; s = s->next)
            ++pieces;
        EXPECT_EQ(pieces, off == 0.0 ? 2 : 1) << off;
        EXPECT_EQ(tr.AreBarrierLinked(a, mid), off == 0.0 ? 1 : 0);
        EXPECT_EQ(tr.AreBarrierLinked(a, b), off == 0.0 ? 0 : 1);
        EXPECT_TRUE(CoveredByEdges(tr, a, b));
    }
    // A vertical segment is split only by a point with exactly its x.
    Triangulator tr;
    tr.findPointsOnBreaklines = 1;
    TriangulatorPoint* a = tr.LoadPoint(3, 0, 1);
    TriangulatorPoint* b = tr.LoadPoint(3, 10, 1);
    tr.LoadPoint(3 + 1e-7, 4, 1);
    TriangulatorPoint* on = tr.LoadPoint(3, 6, 1);
    tr.LoadPoint(0, 5, 1);
    tr.AddBreakline(a, b);
    tr.Triangulate();
    EXPECT_EQ(tr.AreBarrierLinked(on, b), 1);
    EXPECT_EQ(tr.AreBarrierLinked(a, on), 1);
    EXPECT_EQ(tr.AreBarrierLinked(a, b), 0);
}

TEST(TriangulatorRun, TooFewPointsAndTwoPoints)
{
    Triangulator none;
    EXPECT_EQ(none.Triangulate(), 5100);
    EXPECT_EQ(none.Triangles(), nullptr);
    Triangulator one;
    one.LoadPoint(1, 1, 1);
    one.Triangulate();
    EXPECT_EQ(one.Triangles(), nullptr);

    Triangulator two;
    two.LoadPoint(1, 1, 1);
    two.LoadPoint(4, 5, 2);
    two.Triangulate();
    int count = 0;
    for (const TriangulatorTriangle* t = two.Triangles(); t; t = t->next)
    {
        ++count;
        EXPECT_TRUE(two.IsFrameCorner(t->corner[0]) || two.IsFrameCorner(t->corner[1]) ||
                    two.IsFrameCorner(t->corner[2]));
    }
    EXPECT_EQ(count, 6);
    EXPECT_DOUBLE_EQ(two.minZ, 1.0000001);
    EXPECT_DOUBLE_EQ(two.maxZ, 2.0000001);

    // Collinear points along x: the rectangle still has an area.
    Triangulator line;
    for (int i = 0; i < 5; ++i)
        line.LoadPoint(i, 7, 1.5);
    line.Triangulate();
    EXPECT_NE(line.Triangles(), nullptr);
    for (const TriangulatorPoint* p = line.Points(); p; p = p->next)
        EXPECT_EQ(p->y, 7);
}

TEST(TriangulatorRun, CancelLeavesPointsInTheirOwnCoordinates)
{
    Triangulator tr;
    std::vector<std::array<double, 2>> own;
    for (int i = 0; i < 250; ++i)
    {
        const double x = 1000 + (i * 37 % 101) * 1.3, y = 2000 + (i * 53 % 97) * 0.9 + i * 1e-3;
        if (tr.LoadPoint(x, y, 5))
            own.push_back({x, y});
    }
    ScSetCancelRequested(1);
    tr.Triangulate();
    ScSetCancelRequested(0);
    size_t seen = 0;
    for (const TriangulatorPoint* p = tr.Points(); p; p = p->next, ++seen)
        EXPECT_GE(p->x, 1000);
    EXPECT_EQ(seen, own.size());
    // The request is seen before the first point: all stay waiting.
    int pending = 0;
    for (const TriangulatorTriangle* t = tr.Triangles(); t; t = t->next)
        for (const PendingPointNode* n = t->pending; n; n = n->next)
            ++pending;
    EXPECT_EQ(pending, int(own.size()));
}

TEST(TriangulatorRun, LongSwapChainIsMendedBeforeTheRunEnds)
{
    // 1500 points on a slightly irregular circle, then its centre: the new
    // point lies in every circumcircle of the fan, so its swap chain runs far
    // past its limit.
    Triangulator tr;
    tr.contourInterval = 0;
    // Loaded first, inserted last (the loader puts points at the head).
    tr.LoadPoint(0, 0, 1);
    for (int i = 0; i < 1500; ++i)
    {
        const double angle = 2 * M_PI * i / 1500, r = 100 + 0.01 * ((i * 7) % 13);
        tr.LoadPoint(r * std::cos(angle), r * std::sin(angle), 2);
    }
    tr.Triangulate();
    EXPECT_EQ(tr.nonDelaunayCount, 0);
    EXPECT_EQ(CountNonDelaunayEdges(tr), 0);
}

namespace
{

// Structural check of a finished mesh: counter-clockwise triangles of loaded
// points, symmetric
// neighbour links across shared edges, every inserted point a corner of the
// triangle it links to.
void ExpectConsistentMesh(const Triangulator& tr)
{
    for (const TriangulatorTriangle* t = tr.Triangles(); t; t = t->next)
    {
        const TriangulatorPoint* a = t->corner[0];
        const TriangulatorPoint* b = t->corner[1];
        const TriangulatorPoint* c = t->corner[2];
        ASSERT_TRUE(a && b && c);
        // The rectangle's corners stay in the working frame.
        if (tr.IsFrameCorner(a) || tr.IsFrameCorner(b) || tr.IsFrameCorner(c))
            continue;
        EXPECT_GE((b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x), 0.0);
        for (int i = 0; i < 3; ++i)
        {
            const TriangulatorTriangle* n = t->neighbour[i];
            if (!n)
                continue;
            const TriangulatorPoint* p = t->corner[i];
            const TriangulatorPoint* q = t->corner[(i + 1) % 3];
            bool back = false;
            for (int k = 0; k < 3; ++k)
                back |= n->neighbour[k] == t && n->corner[k] == q && n->corner[(k + 1) % 3] == p;
            EXPECT_TRUE(back);
        }
    }
    for (const TriangulatorPoint* list : {tr.Points(), tr.InsertedPoints()})
        for (const TriangulatorPoint* p = list; p; p = p->next)
        {
            if (!p->triangle)
                continue;
            const TriangulatorTriangle* t = p->triangle;
            EXPECT_TRUE(t->corner[0] == p || t->corner[1] == p || t->corner[2] == p || t->pending != nullptr);
        }
}

} // namespace

TEST(TriangulatorRun, DegenerateInputStaysConsistent)
{
    // A grid (cocircular quadruples everywhere, collinear rows), repeated
    // points, and breaklines that cross each other, run along a grid row
    // through points, or join a point to itself.
    Triangulator tr;
    tr.findPointsOnBreaklines = 1;
    std::vector<TriangulatorPoint*> grid;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            grid.push_back(tr.LoadPoint(100 + i * 2.0, 200 + j * 2.0, 50 + (i * j) % 5));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(tr.LoadPoint(100 + i * 2.0, 200, 1), grid[size_t(i) * 12]);
    auto at = [&](int i, int j) { return grid[size_t(i) * 12 + size_t(j)]; };
    tr.AddBreakline(at(0, 0), at(11, 11));
    tr.AddBreakline(at(0, 11), at(11, 0)); // crosses the first
    tr.AddBreakline(at(0, 5), at(11, 5));  // along a row, through its points
    tr.AddBreakline(tr.LoadPoint(101, 201, 3), tr.LoadPoint(121, 219, 3));
    EXPECT_EQ(tr.AddBreakline(at(3, 3), at(3, 3)), nullptr);
    tr.Triangulate();
    ExpectConsistentMesh(tr);
    // The row breakline was split at its points, and each piece is an edge.
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(CoveredByEdges(tr, at(i, 5), at(i + 1, 5))) << i;
    EXPECT_TRUE(CoveredByEdges(tr, at(0, 0), at(11, 11)) || CoveredByEdges(tr, at(0, 11), at(11, 0)));
}

TEST(TriangulatorRun, CollinearPointsWithABreakline)
{
    Triangulator tr;
    std::vector<TriangulatorPoint*> row;
    for (int i = 0; i < 6; ++i)
        row.push_back(tr.LoadPoint(10, 20 + i, 5));
    tr.AddBreakline(row.front(), row.back());
    tr.Triangulate();
    ExpectConsistentMesh(tr);
    for (const TriangulatorPoint* p : row)
    {
        EXPECT_EQ(p->x, 10);
        EXPECT_NE(p->triangle, nullptr);
    }
}

namespace
{
struct HullCase
{
    const char* name;
    std::vector<std::array<double, 2>> points;
    int hullCount; // points on the convex hull
    double hullArea;
};

// Four square corners and inner points drawn with a fixed seed.
HullCase SquareWithInnerPoints(unsigned seed, int inner, double side)
{
    HullCase c{"square", {{0, 0}, {side, 0}, {side, side}, {0, side}}, 4, side * side};
    unsigned state = seed;
    auto next = [&state] { return (state = state * 1103515245u + 12345u) / 65536u % 32768u / 32768.0; };
    for (int i = 0; i < inner; ++i)
        c.points.push_back({side * (0.01 + 0.98 * next()), side * (0.01 + 0.98 * next())});
    return c;
}
} // namespace

TEST(TriangulatorRun, TrianglesCoverTheConvexHullExactly)
{
    std::vector<HullCase> cases;
    for (unsigned seed : {1u, 7u, 42u, 1234u, 99991u})
    {
        cases.push_back(SquareWithInnerPoints(seed, 40, 10.0));
        cases.push_back(SquareWithInnerPoints(seed, 200, 100.0));
    }
    {
        // Forty points on a circle and one in the middle: all but one on the hull.
        HullCase c{"circle", {{500, 500}}, 40, 0.0};
        for (int i = 0; i < 40; ++i)
        {
            const double a = 2 * M_PI * i / 40;
            c.points.push_back({500 + 100 * std::cos(a), 500 + 100 * std::sin(a)});
        }
        for (int i = 0; i < 40; ++i)
        {
            const auto& p = c.points[1 + i];
            const auto& q = c.points[1 + (i + 1) % 40];
            c.hullArea += (p[0] * q[1] - q[0] * p[1]) / 2;
        }
        cases.push_back(c);
    }
    {
        // A long bottom side of 21 points on a very shallow arc, each just
        // outside the line through its neighbours, under a few inner points.
        HullCase c{"shallow arc", {}, 23, 0.0};
        for (int i = 0; i <= 20; ++i)
        {
            const double x = 10.0 * i, u = (x - 100) / 100;
            c.points.push_back({x, -0.05 * (1 - u * u)});
        }
        c.points.push_back({200, 30});
        c.points.push_back({0, 30});
        for (int i = 1; i < 10; ++i)
            c.points.push_back({20.0 * i + 3, 5.0 + (i % 3) * 7.0});
        const size_t hull = 23;
        for (size_t i = 0; i < hull; ++i)
        {
            const auto& p = c.points[i];
            const auto& q = c.points[(i + 1) % hull];
            c.hullArea += (p[0] * q[1] - q[0] * p[1]) / 2;
        }
        cases.push_back(c);
    }

    for (const HullCase& c : cases)
    {
        Triangulator tr;
        tr.quiet = 1;
        std::vector<const TriangulatorPoint*> loaded;
        for (const auto& p : c.points)
            loaded.push_back(tr.LoadPoint(512000 + p[0], 6843000 + p[1], 100.0));
        tr.Triangulate();
        const Mesh mesh = Collect(tr, loaded);
        double area = 0;
        for (const TriangulatorTriangle* t = tr.Triangles(); t; t = t->next)
        {
            if (tr.IsFrameCorner(t->corner[0]) || tr.IsFrameCorner(t->corner[1]) ||
                tr.IsFrameCorner(t->corner[2]))
                continue;
            const TriangulatorPoint* a = t->corner[0];
            const TriangulatorPoint* b = t->corner[1];
            const TriangulatorPoint* d = t->corner[2];
            area += ((b->x - a->x) * (d->y - a->y) - (b->y - a->y) * (d->x - a->x)) / 2;
        }
        const int n = static_cast<int>(c.points.size());
        EXPECT_EQ(static_cast<int>(mesh.real.size()), 2 * n - 2 - c.hullCount) << c.name << " n=" << n;
        EXPECT_NEAR(area, c.hullArea, 1e-9 * c.hullArea) << c.name << " n=" << n;
        EXPECT_EQ(CountNonDelaunayEdges(tr), 0) << c.name << " n=" << n;
    }
}
