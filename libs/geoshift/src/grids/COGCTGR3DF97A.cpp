#include <cmath>
#include <geoshift/grids/COGCTGR3DF97A.h>

namespace
{
// GRS80, the ellipsoid the grid is laid out on.
constexpr double kGRS80A = 6378137.0;
constexpr double kGRS80F = 0.003352810681182319;
constexpr double kTolerance = 0.0005;
constexpr int kMaxPasses = 100;

int32_t Int32At(const unsigned char* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

struct Node
{
    double t[3];
};

bool ReadNode(COGCTGR3DF97AGridFile& grid, int32_t row, int32_t column, Node& node)
{
    unsigned char bytes[COGCTGR3DF97AGridFile::kRecordLength];
    if (!grid.GetRecord(row, column, bytes, sizeof bytes))
        return false;
    for (int k = 0; k < 3; ++k)
        node.t[k] = Int32At(bytes + 4 * k);
    return true;
}
} // namespace

void COGCTGR3DF97A::XYZtoLGH(double X, double Y, double Z, double* latitude, double* longitude,
                             double* height, double a, double f)
{
    const double e2 = (2.0 - f) * f;
    const double lambda = std::atan2(Y, X);
    const double p2 = X * X + Y * Y;
    if (std::fabs(Z) <= kTolerance)
    {
        *latitude = 0.0;
        *longitude = lambda;
        *height = std::sqrt(p2) - a;
        return;
    }
    double z = Z;
    for (int pass = 0; pass < kMaxPasses; ++pass)
    {
        const double s = z / std::sqrt(z * z + p2);
        const double next = Z + e2 * a * s / std::sqrt(1.0 - e2 * s * s);
        // Not-a-number stops the iteration too.
        if (!(std::fabs(next - z) >= kTolerance))
            break;
        z = next;
    }
    const double s = z / std::sqrt(z * z + p2);
    *latitude = std::atan2(s, std::sqrt(1.0 - s * s));
    *longitude = lambda;
    *height = z / s - a / std::sqrt(1.0 - e2 * s * s);
}

void COGCTGR3DF97A::LGHtoXYZ(double latitude, double longitude, double height, double* X, double* Y,
                             double* Z, double a, double f)
{
    const double e2 = (2.0 - f) * f;
    const double s = std::sin(latitude);
    const double n = a / std::sqrt(1.0 - e2 * s * s);
    *X = (n + height) * std::cos(latitude) * std::cos(longitude);
    *Y = (n + height) * std::cos(latitude) * std::sin(longitude);
    *Z = ((1.0 - e2) * n + height) * s;
}

bool COGCTGR3DF97A::Translation(double X, double Y, double Z, double& tX, double& tY, double& tZ)
{
    const WKSGridHeader& h = *m_grid.GetHeader();
    if (m_grid.GetRowCount() < 2 || m_grid.GetColumnCount() < 2)
        return false;
    double phi, lambda, height;
    XYZtoLGH(X, Y, Z, &phi, &lambda, &height, kGRS80A, kGRS80F);
    // Written so that not-a-number is outside as well.
    if (!(lambda >= h.west && lambda < h.east && phi >= h.south && phi < h.north))
        return false;

    const double dPhi = (h.north - h.south) / (h.latitudeNodes - 1);
    const double dLambda = (h.east - h.west) / (h.longitudeNodes - 1);
    const int32_t i = static_cast<int32_t>(std::trunc((phi - h.south) / dPhi));
    const int32_t row = h.latitudeNodes - i - 1;
    const int32_t column = static_cast<int32_t>(std::trunc((lambda - h.west) / dLambda));

    Node sw, nw, se, ne;
    if (!ReadNode(m_grid, row, column, sw) || !ReadNode(m_grid, row - 1, column, nw) ||
        !ReadNode(m_grid, row, column + 1, se) || !ReadNode(m_grid, row - 1, column + 1, ne))
        return false;

    const double v = (phi - (h.north - row * dPhi)) / dPhi;
    const double u = (lambda - (h.west + column * dLambda)) / dLambda;
    double t[3];
    for (int k = 0; k < 3; ++k)
        t[k] = (((1.0 - v) * sw.t[k] + v * nw.t[k]) * (1.0 - u) + ((1.0 - v) * se.t[k] + v * ne.t[k]) * u) *
               0.001;
    tX = t[0];
    tY = t[1];
    tZ = t[2];
    return true;
}

bool COGCTGR3DF97A::XYZNTFtoXYZRGF93(double X, double Y, double Z, double* Xout, double* Yout, double* Zout)
{
    if (Xout == nullptr || Yout == nullptr || Zout == nullptr)
        return false;
    double tX, tY, tZ;
    if (!Translation(X - 168.0, Y - 60.0, Z + 320.0, tX, tY, tZ))
        return false;
    *Xout = X + tX;
    *Yout = Y + tY;
    *Zout = Z + tZ;
    return true;
}

bool COGCTGR3DF97A::XYZRGF93toXYZNTF(double X, double Y, double Z, double* Xout, double* Yout, double* Zout)
{
    if (Xout == nullptr || Yout == nullptr || Zout == nullptr)
        return false;
    double tX, tY, tZ;
    if (!Translation(X, Y, Z, tX, tY, tZ))
        return false;
    *Xout = X - tX;
    *Yout = Y - tY;
    *Zout = Z - tZ;
    return true;
}
