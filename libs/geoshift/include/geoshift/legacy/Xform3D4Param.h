#pragma once

// Three-dimensional four-parameter transformation (one scale factor, three
// translations, no rotation): X' = s X + tx, Y' = s Y + ty, Z' = s Z + tz.
//
// The parameters are solved by a combined least-squares adjustment (condition
// equations with observations and parameters, as in Mikhail, Observations and
// Least Squares) in which source and target coordinates both carry standard
// deviations. Point arrays hold n records of 12 doubles: source X, its standard
// deviation, source Y, sd, source Z, sd, target X, sd, target Y, sd, target Z, sd.

class Matrix;

extern "C"
{
    int xform3D4Parm_Pt(double s, double tx, double ty, double tz, double X, double Y, double Z, double* Xout,
                        double* Yout, double* Zout);
    // Solves s, tx, ty, tz from n >= 2 point records. Returns 0 when solved; 1
    // when fewer than 2 points are given or the system has no reliable solution
    // (singular normal equations, no convergence), with every output 0.
    int xform_3D_4Param(int n, double* points, double* s, double* tx, double* ty, double* tz,
                        double* varianceFactor, double* residualMeasure);
}

// Start values from the first two points (only the X coordinates of the
// second point take part).
int approxXform3D4Param(double x1, double y1, double z1, double x1t, double y1t, double z1t, double x2,
                        double y2, double z2, double x2t, double y2t, double z2t, double* s, double* tx,
                        double* ty, double* tz);

// Solves the transformation when constructed and keeps the parameters, their
// standard errors, the statistics and the condition residuals.
class CXform3D4Param
{
public:
    CXform3D4Param(int n, double* points);
    CXform3D4Param(const CXform3D4Param& other);
    CXform3D4Param& operator=(const CXform3D4Param& other);
    virtual ~CXform3D4Param();

    // 0 when a solution was computed, 1 when none could be (too few points,
    // singular system, no convergence).
    int solutionFound() const { return status ? 1 : 0; }
    int getXformParams(double* s, double* tx_, double* ty_, double* tz_) const;
    int getXformParamsSE(double* s, double* tx_, double* ty_, double* tz_) const;
    int getXformStats(double* residualMeasure_, double* varianceFactor_, double* sigma0_) const;
    int getXformObservationResidual(int index, double* value) const;
    int xform3D4_Pt(double s, double tx_, double ty_, double tz_, double X, double Y, double Z, double* Xout,
                    double* Yout, double* Zout) const;

private:
    int computeXform(double* points);

    int pointCount = 0;
    int paramCount = 4;
    int obsCount = 0;
    bool status = true;
    double varianceFactor = 0.0;
    double residualMeasure = 0.0;
    double sigma0 = 0.0;
    double scale = 0.0, tx = 0.0, ty = 0.0, tz = 0.0;
    double scaleSE = 0.0, txSE = 0.0, tySE = 0.0, tzSE = 0.0;
    Matrix* residuals = nullptr;
};
