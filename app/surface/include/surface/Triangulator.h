#pragma once
// Triangulator: Delaunay triangulation of scattered points with elevations that
// honours breaklines (segments between two of the points that must become
// triangle edges).
//
// Method: incremental insertion (Lawson / Guibas-Stolfi style) into two
// triangles that cover an enclosing rectangle. Each waiting point is attached
// to the triangle that contains it, so locating a point costs nothing; a split
// or a swap hands the waiting points of the triangles it changes to their new
// owners. After each insertion the empty-circumcircle property is restored by
// edge swaps; an edge joining two points of a breakline is never swapped.
// Breakline segments are forced in by swapping the edges they cross from both
// ends towards the middle; a segment that gets stuck is split at its midpoint.
// The in-circle test is decided by its sign whenever that sign exceeds the
// test's rounding error bound; near-cocircular cases fall to a shape test.
//
// The object is a one-shot working object: load points and segments, run
// Triangulate once, read the triangle list.

#include <cstdint>
#include <deque>

namespace zyvant::surface
{

struct TriangulatorTriangle;
struct BarrierLink;

struct TriangulatorPoint
{
    double x = 0, y = 0, z = 0;
    // Waiting: the triangle that contains the point; inserted: one triangle of
    // which it is a corner.
    TriangulatorTriangle* triangle = nullptr;
    BarrierLink* barrier = nullptr;       // points joined to this one by breaklines
    TriangulatorPoint* lesser = nullptr;  // duplicate-search tree (loading only)
    TriangulatorPoint* greater = nullptr; // duplicate-search tree (loading only)
    TriangulatorPoint* next = nullptr;    // the Triangulator's point list
    TriangulatorPoint* prev = nullptr;    // waiting list during a run
    bool waiting = false;                 // not yet inserted during a run
};

struct BarrierLink
{
    TriangulatorPoint* other = nullptr;
    BarrierLink* next = nullptr;
};

struct BreaklineSegment
{
    TriangulatorPoint* first = nullptr;
    TriangulatorPoint* second = nullptr;
    BreaklineSegment* next = nullptr;
};

struct PendingPointNode
{
    TriangulatorPoint* point = nullptr;
    PendingPointNode* next = nullptr;
};

// Corners A, B, C counter-clockwise; neighbour[0] is across A-B, [1] across
// B-C, [2] across C-A (null at the outside of the enclosing rectangle).
struct TriangulatorTriangle
{
    TriangulatorPoint* corner[3] = {nullptr, nullptr, nullptr};
    TriangulatorTriangle* neighbour[3] = {nullptr, nullptr, nullptr};
    PendingPointNode* pending = nullptr;
    TriangulatorTriangle* next = nullptr;
};

class Triangulator
{
public:
    Triangulator();
    ~Triangulator();
    Triangulator(const Triangulator&) = delete;
    Triangulator& operator=(const Triangulator&) = delete;

    // --- Loading --------------------------------------------------------
    // A new point record owned by this Triangulator, not yet added.
    TriangulatorPoint* NewPoint(double x, double y, double z);
    // nullptr when accepted; the point itself when refused for zero elevation;
    // an earlier accepted point when the new one duplicates it (within 1e-6).
    TriangulatorPoint* AddPoint(TriangulatorPoint* point);
    // What the surface's loader does for one point: checks the coordinates,
    // adds the point, keeps the extent and the point list. Returns the point
    // to use (the new one or the earlier duplicate), or nullptr when refused
    // (zero elevation with the filter on, or a coordinate that is not finite).
    TriangulatorPoint* LoadPoint(double x, double y, double z);
    // Puts a segment between two loaded points at the head of the segment list
    // and links its ends; a segment whose ends are one point is skipped
    // (returns nullptr).
    BreaklineSegment* AddBreakline(TriangulatorPoint* a, TriangulatorPoint* b);
    void LinkBarrierPoints(BreaklineSegment* segment);
    int AreBarrierLinked(const TriangulatorPoint* a, const TriangulatorPoint* b) const;

    // --- Geometric tests ------------------------------------------------
    void PrepareTriangleTest(int set, const TriangulatorTriangle* triangle);
    int IsPointInPreparedTriangle(int set, const TriangulatorPoint* point);
    bool SegmentsCross(const TriangulatorPoint* a1, const TriangulatorPoint* a2, const TriangulatorPoint* b1,
                       const TriangulatorPoint* b2);

    // --- Insertion and swapping -----------------------------------------
    int InsertPoint(TriangulatorPoint* point);
    void LegalizeEdge(TriangulatorPoint* p, TriangulatorPoint* q, TriangulatorTriangle* far,
                      TriangulatorPoint* x, TriangulatorTriangle* t);
    int SwapTest(const TriangulatorPoint* a, const TriangulatorPoint* b, const TriangulatorPoint* c,
                 const TriangulatorPoint* d, const TriangulatorTriangle* far);
    int ShapeSwapTest(const TriangulatorPoint* a, const TriangulatorPoint* b, const TriangulatorPoint* c,
                      const TriangulatorPoint* d, const TriangulatorTriangle* far);

    // --- Breaklines -----------------------------------------------------
    void FindPointsOnBreaklines();
    int connect_barrier_points(BreaklineSegment* segment, TriangulatorTriangle* startTriangle,
                               TriangulatorTriangle* endTriangle, int firstAttempt);

    // --- The run --------------------------------------------------------
    // Always 5100; the outcome is read from the triangle list and the counts.
    int Triangulate();

    // --- Settings and results -------------------------------------------
    int ignoreZeroElevations = 0;
    double contourInterval = 1.0;
    int findPointsOnBreaklines = 0;
    int16_t quiet = 1;

    int zeroElevationCount = 0;
    int unconnectedCount = 0;
    int acceptedCount = 0;
    // Points refused because a coordinate was not a finite number.
    int invalidPointCount = 0;
    // Edges that a bounded swap chain left failing the Delaunay test and the
    // final sweep could not mend either (0 after a normal run).
    int nonDelaunayCount = 0;

    double minX = 98765432.1, minY = 98765432.1, minZ = 98765432.1;
    double maxX = -98765432.1, maxY = -98765432.1, maxZ = -98765432.1;

    TriangulatorTriangle* Triangles() const { return triangles_; }
    TriangulatorPoint* Points() const { return points_; }
    TriangulatorPoint* InsertedPoints() const { return inserted_; }
    BreaklineSegment* Segments() const { return segments_; }
    // True for the four corners of the enclosing rectangle (their coordinates
    // stay in the working frame).
    bool IsFrameCorner(const TriangulatorPoint* p) const;

private:
    struct PreparedEdge
    {
        const TriangulatorPoint* high;
        const TriangulatorPoint* low;
        const TriangulatorPoint* left;
        const TriangulatorPoint* right;
        double slope;
    };
    struct PreparedSet
    {
        PreparedEdge edge[3];
    };

    TriangulatorTriangle* NewTriangle();
    BreaklineSegment* NewSegment(TriangulatorPoint* a, TriangulatorPoint* b);
    PendingPointNode* NewPendingNode(TriangulatorPoint* p);
    void PushTriangle(TriangulatorTriangle* t);
    static void SetTriangle(TriangulatorTriangle* t, TriangulatorPoint* a, TriangulatorPoint* b,
                            TriangulatorPoint* c, TriangulatorTriangle* nab, TriangulatorTriangle* nbc,
                            TriangulatorTriangle* nca);
    static void Relink(TriangulatorTriangle* n, TriangulatorTriangle* from, TriangulatorTriangle* to);
    static int CornerIndex(const TriangulatorTriangle* t, const TriangulatorPoint* p);
    static TriangulatorTriangle* NeighbourAcross(const TriangulatorTriangle* t, const TriangulatorPoint* a,
                                                 const TriangulatorPoint* b);
    static TriangulatorPoint* OppositeCorner(const TriangulatorTriangle* t, const TriangulatorPoint* a,
                                             const TriangulatorPoint* b);
    static void Rotate(TriangulatorTriangle* t, int toA);
    void Redistribute(TriangulatorTriangle* first, TriangulatorTriangle* second);
    void UnlinkBarrier(TriangulatorPoint* from, const TriangulatorPoint* to);
    TriangulatorTriangle* FindContainingTriangle(const TriangulatorPoint* p);
    TriangulatorTriangle* WalkTo(TriangulatorTriangle* from, const TriangulatorPoint* p);
    void AttachWaitingPoints();
    void ShiftPoints(TriangulatorPoint* list, double dx, double dy);
    void RestoreOwnCoordinates(TriangulatorPoint* pointListHead);
    void SwapOpposite(TriangulatorTriangle* t, TriangulatorTriangle* far);
    bool DecidedNonDelaunay(const TriangulatorTriangle* t, int edge) const;
    void SweepNonDelaunayEdges(bool pointsOnly = false);
    TriangulatorTriangle* TriangleWithSide(TriangulatorPoint* u, const TriangulatorPoint* v);
    bool ForceHullEdge(TriangulatorPoint* a, TriangulatorPoint* b);
    void RecoverHullEdges();
    bool Cancelled();

    TriangulatorTriangle* triangles_ = nullptr;
    TriangulatorPoint* points_ = nullptr;
    TriangulatorPoint* root_ = nullptr; // loading tree
    TriangulatorPoint* inserted_ = nullptr;
    BreaklineSegment* segments_ = nullptr;
    TriangulatorPoint* frame_[4] = {nullptr, nullptr, nullptr, nullptr};
    PreparedSet prepared_[2] = {};
    int progress_ = 0;
    int hundreds_ = 0;
    int swapCounter_ = 0;
    bool swapLimitHit_ = false;
    int inside_ = 0;
    double shiftX_ = 0, shiftY_ = 0;

    // Arenas: every record made by this object lives until it is destroyed.
    std::deque<TriangulatorPoint> pointStore_;
    std::deque<TriangulatorTriangle> triangleStore_;
    std::deque<BreaklineSegment> segmentStore_;
    std::deque<BarrierLink> linkStore_;
    std::deque<PendingPointNode> nodeStore_;
    BreaklineSegment* freeSegments_ = nullptr;
    BarrierLink* freeLinks_ = nullptr;
};

} // namespace zyvant::surface
