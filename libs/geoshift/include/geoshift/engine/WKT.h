#pragma once

// Conversion between well-known text (WKT) coordinate-system definitions and
// the engine's ProjectionParameters.
//
// Reading takes the subset of OGC WKT 1 (OGC 01-009) and ESRI PRJ text that
// the engine can use: the projected system's name, datum, ellipsoid, TOWGS84
// shift (seven values, or ten for a Molodensky-Badekas shift with its
// rotation point), linear unit, projection and its parameters, axis
// directions, EPSG code and, inside a COMPD_CS, the vertical datum. Angular
// parameters are in the geographic system's angular unit (grads, degrees...;
// a unit of exactly one radian is read as degrees, the form this program
// writes), and longitudes count from its prime meridian (given in degrees);
// both are converted to degrees from Greenwich. A unit or prime meridian that
// cannot be honoured, or a projection the engine does not have, is refused
// with a text on the error list. The GDAL and ESRI names of the projections
// the engine has (Krovak, the polar stereographic with its standard parallel,
// Albers, the rectified skew orthomorphic) are read as those projections.
//
// Writing produces one of three dialects: OGC WKT with TOWGS84, axes and the
// EPSG authority; the same inside a COMPD_CS with a vertical system; or ESRI
// PRJ text with "GCS_" and "D_" names and ESRI projection names. TOWGS84
// rotations are in the position-vector convention of WKT 1, the opposite sign
// of the stored coordinate-frame rotations; an inverse flattening of 0 stands
// for a sphere.

#include <string>

class ProjectionParameters;

namespace Geoshift
{
enum WKTFormat
{
    WKT_OGC = 0,
    WKT_COMPOUND = 1,
    WKT_ESRI = 2,
};

// The linear unit written; any other value is written as metres.
enum WKTDistUnit
{
    WKT_US_FEET = 0,
    WKT_METERS = 1,
    WKT_INTL_FEET = 2,
};

// Fills parameters (reset first) from text. name receives the coordinate
// system's name and projectionName the projection name as finally used; both
// may be null. True when the projection name is one of the engine's
// projection types; false (type -1) for an unknown or missing projection and
// for text that cannot be read.
bool ParseWKT(const char* text, ProjectionParameters& parameters, std::string* name = nullptr,
              std::string* projectionName = nullptr);

// Replaces out by the WKT text of parameters under the name crsName (null is
// taken as empty). Nothing is written when parameters is null.
void OutputWKT(WKTFormat format, const char* crsName, const ProjectionParameters* parameters,
               std::string& out, WKTDistUnit unit);
} // namespace Geoshift
