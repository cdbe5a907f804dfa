#include <basekit/DebugLog.h>
#include <basekit/StringList.h>
#include <core/job/Job.h>
#include <core/shell/ShellServices.h>
#include <core/util/TextHelpers.h>
#include <cstdio>
#include <geoshift/GridParameters.h>
#include <platform/Folders.h>
#include <platform/Window.h>
#include <rastergrid/RasterGrid.h>

GridSet::~GridSet()
{
    Release();
}

void GridSet::Release()
{
    for (RasterGrid** grid : {&north, &east, &lat, &lon, &height, &z})
        RasterGrid::Release(grid);
}

void GridSet::ClearAndDeleteFiles(const std::string& basePath, char* adjustmentPath, std::size_t size)
{
    Release();
    for (const std::string& file :
         {GridFileName::Lat(basePath), GridFileName::Lon(basePath), GridFileName::Height(basePath),
          GridFileName::North(basePath), GridFileName::East(basePath), GridFileName::Z(basePath)})
        std::remove(file.c_str());
    base = basePath;
    SetGridAdjustmentPath(adjustmentPath, size, basePath.c_str());
}

int Job::SaveRTCMResidualGrid(RasterGrid** slot, int component, const GridParameters& record,
                              const String& path, bool negate)
{
    if (slot == nullptr || component < 0 || component > 2)
        return 0;
    if (*slot != nullptr)
        RasterGrid::Release(slot);
    // A correction stream's grid is 4 x 4 nodes; anything else cannot hold the 16 residuals.
    if (record.m_countX != 3 || record.m_countY != 3)
        return 0;
    const double x0 = record.m_dCenterX - record.m_countX * record.m_dSpacingX * 0.5;
    const double y0 = record.m_dCenterY - record.m_countY * record.m_dSpacingY * 0.5;
    *slot = RasterGrid::Create(x0, y0, record.m_dSpacingX, record.m_dSpacingY, record.m_countX,
                               record.m_countY, 1, 1);
    if (*slot == nullptr)
        return 0;
    for (int i = 0; i < GridParameters::POINT_COUNT; ++i)
    {
        const double value = record.m_gridPoints[i][component];
        RasterGrid::SetCell(*slot, i, negate ? -value : value, '1', '0', 0);
    }
    char narrow[1024];
    CStringToChars(path, narrow, sizeof narrow);
    return WriteBinaryGrid(*slot, narrow, nullptr, 1, 0);
}

int Job::SaveHorizontalGrids(GridSet& set, const GridParameters& record)
{
    set.kind = record.m_gridKind;
    const bool plane = record.m_gridKind != 0;
    RasterGrid** first = plane ? &set.north : &set.lat;
    RasterGrid** second = plane ? &set.east : &set.lon;
    const std::string firstPath = plane ? GridFileName::North(set.base) : GridFileName::Lat(set.base);
    const std::string secondPath = plane ? GridFileName::East(set.base) : GridFileName::Lon(set.base);
    String wide;
    wide.AssignUTF8(firstPath.c_str());
    const int a = SaveRTCMResidualGrid(first, 0, record, wide, false);
    wide.AssignUTF8(secondPath.c_str());
    const int b = SaveRTCMResidualGrid(second, 1, record, wide, false);
    return a == 1 && b == 1 ? 1 : 0;
}

void RestartProjectionTimer()
{
    HWND frame = ShellMainWindow();
    if (frame != nullptr && IsWindow(frame))
        SetTimer(frame, 37, 60000, nullptr);
}

int Job::SaveVerticalGrid(GridSet& set, const GridParameters& record)
{
    set.kind = record.m_gridKind;
    const bool plane = record.m_gridKind != 0;
    const std::string path = plane ? GridFileName::Z(set.base) : GridFileName::Height(set.base);
    String wide;
    wide.AssignUTF8(path.c_str());
    const int saved = SaveRTCMResidualGrid(plane ? &set.z : &set.height, 2, record, wide, false);
    LogAndOutputDebugString(plane ? "Saved New Vertical Grid: PLANE" : "Saved New Vertical Grid: GEODETIC");
    return saved;
}

int Job::SaveRTCMGrids(GridSet& set, const GridParameters& horizontal, const GridParameters& vertical,
                       bool saveHorizontal, bool saveVertical)
{
    // The system's name becomes a file name in the data folder: no separators can leave it.
    String name;
    name.AssignUTF8(crdsys_name);
    char legal[260];
    CStringToChars(MakeLegalFilename(name), legal, sizeof legal);
    std::string base = legal;
    for (char& c : base)
        if (c == '/' || c == '\\')
            c = '_';
    if (base.empty() || base == "." || base == "..")
        base = "rtcm";
    set.ClearAndDeleteFiles(Folders::DataRoot() + "/" + base, grid_adjustment_path,
                            sizeof grid_adjustment_path);
    int ok = 1;
    if (saveHorizontal && SaveHorizontalGrids(set, horizontal) != 1)
        ok = 0;
    if (saveVertical && SaveVerticalGrid(set, vertical) != 1)
        ok = 0;
    return ok;
}
