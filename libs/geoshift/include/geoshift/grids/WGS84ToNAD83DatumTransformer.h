#pragma once

// The datum step from WGS84 to NAD83 with NGVD 29 heights: latitude and
// longitude pass unchanged (the two datums are taken as one), and when
// enabled the height moves by the vertical datum shift of the regional
// vertical grids (height - shift on the way to NAD83, + shift back).
// Copies share one grid set, freed with the last of them.

#include <geoshift/engine/PositionTransformer.h>
#include <memory>

namespace Geoshift
{
class VerticalGridSet;

class WGS84ToNAD83DatumTransformer : public DatumTransformer
{
public:
    // Disabled, without a grid set.
    WGS84ToNAD83DatumTransformer() = default;

    // Stores the switch; when on, creates the grid set if there is none and
    // gives it the folder (nothing is opened). 0, or 161 when the grid set
    // cannot be created.
    ErrorID Init(bool enable, const char* folder);

    // Disabled: everything passes, 0. Enabled: the vertical grid's result
    // (0; 65 outside every region or grid; 20 when no grid set exists or the
    // regional grid cannot be opened), the height unchanged on a failure.
    ErrorID Transform(double latitude, double longitude, double height, bool& orthometric,
                      double& outLatitude, double& outLongitude, double& outHeight,
                      IntermediateValues* values) override;
    ErrorID InverseTransform(double latitude, double longitude, double height, bool& orthometric,
                             double& outLatitude, double& outLongitude, double& outHeight,
                             IntermediateValues* values) override;
    GeodeticToGeodeticTransformer* Clone() const override;

    bool IsEnabled() const { return m_enabled; }

private:
    ErrorID Shift(double sign, double latitude, double longitude, double height, double& outLatitude,
                  double& outLongitude, double& outHeight, const char* where);

    std::shared_ptr<VerticalGridSet> m_grids;
    bool m_enabled = false;
};
} // namespace Geoshift
