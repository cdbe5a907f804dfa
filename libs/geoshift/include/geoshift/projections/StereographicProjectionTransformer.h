#pragma once

// Stereographic projections of an ellipsoid.
//
// `StereographicProjectionTransformer` is the double stereographic (the
// oblique stereographic of EPSG method 9809 and of the Dutch, Romanian and
// Canadian Maritimes grids): the ellipsoid is mapped conformally onto the
// Gauss sphere of radius sqrt(rho0 nu0) at the origin, which is then
// projected stereographically. The forward is closed; the inverse solves for
// the latitude by Newton's method. It gives no scale factor (1.0).
//
// `ObliqueStereographicProjectionTransformer` is the ellipsoidal
// stereographic through the conformal latitude of Snyder, Map Projections -
// A Working Manual (USGS Professional Paper 1395, chapter 21), with the
// north and south polar aspects (origin latitude exactly +-90 degrees, as in
// the Universal Polar Stereographic), the equatorial aspect (0) and the
// oblique aspect (any other). The forward gives the point scale factor and
// refuses a latitude beyond the poles; the inverse gives longitudes within
// -pi..pi. The double stereographic takes the longitude difference the short
// way round.
//
// The two give different coordinates for the same parameters. Heights pass
// through unchanged. Angles are radians, longitudes east-positive; grid
// values are in the units of the semi-major axis.

#include <geoshift/engine/Datum.h>
#include <geoshift/engine/ZyvantProjectionTransformer.h>

class ProjectionParameters;

namespace Geoshift
{
// The double stereographic on the ellipsoid record and the zone record
// (central meridian east-positive in cmOrAzimuth, scale factor, false
// northing and easting, latitude of origin in originLat). Forward reads the
// point's latitude and longitude and writes northing and easting; inverse
// the other way round. The inverse of the origin itself is the origin.
// False, with the point unchanged, when the result is not a finite number.
bool TransformDoubleStereographic(const ellipsoid& ell, const zoneCnstnt& zone, geodCoord& point,
                                  bool forward);

// The constants of one double stereographic that depend only on the
// ellipsoid and the origin, derived once for a projection.
struct DoubleStereographicConstants
{
    // What the constants were derived from.
    double semiMajor = 0.0, eccentricity = 0.0, originLat = 0.0, scaleFactor = 0.0;
    double e = 0.0, e2 = 0.0;
    // The Gauss sphere: exponent n, log of the constant K, sine and cosine of
    // the origin's conformal latitude, and 2 k0 R.
    double n = 0.0, inverseN = 0.0, logK = 0.0;
    double sinChi0 = 0.0, cosChi0 = 0.0;
    double twoK0R = 0.0;

    void Prepare(const ellipsoid& ell, const zoneCnstnt& zone);
    bool IsFor(const ellipsoid& ell, const zoneCnstnt& zone) const
    {
        return semiMajor == ell.semiMajor && eccentricity == ell.eccentricity &&
               originLat == zone.originLat && scaleFactor == zone.scaleFactor;
    }
};
// The same with the constants already derived; the longitude is taken the
// short way round from the central meridian and the inverse gives longitudes
// within -pi..pi.
bool TransformDoubleStereographic(const DoubleStereographicConstants& constants, const zoneCnstnt& zone,
                                  geodCoord& point, bool forward);

// The ellipsoidal stereographic on the ellipsoid record and the zone record
// (central meridian east-positive in originLon, latitude of origin in
// originLat, scale factor, false northing and easting). Forward also writes
// the point scale factor (k0 at a polar origin itself). False, with the
// point unchanged, when the result is not a finite number.
bool TransformEllipsoidalStereographic(const ellipsoid& ell, const zoneCnstnt& zone, geodCoord& point,
                                       bool forward);

class StereographicProjectionTransformer : public ZyvantProjectionTransformer83
{
public:
    // WGS84, every value 0 (the scale factor too).
    StereographicProjectionTransformer();
    // Datum, latitude of origin, central meridian, scale factor and false
    // origin of a coordinate system (degrees converted to radians). Init is
    // left to the creator.
    explicit StereographicProjectionTransformer(const ProjectionParameters& parameters);

    // x easting, y northing, z the height; scale receives 1.0. Returns 0; 20
    // before Init, on a sphere or with a scale factor of 0, 30 for a position
    // that is not finite or cannot be projected (the antipode of the origin),
    // and for an origin at a pole, where the Gauss sphere is undefined.
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;

    // Fills the ellipsoid record from the datum and the zone record from the
    // projection's values.
    virtual void Init();

private:
    ErrorID Check(const char* where) const;

    Datum m_datum;
    double m_scale_factor;
    double m_lat_origin;       // radians
    double m_central_meridian; // radians, east-positive
    double m_false_easting;
    double m_false_northing;
    // Derived by Init.
    DoubleStereographicConstants m_constants;
};

class ObliqueStereographicProjectionTransformer : public ZyvantProjectionTransformer83
{
public:
    // WGS84, scale factor 1, every other value 0.
    ObliqueStereographicProjectionTransformer();
    // Datum, latitude of origin, central meridian, scale factor and false
    // origin of a coordinate system (degrees converted to radians). Init is
    // left to the creator.
    explicit ObliqueStereographicProjectionTransformer(const ProjectionParameters& parameters);

    // x easting, y northing, z the height; scale receives the point scale
    // factor. Returns 0; 20 before Init, on a sphere or with a scale factor
    // of 0, 30 for a position that is not finite or cannot be projected
    // (the antipode of the origin).
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;

    // Fills the ellipsoid record from the datum and the zone record from the
    // projection's values.
    virtual void Init();

private:
    ErrorID Check(const char* where) const;

    Datum m_datum;
    double m_lat_origin;       // radians
    double m_central_meridian; // radians, east-positive
    double m_scale_factor;
    double m_false_northing;
    double m_false_easting;
};
} // namespace Geoshift
