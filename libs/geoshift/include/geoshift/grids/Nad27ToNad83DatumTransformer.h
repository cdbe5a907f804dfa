#pragma once

// Datum steps between NAD27 and NAD83 by the NADCON method: the latitude and
// longitude shifts of the grid pair "conus.las" / "conus.los" (and the other
// NADCON areas) in the given folder, interpolated bilinearly; NAD83 to NAD27
// by iteration on the forward shift. Heights pass unchanged. As accurate as
// the grids, about 0.15 m in the conterminous United States.
//
// A point that no grid holds, or a folder without usable grids, is reported
// with 65 and passes unchanged. The grid files are loaded from the folder of
// the first conversion in the process and kept open.

#include <geoshift/engine/PositionTransformer.h>
#include <string>

namespace Geoshift
{
class Nad27ToNad83DatumTransformer : public DatumTransformer
{
public:
    // folder: where the grid files are, ending in its separator.
    explicit Nad27ToNad83DatumTransformer(const char* folder);

    // NAD27 to NAD83: 0, 65 outside the grids, 30 for a position that is not finite.
    ErrorID Transform(double latitude, double longitude, double height, bool& orthometric,
                      double& outLatitude, double& outLongitude, double& outHeight,
                      IntermediateValues* values) override;
    // NAD83 to NAD27, with the same results.
    ErrorID InverseTransform(double latitude, double longitude, double height, bool& orthometric,
                             double& outLatitude, double& outLongitude, double& outHeight,
                             IntermediateValues* values) override;
    GeodeticToGeodeticTransformer* Clone() const override;

    const std::string& GetFolder() const { return m_folder; }

private:
    std::string m_folder;
};

class Nad83ToNad27DatumTransformer : public DatumTransformer
{
public:
    explicit Nad83ToNad27DatumTransformer(const char* folder);

    // NAD83 to NAD27: 0, 65 outside the grids, 30 for a position that is not finite.
    ErrorID Transform(double latitude, double longitude, double height, bool& orthometric,
                      double& outLatitude, double& outLongitude, double& outHeight,
                      IntermediateValues* values) override;
    // NAD27 to NAD83, with the same results.
    ErrorID InverseTransform(double latitude, double longitude, double height, bool& orthometric,
                             double& outLatitude, double& outLongitude, double& outHeight,
                             IntermediateValues* values) override;
    GeodeticToGeodeticTransformer* Clone() const override;

    const std::string& GetFolder() const { return m_folder; }

private:
    std::string m_folder;
};
} // namespace Geoshift
