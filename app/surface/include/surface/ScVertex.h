#pragma once
// Polylines of the surface library: singly linked lists of ScVertex nodes,
// handed around by their first node (an empty list is null). A list owns its
// nodes and is freed with FreeTinNodeList. Operations that return a list may
// return a different first node. Each vertex carries the bulge of the segment
// that starts at it (0 straight; positive counter-clockwise arc).

#include "surface/SegmentKernels.h"

#include <cstdint>

namespace zyvant::surface
{

class ScPoint;

struct ScVertex
{
    double x = 0, y = 0, z = 0;
    int32_t kind = 1;
    double bulge = 0;
    double value = 0;
    int32_t flag = 1;
    int32_t spare[2] = {0, 0};
    ScVertex* next = nullptr;
    ScVertex* prev = nullptr;

    ScXYZ Position() const { return {x, y, z}; }
};

ScVertex* NewVertex();
ScVertex* NewVertexFromPoint(double x, double y, double z);
void FreeVertex(ScVertex* vertex);
void FreeTinNodeList(ScVertex* list);
ScVertex* PrependVertex(const ScXYZ& position, ScVertex* list, double bulge);
// As PrependVertex at the point's position; list unchanged for a null point.
ScVertex* PrependPointVertex(ScVertex* list, const ScPoint* point, double bulge);
ScVertex* AppendVertex(const ScXYZ* position, ScVertex* list);
int32_t CountVertices(const ScVertex* list);
ScVertex* LastVertex(ScVertex* list);
// The vertex after `vertex`, wrapping from the last to the head (past the head
// when the last vertex repeats it within 1e-6 in plan).
ScVertex* NextRingVertex(ScVertex* vertex, ScVertex* head);
void SetVertexListElevation(ScVertex* list, double z);
ScVertex* CopyVertexList(const ScVertex* list, int keepFlags);
ScVertex* JoinVertexLists(ScVertex* list, ScVertex* other);
ScVertex* ReverseVertexList(ScVertex* list);
bool IsVertexListClosed(const ScVertex* list);
void CloseVertexList(ScVertex* list);
bool PointTouchesVertexList(const ScVertex* list, const ScXYZ& position);
void MergeCloseVertices(ScVertex* list, double planTol, double elevTol);
// Cuts out the smaller side of each self-crossing of a straight-segment list,
// unless both sides are substantial (each at least 5 % of the larger and 150
// long); returns the (possibly new) first node.
ScVertex* RemoveVertexListLoops(ScVertex* list);

ScXYZ Vec3Add(const ScXYZ& a, const ScXYZ& b);
ScXYZ Vec3Sub(const ScXYZ& a, const ScXYZ& b);
ScXYZ Vec3Scale(double s, const ScXYZ& v);
double Vec3Dot(const ScXYZ& a, const ScXYZ& b);

// --- Polyline geometry ------------------------------------------------------
// 1 when P lies strictly inside the ring (the boundary counts as outside).
int PointInVertexPolygon(const ScXYZ& P, const ScVertex* ring);
// Squared plan distance from P to the polyline (straight and arc segments),
// with the nearest point's x and y in out (out.z = 0).
double ClosestPointOnVertexList(const ScXYZ& P, const ScVertex* head, ScXYZ& out);
// Removes interior vertices closer than tol to the line of their neighbours
// (mode 0 keeps vertices whose flag is set); returns the head.
ScVertex* SimplifyVertexList(ScVertex* head, double tol, int mode);
// Replaces every arc by chords, piecesPerCircle per full circle.
void DensifyVertexListArcs(ScVertex* head, int piecesPerCircle);

// --- Arc approximation and measures -------------------------------------------
// Replaces the arcs by points on them, thinned to the tolerance; 1 when the
// list had an arc, 0 when it had none.
int ApproximateVertexListArcs(ScVertex* list, double tol);
// Plan length (arcs along the arc); closed adds the first-to-last distance.
double VertexListLength(const ScVertex* list, int closed);
// Extent of the vertices; an arc's whole circle counts in plan.
void VertexListExtent(const ScVertex* list, ScXYZ& min, ScXYZ& max);
// Plan area of the ring (arcs approximated), never negative.
double VertexListArea(const ScVertex* list);
// -1 counter-clockwise, 1 clockwise, 0 undetermined.
int VertexListOrientation(const ScVertex* list, int retry);
// 1 when the point lies inside the ring or on its boundary (sloped edges only
// with onEdge set), else 0.
int PointInVertexRingInclusive(const ScXYZ& point, const ScVertex* list, int onEdge);

// --- Stations and splitting --------------------------------------------------
// Distances along a polyline are plan distances; arcs count R times their sweep.
// The position at distance d along the list; 1 when d falls on it.
int PointAtDistanceAlong(const ScVertex* list, double d, ScXYZ& out);
// Distance along the list to a position on it, with the segment that holds it
// (the whole length and the last segment when no segment holds it).
double LocatePointOnVertexList(const ScVertex* list, const ScXYZ& X, ScXYZ& start, ScXYZ& end, double& bulge);
double DistanceAlongVertexList(const ScVertex* list, const ScXYZ& X);
double ElevationOnVertexList(const ScVertex* list, const ScXYZ& X);
// Cuts the list at X (within tol): the list keeps the first part and the
// second part is returned, or null when X is not on the list.
ScVertex* SplitVertexListAtPoint(ScVertex* list, const ScXYZ& X, int withZ, double tol);
int TruncateVertexListAtPoint(ScVertex* list, const ScXYZ& X, int withZ, double tol);

// --- Arc and polyline crossings -----------------------------------------------
// Arcs in centre form run counter-clockwise from start to end (radians).
// Crossings of the segment P-Q with the arc: 0, 1 or 2 (in order along P-Q).
int IntersectSegmentArc(const ScXYZ& P, const ScXYZ& Q, const ScXYZ& centre, double radius, double start,
                        double end, ScXYZ& first, ScXYZ& second);
int IntersectArcs(const ScXYZ& c1, double r1, double start1, double end1, const ScXYZ& c2, double r2,
                  double start2, double end2, ScXYZ& first, ScXYZ& second);
// The first crossing of A with B along A (or, with ref, the crossing nearest
// ref): its position, distance along A and the side B crosses from. Mode 1
// looks for self crossings (also chosen when A and B are one list); mode 2
// also accepts crossings at A's ends. A's close vertices are merged first.
int FindPolylineCrossing(ScVertex* A, const ScVertex* B, double* distance, int* side, ScXYZ& X, double tol,
                         const ScXYZ* ref, int mode);

struct ClipEdge
{
    ScXYZ start, end;
};
bool PointOnClipEdge(const ClipEdge& edge, const ScXYZ& X, double tol);
// kScNotAsked when not enabled; kScMeet (first crossing in out) or kScNoMeet.
int ClipSegmentsCross(const ScXYZ& P1, const ScXYZ& P2, const ScXYZ& Q1, const ScXYZ& Q2, int enabled,
                      ScXYZ& out);

} // namespace zyvant::surface
