#include <basekit/KorvaneTime.h>
#include <cmath>
#include <core/instruments/BaseFromRoverList.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <platform/Files.h>
#include <tinyxml.h>

namespace
{
constexpr double kPi = 3.141592653589793;

class RecordElement : public SimpleElement
{
public:
    explicit RecordElement(const BFR_Record& r) : record(r) {}
    SimpleElement* NewCopy() const override { return new RecordElement(record); }
    BFR_Record record;
};

std::string Fixed(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.*lf", decimals, value);
    return buffer;
}

double DoubleAttribute(const TiXmlElement* e, const char* name)
{
    double v = 0.0;
    return e->QueryDoubleAttribute(name, &v) == TIXML_SUCCESS ? v : 0.0;
}

// The date and time as this list writes them ("2023/11/14", "22:13:20"), or
// in the NMEA form (ddmmyy, hhmmss); 0 when they cannot be read.
int32_t ParseRecordTime(const char* date, const char* time)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    char end = 0;
    if (std::sscanf(date, "%d/%d/%d%c", &y, &mo, &d, &end) == 3 &&
        std::sscanf(time, "%d:%d:%d%c", &h, &mi, &se, &end) == 3)
    {
        if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
            se < 0 || se > 60)
            return 0;
        tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = se;
        time_t seconds = timegm(&t);
        return seconds > 0 && seconds <= INT32_MAX ? static_cast<int32_t>(seconds) : 0;
    }
    KorvaneTime t;
    return t.ParseUtcTime(String(date), String(time)) ? static_cast<int32_t>(t.GetTicks()) : 0;
}

int32_t IntAttribute(const TiXmlElement* e, const char* name)
{
    int v = 0;
    return e->QueryIntAttribute(name, &v) == TIXML_SUCCESS ? v : 0;
}
} // namespace

double BaseFromRoverList::LongitudeDifference(double measured, double known)
{
    double d = std::remainder(measured - known, 2 * kPi);
    return d <= -kPi ? d + 2 * kPi : d;
}

BFR_Record* BaseFromRoverList::RecordAt(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    auto* e = static_cast<RecordElement*>(Get(index));
    return e ? &e->record : nullptr;
}

int BaseFromRoverList::CountActive() const
{
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (RecordAt(i)->active)
            ++n;
    return n;
}

ErrorID BaseFromRoverList::AddRecord(const BFR_Record& record)
{
    auto* e = new RecordElement(record);
    e->record.Point_ID[sizeof(e->record.Point_ID) - 1] = 0;
    if (!Add(e))
    {
        delete e;
        return 169;
    }
    m_dirty = true;
    return 0;
}

void BaseFromRoverList::RemoveRecord(int index)
{
    if (RecordAt(index) && Delete(index))
        m_dirty = true;
}

ErrorID BaseFromRoverList::GetRecord(int index, BFR_Record& record) const
{
    BFR_Record* r = RecordAt(index);
    if (!r)
        return 169;
    record = *r;
    return 0;
}

bool BaseFromRoverList::IsActive(int index) const
{
    BFR_Record* r = RecordAt(index);
    return r && r->active;
}

ErrorID BaseFromRoverList::Activate(int index)
{
    BFR_Record* r = RecordAt(index);
    if (!r)
        return 169;
    r->active = 1;
    m_dirty = true;
    return 0;
}

ErrorID BaseFromRoverList::Deactivate(int index)
{
    BFR_Record* r = RecordAt(index);
    if (!r)
        return 169;
    r->active = 0;
    m_dirty = true;
    return 0;
}

void BaseFromRoverList::SetEllipsoid(double semiMajorAxis, double inverseFlattening)
{
    m_a = semiMajorAxis;
    m_f = inverseFlattening;
    m_dirty = true;
}

void BaseFromRoverList::GetRadiiOfCurvature(double latitude, double& meridian, double& primeVertical) const
{
    const double b = m_a - m_a / m_f;
    const double e2 = (m_a * m_a - b * b) / (m_a * m_a);
    const double s = std::sin(latitude);
    const double w = 1 - e2 * s * s;
    meridian = m_a * (1 - e2) / std::pow(w, 1.5);
    primeVertical = m_a / std::sqrt(w);
}

void BaseFromRoverList::Recompute()
{
    if (!m_dirty)
        return;
    m_shift_lat = m_shift_lon = m_shift_hgt = 0;
    m_spread_north = m_spread_east = m_spread_hgt = 0;
    const int n = CountActive();
    if (n > 0)
    {
        double meanLat = 0;
        for (int i = 0; i < Count(); ++i)
        {
            const BFR_Record& r = *RecordAt(i);
            if (!r.active)
                continue;
            m_shift_lat += r.Measured_lat - r.Known_lat;
            m_shift_lon += LongitudeDifference(r.Measured_lon, r.Known_lon);
            m_shift_hgt += r.Measured_hgt - r.Known_hgt;
            meanLat += r.Known_lat;
        }
        m_shift_lat /= n, m_shift_lon /= n, m_shift_hgt /= n, meanLat /= n;
        double sLat = 0, sLon = 0, sHgt = 0;
        for (int i = 0; i < Count(); ++i)
        {
            const BFR_Record& r = *RecordAt(i);
            if (!r.active)
                continue;
            sLat += std::pow(m_shift_lat - (r.Measured_lat - r.Known_lat), 2);
            sLon += std::pow(m_shift_lon - LongitudeDifference(r.Measured_lon, r.Known_lon), 2);
            sHgt += std::pow(m_shift_hgt - (r.Measured_hgt - r.Known_hgt), 2);
        }
        double M = 0, N = 0;
        GetRadiiOfCurvature(meanLat, M, N);
        m_spread_north = std::tan(std::sqrt(sLat / n)) * M;
        m_spread_east = std::cos(meanLat) * std::tan(std::sqrt(sLon / n)) * N;
        m_spread_hgt = std::sqrt(sHgt / n);
    }
    m_dirty = false;
}

double BaseFromRoverList::GetAverageShiftLatitude()
{
    return Recompute(), m_shift_lat;
}
double BaseFromRoverList::GetAverageShiftLongitude()
{
    return Recompute(), m_shift_lon;
}
double BaseFromRoverList::GetAverageShiftHeight()
{
    return Recompute(), m_shift_hgt;
}
double BaseFromRoverList::GetSpreadNorth()
{
    return Recompute(), m_spread_north;
}
double BaseFromRoverList::GetSpreadEast()
{
    return Recompute(), m_spread_east;
}
double BaseFromRoverList::GetSpreadHeight()
{
    return Recompute(), m_spread_hgt;
}

double BaseFromRoverList::GetHorizontalResidual(int index)
{
    BFR_Record* r = RecordAt(index);
    if (!r)
        return 0.0;
    Recompute();
    double M = 0, N = 0;
    GetRadiiOfCurvature(r->Known_lat, M, N);
    const double u = m_shift_lat - (r->Measured_lat - r->Known_lat);
    const double v = m_shift_lon - LongitudeDifference(r->Measured_lon, r->Known_lon);
    const double north = std::tan(u) * M;
    const double east = std::cos(r->Known_lat) * std::tan(v) * N;
    return std::sqrt(north * north + east * east);
}

double BaseFromRoverList::GetVerticalResidual(int index)
{
    BFR_Record* r = RecordAt(index);
    if (!r)
        return 0.0;
    Recompute();
    return m_shift_hgt - (r->Measured_hgt - r->Known_hgt);
}

ErrorID BaseFromRoverList::Save(const String& fileName)
{
    m_file_name = fileName;
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement("BaseFromRover");
    doc.LinkEndChild(root);
    auto* list = new TiXmlElement("BFR_List");
    root->LinkEndChild(list);
    for (int i = 0; i < Count(); ++i)
    {
        const BFR_Record& r = *RecordAt(i);
        auto* e = new TiXmlElement("BFR_Record");
        e->SetAttribute("Point_ID", std::string(r.Point_ID, strnlen(r.Point_ID, sizeof(r.Point_ID))));
        e->SetAttribute("Known_lat", Fixed(r.Known_lat, 12));
        e->SetAttribute("Known_lon", Fixed(r.Known_lon, 12));
        e->SetAttribute("Known_hgt", Fixed(r.Known_hgt, 4));
        e->SetAttribute("Measured_lat", Fixed(r.Measured_lat, 12));
        e->SetAttribute("Measured_lon", Fixed(r.Measured_lon, 12));
        e->SetAttribute("Measured_hgt", Fixed(r.Measured_hgt, 4));
        e->SetAttribute("hdop", Fixed(r.hdop, 3));
        e->SetAttribute("zdop", Fixed(r.zdop, 3));
        e->SetAttribute("gdop", Fixed(r.gdop, 3));
        e->SetAttribute("errh", Fixed(r.errh, 4));
        e->SetAttribute("errz", Fixed(r.errz, 4));
        e->SetAttribute("usat", r.usat);
        e->SetAttribute("solution", r.solution);
        e->SetAttribute("dgps", r.dgps);
        if (r.time != 0)
        {
            KorvaneTime t(r.time, 0);
            e->SetAttribute("date", t.FormatUTCDate().c_utf8_str());
            e->SetAttribute("time", t.FormatUTCTime(false).c_utf8_str());
        }
        e->SetAttribute("active", r.active ? 1 : 0);
        list->LinkEndChild(e);
    }
    std::string path = fileName.c_utf8_str();
    for (char& c : path)
        if (c == '\\')
            c = '/';
    bool ok = Files::ReplaceFile(path, [&](FILE* f) { return doc.SaveFile(f); });
    return ok ? 0 : ErrorString(24);
}

ErrorID BaseFromRoverList::Load(const String& fileName)
{
    m_file_name = fileName;
    Clear();
    m_dirty = true;
    if (fileName.IsEmpty())
        return 23;
    std::string path = fileName.c_utf8_str();
    for (char& c : path)
        if (c == '\\')
            c = '/';
    TiXmlDocument doc;
    if (!doc.LoadFile(path.c_str()))
    {
        ErrorString(30, String(doc.ErrorDesc()).c_str());
        ErrorString(30, String::Format(L"row: %d col: %d", doc.ErrorRow(), doc.ErrorCol()).c_str());
        return 23;
    }
    TiXmlElement* root = doc.RootElement();
    if (!root)
        return 1;
    TiXmlElement* list = root->FirstChildElement("BFR_List");
    if (!list)
        return 0;
    for (TiXmlElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        BFR_Record r;
        std::memset(&r, 0, sizeof(r));
        if (const char* id = e->Attribute("Point_ID"))
            std::snprintf(r.Point_ID, sizeof(r.Point_ID), "%s", id);
        r.Known_lat = DoubleAttribute(e, "Known_lat");
        r.Known_lon = DoubleAttribute(e, "Known_lon");
        r.Known_hgt = DoubleAttribute(e, "Known_hgt");
        r.Measured_lat = DoubleAttribute(e, "Measured_lat");
        r.Measured_lon = DoubleAttribute(e, "Measured_lon");
        r.Measured_hgt = DoubleAttribute(e, "Measured_hgt");
        r.hdop = DoubleAttribute(e, "hdop");
        r.zdop = DoubleAttribute(e, "zdop");
        r.gdop = DoubleAttribute(e, "gdop");
        r.errh = DoubleAttribute(e, "errh");
        r.errz = DoubleAttribute(e, "errz");
        r.usat = IntAttribute(e, "usat");
        r.solution = IntAttribute(e, "solution");
        r.dgps = IntAttribute(e, "dgps");
        const char* date = e->Attribute("date");
        const char* time = e->Attribute("time");
        if (date && time)
            r.time = ParseRecordTime(date, time);
        int active = 1;
        e->QueryIntAttribute("active", &active);
        r.active = active == 1 ? 1 : 0;
        if (AddRecord(r) != 0)
            return ErrorString(1);
    }
    return 0;
}
