#include "CountryXYGrids.h"

#include <cmath>
#include <geoshift/grids/RomanianXYGridAdjustmentTransformer.h>
#include <new>

namespace Geoshift
{
namespace
{
constexpr double kArcSecondsToRadians = 4.84813681109536e-06;

struct Parameters
{
    const char* files[2];
    double forward[4]; // t1, t2, scale ppm, rotation arc-seconds
    double area[4];    // first min, max; second min, max
    double inverse[4];
};

constexpr Parameters kStereo70 = {
    {"Romanian_Stereo70_dEast.grd", "Romanian_Stereo70_dNorth.grd"},
    {119.7358, 31.8051, 0.11559991, -0.22739706},
    {213634.564, 785634.564, 109783.04, 890783.04},
    {-119.7358, -31.8051, -0.11559991, 0.22739706},
};
constexpr Parameters kStereo30 = {
    {"Romanian_Stereo30_dEast.grd", "Romanian_Stereo30_dNorth.grd"},
    {-32701.361, 13962.1632, 13.97707176, -1006.26886396},
    {316183.296, 358183.296, 532461.497, 576461.497},
    {32768.6284, -13802.2702, -13.97689927, 1006.26886393},
};
} // namespace

RomanianXYGridAdjustmentTransformer::RomanianXYGridAdjustmentTransformer(
    const RomanianXYGridAdjustmentTransformer& other) = default;

RomanianXYGridAdjustmentTransformer&
RomanianXYGridAdjustmentTransformer::operator=(const RomanianXYGridAdjustmentTransformer& other) = default;

RomanianXYGridAdjustmentTransformer::~RomanianXYGridAdjustmentTransformer() = default;

void RomanianXYGridAdjustmentTransformer::Cleanup()
{
    m_files.Free();
}

void RomanianXYGridAdjustmentTransformer::CopyGrids(const RomanianXYGridAdjustmentTransformer& other)
{
    m_files = other.m_files;
}

GridToGridTransformer* RomanianXYGridAdjustmentTransformer::Clone() const
{
    return new (std::nothrow) RomanianXYGridAdjustmentTransformer(*this);
}

String RomanianXYGridAdjustmentTransformer::GetGridName() const
{
    return String(L"Romanian");
}

void RomanianXYGridAdjustmentTransformer::GetGridFilePaths(StringList& paths) const
{
    m_files.AppendPaths(paths);
}

ErrorID RomanianXYGridAdjustmentTransformer::Init(RomanianGridType type, const char* folder)
{
    Cleanup();
    m_type = type;
    const Parameters& p = type == RGT_STEREO70 ? kStereo70 : kStereo30;
    m_t1 = p.forward[0];
    m_t2 = p.forward[1];
    m_scale = p.forward[2];
    m_rotation = p.forward[3];
    m_min1 = p.area[0];
    m_max1 = p.area[1];
    m_min2 = p.area[2];
    m_max2 = p.area[3];
    m_inverseT1 = p.inverse[0];
    m_inverseT2 = p.inverse[1];
    m_inverseScale = p.inverse[2];
    m_inverseRotation = p.inverse[3];
    return m_files.Open(folder, p.files, CountryGridFiles::Reader::ByFile);
}

ErrorID RomanianXYGridAdjustmentTransformer::GetShiftedXandY(bool forward, double x, double y, double& outX,
                                                             double& outY)
{
    outX = x;
    outY = y;
    if (!m_files.Loaded())
    {
        m_x_error = m_y_error = true;
        return CountryXYGrids::kErrNoGrid;
    }
    const double u = 1.0 + (forward ? m_scale : m_inverseScale) * 1e-06;
    const double theta = (forward ? m_rotation : m_inverseRotation) * kArcSecondsToRadians;
    const double x1 = (forward ? m_t1 : m_inverseT1) + u * (std::cos(theta) * x - std::sin(theta) * y);
    const double y1 = (forward ? m_t2 : m_inverseT2) + u * (std::sin(theta) * x + std::cos(theta) * y);
    double g1 = 0.0, g2 = 0.0;
    const ErrorID result = CountryXYGrids::PairOffsets(m_files.Grid(0), m_files.Grid(1), GIM_BICUBIC, x1, y1,
                                                       g1, g2, m_x_error, m_y_error);
    const double sign = forward ? 1.0 : -1.0;
    outX = x1 + sign * g1;
    outY = y1 + sign * g2;
    return result;
}

ErrorID RomanianXYGridAdjustmentTransformer::Adjust(bool forward, double x, double y, double z, double& outX,
                                                    double& outY, double& outZ, IntermediateValues* values,
                                                    const char* where)
{
    ClearErrors();
    const ErrorID finite = CheckFinite(x, y, z, where);
    if (finite != 0)
        return finite;
    double x1 = x, y1 = y;
    const ErrorID result = GetShiftedXandY(forward, x, y, x1, y1);
    CountryXYGrids::Report(values, GetGridName(), m_x_error, m_y_error);
    // Checked after the report: only the object's flags show it.
    if (forward && !(x1 > m_min1 && x1 < m_max1 && y1 > m_min2 && y1 < m_max2))
        m_x_error = m_y_error = true;
    outX = x1;
    outY = y1;
    outZ = z;
    return result;
}

ErrorID RomanianXYGridAdjustmentTransformer::Transform(double x, double y, double z, bool, double& outX,
                                                       double& outY, double& outZ, IntermediateValues* values)
{
    return Adjust(true, x, y, z, outX, outY, outZ, values, "RomanianXYGridAdjustmentTransformer::Transform");
}

ErrorID RomanianXYGridAdjustmentTransformer::InverseTransform(double x, double y, double z, bool,
                                                              double& outX, double& outY, double& outZ,
                                                              IntermediateValues* values)
{
    return Adjust(false, x, y, z, outX, outY, outZ, values,
                  "RomanianXYGridAdjustmentTransformer::InverseTransform");
}
} // namespace Geoshift
