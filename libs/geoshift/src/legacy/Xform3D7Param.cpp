#include "XformAdjustment.h"

#include <cmath>
#include <geoshift/legacy/Matrix.h>
#include <geoshift/legacy/Xform3D7Param.h>

namespace
{
// Internal parameter order: s, omega, phi, kappa, tx, ty, tz.
const double kThresholds7[7] = {1e-6, 1e-6, 1e-6, 1e-6, 1e-5, 1e-5, 1e-5};

// M = R(-omega, -phi, -kappa) of xform3D_Pt, row-major.
void rotation(double omega, double phi, double kappa, double m[9])
{
    const double co = std::cos(omega), so = std::sin(omega);
    const double cp = std::cos(phi), sp = std::sin(phi);
    const double ck = std::cos(kappa), sk = std::sin(kappa);
    m[0] = ck * cp;
    m[1] = -sk * cp;
    m[2] = sp;
    m[3] = ck * sp * so + sk * co;
    m[4] = ck * co - sk * sp * so;
    m[5] = -cp * so;
    m[6] = sk * so - ck * sp * co;
    m[7] = sk * sp * co + ck * so;
    m[8] = cp * co;
}

void evaluate7(const double* params, const double source[3], double D[9], double* A, double transformed[3])
{
    const double s = params[0], omega = params[1], phi = params[2], kappa = params[3];
    double m[9];
    rotation(omega, phi, kappa, m);
    const double X = source[0], Y = source[1], Z = source[2];
    double p[3];
    for (int k = 0; k < 3; ++k)
    {
        p[k] = m[3 * k] * X + m[3 * k + 1] * Y + m[3 * k + 2] * Z;
        for (int c = 0; c < 3; ++c)
            D[3 * k + c] = s * m[3 * k + c];
        transformed[k] = s * p[k] + params[4 + k];
    }
    const double co = std::cos(omega), so = std::sin(omega);
    const double cp = std::cos(phi), sp = std::sin(phi);
    const double ck = std::cos(kappa), sk = std::sin(kappa);
    double* ax = A;
    double* ay = A + 7;
    double* az = A + 14;
    ax[0] = p[0];
    ax[1] = 0.0;
    ax[2] = s * (-ck * sp * X + sk * sp * Y + cp * Z);
    ax[3] = s * (m[1] * X - m[0] * Y);
    ay[0] = p[1];
    ay[1] = -s * p[2];
    ay[2] = s * (ck * cp * so * X - sk * cp * so * Y + sp * so * Z);
    ay[3] = s * (m[4] * X - m[3] * Y);
    az[0] = p[2];
    az[1] = s * p[1];
    az[2] = s * (-ck * cp * co * X + sk * cp * co * Y - sp * co * Z);
    az[3] = s * (m[7] * X - m[6] * Y);
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            A[7 * k + 4 + j] = k == j ? 1.0 : 0.0;
}

const XformModel kModel7 = {7, kThresholds7, evaluate7};

// Solves rows [a_i, b_i, 1] . x = r_i; false when the system is singular.
bool solve3(const double a[3], const double b[3], const double r[3], double x[3])
{
    Matrix m(3, 3), rhs(3, 1), out(3, 1);
    for (int i = 0; i < 3; ++i)
    {
        m.element(i, 0) = a[i];
        m.element(i, 1) = b[i];
        m.element(i, 2) = 1.0;
        rhs.element(i, 0) = r[i];
    }
    if (matrixInverse(&m) != 0)
        return false;
    matrixMultiply(&m, &rhs, &out);
    for (int i = 0; i < 3; ++i)
    {
        x[i] = out.element(i, 0);
        if (!std::isfinite(x[i]))
            return false;
    }
    return true;
}

bool solve7(int n, double* points, double params[7], XformAdjustmentResult& result)
{
    approxXform3D7Param(points, points + 12, points + 24, &params[0], &params[4], &params[5], &params[6],
                        &params[1], &params[2], &params[3]);
    return runXformAdjustment(n, points, kModel7, params, result);
}
} // namespace

int xform3D_Pt(double s, double rx, double ry, double rz, double tx, double ty, double tz, double X, double Y,
               double Z, double* Xout, double* Yout, double* Zout)
{
    const double c1 = std::cos(rx), s1 = std::sin(rx);
    const double c2 = std::cos(ry), s2 = std::sin(ry);
    const double c3 = std::cos(rz), s3 = std::sin(rz);
    *Xout = s * (c2 * c3 * X + c2 * s3 * Y - s2 * Z) + tx;
    *Yout = s * ((s1 * s2 * c3 - c1 * s3) * X + (s1 * s2 * s3 + c1 * c3) * Y + s1 * c2 * Z) + ty;
    *Zout = s * ((c1 * s2 * c3 + s1 * s3) * X + (c1 * s2 * s3 - s1 * c3) * Y + c1 * c2 * Z) + tz;
    return 0;
}

int xform3D_PtAlt(double s, double rx, double ry, double rz, double tx, double ty, double tz, double X,
                  double Y, double Z, double* Xout, double* Yout, double* Zout)
{
    Matrix v(3, 1), out(3, 1);
    v.element(0, 0) = X + tx;
    v.element(1, 0) = Y + ty;
    v.element(2, 0) = Z + tz;
    Matrix r1(3, 3), r2(3, 3), r3(3, 3), e(3, 3), f(3, 3);
    matrixInit(&r1);
    matrixInit(&r2);
    matrixInit(&r3);
    // R3(-rz), R2(-ry), R1(-rx)
    r3.element(0, 0) = std::cos(-rz);
    r3.element(0, 1) = std::sin(-rz);
    r3.element(1, 0) = -std::sin(-rz);
    r3.element(1, 1) = std::cos(-rz);
    r3.element(2, 2) = 1.0;
    r2.element(0, 0) = std::cos(-ry);
    r2.element(0, 2) = -std::sin(-ry);
    r2.element(1, 1) = 1.0;
    r2.element(2, 0) = std::sin(-ry);
    r2.element(2, 2) = std::cos(-ry);
    r1.element(0, 0) = 1.0;
    r1.element(1, 1) = std::cos(-rx);
    r1.element(1, 2) = std::sin(-rx);
    r1.element(2, 1) = -std::sin(-rx);
    r1.element(2, 2) = std::cos(-rx);
    matrixMultiply(&r3, &r2, &e);
    matrixMultiply(&e, &r1, &f);
    // A product of rotations is never singular.
    matrixInverse(&f);
    matrixMultiply(&f, &v, &out);
    matrixMultiplyScalar(&out, s);
    *Xout = out.element(0, 0);
    *Yout = out.element(1, 0);
    *Zout = out.element(2, 0);
    return 0;
}

double xform3DStartAngle(double c, double sn)
{
    const double pi = 4.0 * std::atan(1.0);
    const double ac = std::fabs(c);
    if (sn >= 0.0)
    {
        if (c >= 0.0)
            return c >= 1.0 ? 0.0 : std::acos(c);
        return ac >= 1.0 ? pi : pi - std::acos(ac);
    }
    if (c >= 0.0)
        return ac >= 1.0 ? 0.0 : 2.0 * pi - std::acos(ac);
    return ac >= 1.0 ? pi : pi + std::acos(ac);
}

int approxXform3D7Param(const double* point1, const double* point2, const double* point3, double* s,
                        double* tx, double* ty, double* tz, double* omega, double* phi, double* kappa)
{
    // Records of 12 doubles: coordinates at even positions.
    const double* pts[3] = {point1, point2, point3};
    double X[3], Y[3], Z[3], Xt[3], Yt[3], Zt[3];
    for (int i = 0; i < 3; ++i)
    {
        X[i] = pts[i][0];
        Y[i] = pts[i][2];
        Z[i] = pts[i][4];
        Xt[i] = pts[i][6];
        Yt[i] = pts[i][8];
        Zt[i] = pts[i][10];
    }
    const double ds = std::sqrt((X[0] - X[1]) * (X[0] - X[1]) + (Y[0] - Y[1]) * (Y[0] - Y[1]) +
                                (Z[0] - Z[1]) * (Z[0] - Z[1]));
    const double dt = std::sqrt((Xt[0] - Xt[1]) * (Xt[0] - Xt[1]) + (Yt[0] - Yt[1]) * (Yt[0] - Yt[1]) +
                                (Zt[0] - Zt[1]) * (Zt[0] - Zt[1]));
    double s0 = dt / ds;
    if (!std::isfinite(s0) || s0 <= 0.0)
        s0 = 1.0; // coincident first points: start from no scale change

    double a[3], b[3], x[3];
    for (int i = 0; i < 3; ++i)
    {
        a[i] = s0 * X[i];
        b[i] = -s0 * Y[i];
    }
    double kappa0 = 0.0, omega0 = 0.0, tx0, ty0;
    // A singular start system (points in a line through the axis, coincident
    // points) leaves the rotation start at zero rather than at a partly
    // reduced value; the adjustment then decides whether the points fix it.
    if (solve3(a, b, Xt, x))
    {
        tx0 = x[2];
        kappa0 = xform3DStartAngle(x[0], x[1]);
    }
    else
        tx0 = Xt[0] - s0 * X[0];
    const double ck = std::cos(kappa0), sk = std::sin(kappa0);
    for (int i = 0; i < 3; ++i)
    {
        a[i] = s0 * (ck * Y[i] + sk * X[i]);
        b[i] = -s0 * Z[i];
    }
    if (solve3(a, b, Yt, x))
    {
        ty0 = x[2];
        omega0 = xform3DStartAngle(x[0], x[1]);
    }
    else
        ty0 = Yt[0] - s0 * (ck * Y[0] + sk * X[0]);
    *s = s0;
    *tx = tx0;
    *ty = ty0;
    *phi = 0.0;
    *omega = omega0;
    *kappa = kappa0;
    *tz = Zt[0] - s0 * (std::sin(omega0) * (sk * X[0] + ck * Y[0]) + std::cos(omega0) * Z[0]);
    return 0;
}

int xform_3D_7Param(int n, double* points, double* s, double* tx, double* ty, double* tz, double* rx,
                    double* ry, double* rz, double* varianceFactor, double* residualMeasure)
{
    *s = *tx = *ty = *tz = *rx = *ry = *rz = *varianceFactor = *residualMeasure = 0.0;
    if (n < 3 || points == nullptr)
        return 1;
    double params[7];
    XformAdjustmentResult result;
    if (!solve7(n, points, params, result))
        return 1;
    delete result.residuals;
    *s = params[0];
    *tx = params[4];
    *ty = params[5];
    *tz = params[6];
    *rx = -params[1];
    *ry = -params[2];
    *rz = -params[3];
    *varianceFactor = result.varianceFactor;
    *residualMeasure = result.residualMeasure;
    return 0;
}

CXform3D7Param::CXform3D7Param(int n, double* points)
{
    status = computeXform(n, points) != 0;
}

CXform3D7Param::CXform3D7Param(const CXform3D7Param& other)
    : pointCount(other.pointCount), paramCount(other.paramCount), obsCount(other.obsCount),
      status(other.status), varianceFactor(other.varianceFactor), residualMeasure(other.residualMeasure),
      sigma0(other.sigma0), sigmaPrior(other.sigmaPrior), scale(other.scale), tx(other.tx), ty(other.ty),
      tz(other.tz), omega(other.omega), phi(other.phi), kappa(other.kappa), scaleSE(other.scaleSE),
      txSE(other.txSE), tySE(other.tySE), tzSE(other.tzSE), omegaSE(other.omegaSE), phiSE(other.phiSE),
      kappaSE(other.kappaSE), residuals(other.residuals ? new Matrix(*other.residuals) : nullptr)
{
}

CXform3D7Param& CXform3D7Param::operator=(const CXform3D7Param& other)
{
    if (this == &other)
        return *this;
    Matrix* copy = other.residuals ? new Matrix(*other.residuals) : nullptr;
    delete residuals;
    residuals = copy;
    pointCount = other.pointCount;
    paramCount = other.paramCount;
    obsCount = other.obsCount;
    status = other.status;
    varianceFactor = other.varianceFactor;
    residualMeasure = other.residualMeasure;
    sigma0 = other.sigma0;
    sigmaPrior = other.sigmaPrior;
    scale = other.scale;
    tx = other.tx;
    ty = other.ty;
    tz = other.tz;
    omega = other.omega;
    phi = other.phi;
    kappa = other.kappa;
    scaleSE = other.scaleSE;
    txSE = other.txSE;
    tySE = other.tySE;
    tzSE = other.tzSE;
    omegaSE = other.omegaSE;
    phiSE = other.phiSE;
    kappaSE = other.kappaSE;
    return *this;
}

CXform3D7Param::~CXform3D7Param()
{
    delete residuals;
}

int CXform3D7Param::computeXform(int n, double* points)
{
    scale = tx = ty = tz = omega = phi = kappa = 0.0;
    pointCount = n;
    if (n < 3 || points == nullptr)
        return 1;
    obsCount = 6 * n;
    sigmaPrior = 1.0;
    paramCount = 7;
    double params[7];
    XformAdjustmentResult result;
    if (!solve7(n, points, params, result))
        return 1;
    scale = params[0];
    omega = params[1];
    phi = params[2];
    kappa = params[3];
    tx = params[4];
    ty = params[5];
    tz = params[6];
    sigma0 = result.sigma0;
    varianceFactor = sigma0 * sigma0;
    residualMeasure = result.residualMeasure;
    scaleSE = result.standardErrors[0];
    omegaSE = result.standardErrors[1];
    phiSE = result.standardErrors[2];
    kappaSE = result.standardErrors[3];
    txSE = result.standardErrors[4];
    tySE = result.standardErrors[5];
    tzSE = result.standardErrors[6];
    residuals = result.residuals;
    return 0;
}

int CXform3D7Param::getXformParams(double* s, double* rx, double* ry, double* rz, double* tx_, double* ty_,
                                   double* tz_) const
{
    *s = scale;
    *rx = -omega;
    *ry = -phi;
    *rz = -kappa;
    *tx_ = tx;
    *ty_ = ty;
    *tz_ = tz;
    return 0;
}

int CXform3D7Param::getXformParamsSE(double* s, double* rx, double* ry, double* rz, double* tx_, double* ty_,
                                     double* tz_) const
{
    *s = scaleSE;
    *rx = omegaSE;
    *ry = phiSE;
    *rz = kappaSE;
    *tx_ = txSE;
    *ty_ = tySE;
    *tz_ = tzSE;
    return 0;
}

int CXform3D7Param::getXformStats(double* residualMeasure_, double* varianceFactor_, double* sigma0_) const
{
    *residualMeasure_ = residualMeasure;
    *varianceFactor_ = varianceFactor;
    *sigma0_ = sigma0;
    return 0;
}

int CXform3D7Param::getXformObservationResidual(int index, double* value) const
{
    if (residuals == nullptr || index < 0 || index >= 3 * pointCount)
        return 1;
    *value = residuals->element(index, 0);
    return 0;
}

int CXform3D7Param::xform3D4_Pt(double s, double rx, double ry, double rz, double tx_, double ty_, double tz_,
                                double X, double Y, double Z, double* Xout, double* Yout, double* Zout) const
{
    return xform3D_Pt(s, rx, ry, rz, tx_, ty_, tz_, X, Y, Z, Xout, Yout, Zout);
}
