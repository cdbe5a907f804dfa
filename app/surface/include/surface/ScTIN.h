#pragma once
// The surface: a triangulated irregular network of points, the edges between
// them and the triangles the edges bound. Every edit goes through the
// operations here so that the three tables stay linked: a point lists its
// edges, an edge its end points and the triangles on its two sides, a
// triangle its three signed edges (positive when the triangle runs along the
// edge from its smaller end id to its larger, and then sits on the edge's
// right side).

#include "surface/ScBoundary.h"
#include "surface/ScMesh.h"
#include "surface/ScPlanarMap.h"
#include "surface/ScValueArray.h"
#include "surface/SegmentKernels.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct RasterGrid;

namespace zyvant::surface
{

// Cut and fill of one triangle against a level (signed by the corner order).
struct ScLevelVolume
{
    double volumeAbove = 0.0;
    double areaAbove = 0.0;
    double volumeBelow = 0.0;
    double areaBelow = 0.0;
};

class ScBufferedFile;
class ScShape;
class TinJournal;
class ScUniTable;
struct ScVertex;
struct VolumeSettings;

class ScTIN : public ScMesh
{
public:
    explicit ScTIN(bool is3D = false);
    ~ScTIN() override;

    size_t ObjectSize() const override { return sizeof(ScTIN); }
    // Bytes held by the tables and the location cache.
    size_t ExtraSize() const override;

    // --- points ---------------------------------------------------------
    // Id of the point at the position (within tolerance x factor), made when
    // missing; 0 when it could not be made.
    int32_t AddPoint(const ScXYZ& position, double toleranceFactor = 1.0);
    void RemovePoint(int32_t id);
    int32_t InsertPointObject(ScPoint* point);
    int32_t FindPointAt(const ScXYZ& position) const;
    int32_t FindPointLike(const ScPoint& point) const { return FindPointAt({point.x, point.y, point.z}); }
    void MovePoint(int32_t id, const ScXYZ& position);
    void MovePointObject(ScPoint* point, const ScXYZ& position);
    // Sets the elevation of a point that has none (NO_ELEVATION / NO_VALUE).
    void SetMissingElevation(ScPoint* point, double z);
    void SetMissingElevationAt(int32_t id, double z);

    // --- edges ----------------------------------------------------------
    int32_t AddEdge(int32_t point1, int32_t point2, int32_t a = 0, int32_t b = 0) override;
    ScTinEdge* NewEdge(int32_t point1, int32_t point2);
    int32_t InsertEdgeObject(ScTinEdge* edge);
    int32_t AttachEdge(int32_t point1, int32_t point2, ScTriangle* face, int32_t faceRef);
    int32_t RemoveEdge(int32_t id);
    int32_t FindEdge(int32_t point1, int32_t point2) const;
    int32_t HasEdge(const ScEdge& edge) const { return FindEdge(edge.point1, edge.point2); }
    int32_t LastEdgeId() const;
    void SetEdgeHard(ScEdge* edge);
    void ClearEdgeHard(ScEdge* edge);

    // --- polylines as edges ---------------------------------------------------
    // Points at every vertex, joined by edges; the joins that found or made an
    // edge (two vertices on one point make none).
    virtual int32_t AddVertexListEdges(const ScVertex* list);
    // The points of a loop of edges (a shape's members) in chain order, with
    // straight segments; null when none of its edges exists.
    virtual ScVertex* LoopToVertexList(const ScShape& shape);

    // --- incremental insertion and repair ---------------------------------------
    // Makes a stored point part of the triangulation: splits the edge it lies
    // on (two triangles become four) or the triangle it lies in (one becomes
    // three), then swap-tests the new edges unless noSwap. True when the point
    // is (now) a corner; allowConnected also tests a point that already has
    // triangles against the edges near it.
    virtual bool InsertPoint(int32_t point, int noSwap, int allowConnected, int swapMode);
    // Inserts every point not yet inserted; the number handed to InsertPoint.
    virtual int32_t InsertAllPoints(int mode);
    // Splits the surface edges where the polyline crosses them (the polyline
    // gains a vertex at each crossing) and adds its pieces as edges; the
    // triangles are left to be rebuilt. The number of crossings that added a
    // vertex.
    virtual int EmbedPolylineCrossings(ScVertex* polyline);
    // Adds, between existing surface points, the inner edges of the plane
    // triangulation of a closed polyline; the vertex count when below 3.
    virtual int AddPolygonEdges(ScVertex* polygon);
    // Checks and repairs one triangle (see CheckRepairTinyHeightTriangles);
    // 1 when it was flagged and a short side was collapsed.
    int CheckTinyTriangle(int32_t triangle, ScValueArray& queue, int countOnly, int boundaryMode,
                          double factor);
    // Finds slivers, tiny triangles and broken fans and repairs them: apexes
    // lying on their opposite side are inserted into it, very short sides
    // collapsed, overlapping fan triangles examined again or removed. The
    // number of sides collapsed by the first passes; counts in repairCounts.
    int CheckRepairTinyHeightTriangles();
    // Forces an existing edge into the triangulation, walking from its first
    // end to its second across the triangles and filling both sides again.
    // The number of edges crossed (1 also when it already was a triangle
    // side); -1 / -2 when it was split at a crossing hard edge / a point on
    // its way into two hard edges for the caller to embed; -3 when it could
    // not be embedded (the edge is removed and failedBreaklines raised).
    virtual int EmbedBreakline(int32_t edge, int noSwap, int useExistingElevation, int clearCrossedHard,
                               int swapMode);
    // Embeds the point's hard edges that are not embedded yet.
    virtual void EmbedBreaklinesAtPoint(int32_t point, int noSwap, int useExistingElevation, int swapMode);
    // Builds the coarse guide surface from every step-th point (inserting each
    // first when insertFirst) when there are more than step^2 points; a
    // smaller surface with more triangles than the recent-triangle ring holds
    // gets its face grid instead.
    virtual void BuildGuideTin(int32_t step, int insertFirst, int onlyInserted, int noSwap);

    // --- local edge operations ------------------------------------------------
    // Replaces the edge by two edges through the point lying on it (within the
    // tolerance), which keep its hard and mark flags; the edge's triangles go.
    // The id of the edge from the first end to the point, or 0.
    virtual int32_t SplitEdgeAt(int32_t edge, int32_t point);
    // 1 when the edge's quadrilateral is strictly convex at the edge, so that
    // the other diagonal can replace it (done when perform is set); else 0.
    virtual int FlipEdge(int32_t edge, int perform);
    // Plan meeting of edges a and b as segments: 0, 1 (out1) or 2 (overlap
    // ends); elevations along a.
    virtual int IntersectEdges(int32_t a, int32_t b, ScXYZ& out1, ScXYZ& out2);
    virtual void CheckSwapsAtNode(int32_t point, int mode);
    // Splits every pair of edges that cross (or overlap along a stretch)
    // without a shared point at new points placed there. 0 when the scan
    // ran to its end, more when the user cancelled it.
    virtual int AnalyzeIntersections();
    // Compares edge a with the edges from max(a + 1 with skipSelf, else a,
    // firstIndex) on and splits both at their crossings; 1 when a was split.
    virtual int IntersectEdge(int32_t a, int skipSelf, int32_t firstIndex);
    // Runs the swap test on every parked edge, including those parked meanwhile,
    // then empties the queue.
    void FlushSwapQueue(int mode);
    virtual int NodeHasTriangle(int32_t point);
    virtual int IsBoundaryNode(int32_t point);
    // Distinct ids of the triangles on the edges of the point, in edge order.
    void TrianglesAtPoint(int32_t point, ScValueArray& list);
    // Exchanges an interior edge for the other diagonal of its quadrilateral
    // when the empty-circle rule (or a hard diagonal lying across it) asks for
    // it, keeping edge and triangle ids, then tests the outer edges. Calls
    // deeper than 100 park the edge in swapQueue. 1 when swapped.
    virtual int SwapEdge(int32_t edge, int swapMode, int depth);
    // Collapses the edge a-b into b (a disappears); refused (0, nothing
    // changed) when repairs are off, a fold or a pinch would follow, or there
    // is no such edge.
    virtual int MergePoints(int32_t a, int32_t b);

    // --- triangles ------------------------------------------------------
    ScTriangle* NewTriangle(int32_t edge1, int32_t edge2, int32_t edge3);
    int32_t InsertTriangleObject(ScTriangle* triangle, int reuseIds);
    // Triangle of three signed edge ids: the one already there, a new one on
    // the free side of all three edges, or 0 when the edges are taken by
    // different triangles.
    int32_t AddTriangle(int32_t a, int32_t b, int32_t c, int reuseIds, int checkOrientation);
    int32_t AddTriangleFromCoordinates(const ScXYZ& p1, const ScXYZ& p2, const ScXYZ& p3, int reuseIds);
    int32_t CopyTriangles(const ScTIN& other, int reuseIds);
    int32_t CheckTriangleEdges(int32_t a, int32_t b, int32_t c) const;
    void RemoveTriangle(int32_t id, int removeFreeEdges);
    void RemoveTrianglesByState(int removeActive, int removeInactive, int removeLooseEdges);
    int32_t TriangleEdgeBetween(int32_t t1, int32_t t2);
    int TriangleVertices(int32_t triangle, int32_t& a, int32_t& b, int32_t& c);
    void TriangleNeighbours(int32_t triangle, int32_t& first, int32_t& second, int32_t& third);
    ScLevelVolume TriangleVolumeAtLevel(int32_t triangle, double level);

    // --- extraction and fan checks ------------------------------------------
    // Copies the chosen triangles (all, or those listed in `set`; by colour, or
    // active only) with exactly their edges and points into target, or into a
    // new surface owned by the caller when target is null. Returns the target.
    virtual ScTIN* ExtractTriangles(int activeOnly, int byColor, int color, const std::vector<int32_t>* set,
                                    ScTIN* target);
    // Walks the edges of a point in direction order: true when every pair of
    // neighbouring edges shares a triangle or is an open side. Broken pairs add
    // their triangles to badTriangles; overlapping edges go to overlapEdges or,
    // with repairOverlaps, are replaced; fillGaps closes open gaps.
    virtual bool CheckPointFan(int32_t point, ScValueArray& badTriangles, ScValueArray& overlapEdges,
                               bool repairOverlaps, bool fillGaps);

    // --- normals, slopes and Voronoi geometry ---------------------------------
    // Unit normal of a triangle (up for counter-clockwise corners); 0 and
    // (0, 0, 1) when it cannot be had.
    virtual int TriangleNormal(int32_t triangle, double* out);
    // Area-weighted unit normal at a point, with the spread of the triangles'
    // normals about it; fast uses at most eight triangles and single precision.
    virtual int NodeNormal(int32_t point, double* out, double* spread, int fast);
    // Area-weighted mean gradient (rise over run) around a point.
    virtual double NodeSlope(int32_t point);
    // Single-precision unit normal from up to five triangles at the point.
    virtual int PointNormal(int32_t id, float* normal);
    // Mean normal of the triangles at a point, optionally area-weighted and
    // limited to those facing within minDot of a reference direction.
    virtual bool PointNormalWeighted(int32_t point, int areaWeighted, int useReference,
                                     const double* reference, double minDot, double* normal);
    // New point at the circumcentre of the triangle, not stored; release it
    // with ReleasePoint. The filtered form refuses a triangle with one steep
    // lone corner.
    virtual ScPoint* CircumcenterPoint(int32_t triangle);
    virtual ScPoint* FilteredCircumcenterPoint(int32_t triangle);
    // Two-vertex polyline from the circumcentre of the edge's left triangle to
    // that of its right one; null for a boundary edge. Owned by the caller.
    virtual ScVertex* VoronoiEdge(int32_t edge);
    virtual ScVertex* FilteredVoronoiEdge(int32_t edge);
    // The Voronoi edges of the point's edges, in edge order, as a chain of
    // records owned by the caller (FreeBoundaryList).
    virtual ScBoundary* EdgePolylinesAtPoint(int32_t point);
    // Surface and plan area, mean slope and mean elevation of the active
    // counter-clockwise triangles; 0 (outputs untouched) when there are none.
    virtual int ComputeStatistics(double* surfaceArea, double* planArea, double* meanSlope,
                                  double* meanElevation);
    // Marks the points, edges and triangles this surface shares with other
    // (mark, code and second attribute byte 1, else 0) and links each shared
    // element to its twin through userData.
    virtual void MatchElements(ScTIN* other);
    // 1 when a and b are two different corners of the triangle.
    virtual int TriangleHasPoints(int32_t a, int32_t b, int32_t triangle);

    // --- location and elevations -------------------------------------------
    // Id of a triangle that holds the position, or -1.
    int32_t LocateTriangle(const ScXYZ& position, int boundaryMode);
    int32_t LocateTriangleCached(ScPoint* point, int boundaryMode);
    int32_t WalkToPoint(const ScPoint* start, const ScXYZ& position, int boundaryMode);
    int TriangleContainsPoint(int32_t triangle, const ScXYZ& position, int boundaryMode, int anyEdge);
    int32_t RememberTriangle(int32_t triangle);
    // Id of a triangle that holds the position among those the face grid
    // lists around it; -1 without a face grid or when none does.
    int32_t LocateByFaceGrid(const ScXYZ& position, int boundaryMode);
    // Makes room in the face grid and enters the triangle there.
    void AddFaceToGridHook(ScFace* face) override;
    double ElevationInTriangle(int32_t triangle, const ScXYZ& position);
    // Elevation of the surface at a plan position; kNoElevation outside.
    double ElevationAtPoint(const ScXYZ& position);

    // --- draping --------------------------------------------------------------
    // Elevations of the surface for every vertex of a list; 0 at the first
    // vertex off the surface (those before keep their new elevations).
    virtual int DrapeVertexList(ScVertex* list);
    // Where the 3D line through A and B meets the surface, searched up to ten
    // times A-B on either side; 1 and the point, or 0.
    virtual int IntersectLine(const ScXYZ& A, const ScXYZ& B, ScXYZ& out);
    // --- table maintenance -------------------------------------------------------
    // Moves every point by the vector (shift records the sum); 1.
    int Move(const ScXYZ& vector, int delayed);
    // Smallest and largest x, y, z of the points, of the active ones only
    // when activeOnly is set; 0 with the outputs untouched when none qualifies.
    int Extent(ScXYZ& minOut, ScXYZ& maxOut, int activeOnly) const;
    // Adds the vertices as points and, with join, the edges between them
    // (closing the ring when closed), hard with hard.
    void AddPolyline(const ScVertex* vertices, int closed, int join, int hard, int embed);
    // Removes the edges with no triangle on either side.
    void RemoveLooseEdges();
    // Removes the points with at most one existing edge.
    void RemoveLoosePoints();
    int32_t CountHardEdges() const;
    // Attaches the receiver of problem records (breakline conflicts) to the
    // surface and its tables; null detaches it. Not owned.
    void SetProblemList(ScUniTable* list);
    void SetEdgeMarked(ScEdge* edge);
    void ClearEdgeMarked(ScEdge* edge);
    // Move an element from one id to an empty one, keeping every reference
    // to it true; 0 when `to` is in use or `from` is empty.
    int RenumberPoint(int32_t from, int32_t to);
    int RenumberEdge(int32_t from, int32_t to);
    int RenumberTriangle(int32_t from, int32_t to);
    // Closes the holes that removals left in the three id tables; 1.
    int Compact();
    // Neighbours of the triangle that exist by id but are missing or not
    // marked kept (second attribute byte 1).
    int CountFreeNeighbours(int32_t triangle);

    // --- triangulation ----------------------------------------------------
    // Triangulates all points, forcing the hard edges in as breaklines when
    // breaklines is 1; allHard first makes every existing edge hard. 1 on
    // success; 0 for a true 3D surface, fewer than 2 points, a degenerate
    // extent, or when an element could not be made (the triangles made so
    // far stay, IsPoolExhausted tells why).
    int Triangulate(int breaklines, int keepFrame, int allHard, int insertOption, int breaklineOption);
    // Removes the frame points a triangulation left (mark 2).
    void RemoveFakePoints();

    // --- files ------------------------------------------------------------
    // Reads a text or binary TIN file or a fault file into the surface,
    // adding to what it holds. 1 on success, 0 when the file cannot be opened
    // or is none of those forms, or when elements could not be made.
    int Load(const std::string& path, int buildTriangles);
    // Reads the tagged records of a binary TIN file; the bytes consumed, or
    // -1 when the load filter asks for a restart.
    int64_t ReadBinary(ScBufferedFile& stream, int64_t totalBytes);
    // Writes the surface: variant 0 as text to file, 1 (triangles by edges)
    // and 2 (triangles by corners, hard edges only) as records to stream.
    // 1 when everything was written; 0 on a write error or an attribute text
    // too long for its record.
    int Write(FILE* file, ScBufferedFile* stream, int variant, int selectedOnly, int nested);
    // Writes the chosen triangles (and their edges and points) as a TIN file
    // or the chosen edges as a fault file; the file is replaced only once the
    // new one is complete. 1 when written, 0 on refusal or a write error.
    int SaveFiltered(const std::string& path, int keepActive, int keepInactive, int keepBorder, int keepAll,
                     int format);
    void SetLoadFilter(const ScXYZ& center, int32_t maxPoints);
    // Load-time consistency test: 1 when some point lies off the grid of
    // the tolerance, or else when the triangles cover the outline's area.
    int CheckCoordinateGrid();
    // Triangulates the points again within the source's outline (this
    // surface when none), keeping the triangles' colours.
    void RebuildKeepingOutline(ScTIN* source);
    bool IsLoadIncomplete() const { return loadIncomplete != 0; }

    // --- raster grids ----------------------------------------------------------
    // Adds the nodes of a raster grid (the file at path, or the open grid when
    // path is empty) as points and the cells' sides and diagonals as edges,
    // and with buildTriangles each cell's triangles. A cell is split by the
    // diagonal whose corners differ more, or into four around a centre point
    // (elevation by interpolation 1 bilinear, 2 cubic, 3 bicubic) always with
    // centerAlways, or when the cell is uneven with centerWhenUneven. 1 on
    // success; 0 for no grid or a cancel.
    int ImportRasterGrid(const std::string& path, RasterGrid* grid, int buildTriangles, int centerAlways,
                         int centerWhenUneven, int interpolation);

    // --- boundary loops ---------------------------------------------------------
    // The loop that closes on one side of an edge (forward: walked from its
    // smaller end id to the larger, the side its rightTriangle names), turning
    // as far left as possible at every point; a shape of signed edge ids (+
    // walked from the smaller end id), owned by the caller, or null. mode 0 marks a partial
    // loop's sides; mode 1 removes the triangle that blocks a trace.
    // crossOutside lets the walk use edges without any triangle.
    virtual ScShape* NodeEdges(int32_t edge, int forward, int mode, int ignored, int crossOutside);
    // Marks on each edge of the loop the side the loop walked (code bit 0x01
    // from the smaller end id, 0x02 from the larger), read from the shared
    // end points.
    virtual void MarkLoop(const ScShape* loop);
    // The surface's boundary loops as closed rings: outer boundaries (kind 1,
    // clockwise) and, with includeHoles, holes (kind 0, counter-clockwise);
    // newest first, owned by the caller. strict gives none as soon as one
    // side cannot be traced.
    virtual ScBoundary* Outline(int includeHoles, int ignored, int ignoreCache, int strict);
    // Trims thin triangles off the boundary: a boundary triangle whose apex
    // lies below ratio x its boundary side is removed (the sides it exposes
    // are tested in turn), a boundary side below ratio x the height is
    // collapsed, and a flat one loses its shortest side. Loose edges and
    // points go and the outline is taken afresh.
    virtual void TrimBoundarySlivers(double ratio);
    // Makes the triangles of the edge network: every loop of three edges
    // becomes a triangle; longer loops become the outline, and holes inside
    // an outer loop are filled (mode 1 asks for that, as fillHoles 1 does).
    virtual void AnalyzeStructure(int mode);
    // Triangulates the loops in a scratch surface and adds its edges that lie
    // inside them (not inside the excluded records) to this surface; 0 when
    // the scratch triangulation fails.
    virtual int FillLoops(const ScBoundary* loops, const ScBoundary* excluded);

    // --- boundary and breakline polylines -----------------------------------
    // Puts the polylines into the triangulation as chains of hard edges,
    // adding points where they cross surface edges (a polyline enclosing the
    // whole surface only adds its vertices); hard edges from firstEdge on are
    // embedded afterwards. drape gives every vertex the surface elevation
    // first. 0 for no polylines, else 1.
    virtual int EmbedPolylines(ScBoundary* polylines, int32_t firstEdge, int drape);
    // Embeds the boundaries and marks what lies inside and outside them
    // (ApplyBoundaries with boundaryMode as parity). mode 1 first inserts
    // the vertices as points with elevations interpolated from their
    // neighbours, mode 2 with those of the companion surface beside
    // surfacePath (its last two characters replaced by "ex"), falling back
    // to 1; keepColors gives the triangles the colours they had. 1.
    virtual int AddBoundaryPolylines(ScBoundary* boundaries, int32_t firstEdge, int boundaryMode, int mode,
                                     const std::string& surfacePath, int keepColors);
    // A new surface rebuilt from this one's edge network (its triangles from
    // the loops of three edges), with the boundaries embedded and applied;
    // firstEdge (an edge of this surface) names the first breakline to embed.
    std::unique_ptr<ScTIN> Copy(ScBoundary* boundaries, int32_t firstEdge, int boundaryMode);

    // --- boundaries -------------------------------------------------------
    // Sets the active flag of every point, edge and triangle: 1 inside the
    // inclusions (inside an odd number of them with parity) and, without
    // parity, outside every exclusion; edges and triangles by their midpoint
    // and centroid. Each polyline is taken as closed; records with skip set
    // or fewer than three vertices are passed over. No boundaries make
    // everything active.
    void ApplyBoundaries(const ScBoundary* boundaries, int parity);
    // 1 when the closed polygon encloses every point, edge midpoint and
    // triangle centroid of the surface.
    int EnclosesSurface(const ScVertex* polygon);
    // Fills the outline cache, when empty, with a copy of the given outline
    // or the surface's own; outer boundaries are kept as inclusions (kind 0)
    // and holes as exclusions (kind 1), each indexed.
    void EnsureOutline(const ScBoundary* outline);
    void DropOutline();
    // After points moved: the outline is taken afresh; 1.
    int AfterMove(int delayed);
    // 1 when the triangles cover the outline's area (relative to it, or in
    // square units with absolute).
    int CheckOutlineArea(int absolute);
    // Triangles without a colour take the colour of the other surface's
    // triangle under their centroid.
    void CopyTriangleColors(ScTIN& other);

    // --- filling rings ------------------------------------------------------
    // Fills a closed ring of point ids (ring order) with triangles, queuing
    // every edge it makes or uses for the swap test. 1 when the whole ring was
    // filled; 0 when some part of it could not be (missing points or edges, a
    // refused triangle, a concave quadrilateral without an inner corner), each
    // such part also counted in unfilledParts.
    virtual int FillPolygon(const std::vector<int32_t>& polygon);
    // Makes one triangle of the ring (two of a quadrilateral) and, for five
    // or more points, returns the two rings left; 1 when one of them has three
    // or more points.
    virtual int CutPolygon(const std::vector<int32_t>& polygon, std::vector<int32_t>& firstPart,
                           std::vector<int32_t>& secondPart);
    // For the convex quadrilateral p, q, r, s: 1 when q-s is the better
    // diagonal by the empty-circle rule, 0 for p-r.
    virtual int ChooseDiagonal(ScPoint* p, ScPoint* q, ScPoint* r, ScPoint* s);
    // Squared plan distance from point p to the line through q and r (not
    // clamped to the segment), with its foot; 98765432.1 when a point is missing.
    double DistanceToLine(int32_t p, int32_t q, int32_t r, ScXYZ* footOut = nullptr) const;

    // --- profiles -----------------------------------------------------------
    // The surface along A-B: A and B where they lie on the surface, every
    // crossing of a triangle edge (elevation along the edge) and every surface
    // point passed, prepended to head so that the list runs from B back to A.
    // keepOutsideStart keeps an A off the surface when the line enters it.
    // merge joins neighbours within 1e-6 in plan and elevation.
    ScVertex* Profile(const ScXYZ& A, const ScXYZ& B, ScVertex* head, std::vector<int32_t>& edgeCache,
                      int merge, int keepOutsideStart);
    // The profile along a polyline, from its first vertex to its last, which
    // keep their own elevations (NO_ELEVATION with dropPolylineElevations)
    // where the surface gives none; null for fewer than two vertices.
    ScVertex* ProfileAlongPolyline(const ScVertex* polyline, int merge, int dropPolylineElevations);
    // The outer edge (one triangle only) crossed nearest to A on A-B, at any
    // distance, and the crossing; 0 when none. edgeCache is filled with the
    // outer edges on first use. aheadOnly skips crossings at A itself.
    int32_t NearestBoundaryCrossing(const ScXYZ& A, const ScXYZ& B, std::vector<int32_t>& edgeCache,
                                    ScXYZ& crossingOut, int aheadOnly);
    // 1 and the edges, in walking order, of a chain of surface edges running
    // straight from point p to point q; else 0.
    int CollinearEdgeChain(int32_t p, int32_t q, std::vector<int32_t>& edgesOut) const;
    // Clears the hard flag of every hard edge lying along the polylines
    // (draped onto the surface first with drape); polylines that enclose the
    // whole surface are passed over.
    void ClearHardEdgesAlongPolylines(ScBoundary* boundaries, int reserved, int drape);

    // --- slope catch lines ------------------------------------------------------
    // Where the ray P0-P1 first meets the surface, marching from P0; dz is
    // the design elevation at P0 less the ground there. A ray leaving the
    // surface first ends at its last sample on it. A new vertex, or null.
    ScVertex* SlopeIntersection(const ScXYZ& P0, const ScXYZ& P1, double dz);
    // The catch line of cut (slopeUp) and fill (slopeDown) slopes thrown to
    // the right of the design polyline (to its left unless keepDirection) at
    // stations interval apart and at every vertex, fanned around convex
    // corners with roundCorners, with tie lines from the line to the catch
    // points as the record's siblings. Null for fewer than two vertices or an
    // interval not above 0.
    ScBoundary* SlopeCatchLine(const ScVertex* polyline, double slopeUp, double slopeDown, int keepDirection,
                               double interval, int roundCorners, int withTieLines);

    // --- volumes ----------------------------------------------------------
    // Volumes between `first` (or, without it, the plane at `elevation`) and
    // `second`: aboveVolume where the first lies above the second,
    // belowVolume where it lies below, each scaled by the settings' factors
    // when given. This surface, empty on entry, receives the plan overlaps
    // of the two at the elevation second minus first, triangulated with the
    // overlap edges as breaklines, unless noResult is set. 1 on success, 0
    // when `second` has no points.
    int ComputeVolumes(ScTIN* first, ScTIN& second, double elevation, double* aboveVolume,
                       double* belowVolume, int noResult, VolumeSettings* settings);

    // --- child surfaces and their revisions ------------------------------------
    // A child's "mark" names its patch, "revision" its version and "active"
    // (not 0) says it is merged into this surface.
    // Merges the child's triangles into this surface; 0 for no child.
    int ActivateChild(ScTIN* child);
    // Removes the points of this surface at the child's interior points (the
    // child's boundary points stay); false for no child.
    bool DeactivateChild(ScTIN* child);
    // Makes the child of the mark (letter case aside) with that revision, or
    // the highest with -1, the merged one; 0 when no child matches.
    int SelectRevision(const std::string& mark, int32_t revision);
    // Moves the triangles that differ between this surface and other into two
    // new children of the mark: revision 0 (not active) and revision 1
    // (active); revision 1 takes this surface's triangles, or other's with
    // swap. This surface loses them and the edges other lacks; other keeps
    // its own. The place of revision 1 in children (from 1), or 0 when the
    // surfaces do not differ.
    int32_t AddRevisionPair(ScTIN* other, int32_t swap, const std::string& mark);
    // Drops every child of the mark, taking active ones out first when
    // deactivate is set; the child's place in the table stays empty.
    bool DeleteChildrenByMark(const std::string& mark, int deactivate);

    // --- surface --------------------------------------------------------
    double MeanSpacing();
    // Smallest and largest x, y, z of the points; false for a surface without points.
    bool Extent(ScXYZ& min, ScXYZ& max) const;
    // A copy of the edges with their end points, no triangles; owned by the caller.
    std::unique_ptr<ScTIN> CloneEdgeNetwork() const;
    bool IsTrue3D() const { return is3D != 0; }
    void SetTrue3D(bool value);
    bool IsPoolExhausted() const { return poolExhausted != 0; }
    // True when a journal is attached and holds a record.
    bool HasJournalRecords() const;

    // Hooks for a derived surface: after a triangle is stored, before one is
    // removed, after an edge is added, before one is removed, after a point
    // is added or moved, before one is removed. They do nothing here.
    virtual void NotifyTriangleAdded(int32_t, ScTriangle*) {}
    virtual void NotifyTriangleRemoving(int32_t, ScTriangle*) {}
    virtual void NotifyEdgeAdded(int32_t, ScTinEdge*) {}
    virtual void NotifyEdgeRemoving(int32_t, ScTinEdge*) {}
    virtual void NotifyPointAdded(int32_t, ScPoint*) {}
    virtual void NotifyPointMoved(int32_t) {}
    virtual void NotifyPointRemoving(int32_t, ScPoint*) {}

    ScRingArray cache{3};
    // Receiver of problem records; not owned, none by default (see SetProblemList).
    ScUniTable* problems = nullptr;
    int32_t crossingBreaklines = 0;
    int32_t failedBreaklines = 0;
    int32_t quiet = 0;
    int32_t fillHoles = 0;
    ScValueArray swapQueue{3};
    ScPoint* workPoint = nullptr;
    double meanSpacing = 0.0;
    double tolerance = 1e-6;
    double shift[3] = {0.0, 0.0, 0.0};
    std::function<void(const wchar_t*)> progress;
    int32_t hasFakePoints = 0;
    int32_t loadIncomplete = 0;
    int32_t triangulated = 0;
    int32_t needsRepair = 0;
    int32_t unfilledParts = 0;
    int32_t repairAllowed = 1;
    int32_t is3D = 0;
    int32_t locateCalls = 0;
    int32_t locateCallsWithoutOutline = 0;
    std::vector<std::unique_ptr<ScTIN>> children;
    // A plan map of the difference triangles a volume comparison records
    // when one is attached; owned.
    std::unique_ptr<ScPlanarMap> planarMap;
    // The cached outline (see EnsureOutline) and its extent; owned.
    ScBoundary* outline = nullptr;
    ScXYZ outlineExtent[2];
    // Point ids, three by three, of the thin triangles a volume comparison
    // added to this difference surface.
    std::vector<int32_t> thinTrianglePoints;
    // Named texts of the surface ("active", "revision", "mark", ...).
    std::map<std::string, std::string> attributes;
    std::string fileName;
    // Coarse surface of every n-th point, each guide point carrying its source
    // point in userData; starts the location of a position near its triangle.
    std::unique_ptr<ScTIN> guideTin;
    // Tiny-area, tiny-height and tiny-side triangles and overlapping fan edges
    // counted by the last repair pass.
    int32_t repairCounts[4] = {0, 0, 0, 0};
    // Journal of the editing operations, owned by the surface; none unless attached.
    std::unique_ptr<TinJournal> journal;
    ScXYZ loadCenter;
    double loadRadius = kNoValue * kNoValue;
    int32_t loadMaxPoints = 2147483647;
    // Deepest nesting of child surfaces a binary file may bring.
    static constexpr int kMaxChildDepth = 16;

private:
    void Reset();
    int64_t ReadBinaryAt(ScBufferedFile& stream, int64_t totalBytes, int depth);
    void AddToCacheCapacity();
};

} // namespace zyvant::surface
