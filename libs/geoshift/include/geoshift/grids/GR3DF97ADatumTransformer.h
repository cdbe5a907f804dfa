#pragma once

// The datum step between WGS84 (taken as RGF93) and the French NTF datum by
// the gr3df97a geocentric translation grid ("gr3df97a.bin" in the grid
// folder). Positions outside the grid keep their geocentric position (only
// the ellipsoid changes) and are reported with 65.

#include <geoshift/engine/Datum.h>
#include <geoshift/engine/PositionTransformer.h>
#include <memory>
#include <string>

class COGCTGR3DF97A;
class ProjectionParameters;

namespace Geoshift
{
class GR3DF97ADatumTransformer : public DatumTransformer
{
public:
    // The local datum WGS84 until given.
    GR3DF97ADatumTransformer();
    // The local datum from the coordinate system.
    explicit GR3DF97ADatumTransformer(const ProjectionParameters& parameters);
    // The copy opens its own grid from the same path when the source's was
    // open.
    GR3DF97ADatumTransformer(const GR3DF97ADatumTransformer& other);
    GR3DF97ADatumTransformer& operator=(const GR3DF97ADatumTransformer& other);
    ~GR3DF97ADatumTransformer() override;

    // The grid path becomes the folder followed directly by "gr3df97a.bin";
    // true when the grid opened.
    bool Init(const char* folder);
    const std::string& GetGridPath() const { return m_gridPath; }

    // WGS84 to the local datum. 5 when the grid is not open (nothing
    // written); 65 outside the grid; 30 for a position that is not finite or
    // a local ellipsoid without flattening.
    ErrorID Transform(double latitude, double longitude, double height, bool& orthometric,
                      double& outLatitude, double& outLongitude, double& outHeight,
                      IntermediateValues* values) override;
    // The local datum to WGS84, with the same results.
    ErrorID InverseTransform(double latitude, double longitude, double height, bool& orthometric,
                             double& outLatitude, double& outLongitude, double& outHeight,
                             IntermediateValues* values) override;
    GeodeticToGeodeticTransformer* Clone() const override;

private:
    ErrorID Shift(bool toLocal, double latitude, double longitude, double height, bool orthometric,
                  double& outLatitude, double& outLongitude, double& outHeight, const char* where);

    Datum m_datum;
    std::string m_gridPath;
    std::unique_ptr<COGCTGR3DF97A> m_grid;
    bool m_opened = false;
};
} // namespace Geoshift
