#pragma once

// The shift between the Canadian CSRS frame and NAD27 in Ontario, from four
// grid files: "TO27CSV1_Lat.grd" and "TO27CSV1_Lon.grd" for Toronto, used
// where they cover the point, else "ON27CSV1_Lat.grd" and "ON27CSV1_Lon.grd"
// for the province. The grids' x axis is longitude in degrees positive west,
// y latitude in degrees, and their values arc-seconds.

#include <basekit/StringList.h>
#include <geoshift/engine/PositionTransformer.h>
#include <geoshift/grids/GridFile.h>
#include <string>

namespace Geoshift
{
class CSRSToNAD27GeodeticGridAdjustmentTransformer : public GeodeticGridAdjustmentTransformer
{
public:
    CSRSToNAD27GeodeticGridAdjustmentTransformer();
    CSRSToNAD27GeodeticGridAdjustmentTransformer(const CSRSToNAD27GeodeticGridAdjustmentTransformer& other);
    CSRSToNAD27GeodeticGridAdjustmentTransformer&
    operator=(const CSRSToNAD27GeodeticGridAdjustmentTransformer& other);
    ~CSRSToNAD27GeodeticGridAdjustmentTransformer() override;

    // Latitude - dLat, longitude + dLon; the height passes through.
    ErrorID Transform(double latitude, double longitude, double height, bool& orthometric,
                      double& outLatitude, double& outLongitude, double& outHeight,
                      IntermediateValues* values) override;
    // Latitude + dLat, longitude - dLon.
    ErrorID InverseTransform(double latitude, double longitude, double height, bool& orthometric,
                             double& outLatitude, double& outLongitude, double& outHeight,
                             IntermediateValues* values) override;
    GeodeticToGeodeticTransformer* Clone() const override;
    // "CSRS to NAD27 Ontario" when the last lookup used the Ontario grids,
    // else "CSRS to NAD27 Toronto".
    String GetGridName() const override;
    void GetGridFilePaths(StringList& paths) const override;

    // Opens the four grids from the folder (ending with its separator): 0;
    // 25 (recorded with the path) when no grid object fits a file; else what
    // Open gives, with all grids freed.
    virtual ErrorID Init(const char* folder);

private:
    ErrorID LookupShifts(double latitude, double longitude, double& dLatitude, double& dLongitude);
    void FreeGrids();

    std::string m_paths[4];
    GridFile* m_grids[4] = {nullptr, nullptr, nullptr, nullptr};
    bool m_ontario_used = false;
};
} // namespace Geoshift
