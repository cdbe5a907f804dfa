#pragma once

// National geodetic correction grids known by number: each row of a built-in
// table names the pair of grid files (found in the grid folder) with their
// units, signs and direction, the grid's display name and, for some, the
// datum name that selects it.

#include <basekit/String.h>
#include <cstdint>
#include <geoshift/grids/GridFileGeodeticGridAdjustmentTransformer.h>

namespace Geoshift
{
// The row number of a predefined grid, 0 .. PREDEFINED_GEODETIC_GRID_COUNT - 1.
enum PredefinedGeodeticGridFile : int32_t
{
    PGGF_SPAIN_ED50_B = 0,
    PGGF_NETHERLANDS_NLTRANS2018 = 28,
};
constexpr int PREDEFINED_GEODETIC_GRID_COUNT = 29;

struct PredefinedGeodeticGridFileInfo
{
    const char* datum_name; // empty when no datum name selects the grid
    const char* lat_file;
    const char* lon_file;
    const char* grid_name;
    const char* download_location; // where the grid files can be fetched from, or empty
    GridInterpMethod method;
    GeodeticGridUnit lat_position_unit;
    GeodeticGridUnit lon_position_unit;
    GeodeticGridUnit lat_shift_unit;
    GeodeticGridUnit lon_shift_unit;
    GridOperation lat_operation;
    GridOperation lon_operation;
    uint8_t force_binary;
    uint8_t inverse_grids;
};

// The table row of a number in 0 .. 28.
const PredefinedGeodeticGridFileInfo& LookupPredefinedGeodeticGridFileInfo(PredefinedGeodeticGridFile grid);

class PredefinedGeodeticGridAdjustmentTransformer : public GridFileGeodeticGridAdjustmentTransformer
{
public:
    explicit PredefinedGeodeticGridAdjustmentTransformer(PredefinedGeodeticGridFile grid);
    PredefinedGeodeticGridAdjustmentTransformer(const PredefinedGeodeticGridAdjustmentTransformer& other) =
        default;
    PredefinedGeodeticGridAdjustmentTransformer&
    operator=(const PredefinedGeodeticGridAdjustmentTransformer& other) = default;

    GeodeticToGeodeticTransformer* Clone() const override;
    // The row's grid name; empty before Init.
    String GetGridName() const override;
    // Configures the grids from the row, their paths the folder (ending with
    // its separator) followed by the row's file names, and opens them: 0; 20
    // for a number outside the table; else as the base's Init.
    virtual ErrorID Init(const char* folder);
    using GridFileGeodeticGridAdjustmentTransformer::Init;

    PredefinedGeodeticGridFile GetGridNumber() const { return m_grid_number; }

    // The first row whose datum name equals name exactly: true with its
    // number; false for an empty name or no match.
    static bool FindGridFileByDatumName(const String& name, PredefinedGeodeticGridFile& grid);

private:
    PredefinedGeodeticGridFile m_grid_number;
    const PredefinedGeodeticGridFileInfo* m_info = nullptr;
};
} // namespace Geoshift
