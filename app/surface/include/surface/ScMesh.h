#pragma once
// Common base of a surface: points, edges and faces kept in id tables. The
// derived class makes the point table and the edge table; the mesh releases
// the faces itself. poolExhausted is set, and stays set, when an element
// could not be made.

#include "surface/QuadTree.h"
#include "surface/ScElement.h"
#include "surface/ScObjectArray.h"
#include "surface/ScPointTree.h"

#include <cstdint>
#include <memory>

namespace zyvant::surface
{

class ScMesh : public ScElement
{
public:
    ScMesh();
    ~ScMesh() override;

    size_t ObjectSize() const override { return sizeof(ScMesh); }
    size_t ExtraSize() const override;

    // Finds or makes the edge between two points; 0 in the base.
    virtual int32_t AddEdge(int32_t /*point1*/, int32_t /*point2*/, int32_t /*a*/, int32_t /*b*/)
    {
        return 0;
    }
    // A new point, not stored; null (and poolExhausted set) when none can be made.
    virtual ScPoint* CreatePoint(double x, double y, double z);
    virtual void ReleasePoint(ScPoint* point);
    virtual void ReleaseEdge(ScEdge* edge);
    virtual void ReleaseFace(ScFace* face);

    ScPoint* Point(int32_t id) const { return points ? points->GetPoint(id) : nullptr; }
    ScTinEdge* Edge(int32_t id) const { return edges ? static_cast<ScTinEdge*>(edges->Get(id)) : nullptr; }
    ScTriangle* Triangle(int32_t id) const { return static_cast<ScTriangle*>(faces.Get(id)); }
    int32_t PointCount() const { return points ? points->count - points->holes : 0; }
    int32_t EdgeCount() const { return edges ? edges->count - edges->holes : 0; }
    int32_t TriangleCount() const { return faces.count - faces.holes; }

    // Face grid: an index of the faces' plan boxes, each entry carrying the
    // face id, absent until first built. BuildFaceGrid discards the old one
    // and makes one with room for the faces (and a quarter more), passing
    // every face to AddFaceToGridHook.
    void BuildFaceGrid(int32_t cellParameter);
    // Makes room for one more face: the grid is built again when it would
    // be full. Derived meshes also enter the face.
    virtual void AddFaceToGridHook(ScFace* face);
    // Enters the face with the plan box of its three corners (all must exist).
    void AddFaceToGrid(ScFace* face, int32_t corner1, int32_t corner2, int32_t corner3);

    // Counterclockwise angle in degrees [0, 360) at b from b->a to b->c;
    // 0 when a point is missing or b coincides with a or c.
    double CornerAngle(int32_t a, int32_t b, int32_t c) const;

    std::unique_ptr<ScObjectArray> edges;
    ScObjectArray faces{3};
    std::unique_ptr<ScPointTree> points;
    int32_t poolExhausted = 0;
    std::unique_ptr<GrowingQuadTreeIndex> faceGrid;
};

} // namespace zyvant::surface
