#include "OSTNGrid.h"

#include <geoshift/grids/OSTN02XYGridAdjustmentTransformer.h>
#include <new>
#include <string>

namespace Geoshift
{
namespace
{
constexpr ErrorID kErrLookup = 5;

// The corners of the last cell read and the files they came from.
struct Cache
{
    std::string files;
    int64_t key = -1;
    double x[4] = {};
    double y[4] = {};
};
Cache g_cache;

bool ReadCorners(const std::string& path, int64_t index, double corners[4])
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    unsigned char south[8], north[8];
    const bool read = OSTN::ReadAt(file, 4 * index, south, 8) &&
                      OSTN::ReadAt(file, 4 * (index + OSTN::kNodesPerRow), north, 8);
    std::fclose(file);
    if (!read)
        return false;
    corners[0] = OSTN::FloatAt(south);
    corners[1] = OSTN::FloatAt(south + 4);
    corners[2] = OSTN::FloatAt(north + 4);
    corners[3] = OSTN::FloatAt(north);
    return true;
}

bool Lookup(const std::string& xPath, const std::string& yPath, double easting, double northing, double& se,
            double& sn)
{
    OSTN::Cell cell;
    if (!OSTN::Locate(easting, northing, cell))
        return false;
    const std::string files = xPath + '\n' + yPath;
    if (g_cache.key != cell.index || g_cache.files != files)
    {
        Cache fresh;
        if (!ReadCorners(xPath, cell.index, fresh.x) || !ReadCorners(yPath, cell.index, fresh.y))
        {
            g_cache.key = -1;
            return false;
        }
        fresh.files = files;
        fresh.key = cell.index;
        g_cache = fresh;
    }
    for (int k = 0; k < 4; ++k)
        if (g_cache.x[k] == 0.0 || g_cache.y[k] == 0.0)
            return false;
    se = OSTN::Interpolate(g_cache.x, cell.dx, cell.dy);
    sn = OSTN::Interpolate(g_cache.y, cell.dx, cell.dy);
    return true;
}
} // namespace

GridToGridTransformer* OSTN02XYGridAdjustmentTransformer::Clone() const
{
    return new (std::nothrow) OSTN02XYGridAdjustmentTransformer(*this);
}

void OSTN02XYGridAdjustmentTransformer::Init(const char* folder)
{
    const std::string f = folder != nullptr ? folder : "";
    m_xPath = f + "ostn02_x.bin";
    m_yPath = f + "ostn02_y.bin";
}

ErrorID OSTN02XYGridAdjustmentTransformer::Apply(double sign, double x, double y, double z, double& outX,
                                                 double& outY, double& outZ, IntermediateValues* values,
                                                 const char* where)
{
    const ErrorID result = CheckFinite(x, y, z, where);
    if (result != 0)
        return result;
    outZ = z;
    double se = 0.0, sn = 0.0;
    if (m_xPath.empty() || m_yPath.empty() || !Lookup(m_xPath, m_yPath, x, y, se, sn))
        return kErrLookup;
    outX = x + sign * se;
    outY = y + sign * sn;
    if (values != nullptr)
        values->xy_grid_name = GetGridName();
    return 0;
}

ErrorID OSTN02XYGridAdjustmentTransformer::Transform(double x, double y, double z, bool, double& outX,
                                                     double& outY, double& outZ, IntermediateValues* values)
{
    return Apply(1.0, x, y, z, outX, outY, outZ, values, "OSTN02XYGridAdjustmentTransformer::Transform");
}

ErrorID OSTN02XYGridAdjustmentTransformer::InverseTransform(double x, double y, double z, bool, double& outX,
                                                            double& outY, double& outZ,
                                                            IntermediateValues* values)
{
    return Apply(-1.0, x, y, z, outX, outY, outZ, values,
                 "OSTN02XYGridAdjustmentTransformer::InverseTransform");
}

String OSTN02XYGridAdjustmentTransformer::GetGridName() const
{
    return String(L"OSTN02");
}

void OSTN02XYGridAdjustmentTransformer::GetGridFilePaths(StringList& paths) const
{
    if (!m_xPath.empty())
        paths.push_back(String(m_xPath.c_str()));
    if (!m_yPath.empty())
        paths.push_back(String(m_yPath.c_str()));
}
} // namespace Geoshift
