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
    const SlovokiaXYGridAdjustmentTransformer& other)
    : XYGridAdjustmentTransformer(other)
{
    m_paths[0] = other.m_paths[0];
    m_paths[1] = other.m_paths[1];
    CopyGrids(other);
}

SlovokiaXYGridAdjustmentTransformer&
SlovokiaXYGridAdjustmentTransformer::operator=(const SlovokiaXYGridAdjustmentTransformer& other)
{
    if (this == &other)
        return *this;
    XYGridAdjustmentTransformer::operator=(other);
    m_paths[0] = other.m_paths[0];
    m_paths[1] = other.m_paths[1];
    CopyGrids(other);
    return *this;
}

SlovokiaXYGridAdjustmentTransformer::~SlovokiaXYGridAdjustmentTransformer()
{
    Cleanup();
}

void SlovokiaXYGridAdjustmentTransformer::Cleanup()
{
    CountryXYGrids::Free(m_grids, 2);
}

void SlovokiaXYGridAdjustmentTransformer::CopyGrids(const SlovokiaXYGridAdjustmentTransformer& other)
{
    CountryXYGrids::Copy(m_grids, other.m_grids, 2);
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
    CountryXYGrids::AppendPaths(m_paths, 2, paths);
}

ErrorID SlovokiaXYGridAdjustmentTransformer::GetOffsets(double x, double y, double& dE, double& dN)
{
    return CountryXYGrids::PairOffsets(m_grids[0], m_grids[1], GIM_BICUBIC, x, y, dE, dN, m_x_error,
                                       m_y_error);
}

ErrorID SlovokiaXYGridAdjustmentTransformer::Init(const char* folder)
{
    Cleanup();
    ErrorID result = 0;
    for (int i = 0; i < 2; ++i)
    {
        m_paths[i] = CountryXYGrids::PathOf(folder, kFiles[i]);
        result = CountryXYGrids::OpenGrid(CountryXYGrids::Kind::Binary, m_paths[i], m_grids[i]);
        if (result != 0)
            return result;
    }
    return result;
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
