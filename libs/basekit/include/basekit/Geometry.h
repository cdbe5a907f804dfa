#pragma once

// Free geometry and angle functions beside the vector types Coord and Point:
// polar placement of points, the height of a point on a plane, the
// intersection of two lines, the arc of a polyline bulge (the bulge of the
// drawing exchange format: the tangent of a quarter of the included angle,
// positive counterclockwise), a relative equality test for doubles, angle
// normalisation and the turning of two perpendicular inclinations from one
// azimuth to another. Angles are radians except in aepc_deg.

#include <basekit/Coord.h>
#include <basekit/Point.h>

// The point at slope distance d from p, at vertical angle v above the
// horizontal, horizontal direction a counted clockwise from +x.
Point polar(const Point& p, double a, double v, double d);
// As polar with the horizontal direction counted counterclockwise from +x.
Point polar2(const Point& p, double a, double v, double d);
// (c.x + d cos a, c.y - d sin a).
Coord polar(const Coord& c, double a, double d);
// (c.x + d cos a, c.y + d sin a).
Coord polar2(const Coord& c, double a, double d);

// Height above c of the plane through p0 with normal n. A vertical plane
// (n.z = 0) gives an infinite or not-a-number result.
double FindZOnPlane(const Point& p0, const Point& n, const Coord& c);

// Where the infinite line through p1 and p2 meets the one through p3 and p4;
// parallel lines give an infinite or not-a-number result.
Coord Intersect(const Coord& p1, const Coord& p2, const Coord& p3, const Coord& p4);

// The arc from p1 to p2 of bulge b (b must not be 0): its centre, radius,
// start and end angle (counterclockwise from +x; the arc always runs
// counterclockwise from start to end) and its sweep 4·|atan b|.
void CalcArc(const Coord& p1, const Coord& p2, double b, Coord& centre, double& radius, double& startAngle,
             double& endAngle, double& sweep);

// Relative equality: with tolerance 0, |a - b| <= machine epsilon · |a|;
// otherwise |a - b| / max(|a|, |b|) <= tolerance (true when both are 0).
bool IsEqual(double a, double b, double tolerance);

// The angle brought into [-π, π), or [0, 2π) when positive; values within
// 1e-9 of 0 become 0 and the missing-value marker is returned unchanged.
double aepc(double angle, bool positive);
// The same in degrees: [-180, 180) or [0, 360).
double aepc_deg(double angle, bool positive);

// Turns two inclinations, slopes along two perpendicular axes at azimuth A,
// to the axes at azimuth B.
void TransformAnglesByAzimuth(double A, double t1, double t2, double B, double& out1, double& out2);
