#include <cstring>
#include <geoshift/grids/PredefinedGeodeticGridAdjustmentTransformer.h>

namespace Geoshift
{
namespace
{
constexpr ErrorID kErrNoGrid = 20;

#define GERMANY "/zyvanttmpbuild/GridFilesForDownload/Germany/"
#define PORTUGAL "/zyvanttmpbuild/GridFilesForDownload/Portugal/"
#define AUSTRIA "/GeoidGrids/"

constexpr GeodeticGridUnit D = GGU_DEGREES;
constexpr GeodeticGridUnit P = GGU_DEGREES_POSITIVE;
constexpr GeodeticGridUnit S = GGU_ARC_SECONDS;
constexpr GridOperation K = GO_KEEP;
constexpr GridOperation N = GO_NEGATE;

// The names of rows 7 and 22 hold the letter u-umlaut as the single byte 0xFC
// of the Windows Latin-1 code page, as the grid files are named.
const PredefinedGeodeticGridFileInfo kTable[PREDEFINED_GEODETIC_GRID_COUNT] = {
    {"", "SpainED50_ETRS89_dNorth_b.grd", "SpainED50_ETRS89_dEast_b.grd", "Spanish ED50", "", GIM_BILINEAR, S,
     S, S, S, N, N, 0, 0},
    {"", "SpainED50_ETRS89_dNorth_p.grd", "SpainED50_ETRS89_dEast_p.grd", "Spanish ED50", "", GIM_BILINEAR, S,
     S, S, S, N, N, 0, 0},
    {"", "ETRS-RD83Lat.GRD", "ETRS-RD83Lon.GRD", "German MV", GERMANY, GIM_BILINEAR, D, D, S, S, K, K, 0, 0},
    {"", "ETRS-S42Lat.GRD", "ETRS-S42Lon.GRD", "German MV-GRID 1942", GERMANY, GIM_BILINEAR, D, D, S, S, K, K,
     0, 0},
    {"", "GermanDHDNGrid_dLat.grd", "GermanDHDNGrid_dLon.grd", "German_DHDN", GERMANY, GIM_BILINEAR, S, S, S,
     S, K, K, 0, 0},
    {"", "GermanDHDN_NRW_Grid_dLat.grd", "GermanDHDN_NRW_Grid_dLon.grd", "German_DHDN_NRW", GERMANY,
     GIM_BILINEAR, S, S, S, S, K, K, 0, 0},
    {"", "BWTA2017_lat.grd", "BWTA2017_lon.grd", "Germany BWTA 2017", GERMANY, GIM_BILINEAR, D, D, S, S, K, K,
     1, 1},
    {"SEILER_BW_GRID", "Germany_Seiler_Baden-W\xFCrttemberg_dLat.gsb",
     "Germany_Seiler_Baden-W\xFCrttemberg_dLon.gsb", "Seiler Baden-W\xFCrttemberg", "", GIM_BILINEAR, S, S, S,
     S, K, K, 1, 0},
    {"SEILER_BY_GRID", "Germany_Seiler_Bayern_dLat.gsb", "Germany_Seiler_Bayern_dLon.gsb", "Seiler Bayern",
     "", GIM_BILINEAR, S, S, S, S, K, K, 1, 0},
    {"SEILER_BN_GRID", "Germany_Seiler_Berlin_dLat.gsb", "Germany_Seiler_Berlin_dLon.gsb", "Seiler Berlin",
     "", GIM_BILINEAR, S, S, S, S, K, K, 1, 0},
    {"SEILER_BB_GRID", "Germany_Seiler_Brandenburg_dLat.gsb", "Germany_Seiler_Brandenburg_dLon.gsb",
     "Seiler Brandenburg", "", GIM_BILINEAR, S, S, S, S, K, K, 1, 0},
    {"SEILER_BR_GRID", "Germany_Seiler_Bremen_dLat.gsb", "Germany_Seiler_Bremen_dLon.gsb", "Seiler Bremen",
     "", GIM_BILINEAR, S, S, S, S, K, K, 1, 0},
    {"SEILER_HA_GRID", "Germany_Seiler_Hamburg_dLat.gsb", "Germany_Seiler_Hamburg_dLon.gsb", "Seiler Hamburg",
     "", GIM_BILINEAR, S, S, S, S, K, K, 1, 0},
    {"SEILER_HE_GRID", "Germany_Seiler_Hessen_dLat.gsb", "Germany_Seiler_Hessen_dLon.gsb", "Seiler Hessen",
     "", GIM_BILINEAR, S, S, S, S, K, K, 1, 0},
    {"SEILER_MV_GRID", "Germany_Seiler_Mecklenburg-Vorpomme_dLat.gsb",
     "Germany_Seiler_Mecklenburg-Vorpomme_dLon.gsb", "Seiler Mecklenburg-Vorpomme", "", GIM_BILINEAR, S, S, S,
     S, K, K, 1, 0},
    {"SEILER_NI_GRID", "Germany_Seiler_Niedersachsen_dLat.gsb", "Germany_Seiler_Niedersachsen_dLon.gsb",
     "Seiler Niedersachsen", "", GIM_BILINEAR, S, S, S, S, K, K, 1, 0},
    {"SEILER_NR_GRID", "Germany_Seiler_Nordrhein-Westfalen_dLat.gsb",
     "Germany_Seiler_Nordrhein-Westfalen_dLon.gsb", "Seiler Nordrhein-Westfalen", "", GIM_BILINEAR, S, S, S,
     S, K, K, 1, 0},
    {"SEILER_RP_GRID", "Germany_Seiler_Rheinland-Pfalz_dLat.gsb", "Germany_Seiler_Rheinland-Pfalz_dLon.gsb",
     "Seiler Rheinland-Pfalz", "", GIM_BILINEAR, S, S, S, S, K, K, 1, 0},
    {"SEILER_SD_GRID", "Germany_Seiler_Saarland_dLat.gsb", "Germany_Seiler_Saarland_dLon.gsb",
     "Seiler Saarland", "", GIM_BILINEAR, S, S, S, S, K, K, 1, 0},
    {"SEILER_SA_GRID", "Germany_Seiler_Sachsen_dLat.gsb", "Germany_Seiler_Sachsen_dLon.gsb", "Seiler Sachsen",
     "", GIM_BILINEAR, S, S, S, S, K, K, 1, 0},
    {"SEILER_ST_GRID", "Germany_Seiler_Sachsen-Anhalt_dLat.gsb", "Germany_Seiler_Sachsen-Anhalt_dLon.gsb",
     "Seiler Sachsen-Anhalt", "", GIM_BILINEAR, S, S, S, S, K, K, 1, 0},
    {"SEILER_SH_GRID", "Germany_Seiler_Schleswig-Holstein_dLat.gsb",
     "Germany_Seiler_Schleswig-Holstein_dLon.gsb", "Seiler Schleswig-Holstein", "", GIM_BILINEAR, S, S, S, S,
     K, K, 1, 0},
    {"SEILER_TH_GRID", "Germany_Seiler_Th\xFCringen_dLat.gsb", "Germany_Seiler_Th\xFCringen_dLon.gsb",
     "Seiler Th\xFCringen", "", GIM_BILINEAR, S, S, S, S, K, K, 1, 0},
    {"", "D73_ETRS89_geo_lat.GRD", "D73_ETRS89_geo_lon.GRD", "Portugal D73", PORTUGAL, GIM_BILINEAR, D, P, S,
     S, N, N, 0, 0},
    {"", "DLx_ETRS89_geo_lat.GRD", "DLx_ETRS89_geo_lon.GRD", "Portugal DLx", PORTUGAL, GIM_BILINEAR, D, P, S,
     S, N, N, 0, 0},
    {"", "AustriaMGI-GISGrid_dLat_W.grd", "AustriaMGI-GISGrid_dLon_W.grd", "Austria MGI-GIS", AUSTRIA,
     GIM_BILINEAR, S, S, S, S, N, K, 0, 0},
    {"", "AustriaMGI-GISGrid_dLat_C.grd", "AustriaMGI-GISGrid_dLon_C.grd", "Austria MGI-GIS", AUSTRIA,
     GIM_BILINEAR, S, S, S, S, N, K, 0, 0},
    {"", "AustriaMGI-GISGrid_dLat_E.grd", "AustriaMGI-GISGrid_dLon_E.grd", "Austria MGI-GIS", AUSTRIA,
     GIM_BILINEAR, S, S, S, S, N, K, 0, 0},
    {"", "nltrans2018_y.grd", "nltrans2018_x.grd", "Netherlands RD NAP Trans 2018", "", GIM_BILINEAR, D, D, D,
     D, K, K, 1, 1},
};
} // namespace

const PredefinedGeodeticGridFileInfo& LookupPredefinedGeodeticGridFileInfo(PredefinedGeodeticGridFile grid)
{
    const int row = int(grid);
    // Callers pass only numbers of the table; anything else reads row 0.
    return kTable[row >= 0 && row < PREDEFINED_GEODETIC_GRID_COUNT ? row : 0];
}

PredefinedGeodeticGridAdjustmentTransformer::PredefinedGeodeticGridAdjustmentTransformer(
    PredefinedGeodeticGridFile grid)
    : m_grid_number(grid)
{
}

GeodeticToGeodeticTransformer* PredefinedGeodeticGridAdjustmentTransformer::Clone() const
{
    return new (std::nothrow) PredefinedGeodeticGridAdjustmentTransformer(*this);
}

String PredefinedGeodeticGridAdjustmentTransformer::GetGridName() const
{
    return m_info != nullptr ? String(m_info->grid_name) : String();
}

ErrorID PredefinedGeodeticGridAdjustmentTransformer::Init(const char* folder)
{
    const int row = int(m_grid_number);
    if (row < 0 || row >= PREDEFINED_GEODETIC_GRID_COUNT)
        return kErrNoGrid;
    m_info = &kTable[row];
    m_method = m_info->method;
    m_lat_position_unit = m_info->lat_position_unit;
    m_lon_position_unit = m_info->lon_position_unit;
    m_lat_shift_unit = m_info->lat_shift_unit;
    m_lon_shift_unit = m_info->lon_shift_unit;
    m_lat_operation = m_info->lat_operation;
    m_lon_operation = m_info->lon_operation;
    const std::string base(folder != nullptr ? folder : "");
    m_lat_path = base + m_info->lat_file;
    m_lon_path = base + m_info->lon_file;
    m_force_binary = m_info->force_binary != 0;
    m_inverse_grids = m_info->inverse_grids != 0;
    return GridFileGeodeticGridAdjustmentTransformer::Init();
}

bool PredefinedGeodeticGridAdjustmentTransformer::FindGridFileByDatumName(const String& name,
                                                                          PredefinedGeodeticGridFile& grid)
{
    if (name.IsEmpty())
        return false;
    for (int row = 0; row < PREDEFINED_GEODETIC_GRID_COUNT; ++row)
    {
        if (kTable[row].datum_name[0] != 0 && name == kTable[row].datum_name)
        {
            grid = PredefinedGeodeticGridFile(row);
            return true;
        }
    }
    return false;
}
} // namespace Geoshift
