#include <basekit/DebugLog.h>
#include <core/data/GPSVector.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
std::string TimeText(const GPSVector& v)
{
    if (!v.time.IsValid())
        return std::string();
    return std::string(v.time.FormatUTCDate().c_char_str()) + " " + v.time.FormatUTCTime(false).c_char_str();
}

void Write(const GPSVector& v, char* buffer, std::size_t size, const char* basePoint, const char* point,
           const char* label, bool withArp, double n)
{
    std::string when = TimeText(v);
    std::string base(v.base_id, strnlen(v.base_id, sizeof(v.base_id)));
    if (withArp)
        std::snprintf(
            buffer, size,
            "\nG0,%s%s%s\nG1,BP%s,PN%s,DX%.5lf,DY%.5lf,DZ%.5lf,%s\nG2,VX%.8lf,VY%.8lf,VZ%.8lf\nG3,XY%.8lf,"
            "XZ%.8lf,YZ%.8lf",
            when.c_str(), label, base.c_str(), basePoint, point, v.DX / n, v.DY / n, v.DZ / n, "ARP_ARP",
            v.VX / n, v.VY / n, v.VZ / n, v.XY / n, v.XZ / n, v.YZ / n);
    else
        std::snprintf(
            buffer, size,
            "\nG0,%s%s%s\nG1,BP%s,PN%s,DX%.5lf,DY%.5lf,DZ%.5lf\nG2,VX%.8lf,VY%.8lf,VZ%.8lf\nG3,XY%.8lf,"
            "XZ%.8lf,YZ%.8lf",
            when.c_str(), label, base.c_str(), basePoint, point, v.DX / n, v.DY / n, v.DZ / n, v.VX / n,
            v.VY / n, v.VZ / n, v.XY / n, v.XZ / n, v.YZ / n);
}

// The number after a field's two-letter prefix; false when there is none.
bool Value(const std::string& field, double& out)
{
    if (field.size() < 3)
        return false;
    const char* start = field.c_str() + 2;
    char* end = nullptr;
    out = std::strtod(start, &end);
    return end != start;
}
} // namespace

void GPSVector::Clear()
{
    if (g_debug->IsDebugLoggingOn(NOT_SPECIFIED))
        g_debug->WriteDebugComment(NOT_SPECIFIED, "GPSVector::Clear");
    time.SetTime(0, 0);
    DX = DY = DZ = VX = VY = VZ = XY = XZ = YZ = 0.0;
    type = 0;
    std::memset(base_id, 0, sizeof(base_id));
}

bool GPSVector::Accumulate(const GPSVector& o)
{
    if (!o.HasData())
        return false;
    time = o.time;
    if (o.base_id[0])
    {
        std::memset(base_id, 0, sizeof(base_id));
        std::memcpy(base_id, o.base_id, strnlen(o.base_id, sizeof(base_id) - 1));
    }
    DX += o.DX, DY += o.DY, DZ += o.DZ;
    VX += o.VX, VY += o.VY, VZ += o.VZ;
    XY += o.XY, XZ += o.XZ, YZ += o.YZ;
    ++count;
    return true;
}

void GPSVector::GetCovariance(double m[9]) const
{
    const double values[9] = {VX, XY, XZ, XY, VY, YZ, XZ, YZ, VZ};
    std::memcpy(m, values, sizeof(values));
}

void GPSVector::GetDateTimeTexts(char* date, std::size_t dateSize, char* timeText, std::size_t timeSize) const
{
    if (!time.IsValid() || !date || !timeText || dateSize == 0 || timeSize == 0)
        return;
    std::string d = time.FormatUTCDate().c_char_str();
    if (d.find('/') == 4)
        d = d.substr(2);
    std::string t = time.FormatUTCTime(false).c_char_str();
    std::snprintf(date, dateSize, "%s", d.c_str());
    std::snprintf(timeText, timeSize, "%s", t.c_str());
}

void GPSVector::WriteG0G1G2G3(const GPSVector& v, char* buffer, std::size_t size, const char* basePoint,
                              const char* point)
{
    if (!buffer || size == 0)
        return;
    Write(v, buffer, size, basePoint ? basePoint : "", point ? point : "",
          ",Base ID read at rover: ", v.type == GPS_VECTOR_TYPE_ARP, 1.0);
}

void GPSVector::WriteAverage(const GPSVector& a, char* buffer, std::size_t size, const char* basePoint,
                             const char* point, int32_t networkSolutionType)
{
    if (!buffer || size == 0)
        return;
    basePoint = basePoint ? basePoint : "";
    std::size_t idLength = strnlen(a.base_id, sizeof(a.base_id));
    std::string id(a.base_id, idLength);
    if (networkSolutionType != 1 && std::strncmp(basePoint, id.c_str(), idLength) != 0)
    {
        std::snprintf(buffer, size,
                      "\n--Base ID changed from %s to %s during average.  Vector data not valid", id.c_str(),
                      basePoint);
        return;
    }
    const double n = a.count > 0 ? a.count : 1.0;
    Write(a, buffer, size, basePoint, point ? point : "", ",(Average) - Base ID read at rover: ", false, n);
}

bool GPSVector::ParseG0G1G2G3(GPSVector& v, const char* text, std::string& basePoint, std::string& point)
{
    if (!text)
        return false;
    std::vector<std::string> f;
    std::string current;
    for (const char* p = text;; ++p)
    {
        if (*p == ',' || *p == 0)
        {
            f.push_back(current);
            current.clear();
            if (*p == 0)
                break;
        }
        else if (*p != '\n' && *p != '\r')
            current += *p;
    }
    std::size_t i = 4;
    if (f.size() < 16 || f[3].compare(0, 2, "G1") != 0)
        return false;
    if (f[i].size() < 2 || f[i + 1].size() < 2)
        return false;
    basePoint = f[i].substr(2);
    point = f[i + 1].substr(2);
    i += 2;
    GPSVector r = v;
    r.type = 0;
    if (!Value(f[i], r.DX) || !Value(f[i + 1], r.DY) || !Value(f[i + 2], r.DZ))
        return false;
    i += 3;
    // Vectors referred to the antenna reference point carry one more G1 field.
    if (i < f.size() && f[i].compare(0, 3, "ARP") == 0)
    {
        r.type = GPS_VECTOR_TYPE_ARP;
        ++i;
    }
    if (i + 7 >= f.size() || f[i].compare(0, 2, "G2") != 0)
        return false;
    ++i;
    if (!Value(f[i], r.VX) || !Value(f[i + 1], r.VY) || !Value(f[i + 2], r.VZ))
        return false;
    i += 3;
    if (f[i].compare(0, 2, "G3") != 0)
        return false;
    ++i;
    if (!Value(f[i], r.XY) || !Value(f[i + 1], r.XZ) || !Value(f[i + 2], r.YZ))
        return false;
    v = r;
    return true;
}

void GPSVector::GetAll(KorvaneTime& timeOut, double& dx, double& dy, double& dz, int32_t& typeOut, double& vx,
                       double& vy, double& vz, double& xy, double& xz, double& yz, char* baseId,
                       std::size_t baseIdSize) const
{
    timeOut = time;
    dx = DX;
    dy = DY;
    dz = DZ;
    typeOut = type;
    vx = VX;
    vy = VY;
    vz = VZ;
    xy = XY;
    xz = XZ;
    yz = YZ;
    if (baseId && baseIdSize > 0)
        std::snprintf(baseId, baseIdSize, "%.*s", static_cast<int>(sizeof base_id), base_id);
}
