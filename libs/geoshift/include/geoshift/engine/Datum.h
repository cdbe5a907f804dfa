#pragma once

// A geodetic datum as projections and datum shifts use it: its name, the name
// of its ellipsoid, the semi-major axis and the inverse flattening. The
// default is WGS84.

#include <basekit/String.h>

struct ellipsoid;
class ProjectionParameters;

namespace Geoshift
{
class Datum
{
public:
    // WGS84: a = 6378137.0, 1/f = 298.257223563.
    Datum();
    // A null name leaves that name empty.
    Datum(double semiMajorAxis, double inverseFlattening, const char* datumName, const char* ellipsoidName);
    // From the datum and ellipsoid of a coordinate system; the parameters hold
    // the flattening, the datum its inverse.
    explicit Datum(const ProjectionParameters& parameters);

    // Fills the legacy ellipsoid record from a and 1/inverse_flattening.
    // False, with the record untouched, when the flattening is 0 (a sphere).
    bool GetELLIPSOID(ellipsoid* record) const;

    String name;
    String ellipsoid_name;
    double semi_major_axis;
    double inverse_flattening;
};
} // namespace Geoshift
