#pragma once

// WGS84 positions to the Danish cadastral grids and back: System 34 Jylland
// (area 1) and Sjaelland (area 2), System 45 Bornholm (area 3) and UTM zone
// 32 on ED50 (area 0). The conversions, datum shift included, are the legacy
// coordinate library's (see Sys34Conversions.h); this step chooses the
// area. The height output is the height the conversions give (ED50 on the
// grid side, WGS84 on the geodetic side). Needs no Init.

#include <geoshift/engine/PositionTransformer.h>

class ProjectionParameters;

namespace Geoshift
{
class DanishSystem34ProjectionTransformer : public ProjectionTransformer
{
public:
    // Area 0 (UTM 32 ED50).
    DanishSystem34ProjectionTransformer();
    // The area of a coordinate system (m_denmark_area); 4 means area 0.
    explicit DanishSystem34ProjectionTransformer(const ProjectionParameters& parameters);

    // x easting, y northing, z the height; scale receives 1.0. Returns 0; 30
    // for a position that is not finite, outside the area's grid (the
    // conversion's reason in the text), or an area outside 0..3. A refused
    // position leaves the outputs unwritten.
    ErrorID TransformGeodeticToGrid(double latitude, double longitude, double height, bool orthometric,
                                    double& x, double& y, double& z, double* scale) override;
    ErrorID TransformGridToGeodetic(double x, double y, double z, bool orthometric, double& latitude,
                                    double& longitude, double& height) override;
    ProjectionTransformer* Clone() const override;

    int GetArea() const { return m_area; }

private:
    int m_area;
};
} // namespace Geoshift
