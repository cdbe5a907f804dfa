#include "CountryXYGrids.h"

#include <geoshift/grids/Belgium72XYGridAdjustmentTransformer.h>
#include <new>

namespace Geoshift
{
namespace
{
constexpr const char* kFiles[2] = {"Belgium72_dEast.grd", "Belgium72_dNorth.grd"};
} // namespace

Belgium72XYGridAdjustmentTransformer::Belgium72XYGridAdjustmentTransformer(
    const Belgium72XYGridAdjustmentTransformer& other)
    : GridFileXYGridAdjustmentTransformer(other)
{
    m_paths[0] = other.m_paths[0];
    m_paths[1] = other.m_paths[1];
    CopyGrids(other);
}

Belgium72XYGridAdjustmentTransformer&
Belgium72XYGridAdjustmentTransformer::operator=(const Belgium72XYGridAdjustmentTransformer& other)
{
    if (this == &other)
        return *this;
    GridFileXYGridAdjustmentTransformer::operator=(other);
    m_paths[0] = other.m_paths[0];
    m_paths[1] = other.m_paths[1];
    CopyGrids(other);
    return *this;
}

Belgium72XYGridAdjustmentTransformer::~Belgium72XYGridAdjustmentTransformer()
{
    Cleanup();
}

void Belgium72XYGridAdjustmentTransformer::Cleanup()
{
    CountryXYGrids::Free(m_grids, 2);
}

void Belgium72XYGridAdjustmentTransformer::CopyGrids(const Belgium72XYGridAdjustmentTransformer& other)
{
    CountryXYGrids::Copy(m_grids, other.m_grids, 2);
}

GridToGridTransformer* Belgium72XYGridAdjustmentTransformer::Clone() const
{
    return new (std::nothrow) Belgium72XYGridAdjustmentTransformer(*this);
}

String Belgium72XYGridAdjustmentTransformer::GetGridName() const
{
    return String(L"Belgium xyGridLb72");
}

void Belgium72XYGridAdjustmentTransformer::GetGridFilePaths(StringList& paths) const
{
    CountryXYGrids::AppendPaths(m_paths, 2, paths);
}

ErrorID Belgium72XYGridAdjustmentTransformer::GetOffsets(double x, double y, double& dE, double& dN)
{
    return CountryXYGrids::PairOffsets(m_grids[0], m_grids[1], GIM_QUADRATIC, x, y, dE, dN, m_x_error,
                                       m_y_error);
}

ErrorID Belgium72XYGridAdjustmentTransformer::Init(const char* folder)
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

ErrorID Belgium72XYGridAdjustmentTransformer::Adjust(double sign, double x, double y, double z, double& outX,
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

ErrorID Belgium72XYGridAdjustmentTransformer::Transform(double x, double y, double z, bool, double& outX,
                                                        double& outY, double& outZ,
                                                        IntermediateValues* values)
{
    return Adjust(1.0, x, y, z, outX, outY, outZ, values, "Belgium72XYGridAdjustmentTransformer::Transform");
}

ErrorID Belgium72XYGridAdjustmentTransformer::InverseTransform(double x, double y, double z, bool,
                                                               double& outX, double& outY, double& outZ,
                                                               IntermediateValues* values)
{
    return Adjust(-1.0, x, y, z, outX, outY, outZ, values,
                  "Belgium72XYGridAdjustmentTransformer::InverseTransform");
}
} // namespace Geoshift
