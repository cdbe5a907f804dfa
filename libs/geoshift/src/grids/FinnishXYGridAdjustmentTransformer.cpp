#include "CountryXYGrids.h"

#include <cmath>
#include <geoshift/grids/FinnishXYGridAdjustmentTransformer.h>
#include <geoshift/legacy/LegacyRecords.h>
#include <new>

namespace Geoshift
{
namespace
{
constexpr int kYKJ = 3;
constexpr double kE2 = 0.006722670022333322;
constexpr double kA1 = 6367654.500057585;
constexpr double kInverseA1 = 1.5704369638631566e-07;
constexpr double kForward[4] = {0.0008412759910095733, 7.673066862841019e-07, 1.2129122957737128e-09,
                                2.485082278782658e-12};
constexpr double kInverse[4] = {0.0008412763388186023, 5.956192977992212e-08, 1.6948520876295087e-10,
                                2.2047389640659688e-13};
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kGuess = 3000000.0;
// A point outside the correction grids.
constexpr ErrorID kOutsideGrid = 65;

} // namespace

FinnishXYGridAdjustmentTransformer::FinnishXYGridAdjustmentTransformer(const String& zoneName,
                                                                       bool northGrids)
    : m_zoneName(zoneName), m_northGrids(northGrids)
{
}

FinnishXYGridAdjustmentTransformer::FinnishXYGridAdjustmentTransformer(
    const FinnishXYGridAdjustmentTransformer& other)
    : GridFileXYGridAdjustmentTransformer(other), m_zoneName(other.m_zoneName),
      m_northGrids(other.m_northGrids), m_eastPath(other.m_eastPath), m_northPath(other.m_northPath)
{
    CopyGrids(other);
}

FinnishXYGridAdjustmentTransformer&
FinnishXYGridAdjustmentTransformer::operator=(const FinnishXYGridAdjustmentTransformer& other)
{
    if (this == &other)
        return *this;
    GridFileXYGridAdjustmentTransformer::operator=(other);
    m_zoneName = other.m_zoneName;
    m_northGrids = other.m_northGrids;
    m_eastPath = other.m_eastPath;
    m_northPath = other.m_northPath;
    CopyGrids(other);
    return *this;
}

FinnishXYGridAdjustmentTransformer::~FinnishXYGridAdjustmentTransformer()
{
    Cleanup();
}

void FinnishXYGridAdjustmentTransformer::Cleanup()
{
    delete m_eastGrid;
    delete m_northGrid;
    m_eastGrid = m_northGrid = nullptr;
}

void FinnishXYGridAdjustmentTransformer::CopyGrids(const FinnishXYGridAdjustmentTransformer& other)
{
    Cleanup();
    m_eastGrid = GridFile::CloneGrid(other.m_eastGrid);
    m_northGrid = GridFile::CloneGrid(other.m_northGrid);
}

GridToGridTransformer* FinnishXYGridAdjustmentTransformer::Clone() const
{
    return new (std::nothrow) FinnishXYGridAdjustmentTransformer(*this);
}

String FinnishXYGridAdjustmentTransformer::GetGridName() const
{
    return String(L"Finland YKJ");
}

void FinnishXYGridAdjustmentTransformer::GetGridFilePaths(StringList& paths) const
{
    const std::string both[2] = {m_eastPath, m_northPath};
    CountryXYGrids::AppendPaths(both, 2, paths);
}

ErrorID FinnishXYGridAdjustmentTransformer::Init(const char* folder)
{
    Cleanup();
    m_eastPath = CountryXYGrids::PathOf(folder, m_northGrids ? "YKJN_dEast.grd" : "YKJS_dEast.grd");
    ErrorID result = CountryXYGrids::OpenGrid(CountryXYGrids::Kind::Binary, m_eastPath, m_eastGrid);
    if (result != 0)
        return result;
    m_northPath = CountryXYGrids::PathOf(folder, m_northGrids ? "YKJN_dNorth.grd" : "YKJS_dNorth.grd");
    return CountryXYGrids::OpenGrid(CountryXYGrids::Kind::Binary, m_northPath, m_northGrid);
}

int FinnishXYGridAdjustmentTransformer::setKkjZone() const
{
    if (m_zoneName.IsEmpty())
        return kYKJ;
    const wchar_t last = m_zoneName.c_str()[m_zoneName.Length() - 1];
    if (last == L'0' || last == L'1' || last == L'2' || last == L'4' || last == L'5')
        return last - L'0';
    return kYKJ;
}

void FinnishXYGridAdjustmentTransformer::KkjZoneConstants(int zone, double& centralMeridian,
                                                          double& falseEasting)
{
    centralMeridian = (18.0 + 3.0 * zone) * kRadiansPerDegree;
    falseEasting = zone * 1000000.0 + 500000.0;
}

void FinnishXYGridAdjustmentTransformer::KkjGeodeticToGrid(double latitude, double longitude, int zone,
                                                           double& northing, double& easting)
{
    double lambda0 = 0.0, falseEasting = 0.0;
    KkjZoneConstants(zone, lambda0, falseEasting);
    const double e = std::sqrt(kE2);
    const double t = std::tan(latitude);
    const double s = std::sin(latitude);
    const double Q = std::log(t + std::sqrt(t * t + 1.0)) - e * 0.5 * std::log((1.0 + e * s) / (1.0 - e * s));
    const double beta = std::atan(std::sinh(Q));
    const double w = std::cos(beta) * std::sin(longitude - lambda0);
    const double etaP = 0.5 * std::log((1.0 + w) / (1.0 - w));
    const double xiP = ArcSineByTangent(std::sin(beta) * std::cosh(etaP));
    double xi = xiP, eta = etaP;
    for (int k = 1; k <= 4; ++k)
    {
        xi += kForward[k - 1] * std::sin(2.0 * k * xiP) * std::cosh(2.0 * k * etaP);
        eta += kForward[k - 1] * std::cos(2.0 * k * xiP) * std::sinh(2.0 * k * etaP);
    }
    northing = kA1 * xi;
    easting = kA1 * eta + falseEasting;
}

void FinnishXYGridAdjustmentTransformer::KkjGridToGeodetic(double northing, double easting, int zone,
                                                           int iterations, double& latitude,
                                                           double& longitude)
{
    double lambda0 = 0.0, falseEasting = 0.0;
    KkjZoneConstants(zone, lambda0, falseEasting);
    const double e = std::sqrt(kE2);
    const double xi = northing * kInverseA1;
    const double eta = (easting - falseEasting) * kInverseA1;
    double xiP = xi, etaP = eta;
    for (int k = 1; k <= 4; ++k)
    {
        xiP -= kInverse[k - 1] * std::sin(2.0 * k * xi) * std::cosh(2.0 * k * eta);
        etaP -= kInverse[k - 1] * std::cos(2.0 * k * xi) * std::sinh(2.0 * k * eta);
    }
    const double beta = ArcSineByTangent(std::sin(xiP) / std::cosh(etaP));
    const double l = ArcSineByTangent(std::tanh(etaP) / std::cos(beta));
    const double Q = std::asinh(std::tan(beta));
    double Qp = Q + e * std::atanh(e * std::tanh(Q));
    const int passes = iterations < 1 ? 1 : iterations > 5 ? 5 : iterations;
    for (int i = 0; i < passes; ++i)
        Qp = Q + e * std::atanh(e * std::tanh(Qp));
    latitude = std::atan(std::sinh(Qp));
    longitude = lambda0 + l;
}

ErrorID FinnishXYGridAdjustmentTransformer::Transform(double x, double y, double z, bool, double& outX,
                                                      double& outY, double& outZ, IntermediateValues* values)
{
    ClearErrors();
    const ErrorID finite = CheckFinite(x, y, z, "FinnishXYGridAdjustmentTransformer::Transform");
    if (finite != 0)
        return finite;
    double dE = 0.0, dN = 0.0;
    const ErrorID result = CountryXYGrids::PairOffsets(m_eastGrid, m_northGrid, GIM_QUADRATIC, x, y, dE, dN,
                                                       m_x_error, m_y_error);
    CountryXYGrids::Report(values, GetGridName(), m_x_error, m_y_error);
    double e = x + dE;
    double n = y + dN;
    const int zone = setKkjZone();
    if (zone != kYKJ)
    {
        double latitude = 0.0, longitude = 0.0;
        KkjGridToGeodetic(n, e, kYKJ, 5, latitude, longitude);
        KkjGeodeticToGrid(latitude, longitude, zone, n, e);
    }
    outX = e;
    outY = n;
    outZ = z;
    return result;
}

ErrorID FinnishXYGridAdjustmentTransformer::InverseTransform(double x, double y, double z, bool, double& outX,
                                                             double& outY, double& outZ,
                                                             IntermediateValues* values)
{
    ClearErrors();
    const ErrorID finite = CheckFinite(x, y, z, "FinnishXYGridAdjustmentTransformer::InverseTransform");
    if (finite != 0)
        return finite;
    double e = x, n = y;
    const int zone = setKkjZone();
    if (zone != kYKJ)
    {
        double latitude = 0.0, longitude = 0.0;
        KkjGridToGeodetic(n, e, zone, 5, latitude, longitude);
        KkjGeodeticToGrid(latitude, longitude, kYKJ, n, e);
    }
    // Without its grids, or outside them, the inverse has no corrections to
    // remove: that is a failure, as it is for the forward step, not a result.
    // The outputs hold the uncorrected point either way, as the forward
    // step leaves them.
    outX = e;
    outY = n;
    outZ = z;
    if (m_eastGrid == nullptr || m_northGrid == nullptr)
    {
        m_x_error = m_y_error = true;
        CountryXYGrids::Report(values, GetGridName(), m_x_error, m_y_error);
        return CountryXYGrids::kErrNoGrid;
    }
    double dE = 0.0, dN = 0.0;
    compute_reverse_deltas_from_grid(m_eastGrid, m_northGrid, n, e, kGuess, &dE, &dN, nullptr, nullptr);
    // The search above gives 0 where a grid has no value, so whether the
    // corrected point lies inside both grids is asked here.
    double unused = 0.0;
    m_x_error = m_eastGrid->InterpolateQuadratic(e - dE, n - dN, unused) != 0;
    m_y_error = m_northGrid->InterpolateQuadratic(e - dE, n - dN, unused) != 0;
    CountryXYGrids::Report(values, GetGridName(), m_x_error, m_y_error);
    if (m_x_error || m_y_error)
        return ErrorString(kOutsideGrid, String(L"FinnishXYGridAdjustmentTransformer::InverseTransform"));
    outX = e - dE;
    outY = n - dN;
    return 0;
}
} // namespace Geoshift
