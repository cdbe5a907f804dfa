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
    const Belgium72XYGridAdjustmentTransformer& other) = default;

Belgium72XYGridAdjustmentTransformer&
Belgium72XYGridAdjustmentTransformer::operator=(const Belgium72XYGridAdjustmentTransformer& other) = default;

Belgium72XYGridAdjustmentTransformer::~Belgium72XYGridAdjustmentTransformer() = default;

void Belgium72XYGridAdjustmentTransformer::Cleanup()
{
    m_files.Free();
}

void Belgium72XYGridAdjustmentTransformer::CopyGrids(const Belgium72XYGridAdjustmentTransformer& other)
{
    m_files = other.m_files;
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
    m_files.AppendPaths(paths);
}

ErrorID Belgium72XYGridAdjustmentTransformer::GetOffsets(double x, double y, double& dE, double& dN)
{
    return CountryXYGrids::PairOffsets(m_files.Grid(0), m_files.Grid(1), GIM_QUADRATIC, x, y, dE, dN,
                                       m_x_error, m_y_error);
}

ErrorID Belgium72XYGridAdjustmentTransformer::Init(const char* folder)
{
    return m_files.Open(folder, kFiles, CountryGridFiles::Reader::Binary);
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
