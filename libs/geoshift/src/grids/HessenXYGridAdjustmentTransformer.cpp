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
    const HessenXYGridAdjustmentTransformer& other)
    : XYGridAdjustmentTransformer(other)
{
    m_paths[0] = other.m_paths[0];
    m_paths[1] = other.m_paths[1];
    CopyGrids(other);
}

HessenXYGridAdjustmentTransformer&
HessenXYGridAdjustmentTransformer::operator=(const HessenXYGridAdjustmentTransformer& other)
{
    if (this == &other)
        return *this;
    XYGridAdjustmentTransformer::operator=(other);
    m_paths[0] = other.m_paths[0];
    m_paths[1] = other.m_paths[1];
    CopyGrids(other);
    return *this;
}

HessenXYGridAdjustmentTransformer::~HessenXYGridAdjustmentTransformer()
{
    Cleanup();
}

void HessenXYGridAdjustmentTransformer::Cleanup()
{
    CountryXYGrids::Free(m_grids, 2);
}

void HessenXYGridAdjustmentTransformer::CopyGrids(const HessenXYGridAdjustmentTransformer& other)
{
    CountryXYGrids::Copy(m_grids, other.m_grids, 2);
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
    CountryXYGrids::AppendPaths(m_paths, 2, paths);
}

ErrorID HessenXYGridAdjustmentTransformer::GetOffsets(double x, double y, double& dE, double& dN)
{
    return CountryXYGrids::PairOffsets(m_grids[0], m_grids[1], GIM_QUADRATIC, x, y, dE, dN, m_x_error,
                                       m_y_error);
}

ErrorID HessenXYGridAdjustmentTransformer::Init(const char* folder)
{
    Cleanup();
    m_paths[0] = CountryXYGrids::PathOf(folder, kFiles[0]);
    m_paths[1] = CountryXYGrids::PathOf(folder, kFiles[1]);
    ErrorID result = 0;
    for (int i = 0; i < 2; ++i)
    {
        result = CountryXYGrids::OpenGrid(CountryXYGrids::Kind::ByFile, m_paths[i], m_grids[i]);
        if (result != 0)
            return result;
    }
    return result;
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
