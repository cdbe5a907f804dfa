#pragma once

// Krovak oblique conformal conic projection (EPSG method 9819: the Czech and
// Slovak S-JTSK grids), computed by the legacy coordinate library's Krovak
// routines. The step returns the Krovak Y (the westing) as the easting and X
// (the southing) as the northing, both positive in the S-JTSK area; for a
// coordinate system whose name announces an east-north orientation (it
// holds both "North" and "East", in any letter case) both are negated, so
// that easting grows east and northing north. The parameters' false
// northing is added to Y and their false easting to X, as the Krovak
// convention names them. Heights pass through unchanged; the forward gives
// no scale factor (1.0). Angles are radians, longitudes east-positive.

#include <geoshift/engine/Datum.h>
#include <geoshift/engine/PositionTransformer.h>
#include <geoshift/legacy/KrovakObliqueConic.h>

class ProjectionParameters;

namespace Geoshift
{
class KrovakObliqueConicProjectionTransformer : public ProjectionTransformer
{
public:
    // WGS84, scale factor 1, every other value 0.
    KrovakObliqueConicProjectionTransformer();
    // Datum, centre (m_latOrigin, m_lonOrigin), azimuth of the cone axis
    // (m_dSkewOrSouthLatitude), pseudo standard parallel
    // (m_dCentralOrNorthLatitude), scale factor and false values of a
    // coordinate system (degrees converted to radians); the name (may be
    // null) chooses the orientation. Init is left to the creator.
    KrovakObliqueConicProjectionTransformer(const ProjectionParameters& parameters, const char* crsName);

    // Fills the constants record; false when the datum has no usable
    // ellipsoid (a sphere).
    bool Init();

    // x easting, y northing, z the height; scale receives 1.0. Returns 0; 20
    // before Init or on a sphere, 30 for a position that is not finite or
    // has no image.
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;

    bool IsEastNorth() const { return m_east_north; }

private:
    Datum m_datum;
    double m_centre_lat;      // radians
    double m_centre_lon;      // radians, east-positive
    double m_cone_azimuth;    // radians
    double m_pseudo_parallel; // radians
    double m_scale_factor;
    double m_false_easting;
    double m_false_northing;
    bool m_east_north;
    zoneCnstntKrovakObliqueConic m_krovak_zone;
    // Derived by Init from the zone record.
    KrovakObliqueConicConstants m_constants{};
};
} // namespace Geoshift
