#pragma once

// State Plane Coordinates of 1927 for the Transverse Mercator zones, on the
// Clarke 1866 ellipsoid, with the fixed-constant formulas that the U.S.
// Coast and Geodetic Survey published for computing plane coordinates by
// automatic data processing. The formulas work in US survey feet and seconds
// of arc; the interface is metres and radians. Within a zone (some 2.5
// degrees either side of the central meridian) they agree with the exact
// Transverse Mercator on Clarke 1866 to a few millimetres; they are the
// legal definition of these coordinates.
//
// `TransverseMercator27ProjectionTransformer` takes the six zone constants
// of the published tables; `TransverseMercatorAlaska27PojectionTransformer`
// serves Alaska zones 2 to 9, whose origin (54 N) and scale factor (0.9999)
// are part of the formulas. Neither needs an Init. Heights pass through.

#include <geoshift/engine/PositionTransformer.h>

class ProjectionParameters;

namespace Geoshift
{
// East-positive longitude (radians) to west-positive within 0..2 pi:
// lambda >= 0 gives 2 pi - lambda, a negative one -lambda.
double LongitudeToWestPositive(double longitude);
// West-positive longitude (radians) back to east-positive: below pi it is
// negated, otherwise 2 pi - lambda.
double LongitudeToEastPositive(double westLongitude);

class TransverseMercator27ProjectionTransformer : public ProjectionTransformer
{
public:
    // Every constant 0 (no zone).
    TransverseMercator27ProjectionTransformer();
    // The zone constants T1 to T6 of a coordinate system: false easting
    // (feet), central meridian (seconds of arc, west-positive), the origin
    // term of the meridian arc in whole minutes and seconds, the scale factor
    // on the central meridian and the cubic easting coefficient.
    explicit TransverseMercator27ProjectionTransformer(const ProjectionParameters& parameters);

    // x easting, y northing (metres), z the height. Returns 0; 20 when the
    // zone has no scale factor, 30 for a position that is not finite.
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;

private:
    void GetParams(double* constants) const;

    double m_T1, m_T2, m_T3, m_T4, m_T5, m_T6;
};

class TransverseMercatorAlaska27PojectionTransformer : public ProjectionTransformer
{
public:
    // Central meridian and false easting 0.
    TransverseMercatorAlaska27PojectionTransformer();
    // The central meridian (seconds of arc, west-positive, the parameters'
    // T2) and the false easting (feet, T3) of a coordinate system.
    explicit TransverseMercatorAlaska27PojectionTransformer(const ProjectionParameters& parameters);

    // As for the ordinary zones; returns 0, or 30 for a position that is not
    // finite or cannot be converted.
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;

private:
    double m_central_meridian; // seconds of arc, west-positive
    double m_false_easting;    // US survey feet
};
} // namespace Geoshift
