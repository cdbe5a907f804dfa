#pragma once

// The Universal Transverse Mercator system: Transverse Mercator with scale
// factor 0.9996, false easting 500000 m, false northing 0 in the northern and
// 10000000 m in the southern hemisphere, and the central meridian of a
// 6-degree zone. With automatic selection every forward transform first picks
// the zone and hemisphere of the point, with the Norway (32V) and Svalbard
// (31X, 33X, 35X, 37X) exceptions; the inverse uses the zone last set up.
// A zone is set up again only when a point falls in another zone or
// hemisphere than the last one set up.

#include <geoshift/projections/TransverseMercatorProjectionTransformer.h>

namespace Geoshift
{
class UTMProjectionTransformer : public TransverseMercatorProjectionTransformer
{
public:
    // WGS84, automatic selection, zone 17 north until the first point.
    UTMProjectionTransformer();
    // The coordinate system's datum, automatic selection.
    explicit UTMProjectionTransformer(const ProjectionParameters& parameters);
    // A fixed zone on WGS84; north true for the northern hemisphere.
    UTMProjectionTransformer(int zone, bool north);

    // With automatic selection, chooses the point's zone first; a point
    // outside the UTM latitudes (south of 80 S, north of 84 N) is refused
    // with 30 and the zone set up before stays in use.
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ProjectionTransformer* Clone() const override;
    // Switches to a zone and hemisphere and sets it up; true.
    bool SetProjectionZone(int zone, bool north) override;
    // Sets the UTM values of the current zone, then the base's records.
    void Init() override;

    // The zone of a position (radians), 0 outside the UTM latitudes.
    static int GetUTMZone(double latitude, double longitude);

    int GetZone() const { return m_zone_number; }
    bool IsNorth() const { return m_north; }
    bool IsAutomatic() const { return m_automatic; }

protected:
    int m_zone_number;
    bool m_north;
    bool m_automatic;

private:
    // The zone and hemisphere of the last Init; zone -1 before the first.
    int m_set_up_zone = -1;
    bool m_set_up_north = true;
};
} // namespace Geoshift
