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
    const HungarianEOVXYGridAdjustmentTransformer& other) = default;

HungarianEOVXYGridAdjustmentTransformer& HungarianEOVXYGridAdjustmentTransformer::operator=(
    const HungarianEOVXYGridAdjustmentTransformer& other) = default;

HungarianEOVXYGridAdjustmentTransformer::~HungarianEOVXYGridAdjustmentTransformer() = default;

void HungarianEOVXYGridAdjustmentTransformer::Cleanup()
{
    m_files.Free();
}

void HungarianEOVXYGridAdjustmentTransformer::CopyGrids(const HungarianEOVXYGridAdjustmentTransformer& other)
{
    m_files = other.m_files;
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
    m_files.AppendPaths(paths);
}

ErrorID HungarianEOVXYGridAdjustmentTransformer::Init(HungarianGridType type, const char* folder)
{
    Cleanup();
    m_type = type;
    const int set = type == HGT_EOV2009 ? 1 : type == HGT_EOV2014 ? 2 : 0;
    return m_files.Open(folder, kFiles[set], CountryGridFiles::Reader::Binary);
}

ErrorID HungarianEOVXYGridAdjustmentTransformer::GetOffsets(double x, double y, double& dE, double& dN,
                                                            double& dH)
{
    dE = dN = dH = 0.0;
    if (!m_files.Loaded())
    {
        m_x_error = m_y_error = true;
        return CountryXYGrids::kErrNoGrid;
    }
    ErrorID results[3];
    double* d[3] = {&dE, &dN, &dH};
    for (int i = 0; i < 3; ++i)
    {
        results[i] = m_files.Grid(i)->InterpolateBilinear(x, y, *d[i]);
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
