#pragma once
// A figure of a mesh: a segment, a point, a polyline or polygon, or a
// triangle of the barrier network, given by the ids of its member edges in
// drawing order.

#include "surface/ScElement.h"
#include "surface/ScObjectArray.h"

namespace zyvant::surface
{

class ScShape : public ScFace
{
public:
    // The colour is taken from the owner when one is given.
    explicit ScShape(const ScFace* owner = nullptr);

    size_t ObjectSize() const override { return sizeof(ScShape); }
    size_t ExtraSize() const override { return members.MemoryUsed(); }
    const char* ClassName() const override { return "ScShape"; }
    void AddConnect(int32_t id) override;
    void RemoveConnect(int32_t id) override;
    void ReplaceConnectId(int32_t oldId, int32_t newId);
    // +1 when the member edge runs forward along the shape (its second end
    // meets the next member, or its first end the previous one), -1 backward,
    // 0 when that cannot be told. position: the member's place, 0 to look it up.
    int EdgeDirection(ScMesh* mesh, int32_t edgeId, int32_t position) const;
    // Raises max and lowers min (x, y, z) to enclose the shape.
    void ExpandExtent(double* min, double* max, ScMesh* mesh) const;
    // The edge id held at a member place (0 for none).
    int32_t MemberAt(int32_t position) const;

    ScObjectArray members{3};
    uint8_t shapeType = 0;
    int32_t word1 = 0;
    int16_t word2 = 1;
    int32_t word3 = 0;
    int32_t word4 = 0;
    uint8_t byte1 = 0;
    uint8_t byte2 = 1;
};

struct ScVertex;

// The shape's points in drawing order, following its member edges end to end;
// each vertex carries the bulge of a barrier edge member that starts there
// (zero bulges without keepBulges). Null when no member edge exists. Owned
// by the caller.
ScVertex* BuildShapeOutline(const ScShape& shape, ScMesh* mesh, bool keepBulges = true);

} // namespace zyvant::surface
