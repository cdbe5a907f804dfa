#include "Lib3DSurfaceTestSupport.h"

#include <cmath>
#include <geoshift/lib3d/surface/SceneObject.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Korvane::Lib3D;
using namespace Korvane::Lib3D::Surface;
using Lib3DTest::Narrow;
using Lib3DTest::Wide;

namespace
{
bool IsEmptyBox(const Box3& box)
{
    return std::isnan(box.boxMin.x) && std::isnan(box.boxMin.y) && std::isnan(box.boxMin.z) &&
           std::isnan(box.boxMax.x) && std::isnan(box.boxMax.y) && std::isnan(box.boxMax.z);
}

const Box3 SomeBox{Vec3{0, 0, 0}, Vec3{1, 1, 1}};

// Links child under parent, as users of the class do.
void Link(SceneObject& parent, SceneObject& child)
{
    child.parent = &parent;
    parent.children.PushBack(&child);
}
} // namespace

TEST(Lib3DSceneObjectTest, NewObjectsAreNumberedAndCopiesKeepTheirName)
{
    const uint32_t n = SceneObject::UntitledCounter();
    SceneObject first;
    SceneObject second;
    EXPECT_EQ(Narrow(first.fullName.Get()), "Untitled Object (" + std::to_string(n) + ")");
    EXPECT_EQ(Narrow(second.fullName.Get()), "Untitled Object (" + std::to_string(n + 1) + ")");
    SceneObject copy(first);
    EXPECT_EQ(Narrow(copy.fullName.Get()), Narrow(first.fullName.Get()));
    EXPECT_EQ(SceneObject::UntitledCounter(), n + 2);
}

TEST(Lib3DSceneObjectTest, InitialValues)
{
    SceneObject o;
    EXPECT_EQ(o.scale.Get().x, 1.0);
    EXPECT_EQ(o.pilotOffset.Get().z, 3.0);
    EXPECT_EQ(o.orbitDistance.Get().y, 20.0);
    EXPECT_EQ(o.auxIndex.Get(), -1);
    EXPECT_EQ(o.visible.Get(), 1);
    EXPECT_EQ(o.auxFlag2.Get(), 0);
    EXPECT_EQ(o.matrix.Get()[0], 1.0);
    EXPECT_EQ(o.matrix.Get()[15], 1.0);
    EXPECT_EQ(o.matrix.Get()[1], 0.0);
    EXPECT_TRUE(IsEmptyBox(o.bounds));
    EXPECT_EQ(o.transformChanged, 1);
    Box3 out = SomeBox;
    EXPECT_TRUE(IsEmptyBox(o.GetBounds(out)));
}

TEST(Lib3DSceneObjectTest, ExportsOnlyValuesThatDifferUnlessAll)
{
    SceneObject o;
    PropertySet fresh;
    o.ExportProperties(fresh, false);
    ASSERT_EQ(fresh.Count(), 1u);
    EXPECT_TRUE(fresh.Contains(PropertySet::KeyOf(Wide("full_name"))));

    o.pilotOffset.Set(Vec3{0, 0, 3}, false);
    PropertySet same;
    o.ExportProperties(same, false);
    EXPECT_EQ(same.Count(), 1u);

    o.pilotOffset.Set(Vec3{0, 0, 2}, true);
    o.orientation.Set(Short3{0, 0, 5}, true);
    o.visible.Set(0, true);
    o.offset.Set(Vec3{NAN, 0, 0}, true);
    PropertySet changed;
    o.ExportProperties(changed, false);
    EXPECT_EQ(changed.Count(), 5u);
    for (const char* name : {"pilot_offset", "orientaion", "visible", "offset"})
        EXPECT_TRUE(changed.Contains(PropertySet::KeyOf(Wide(name)))) << name;

    PropertySet all;
    o.ExportProperties(all, true);
    EXPECT_EQ(all.Count(), 9u);
    EXPECT_TRUE(all.Contains(PropertySet::KeyOf(Wide("orbit_distance"))));
    EXPECT_TRUE(all.Contains(PropertySet::KeyOf(Wide("scale"))));
}

TEST(Lib3DSceneObjectTest, TransformChangesResetBoundsUpToTheRoot)
{
    SceneObject root;
    SceneObject middle;
    SceneObject leaf;
    Link(root, middle);
    Link(middle, leaf);
    for (SceneObject* o : {&root, &middle, &leaf})
    {
        o->bounds = SomeBox;
        o->transformChanged = 0;
    }

    leaf.pilotOffset.Set(Vec3{1, 1, 1}, true);
    EXPECT_FALSE(IsEmptyBox(leaf.bounds));
    EXPECT_EQ(leaf.transformChanged, 0);

    leaf.scale.Set(Vec3{2, 2, 2}, true);
    EXPECT_TRUE(IsEmptyBox(leaf.bounds));
    EXPECT_TRUE(IsEmptyBox(middle.bounds));
    EXPECT_TRUE(IsEmptyBox(root.bounds));
    EXPECT_EQ(leaf.transformChanged, 1);
    EXPECT_EQ(middle.transformChanged, 0);

    middle.bounds = SomeBox;
    leaf.bounds = SomeBox;
    leaf.scale.Set(Vec3{2, 2, 2}, true); // unchanged: nobody hears of it
    EXPECT_FALSE(IsEmptyBox(middle.bounds));
    Mat4 m;
    ScaledIdentity(m, 2.0);
    middle.matrix.Set(m, true);
    EXPECT_TRUE(IsEmptyBox(middle.bounds));
    EXPECT_FALSE(IsEmptyBox(leaf.bounds));
}

TEST(Lib3DSceneObjectTest, DestroyingChildOrParentKeepsLinksConsistent)
{
    SceneObject parent;
    auto child = std::make_unique<SceneObject>();
    auto other = std::make_unique<SceneObject>();
    Link(parent, *child);
    Link(parent, *other);
    parent.bounds = SomeBox;
    child.reset();
    EXPECT_EQ(parent.children.Count(), 1);
    EXPECT_EQ(parent.children[0], other.get());
    EXPECT_TRUE(IsEmptyBox(parent.bounds));

    auto owner = std::make_unique<SceneObject>();
    SceneObject orphan;
    Link(*owner, orphan);
    owner.reset();
    EXPECT_EQ(orphan.parent, nullptr);

    parent.RemoveChild(nullptr);
    EXPECT_EQ(parent.children.Count(), 1);
    SceneObject stranger;
    stranger.parent = &parent;
    parent.RemoveChild(&stranger);
    EXPECT_EQ(stranger.parent, nullptr);
    EXPECT_EQ(parent.children.Count(), 1);
}

TEST(Lib3DSceneObjectTest, CopiesHaveTheirOwnWatcherAndNoParent)
{
    SceneObject parent;
    SceneObject source;
    Link(parent, source);
    source.offset.Set(Vec3{1, 2, 3}, true);
    source.visible.Set(0, true);
    SceneObject copy(source);
    EXPECT_EQ(copy.parent, nullptr);
    EXPECT_EQ(copy.offset.Get().y, 2.0);
    EXPECT_EQ(copy.visible.Get(), 0);
    EXPECT_EQ(copy.scale.Observers().Count(), 1);

    copy.bounds = SomeBox;
    source.bounds = SomeBox;
    copy.scale.Set(Vec3{3, 3, 3}, true);
    EXPECT_TRUE(IsEmptyBox(copy.bounds));
    EXPECT_FALSE(IsEmptyBox(source.bounds));
}

TEST(Lib3DSceneObjectTest, DistanceSquaredFromTheOffset)
{
    SceneObject o;
    o.offset.Set(Vec3{1, 2, 3}, true);
    EXPECT_EQ(o.DistanceSquared(Vec3{4, 6, 3}), 25.0);
}
