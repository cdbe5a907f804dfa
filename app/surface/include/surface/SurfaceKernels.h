#pragma once
// Numeric kernels of the surface library: distances and point matching,
// directions and offsets, segment feet and intersections, triangle tests.
// Coordinates are records of three doubles (x, y, z); plane kernels read x and
// y only. The kernels hold no state and allocate nothing; their tolerance rules
// decide which points merge and which segments meet across the surface code.

#include "surface/SegmentKernels.h"

namespace zyvant::surface
{

// --- General helpers, reached through entries of the library's own --------
double Distance2DPoints(const ScXYZ& p, const ScXYZ& q);
// out = origin + distance in the direction angle (radians); out.z = origin.z.
void PolarPoint(const ScXYZ& origin, double angle, double distance, ScXYZ& out);

// --- Distances and point matching --------------------------------------
double SumOfSquares3(double a, double b, double c);
// Nearest whole number; an exact half goes down (2.5 -> 2, -2.5 -> -3).
double NearestWholeNumber(double v);
double Distance3DPoints(const ScXYZ& p, const ScXYZ& q);
double SquaredDistance2D(const ScXYZ& p, const ScXYZ& q);
double SquaredDistance3D(const ScXYZ& p, const ScXYZ& q);
// Plane distance of at most tol (q may be missing: false).
bool SegmentEndsWithinTolerance(const ScXYZ& p, const ScXYZ* q, double tol);
// Space distance of at most tol; tol <= 0 means 1e-6. The same record: true.
bool PointsWithinTolerance3D(const ScXYZ* p, const ScXYZ* q, double tol);
bool PointsCoincide3D(const ScXYZ& p, const ScXYZ& q);

// --- Directions, angles and offsets ------------------------------------
struct ScDirection
{
    double x = 0, y = 0;
};
// Direction angle from -> to, counted from x toward y, in [0, 2 pi].
double PlaneDirectionAngle(const ScXYZ& from, const ScXYZ& to);
// Counter-clockwise angle from the ray vertex->p1 to the ray vertex->p2, [0, 360).
double VertexAngleDegrees(const ScXYZ& p1, const ScXYZ& vertex, const ScXYZ& p2);
// The position `along` base->toward and `offset` to its left; out.z = base.z.
void PointAtStationOffset(const ScXYZ& base, const ScXYZ& toward, double along, double offset, ScXYZ& out);
// n = the unit normal to the right of d; d = (0, 0) gives (0, 0).
void NormalizeDirection(const ScDirection& d, ScDirection& n);
// d becomes its direction at length 5 (a zero dy is nudged off 0); n its right normal.
void ScaleDirectionWithNormal(ScDirection& d, ScDirection& n);

// --- Arcs and bulges ----------------------------------------------------
// A bulge b, held by a segment's start vertex, is tan(sweep / 4): b > 0 turns
// counter-clockwise from P to Q (centre on the left), b < 0 clockwise, 0 is
// straight. A turning sense is -1 counter-clockwise, 1 clockwise. Arcs in
// centre form run counter-clockwise from their start angle to their end angle.
inline constexpr double kScNoValue = 98765432.1;

void ArcFromBulge(const ScXYZ& P, const ScXYZ& Q, double bulge, ScXYZ& centre, double& startAngle,
                  double& endAngle, double& radius, int& turn);
// The bulge of the arc from P to Q about the centre that turns
// counter-clockwise for turn -1 and clockwise for turn 1.
double ArcBulgeFromCenterAndTurn(const ScXYZ& P, const ScXYZ& Q, const ScXYZ& centre, int turn);
// The bulge of the counter-clockwise arc from P to Q about the centre, run
// from Q back to P (its negation is that arc's own bulge).
double ArcBulgeFromCenter(const ScXYZ& P, const ScXYZ& Q, const ScXYZ& centre);
// Whether the direction centre->X lies in the sector from start to end
// (counter-clockwise); radius kScNoValue compares angles without slack.
bool AngleInArcSector(const ScXYZ& centre, const ScXYZ& X, double start, double end, double radius,
                      bool strict);

// --- Segment intersection and projection -------------------------------
// Foot of P on A-B over the first n coordinates (2 or 3); true when it lies on
// the segment (-1e-6 < t < 1.000001).
bool FootOnSegment(const ScXYZ& A, const ScXYZ& B, const ScXYZ& P, ScXYZ& out, int n);
bool PointOnSegment(const ScXYZ& A, const ScXYZ& B, const ScXYZ& P, double tol, bool byFoot);
// P lies on A-B in plan (the lengths A-P and P-B add up to A-B within tol / 2)
// and farther than tol from both ends.
bool PointStrictlyInsideSegment(const ScXYZ& A, const ScXYZ& B, const ScXYZ& X, double tol);
// 0, 1 (a crossing or a touching overlap) or 2 (an overlap: its two ends)
// points where A-B and C-D meet in plan; elevations come from A-B.
int IntersectSegmentsXY(const ScXYZ& A, const ScXYZ& B, const ScXYZ& C, const ScXYZ& D, ScXYZ& out1,
                        ScXYZ& out2, double tol);

// --- Triangle kernels --------------------------------------------------
bool PointInTriangleXY(double px, double py, double ax, double ay, double bx, double by, double cx, double cy,
                       double tol);
double TriangleArea3D(const ScXYZ& A, const ScXYZ& B, const ScXYZ& C);
// Circumcentre in plan, with the mean elevation of the corners; false for
// collinear corners.
bool TriangleCircumcenter(const ScXYZ& A, const ScXYZ& B, const ScXYZ& C, ScXYZ& out);

} // namespace zyvant::surface
