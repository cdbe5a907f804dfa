#pragma once
// Shared checks of the surface tests: table consistency, small fixture
// surfaces and the Qhull reference triangulation.

#include "surface/ScTIN.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zyvant::surface::tintest
{

// Every link of the three tables agrees: a triangle's edges name it on the
// side its reference sign gives, edges name existing end points that list
// them, and triangle corners resolve.
inline void ExpectConsistent(ScTIN& tin)
{
    for (int32_t id = 1; id <= tin.faces.count; ++id)
    {
        ScTriangle* t = tin.Triangle(id);
        if (!t)
            continue;
        ASSERT_TRUE(t->ResolveCorners(&tin)) << "triangle " << id;
        for (int k = 1; k <= 3; ++k)
        {
            const int32_t ref = t->EdgeRef(k);
            const ScTinEdge* e = tin.Edge(std::abs(ref));
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(ref > 0 ? e->rightTriangle : -e->leftTriangle, id)
                << "triangle " << id << " edge " << k;
        }
    }
    for (int32_t id = 1; id <= tin.edges->count; ++id)
        if (const ScTinEdge* e = tin.Edge(id))
        {
            for (const int32_t p : {e->point1, e->point2})
            {
                const ScPoint* point = tin.Point(p);
                ASSERT_NE(point, nullptr);
                EXPECT_GT(point->connections.Find(id, 1), 0);
            }
            for (const int32_t t : {e->leftTriangle, e->rightTriangle})
                if (t != 0)
                    EXPECT_NE(tin.Triangle(std::abs(t)), nullptr);
        }
}

// A square of 2 x 2 cells, each split into two triangles, on the plane
// z = 2x + 3y + 5.
inline void BuildSlopedGrid(ScTIN& tin)
{
    auto z = [](double x, double y) { return 2.0 * x + 3.0 * y + 5.0; };
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
        {
            const double x0 = i * 10.0, y0 = j * 10.0, x1 = x0 + 10.0, y1 = y0 + 10.0;
            ASSERT_GT(tin.AddTriangleFromCoordinates({x0, y0, z(x0, y0)}, {x1, y0, z(x1, y0)},
                                                     {x1, y1, z(x1, y1)}, 0),
                      0);
            ASSERT_GT(tin.AddTriangleFromCoordinates({x0, y0, z(x0, y0)}, {x1, y1, z(x1, y1)},
                                                     {x0, y1, z(x0, y1)}, 0),
                      0);
        }
}

struct Reference
{
    std::vector<ScXYZ> points;
    std::vector<std::array<int, 3>> triangles;
};

inline Reference ReadReference()
{
    Reference r;
    std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/delaunay_random.txt");
    int n = 0;
    in >> n;
    r.points.resize(n);
    for (auto& p : r.points)
        in >> p.x >> p.y >> p.z;
    int m = 0;
    in >> m;
    r.triangles.resize(m);
    for (auto& t : r.triangles)
        in >> t[0] >> t[1] >> t[2];
    return r;
}

// Sorted corner positions of every triangle, as indices into pts.
inline std::set<std::array<int, 3>> TriangleSet(ScTIN& tin, const std::vector<ScXYZ>& pts)
{
    std::map<int32_t, int> index;
    for (size_t i = 0; i < pts.size(); ++i)
        index[tin.FindPointAt(pts[i])] = int(i);
    std::set<std::array<int, 3>> out;
    for (int32_t id = 1; id <= tin.faces.count; ++id)
    {
        int32_t a, b, c;
        if (!tin.Triangle(id) || !tin.TriangleVertices(id, a, b, c))
            continue;
        std::array<int, 3> t{index.count(a) ? index[a] : -1, index.count(b) ? index[b] : -1,
                             index.count(c) ? index[c] : -1};
        std::sort(t.begin(), t.end());
        out.insert(t);
    }
    return out;
}

// In-circle test of d against the counterclockwise triangle a, b, c.
inline double InCircle(const ScPoint& a, const ScPoint& b, const ScPoint& c, const ScPoint& d)
{
    const double ax = a.x - d.x, ay = a.y - d.y, bx = b.x - d.x, by = b.y - d.y, cx = c.x - d.x,
                 cy = c.y - d.y;
    return (ax * ax + ay * ay) * (bx * cy - cx * by) - (bx * bx + by * by) * (ax * cy - cx * ay) +
           (cx * cx + cy * cy) * (ax * by - bx * ay);
}

// Number of edges between two triangles that are not hard and fail the
// empty-circle test.
inline int NonDelaunayEdges(ScTIN& tin)
{
    int bad = 0;
    for (int32_t id = 1; id <= tin.edges->count; ++id)
    {
        const ScTinEdge* e = tin.Edge(id);
        if (!e || e->IsHard() || !e->leftTriangle || !e->rightTriangle)
            continue;
        int32_t a, b, c, p, q, r;
        tin.TriangleVertices(std::abs(e->leftTriangle), a, b, c);
        tin.TriangleVertices(std::abs(e->rightTriangle), p, q, r);
        const int32_t apex =
            (p != e->point1 && p != e->point2) ? p : ((q != e->point1 && q != e->point2) ? q : r);
        const ScPoint &A = *tin.Point(a), &B = *tin.Point(b), &C = *tin.Point(c);
        const double scale = std::pow(std::hypot(B.x - A.x, B.y - A.y), 4);
        if (InCircle(A, B, C, *tin.Point(apex)) > 1e-9 * scale)
            ++bad;
    }
    return bad;
}

} // namespace zyvant::surface::tintest
