#include "surface/ScTIN.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace zyvant::surface;

namespace
{

// A surface of a 4 x 4 point lattice (spacing 10), triangulated.
void Lattice(ScTIN& tin, double bump = 0.0)
{
    tin.quiet = 1;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            tin.AddPoint({i * 10.0, j * 10.0, 100.0 + i + j + ((i == 1 && j == 1) ? bump : 0)});
    ASSERT_EQ(tin.Triangulate(0, 0, 0, 0, 0), 1);
}

// A child patch: the four triangles around (10, 10) with the given elevation
// at the centre.
std::unique_ptr<ScTIN> Patch(const std::string& mark, int revision, double centre)
{
    auto child = std::make_unique<ScTIN>();
    child->quiet = 1;
    const ScXYZ c{10.0, 10.0, centre};
    const ScXYZ ring[4] = {{0, 0, 100}, {20, 0, 102}, {20, 20, 104}, {0, 20, 102}};
    for (int k = 0; k < 4; ++k)
        child->AddTriangleFromCoordinates(ring[k], ring[(k + 1) % 4], c, 0);
    child->attributes["mark"] = mark;
    child->attributes["revision"] = std::to_string(revision);
    return child;
}

ScTIN* AddChild(ScTIN& parent, std::unique_ptr<ScTIN> child)
{
    parent.children.push_back(std::move(child));
    return parent.children.back().get();
}

} // namespace

TEST(SurfaceRevisions, ActivateAndDeactivateAPatch)
{
    ScTIN parent;
    parent.quiet = 1;
    const ScXYZ ring[4] = {{0, 0, 100}, {20, 0, 102}, {20, 20, 104}, {0, 20, 102}};
    const ScXYZ outer[4] = {{-10, -10, 98}, {30, -10, 102}, {30, 30, 106}, {-10, 30, 102}};
    for (int k = 0; k < 4; ++k)
    {
        parent.AddTriangleFromCoordinates(outer[k], outer[(k + 1) % 4], ring[k], 0);
        parent.AddTriangleFromCoordinates(ring[k], outer[(k + 1) % 4], ring[(k + 1) % 4], 0);
    }
    const int32_t before = parent.TriangleCount();
    ASSERT_EQ(before, 8);
    EXPECT_EQ(parent.ActivateChild(nullptr), 0);
    EXPECT_FALSE(parent.DeactivateChild(nullptr));

    ScTIN* child = AddChild(parent, Patch("Pad", 1, 110.0));
    child->Triangle(1)->color = 7;
    ASSERT_EQ(parent.ActivateChild(child), 1);
    EXPECT_EQ(child->attributes["active"], "1");
    EXPECT_EQ(parent.TriangleCount(), before + 4);
    EXPECT_EQ(parent.PointCount(), 9);
    EXPECT_DOUBLE_EQ(parent.ElevationAtPoint({10.0, 10.0, 0.0}), 110.0);
    bool coloured = false;
    for (int32_t id = 1; id <= parent.faces.count; ++id)
        coloured = coloured || (parent.Triangle(id) && parent.Triangle(id)->color == 7);
    EXPECT_TRUE(coloured);

    // Taking it out removes the interior point and its triangles, keeps the
    // boundary points, and leaves the hole.
    ASSERT_TRUE(parent.DeactivateChild(child));
    EXPECT_EQ(child->attributes["active"], "");
    EXPECT_EQ(parent.TriangleCount(), before);
    EXPECT_EQ(parent.PointCount(), 8);
    EXPECT_EQ(parent.ElevationAtPoint({10.0, 10.0, 0.0}), kNoElevation);
}

TEST(SurfaceRevisions, SelectRevisionPicksTheTarget)
{
    ScTIN parent;
    Lattice(parent);
    ScTIN* r1 = AddChild(parent, Patch("pad", 1, 120.0));
    ScTIN* r3a = AddChild(parent, Patch("pad", 3, 130.0));
    ScTIN* r3b = AddChild(parent, Patch("PAD", 3, 140.0));
    ScTIN* other = AddChild(parent, Patch("ditch", 5, 90.0));

    // The highest revision wins, the later child on a tie; marks match
    // whatever their letter case.
    ASSERT_EQ(parent.SelectRevision("Pad", -1), 1);
    EXPECT_EQ(r3b->attributes["active"], "1");
    EXPECT_TRUE(r3a->attributes.count("active") == 0);
    EXPECT_TRUE(other->attributes.count("active") == 0);

    // Switching takes the active revision out first.
    ASSERT_EQ(parent.SelectRevision("pad", 1), 1);
    EXPECT_EQ(r3b->attributes["active"], "");
    EXPECT_EQ(r1->attributes["active"], "1");
    const int32_t triangles = parent.TriangleCount();
    const int32_t pts = parent.PointCount();

    // Selecting the active revision again removes and re-adds it.
    ASSERT_EQ(parent.SelectRevision("pad", 1), 1);
    EXPECT_EQ(parent.TriangleCount(), triangles);
    EXPECT_EQ(parent.PointCount(), pts);
    EXPECT_EQ(r1->attributes["active"], "1");

    EXPECT_EQ(parent.SelectRevision("pad", 2), 0);
    EXPECT_EQ(parent.SelectRevision("road", -1), 0);
}

TEST(SurfaceRevisions, DeleteChildrenByMark)
{
    ScTIN parent;
    Lattice(parent);
    ScTIN* pad = AddChild(parent, Patch("pad", 1, 120.0));
    AddChild(parent, Patch("ditch", 1, 90.0));
    parent.ActivateChild(pad);
    const int32_t triangles = parent.TriangleCount();

    EXPECT_FALSE(parent.DeleteChildrenByMark("road", 1));
    // Without deactivate the parent keeps the merged triangles.
    EXPECT_TRUE(parent.DeleteChildrenByMark("PAD", 0));
    EXPECT_EQ(parent.TriangleCount(), triangles);
    ASSERT_EQ(parent.children.size(), 2u);
    EXPECT_EQ(parent.children[0], nullptr);
    ASSERT_NE(parent.children[1], nullptr);

    // The table keeps its places; the surface still saves, without the
    // dropped child.
    EXPECT_EQ(parent.SelectRevision("pad", -1), 0);
    const std::string path = ::testing::TempDir() + "/revisions.tin";
    ASSERT_EQ(parent.SaveFiltered(path, 1, 0, 0, 0, 3), 1);
    ScTIN back;
    back.quiet = 1;
    ASSERT_EQ(back.Load(path, 0), 1);
    ASSERT_EQ(back.children.size(), 1u);
    EXPECT_EQ(back.children[0]->attributes["mark"], "ditch");
    std::remove(path.c_str());
    EXPECT_TRUE(parent.DeleteChildrenByMark("ditch", 1));
    EXPECT_EQ(parent.children[1], nullptr);
}

TEST(SurfaceRevisions, RevisionPairFromTwoSurfaces)
{
    ScTIN same, twin;
    Lattice(same);
    Lattice(twin);
    EXPECT_EQ(same.AddRevisionPair(&twin, 0, "P"), 0);
    EXPECT_TRUE(same.children.empty());
    EXPECT_EQ(same.TriangleCount(), 18);

    // The other surface has the point at (10, 10) raised by 5: the triangles
    // around it differ.
    ScTIN tin, raised;
    Lattice(tin);
    Lattice(raised, 5.0);
    ASSERT_EQ(tin.AddRevisionPair(&raised, 0, "P"), 2);
    ASSERT_EQ(tin.children.size(), 2u);
    ScTIN& old = *tin.children[0];
    ScTIN& mine = *tin.children[1];
    EXPECT_EQ(old.attributes["mark"], "P");
    EXPECT_EQ(old.attributes["revision"], "0");
    EXPECT_EQ(old.attributes["active"], "0");
    EXPECT_EQ(mine.attributes["mark"], "P");
    EXPECT_EQ(mine.attributes["revision"], "1");
    EXPECT_EQ(mine.attributes["active"], "1");
    const int32_t patch = mine.TriangleCount();
    EXPECT_GT(patch, 0);
    EXPECT_EQ(old.TriangleCount(), patch);
    EXPECT_EQ(tin.TriangleCount(), 18 - patch) << "the patch left this surface";
    EXPECT_EQ(raised.TriangleCount(), 18) << "the other surface keeps its triangles";
    EXPECT_GT(mine.FindPointAt({10, 10, 102}), 0);
    EXPECT_GT(old.FindPointAt({10, 10, 107}), 0);
    // Only edges both surfaces have are left around the hole.
    const int32_t centre = tin.FindPointAt({10, 10, 102});
    for (int32_t id = 1; id <= tin.edges->count; ++id)
        if (const ScTinEdge* e = tin.Edge(id))
            EXPECT_TRUE(e->point1 != centre && e->point2 != centre) << "edge " << id;
}
