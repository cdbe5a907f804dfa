#pragma once
// Planar segment kernels of the surface library: whether two straight segments
// meet within a tolerance, and where.

namespace zyvant::surface
{

struct ScXYZ
{
    double x = 0, y = 0, z = 0;
};

inline constexpr int kScMeet = 5100;
inline constexpr int kScNoMeet = 5000;
inline constexpr int kScNotAsked = -5001;

// kScMeet when the straight segments p1-p2 and p3-p4 come within 1e-6 of each
// other in plan, writing the meeting point (z interpolated along p1-p2);
// kScNoMeet when they do not; kScNotAsked, touching nothing, when flag is 0.
int SegmentsIntersect(const ScXYZ& p1, const ScXYZ& p2, const ScXYZ& p3, const ScXYZ& p4, int flag,
                      ScXYZ* out);

// Smallest plan distance between the segments a1-a2 and b1-b2, with the
// parameter along a1-a2 of the nearest point.
double SegmentSegmentDistance(const ScXYZ& a1, const ScXYZ& a2, const ScXYZ& b1, const ScXYZ& b2,
                              double* paramOnA);

} // namespace zyvant::surface
