#pragma once

// SceneObject: a placed 3D item - a named item with a transform made of
// watchable values (scale, orientation as three 16-bit binary angles, offset,
// a 4x4 matrix), two viewing values (pilot offset, orbit distance), a
// visibility flag, a link to a parent and a list of children, and a cached
// bounding box. A change of the transform resets the cached box of the object
// and of every ancestor. Every new object is named "Untitled Object (N)" with
// a process-wide running number N starting at 0.
//
// A parent never owns its children; linking children is left to the users of
// the class, and unlinking is kept consistent by RemoveChild and the
// destructors.

#include <cstdint>
#include <geoshift/lib3d/surface/NamedItem.h>
#include <geoshift/lib3d/utilities/GrowArray.h>
#include <geoshift/lib3d/utilities/ObservableValue.h>
#include <geoshift/lib3d/utilities/Vec3.h>

namespace Korvane::Lib3D::Surface
{

class SceneObject;

// Resets the cached bounds of its object when the transform changes and
// raises the object's transformChanged byte. Owned by the values it watches.
class TransformWatcher : public ValueObserver
{
public:
    TransformWatcher(SceneObject* object, uint8_t* changedFlag);
    void Update() override;

private:
    SceneObject* object;
    uint8_t* changedFlag;
};

class SceneObject : public NamedItem
{
public:
    SceneObject();
    // Copies every value (observers not copied); the name is kept, the
    // counter not advanced. The copy has no parent and holds the same child
    // pointers as the source without being their parent.
    SceneObject(const SceneObject& other);
    ~SceneObject() override;

    // NamedItem's properties, then the transform and viewing values that
    // differ from their initial values (all of them when all is true).
    PropertySet& ExportProperties(PropertySet& set, bool all) override;
    // Squared distance from the offset to point.
    virtual double DistanceSquared(const Vec3& point);
    // The empty box; grid surfaces report their grid's box.
    virtual Box3& GetBounds(Box3& out);

    // Empties the cached box of this object and of every ancestor.
    void ResetBounds();
    // Unlinks a child: resets the bounds, drops it from children and clears
    // its parent. A null child does nothing.
    void RemoveChild(SceneObject* child);

    // The running number of the next untitled object.
    static uint32_t UntitledCounter() noexcept;

    ObservableVec3 scale{Vec3{1.0, 1.0, 1.0}};
    ObservableVec3 offset{Vec3{0.0, 0.0, 0.0}};
    ObservableShort3 orientation{ZeroShort3};
    ObservableMat4 matrix;
    ObservableVec3 pilotOffset{Vec3{0.0, 0.0, 3.0}};
    ObservableVec2 orbitDistance{Vec2{20.0, 20.0}};
    ObservableInt auxIndex{-1};
    ObservableFlag visible{1};
    ObservableFlag auxFlag1{1};
    ObservableFlag auxFlag2{0};
    SceneObject* parent = nullptr;
    GrowArray<SceneObject*> children;
    uint8_t transformChanged = 1;
    Mat4 auxMatrix1;
    Mat4 auxMatrix2;
    Box3 bounds;

private:
    void AttachWatcher();
};

} // namespace Korvane::Lib3D::Surface
