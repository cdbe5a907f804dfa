#include <algorithm>
#include <array>
#include <basekit/Geometry.h>
#include <cmath>
#include <cstring>
#include <geoshift/engine/GeoshiftService.h>
#include <geoshift/localization/Alignlist.h>
#include <strings.h>

namespace Geoshift
{
namespace
{
constexpr ErrorID kErrNoService = 20;
// The pairs cannot define a solution.
constexpr ErrorID kErrDegenerate = 85;

// The latitude step that finds the meridian direction at a single pair:
// 0.0002 degrees on the North American datums, 2 arc-seconds elsewhere.
constexpr double kNorthStepNorthAmerica = 3.490658503988659e-06;
constexpr double kNorthStepOther = 9.69627362219072e-06;

// Costs at or below this count as an exact fit.
constexpr double kCostFloor = 0.000001;
constexpr int kMaxRefinementTrials = 10000;

bool IsMissing(double z)
{
    return std::fabs(z - LOCALIZATION_MISSING_VALUE) < 0.000001;
}

bool UseFlag(char flag)
{
    return flag != 'N';
}

typedef std::array<double, 4> Plane; // nx, ny, nz, d

// Sum of the absolute elevation residuals of a plane over points (x, y, dz).
double PlaneCost(const std::vector<Point>& points, const Plane& plane)
{
    double cost = 0.0;
    for (const Point& p : points)
        cost += std::fabs(-(plane[0] * p.x + plane[1] * p.y + plane[3]) / plane[2] - p.z);
    return cost;
}

struct PointPair
{
    Point raw;
    Point local;
};

void MakeHorizontalMatrices(double c, double s, double tx, double ty, Matrix4x4& rawToLocal,
                            Matrix4x4& localToRaw)
{
    rawToLocal.identity();
    rawToLocal[0][0] = c;
    rawToLocal[0][1] = -s;
    rawToLocal[0][3] = tx;
    rawToLocal[1][0] = s;
    rawToLocal[1][1] = c;
    rawToLocal[1][3] = ty;
    localToRaw = rawToLocal.invert();
}
} // namespace

// ---------------------------------------------------------------- Alignitem

Alignitem::Alignitem()
    : m_dLatitude(LOCALIZATION_MISSING_VALUE), m_dLongitude(LOCALIZATION_MISSING_VALUE),
      m_dEllipsoidHeight(LOCALIZATION_MISSING_VALUE), m_dGeoidSeparation(0.0), m_rawPoint(0.0, 0.0, 0.0),
      m_localPoint(0.0, 0.0, 0.0), m_dHRMS(0.0), m_dVRMS(0.0), m_cUseHorizontal('Y'), m_cUseVertical('Y')
{
}

Alignitem::Alignitem(const Alignitem& other) = default;

Alignitem& Alignitem::operator=(const Alignitem& other)
{
    if (this != &other)
    {
        m_dLatitude = other.m_dLatitude;
        m_dLongitude = other.m_dLongitude;
        m_dEllipsoidHeight = other.m_dEllipsoidHeight;
        m_dGeoidSeparation = other.m_dGeoidSeparation;
        m_rawPoint = other.m_rawPoint;
        m_localPoint = other.m_localPoint;
        m_dHRMS = other.m_dHRMS;
        m_dVRMS = other.m_dVRMS;
        m_cUseHorizontal = other.m_cUseHorizontal;
        m_cUseVertical = other.m_cUseVertical;
        m_name = other.m_name;
        m_description = other.m_description;
        m_geoidNote = other.m_geoidNote;
    }
    return *this;
}

Alignitem::~Alignitem() = default;

void Alignitem::Adjust(const Point& d)
{
    m_rawPoint += d;
}

void Alignitem::Toggle()
{
    const bool h = UseFlag(m_cUseHorizontal);
    const bool v = UseFlag(m_cUseVertical);
    bool nextH = true, nextV = true;
    if (h && v)
        nextH = false; // (Y, Y) -> (N, Y)
    else if (!h && v)
        nextV = false; // (N, Y) -> (Y, N)
    else if (h && !v)
        nextH = nextV = false; // (Y, N) -> (N, N)
    m_cUseHorizontal = nextH ? 'Y' : 'N';
    m_cUseVertical = nextV ? 'Y' : 'N';
}

bool operator==(const Alignitem& a, const Alignitem& b)
{
    return a.m_name == b.m_name;
}

bool operator<(const Alignitem& a, const Alignitem& b)
{
    return a.m_name < b.m_name;
}

// ---------------------------------------------------------------- Alignlist

Alignlist::Alignlist()
    : m_dFitRotation(0.0), m_dFitTranslationX(0.0), m_dFitTranslationY(0.0), m_dFitA(1.0), m_dFitB(0.0),
      m_dPlaneNX(0.0), m_dPlaneNY(0.0), m_dPlaneNZ(1.0), m_dPlaneD(0.0), m_rawToLocal(Matrix4x4::i),
      m_localToRaw(Matrix4x4::i), m_bEnteredParameters(false), m_dHorzOriginNorth(0.0),
      m_dHorzOriginEast(0.0), m_dHorzTranslationNorth(0.0), m_dHorzTranslationEast(0.0), m_dHorzRotation(0.0),
      m_dHorzScale(0.0), m_dVertOriginNorth(0.0), m_dVertOriginEast(0.0), m_dVertSlopeNorth(0.0),
      m_dVertSlopeEast(0.0), m_dVertTranslation(0.0), m_method(LOCALIZATION_METHOD_WITH_SCALE),
      m_bOnePointGeodeticNorth(false), m_bTwoPointFixedScale(false)
{
}

Alignlist::Alignlist(const Alignlist& other) : Alignlist()
{
    CriticalSectionLocker lock(other.m_lock);
    m_points = other.m_points;
    CopySolution(other);
}

Alignlist& Alignlist::operator=(const Alignlist& other)
{
    if (this == &other)
        return *this;
    // Copy out under the other list's lock, then in under ours, so that two
    // lists assigned to each other on two threads cannot deadlock.
    const Alignlist copy(other);
    CriticalSectionLocker lock(m_lock);
    m_points = copy.m_points;
    CopySolution(copy);
    return *this;
}

Alignlist::~Alignlist() = default;

void Alignlist::CopySolution(const Alignlist& other)
{
    m_dFitRotation = other.m_dFitRotation;
    m_dFitTranslationX = other.m_dFitTranslationX;
    m_dFitTranslationY = other.m_dFitTranslationY;
    m_dFitA = other.m_dFitA;
    m_dFitB = other.m_dFitB;
    m_dPlaneNX = other.m_dPlaneNX;
    m_dPlaneNY = other.m_dPlaneNY;
    m_dPlaneNZ = other.m_dPlaneNZ;
    m_dPlaneD = other.m_dPlaneD;
    m_rawToLocal = other.m_rawToLocal;
    m_localToRaw = other.m_localToRaw;
    m_bEnteredParameters = other.m_bEnteredParameters;
    m_dHorzOriginNorth = other.m_dHorzOriginNorth;
    m_dHorzOriginEast = other.m_dHorzOriginEast;
    m_dHorzTranslationNorth = other.m_dHorzTranslationNorth;
    m_dHorzTranslationEast = other.m_dHorzTranslationEast;
    m_dHorzRotation = other.m_dHorzRotation;
    m_dHorzScale = other.m_dHorzScale;
    m_dVertOriginNorth = other.m_dVertOriginNorth;
    m_dVertOriginEast = other.m_dVertOriginEast;
    m_dVertSlopeNorth = other.m_dVertSlopeNorth;
    m_dVertSlopeEast = other.m_dVertSlopeEast;
    m_dVertTranslation = other.m_dVertTranslation;
    m_method = other.m_method;
    m_bOnePointGeodeticNorth = other.m_bOnePointGeodeticNorth;
    m_bTwoPointFixedScale = other.m_bTwoPointFixedScale;
}

bool Alignlist::IsEmpty() const
{
    CriticalSectionLocker lock(m_lock);
    return m_points.empty() && !m_bEnteredParameters;
}

bool Alignlist::HasEnteredParameters() const
{
    return m_bEnteredParameters;
}

bool Alignlist::HasPoints() const
{
    return !m_points.empty();
}

void Alignlist::SetEnteredHorizontalParameters(double originNorth, double originEast, double translationNorth,
                                               double translationEast, double rotation, double scale)
{
    m_points.clear();
    ClearBestFitPlane();
    m_bEnteredParameters = true;
    m_dHorzOriginNorth = originNorth;
    m_dHorzOriginEast = originEast;
    m_dHorzTranslationNorth = translationNorth;
    m_dHorzTranslationEast = translationEast;
    m_dHorzRotation = rotation;
    m_dHorzScale = scale;
}

void Alignlist::SetEnteredVerticalParameters(double originNorth, double originEast, double slopeNorth,
                                             double slopeEast, double translation)
{
    m_points.clear();
    ClearBestFitPlane();
    m_bEnteredParameters = true;
    m_dVertOriginNorth = originNorth;
    m_dVertOriginEast = originEast;
    m_dVertSlopeNorth = slopeNorth;
    m_dVertSlopeEast = slopeEast;
    m_dVertTranslation = translation;
}

void Alignlist::GetEnteredHorizontalParameters(double& originNorth, double& originEast,
                                               double& translationNorth, double& translationEast,
                                               double& rotation, double& scale) const
{
    originNorth = m_dHorzOriginNorth;
    originEast = m_dHorzOriginEast;
    translationNorth = m_dHorzTranslationNorth;
    translationEast = m_dHorzTranslationEast;
    rotation = m_dHorzRotation;
    scale = m_dHorzScale;
}

void Alignlist::GetEnteredVerticalParameters(double& originNorth, double& originEast, double& slopeNorth,
                                             double& slopeEast, double& translation) const
{
    originNorth = m_dVertOriginNorth;
    originEast = m_dVertOriginEast;
    slopeNorth = m_dVertSlopeNorth;
    slopeEast = m_dVertSlopeEast;
    translation = m_dVertTranslation;
}

ErrorID Alignlist::ClearBestFitPlane()
{
    CriticalSectionLocker lock(m_lock);
    m_dFitA = 1.0;
    m_dFitB = 0.0;
    m_dFitRotation = 0.0;
    m_dFitTranslationX = 0.0;
    m_dFitTranslationY = 0.0;
    m_dPlaneNX = 0.0;
    m_dPlaneNY = 0.0;
    m_dPlaneNZ = 1.0;
    m_dPlaneD = 0.0;
    m_rawToLocal = Matrix4x4::i;
    m_localToRaw = Matrix4x4::i;
    return 0;
}

ErrorID Alignlist::Clear()
{
    CriticalSectionLocker lock(m_lock);
    *this = Alignlist();
    return 0;
}

ErrorID Alignlist::AdjustProjection(const Point& d)
{
    CriticalSectionLocker lock(m_lock);
    for (Alignitem& item : m_points)
        item.Adjust(d);
    return 0;
}

void Alignlist::Append(const Alignitem& item)
{
    CriticalSectionLocker lock(m_lock);
    m_points.push_back(item);
}

void Alignlist::Toggle(size_t index)
{
    CriticalSectionLocker lock(m_lock);
    if (index < m_points.size())
        m_points[index].Toggle();
}

void Alignlist::Delete(size_t index)
{
    CriticalSectionLocker lock(m_lock);
    if (index < m_points.size())
        m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(index));
}

bool Alignlist::GetScalePoint(Coord& c) const
{
    if (!m_points.empty())
    {
        c = Coord(m_points.front().m_localPoint.x, m_points.front().m_localPoint.y);
        return true;
    }
    if (m_bEnteredParameters)
    {
        c = Coord(m_dHorzOriginEast, m_dHorzOriginNorth);
        return true;
    }
    return false;
}

double Alignlist::ComputeProjectBias() const
{
    CriticalSectionLocker lock(m_lock);
    const Coord a = m_rawToLocal * Coord(1000.0, 1000.0);
    const Coord b = m_rawToLocal * Coord(1100.0, 1000.0);
    return aepc((b - a).angle() - Coord(100.0, 0.0).angle(), false);
}

Point Alignlist::RawToLocal(const Point& p) const
{
    CriticalSectionLocker lock(m_lock);
    if (IsEmpty())
        return p;
    Point q = m_rawToLocal * p;
    if (!IsMissing(p.z) && std::fabs(m_dPlaneNZ) >= 0.000001)
        q.z = p.z - (m_dPlaneNX * q.x + m_dPlaneNY * q.y + m_dPlaneD) / m_dPlaneNZ;
    else
        q.z = p.z;
    return q;
}

Point Alignlist::LocalToRaw(const Point& p) const
{
    CriticalSectionLocker lock(m_lock);
    if (IsEmpty())
        return p;
    Point q = m_localToRaw * p;
    if (!IsMissing(p.z) && std::fabs(m_dPlaneNZ) >= 0.000001)
        q.z = p.z + (m_dPlaneNX * p.x + m_dPlaneNY * p.y + m_dPlaneD) / m_dPlaneNZ;
    else
        q.z = p.z;
    return q;
}

ErrorID Alignlist::ComputeBestFitPlaneFromParameters()
{
    CriticalSectionLocker lock(m_lock);
    if (!m_bEnteredParameters)
        return 0;

    const Coord origin(m_dHorzOriginEast, m_dHorzOriginNorth);
    // A scale of 0 is what a list holds when only vertical parameters were
    // entered; it would collapse every point onto the origin, so it stands
    // for no scale change.
    const double scale = m_dHorzScale == 0.0 ? 1.0 : m_dHorzScale;
    Matrix4x4 translation, rotation, scaling;
    translation.translate(m_dHorzTranslationEast, m_dHorzTranslationNorth, 0.0);
    rotation.rotate_xy_around(-m_dHorzRotation, origin);
    scaling.scale_xy_from(scale, origin);
    m_rawToLocal = translation * rotation * scaling;
    m_localToRaw = m_rawToLocal.invert();

    const Point northSlope(0.0, 1000000.0, m_dVertSlopeNorth * 1000000.0);
    const Point eastSlope(1000000.0, 0.0, m_dVertSlopeEast * 1000000.0);
    const Point n = northSlope.cross(eastSlope);
    m_dPlaneNX = n.x;
    m_dPlaneNY = n.y;
    m_dPlaneNZ = n.z;
    m_dPlaneD = -(n.x * m_dVertOriginEast + n.y * m_dVertOriginNorth + n.z * m_dVertTranslation);
    return 0;
}

ErrorID Alignlist::ComputeBestFitPlane(GeoshiftService* service, const char* datumName)
{
    if (!service)
        return kErrNoService;
    CriticalSectionLocker lock(m_lock);
    if (m_bEnteredParameters)
        return ComputeBestFitPlaneFromParameters();
    ClearBestFitPlane();
    if (m_points.empty())
        return 0;

    // Horizontal solution.
    std::vector<PointPair> horizontal;
    for (const Alignitem& item : m_points)
        if (UseFlag(item.m_cUseHorizontal))
            horizontal.push_back({item.m_rawPoint, item.m_localPoint});

    if (horizontal.size() == 1)
    {
        PointPair second = horizontal.front();
        if (!m_bOnePointGeodeticNorth)
        {
            // A pure translation.
            second.raw += Point(10.0, 10.0, 0.0);
            second.local += Point(10.0, 10.0, 0.0);
        }
        else
        {
            // Turn the meridian through the pair onto the local northing axis.
            const Point& raw = horizontal.front().raw;
            double latitude = 0.0, longitude = 0.0, height = 0.0;
            ErrorID result =
                service->TransformLocalToGeodetic(raw.x, raw.y, raw.z, latitude, longitude, height, false);
            if (result != 0)
                return result;
            const bool northAmerican =
                !datumName || strcasecmp(datumName, "NAD83") == 0 || strcasecmp(datumName, "NAD27") == 0;
            latitude += northAmerican ? kNorthStepNorthAmerica : kNorthStepOther;
            result = service->TransformGeodeticToLocal(latitude, longitude, height, second.raw.x,
                                                       second.raw.y, second.raw.z);
            if (result != 0)
                return result;
            const double distance = Coord(raw).distance(Coord(second.raw));
            second.local = horizontal.front().local + Point(0.0, distance, 0.0);
        }
        horizontal.push_back(second);
    }

    const size_t n = horizontal.size();
    if (n > 0)
    {
        if (n == 2 && m_bTwoPointFixedScale)
        {
            const Coord local1(horizontal[0].local);
            const Coord local2(horizontal[1].local);
            const double distance = Coord(horizontal[0].raw).distance(Coord(horizontal[1].raw));
            const double phi = (local2 - local1).angle();
            horizontal[1].local.x = local1.x + distance * std::cos(phi);
            horizontal[1].local.y = local1.y + distance * std::sin(phi);
        }

        // Least-squares similarity transformation X = a x - b y + tx,
        // Y = b x + a y + ty about the centroids.
        double xm = 0.0, ym = 0.0, Xm = 0.0, Ym = 0.0;
        for (const PointPair& p : horizontal)
        {
            xm += p.raw.x;
            ym += p.raw.y;
            Xm += p.local.x;
            Ym += p.local.y;
        }
        const double count = static_cast<double>(n);
        xm /= count;
        ym /= count;
        Xm /= count;
        Ym /= count;
        double S = 0.0, sumA = 0.0, sumB = 0.0;
        for (const PointPair& p : horizontal)
        {
            const double u = p.raw.x - xm, v = p.raw.y - ym;
            const double U = p.local.x - Xm, V = p.local.y - Ym;
            S += u * u + v * v;
            sumA += u * U + v * V;
            sumB += u * V - v * U;
        }
        if (S == 0.0)
            return ErrorString(kErrDegenerate);
        const double a = sumA / S;
        const double b = sumB / S;
        double tx = Xm - a * xm + b * ym;
        double ty = Ym - b * xm - a * ym;
        m_dFitA = a;
        m_dFitB = b;
        m_dFitTranslationX = tx;
        m_dFitTranslationY = ty;

        double c = a, s = b;
        if (m_method == LOCALIZATION_METHOD_WITHOUT_SCALE)
        {
            // One Gauss-Newton step of the rigid model from the similarity
            // solution, every point with weight 1.
            const double theta0 = std::atan2(b, a);
            const double c0 = std::cos(theta0), s0 = std::sin(theta0);
            double A1 = 0.0, A2 = 0.0, A3 = 0.0, B1 = 0.0, B2 = 0.0, B3 = 0.0;
            for (const PointPair& p : horizontal)
            {
                const double P = c0 * p.raw.x - s0 * p.raw.y + tx;
                const double Q = s0 * p.raw.x + c0 * p.raw.y + ty;
                const double dQ = ty - Q, dP = P - tx;
                const double rX = p.local.x - P, rY = p.local.y - Q;
                A1 += dQ;
                A2 += dP;
                A3 += dQ * dQ + dP * dP;
                B1 += rX;
                B2 += rY;
                B3 += dQ * rX + dP * rY;
            }
            const double D = count * A3 - A1 * A1 - A2 * A2;
            tx += ((A1 * A1 + D) * B1 + A1 * A2 * B2 - count * A1 * B3) / (count * D);
            ty += ((A2 * A2 + D) * B2 + A1 * A2 * B1 - count * A2 * B3) / (count * D);
            const double theta = theta0 + (count * B3 - A1 * B1 - A2 * B2) / D;
            m_dFitRotation = theta;
            m_dFitTranslationX = tx;
            m_dFitTranslationY = ty;
            c = std::cos(theta);
            s = std::sin(theta);
        }
        MakeHorizontalMatrices(c, s, tx, ty, m_rawToLocal, m_localToRaw);
    }

    // Vertical solution.
    std::vector<PointPair> vertical;
    for (const Alignitem& item : m_points)
        if (UseFlag(item.m_cUseVertical))
            vertical.push_back({item.m_rawPoint, item.m_localPoint});
    if (vertical.empty())
        return 0;
    if (vertical.size() == 1)
    {
        PointPair copy = vertical.front();
        copy.raw += Point(10.0, 10.0, 0.0);
        copy.local += Point(10.0, 10.0, 0.0);
        vertical.push_back(copy);
    }
    if (vertical.size() == 2)
    {
        // A third pair beside the line through the two, at the first one's
        // elevations: the plane gets no slope across that line.
        const Coord offset = Coord(vertical[0].local).normal(Coord(vertical[1].local));
        PointPair third = vertical.front();
        third.raw += Point(offset, 0.0);
        third.local += Point(offset, 0.0);
        vertical.push_back(third);
    }

    const size_t m = vertical.size();
    std::vector<Point> points;
    points.reserve(m);
    for (const PointPair& p : vertical)
        points.emplace_back(p.local.x, p.local.y, p.local.z - p.raw.z);

    double bestCost = LOCALIZATION_MISSING_VALUE;
    Plane best = {0.0, 0.0, 1.0, 0.0};
    std::vector<Plane> sums(m, Plane{0.0, 0.0, 0.0, 0.0});
    double totalWeight = 0.0;
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < m; ++j)
            for (size_t k = 0; k < m; ++k)
            {
                if (i == j || j == k || i == k)
                    continue;
                Point normal = (points[j] - points[i]).cross(points[k] - points[i]);
                if (normal.z == 0.0)
                    // Three pairs on one line or at one place in plan. The
                    // pairs and the horizontal solution stay; the plane
                    // stays neutral.
                    return ErrorString(kErrDegenerate);
                double d = -normal.dot(points[i]);
                if (d < 0.0)
                {
                    normal = -normal;
                    d = -d;
                }
                const Plane plane = {normal.x, normal.y, normal.z, d};
                const double cost = std::max(PlaneCost(points, plane), kCostFloor);
                if (cost < bestCost)
                {
                    bestCost = cost;
                    best = plane;
                }
                const double weight = 1.0 / (cost * cost);
                totalWeight += weight;
                for (int c = 0; c < 4; ++c)
                    sums[i][c] += weight * plane[c];
            }

    // The weighted mean of the planes, over the first m - 2 starting points.
    Plane plane = {0.0, 0.0, 0.0, 0.0};
    for (size_t i = 0; i + 2 < m; ++i)
        for (int c = 0; c < 4; ++c)
            plane[c] += sums[i][c];
    for (int c = 0; c < 4; ++c)
        plane[c] /= totalWeight;
    const double meanCost = PlaneCost(points, plane);
    if (meanCost < bestCost)
        bestCost = meanCost;
    else
        plane = best;

    // Refine one coefficient at a time by a step that turns and halves
    // whenever it stops improving the cost.
    for (int c = 0; c < 4; ++c)
    {
        if (plane[c] == 0.0)
            continue;
        double step = plane[c] * 0.0001;
        const double tolerance = std::fabs(step * 0.01);
        int trials = 0;
        while (std::fabs(step) > tolerance && trials <= kMaxRefinementTrials)
        {
            Plane trial = plane;
            trial[c] += step;
            ++trials;
            const double cost = PlaneCost(points, trial);
            if (cost < bestCost - kCostFloor)
            {
                plane = trial;
                bestCost = cost;
            }
            else
                step = -0.5 * step;
        }
    }

    m_dPlaneNX = plane[0];
    m_dPlaneNY = plane[1];
    m_dPlaneNZ = plane[2];
    m_dPlaneD = plane[3];
    return 0;
}
} // namespace Geoshift
