#pragma once
// Elements of a planar map: edges that may be circular arcs (a bulge) and
// know the shapes using them, and shapes, closed figures made of signed edge
// ids (negative: the edge runs backwards in the shape).

#include "surface/ScElement.h"
#include "surface/SegmentKernels.h"

#include <cstdint>
#include <vector>

namespace zyvant::surface
{

class ScPlanarMap;

class ScMapEdge : public ScEdge
{
public:
    ScMapEdge(int32_t start, int32_t end, double bulge) : ScEdge(start, end), bulge(bulge) {}
    size_t ObjectSize() const override { return sizeof(ScMapEdge); }
    // The shapes using the edge.
    void AddConnect(int32_t shapeId) override;
    void RemoveConnect(int32_t shapeId) override;
    void ReplaceShape(int32_t oldId, int32_t newId);
    // Same end points and the same arc (an edge taken the other way round
    // carries the negated bulge).
    static bool EdgesEqual(const ScMapEdge& a, const ScMapEdge& b);

    double bulge = 0.0;
    std::vector<int32_t> shapes;
    int32_t useCount = 0;
};

class ScMapShape : public ScElement
{
public:
    static constexpr uint8_t kTriangle = 6;
    static constexpr uint8_t kThreePoint = 4;

    ScMapShape() = default;
    size_t ObjectSize() const override { return sizeof(ScMapShape); }
    const char* ClassName() const override { return "ScMapShape"; }
    void AddEdge(int32_t signedId) { edgeIds.push_back(signedId); }
    void RemoveEdge(int32_t id);
    // Replaces the reference of magnitude |oldId|, keeping its sign.
    void ReplaceEdge(int32_t oldId, int32_t newId);
    // Widens the extent by the shape's points.
    void WidenExtent(const ScPlanarMap& map, ScXYZ& min, ScXYZ& max) const;
    bool IsThreePoint() const { return type == kThreePoint || type == kTriangle; }

    uint8_t type = 0;
    std::vector<int32_t> edgeIds;
    // 0 none, else the sign the outline's area must have.
    int8_t orientation = 0;
};

} // namespace zyvant::surface
