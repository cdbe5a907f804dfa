#include <cctype>
#include <cmath>
#include <core/data/ComputeIntersection.h>
#include <core/data/Data.h>
#include <core/data/LaserOffset.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/util/Conversions.h>
#include <cstdlib>
#include <cstring>
#include <platform/SerialPort.h>
#include <string>
#include <vector>

namespace
{
constexpr double kTwoPi = 2.0 * M_PI;
constexpr double kDegrees = M_PI / 180.0;
constexpr int kMaxSentenceBytes = 121;

// Fields separated by ",", counted from 1 (field 1 is the sentence name).
std::vector<std::string> Fields(const char* sentence)
{
    std::vector<std::string> fields(1);
    for (const char* c = sentence; *c && *c != '\r' && *c != '\n'; ++c)
    {
        if (*c == ',')
            fields.emplace_back();
        else
            fields.back() += *c;
    }
    return fields;
}

const std::string& Field(const std::vector<std::string>& fields, std::size_t number)
{
    static const std::string empty;
    return number >= 1 && number <= fields.size() ? fields[number - 1] : empty;
}

bool StartsWithLetter(const std::string& field)
{
    return !field.empty() && std::isalpha(static_cast<unsigned char>(field[0]));
}

// A distance in the sentence's unit to job units.
double DistanceInJobUnits(double value, char unit, int jobUnit)
{
    switch (std::toupper(static_cast<unsigned char>(unit)))
    {
    case 'M':
        return MetersToFeet(value, jobUnit);
    case 'F':
        return UsFeetToUnit(value, jobUnit);
    default: // yards
        return UsFeetToUnit(3.0 * value, jobUnit);
    }
}

// Parsers A and C: "$LA" or "$PL" sentences with distance, unit, azimuth and
// an angle from which the zenith follows.
int ParseLA(const std::vector<std::string>& f, int jobUnit, LaserReading& r)
{
    if (StartsWithLetter(Field(f, 2)) || StartsWithLetter(Field(f, 4)) || StartsWithLetter(Field(f, 7)))
        return -1;
    const std::string& unit = Field(f, 3);
    const char u = unit.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(unit[0])));
    if (u != 'F' && u != 'M' && u != 'Y')
    {
        r.unit = static_cast<int8_t>(254);
        return -5;
    }
    r.unit = u == 'F' ? 0 : u == 'M' ? 1 : 3;
    r.distance = DistanceInJobUnits(std::atof(Field(f, 2).c_str()), u, jobUnit);
    r.azimuth = std::atof(Field(f, 4).c_str()) * kDegrees;
    if (f.size() < 7)
        return 0;
    r.zenith = M_PI - std::atof(Field(f, 7).c_str()) * kDegrees;
    return 1;
}

double ZenithFromInclination(double inclinationDegrees)
{
    double zenith = std::fmod(360.0 - inclinationDegrees + 90.0, 360.0);
    if (zenith < 0.0)
        zenith += 360.0;
    return zenith;
}
} // namespace

void LaserReading::Reset()
{
    const double reference = referenceAzimuth;
    *this = LaserReading();
    referenceAzimuth = reference;
}

LaserOffset::LaserOffset(Data& hub) : m_hub(hub) {}

int LaserOffset::ParseSentence(const char* sentence, int modelType, LaserReading& r) const
{
    const Job* job = m_hub.GetJob();
    const int jobUnit = job ? job->is_metric : 1;
    if (!sentence)
        return 0;
    const std::vector<std::string> f = Fields(sentence);
    int result = 0;
    switch (modelType)
    {
    case 0:
        if (Data::CompareNoCase(sentence, "$LA", 3) != 0)
            return 0;
        result = ParseLA(f, jobUnit, r);
        break;
    case 5:
    case 7:
        if (Data::CompareNoCase(sentence, "$PL", 3) != 0)
            return -1;
        result = ParseLA(f, jobUnit, r);
        break;
    case 2:
    case 3:
    case 6:
    case 9:
    {
        const char form =
            sentence[0] ? static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[1]))) : 0;
        if (form == 'B')
        {
            if (f.size() < 5)
                return 1; // a short sentence carries no measurement
            r.distance = std::atof(Field(f, 3).c_str());
            r.zenith = ZenithFromInclination(std::atof(Field(f, 4).c_str())) * kDegrees;
            if (Field(f, 5).empty())
                r.noAngle = 1;
            r.azimuth = std::atof(Field(f, 5).c_str()) * kDegrees;
            result = 1;
        }
        else if (form == 'P')
        {
            if (f.size() < 9)
                return -1;
            auto blank = [](const std::string& s) { return s.empty() || s == " "; };
            const bool metres =
                !Field(f, 4).empty() && std::toupper(static_cast<unsigned char>(Field(f, 4)[0])) == 'M';
            const bool degrees =
                !Field(f, 6).empty() && std::toupper(static_cast<unsigned char>(Field(f, 6)[0])) == 'D';
            // Model 6 names its angle unit: degrees or gons; the others send
            // degrees.
            const double angleFactor = modelType != 6 || degrees ? kDegrees : M_PI / 200.0;
            if (blank(Field(f, 5)))
                r.noAngle = 1;
            r.azimuth = std::atof(Field(f, 5).c_str()) * angleFactor;
            double distance = 0.0;
            const double inclination = std::atof(Field(f, 7).c_str());
            if (modelType == 6)
            {
                // Angles in the sentence's unit; the inclination is from the
                // horizon.
                distance = std::atof(Field(f, 9).c_str());
                r.zenith = M_PI / 2.0 - inclination * angleFactor;
            }
            else
            {
                distance = std::atof(Field(f, 3).c_str());
                r.zenith = ZenithFromInclination(inclination) * kDegrees;
            }
            r.distance = modelType == 6
                             ? (metres ? MetersToFeet(distance, jobUnit) : UsFeetToUnit(distance, jobUnit))
                             : distance;
            r.unit = metres ? 1 : 0;
            result = 1;
        }
        else
            return 0;
        if (modelType == 2 && std::sin(r.zenith) != 0.0)
            r.distance /= std::sin(r.zenith); // the sentence gives a horizontal distance
        break;
    }
    case 1:
    case 8:
    {
        const std::size_t length = std::strlen(sentence);
        if (length < 5)
            return 0;
        const char* distanceText = sentence;
        bool hasAngle = false;
        if (std::strncmp(sentence, "22", 2) == 0 && length > 16)
        {
            r.zenith = DMSToDecimalDegrees(std::atof(sentence + 6) * 1e-4) * kDegrees;
            distanceText = sentence + 16;
            hasAngle = true;
        }
        r.distance = MetersToFeet(std::atof(distanceText), jobUnit);
        if (r.distance <= 0.0)
            return -1;
        // A sentence with an angle measures along it; without one the shot
        // is level.
        if (!hasAngle)
            r.level = 1;
        result = 1;
        break;
    }
    default:
        return -2;
    }
    if (result != 1)
        return result;

    r.state = 2;
    if (r.azimuth > kTwoPi)
    {
        r.azimuth -= kTwoPi;
        if (r.azimuth > kTwoPi)
            return -1;
    }
    if (job && job->GetLaserSettings() && job->GetLaserSettings()->laser_ignore_vertical)
    {
        r.level = 1;
        r.zenith = M_PI / 2.0;
    }
    if (r.zenith < 0.0)
        r.zenith += kTwoPi;
    if (r.level || r.noAngle)
    {
        r.horizontal = r.distance;
        r.vertical = 0.0;
    }
    else
    {
        r.horizontal = std::fabs(r.distance * std::sin(r.zenith));
        r.vertical = r.distance * std::cos(r.zenith);
    }
    return 1;
}

int LaserOffset::ReadLaser(LaserReading* reading, SerialPort& port)
{
    const Job* job = m_hub.GetJob();
    if (!job || !job->GetLaserSettings() || job->use_laser != 1 || !reading)
        return -2;
    reading->Reset();
    reading->laserConstant = laserConstant;
    ++reads;

    SerialTimeouts timeouts;
    char sentence[kMaxSentenceBytes + 8] = {};
    std::size_t stored = 0;
    for (;;)
    {
        timeouts.readTotalTimeoutConstant = stored == 0 ? 500 : 300;
        if (!port.SetTimeouts(timeouts))
            return -4;
        char c = 0;
        std::size_t received = 0;
        if (!port.Read(&c, 1, &received))
            return -4;
        if (received == 0)
        {
            if (stored == 0)
                return 0;
            break;
        }
        sentence[stored++] = c;
        if (stored >= 3 && c == '\n' && sentence[stored - 2] == '\r')
            break;
        if (stored > kMaxSentenceBytes)
            break;
    }
    sentence[stored] = 0;
    const int result = ParseSentence(sentence, job->GetLaserSettings()->laser_type_index, *reading);
    // The constant belongs to the reading just read, and is added once.
    if (result == 1)
        reading->azimuth += reading->laserConstant;
    return result;
}

int LaserOffset::ComputeOffset()
{
    const LaserOffsetPoint& p1 = points[0];
    const LaserOffsetPoint& p2 = points[1];
    LaserReading& r1 = readings[0];
    const LaserReading& r2 = readings[1];
    const Job* job = m_hub.GetJob();
    if (r1.state == 2 && (!job || job->use_laser != 1))
        return 0;
    switch (method)
    {
    case 1:
    {
        if (p1.east == LASER_UNSET || p1.north == LASER_UNSET)
            return 0;
        const double direction = r1.azimuth + r1.referenceAzimuth;
        r1.direction = direction;
        result[0] = p1.east + r1.horizontal * std::sin(direction);
        result[1] = p1.north + r1.horizontal * std::cos(direction);
        result[2] = p1.elevation + r1.vertical + r1.verticalOffset;
        if (r1.state == 2 && job && job->GetLaserSettings())
            result[2] += job->GetLaserSettings()->laser_hgt - job->GetLaserSettings()->target_hgt;
        r1.distance = std::hypot(r1.horizontal, r1.vertical);
        break;
    }
    case 2:
    {
        if (r1.state < 1 || r2.state < 1 || referenceKind < 1 || referenceKind > 3)
            return 0;
        double mode = 3.0, x1 = p1.east, y1 = p1.north, x2 = p2.east, y2 = p2.north;
        double d1 = r1.distance, d2 = r2.distance, a1 = 0.0, a2 = 0.0;
        PointXYZ first{}, second{};
        int code = 0;
        if (!ComputeIntersection(&mode, &x1, &y1, &d1, &a1, &x2, &y2, &d2, &a2, &first, &second, &code))
            return 0;
        if (code != INTERSECTION_TWO_CIRCLE_POINTS)
            otherSide = 0;
        const PointXYZ& chosen = otherSide ? second : first;
        const PointXYZ& other = otherSide ? first : second;
        result[0] = chosen.x;
        result[1] = chosen.y;
        result[2] = p2.elevation + r1.verticalOffset;
        alternative[0] = other.x;
        alternative[1] = other.y;
        alternative[2] = p2.elevation;
        break;
    }
    case 3:
    {
        double ve = p2.east - p1.east, vn = p2.north - p1.north, vz = p2.elevation - p1.elevation;
        if (referenceKind == 2)
        {
            const double e = -(p2.north - p1.north);
            vn = p2.east - p1.east;
            ve = e;
            vz = 0.0;
        }
        else if (referenceKind == 3)
        {
            const double e = p2.north - p1.north;
            vn = -(p2.east - p1.east);
            ve = e;
            vz = 0.0;
        }
        else if (referenceKind != 1)
            return 0;
        const double length = std::sqrt(ve * ve + vn * vn + vz * vz);
        if (length == 0.0)
            return 0;
        const double scale = r1.distance / length;
        result[0] = p2.east + ve * scale;
        result[1] = p2.north + vn * scale;
        result[2] = p2.elevation + vz * scale + r1.verticalOffset;
        break;
    }
    default:
        return 0;
    }
    resultValid = 1;
    return 1;
}

int LaserOffset::SetReferenceFromPoint(const char* pointId)
{
    Job* job = m_hub.GetJob();
    if (!job || !pointId || !*pointId)
        return 0;
    PointId id;
    id.SetNameChars(pointId);
    double east = 0, north = 0, elevation = 0;
    if (job->GetCrdFile().GetPointXYZ(id, east, north, elevation) != 1)
        return -2;
    const double direction = DirectionAngleXY(points[0].east, points[0].north, east, north);
    readings[0].referenceAzimuth =
        job->ToNorthAzimuth(RadMathAngleToAzimuth(direction) / kDegrees, true) * kDegrees;
    readings[0].direction = readings[0].laserConstant + readings[0].azimuth;
    return 1;
}

int LaserOffset::RebaseHeight(LaserOffsetPoint& point, double height)
{
    if (point.height == LASER_UNSET || point.elevation == LASER_UNSET)
        return 0;
    if (height != point.height)
    {
        point.elevation += point.height - height;
        point.height = height;
    }
    return 1;
}
