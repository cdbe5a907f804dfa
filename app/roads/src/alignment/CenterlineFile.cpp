// The centerline file: one alignment point per line ("name,station,kind,northing,easting"), with
// "R" lines for the centre of each curve, an optional start-point line, station-equation lines
// and the writer's terminator line "0,0,L,0,0". Beside it, the station-limit file ".cle".

#include "core/util/Conversions.h"
#include "design/RoadTextFile.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr std::size_t kMaxLine = 254;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Fields separated by commas; a run of commas counts as one separator.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && line[i] == ',')
            ++i;
        if (i >= line.size())
            break;
        std::size_t j = line.find(',', i);
        if (j == std::string::npos)
            j = line.size();
        fields.push_back(line.substr(i, j - i));
        i = j;
    }
    return fields;
}

std::string Strip(const std::string& text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\r' || text[e - 1] == '\n'))
        --e;
    return text.substr(b, e - b);
}

// A number field; false for text that is not a finite number.
bool ReadNumber(const std::string& field, double& value)
{
    const std::string text = Strip(field);
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

double Distance(const CenterlineElement* a, const CenterlineElement* b)
{
    return std::hypot(a->east - b->east, a->north - b->north);
}

bool NameEmptyOrZero(const PointId& name)
{
    const char* text = name.GetNameChars();
    return text[0] == '\0' || std::strcmp(text, "0") == 0;
}

double PackedToRadians(double packed)
{
    double d = 0.0, m = 0.0, s = 0.0;
    const double sign = packed < 0.0 ? -1.0 : 1.0;
    SplitAngleToDMS(std::fabs(packed), d, m, s);
    return sign * (d + m / 60.0 + s / 3600.0) * kPi / 180.0;
}

bool IsTerminator(const CenterlineElement* e)
{
    return e->kind == 0 && e->station == 0.0 && e->east == 0.0 && e->north == 0.0 && e->curve_angle == 0.0 &&
           e->radius == 0.0 && std::strcmp(e->name.GetNameChars(), "0") == 0;
}
} // namespace

void RoadDesign::ReadStationLimitsFile(const String& path, double* start, double* end) const
{
    *start = kRoadUnset;
    *end = kRoadUnset;
    if (path.IsEmpty())
        return;
    std::string text = String(path).c_utf8_str();
    const std::size_t dot = text.rfind('.');
    if (dot == std::string::npos)
        return;
    text = text.substr(0, dot + 1) + "cle";
    String companion;
    companion.AssignUTF8(text.c_str());
    RoadTextFile file(companion);
    if (!file.IsOpen())
        return;
    std::string line;
    RoadTextFile::Result r;
    while ((r = file.ReadLine(line, kMaxLine)) != RoadTextFile::kEnd)
    {
        if (r == RoadTextFile::kTooLong)
        {
            LogRoadFileError("RoadDesign::ReadStationLimitsFile", file.Path(), file.LineNumber(),
                             "line too long");
            continue;
        }
        if (line.size() < 3)
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        double value = 0.0;
        if (!ReadNumber(line.substr(eq + 1), value))
            continue;
        if (key == "START_STA")
            *start = value;
        else if (key == "END_STA")
            *end = value;
    }
}

CenterlineElement* RoadDesign::LoadCenterline(int* status, const String& path, int for_editing)
{
    if (m_station_limits_on == '1')
        ReadStationLimitsFile(path, &m_station_limit_start, &m_station_limit_end);
    if (path.IsEmpty())
        return nullptr;
    int localStatus = 0;
    int& st = status ? *status : localStatus;
    RoadTextFile file(path);
    if (!file.IsOpen())
    {
        st = 6;
        return nullptr;
    }
    st = 0;

    std::vector<CenterlineElement*> list;
    auto freeAll = [&list]()
    {
        for (CenterlineElement* e : list)
            delete e;
        list.clear();
    };
    auto refuse = [&](const char* what) -> CenterlineElement*
    {
        LogRoadFileError("RoadDesign::LoadCenterline", file.Path(), file.LineNumber(), what);
        freeAll();
        st = 6;
        return nullptr;
    };
    double lastCentreNorth = 0.0;
    double lastCentreEast = 0.0;

    std::string line;
    RoadTextFile::Result r;
    while ((r = file.ReadLine(line, kMaxLine)) != RoadTextFile::kEnd)
    {
        if (r == RoadTextFile::kTooLong)
            return refuse("line too long");
        if (line.size() < 3)
            continue;
        std::vector<std::string> f = SplitFields(line);
        if (f.size() < 4 || Strip(f[0]) == "EQ" || std::atoi(f[0].c_str()) < 0)
            continue;
        double station = 0.0, north = 0.0, east = 0.0;
        if (!ReadNumber(f[1], station) || !ReadNumber(f[3], north) ||
            (f.size() > 4 && !ReadNumber(f[4], east)))
            return refuse("station or coordinate is not a number");
        double extra = kRoadUnset;
        if (f.size() > 5 && !ReadNumber(f[5], extra))
            return refuse("value is not a number");
        std::string kind = Strip(f[2]);
        if (kind.size() > 63)
            kind.resize(63);

        CenterlineElement* e = NewCenterlineElement(&st);
        if (!e)
        {
            freeAll();
            return nullptr;
        }
        e->name.SetNameChars(f[0].c_str());
        e->station = station;
        e->north = north;
        e->east = east;
        list.push_back(e);
        const std::size_t idx = list.size() - 1;
        CenterlineElement* prev = idx > 0 ? list[idx - 1] : nullptr;

        bool readR = false;
        if (kind == "STARTPT")
        {
            m_edit_start_point.CopyName(&e->name);
            m_edit_start[0] = e->station;
            m_edit_start[1] = e->north;
            m_edit_start[2] = e->east;
            delete e;
            list.pop_back();
            break;
        }
        else if (kind == "PC")
        {
            if (NameEmptyOrZero(e->name) && prev)
                e->name.CopyName(&prev->name);
            readR = true;
        }
        else if (kind == "TS")
        {
            e->kind = 1;
            if (!for_editing && idx > 0 && prev && Distance(prev, e) < 0.002 && idx - 1 != 0 &&
                prev->curve_angle == 0.0)
            {
                delete prev;
                list.erase(list.begin() + static_cast<long>(idx - 1));
                prev = list.size() > 1 ? list[list.size() - 2] : nullptr;
            }
            if (extra != kRoadUnset)
            {
                double dir = extra;
                if (dir < 0.0)
                    dir += kTwoPi;
                if (dir > kTwoPi)
                    dir -= kTwoPi;
                const bool first = list.size() == 1;
                bool insert = first;
                if (!first && Distance(prev, e) >= 0.0001)
                {
                    double given = std::atan2(e->north - prev->north, e->east - prev->east);
                    if (given < 0.0)
                        given += kTwoPi;
                    double diff = std::fabs(given - dir);
                    if (diff > kPi)
                        diff = kTwoPi - diff;
                    insert = diff >= 0.0001;
                }
                if (insert)
                {
                    CenterlineElement* b = NewCenterlineElement(&st);
                    if (!b)
                    {
                        freeAll();
                        return nullptr;
                    }
                    b->kind = 2;
                    b->station = e->station - 0.000001;
                    b->east = e->east - 0.000001 * std::cos(dir);
                    b->north = e->north - 0.000001 * std::sin(dir);
                    list.insert(list.end() - 1, b);
                }
            }
            readR = true;
        }
        else if (kind == "SC")
        {
            e->kind = 1;
            readR = true;
        }
        else if (kind == "SP")
        {
            e->kind = 3;
            e->radius = extra;
            double v = 0.0;
            if (f.size() > 6)
            {
                if (!ReadNumber(f[6], v))
                    return refuse("value is not a number");
                e->start_azimuth = v;
            }
            if (f.size() > 7)
            {
                if (!ReadNumber(f[7], v))
                    return refuse("value is not a number");
                e->curve_angle = v;
            }
        }
        else
        {
            if (idx > 0 && kind != "ST" && prev && Distance(prev, e) < 0.0001 && prev != list.front() &&
                prev->curve_angle != 0.0)
            {
                e->curve_angle = prev->curve_angle;
                delete prev;
                list.erase(list.end() - 2);
            }
            if (kind == "ST" && extra != kRoadUnset)
                e->curve_angle = PackedToRadians(extra);
        }

        if (readR)
        {
            std::string rline;
            const RoadTextFile::Result rr = file.ReadLine(rline, kMaxLine);
            if (rr == RoadTextFile::kTooLong)
                return refuse("line too long");
            if (rr == RoadTextFile::kLine)
            {
                std::vector<std::string> rf = SplitFields(rline);
                double angle = 0.0;
                if (!rf.empty())
                    e->center_name.SetNameChars(rf[0].c_str());
                if (rf.size() > 1 && !ReadNumber(rf[1], angle))
                    return refuse("curve angle is not a number");
                e->curve_angle = PackedToRadians(angle);
                if (rf.size() > 3 && !ReadNumber(rf[3], lastCentreNorth))
                    return refuse("centre coordinate is not a number");
                if (rf.size() > 4 && !ReadNumber(rf[4], lastCentreEast))
                    return refuse("centre coordinate is not a number");
                e->center_north = lastCentreNorth;
                e->center_east = lastCentreEast;
                e->radius = std::hypot(e->east - e->center_east, e->north - e->center_north);
            }
        }
    }

    // The writer closes the list with a terminator line; a file without one keeps its last point.
    if (list.size() > 1 && IsTerminator(list.back()))
    {
        delete list.back();
        list.pop_back();
    }

    // Merge points that lie on top of each other.
    std::size_t i = 0;
    while (i + 1 < list.size())
    {
        CenterlineElement* c = list[i];
        CenterlineElement* n = list[i + 1];
        const bool skip = (i == 0 && n->kind != 0);
        if (!skip && Distance(c, n) < 0.0001)
        {
            if (!NameEmptyOrZero(c->name) && NameEmptyOrZero(n->name))
                n->name.CopyName(&c->name);
            if (c->kind == 0)
            {
                const bool plain = c->radius == 0.0 && c->curve_angle == 0.0;
                if ((n->kind == 0 && plain) || (n->kind == 1 && plain && !for_editing))
                {
                    delete c;
                    list.erase(list.begin() + static_cast<long>(i));
                    if (i > 0)
                        --i;
                    continue;
                }
                if (n->kind == 0 && c->radius == 0.0 && c->curve_angle != 0.0)
                {
                    delete n;
                    list.erase(list.begin() + static_cast<long>(i + 1));
                }
            }
        }
        if (c->kind == 1)
            i += 4;
        else if (c->kind == 0 && c->radius != 0.0)
            i += 2;
        else
            i += 1;
    }

    CenterlineElement* head = nullptr;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        if ((*it)->kind == 2)
            (*it)->kind = 0;
        (*it)->next = head;
        head = *it;
    }
    return head;
}
