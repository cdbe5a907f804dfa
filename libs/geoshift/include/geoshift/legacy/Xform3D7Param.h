#pragma once

// Three-dimensional seven-parameter similarity transformation (scale factor,
// three rotations, three translations) and its least-squares solution.
//
// Rotations follow the coordinate-frame convention: R = R1(rx) R2(ry) R3(rz),
// with R3(a) = [[cos a, sin a, 0], [-sin a, cos a, 0], [0, 0, 1]] and R1, R2
// likewise about X and Y; the full trigonometric matrix is used, never the
// small-angle form. The solution is a combined least-squares adjustment in
// which source and target coordinates both carry standard deviations; point
// arrays are those of the four-parameter transformation (12 doubles a point).

extern "C"
{
    // (X', Y', Z') = s R (X, Y, Z) + T
    int xform3D_Pt(double s, double rx, double ry, double rz, double tx, double ty, double tz, double X,
                   double Y, double Z, double* Xout, double* Yout, double* Zout);
    // (X', Y', Z') = s R ((X, Y, Z) + T)
    int xform3D_PtAlt(double s, double rx, double ry, double rz, double tx, double ty, double tz, double X,
                      double Y, double Z, double* Xout, double* Yout, double* Zout);
    // Solves the seven parameters from n >= 3 point records; the rotations come
    // out in the convention of xform3D_Pt (an angle may differ from the fitted
    // one by a whole turn). Returns 0 when solved; 1 when fewer than 3 points
    // are given or the system has no reliable solution (degenerate points,
    // singular normal equations, no convergence), with every output 0.
    int xform_3D_7Param(int n, double* points, double* s, double* tx, double* ty, double* tz, double* rx,
                        double* ry, double* rz, double* varianceFactor, double* residualMeasure);
}

// Start values from the first three point records (12 doubles each); angles
// are the internal ones (omega = -rx, phi = -ry, kappa = -rz).
int approxXform3D7Param(const double* point1, const double* point2, const double* point3, double* s,
                        double* tx, double* ty, double* tz, double* omega, double* phi, double* kappa);
// Angle from a cosine and a sine estimate, in [0, 2 pi).
double xform3DStartAngle(double cosine, double sine);

// Solves the transformation when constructed and keeps the parameters, their
// standard errors, the statistics and the condition residuals.
class Matrix;
class CXform3D7Param
{
public:
    CXform3D7Param(int n, double* points);
    CXform3D7Param(const CXform3D7Param& other);
    CXform3D7Param& operator=(const CXform3D7Param& other);
    virtual ~CXform3D7Param();

    // 0 when a solution was computed, 1 when none could be.
    int solutionFound() const { return status ? 1 : 0; }
    // s, rx, ry, rz, tx, ty, tz in the argument order of xform3D_Pt.
    int getXformParams(double* s, double* rx, double* ry, double* rz, double* tx_, double* ty_,
                       double* tz_) const;
    int getXformParamsSE(double* s, double* rx, double* ry, double* rz, double* tx_, double* ty_,
                         double* tz_) const;
    int getXformStats(double* residualMeasure_, double* varianceFactor_, double* sigma0_) const;
    int getXformObservationResidual(int index, double* value) const;
    int xform3D4_Pt(double s, double rx, double ry, double rz, double tx_, double ty_, double tz_, double X,
                    double Y, double Z, double* Xout, double* Yout, double* Zout) const;

private:
    int computeXform(int n, double* points);

    int pointCount = 0;
    int paramCount = 7;
    int obsCount = 0;
    bool status = true;
    double varianceFactor = 0.0;
    double residualMeasure = 0.0;
    double sigma0 = 0.0;
    double sigmaPrior = 1.0;
    double scale = 0.0, tx = 0.0, ty = 0.0, tz = 0.0;
    double omega = 0.0, phi = 0.0, kappa = 0.0;
    double scaleSE = 0.0, txSE = 0.0, tySE = 0.0, tzSE = 0.0, omegaSE = 0.0, phiSE = 0.0, kappaSE = 0.0;
    Matrix* residuals = nullptr;
};
