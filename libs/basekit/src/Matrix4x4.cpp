#include <basekit/Matrix4x4.h>
#include <cmath>
#include <cstring>
#include <utility>

// Named constants, built at compile time so that they are ready before any
// code of the library runs.
namespace
{
constexpr double kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
}
constinit const Matrix4x4 Matrix4x4::null{};
constinit const Matrix4x4 Matrix4x4::i(kIdentity);

Matrix4x4& Matrix4x4::operator=(const Matrix4x4& other)
{
    if (this != &other)
        std::memcpy(m, other.m, sizeof m);
    return *this;
}

Matrix4x4& Matrix4x4::operator=(const double (&a)[4][4])
{
    if (&a[0][0] != &m[0][0])
        std::memcpy(m, a, sizeof m);
    return *this;
}

int Matrix4x4::operator==(const Matrix4x4& other) const
{
    return std::memcmp(m, other.m, sizeof m) == 0 ? 1 : 0;
}

Matrix4x4& Matrix4x4::operator+=(const Matrix4x4& other)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] += other.m[r][c];
    return *this;
}

Matrix4x4& Matrix4x4::operator-=(const Matrix4x4& other)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] -= other.m[r][c];
    return *this;
}

Matrix4x4& Matrix4x4::operator*=(double f)
{
    for (auto& row : m)
        for (double& v : row)
            v *= f;
    return *this;
}

Matrix4x4& Matrix4x4::operator/=(double d)
{
    return *this *= 1.0 / d;
}

Matrix4x4& Matrix4x4::operator*=(const Matrix4x4& other)
{
    return *this = *this * other;
}

Matrix4x4 Matrix4x4::operator+(const Matrix4x4& other) const
{
    Matrix4x4 result(*this);
    return result += other;
}

Matrix4x4 Matrix4x4::operator-(const Matrix4x4& other) const
{
    Matrix4x4 result(*this);
    return result -= other;
}

Matrix4x4 Matrix4x4::operator-() const
{
    Matrix4x4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.m[r][c] = -m[r][c];
    return result;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& other) const
{
    Matrix4x4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0.0;
            for (int k = 3; k >= 0; --k)
                sum += m[r][k] * other.m[k][c];
            result.m[r][c] = sum;
        }
    return result;
}

Matrix4x4 Matrix4x4::transpose() const
{
    Matrix4x4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.m[r][c] = m[c][r];
    return result;
}

Matrix4x4 Matrix4x4::invert() const
{
    Matrix4x4 a(*this);
    int pivotUsed[4] = {0, 0, 0, 0};
    int rowOf[4] = {0, 0, 0, 0};
    int colOf[4] = {0, 0, 0, 0};
    int steps = 0;
    for (int step = 0; step < 4; ++step)
    {
        double best = 0.0;
        int row = 0;
        int col = 0;
        for (int j = 0; j < 4; ++j)
        {
            if (pivotUsed[j] == 1)
                continue;
            for (int k = 0; k < 4; ++k)
            {
                if (pivotUsed[k] == 0 && std::fabs(a.m[j][k]) >= best)
                {
                    best = std::fabs(a.m[j][k]);
                    row = j;
                    col = k;
                }
            }
        }
        ++pivotUsed[col];
        if (row != col)
            for (int c = 0; c < 4; ++c)
                std::swap(a.m[row][c], a.m[col][c]);
        rowOf[step] = row;
        colOf[step] = col;
        steps = step + 1;
        if (a.m[col][col] == 0.0)
            break; // singular
        const double inv = 1.0 / a.m[col][col];
        a.m[col][col] = 1.0;
        for (int c = 0; c < 4; ++c)
            a.m[col][c] *= inv;
        for (int r = 0; r < 4; ++r)
        {
            if (r == col)
                continue;
            const double f = a.m[r][col];
            a.m[r][col] = 0.0;
            for (int c = 0; c < 4; ++c)
                a.m[r][c] -= a.m[col][c] * f;
        }
    }
    for (int step = steps - 1; step >= 0; --step)
        if (rowOf[step] != colOf[step])
            for (int r = 0; r < 4; ++r)
                std::swap(a.m[r][rowOf[step]], a.m[r][colOf[step]]);
    return a;
}

Matrix4x4& Matrix4x4::identity()
{
    zero();
    m[0][0] = m[1][1] = m[2][2] = m[3][3] = 1.0;
    return *this;
}

Matrix4x4& Matrix4x4::zero()
{
    for (auto& row : m)
        for (double& v : row)
            v = 0.0;
    return *this;
}

Matrix4x4& Matrix4x4::translate(double x, double y, double z)
{
    identity();
    m[0][3] = x;
    m[1][3] = y;
    m[2][3] = z;
    return *this;
}

Matrix4x4& Matrix4x4::translate(const Coord& c)
{
    return translate(c.x, c.y, 0.0);
}

Matrix4x4& Matrix4x4::translate(const Point& p)
{
    return translate(p.x, p.y, p.z);
}

Matrix4x4& Matrix4x4::scale(double sx, double sy, double sz)
{
    zero();
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = sz;
    m[3][3] = 1.0;
    return *this;
}

Matrix4x4& Matrix4x4::rotate(double angle, double ax, double ay, double az)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double k = 1.0 - c;
    zero();
    m[0][0] = k * ax * ax + c;
    m[0][1] = k * ax * ay - s * az;
    m[0][2] = k * ax * az + s * ay;
    m[1][0] = k * ax * ay + s * az;
    m[1][1] = k * ay * ay + c;
    m[1][2] = k * ay * az - s * ax;
    m[2][0] = k * ax * az - s * ay;
    m[2][1] = k * ay * az + s * ax;
    m[2][2] = k * az * az + c;
    m[3][3] = 1.0;
    return *this;
}

Matrix4x4& Matrix4x4::rotate(double angle, const Point& axis)
{
    return rotate(angle, axis.x, axis.y, axis.z);
}

Matrix4x4& Matrix4x4::orient(double a, double b, double c)
{
    const double ca = std::cos(a), sa = std::sin(a);
    const double cb = std::cos(b), sb = std::sin(b);
    const double cc = std::cos(c), sc = std::sin(c);
    zero();
    m[0][0] = cc * cb;
    m[0][1] = cc * sb * sa - sc * ca;
    m[0][2] = cc * sb * ca + sc * sa;
    m[1][0] = sc * cb;
    m[1][1] = sc * sb * sa + cc * ca;
    m[1][2] = sc * sb * ca - cc * sa;
    m[2][0] = -sb;
    m[2][1] = cb * sa;
    m[2][2] = cb * ca;
    m[3][3] = 1.0;
    return *this;
}

Matrix4x4& Matrix4x4::link(double alpha, double a, double d, double theta)
{
    const double ct = std::cos(theta), st = std::sin(theta);
    const double ca = std::cos(alpha), sa = std::sin(alpha);
    zero();
    m[0][0] = ct;
    m[0][1] = -st;
    m[0][3] = a;
    m[1][0] = st * ca;
    m[1][1] = ct * ca;
    m[1][2] = -sa;
    m[1][3] = -sa * d;
    m[2][0] = st * sa;
    m[2][1] = ct * sa;
    m[2][2] = ca;
    m[2][3] = ca * d;
    m[3][3] = 1.0;
    return *this;
}

Matrix4x4& Matrix4x4::frustum(double x1, double x2, double y1, double y2, double n, double f)
{
    zero();
    m[0][0] = 2.0 * n / (x2 - x1);
    m[0][2] = (x1 + x2) / (x2 - x1);
    m[1][1] = 2.0 * n / (y1 - y2);
    m[1][2] = (y1 + y2) / (y1 - y2);
    m[2][2] = (n + f) / (n - f);
    m[2][3] = 2.0 * n * f / (n - f);
    m[3][2] = -1.0;
    return *this;
}

Matrix4x4& Matrix4x4::ortho(double x1, double x2, double y1, double y2, double n, double f)
{
    zero();
    m[0][0] = 2.0 / (x2 - x1);
    m[0][3] = (x1 + x2) / (x1 - x2);
    m[1][1] = 2.0 / (y1 - y2);
    m[1][3] = (y1 + y2) / (y2 - y1);
    m[2][2] = 2.0 / (n - f);
    m[2][3] = (n + f) / (n - f);
    m[3][3] = 1.0;
    return *this;
}

Matrix4x4& Matrix4x4::scale_xy_from(double s, const Coord& c)
{
    Matrix4x4 scaling;
    scaling.scale(s, s, 1.0);
    Matrix4x4 shift;
    shift.translate(c.x * (1.0 - s) / s, c.y * (1.0 - s) / s, 0.0);
    return *this = scaling * shift;
}

Matrix4x4& Matrix4x4::rotate_xy_around(double angle, const Coord& c)
{
    Matrix4x4 t;
    t.translate(c);
    Matrix4x4 r;
    r.rotate(angle, Point::k);
    return *this = t * r * t.invert();
}

Matrix4x4 operator*(double f, const Matrix4x4& a)
{
    Matrix4x4 result(a);
    return result *= f;
}

Matrix4x4 operator*(const Matrix4x4& a, double f)
{
    Matrix4x4 result(a);
    return result *= f;
}

Matrix4x4 operator/(const Matrix4x4& a, double d)
{
    Matrix4x4 result(a);
    return result /= d;
}

Point operator*(const Matrix4x4& a, const Point& p)
{
    return Point(a.m[0][0] * p.x + a.m[0][1] * p.y + a.m[0][2] * p.z + a.m[0][3],
                 a.m[1][0] * p.x + a.m[1][1] * p.y + a.m[1][2] * p.z + a.m[1][3],
                 a.m[2][0] * p.x + a.m[2][1] * p.y + a.m[2][2] * p.z + a.m[2][3]);
}

Coord operator*(const Matrix4x4& a, const Coord& c)
{
    return Coord(a.m[0][0] * c.x + a.m[0][1] * c.y + a.m[0][3],
                 a.m[1][0] * c.x + a.m[1][1] * c.y + a.m[1][3]);
}

Matrix4x4 ExtractTranslation(const Matrix4x4& a)
{
    Matrix4x4 result;
    return result.translate(a.m[0][3], a.m[1][3], a.m[2][3]);
}

Matrix4x4 ExtractScale(const Matrix4x4& a)
{
    double s[3];
    for (int c = 0; c < 3; ++c)
        s[c] = std::sqrt(a.m[0][c] * a.m[0][c] + a.m[1][c] * a.m[1][c] + a.m[2][c] * a.m[2][c]);
    Matrix4x4 result;
    return result.scale(s[0], s[1], s[2]);
}

Matrix4x4 ExtractRotation(const Matrix4x4& a)
{
    Matrix4x4 s = ExtractScale(a);
    for (int k = 0; k < 3; ++k)
        s.m[k][k] = 1.0 / s.m[k][k];
    Matrix4x4 r = a * s;
    r.m[0][3] = r.m[1][3] = r.m[2][3] = 0.0;
    for (int c = 0; c < 4; ++c)
        r.m[3][c] = 0.0;
    return r;
}
