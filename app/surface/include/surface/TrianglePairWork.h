#pragma once
// Volume between two surfaces, prism by prism: the kernel for one pair of
// triangles, one of the reference surface and one of the compared surface.
// The compared triangle is cut down to its plan overlap with the reference
// triangle (three clips, one per reference edge), split where the two planes
// cross, and the prism between the two planes over each part is integrated
// exactly (divergence theorem over the prism's faces).

#include "surface/Clip2D.h"
#include "surface/SegmentKernels.h"
#include "surface/VolumeSettings.h"

namespace zyvant::surface
{

struct Plane3D
{
    double a = 0, b = 0, c = 0, d = 0;
};

struct TrianglePairWork
{
    int count1 = 0;
    int count2 = 0;
    ClipLine edges[3];
    ScXYZ polygon1[7];
    ScXYZ polygon2[7];
    Plane3D plane1;

    static void Init(TrianglePairWork& work);
};

// Plane through three consecutive vertices: normal (p1 - p0) x (p2 - p0).
void PlaneThroughPoints(Plane3D& plane, const ScXYZ* points);
// The point of the plane nearest the origin.
void PlaneFootOfOrigin(const Plane3D& plane, ScXYZ& out);
// The line where two planes cross, handed to the receiver as two of its
// points (Q and Q + direction); 0 for parallel planes or a line beyond 1e13.
int IntersectPlanes(const Plane3D& e1, const Plane3D& e2, LineEquation& receiver);

void SetReferenceTriangle(TrianglePairWork& work, const ScXYZ& p0, const ScXYZ& p1, const ScXYZ& p2);
void SetComparedTriangle(TrianglePairWork& work, const ScXYZ& p0, const ScXYZ& p1, const ScXYZ& p2);
// Polygon 1 becomes polygon 2 seen on the plane (elevation 0 for a vertical plane).
void ProjectOntoPlane(TrianglePairWork& work, const Plane3D& plane);
// (A + B + C) . ((B - A) x (C - A)): 18 times the signed volume of the
// tetrahedron of the origin and the triangle ABC.
double PrismFaceTerm(const ScXYZ& A, const ScXYZ& B, const ScXYZ& C);
// Adds the prism between polygon 1 and polygon 2 to `below` (compared surface
// below the reference) or `above`, as a positive volume. With a difference
// surface the polygon's differences (compared minus reference, moved by the
// plan offset) are added to it as a fan of triangles; with settings its plan
// areas and extreme differences are counted.
void AccumulatePrism(TrianglePairWork& work, double* below, double* above, ScTIN* difference = nullptr,
                     const double* offset = nullptr, VolumeSettings* settings = nullptr);
// Both volumes of one triangle pair; 0 and 0 when the two do not overlap.
// The difference surface's own tolerance replaces `tolerance` when one is given.
void ComputePairVolume(TrianglePairWork& work, double* below, double* above, double tolerance,
                       ScTIN* difference = nullptr, const double* offset = nullptr,
                       VolumeSettings* settings = nullptr);

} // namespace zyvant::surface
