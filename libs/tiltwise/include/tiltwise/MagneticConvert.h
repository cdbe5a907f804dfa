#pragma once

// CMagneticConvert: the four-parameter plane similarity transformation
// (scale, rotation, two shifts) fitted to point pairs by least squares, and
// its forward and backward conversion: target = shift + k R(theta) source.

#include <vector>

struct Magnetic_FourParameter
{
    double scale = 1.0;
    double rotation = 0.0; // radians, counter-clockwise from x toward y
    double shiftX = 0.0;
    double shiftY = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
};

struct Magnetic_PointPair
{
    double sourceX = 0.0, sourceY = 0.0, targetX = 0.0, targetY = 0.0;
    double sourceDX = 0.0, sourceDY = 0.0, targetDX = 0.0, targetDY = 0.0; // reduced by the means
};

class CMagneticConvert
{
public:
    CMagneticConvert() = default;
    virtual ~CMagneticConvert() = default;

    // 0 for an empty list or pairs that are not finite numbers (parameters
    // unchanged), else 1.
    int CalFourParameter();
    void SetFourParameter(double shiftX, double shiftY, double rotation, double scale, double centreX,
                          double centreY);
    Magnetic_FourParameter GetFourParameter() const { return m_params; }
    void XYtoXY(long double& x, long double& y) const;
    void XYtoXY1(long double& x, long double& y) const;

    std::vector<Magnetic_PointPair> m_points;

private:
    Magnetic_FourParameter m_params;
};
