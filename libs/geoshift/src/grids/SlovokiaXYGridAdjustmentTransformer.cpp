#include "CountryXYGrids.h"

#include <geoshift/grids/SlovokiaXYGridAdjustmentTransformer.h>
#include <new>

namespace Geoshift
{
namespace
{
constexpr const char* kFiles[2] = {"SlovakiaJtskGrid_dx.grd", "SlovakiaJtskGrid_dy.grd"};
} // namespace

SlovokiaXYGridAdjustmentTransformer::SlovokiaXYGridAdjustmentTransformer(
    const SlovokiaXYGridAdjustmentTransformer& other) = default;

SlovokiaXYGridAdjustmentTransformer&
SlovokiaXYGridAdjustmentTransformer::operator=(const SlovokiaXYGridAdjustmentTransformer& other) = default;

SlovokiaXYGridAdjustmentTransformer::~SlovokiaXYGridAdjustmentTransformer() = default;

void SlovokiaXYGridAdjustmentTransformer::Cleanup()
{
    m_files.Free();
}

void SlovokiaXYGridAdjustmentTransformer::CopyGrids(const SlovokiaXYGridAdjustmentTransformer& other)
{
    m_files = other.m_files;
}

GridToGridTransformer* SlovokiaXYGridAdjustmentTransformer::Clone() const
{
    return new (std::nothrow) SlovokiaXYGridAdjustmentTransformer(*this);
}

String SlovokiaXYGridAdjustmentTransformer::GetGridName() const
{
    return String(L"Slovakia JTSK");
}

void SlovokiaXYGridAdjustmentTransformer::GetGridFilePaths(StringList& paths) const
{
    m_files.AppendPaths(paths);
}

ErrorID SlovokiaXYGridAdjustmentTransformer::GetOffsets(double x, double y, double& dE, double& dN)
{
    return CountryXYGrids::PairOffsets(m_files.Grid(0), m_files.Grid(1), GIM_BICUBIC, x, y, dE, dN, m_x_error,
                                       m_y_error);
}

ErrorID SlovokiaXYGridAdjustmentTransformer::Init(const char* folder)
{
    return m_files.Open(folder, kFiles, CountryGridFiles::Reader::Binary);
}

ErrorID SlovokiaXYGridAdjustmentTransformer::Adjust(double sign, double x, double y, double z, double& outX,
                                                    double& outY, double& outZ, IntermediateValues* values,
                                                    const char* where)
{
    ClearErrors();
    const ErrorID finite = CheckFinite(x, y, z, where);
    if (finite != 0)
        return finite;
    double dE = 0.0, dN = 0.0;
    const ErrorID result = GetOffsets(y, x, dE, dN);
    CountryXYGrids::Report(values, GetGridName(), m_x_error, m_y_error);
    outX = x + sign * dE;
    outY = y + sign * dN;
    outZ = z;
    return result;
}

ErrorID SlovokiaXYGridAdjustmentTransformer::Transform(double x, double y, double z, bool, double& outX,
                                                       double& outY, double& outZ, IntermediateValues* values)
{
    return Adjust(1.0, x, y, z, outX, outY, outZ, values, "SlovokiaXYGridAdjustmentTransformer::Transform");
}

ErrorID SlovokiaXYGridAdjustmentTransformer::InverseTransform(double x, double y, double z, bool,
                                                              double& outX, double& outY, double& outZ,
                                                              IntermediateValues* values)
{
    return Adjust(-1.0, x, y, z, outX, outY, outZ, values,
                  "SlovokiaXYGridAdjustmentTransformer::InverseTransform");
}
} // namespace Geoshift
