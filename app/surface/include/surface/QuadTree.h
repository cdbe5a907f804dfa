#pragma once
// Bounding-box quadtrees of the surface library: QuadTree, built once from a
// complete set of boxes, and GrowingQuadTree, to which boxes are added one at
// a time and whose leaves split when they hold more than their capacity.
// Boxes that straddle a node's split lines stay at that node. Queries return
// the stored boxes that overlap (or touch) a query box.

#include "surface/ScVertex.h"
#include "surface/SegmentKernels.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zyvant::surface
{

struct QuadTreeBox
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    void* payload = nullptr;
};

struct GrowingQuadTreeNode;

struct GrowingQuadTreeBox : QuadTreeBox
{
    GrowingQuadTreeNode* owner = nullptr;
    GrowingQuadTreeBox* previous = nullptr;
    GrowingQuadTreeBox* next = nullptr;
};

// Box makers. Segment boxes narrower than 1e-6 are widened by 1e-6 on each
// side; padded boxes are widened by 0.0001 on every side.
void SetFromSegment(QuadTreeBox& box, double x1, double y1, double x2, double y2, void* payload);
void SetFromArc(QuadTreeBox& box, const ScXYZ& start, const ScXYZ& end, double bulge, void* payload);
void SetFromTriangle(QuadTreeBox& box, const ScXYZ& a, const ScXYZ& b, const ScXYZ& c, void* payload);
void SetFromPaddedSegment(QuadTreeBox& box, double x1, double y1, double x2, double y2, void* payload);
void SetFromPaddedArc(QuadTreeBox& box, const ScXYZ& start, const ScXYZ& end, double bulge, void* payload);
void SetFromPoint(QuadTreeBox& box, double x, double y, void* payload);

// Centre and radius of the circle that carries the arc from start to end with
// the bulge; radius 0 for a straight segment.
void ArcCircle(const ScXYZ& start, const ScXYZ& end, double bulge, double* cx, double* cy, double* radius);

// A node of a QuadTree: its split point, the boxes that stay at it and its
// four subtrees.
struct QuadTreeNode
{
    double centreX = 0, centreY = 0;
    std::vector<const QuadTreeBox*> items;
    std::unique_ptr<QuadTreeNode> child[4]; // upper-left, lower-left, lower-right, upper-right
};

class QuadTree
{
public:
    QuadTree() = default;
    ~QuadTree();
    QuadTree(const QuadTree&) = delete;
    QuadTree& operator=(const QuadTree&) = delete;

    void Build(const QuadTreeBox* boxes, int32_t n, int32_t leafSize);
    // Payloads of the stored boxes that overlap the query box, at most
    // resultCapacity of them. Returns the number of overlapping boxes that did
    // not fit (0 when all did), so a caller never takes a cut list for whole.
    int32_t Query(const QuadTreeBox& query, void** results, int32_t* resultCount,
                  int32_t resultCapacity) const;
    void Clear();
    int32_t BoxCount() const { return static_cast<int32_t>(boxes_.size()); }

    using Node = QuadTreeNode;

private:
    std::unique_ptr<Node> root_;
    std::vector<QuadTreeBox> boxes_;
};

struct GrowingQuadTreeNode
{
    double centreX = 98765432.1, centreY = 98765432.1;
    int32_t count = 0;
    GrowingQuadTreeBox* head = nullptr;
    std::unique_ptr<GrowingQuadTreeNode> child[4];
};

class GrowingQuadTree
{
public:
    void Insert(GrowingQuadTreeBox* box);
    // The stored boxes that overlap the query box; returns the number that did
    // not fit in resultCapacity.
    int32_t Query(const QuadTreeBox& query, GrowingQuadTreeBox** results, int32_t* resultCount,
                  int32_t resultCapacity) const;
    void Clear();

    int32_t leafCapacity = 100;

private:
    std::unique_ptr<GrowingQuadTreeNode> root_;
};

// A growing tree over a fixed pool of boxes, with its own result array. The
// result array grows when a query finds more boxes than it holds.
class GrowingQuadTreeIndex
{
public:
    void Create(int32_t capacity, intptr_t callerValue);
    // Fills the next pool box and inserts it; null when the pool is full.
    GrowingQuadTreeBox* Add(const QuadTreeBox& box);
    int32_t Query(const QuadTreeBox& query, int32_t* resultCount);
    GrowingQuadTreeBox* ResultAt(int32_t i) const;
    void Destroy();

    int32_t capacity = 0;
    int32_t inUse = 0;
    intptr_t callerValue = 0;

private:
    GrowingQuadTree tree_;
    std::unique_ptr<GrowingQuadTreeBox[]> pool_;
    std::vector<GrowingQuadTreeBox*> results_;
};

// A static quadtree over the segments of one polyline (payload: the
// segment's start vertex).
class PolylineQuadTree
{
public:
    void Init(int32_t n);
    void Build(const ScVertex* firstVertex, int32_t leafSize);
    const QuadTree& Tree() const { return tree_; }
    int32_t Count() const { return count_; }

private:
    QuadTree tree_;
    std::vector<QuadTreeBox> boxes_;
    int32_t count_ = 0;
};

// > 0 when the two segments (each straight or an arc by its start vertex's
// bulge) meet within the tolerance, writing the meeting point.
int IntersectPolylineSegments(const ScVertex* start1, const ScVertex* end1, const ScVertex* start2,
                              const ScVertex* end2, double tol, ScXYZ& out);
// The crossing of `first` with `second` nearest the start of the first segment
// of `first` that crosses at all; its z is first's elevation there. With
// skipAtStart, crossings exactly at a walked segment's start are ignored.
bool FirstPolylineCrossing(const ScVertex* first, const ScVertex* second, ScXYZ& crossing,
                           const PolylineQuadTree* prebuilt, bool skipAtStart);

} // namespace zyvant::surface
