#pragma once

// Hotine oblique Mercator with the grid origin at the projection centre
// (EPSG method 9815), computed by the legacy coordinate library's
// `OGCTObliqueMercator`. Used for the projection type "Oblique_Mercator".
// Heights pass through unchanged; the forward gives no scale factor (1.0).
// Angles are radians, longitudes east-positive; grid values in the units of
// the semi-major axis.

#include <geoshift/engine/Datum.h>
#include <geoshift/engine/ZyvantProjectionTransformer.h>
#include <geoshift/legacy/OGCTObliqueMercator.h>

class ProjectionParameters;

namespace Geoshift
{
class ObliqueMercatorProjectionTransformer : public ZyvantProjectionTransformer
{
public:
    // WGS84, every value 0.
    ObliqueMercatorProjectionTransformer();
    // Datum, centre (m_latOrigin, m_lonOrigin), rectified grid angle,
    // azimuth of the central line (m_dSkewOrSouthLatitude), scale factor and
    // false origin of a coordinate system (degrees converted to radians).
    // Init is left to the creator.
    explicit ObliqueMercatorProjectionTransformer(const ProjectionParameters& parameters);

    // x easting, y northing, z the height; scale receives 1.0. Returns 0; 20
    // before Init or on a sphere, 30 for a position that is not finite or
    // has no image (a pole).
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;

    // Fills the ellipsoid record from the datum and the library's zone
    // record from the projection's values and the ellipsoid.
    virtual void Init();

private:
    Datum m_datum;
    double m_centre_lon;      // radians, east-positive
    double m_centre_lat;      // radians
    double m_rectified_angle; // radians
    double m_azimuth;         // radians
    double m_scale_factor;
    double m_false_easting;
    double m_false_northing;
    zoneCnstntObliqueMerc m_oblique_zone;
};
} // namespace Geoshift
