#include "CountryXYGrids.h"

#include <geoshift/grids/HessenXYGridAdjustmentTransformer.h>
#include <new>

namespace Geoshift
{
namespace
{
constexpr const char* kFiles[2] = {"German_Hessen_dx.grd", "German_Hessen_dy.grd"};
} // namespace

HessenXYGridAdjustmentTransformer::HessenXYGridAdjustmentTransformer(
    const HessenXYGridAdjustmentTransformer& other) = default;

HessenXYGridAdjustmentTransformer&
HessenXYGridAdjustmentTransformer::operator=(const HessenXYGridAdjustmentTransformer& other) = default;

HessenXYGridAdjustmentTransformer::~HessenXYGridAdjustmentTransformer() = default;

void HessenXYGridAdjustmentTransformer::Cleanup()
{
    m_files.Free();
}

void HessenXYGridAdjustmentTransformer::CopyGrids(const HessenXYGridAdjustmentTransformer& other)
{
    m_files = other.m_files;
}

GridToGridTransformer* HessenXYGridAdjustmentTransformer::Clone() const
{
    return new (std::nothrow) HessenXYGridAdjustmentTransformer(*this);
}

String HessenXYGridAdjustmentTransformer::GetGridName() const
{
    return String(L"Hessen");
}

void HessenXYGridAdjustmentTransformer::GetGridFilePaths(StringList& paths) const
{
    m_files.AppendPaths(paths);
}

ErrorID HessenXYGridAdjustmentTransformer::GetOffsets(double x, double y, double& dE, double& dN)
{
    return CountryXYGrids::PairOffsets(m_files.Grid(0), m_files.Grid(1), GIM_QUADRATIC, x, y, dE, dN,
                                       m_x_error, m_y_error);
}

ErrorID HessenXYGridAdjustmentTransformer::Init(const char* folder)
{
    // Both paths are formed before the first grid is opened.
    return m_files.Open(folder, kFiles, CountryGridFiles::Reader::ByFile, true);
}

ErrorID HessenXYGridAdjustmentTransformer::Adjust(double sign, double x, double y, double z, double& outX,
                                                  double& outY, double& outZ, IntermediateValues* values,
                                                  const char* where)
{
    ClearErrors();
    const ErrorID finite = CheckFinite(x, y, z, where);
    if (finite != 0)
        return finite;
    double dE = 0.0, dN = 0.0;
    const ErrorID result = GetOffsets(x, y, dE, dN);
    CountryXYGrids::Report(values, GetGridName(), m_x_error, m_y_error);
    outX = x + sign * dE;
    outY = y + sign * dN;
    outZ = z;
    return result;
}

ErrorID HessenXYGridAdjustmentTransformer::Transform(double x, double y, double z, bool, double& outX,
                                                     double& outY, double& outZ, IntermediateValues* values)
{
    return Adjust(1.0, x, y, z, outX, outY, outZ, values, "HessenXYGridAdjustmentTransformer::Transform");
}

ErrorID HessenXYGridAdjustmentTransformer::InverseTransform(double x, double y, double z, bool, double& outX,
                                                            double& outY, double& outZ,
                                                            IntermediateValues* values)
{
    return Adjust(-1.0, x, y, z, outX, outY, outZ, values,
                  "HessenXYGridAdjustmentTransformer::InverseTransform");
}
} // namespace Geoshift
