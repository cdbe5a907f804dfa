#pragma once
// An edge of a barrier network: a straight or arc segment between two points,
// with the ids of the shapes linked to it. The arc is given by its bulge
// (twice the sagitta over the chord, as in DXF; positive puts the centre left
// of the direction from the first end to the second).

#include "surface/ScElement.h"
#include "surface/ScObjectArray.h"

namespace zyvant::surface
{

class ScBarrierEdge : public ScEdge
{
public:
    ScBarrierEdge(int32_t point1, int32_t point2, double bulge);

    ScObject* Clone() const override { return new ScBarrierEdge(point1, point2, bulge); }
    size_t ObjectSize() const override { return sizeof(ScBarrierEdge); }
    size_t ExtraSize() const override { return connections.MemoryUsed(); }
    // 0, 1 as a plain edge; 2 the bulge, negated when point1 is the larger id.
    double GetValue(int i) const override;
    void SetValue(int i, double v) override;
    // An id entry for the linked shape or element, in the first free place.
    void AddConnect(int32_t id) override;
    void RemoveConnect(int32_t id) override;
    void ReplaceConnectId(int32_t oldId, int32_t newId);
    // Resolves the end points in the mesh and the arc's centre, radius and
    // end directions (counter-clockwise from startAngle to endAngle).
    void ComputeArc(ScMesh* mesh);

    ScObjectArray connections{3};
    double centre[3] = {0.0, 0.0, 0.0};
    double bulge = 0.0;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    int8_t arcReady = 0;
    ScPoint* start = nullptr;
    ScPoint* end = nullptr;
};

} // namespace zyvant::surface
