#pragma once

// The datum step that moves a position from a source datum to a destination
// datum through WGS84: a seven-parameter shift from the source datum to
// WGS84, then the reverse of the destination datum's shift to WGS84. Each
// side carries its own datum (ellipsoid), parameters and method: 1 the strict
// form with the exact rotation matrix, 4 the linear form with the scale in
// ppm, any other value the linear (small-angle) form. A side whose
// parameters are all zero leaves the position as it is.

#include <geoshift/engine/Datum.h>
#include <geoshift/engine/PositionTransformer.h>
#include <geoshift/grids/DatumShift7Parameters.h>

class ProjectionParameters;

namespace Geoshift
{
class ToFromWGS84DatumTransformer : public DatumTransformer
{
public:
    // Both sides WGS84 with zero parameters.
    ToFromWGS84DatumTransformer();
    // From WGS84 to the coordinate system's datum by its shift parameters.
    explicit ToFromWGS84DatumTransformer(const ProjectionParameters& parameters);
    ToFromWGS84DatumTransformer(const Datum& source, const DatumShift7Parameters& sourceParameters,
                                const Datum& dest, const DatumShift7Parameters& destParameters,
                                TransformationMethod sourceMethod, TransformationMethod destMethod);

    void SetSource(const Datum& datum, const DatumShift7Parameters& parameters, TransformationMethod method);
    void SetDest(const Datum& datum, const DatumShift7Parameters& parameters, TransformationMethod method);

    // Source to destination. The height stays as given when it is an
    // elevation (the flag, or grid parameters in use) and the geoid model is
    // relative to WGS84. Returns 0; 30 for a position that is not finite.
    ErrorID Transform(double latitude, double longitude, double height, bool& orthometric,
                      double& outLatitude, double& outLongitude, double& outHeight,
                      IntermediateValues* values) override;
    // Destination to source. The height stays as given when it is an
    // elevation (the flag, or grid parameters in use).
    ErrorID InverseTransform(double latitude, double longitude, double height, bool& orthometric,
                             double& outLatitude, double& outLongitude, double& outHeight,
                             IntermediateValues* values) override;
    GeodeticToGeodeticTransformer* Clone() const override;

protected:
    Datum m_source;
    DatumShift7Parameters m_source_params;
    TransformationMethod m_source_method;
    Datum m_dest;
    DatumShift7Parameters m_dest_params;
    TransformationMethod m_dest_method;
};
} // namespace Geoshift
