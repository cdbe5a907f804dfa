#pragma once

// Transverse Mercator projection of an ellipsoid, and its south-orientated
// variant.
//
// Forward: the ellipsoidal series of Snyder, Map Projections - A Working
// Manual (USGS Professional Paper 1395, formulas 8-9 to 8-11, meridian
// distance 3-21), giving easting, northing and the point scale factor.
// Inverse: the legacy library's Transverse Mercator inverse, after the NGS
// State Plane Coordinate System of 1983 (footpoint latitude from a
// third-flattening series). The two directions use different series. Within
// about five degrees of the central meridian each agrees with the exact
// projection to a millimetre (the forward meridian distance, truncated after
// e^6, accounts for up to half a millimetre of northing); the forward error
// grows to some 1.5 mm at six degrees and a few centimetres at nine.
//
// The forward takes the longitude difference the short way round, so zones
// next to the 180th meridian work on both sides of it.
// Heights pass through unchanged. Angles are radians, longitudes east-positive.

#include <geoshift/engine/Datum.h>
#include <geoshift/engine/ZyvantProjectionTransformer.h>
#include <geoshift/legacy/TransverseMercator.h>

class ProjectionParameters;

namespace Geoshift
{
// The quantities of the forward series that depend only on the ellipsoid and
// the latitude of origin, derived once for a zone rather than for every point.
struct TransverseMercatorSeries
{
    // What the series was derived from.
    double semiMajor = 0.0;
    double eccentricity = 0.0;
    double originLat = 0.0;
    // e^2 and the second eccentricity squared.
    double e2 = 0.0;
    double ep2 = 0.0;
    // The coefficients of the meridian distance and the distance of the
    // latitude of origin.
    double m0 = 0.0, m2 = 0.0, m4 = 0.0, m6 = 0.0;
    double M0 = 0.0;

    // Derives the series; from an ellipsoid record and a latitude of origin.
    void Prepare(const ellipsoid& ell, double latitudeOfOrigin);
    bool IsFor(const ellipsoid& ell, double latitudeOfOrigin) const
    {
        return semiMajor == ell.semiMajor && eccentricity == ell.eccentricity &&
               originLat == latitudeOfOrigin;
    }
};

// The forward series on the ellipsoid record and the zone record (central
// meridian east-positive, scale factor, false northing and easting, latitude
// of origin). scale may be null.
void TransverseMercatorForward(double latitude, double longitude, ellipsoid ell, const zoneCnstnt& zone,
                               double& easting, double& northing, double* scale);
// The same with the series already derived for the zone's ellipsoid and
// latitude of origin; the results are the same to the bit.
void TransverseMercatorForward(double latitude, double longitude, const TransverseMercatorSeries& series,
                               const zoneCnstnt& zone, double& easting, double& northing, double* scale);

class TransverseMercatorProjectionTransformer : public ZyvantProjectionTransformer83
{
public:
    // WGS84, scale 1, everything else 0.
    TransverseMercatorProjectionTransformer();
    // The datum, latitude of origin, central meridian, scale factor and false
    // origin of a coordinate system (degrees converted to radians). Init is
    // left to the creator.
    explicit TransverseMercatorProjectionTransformer(const ProjectionParameters& parameters);

    // x easting, y northing, z the height. Returns 0; 20 when the projection
    // has no usable ellipsoid (not initialised, or a sphere), 30 for a
    // position that is not finite.
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    // Latitude and longitude within -pi..pi. Returns 0; 20 as above, 30 for
    // coordinates that are not finite or a zone the inverse refuses (scale
    // factor 0).
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;

    // Copies the projection's values into the zone record, fills the
    // ellipsoid record from the datum and derives the series of both
    // directions. Run once after construction and again after the values
    // change. A variant that changes only the false origin or the central
    // meridian in the zone record need not run it again; for other changes
    // the transforms derive the series afresh for each point.
    virtual void Init();

protected:
    // The forward and inverse of the plain projection, shared by the variants.
    ErrorID Forward(double latitude, double longitude, double& easting, double& northing, double* scale,
                    const char* where) const;
    ErrorID Inverse(double easting, double northing, double& latitude, double& longitude,
                    const char* where) const;

    Datum m_datum;
    double m_lat_origin;       // radians
    double m_central_meridian; // radians, east-positive
    double m_scale_factor;     // on the central meridian
    double m_false_easting;
    double m_false_northing;

private:
    // Derived by Init from the ellipsoid and zone records.
    TransverseMercatorSeries m_forward_series;
    tmSeries m_inverse_series{};
};

// Transverse Mercator with both grid axes reversed: easting grows to the west
// and northing to the south.
class TransverseMercatorSouthProjectionTransformer : public TransverseMercatorProjectionTransformer
{
public:
    using TransverseMercatorProjectionTransformer::TransverseMercatorProjectionTransformer;

    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;
};
} // namespace Geoshift
