#include <geoshift/lib3d/utilities/Vec3.h>
#include <limits>

namespace Korvane::Lib3D
{

const Box3& EmptyBox() noexcept
{
    static const Box3 empty = []
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return Box3{{nan, nan, nan}, {nan, nan, nan}};
    }();
    return empty;
}

double DistanceSquared3(const Vec3& a, const Vec3& b) noexcept
{
    double sum = 0.0;
    const double dx = a.x - b.x;
    sum += dx * dx;
    const double dy = a.y - b.y;
    sum += dy * dy;
    const double dz = a.z - b.z;
    sum += dz * dz;
    return sum;
}

Vec3& Add3(const Vec3& a, Vec3& out, const Vec3& b) noexcept
{
    const Vec3 r{b.x + a.x, b.y + a.y, b.z + a.z};
    out = r;
    return out;
}

Vec3& SubtractInPlace3(Vec3& a, Vec3& out, const Vec3& b) noexcept
{
    a.x -= b.x;
    a.y -= b.y;
    a.z -= b.z;
    out = a;
    return out;
}

double MaxOf(double a, double b) noexcept
{
    return b > a ? b : a;
}

double MinOf(double a, double b) noexcept
{
    return b < a ? b : a;
}

Box3& CopyBox(Box3& out, const Box3& box) noexcept
{
    out = box;
    return out;
}

bool Equal2(const Vec2& a, const Vec2& b) noexcept
{
    return !(a.x != b.x) && !(a.y != b.y);
}

Mat4& ScaledIdentity(Mat4& out, double d) noexcept
{
    for (double& e : out.m)
        e = 0.0;
    out.m[0] = out.m[5] = out.m[10] = out.m[15] = d;
    return out;
}

Mat4& Multiply(const Mat4& a, Mat4& out, const Mat4& c) noexcept
{
    // Formed in a local so that out may be one of the operands.
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row + 4 * k] * c.m[k + 4 * col];
            r.m[row + 4 * col] = sum;
        }
    out = r;
    return out;
}

Mat4& TimesTranslation(const Mat4& a, Mat4& out, const Vec3& t) noexcept
{
    Mat4 translation;
    ScaledIdentity(translation, 1.0);
    translation.m[12] = t.x;
    translation.m[13] = t.y;
    translation.m[14] = t.z;
    return Multiply(a, out, translation);
}

Mat4& TimesScale(const Mat4& a, Mat4& out, const Vec3& s) noexcept
{
    Mat4 scale;
    ScaledIdentity(scale, 1.0);
    scale.m[0] = s.x;
    scale.m[5] = s.y;
    scale.m[10] = s.z;
    return Multiply(a, out, scale);
}

Vec3& TransformPoint(const Mat4& m, Vec3& out, const Vec3& p) noexcept
{
    const double x = p.x, y = p.y, z = p.z;
    const double w = ((z * m.m[11] + x * m.m[3]) + y * m.m[7]) + m.m[15];
    const double f = 1.0 / w;
    const Vec3 r{(((z * m.m[8] + x * m.m[0]) + y * m.m[4]) + m.m[12]) * f,
                 (((x * m.m[1] + y * m.m[5]) + z * m.m[9]) + m.m[13]) * f,
                 (((x * m.m[2] + z * m.m[10]) + y * m.m[6]) + m.m[14]) * f};
    out = r;
    return out;
}

} // namespace Korvane::Lib3D
