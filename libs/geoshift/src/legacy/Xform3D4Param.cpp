#include "XformAdjustment.h"

#include <cmath>
#include <geoshift/legacy/Matrix.h>
#include <geoshift/legacy/Xform3D4Param.h>

namespace
{
const double kThresholds4[4] = {1e-6, 1e-4, 1e-4, 1e-4};

void evaluate4(const double* params, const double source[3], double D[9], double* A, double transformed[3])
{
    const double s = params[0];
    for (int k = 0; k < 3; ++k)
    {
        for (int c = 0; c < 3; ++c)
            D[3 * k + c] = k == c ? s : 0.0;
        double* row = A + 4 * k;
        row[0] = source[k];
        row[1] = k == 0 ? 1.0 : 0.0;
        row[2] = k == 1 ? 1.0 : 0.0;
        row[3] = k == 2 ? 1.0 : 0.0;
        transformed[k] = s * source[k] + params[1 + k];
    }
}

const XformModel kModel4 = {4, kThresholds4, evaluate4};

void startValues(const double* points, double* params)
{
    const double* p1 = points;
    const double* p2 = points + 12;
    approxXform3D4Param(p1[0], p1[2], p1[4], p1[6], p1[8], p1[10], p2[0], p2[2], p2[4], p2[6], p2[8], p2[10],
                        &params[0], &params[1], &params[2], &params[3]);
}

// Runs the adjustment; false when no reliable solution exists.
bool solve4(int n, double* points, double params[4], XformAdjustmentResult& result)
{
    startValues(points, params);
    return runXformAdjustment(n, points, kModel4, params, result);
}
} // namespace

int xform3D4Parm_Pt(double s, double tx, double ty, double tz, double X, double Y, double Z, double* Xout,
                    double* Yout, double* Zout)
{
    *Xout = s * X + tx;
    *Yout = s * Y + ty;
    *Zout = s * Z + tz;
    return 0;
}

int approxXform3D4Param(double x1, double y1, double z1, double x1t, double y1t, double z1t, double x2,
                        double y2, double z2, double x2t, double y2t, double z2t, double* s, double* tx,
                        double* ty, double* tz)
{
    Matrix a(4, 4), rhs(4, 1), x(4, 1);
    a.init();
    a.element(0, 0) = x1;
    a.element(0, 1) = 1.0;
    a.element(1, 0) = y1;
    a.element(1, 2) = 1.0;
    a.element(2, 0) = z1;
    a.element(2, 3) = 1.0;
    a.element(3, 0) = x2;
    a.element(3, 1) = 1.0;
    rhs.element(0, 0) = x1t;
    rhs.element(1, 0) = y1t;
    rhs.element(2, 0) = z1t;
    rhs.element(3, 0) = x2t;
    if (matrixInverse(&a) == 0)
    {
        matrixMultiply(&a, &rhs, &x);
        *s = x.element(0, 0);
        *tx = x.element(1, 0);
        *ty = x.element(2, 0);
        *tz = x.element(3, 0);
        return 0;
    }
    // Equal source X of the two points leaves the start system singular; the
    // ratio of the point distances still gives a usable start for the scale.
    double ds = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2));
    double dt = std::sqrt((x1t - x2t) * (x1t - x2t) + (y1t - y2t) * (y1t - y2t) + (z1t - z2t) * (z1t - z2t));
    double s0 = ds > 0.0 ? dt / ds : 1.0;
    if (!std::isfinite(s0) || s0 <= 0.0)
        s0 = 1.0;
    *s = s0;
    *tx = x1t - s0 * x1;
    *ty = y1t - s0 * y1;
    *tz = z1t - s0 * z1;
    return 0;
}

int xform_3D_4Param(int n, double* points, double* s, double* tx, double* ty, double* tz,
                    double* varianceFactor, double* residualMeasure)
{
    *s = *tx = *ty = *tz = *varianceFactor = *residualMeasure = 0.0;
    if (n < 2 || points == nullptr)
        return 1;
    double params[4];
    XformAdjustmentResult result;
    if (!solve4(n, points, params, result))
        return 1;
    delete result.residuals;
    *s = params[0];
    *tx = params[1];
    *ty = params[2];
    *tz = params[3];
    *varianceFactor = result.varianceFactor;
    *residualMeasure = result.residualMeasure;
    return 0;
}

CXform3D4Param::CXform3D4Param(int n, double* points) : pointCount(n)
{
    status = computeXform(points) != 0;
}

CXform3D4Param::CXform3D4Param(const CXform3D4Param& other)
    : pointCount(other.pointCount), paramCount(other.paramCount), obsCount(other.obsCount),
      status(other.status), varianceFactor(other.varianceFactor), residualMeasure(other.residualMeasure),
      sigma0(other.sigma0), scale(other.scale), tx(other.tx), ty(other.ty), tz(other.tz),
      scaleSE(other.scaleSE), txSE(other.txSE), tySE(other.tySE), tzSE(other.tzSE),
      residuals(other.residuals ? new Matrix(*other.residuals) : nullptr)
{
}

CXform3D4Param& CXform3D4Param::operator=(const CXform3D4Param& other)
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
    scale = other.scale;
    tx = other.tx;
    ty = other.ty;
    tz = other.tz;
    scaleSE = other.scaleSE;
    txSE = other.txSE;
    tySE = other.tySE;
    tzSE = other.tzSE;
    return *this;
}

CXform3D4Param::~CXform3D4Param()
{
    delete residuals;
}

int CXform3D4Param::computeXform(double* points)
{
    varianceFactor = residualMeasure = scale = tx = ty = tz = 0.0;
    if (pointCount < 2 || points == nullptr)
        return 1;
    obsCount = 6 * pointCount;
    paramCount = 4;
    double params[4];
    XformAdjustmentResult result;
    if (!solve4(pointCount, points, params, result))
        return 1;
    scale = params[0];
    tx = params[1];
    ty = params[2];
    tz = params[3];
    varianceFactor = result.varianceFactor;
    residualMeasure = result.residualMeasure;
    sigma0 = result.sigma0;
    scaleSE = result.standardErrors[0];
    txSE = result.standardErrors[1];
    tySE = result.standardErrors[2];
    tzSE = result.standardErrors[3];
    residuals = result.residuals;
    return 0;
}

int CXform3D4Param::getXformParams(double* s, double* tx_, double* ty_, double* tz_) const
{
    *s = scale;
    *tx_ = tx;
    *ty_ = ty;
    *tz_ = tz;
    return 0;
}

int CXform3D4Param::getXformParamsSE(double* s, double* tx_, double* ty_, double* tz_) const
{
    *s = scaleSE;
    *tx_ = txSE;
    *ty_ = tySE;
    *tz_ = tzSE;
    return 0;
}

int CXform3D4Param::getXformStats(double* residualMeasure_, double* varianceFactor_, double* sigma0_) const
{
    *residualMeasure_ = residualMeasure;
    *varianceFactor_ = varianceFactor;
    *sigma0_ = sigma0;
    return 0;
}

int CXform3D4Param::getXformObservationResidual(int index, double* value) const
{
    if (residuals == nullptr || index < 0 || index >= 3 * pointCount)
        return 1;
    *value = residuals->element(index, 0);
    return 0;
}

int CXform3D4Param::xform3D4_Pt(double s, double tx_, double ty_, double tz_, double X, double Y, double Z,
                                double* Xout, double* Yout, double* Zout) const
{
    return xform3D4Parm_Pt(s, tx_, ty_, tz_, X, Y, Z, Xout, Yout, Zout);
}
