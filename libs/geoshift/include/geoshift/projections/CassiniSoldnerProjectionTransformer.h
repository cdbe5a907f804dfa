#pragma once

// Cassini-Soldner projection of an ellipsoid, computed by the legacy
// coordinate library's Cassini routines (the series of Snyder, Map
// Projections - A Working Manual, chapter 13). Within a few tens of
// kilometres of the central meridian, where cadastral Cassini grids are
// used, the series agrees with the exact projection to well below a
// millimetre; it degrades with distance from the central meridian, and
// beyond 4 degrees the library warns (the point is still converted).
//
// The library keeps its constants in process-wide state that each call sets
// up again from this projection's zone record, so two Cassini transforms
// must not run on different threads at once. Heights pass through
// unchanged; the forward gives no scale factor (1.0). Angles are radians,
// longitudes east-positive.

#include <geoshift/engine/Datum.h>
#include <geoshift/engine/ZyvantProjectionTransformer.h>
#include <geoshift/legacy/CassiniSoldner.h>

class ProjectionParameters;

namespace Geoshift
{
class CassiniSoldnerProjectionTransformer : public ZyvantProjectionTransformer83
{
public:
    // WGS84, every value 0.
    CassiniSoldnerProjectionTransformer();
    // Datum, latitude of origin, central meridian and false origin of a
    // coordinate system (degrees converted to radians). Init is left to the
    // creator.
    explicit CassiniSoldnerProjectionTransformer(const ProjectionParameters& parameters);

    // x easting, y northing, z the height; scale receives 1.0. Returns 0;
    // 20 before Init, 30 for a position that is not finite or that the
    // Cassini routines refuse (with their reason), or when they refuse the
    // zone (an ellipsoid outside their range).
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;

    // Copies the projection's values and the datum's ellipsoid into the
    // Cassini zone record.
    virtual void Init();

private:
    ErrorID Refused(int status, const char* where) const;

    Datum m_datum;
    double m_lat_origin;       // radians
    double m_central_meridian; // radians, east-positive
    double m_false_easting;
    double m_false_northing;
    zoneCnstntCassini m_cassini_zone;
};
} // namespace Geoshift
