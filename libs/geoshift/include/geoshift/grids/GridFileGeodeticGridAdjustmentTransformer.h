#pragma once

// Corrections of geodetic positions by a pair of grid files, one holding
// latitude shifts and one longitude shifts, with the grid axes x = longitude
// and y = latitude in the grids' position units and the values in their
// shift units. Each axis has its own units and sign; grids that hold the
// shifts of the opposite direction are applied forwards by fixed-point
// iteration.
//
// A lookup that fails leaves its coordinate unchanged and raises that
// coordinate's error flag.

#include <basekit/StringList.h>
#include <geoshift/engine/PositionTransformer.h>
#include <geoshift/grids/GridFile.h>
#include <string>

namespace Geoshift
{
// The unit of a grid axis or of a grid value.
enum GeodeticGridUnit : int32_t
{
    // Degrees.
    GGU_DEGREES = 0,
    // As a position: degrees with negative values taken into 0..360; as a
    // shift: arc-seconds.
    GGU_DEGREES_POSITIVE = 1,
    // Arc-seconds.
    GGU_ARC_SECONDS = 2,
};

// Applied to a shift after its conversion.
enum GridOperation : int32_t
{
    GO_KEEP = 0,
    GO_NEGATE = 1,
};

class GridFileGeodeticGridAdjustmentTransformer : public GeodeticGridAdjustmentTransformer
{
public:
    GridFileGeodeticGridAdjustmentTransformer();
    // Stores the configuration; no grid is opened.
    GridFileGeodeticGridAdjustmentTransformer(const char* latitudeGridPath, const char* longitudeGridPath,
                                              GridInterpMethod method, GeodeticGridUnit latitudePositionUnit,
                                              GeodeticGridUnit longitudePositionUnit,
                                              GeodeticGridUnit latitudeShiftUnit,
                                              GeodeticGridUnit longitudeShiftUnit,
                                              GridOperation latitudeOperation,
                                              GridOperation longitudeOperation, bool forceBinary,
                                              bool inverseGrids);
    GridFileGeodeticGridAdjustmentTransformer(const GridFileGeodeticGridAdjustmentTransformer& other);
    GridFileGeodeticGridAdjustmentTransformer&
    operator=(const GridFileGeodeticGridAdjustmentTransformer& other);
    ~GridFileGeodeticGridAdjustmentTransformer() override;

    // Position + shift (iterated for inverse grids). 0, 20 without grids, or
    // the failing lookup's result.
    ErrorID Transform(double latitude, double longitude, double height, bool& orthometric,
                      double& outLatitude, double& outLongitude, double& outHeight,
                      IntermediateValues* values) override;
    // Position - shift.
    ErrorID InverseTransform(double latitude, double longitude, double height, bool& orthometric,
                             double& outLatitude, double& outLongitude, double& outHeight,
                             IntermediateValues* values) override;
    // Appends the latitude and the longitude grid paths that are not empty.
    void GetGridFilePaths(StringList& paths) const override;

    // Opens the latitude grid, then the longitude grid: 0; 25 (recorded with
    // the path) when no grid object fits a file; or what Open gives.
    virtual ErrorID Init();
    // Frees both grids.
    void Cleanup();

protected:
    // The shifts in radians at a position in radians.
    ErrorID LookupShifts(double latitude, double longitude, double& dLatitude, double& dLongitude);
    void FillValues(IntermediateValues* values) const;

    GeodeticGridUnit m_lat_position_unit = GGU_DEGREES;
    GeodeticGridUnit m_lon_position_unit = GGU_DEGREES;
    GeodeticGridUnit m_lat_shift_unit = GGU_ARC_SECONDS;
    GeodeticGridUnit m_lon_shift_unit = GGU_ARC_SECONDS;
    GridOperation m_lat_operation = GO_KEEP;
    GridOperation m_lon_operation = GO_KEEP;
    GridInterpMethod m_method = GIM_BILINEAR;
    std::string m_lat_path;
    std::string m_lon_path;
    GridFile* m_lat_grid = nullptr;
    GridFile* m_lon_grid = nullptr;
    bool m_force_binary = false;
    bool m_inverse_grids = false;
};
} // namespace Geoshift
