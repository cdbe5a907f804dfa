#pragma once
// Splitting a small plan polygon by a directed line into the part left of it
// and the part right of it; new vertices get x, y and z by linear
// interpolation. The volume computation between two surfaces cuts triangles
// down to their overlaps with it.

#include "surface/SegmentKernels.h"

namespace zyvant::surface
{

// A plan line A x + B y + C = 0 with un-normalised coefficients.
class LineEquation
{
public:
    virtual ~LineEquation() = default;
    virtual void SetThroughPoints(const ScXYZ& P, const ScXYZ& Q);
    double A = 0, B = 0, C = 0;
};

// Normalised: A x + B y + C is the signed plan distance, positive on the
// right of P->Q.
class Line2D : public LineEquation
{
public:
    void SetThroughPoints(const ScXYZ& P, const ScXYZ& Q) override;
};

// A Line2D that keeps the clipping segment's two end points.
class ClipLine : public Line2D
{
public:
    void SetThroughPoints(const ScXYZ& P, const ScXYZ& Q) override;
    ScXYZ P, Q;
};

// The implicit line of the linework codes is the same record.
using ImplicitLine2D = LineEquation;

// The line through P perpendicular to L (set through L's own operation).
void MakePerpendicularAt(LineEquation& L, const ScXYZ& P);
// The crossing of two lines; false (out untouched) when the un-normalised
// determinant is 0.001 or less in size.
bool IntersectImplicitLines(const LineEquation& L1, const LineEquation& L2, ScXYZ& out);
// Normalised coefficients through P1 and P2 (a = b = c = 0 when they coincide).
void SetImplicitLineNormalized(LineEquation& L, const ScXYZ& P1, const ScXYZ& P2);
// As SetImplicitLineNormalized, keeping the two points in the line.
void SetImplicitLineWithPoints(ClipLine& L, const ScXYZ& P1, const ScXYZ& P2);

// 1 when the foot of v on P-Q lies on the segment (-1e-6 < t < 1.000001) and v
// is within tol of it in plan.
int PointNearSegment(const ScXYZ& P, const ScXYZ& Q, const ScXYZ& v, double tol, int mode);

double EvaluateLine(const LineEquation& line, const ScXYZ& v);

inline constexpr int kClipSplit = 0;
inline constexpr int kClipNothingRight = 1;
inline constexpr int kClipNothingLeft = 2;
inline constexpr int kClipRefused = 3;

// Rewrites the polygon (fewer than 7 vertices and fewer than capacity) with
// its part left of the line; its right part goes to `right` when given.
// Returns kClipSplit, kClipNothingRight, kClipNothingLeft or kClipRefused.
int Clip2D(ScXYZ* vertices, int* count, int capacity, const ClipLine& line, ScXYZ* right, int* rightCount,
           double tolerance);

} // namespace zyvant::surface
