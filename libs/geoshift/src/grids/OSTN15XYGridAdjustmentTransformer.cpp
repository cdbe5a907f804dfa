#include "OSTNGrid.h"

#include <geoshift/grids/OSTN15XYGridAdjustmentTransformer.h>
#include <new>
#include <string>

namespace Geoshift
{
namespace
{
constexpr ErrorID kErrLookup = 5;
constexpr int kRecordLength = 25;

// The corners of the last cell read and the file they came from: easting
// shifts, northing shifts and geoid heights, each south-west, south-east,
// north-east, north-west.
struct Cache
{
    std::string file;
    int64_t key = -1;
    double values[3][4] = {};
};
Cache g_cache;

bool ReadCorners(const std::string& path, int64_t index, double values[3][4])
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    const int64_t nodes[4] = {index, index + 1, index + OSTN::kNodesPerRow + 1, index + OSTN::kNodesPerRow};
    bool read = true;
    for (int k = 0; k < 4 && read; ++k)
    {
        unsigned char record[24];
        read = OSTN::ReadAt(file, kRecordLength * nodes[k], record, sizeof record);
        for (int q = 0; q < 3 && read; ++q)
            values[q][k] = OSTN::DoubleAt(record + 8 * q);
    }
    std::fclose(file);
    return read;
}

bool Lookup(const std::string& path, double easting, double northing, double& se, double& sn, double& geoid)
{
    OSTN::Cell cell;
    if (!OSTN::Locate(easting, northing, cell))
        return false;
    if (g_cache.key != cell.index || g_cache.file != path)
    {
        Cache fresh;
        if (!ReadCorners(path, cell.index, fresh.values))
        {
            g_cache.key = -1;
            return false;
        }
        fresh.file = path;
        fresh.key = cell.index;
        g_cache = fresh;
    }
    for (int k = 0; k < 4; ++k)
        if (g_cache.values[0][k] == 0.0 || g_cache.values[1][k] == 0.0)
            return false;
    se = OSTN::Interpolate(g_cache.values[0], cell.dx, cell.dy);
    sn = OSTN::Interpolate(g_cache.values[1], cell.dx, cell.dy);
    geoid = OSTN::Interpolate(g_cache.values[2], cell.dx, cell.dy);
    return true;
}
} // namespace

GridToGridTransformer* OSTN15XYGridAdjustmentTransformer::Clone() const
{
    return new (std::nothrow) OSTN15XYGridAdjustmentTransformer(*this);
}

void OSTN15XYGridAdjustmentTransformer::Init(const char* folder)
{
    m_path = folder != nullptr ? folder : "";
    m_path += "OSTN15.bin";
}

ErrorID OSTN15XYGridAdjustmentTransformer::Apply(double sign, double x, double y, double z, double& outX,
                                                 double& outY, double& outZ, IntermediateValues* values,
                                                 const char* where)
{
    const ErrorID result = CheckFinite(x, y, z, where);
    if (result != 0)
        return result;
    double se = 0.0, sn = 0.0, geoid = 0.0;
    if (m_path.empty() || !Lookup(m_path, x, y, se, sn, geoid))
        return kErrLookup;
    outX = x + sign * se;
    outY = y + sign * sn;
    outZ = z - sign * geoid;
    if (values != nullptr)
        values->xy_grid_name = GetGridName();
    return 0;
}

ErrorID OSTN15XYGridAdjustmentTransformer::Transform(double x, double y, double z, bool, double& outX,
                                                     double& outY, double& outZ, IntermediateValues* values)
{
    return Apply(1.0, x, y, z, outX, outY, outZ, values, "OSTN15XYGridAdjustmentTransformer::Transform");
}

ErrorID OSTN15XYGridAdjustmentTransformer::InverseTransform(double x, double y, double z, bool, double& outX,
                                                            double& outY, double& outZ,
                                                            IntermediateValues* values)
{
    return Apply(-1.0, x, y, z, outX, outY, outZ, values,
                 "OSTN15XYGridAdjustmentTransformer::InverseTransform");
}

String OSTN15XYGridAdjustmentTransformer::GetGridName() const
{
    return String(L"OSTN15");
}

void OSTN15XYGridAdjustmentTransformer::GetGridFilePaths(StringList& paths) const
{
    if (!m_path.empty())
        paths.push_back(String(m_path.c_str()));
}
} // namespace Geoshift
