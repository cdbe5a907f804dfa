#pragma once
// Elements of a surface: points, the edges between them and the triangles the
// edges bound. Each is a reference-counted ScObject held by its table; ids are
// the 1-based positions in those tables. Links between elements are ids, never
// owning pointers: a point lists the ids of its edges, an edge its two end
// points and the signed ids of the triangles on its two sides, a triangle the
// signed ids of its three edges.

#include "surface/ScObject.h"
#include "surface/ScValueArray.h"

#include <cstdint>

namespace zyvant::surface
{

// Markers of a missing value and a missing elevation.
inline constexpr double kNoValue = 98765432.1;
inline constexpr double kNoElevation = -98765432.1;

class ScMesh;

class ScElement : public ScObject
{
public:
    explicit ScElement(int32_t id = 0) : ScObject(id) {}

    ScObject* Clone() const override;
    virtual double GetValue(int /*i*/) const { return kNoValue; }
    virtual void SetValue(int /*i*/, double /*v*/) {}
    virtual void AddConnect(int32_t /*id*/) {}
    virtual void RemoveConnect(int32_t /*id*/) {}

    // Sum of the squared differences of the first n components.
    static double SquaredDistance(const ScElement& a, const ScElement& b, int n);
    // True when every component of a is within 1e-6 of b's; false for null b.
    static bool EqualValues(const ScElement& a, const ScElement* b);

    int8_t valueCount = 0;
    void* userData = nullptr;
};

class ScPoint : public ScElement
{
public:
    ScPoint(double x, double y, double z) : x(x), y(y), z(z) { valueCount = 3; }

    ScObject* Clone() const override { return new ScPoint(x, y, z); }
    size_t ObjectSize() const override { return sizeof(ScPoint); }
    size_t ExtraSize() const override { return connections.MemoryUsed(); }
    const char* ClassName() const override { return "ScPoint"; }
    double GetValue(int i) const override;
    void SetValue(int i, double v) override;
    // Records an edge id in the first empty entry of the connection list.
    void AddConnect(int32_t edgeId) override;
    void RemoveConnect(int32_t edgeId) override;

    // mark and active from another point (nothing for null).
    void CopyFlags(const ScPoint* other);
    void SetXYZ(const double* xyz)
    {
        x = xyz[0];
        y = xyz[1];
        z = xyz[2];
    }
    void SetZ(double value) { z = value; }

    ScSmallValueArray connections;
    int8_t mark = 1;
    int8_t active = 1;
    int32_t triangleHint = -1;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

class ScEdge : public ScElement
{
public:
    static constexpr uint8_t kHard = 0x02;
    static constexpr uint8_t kMarked = 0x40;

    ScEdge(int32_t point1, int32_t point2) : point1(point1), point2(point2) { valueCount = 2; }

    ScObject* Clone() const override { return new ScEdge(point1, point2); }
    // 0: the smaller end id, 1: the larger.
    double GetValue(int i) const override;
    void SetValue(int i, double v) override;
    // A plain edge keeps no triangles; reaching these is a programming error.
    void AddConnect(int32_t id) override;
    void RemoveConnect(int32_t id) override;

    bool IsHard() const { return (flags & kHard) != 0; }
    void SetHard() { flags |= kHard; }
    void ClearHard() { flags &= static_cast<uint8_t>(~kHard); }
    bool IsMarked() const { return (flags & kMarked) != 0; }
    void SetMarked() { flags |= kMarked; }
    void ClearMarked() { flags &= static_cast<uint8_t>(~kMarked); }
    // The end that is not p (0 when p is neither end).
    int32_t OtherEnd(int32_t p) const { return p == point1 ? point2 : (p == point2 ? point1 : 0); }

    int32_t point1 = 0;
    int32_t point2 = 0;
    int8_t code = 0;
    int8_t active = 1;
    int8_t cell = 0;
    uint8_t flags = 0;
};

class ScTinEdge : public ScEdge
{
public:
    using ScEdge::ScEdge;

    size_t ObjectSize() const override { return sizeof(ScTinEdge); }
    // A reference of 0 or below goes to the left side, a positive one right.
    void AddConnect(int32_t t) override;
    // Clears the side(s) whose reference has the magnitude of t.
    void RemoveConnect(int32_t t) override;

    // Turns the edge around: the triangles change sides and signs.
    void ReverseTriangles(ScMesh* mesh);
    // code and active from other; the hard flag is only ever set.
    void CopyAttributes(const ScTinEdge* other);
    // True when a triangle of that magnitude lies on either side.
    bool Borders(int32_t t) const;

    int32_t leftTriangle = 0;
    int32_t rightTriangle = 0;
};

class ScFace : public ScElement
{
public:
    uint8_t attribute1 = 0;
    uint8_t attribute2 = 0;
    uint16_t color = 0;
};

class ScTriangle : public ScFace
{
public:
    ScTriangle(int32_t e1, int32_t e2, int32_t e3) : edge1(e1), edge2(e2), edge3(e3) {}

    size_t ObjectSize() const override { return sizeof(ScTriangle); }
    // 0..2: the signed edge ids; any other index 0.
    double GetValue(int i) const override;
    void SetValue(int, double) override {}
    void AddConnect(int32_t) override {}
    void RemoveConnect(int32_t) override {}

    // Refreshes the cached edges and corners from the mesh; false when an
    // edge or corner is missing or the first two edges share no point.
    bool ResolveCorners(ScMesh* mesh);
    // Corner k (1..3), resolved from the edges when not cached; null when missing.
    ScPoint* GetCorner(ScMesh* mesh, int k);
    // Edge k (1..3) of the triangle, revalidated by id; null when missing.
    ScTinEdge* GetEdge(ScMesh* mesh, int k);
    // Replaces the first reference of magnitude |oldId| by newId.
    void ReplaceEdge(ScMesh* mesh, int32_t oldId, int32_t newId);
    void CopyAttributes(const ScTriangle* other);
    int32_t EdgeRef(int k) const { return k == 1 ? edge1 : (k == 2 ? edge2 : edge3); }

    int32_t edge1 = 0;
    int32_t edge2 = 0;
    int32_t edge3 = 0;
    // A value of the caller's kept with the triangle; carried across rebuilds.
    int16_t attribute = 0;
    int8_t active = 1;
    ScTinEdge* cachedEdge1 = nullptr;
    ScTinEdge* cachedEdge2 = nullptr;
    ScPoint* corner1 = nullptr;
    ScPoint* corner2 = nullptr;
    ScPoint* corner3 = nullptr;
};

// Raises max and lowers min, component by component, to enclose the point.
void ExpandExtent(const ScPoint& point, double* min, double* max);

} // namespace zyvant::surface
