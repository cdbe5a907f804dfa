#pragma once

// The small geometry of Lib3D: 3-vectors for points, offsets and scales, boxes
// of two corners and 4x4 matrices acting on column vectors (a point p becomes
// M p; the translation sits in elements 12, 13, 14). Matrices are stored
// column after column: element (row r, column c) is at index r + 4c. Sums in
// TransformPoint are formed in a fixed order so that results are repeatable
// to the last bit across builds.

#include <cstdint>

namespace Korvane::Lib3D
{

struct Vec2
{
    double x = 0.0;
    double y = 0.0;
};

struct Vec3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct Short3
{
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

struct Box3
{
    Vec3 boxMin;
    Vec3 boxMax;
};

struct Mat4
{
    double m[16] = {};

    double& operator[](int i) noexcept { return m[i]; }
    double operator[](int i) const noexcept { return m[i]; }
};

// The empty box: all six values NaN (the no-value marker).
const Box3& EmptyBox() noexcept;

double DistanceSquared3(const Vec3& a, const Vec3& b) noexcept;
// out = b + a; returns out.
Vec3& Add3(const Vec3& a, Vec3& out, const Vec3& b) noexcept;
// a = a - b, then out = a; returns out.
Vec3& SubtractInPlace3(Vec3& a, Vec3& out, const Vec3& b) noexcept;
// b when b > a, else a (so MaxOf(NaN, x) is NaN and MaxOf(x, NaN) is x).
double MaxOf(double a, double b) noexcept;
double MinOf(double a, double b) noexcept;
Box3& CopyBox(Box3& out, const Box3& box) noexcept;
// True when neither component differs (a NaN component gives false).
bool Equal2(const Vec2& a, const Vec2& b) noexcept;
// d on the diagonal, 0 elsewhere.
Mat4& ScaledIdentity(Mat4& out, double d) noexcept;
// out = a c. out may be a or c.
Mat4& Multiply(const Mat4& a, Mat4& out, const Mat4& c) noexcept;
// out = a T, T the translation by t.
Mat4& TimesTranslation(const Mat4& a, Mat4& out, const Vec3& t) noexcept;
// out = a S, S the scaling by s.
Mat4& TimesScale(const Mat4& a, Mat4& out, const Vec3& s) noexcept;
// out = m p with the homogeneous division; a weight of 0 gives infinities or
// NaN.
Vec3& TransformPoint(const Mat4& m, Vec3& out, const Vec3& p) noexcept;

} // namespace Korvane::Lib3D
