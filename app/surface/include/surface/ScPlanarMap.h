#pragma once
// A plan map of shared points, edges (straight, or circular arcs given by a
// bulge) and shapes. Points within the tolerance (times a caller's factor)
// are merged, equal edges between the same points are merged, and every
// element knows its neighbours, so shapes that touch share their edges.
// Ids are 1-based positions in the three tables.

#include "surface/ScGeometrySet.h"
#include "surface/ScPointTree.h"
#include "surface/ScVertex.h"

#include <cstdint>
#include <memory>

namespace zyvant::surface
{

class ScPlanarMap : public ScGeometrySet
{
public:
    // mode 2 merges points by plan position only.
    explicit ScPlanarMap(int mode);
    ~ScPlanarMap() override;

    ScPoint* PointById(int32_t id) const override { return points->GetPoint(id); }
    ScMapEdge* EdgeById(int32_t id) const { return static_cast<ScMapEdge*>(edges->Get(id)); }
    ScMapShape* ShapeById(int32_t id) const { return static_cast<ScMapShape*>(shapes.Get(id)); }

    // Id of the point at the place (within tolerance x factor), made when
    // missing; 0 when it cannot be made.
    virtual int32_t AddPointAt(double x, double y, double z, double factor);
    virtual int32_t FindPointAt(const ScXYZ& place, double factor) const;
    virtual int32_t FindPointLike(const ScPoint& point, double factor) const;
    virtual ScMapEdge* CreateEdgeObject(int32_t start, int32_t end, double bulge);
    virtual ScMapShape* CreateShape();
    // Id of the edge between the points with the bulge, made when missing;
    // 0 for a missing point.
    virtual int32_t AddEdge(int32_t start, int32_t end, double bulge);
    // As AddEdge without the edge index; the edge joins the shape when one
    // is given (shapeId is the id the shape has or will have).
    int32_t AddEdgeToShape(int32_t start, int32_t end, double bulge, ScMapShape* shape, int32_t shapeId);
    // Stores the shape and tells its edges; the shape id.
    int32_t AddShape(ScMapShape* shape);
    void RemovePoint(int32_t id);
    void RemoveEdge(int32_t id, int cascade);
    void RemoveShape(int32_t id);
    // 1 and the three point ids of a three-point shape in ring order.
    int TrianglePoints(int32_t shapeId, int32_t& a, int32_t& b, int32_t& c) const;
    // The shape's outline as a new closed polyline, or null.
    ScVertex* ShapeToPolyline(const ScMapShape* shape);
    virtual void AddShapeToTriangleIndex(ScMapShape* shape);
    // A new triangle index holding every triangle shape.
    void RebuildTriangleIndex(int32_t capacity) override;
    virtual int RenumberPoint(int32_t from, int32_t to);
    virtual int RenumberEdge(int32_t from, int32_t to);
    virtual int RenumberShape(int32_t from, int32_t to);
    virtual int Compact();
    // 1 and the extent of the shapes; 0 when the map has none.
    virtual int GetExtents(ScXYZ& min, ScXYZ& max);
    void InsertEdgeIntoIndex(ScMapEdge* edge);
    void RebuildEdgeIndex(int32_t leafCapacity);

    std::unique_ptr<ScObjectArray> edges;
    std::unique_ptr<ScPointTree> points;
    double tolerance = 0.000001;
    ScXYZ minimum, maximum;
    std::unique_ptr<GrowingQuadTreeIndex> edgeIndex;
    int32_t edgeLeafCapacity = 100;

private:
    void ClearExtents();
    bool ResolveEdgePoints(ScMapEdge* edge, ScPoint*& start, ScPoint*& end) const;
};

} // namespace zyvant::surface
