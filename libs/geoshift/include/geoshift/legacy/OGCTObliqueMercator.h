#pragma once

// Hotine oblique Mercator with the azimuth of the central line given at the
// projection centre and grid coordinates measured from the centre (EPSG
// method 9815), after the formulas of the EPSG guidance note 7-2.
// Longitudes positive east.

#include <cstdint>
#include <geoshift/legacy/LegacyRecords.h>

struct zoneCnstntObliqueMerc
{
    double falseNorthing;
    double falseEasting;
    double centreLat;      // latitude of the projection centre
    double centreLon;      // longitude of the projection centre, positive east
    double azimuth;        // azimuth of the central line at the centre
    double rectifiedAngle; // angle from the rectified grid to the skew grid
    double scaleFactor;    // scale factor on the central line
    ellipsoid ell;         // semiMajor and eccentricity are read
};

class OGCTObliqueMercator
{
public:
    OGCTObliqueMercator() {}

    // Derives every constant of the projection from the zone. Returns true.
    bool Init(zoneCnstntObliqueMerc zone);

    // Latitude and longitude to easting and northing.
    void TransGeoToMap(geodCoord* pos) const;

    // Easting and northing to latitude and longitude.
    void TransMapToGeo(geodCoord* pos) const;

private:
    double dGetIsometricLat(double latitude) const;
    double dTrigSeries2468(double c2, double c4, double c6, double c8, double x) const;

    // Zone values.
    double m_centreLat = 0.0;
    double m_centreLon = 0.0;
    double m_scaleFactor = 0.0;
    double m_falseEasting = 0.0;
    double m_falseNorthing = 0.0;
    double m_azimuth = 0.0;
    double m_rectifiedAngle = 0.0;
    double m_e = 0.0;
    double m_a = 0.0;

    // Derived from the centre latitude.
    double m_sinCentreLat = 0.0;
    double m_cosCentreLat = 0.0;
    double m_sin2CentreLat = 0.0;
    double m_cos2CentreLat = 0.0;
    double m_cos4CentreLat = 0.0;
    int32_t m_sign = 1;
    double m_w = 0.0;

    // Powers of the eccentricity.
    double m_e2 = 0.0;
    double m_e4 = 0.0;
    double m_e6 = 0.0;
    double m_e8 = 0.0;
    double m_ePrime2 = 0.0;

    // Projection constants.
    double m_B = 0.0;
    double m_A = 0.0;
    double m_D = 0.0;
    double m_t0 = 0.0;
    double m_F = 0.0;
    double m_H = 0.0;
    double m_G = 0.0;
    double m_gamma0 = 0.0;
    double m_cosGamma0 = 0.0;
    double m_sinGamma0 = 0.0;
    double m_lambda0 = 0.0;
    double m_uc = 0.0;
    double m_cosGammaC = 0.0;
    double m_sinGammaC = 0.0;

    double m_pi = 0.0;
    double m_twoPi = 0.0;
    double m_quarterPi = 0.0;
    double m_halfPi = 0.0;
    double m_lonTolerance = 1e-10;
    double m_eastingTolerance = 1e-10;
};

extern "C"
{
    // Converts the position's latitude and longitude to easting and
    // northing with a projection set up afresh from `zone`. Returns 0.
    int latLong2XY_ObliqueMercator(const zoneCnstntObliqueMerc* zone, geodCoord* pos);

    // Converts the position's easting and northing to latitude and
    // longitude. Returns 0.
    int XY2latLong_ObliqueMercator(const zoneCnstntObliqueMerc* zone, geodCoord* pos);
}
