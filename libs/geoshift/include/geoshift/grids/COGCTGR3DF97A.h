#pragma once

// The geocentric translation between the French datums NTF and RGF93 from the
// gr3df97a grid: translations tX, tY, tZ given at the nodes of a latitude and
// longitude grid on GRS80, interpolated bilinearly at the point's position.
// From NTF the grid is read at the position moved by the mean translation
// (-168, -60, +320) m, from RGF93 at the position itself, so that the two
// directions undo each other to the grid's smoothness.
//
// Angles are radians. The shift functions return false, writing nothing,
// outside the grid's limits (the eastern and northern limits are outside)
// or when a node cannot be read.

#include <geoshift/grids/COGCTGridFile.h>

class COGCTGR3DF97A
{
public:
    COGCTGR3DF97A() = default;
    COGCTGR3DF97A(const COGCTGR3DF97A&) = delete;
    COGCTGR3DF97A& operator=(const COGCTGR3DF97A&) = delete;
    virtual ~COGCTGR3DF97A() = default;

    bool Initialize(const char* path) { return m_grid.Initialize(path); }
    const WKSGridHeader* GetHeaderGridFile() const { return m_grid.GetHeader(); }

    bool XYZNTFtoXYZRGF93(double X, double Y, double Z, double* Xout, double* Yout, double* Zout);
    bool XYZRGF93toXYZNTF(double X, double Y, double Z, double* Xout, double* Yout, double* Zout);

    // Geocentric to latitude, longitude and height on the ellipsoid (a, f),
    // iterating on Z to 0.5 mm; a point within 0.5 mm of the equatorial
    // plane has latitude 0.
    static void XYZtoLGH(double X, double Y, double Z, double* latitude, double* longitude, double* height,
                         double a, double f);
    static void LGHtoXYZ(double latitude, double longitude, double height, double* X, double* Y, double* Z,
                         double a, double f);

private:
    // The translation in metres at a geocentric position.
    bool Translation(double X, double Y, double Z, double& tX, double& tY, double& tZ);

    COGCTGR3DF97AGridFile m_grid;
};
