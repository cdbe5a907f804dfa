#include "CountryXYGrids.h"

#include <cmath>
#include <geoshift/grids/HungarianEOVXYGridAdjustmentTransformer.h>
#include <new>

namespace Geoshift
{
namespace
{
constexpr const char* kFiles[3][3] = {
    {"HungarianEOV_dEast.grd", "HungarianEOV_dNorth.grd", "HungarianEOV_dHeight.grd"},
    {"HungarianEOV2009_dE.grd", "HungarianEOV2009_dN.grd", "HungarianEOV2009_dH.grd"},
    {"HungarianEOV2014_dE.grd", "HungarianEOV2014_dN.grd", "HungarianEOV2014_dH.grd"},
};
// The value the grids hold where they have no correction.
constexpr double kNoCorrection = 999.999;

bool Plausible(double d, double limit)
{
    return d != kNoCorrection && std::fabs(d) < limit;
}
} // namespace

HungarianEOVXYGridAdjustmentTransformer::HungarianEOVXYGridAdjustmentTransformer(
    const HungarianEOVXYGridAdjustmentTransformer& other)
    : XYGridAdjustmentTransformer(other), m_type(other.m_type)
{
    for (int i = 0; i < 3; ++i)
        m_paths[i] = other.m_paths[i];
    CopyGrids(other);
}

HungarianEOVXYGridAdjustmentTransformer&
HungarianEOVXYGridAdjustmentTransformer::operator=(const HungarianEOVXYGridAdjustmentTransformer& other)
{
    if (this == &other)
        return *this;
    XYGridAdjustmentTransformer::operator=(other);
    m_type = other.m_type;
    for (int i = 0; i < 3; ++i)
        m_paths[i] = other.m_paths[i];
    CopyGrids(other);
    return *this;
}

HungarianEOVXYGridAdjustmentTransformer::~HungarianEOVXYGridAdjustmentTransformer()
{
    Cleanup();
}

void HungarianEOVXYGridAdjustmentTransformer::Cleanup()
{
    CountryXYGrids::Free(m_grids, 3);
}

void HungarianEOVXYGridAdjustmentTransformer::CopyGrids(const HungarianEOVXYGridAdjustmentTransformer& other)
{
    CountryXYGrids::Copy(m_grids, other.m_grids, 3);
}

GridToGridTransformer* HungarianEOVXYGridAdjustmentTransformer::Clone() const
{
    return new (std::nothrow) HungarianEOVXYGridAdjustmentTransformer(*this);
}

String HungarianEOVXYGridAdjustmentTransformer::GetGridName() const
{
    return String(L"Hungarian");
}

void HungarianEOVXYGridAdjustmentTransformer::GetGridFilePaths(StringList& paths) const
{
    CountryXYGrids::AppendPaths(m_paths, 3, paths);
}

ErrorID HungarianEOVXYGridAdjustmentTransformer::Init(HungarianGridType type, const char* folder)
{
    Cleanup();
    m_type = type;
    const int set = type == HGT_EOV2009 ? 1 : type == HGT_EOV2014 ? 2 : 0;
    ErrorID result = 0;
    for (int i = 0; i < 3; ++i)
    {
        m_paths[i] = CountryXYGrids::PathOf(folder, kFiles[set][i]);
        result = CountryXYGrids::OpenGrid(CountryXYGrids::Kind::Binary, m_paths[i], m_grids[i]);
        if (result != 0)
            return result;
    }
    return result;
}

ErrorID HungarianEOVXYGridAdjustmentTransformer::GetOffsets(double x, double y, double& dE, double& dN,
                                                            double& dH)
{
    dE = dN = dH = 0.0;
    if (m_grids[0] == nullptr || m_grids[1] == nullptr || m_grids[2] == nullptr)
    {
        m_x_error = m_y_error = true;
        return CountryXYGrids::kErrNoGrid;
    }
    ErrorID results[3];
    double* d[3] = {&dE, &dN, &dH};
    for (int i = 0; i < 3; ++i)
    {
        results[i] = m_grids[i]->InterpolateBilinear(x, y, *d[i]);
        if (results[i] != 0)
            *d[i] = 0.0;
    }
    if (results[0] != 0)
        m_x_error = true;
    if (results[1] != 0)
        m_y_error = true;
    for (ErrorID r : results)
        if (r != 0)
            return r;
    return 0;
}

ErrorID HungarianEOVXYGridAdjustmentTransformer::Adjust(double sign, double x, double y, double z,
                                                        double& outX, double& outY, double& outZ,
                                                        IntermediateValues* values, const char* where)
{
    ClearErrors();
    const ErrorID finite = CheckFinite(x, y, z, where);
    if (finite != 0)
        return finite;
    double dE = 0.0, dN = 0.0, dH = 0.0;
    const ErrorID result = GetOffsets(x, y, dE, dN, dH);
    CountryXYGrids::Report(values, GetGridName(), m_x_error, m_y_error);
    outX = Plausible(dE, 1.0) ? x + sign * dE : x;
    outY = Plausible(dN, 1.0) ? y + sign * dN : y;
    outZ = Plausible(dH, 8.0) ? z - sign * dH : z;
    return result;
}

ErrorID HungarianEOVXYGridAdjustmentTransformer::Transform(double x, double y, double z, bool, double& outX,
                                                           double& outY, double& outZ,
                                                           IntermediateValues* values)
{
    return Adjust(1.0, x, y, z, outX, outY, outZ, values,
                  "HungarianEOVXYGridAdjustmentTransformer::Transform");
}

ErrorID HungarianEOVXYGridAdjustmentTransformer::InverseTransform(double x, double y, double z, bool,
                                                                  double& outX, double& outY, double& outZ,
                                                                  IntermediateValues* values)
{
    return Adjust(-1.0, x, y, z, outX, outY, outZ, values,
                  "HungarianEOVXYGridAdjustmentTransformer::InverseTransform");
}
} // namespace Geoshift
