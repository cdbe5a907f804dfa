#pragma once

// State Plane Coordinates of 1927 for the Lambert zones, on the Clarke 1866
// ellipsoid, computed from the eleven constants of the published zone
// tables with the tabular method: the meridian arc from the table's central
// parallel through rectifying latitudes, a radius series in that arc, and
// the cone angle from the central meridian. The formulas work in US survey
// feet and seconds of arc; the interface is metres and radians. Within a
// zone they agree with the exact Lambert conic on Clarke 1866 to a few
// millimetres; they are the legal definition of these coordinates. The
// tables serve the northern hemisphere only. Needs no Init; heights pass
// through.

#include <geoshift/engine/PositionTransformer.h>

class ProjectionParameters;

namespace Geoshift
{
// The zone constants T1 to T11 in table order: false easting (feet), central
// meridian (seconds of arc, west-positive), radius of the central parallel
// and radius through the y origin with the false northing (feet), scale
// term of the meridian arc, sine of the central parallel, the central
// parallel's rectifying latitude in whole minutes and seconds, and the three
// coefficients of the radius series.
//
// Latitude and west longitude, each as whole degrees, whole minutes and
// seconds, to x and y (feet) and the point scale factor.
void geod2Lambert27(const double T[11], int latDegrees, int latMinutes, double latSeconds, int lonDegrees,
                    int lonMinutes, double lonSeconds, double& x, double& y, double& scale);
// y and x (feet) to latitude and west longitude (radians).
void Lambert272Geod(const double T[11], double y, double x, double& latitude, double& westLongitude);

class Lambert27ProjectionTransformer : public ProjectionTransformer
{
public:
    // Every constant 0 (no zone).
    Lambert27ProjectionTransformer();
    // The zone constants m_T1 to m_T11 of a coordinate system, unchanged.
    explicit Lambert27ProjectionTransformer(const ProjectionParameters& parameters);

    // x easting, y northing (metres), z the height. Returns 0; 20 when the
    // zone has no scale term or cone constant, 30 for a position that is not
    // finite or cannot be converted.
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;

private:
    void GetParams(double* constants) const;

    double m_T1, m_T2, m_T3, m_T4, m_T5, m_T6, m_T7, m_T8, m_T9, m_T10, m_T11;
};
} // namespace Geoshift
