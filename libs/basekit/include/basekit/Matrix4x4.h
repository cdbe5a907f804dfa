#pragma once

// Matrix4x4: a homogeneous 4x4 transformation matrix of doubles, row-major.
//
// Points are column vectors: M carries p to M·p, the translation lies in the
// last column, and in a product A·B the matrix B acts first. The operations
// named like transformations (identity, translate, rotate, ...) replace the
// whole content and return the object; none multiplies into what was there.
// Rotations follow the right-hand rule; link() is the link transformation of
// the modified Denavit-Hartenberg convention; frustum() and ortho() are the
// customary perspective and orthographic projections.

#include <basekit/Coord.h>
#include <basekit/Point.h>

class Matrix4x4
{
public:
    double m[4][4] = {};

    static const Matrix4x4 null; // all elements 0
    static const Matrix4x4 i;    // the identity

    using Rows = double[4][4];

    constexpr Matrix4x4() = default;
    Matrix4x4(const Matrix4x4& other) = default;
    constexpr explicit Matrix4x4(const double (&a)[4][4])
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m[r][c] = a[r][c];
    }

    Matrix4x4& operator=(const Matrix4x4& other);
    Matrix4x4& operator=(const double (&a)[4][4]);

    double* operator[](int r) { return m[r]; }
    const double* operator[](int r) const { return m[r]; }
    operator double*() { return &m[0][0]; }
    operator const double*() const { return &m[0][0]; }
    operator Rows&() { return m; }
    operator const Rows&() const { return m; }

    // Compare the stored bytes: 0 and -0 differ, identical NaNs are equal.
    int operator==(const Matrix4x4& other) const;
    int operator!=(const Matrix4x4& other) const { return *this == other ? 0 : 1; }

    Matrix4x4& operator+=(const Matrix4x4& other);
    Matrix4x4& operator-=(const Matrix4x4& other);
    Matrix4x4& operator*=(double f);
    Matrix4x4& operator/=(double d);
    Matrix4x4& operator*=(const Matrix4x4& other);
    Matrix4x4 operator+(const Matrix4x4& other) const;
    Matrix4x4 operator-(const Matrix4x4& other) const;
    Matrix4x4 operator-() const;
    Matrix4x4 operator*(const Matrix4x4& other) const;

    Matrix4x4 transpose() const;
    // Gauss-Jordan elimination with full pivoting. A singular matrix stops the
    // elimination at the first zero pivot; callers pass invertible matrices.
    Matrix4x4 invert() const;

    Matrix4x4& identity();
    Matrix4x4& zero();
    Matrix4x4& translate(double x, double y, double z);
    Matrix4x4& translate(const Coord& c);
    Matrix4x4& translate(const Point& p);
    Matrix4x4& scale(double sx, double sy, double sz);
    // Rotation by angle about a unit axis (the axis is not normalised here).
    Matrix4x4& rotate(double angle, double ax, double ay, double az);
    Matrix4x4& rotate(double angle, const Point& axis);
    // Rz(c)·Ry(b)·Rx(a).
    Matrix4x4& orient(double a, double b, double c);
    Matrix4x4& link(double alpha, double a, double d, double theta);
    Matrix4x4& frustum(double x1, double x2, double y1, double y2, double n, double f);
    Matrix4x4& ortho(double x1, double x2, double y1, double y2, double n, double f);
    // Scaling of x and y by s about c; z unchanged. s must not be 0.
    Matrix4x4& scale_xy_from(double s, const Coord& c);
    // Counterclockwise rotation about the vertical line through c.
    Matrix4x4& rotate_xy_around(double angle, const Coord& c);
};

Matrix4x4 operator*(double f, const Matrix4x4& a);
Matrix4x4 operator*(const Matrix4x4& a, double f);
Matrix4x4 operator/(const Matrix4x4& a, double d);
// The fourth row never takes part: no division by a homogeneous weight.
Point operator*(const Matrix4x4& a, const Point& p);
// Only the upper-left 2x2 block and the x, y translation take part.
Coord operator*(const Matrix4x4& a, const Coord& c);

Matrix4x4 ExtractTranslation(const Matrix4x4& a);
// Column lengths of the upper-left 3x3 block as a scaling.
Matrix4x4 ExtractScale(const Matrix4x4& a);
// The matrix with its column scales divided out; translation and the whole
// fourth row (corner included) are 0.
Matrix4x4 ExtractRotation(const Matrix4x4& a);
