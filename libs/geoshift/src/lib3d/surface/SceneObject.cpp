#include <geoshift/lib3d/surface/SceneObject.h>
#include <geoshift/lib3d/utilities/NumberFormat.h>

namespace Korvane::Lib3D::Surface
{

namespace
{
// Objects are created from one thread at a time.
uint32_t untitledCounter = 0;

Mat4 Identity()
{
    Mat4 m;
    ScaledIdentity(m, 1.0);
    return m;
}

bool Differs(const Vec3& a, const Vec3& b)
{
    return a.x != b.x || a.y != b.y || a.z != b.z;
}
} // namespace

TransformWatcher::TransformWatcher(SceneObject* object, uint8_t* changedFlag)
    : object(object), changedFlag(changedFlag)
{
}

void TransformWatcher::Update()
{
    object->ResetBounds();
    *changedFlag = 1;
}

SceneObject::SceneObject() : matrix(Identity()), bounds(EmptyBox())
{
    const uint32_t n = untitledCounter++;
    fullName.Set(WideText("Untitled Object (") + Utilities::FormatUnsigned(n) + L")", true);
    AttachWatcher();
}

SceneObject::SceneObject(const SceneObject& other)
    : NamedItem(other), scale(other.scale), offset(other.offset), orientation(other.orientation),
      matrix(other.matrix), pilotOffset(other.pilotOffset), orbitDistance(other.orbitDistance),
      auxIndex(other.auxIndex), visible(other.visible), auxFlag1(other.auxFlag1), auxFlag2(other.auxFlag2),
      children(other.children), bounds(other.bounds)
{
    AttachWatcher();
}

SceneObject::~SceneObject()
{
    if (parent != nullptr)
        parent->RemoveChild(this);
    for (SceneObject* child : children)
        if (child != nullptr && child->parent == this)
            child->parent = nullptr;
    // The observable values go in reverse order of declaration; the watcher
    // goes with the last of them (scale).
}

void SceneObject::AttachWatcher()
{
    auto* watcher = new TransformWatcher(this, &transformChanged);
    scale.AttachQuietly(watcher, true);
    matrix.AttachQuietly(watcher, true);
    offset.AttachQuietly(watcher, true);
    orientation.AttachQuietly(watcher, true);
}

uint32_t SceneObject::UntitledCounter() noexcept
{
    return untitledCounter;
}

void SceneObject::ResetBounds()
{
    for (SceneObject* o = this; o != nullptr; o = o->parent)
        o->bounds = EmptyBox();
}

void SceneObject::RemoveChild(SceneObject* child)
{
    if (child == nullptr)
        return;
    ResetBounds();
    children.RemoveValue(child);
    child->parent = nullptr;
}

PropertySet& SceneObject::ExportProperties(PropertySet& set, bool all)
{
    NamedItem::ExportProperties(set, all);
    const Short3& o = orientation.Get();
    const Vec2& orbit = orbitDistance.Get();
    if (all || Differs(scale.Get(), Vec3{1.0, 1.0, 1.0}))
        set.AddVector3(WideText("scale"), &scale);
    if (all || o.x != 0 || o.y != 0 || o.z != 0)
        set.AddShort3(WideText("orientaion"), &orientation);
    if (all || Differs(offset.Get(), Vec3{0.0, 0.0, 0.0}))
        set.AddVector3(WideText("offset"), &offset);
    if (all || Differs(pilotOffset.Get(), Vec3{0.0, 0.0, 3.0}))
        set.AddVector3(WideText("pilot_offset"), &pilotOffset);
    if (all || orbit.x != 20.0 || orbit.y != 20.0)
        set.AddPair(WideText("orbit_distance"), &orbitDistance);
    if (all || visible.Get() == 0)
        set.AddFlag(WideText("visible"), &visible);
    return set;
}

double SceneObject::DistanceSquared(const Vec3& point)
{
    return DistanceSquared3(offset.Get(), point);
}

Box3& SceneObject::GetBounds(Box3& out)
{
    return CopyBox(out, EmptyBox());
}

} // namespace Korvane::Lib3D::Surface
