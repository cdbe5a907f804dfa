#pragma once

// The steps between ETRS89 and the Dutch national RD coordinates, each usable
// on its own:
//
//   ETRS89 X, Y, Z -> XYZETRS89toXYZBESSEL -> XYZBESSELtoLGHBESSEL (Bessel
//   latitude, longitude, height) -> LGBESSELtoENPRD (pseudo-RD x, y) ->
//   ENPRDtoENRD (RD x, y)
//
// and back: ENRDtoENPRD -> ENPRDtoLGBESSEL (latitude and longitude on the
// Gauss sphere) -> LGHBESSELtoXYZBESSEL (sphere to Bessel, then geocentric) ->
// XYZBESSELtoXYZETRS89.
//
// The RD projection is a double projection: the Gauss conformal projection of
// the Bessel 1841 ellipsoid onto a sphere (its differential equation
// integrated by Heun's method in steps of at most 0.001 degree), then an
// oblique stereographic projection of the sphere with scale 0.9999079 about
// 52.15616055555555 N, 5.3876388888888895 E, false origin (155000, 463000).
// It agrees with the textbook oblique stereographic (double) projection to
// well under a millimetre. The RD corrections are read from two grids of
// 1 km spacing ("X2c.grd", "Y2c.grd") by cubic convolution over 4 x 4 nodes.
//
// COGCTRD2000 uses the linearised similarity transformation between ETRS89
// and Bessel; COGCTRD2004 the rigorous one, with two selectable parameter
// sets. Angles of the geographic steps are degrees, lengths metres. The
// coordinate steps return false, writing nothing, on failure; they also
// refuse coordinates that are not finite or latitudes beyond the poles.

#include <geoshift/grids/COGCTGridFile.h>
#include <string>

class COGCTRD2000
{
public:
    COGCTRD2000();
    // A copy opens its own grids from the same files when the source's were
    // open, so no two objects share a file.
    COGCTRD2000(const COGCTRD2000& other);
    COGCTRD2000& operator=(const COGCTRD2000& other);
    virtual ~COGCTRD2000();

    // Opens the x and then the y correction grid; true when both opened.
    bool Initialize(const char* xGridPath, const char* yGridPath);

    bool XYZETRS89toXYZBESSEL(double X, double Y, double Z, double* Xb, double* Yb, double* Zb);
    bool XYZBESSELtoXYZETRS89(double X, double Y, double Z, double* Xe, double* Ye, double* Ze);
    // Geocentric to latitude, longitude (degrees) and height on (a, f).
    bool XYZBESSELtoLGHBESSEL(double X, double Y, double Z, double* latitude, double* longitude,
                              double* height, double a, double f);
    // Bessel latitude, longitude to pseudo-RD; false outside
    // -7000 < x < 300000, 289000 < y < 629000.
    bool LGBESSELtoENPRD(double latitude, double longitude, double* x, double* y);
    // Pseudo-RD to RD; false when a node of the 4 x 4 neighbourhood is outside
    // the grids, unreadable or holds no data.
    bool ENPRDtoENRD(double x, double y, double* xOut, double* yOut);
    // RD to pseudo-RD, the correction taken at the RD position; false outside
    // the pseudo-RD window or as ENPRDtoENRD.
    bool ENRDtoENPRD(double x, double y, double* xOut, double* yOut);
    // Pseudo-RD to latitude and longitude on the Gauss sphere (degrees).
    bool ENPRDtoLGBESSEL(double x, double y, double* sphereLatitude, double* sphereLongitude);
    // Sphere latitude and longitude with a Bessel height to Bessel X, Y, Z.
    bool LGHBESSELtoXYZBESSEL(double sphereLatitude, double sphereLongitude, double height, double* X,
                              double* Y, double* Z);
    // Latitude, longitude (degrees) and height on (a, f) to X, Y, Z.
    bool LGHtoXYZ(double latitude, double longitude, double height, double* X, double* Y, double* Z, double a,
                  double f);
    // X, Y, Z to longitude (first), latitude (degrees) and height on (a, f).
    bool XYZtoLGH(double X, double Y, double Z, double* longitude, double* latitude, double* height, double a,
                  double f);

    static double dsind(double degrees);
    static double dcosd(double degrees);
    static double dtand(double degrees);
    static double datand(double x);
    // The angle of (x, y) by quadrant in degrees; y is the first argument.
    static double datan2d(double y, double x);

protected:
    // Latitude and height from geocentric coordinates, by iteration from the
    // radius kept by the last geographic-to-geocentric step.
    bool GeocentricToGeographic(double X, double Y, double Z, double* latitude, double* longitude,
                                double* height, double a, double f);
    // The 4 x 4 cubic convolution of both grids at (x, y).
    bool Correction(double x, double y, double* dx, double* dy);

    COGCTRD2000GridFile m_xGrid;
    COGCTRD2000GridFile m_yGrid;
    double m_radius = 0.0;

private:
    std::string m_xPath;
    std::string m_yPath;
    bool m_opened = false;
};

// The RD transformation with the rigorous seven-parameter similarity between
// ETRS89 and Bessel; m_parameterSet 1 selects the second parameter set (the
// one of the 2008 realisation), any other value the first.
class COGCTRD2004 : public COGCTRD2000
{
public:
    COGCTRD2004() = default;
    COGCTRD2004(const COGCTRD2004&) = default;
    COGCTRD2004& operator=(const COGCTRD2004&) = default;
    ~COGCTRD2004() override = default;

    virtual bool XYZETRS89toXYZBESSEL(double X, double Y, double Z, double* Xb, double* Yb, double* Zb);
    virtual bool XYZBESSELtoXYZETRS89(double X, double Y, double Z, double* Xe, double* Ye, double* Ze);

    int32_t m_parameterSet = 0;
};
