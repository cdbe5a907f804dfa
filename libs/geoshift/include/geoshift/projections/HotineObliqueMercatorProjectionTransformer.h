#pragma once

// Hotine oblique Mercator (see HotineObliqueMercator.h) as a projection step:
// variant A with the grid origin at the natural origin for the type
// "Hotine_Oblique_Mercator", variant B with the grid origin at the
// projection centre for "Hotine_Oblique_Mercator_Azimuth_Center". Heights
// pass through unchanged; the forward gives no scale factor (1.0).

#include <geoshift/engine/Datum.h>
#include <geoshift/engine/ZyvantProjectionTransformer.h>
#include <geoshift/projections/HotineObliqueMercator.h>

class ProjectionParameters;

namespace Geoshift
{
class HotineObliqueMercatorProjectionTransformer : public ZyvantProjectionTransformer
{
public:
    // WGS84, variant A, scale factor 1, every other value 0.
    HotineObliqueMercatorProjectionTransformer();
    // Datum, centre (m_latOrigin, m_lonOrigin), rectified grid angle,
    // azimuth (m_dSkewOrSouthLatitude), scale factor and false origin of a
    // coordinate system (degrees converted to radians); variant B when the
    // projection type is "Hotine_Oblique_Mercator_Azimuth_Center". Init is
    // left to the creator.
    explicit HotineObliqueMercatorProjectionTransformer(const ProjectionParameters& parameters);

    // x easting, y northing, z the height; scale receives 1.0. Returns 0; 20
    // before Init or on a sphere, 30 for a position that is not finite or
    // has no image (a pole).
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;

    // Fills the ellipsoid record from the datum and the parameter record from
    // the projection's values and the ellipsoid.
    virtual void Init();

private:
    Datum m_datum;
    bool m_variant_b;
    double m_centre_lon;      // radians, east-positive
    double m_centre_lat;      // radians
    double m_rectified_angle; // radians
    double m_azimuth;         // radians
    double m_scale_factor;
    double m_false_easting;
    double m_false_northing;
    HotineObliqueMercatorParameters m_hotine;
    // Derived by Init from m_hotine.
    HotineObliqueMercatorConstants m_constants;
};
} // namespace Geoshift
