#pragma once

// Transverse Mercator projection of an ellipsoid, and its south-orientated
// variant.
//
// Both directions use Krüger's series in the third flattening n, carried to
// the sixth order (as published by Karney, "Transverse Mercator with an
// accuracy of a few nanometers", J. Geodesy 85, 2011): the conformal latitude
// (from a series in the geodetic latitude, good to 1e-14 rad) is mapped to
// the spherical Transverse Mercator and then to the ellipsoid by a
// trigonometric series summed with Clenshaw's method on complex numbers; the
// inverse runs the same steps backwards. Within 30 degrees of the central
// meridian the result is exact to well under a micrometre, far inside the
// area of use of every national Transverse Mercator grid.
//
// The longitude difference is taken the short way round (any number of whole
// turns is removed), so zones next to the 180th meridian work on both sides of
// it. A latitude beyond the poles is refused. The inverse of a grid position
// beyond the pole (a northing far past the zone's band) gives the position on
// the other side of the pole it stands for, never a latitude beyond +-90
// degrees. Heights pass through unchanged. Angles are radians, longitudes
// east-positive.

#include <geoshift/engine/Datum.h>
#include <geoshift/engine/ZyvantProjectionTransformer.h>
#include <geoshift/legacy/TransverseMercator.h>

class ProjectionParameters;

namespace Geoshift
{
// The constants of the series that depend only on the ellipsoid and the
// latitude of origin, derived once for a zone rather than for every point.
struct TransverseMercatorSeries
{
    // What the series was derived from.
    double semiMajor = 0.0;
    double eccentricity = 0.0;
    double originLat = 0.0;
    // 1 - e^2.
    double e2m = 0.0;
    // The rectifying radius: the length of a quarter meridian divided by pi/2.
    double rectifyingRadius = 0.0;
    // Krüger's coefficients of the forward (alpha) and inverse (beta) series,
    // alpha[j - 1] for the term of order j.
    double alpha[6] = {};
    double beta[6] = {};
    // The series from the geodetic latitude to the conformal one and back,
    // in sin(2 j latitude).
    double toConformal[6] = {};
    double fromConformal[6] = {};
    // The same series as polynomials in cos 2x (times sin 2x), and the
    // polynomial of the forward series' derivative, for faster evaluation.
    double alphaPolynomial[6] = {};
    double alphaDerivative[7] = {};
    double betaPolynomial[6] = {};
    double toConformalPolynomial[6] = {};
    double fromConformalPolynomial[6] = {};
    // The rectified distance of the latitude of origin from the equator (metres
    // on the unscaled projection).
    double originDistance = 0.0;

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
// The inverse with the series derived for the zone: latitude within
// -pi/2..pi/2 and longitude within -pi..pi.
void TransverseMercatorInverse(double easting, double northing, const TransverseMercatorSeries& series,
                               const zoneCnstnt& zone, double& latitude, double& longitude);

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
    // position that is not finite or a latitude beyond the poles.
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    // Latitude within -pi/2..pi/2, longitude within -pi..pi. Returns 0; 20 as
    // above, 30 for coordinates that are not finite or a zone with scale
    // factor 0.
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
    TransverseMercatorSeries m_series;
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
