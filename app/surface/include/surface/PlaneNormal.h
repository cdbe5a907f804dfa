#pragma once
// Unit normals of the plane through three surface points, exact or in single
// precision with the well-known bit-pattern estimate of 1/sqrt(x) refined by
// one Newton step (relative error below 0.2 %).

namespace zyvant::surface
{

class ScPoint;

// 1/sqrt(x) to about 0.2 %, for x > 0.
float FastInverseSqrt(float x);
// out = (P - Q) x (Q - R), scaled to unit length (by FastInverseSqrt when
// fast); 0 when a point is missing (out untouched) or the points are
// collinear (out left unscaled).
int PlaneNormal(const ScPoint* P, const ScPoint* Q, const ScPoint* R, double* out, int fast);

} // namespace zyvant::surface
