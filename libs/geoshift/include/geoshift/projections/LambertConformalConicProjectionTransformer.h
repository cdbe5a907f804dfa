#pragma once

// Lambert conformal conic projection of an ellipsoid with one standard
// parallel and a scale factor (EPSG method 9801) or with two standard
// parallels (EPSG method 9802), in the closed formulas of the EPSG Guidance
// Note 7-2. The forward is exact; the inverse finds the latitude by
// fixed-point iteration until a step is below 1e-9 rad, which leaves well
// under 0.1 mm. The point scale factor comes with the forward only.
//
// The longitude difference from the central meridian is used as it is, not
// reduced into -pi..pi. The inverse takes the angle from the central meridian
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
    // projection's values.
    virtual void Init();

private:
    Datum m_datum;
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
    // projection's values (scale factor 1).
    virtual void Init();

private:
    Datum m_datum;
    double m_lat_false_origin; // radians
    double m_lon_false_origin; // radians, east-positive
    double m_first_parallel;   // radians
    double m_second_parallel;  // radians
    double m_false_easting;
    double m_false_northing;
};
} // namespace Geoshift
