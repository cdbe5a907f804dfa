#pragma once

// The oblique Mercator of the State Plane Coordinate System of 1983 (Alaska
// zone 1), in the formulas of NOAA Manual NOS NGS 5: a Hotine oblique
// Mercator with the grid u axis counted from the natural origin and the
// grid turned by the azimuth of the central line. The inverse takes the
// latitude from the conformal latitude by a series in e^10 (better than
// 1e-11 rad). Heights pass through unchanged; the forward gives no scale
// factor (1.0). Angles are radians, longitudes east-positive (west-positive
// inside the computation); grid values in the units of the semi-major axis.

#include <geoshift/engine/Datum.h>
#include <geoshift/engine/ZyvantProjectionTransformer.h>

class ProjectionParameters;

namespace Geoshift
{
// The coefficients of the conformal-latitude series.
struct ObliqueMercator83Constants
{
    double C0, C2, C4, C6, C8;
};

// Fills the series coefficients for the ellipsoid's first eccentricity.
void ComputeSeriesConstants(ObliqueMercator83Constants& constants, const ellipsoid& ell);

// Both directions on the ellipsoid, the azimuth of the central line and a
// copy of the zone record (scale factor, latitude of the centre in
// originLat, its longitude east-positive in originLon, false northing and
// easting). Forward reads latitude and longitude and writes northing and
// easting; inverse the other way round. False, with the point unchanged,
// when the result is not a finite number.
bool TransformObliqueMercator83(const ellipsoid& ell, double azimuth, zoneCnstnt zone, geodCoord& point,
                                bool forward);

class ObliqueMercator83ProjectionTransformer : public ZyvantProjectionTransformer83
{
public:
    // WGS84, scale factor 1, every other value 0.
    ObliqueMercator83ProjectionTransformer();
    // Datum, scale factor, centre (m_latOrigin, m_lonOrigin), azimuth
    // (m_dSkewOrSouthLatitude) and false origin of a coordinate system
    // (degrees converted to radians). Init is left to the creator.
    explicit ObliqueMercator83ProjectionTransformer(const ProjectionParameters& parameters);

    // x easting, y northing, z the height; scale receives 1.0. Returns 0; 20
    // before Init or on a sphere, 30 for a position that is not finite or
    // has no image.
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;

    // Fills the ellipsoid record from the datum and the zone record from the
    // projection's values; the azimuth stays a member.
    virtual void Init();

private:
    Datum m_datum;
    double m_scale_factor;
    double m_centre_lat; // radians
    double m_centre_lon; // radians, east-positive
    double m_azimuth;    // radians
    double m_false_easting;
    double m_false_northing;
};
} // namespace Geoshift
