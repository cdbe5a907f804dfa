#pragma once

// Plane geometry of the coordinate-geometry commands, the map, the road engines and stakeout:
// distances, polar points, signed areas, feet of perpendiculars with station and offset,
// intersections of lines, segments and circular arcs, bulge <-> arc conversion and distances along
// polylines of lines and arcs.
//
// Points: x is east, y is north. Angles are radians, math angles counter-clockwise from the x axis
// in [0, 2π). An arc runs counter-clockwise from its start angle to its end angle about its centre.
// A bulge is tan(Δ/4) of the signed central angle Δ (positive: counter-clockwise; 0: a straight
// segment). Fixed tolerances: 1e-6 for coordinates, parameters and angles, 1e-12 for squared and
// normalised lengths. Nothing here keeps state or allocates.

#include <cstddef>
#include <cstdint>

struct PointXY
{
    double x = 0.0;
    double y = 0.0;
};

struct PointXYZ
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// One vertex of a polyline: its position and the bulge of the segment that starts at it.
struct PolylineVertex
{
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0;
};

constexpr int kIntersectionFound = 5100;
constexpr int kNoIntersection = 5000;

double Distance2D(double x1, double y1, double x2, double y2);
double Distance2DXY(double x1, double y1, double x2, double y2);
double Distance3D(double x1, double y1, double z1, double x2, double y2, double z2);
double Distance2DPoints(const PointXYZ& a, const PointXYZ& b);
double DirectionAngleOfPoints(const PointXYZ& from, const PointXYZ& to);
bool IsInsideRange2D(double x1, double y1, double x2, double y2, double tolerance);
bool IsInsideRange3D(double x1, double y1, double z1, double x2, double y2, double z2, double tolerance);
// True when |dx| <= t, |dy| <= t and dx² + dy² <= t² (plan coordinates only).
bool PointsWithinTolerance(const PointXYZ& a, const PointXYZ& b, double tolerance);
// The unit right-hand normal (dy, -dx) / |d| of a direction; a zero direction is copied.
// The normal may be the direction itself.
void RightNormalOfDirection(const double direction[2], double normal[2]);

int PolarComponents(double angle, double distance, double& dx, double& dy);
void PolarOffset(double& x, double& y, double x0, double y0, double angle, double distance);
void PolarPoint(const PointXYZ& origin, double angle, double distance, PointXYZ& out);
void PolarPointOrSame(const PointXYZ& origin, double angle, double distance, PointXYZ& out);
// A + e·along + n·across with e the unit direction A→B and n its left normal; z = 0.
// False (and out unchanged) when A and B coincide.
bool PointFromLocalFrame(const PointXYZ& a, const PointXYZ& b, double along, double across, PointXYZ& out);

double TriangleSignedArea(double x1, double y1, double x2, double y2, double x3, double y3);
double QuadrilateralSignedArea(const PointXY& p1, const PointXY& p2, const PointXY& p3, const PointXY& p4);
double AngleAtVertex(double x1, double y1, double x2, double y2, double x3, double y3);

// Mode 1: signed distance from A to the foot (negative before A); other modes: distance P to foot.
double PerpendicularFoot(const PointXYZ& a, const PointXYZ& b, const PointXYZ& p, int mode, PointXYZ* foot);
// Side: 0 on the line, -1 left, +1 right; position: -1 at A, 1 at B, -2 before A, 2 beyond B, 0 between.
double OffsetFromLine(const PointXYZ& p, const PointXYZ& a, const PointXYZ& b, PointXYZ& foot, int* side,
                      int* position, double tolerance);
bool StationOffsetOnSegment(const PointXYZ& p, const PointXYZ& a, const PointXYZ& b, double& station,
                            double stationAtA, double& side, double* bestOffset, bool openAtStart);
bool IsPointInsideSegment(const PointXYZ& a, const PointXYZ& b, const PointXYZ& p, double tolerance);
// The names the road engine's polyline code uses for the operations above and below.
inline bool PointInsideSegment(const PointXYZ& a, const PointXYZ& b, const PointXYZ& p, double tolerance)
{
    return IsPointInsideSegment(a, b, p, tolerance);
}
inline bool ProjectOnSegmentLine(const PointXYZ& p, const PointXYZ& a, const PointXYZ& b, double& station,
                                 double stationAtA, double& side, double* bestOffset, bool openAtStart)
{
    return StationOffsetOnSegment(p, a, b, station, stationAtA, side, bestOffset, openAtStart);
}

// Kind: 0 crossing lines, 1 parallel, 2 collinear. Collinear segments meet only where their ends
// touch (within 1e-6) when bounded; unbounded, the nearest ends stand for the meeting point.
int ComputeSegmentIntersection(const PointXYZ& p1, const PointXYZ& p2, const PointXYZ& p3, const PointXYZ& p4,
                               bool bounded, PointXYZ& out, int* kind);
// z is an elevation, interpolated along the first segment. 0 none, 1 one point, 2 an overlap.
int IntersectSegmentsWithElevation(const PointXYZ& a1, const PointXYZ& a2, const PointXYZ& b1,
                                   const PointXYZ& b2, PointXYZ& first, PointXYZ& second);
int IntersectSegmentAndArc(const PointXYZ& a, const PointXYZ& b, const PointXYZ& centre, double radius,
                           double start, double end, PointXYZ& first, PointXYZ& second);
int IntersectArcs(const PointXYZ& c1, double r1, double start1, double end1, const PointXYZ& c2, double r2,
                  double start2, double end2, PointXYZ& first, PointXYZ& second);
bool IsPointOnArcSweep(const PointXYZ& centre, const PointXYZ& p, double start, double end, double radius);
inline int IntersectSegments(const PointXYZ& a1, const PointXYZ& a2, const PointXYZ& b1, const PointXYZ& b2,
                             PointXYZ& first, PointXYZ& second)
{
    return IntersectSegmentsWithElevation(a1, a2, b1, b2, first, second);
}
inline int IntersectLineWithArc(const PointXYZ& a, const PointXYZ& b, const PointXYZ& centre, double radius,
                                double start, double end, PointXYZ& first, PointXYZ& second)
{
    return IntersectSegmentAndArc(a, b, centre, radius, start, end, first, second);
}

// The arc through two points with a bulge. Bulge 0 gives radius 0 and the chord's midpoint.
void ComputeCurveElements(double bulge, double x1, double y1, double x2, double y2, double& radius,
                          double& centralAngle, double& turnSign, double& centreX, double& centreY,
                          const double* chord);
// The same arc as centre, radius and counter-clockwise ordered angles; direction -1 when the arc
// runs from P1 to P2 counter-clockwise, 1 otherwise. False for a bulge of 0 or coincident points,
// which have no arc (the outputs are left unchanged).
bool ArcFromChordAndBulge(const PointXYZ& p1, const PointXYZ& p2, double bulge, PointXYZ& centre,
                          double& start, double& end, double& radius, int& direction);
// The same arc with the turn sign of the road engine: 1 counter-clockwise (positive bulge), -1
// clockwise.
inline bool ArcGeometryHelper(const PointXYZ& p1, const PointXYZ& p2, double bulge, PointXYZ& centre,
                              double& start, double& end, double& radius, int& turn)
{
    int direction = 0;
    if (!ArcFromChordAndBulge(p1, p2, bulge, centre, start, end, radius, direction))
        return false;
    turn = -direction;
    return true;
}
double BulgeFromArc(const PointXYZ& start, const PointXYZ& end, const PointXYZ& centre);

// Distance from the first vertex along the polyline to the point; found is set when at least one
// segment was examined. The point's elevation is cleared.
double DistanceAlongPolyline(const PolylineVertex* vertices, std::size_t count, PointXYZ& point, bool& found);

// One step of the walk along a polyline: the segment from v to w (bulge of v) against the point.
// Adds the length walked to total; true when the walk ends on this segment.
bool PolylineWalkStep(const PolylineVertex& v, const PolylineVertex& w, const PointXYZ& point, double& total);

// The same walk over a linked chain of vertex nodes. Two node layouts are accepted, as the map's
// geometry lists and the linework lists keep them: any node type with x, y, bulge (of the segment
// that leaves it) and a next link. The caller gives one chain and leaves the other empty (none
// gives 0); when both are given, the first is walked.
template <class NodeA, class NodeB>
double DistanceAlongPolyline(const NodeA* first, const NodeB* second, PointXYZ& point, bool& found)
{
    found = false;
    point.z = 0.0;
    const auto walk = [&](const auto* head)
    {
        if (IsInsideRange2D(head->x, head->y, point.x, point.y, 0.000001))
            return 0.0;
        double total = 0.0;
        for (const auto* v = head; v != nullptr && v->next != nullptr; v = v->next)
        {
            found = true;
            const PolylineVertex from{v->x, v->y, v->bulge};
            const PolylineVertex to{v->next->x, v->next->y, v->next->bulge};
            if (PolylineWalkStep(from, to, point, total))
                break;
        }
        return total;
    };
    if (first != nullptr)
        return walk(first);
    if (second != nullptr)
        return walk(second);
    return 0.0;
}

// A design of the road design engine.
class RoadDesign;

// The design elevation of the road at a plane point: the point is placed on the design's
// centerline and the design's elevation is taken at that station and offset (the two pass-through
// words go to the design's elevation step unchanged). -98765432.1 when the point cannot be placed
// or the design has no elevation there. Defined by the road design engine (app/roads).
double RoadElevationAtPoint(RoadDesign* design, const PointXYZ& point, std::intptr_t passThrough1,
                            std::intptr_t passThrough2);
