#include "CountryXYGrids.h"

#include <cstring>
#include <geoshift/grids/CzechXYGridAdjustmentTransformer.h>
#include <new>

namespace Geoshift
{
namespace
{
constexpr const char* kFiles[2] = {"CzechJtskGrid_dx.grd", "CzechJtskGrid_dy.grd"};
constexpr const char* kFiles1710[2] = {"CzechJtskGrid1710_dx.GRD", "CzechJtskGrid1710_dy.GRD"};
} // namespace

void CzechXYGridAdjustmentTransformer::KrovakModifiedCorrection(double Y, double X, double& dY, double& dX)
{
    constexpr double C1 = 0.02946529277, C2 = 0.02515965696, C3 = 1.193845912e-07, C4 = -4.668270147e-07,
                     C5 = 9.233980362e-12, C6 = 1.523735715e-12, C7 = 1.696780024e-18, C8 = 4.408314235e-18,
                     C9 = -8.331083518e-24, C10 = -3.689471323e-24;
    const double yr = Y - 654000.0;
    const double xr = X - 1089000.0;
    const double x2 = xr * xr, y2 = yr * yr;
    dX = C1 + C3 * xr - C4 * yr - 2.0 * C6 * xr * yr + C5 * (x2 - y2) + C7 * xr * (x2 - 3.0 * y2) -
         C8 * yr * (3.0 * x2 - y2) + 4.0 * C9 * xr * yr * (x2 - y2) +
         C10 * (x2 * x2 + y2 * y2 - 6.0 * x2 * y2);
    dY = C2 + C3 * yr + C4 * xr + 2.0 * C5 * xr * yr + C6 * (x2 - y2) + C8 * xr * (x2 - 3.0 * y2) +
         C7 * yr * (3.0 * x2 - y2) - 4.0 * C10 * xr * yr * (x2 - y2) +
         C9 * (x2 * x2 + y2 * y2 - 6.0 * x2 * y2);
}

CzechXYGridAdjustmentTransformer::CzechXYGridAdjustmentTransformer(
    const CzechXYGridAdjustmentTransformer& other) = default;

CzechXYGridAdjustmentTransformer&
CzechXYGridAdjustmentTransformer::operator=(const CzechXYGridAdjustmentTransformer& other) = default;

CzechXYGridAdjustmentTransformer::~CzechXYGridAdjustmentTransformer() = default;

void CzechXYGridAdjustmentTransformer::Cleanup()
{
    m_files.Free();
}

void CzechXYGridAdjustmentTransformer::CopyGrids(const CzechXYGridAdjustmentTransformer& other)
{
    m_files = other.m_files;
}

GridToGridTransformer* CzechXYGridAdjustmentTransformer::Clone() const
{
    return new (std::nothrow) CzechXYGridAdjustmentTransformer(*this);
}

String CzechXYGridAdjustmentTransformer::GetGridName() const
{
    return String(L"Czech JTSK");
}

void CzechXYGridAdjustmentTransformer::GetGridFilePaths(StringList& paths) const
{
    m_files.AppendPaths(paths);
}

ErrorID CzechXYGridAdjustmentTransformer::GetOffsets(double x, double y, double& dE, double& dN)
{
    return CountryXYGrids::PairOffsets(m_files.Grid(0), m_files.Grid(1), GIM_BICUBIC, x, y, dE, dN, m_x_error,
                                       m_y_error);
}

ErrorID CzechXYGridAdjustmentTransformer::Init(const char* folder, const char* coordinateSystem)
{
    const bool variant1710 = coordinateSystem != nullptr && std::strstr(coordinateSystem, "1710") != nullptr;
    const char* const* files = variant1710 ? kFiles1710 : kFiles;
    return m_files.Open(folder, files, CountryGridFiles::Reader::Binary);
}

ErrorID CzechXYGridAdjustmentTransformer::Adjust(double sign, double x, double y, double z, double& outX,
                                                 double& outY, double& outZ, IntermediateValues* values,
                                                 const char* where)
{
    ClearErrors();
    const ErrorID finite = CheckFinite(x, y, z, where);
    if (finite != 0)
        return finite;
    double cY = 0.0, cX = 0.0;
    KrovakModifiedCorrection(x, y, cY, cX);
    const double u = x - sign * cY;
    const double v = y - sign * cX;
    double dE = 0.0, dN = 0.0;
    const ErrorID result = GetOffsets(u, v, dE, dN);
    CountryXYGrids::Report(values, GetGridName(), m_x_error, m_y_error);
    outX = u - sign * dE;
    outY = v - sign * dN;
    outZ = z;
    return result;
}

ErrorID CzechXYGridAdjustmentTransformer::Transform(double x, double y, double z, bool, double& outX,
                                                    double& outY, double& outZ, IntermediateValues* values)
{
    return Adjust(1.0, x, y, z, outX, outY, outZ, values, "CzechXYGridAdjustmentTransformer::Transform");
}

ErrorID CzechXYGridAdjustmentTransformer::InverseTransform(double x, double y, double z, bool, double& outX,
                                                           double& outY, double& outZ,
                                                           IntermediateValues* values)
{
    return Adjust(-1.0, x, y, z, outX, outY, outZ, values,
                  "CzechXYGridAdjustmentTransformer::InverseTransform");
}
} // namespace Geoshift
