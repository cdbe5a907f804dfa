#pragma once

// Lambert conformal conic projection of an ellipsoid with one standard
// parallel and a scale factor (EPSG method 9801) or with two standard
// parallels (EPSG method 9802), in the closed formulas of the EPSG Guidance
// Note 7-2. The forward is exact; the inverse finds the latitude by
// fixed-point iteration until a step is below 1e-9 rad, which leaves well
// under 0.1 mm. The point scale factor comes with the forward only.
//
// The longitude difference from the central meridian is taken the short way
// round (a longitude counted 0..360 degrees is the same point), and the
// inverse gives longitudes within -pi..pi. A latitude beyond the poles, and
// the pole on the far side of the cone's apex (at infinity on the grid), are
// refused. The inverse takes the angle from the central meridian
// with the one-argument arctangent, so it holds within 90 degrees of cone
// angle from the central meridian, which covers every practical zone.
// Heights pass through unchanged. Angles are radians, longitudes
// east-positive; grid values are in the units of the semi-major axis.

#include <geoshift/engine/Datum.h>
#include <geoshift/engine/ZyvantProjectionTransformer.h>

class ProjectionParameters;

namespace Geoshift
{
// Both directions on the ellipsoid record and the Lambert constants of the
// zone record (longitude of false origin east-positive in cmOrAzimuth,
// latitude of false origin in originLat, scale factor, the standard
// parallels, false northing and easting). Forward reads the point's latitude and longitude
// and writes northing, easting and the point scale factor; inverse reads
// northing and easting and writes latitude and longitude. False, with the
// point unchanged, when the zone gives no cone (standard parallels
// symmetric about the equator, or a single parallel on it) or the result is
// not a finite number.
bool TransformLambertConformalConic(const ellipsoid& ell, const zoneCnstnt& zone, geodCoord& point,
                                    bool forward);

// The cone of a zone: what the computation derives from the ellipsoid, the
// standard parallels, the latitude of false origin and the scale factor,
// derived once for a zone rather than for every point.
struct LambertCone
{
    // What the cone was derived from.
    double semiMajor = 0.0;
    double eccentricity = 0.0;
    double firstParallel = 0.0;
    double secondParallel = 0.0;
    double latFalseOrigin = 0.0;
    double scaleFactor = 0.0;

    // False when the zone gives no cone.
    bool valid = false;
    double e2 = 0.0;
    double halfE = 0.0;     // e/2
    double onePlusE = 0.0;  // 1 + e
    double oneMinusE = 0.0; // 1 - e
    double n = 0.0;         // cone constant
    double inverseN = 0.0;  // 1/n
    double signN = 0.0;     // n/|n|
    double aF = 0.0;        // a F
    double aFk0 = 0.0;      // a F k0
    double rF = 0.0;        // radius of the false origin

    void Prepare(const ellipsoid& ell, const zoneCnstnt& zone);
    bool IsFor(const ellipsoid& ell, const zoneCnstnt& zone) const
    {
        return semiMajor == ell.semiMajor && eccentricity == ell.eccentricity &&
               firstParallel == zone.northParallel && secondParallel == zone.southParallel &&
               latFalseOrigin == zone.originLat && scaleFactor == zone.scaleFactor;
    }
};

// The same computation with the cone already derived for the ellipsoid and
// the zone; the results are the same to the bit.
bool TransformLambertConformalConic(const LambertCone& cone, const zoneCnstnt& zone, geodCoord& point,
                                    bool forward);

class LambertConformalConic1SPProjectionTransformer : public ZyvantProjectionTransformer83
{
public:
    // WGS84, every value 0.
    LambertConformalConic1SPProjectionTransformer();
    // Datum, latitude and longitude of the natural origin, scale factor and
    // false origin of a coordinate system (degrees converted to radians).
    // Init is left to the creator.
    explicit LambertConformalConic1SPProjectionTransformer(const ProjectionParameters& parameters);

    // x easting, y northing, z the height. Returns 0; 20 before Init or on a
    // sphere, 30 for a position that is not finite or cannot be projected
    // (degenerate cone, the far pole).
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;

    // Fills the ellipsoid record from the datum and the zone record from the
    // projection's values, and derives the cone.
    virtual void Init();

private:
    Datum m_datum;
    LambertCone m_cone;
    double m_lat_origin;       // radians
    double m_central_meridian; // radians, east-positive
    double m_scale_factor;
    double m_false_easting;
    double m_false_northing;
};

class LambertConformalConic2SPProjectionTransformer : public ZyvantProjectionTransformer83
{
public:
    // WGS84, every value 0.
    LambertConformalConic2SPProjectionTransformer();
    // Datum, latitude and longitude of the false origin, the two standard
    // parallels and the false origin of a coordinate system (degrees
    // converted to radians). Init is left to the creator.
    explicit LambertConformalConic2SPProjectionTransformer(const ProjectionParameters& parameters);

    // As for the one-parallel form.
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;

    // Fills the ellipsoid record from the datum and the zone record from the
    // projection's values (scale factor 1), and derives the cone.
    virtual void Init();

private:
    Datum m_datum;
    LambertCone m_cone;
    double m_lat_false_origin; // radians
    double m_lon_false_origin; // radians, east-positive
    double m_first_parallel;   // radians
    double m_second_parallel;  // radians
    double m_false_easting;
    double m_false_northing;
};
} // namespace Geoshift
