#include "surface/ScTIN.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

using namespace zyvant::surface;

namespace
{

double Ground(double x, double y)
{
    return 20.0 + 0.3 * x - 0.1 * y + 0.01 * x * y;
}

void Lattice(ScTIN& tin, int n)
{
    tin.quiet = 1;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            const double x = i * 10.0 + 0.37 * ((j * 7) % 3), y = j * 10.0 + 0.29 * ((i * 5) % 4);
            tin.AddPoint({x, y, Ground(x, y)});
        }
    ASSERT_EQ(tin.Triangulate(0, 0, 0, 0, 0), 1);
}

// Every link between the tables is true both ways.
void ExpectLinked(ScTIN& tin)
{
    for (int32_t id = 1; id <= tin.points->count; ++id)
        if (const ScPoint* p = tin.Point(id))
        {
            EXPECT_EQ(p->id, id);
            for (int32_t i = p->connections.Next(0); i > 0; i = p->connections.Next(i))
            {
                const ScTinEdge* e = tin.Edge(static_cast<int32_t>(p->connections.Get(i)));
                ASSERT_NE(e, nullptr);
                EXPECT_TRUE(e->point1 == id || e->point2 == id);
            }
        }
    for (int32_t id = 1; id <= tin.edges->count; ++id)
        if (const ScTinEdge* e = tin.Edge(id))
        {
            EXPECT_EQ(e->id, id);
            ASSERT_NE(tin.Point(e->point1), nullptr);
            ASSERT_NE(tin.Point(e->point2), nullptr);
            for (const int32_t side : {e->leftTriangle, e->rightTriangle})
                if (side != 0)
                {
                    const ScTriangle* t = tin.Triangle(std::abs(side));
                    ASSERT_NE(t, nullptr);
                    // The triangle names the edge with the sign of its side.
                    const int32_t ref = std::abs(t->edge1) == id   ? t->edge1
                                        : std::abs(t->edge2) == id ? t->edge2
                                                                   : t->edge3;
                    EXPECT_EQ(std::abs(ref), id);
                }
        }
    for (int32_t id = 1; id <= tin.faces.count; ++id)
        if (ScTriangle* t = tin.Triangle(id))
        {
            EXPECT_EQ(t->id, id);
            EXPECT_TRUE(t->ResolveCorners(&tin)) << id;
            for (int k = 1; k <= 3; ++k)
            {
                const ScTinEdge* e = tin.Edge(std::abs(t->EdgeRef(k)));
                ASSERT_NE(e, nullptr);
                EXPECT_TRUE(e->Borders(id));
            }
        }
}

} // namespace

TEST(ScTINTables, CompactClosesHolesAndKeepsTheSurface)
{
    ScTIN tin;
    Lattice(tin, 8);
    // A small table first: six points, ids 2 and 4 removed.
    ScTIN six;
    for (int k = 0; k < 6; ++k)
        six.AddPoint({k * 1.0, 0, 0});
    six.RemovePoint(2);
    six.RemovePoint(4);
    six.Compact();
    EXPECT_EQ(six.points->count, 4);
    EXPECT_EQ(six.PointCount(), 4);
    EXPECT_EQ(six.Point(2)->x, 5.0);
    EXPECT_EQ(six.Point(4)->x, 4.0);
    EXPECT_EQ(six.FindPointAt({5, 0, 0}), 2);

    // Remove points across the lattice, then compact: the ids close up and
    // the surface answers as before.
    for (const int32_t id : {3, 17, 30, 41})
        tin.RemovePoint(id);
    std::vector<std::pair<ScXYZ, double>> samples;
    for (double x = 3; x < 70; x += 6.1)
        for (double y = 3; y < 70; y += 5.3)
            samples.push_back({{x, y, 0}, tin.ElevationAtPoint({x, y, 0})});
    const int32_t pts = tin.PointCount(), eds = tin.EdgeCount(), tris = tin.TriangleCount();
    ASSERT_GT(tin.faces.count, tris);
    EXPECT_EQ(tin.Compact(), 1);
    EXPECT_EQ(tin.points->count, pts);
    EXPECT_EQ(tin.edges->count, eds);
    EXPECT_EQ(tin.faces.count, tris);
    EXPECT_EQ(tin.PointCount(), pts);
    EXPECT_EQ(tin.TriangleCount(), tris);
    ExpectLinked(tin);
    for (const auto& [at, z] : samples)
        EXPECT_EQ(tin.ElevationAtPoint(at), z) << at.x << "," << at.y;
}

TEST(ScTINTables, RenumberRefusesTakenOrEmptyIds)
{
    ScTIN tin;
    Lattice(tin, 4);
    tin.RemovePoint(5);
    EXPECT_EQ(tin.RenumberPoint(6, 7), 0);   // 7 in use
    EXPECT_EQ(tin.RenumberPoint(5, 6), 0);   // 5 empty
    EXPECT_EQ(tin.RenumberPoint(16, 99), 0); // beyond the table
    EXPECT_EQ(tin.RenumberPoint(16, 5), 1);
    EXPECT_EQ(tin.Point(16), nullptr);
    ExpectLinked(tin);
    const int32_t last = tin.faces.count;
    tin.RemoveTriangle(1, 0);
    EXPECT_EQ(tin.RenumberTriangle(last, 1), 1);
    ExpectLinked(tin);
}

TEST(ScTINTables, PolylinesLooseElementsAndExtent)
{
    ScTIN tin;
    tin.quiet = 1;
    ScVertex* ring = nullptr;
    for (const ScXYZ& p : {ScXYZ{0, 0, 1}, ScXYZ{10, 0, 2}, ScXYZ{10, 10, 3}, ScXYZ{0, 0, 1}})
        ring = AppendVertex(&p, ring);
    // The repeated first vertex adds no closing edge of zero length.
    tin.AddPolyline(ring, 1, 1, 1, 0);
    EXPECT_EQ(tin.PointCount(), 3);
    EXPECT_EQ(tin.EdgeCount(), 3);
    EXPECT_EQ(tin.CountHardEdges(), 3);
    FreeTinNodeList(ring);

    ScXYZ lo, hi;
    ASSERT_EQ(tin.Extent(lo, hi, 0), 1);
    EXPECT_EQ(hi.z, 3.0);
    for (int32_t id = 1; id <= tin.points->count; ++id)
        tin.Point(id)->active = 0;
    EXPECT_EQ(tin.Extent(lo, hi, 1), 0);
    tin.Point(2)->active = 1;
    ASSERT_EQ(tin.Extent(lo, hi, 1), 1);
    EXPECT_EQ(lo.x, 10.0);
    EXPECT_EQ(hi.y, 0.0);

    // No triangles: every edge is loose, then every point.
    tin.SetEdgeMarked(tin.Edge(1));
    EXPECT_TRUE(tin.Edge(1)->IsMarked());
    tin.ClearEdgeMarked(tin.Edge(1));
    EXPECT_FALSE(tin.Edge(1)->IsMarked());
    tin.SetEdgeMarked(nullptr);
    tin.RemoveLooseEdges();
    EXPECT_EQ(tin.EdgeCount(), 0);
    tin.RemoveLoosePoints();
    EXPECT_EQ(tin.PointCount(), 0);

    ScTIN moved;
    Lattice(moved, 3);
    const double before = moved.ElevationAtPoint({5, 5, 0});
    EXPECT_EQ(moved.Move({100, 200, 1}, 0), 1);
    EXPECT_EQ(moved.shift[0], 100.0);
    EXPECT_NEAR(moved.ElevationAtPoint({105, 205, 0}), before + 1, 1e-9);
    EXPECT_NE(moved.FindPointAt({100, 200, Ground(0, 0) + 1}), 0);
}
