#pragma once

// Albers equal-area conic projection of an ellipsoid with two standard
// parallels, with the formulas of Snyder, Map Projections - A Working
// Manual (USGS Professional Paper 1395, formulas 14-1 to 14-22). The forward
// is closed; the inverse finds the latitude from the authalic value q with
// four fixed refinement steps, which leave well under 0.1 mm within the
// continent-wide zones the projection serves. The forward also gives
// the scale factor along the meridian.
//
// The two standard parallels must differ and must not lie symmetric about
// the equator: the cone constant is undefined or 0 there, and such a set-up
// is refused. The longitude difference is taken the short way round, the
// inverse gives longitudes within -pi..pi, and a latitude beyond the poles is
// refused. Heights pass through unchanged. Angles are radians, longitudes
// east-positive; grid values in the units of the semi-major axis.

#include <geoshift/engine/Datum.h>
#include <geoshift/engine/ZyvantProjectionTransformer.h>

class ProjectionParameters;

namespace Geoshift
{
// Both directions on the ellipsoid record and the zone record (standard
// parallels in northParallel and southParallel, latitude of origin in
// originLat, central meridian east-positive in cmOrAzimuth, false northing
// and easting). forward 1: latitude and longitude in, easting, northing and
// scale factor out; 0: easting and northing in, latitude and longitude out,
// scale factor 1. False, with the point unchanged, when the parallels give
// no cone or the point has no finite image.
bool AlbersEqualAreaConic(const ellipsoid& ell, const zoneCnstnt& zone, geodCoord& point, int forward);

class AlbersEqualAreaConicProjectionTransformer : public ZyvantProjectionTransformer83
{
public:
    // WGS84, every value 0.
    AlbersEqualAreaConicProjectionTransformer();
    // Datum, standard parallels, latitude of origin, central meridian and
    // false origin of a coordinate system (degrees converted to radians).
    // Init is left to the creator.
    explicit AlbersEqualAreaConicProjectionTransformer(const ProjectionParameters& parameters);

    // x easting, y northing, z the height. Returns 0; 20 before Init or on a
    // sphere, 30 for a position that is not finite or cannot be projected,
    // and for standard parallels that are equal or symmetric about the
    // equator.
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
    double m_first_parallel;   // radians
    double m_second_parallel;  // radians
    double m_lat_origin;       // radians
    double m_central_meridian; // radians, east-positive
    double m_false_easting;
    double m_false_northing;
};
} // namespace Geoshift
