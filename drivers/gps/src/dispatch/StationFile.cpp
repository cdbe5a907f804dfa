#include <basekit/KorvaneTime.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gps/dispatch/StationFile.h>
#include <string>

namespace
{
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// A value inside double quotes: quotes and backslashes escaped, line ends
// blanked, so that a value can neither end its field nor its record.
std::string Quoted(const char* text)
{
    std::string out;
    for (const char* p = text; *p != '\0'; ++p)
    {
        if (*p == '"' || *p == '\\')
            out += '\\';
        out += (*p == '\r' || *p == '\n') ? ' ' : *p;
    }
    return out;
}

// A field of a tab-separated line: tabs and line ends blanked.
std::string Plain(const char* text, size_t limit)
{
    std::string out;
    for (const char* p = text; *p != '\0' && out.size() < limit; ++p)
        out += (*p == '\t' || *p == '\r' || *p == '\n') ? ' ' : *p;
    return out;
}

void Copy(char* destination, size_t size, const char* text)
{
    if (text == nullptr)
        text = "";
    std::strncpy(destination, text, size - 1);
    destination[size - 1] = '\0';
}

std::string Narrow(const String& text)
{
    return std::string(text.c_char_str());
}

class Writer
{
public:
    explicit Writer(FILE* file) : m_file(file) {}
    template <class... Args> void Line(const char* format, Args... args)
    {
        if (m_ok && std::fprintf(m_file, format, args...) < 0)
            m_ok = false;
    }
    bool Ok() const { return m_ok; }

private:
    FILE* m_file;
    bool m_ok = true;
};
} // namespace

StationFile::StationFile(const String& folder) : m_folder(folder), m_extension(L".sta") {}

StationFile::~StationFile() = default;

void StationFile::SetStationFileName(const String& name)
{
    std::string text = Narrow(name);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    const size_t dot = text.rfind('.');
    const size_t slash = text.rfind('/');
    if (dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1))
        text.erase(dot);
    if (text.find('/') != std::string::npos)
        m_file_name = String(text.c_str()) + m_extension;
    else
        m_file_name = m_folder + String(text.c_str()) + m_extension;
}

ErrorID StationFile::SetStation(newsta_rec_type* record, const GPSRawPoint& point, const char* id,
                                double antenna_height)
{
    if (record == nullptr)
        return ErrorString(20);
    std::memset(record, 0, sizeof *record);
    Copy(record->name, sizeof record->name, id);
    const GPSReading& reading = point.m_reading;
    record->position[0] = reading.m_longitude * kRadToDeg;
    record->position[1] = reading.m_latitude * kRadToDeg;
    record->position[2] = reading.m_phase_center_elevation;
    switch (reading.m_solution_type)
    {
    case GPS_SOLUTION_AUTONOMOUS:
        record->mode = 1;
        break;
    case GPS_SOLUTION_DGPS:
        record->mode = 2;
        break;
    case GPS_SOLUTION_FLOAT:
    case GPS_SOLUTION_FIXED:
        record->mode = reading.m_solution_type == GPS_SOLUTION_FLOAT ? 4 : 5;
        record->age_present = 1;
        record->age = reading.m_correction_age;
        break;
    default:
        record->mode = 0;
    }
    if (reading.m_horizontal_precision >= 0.0)
    {
        record->deviations_present = 1;
        record->deviations[0] = reading.m_horizontal_precision / std::sqrt(2.0);
        record->deviations[1] = reading.m_horizontal_precision / std::sqrt(2.0);
        record->deviations[2] = reading.m_vertical_precision;
    }
    long week = 0;
    long seconds = 0;
    long ms = 0;
    point.m_time.GetGPSTime(week, seconds, ms);
    record->time_kind = 1;
    record->week = static_cast<int32_t>(week);
    record->time = static_cast<double>(seconds) + static_cast<double>(ms) * 0.001;
    record->height_kind = 1;
    record->antenna_height = antenna_height;
    record->sats_present = 1;
    record->sats[0] = reading.m_sats_used;
    record->sats[1] = 0;
    record->sats[2] = reading.m_sats_used;
    return 0;
}

ErrorID StationFile::StartStaFile(const char* id, const GPSRawPoint& point, double antenna_height,
                                  bool append)
{
    if (id == nullptr)
        return ErrorString(20);
    if (*id != '\0')
        SetStationFileName(String(id));
    newsta_rec_type record;
    if (ErrorID e = SetStation(&record, point, id, antenna_height))
        return e;
    record.kind = WAYPOINT_HEADER;
    Copy(record.name, sizeof record.name, id);
    if (m_file_name.IsEmpty())
        return ErrorString(90);
    const std::string path = Narrow(m_file_name);
    std::error_code error;
    // A file that does not exist yet gets its first line also when appending.
    const bool fresh =
        !append || !std::filesystem::exists(path, error) || std::filesystem::file_size(path, error) == 0;
    FILE* file = std::fopen(path.c_str(), append ? "ab" : "wb");
    if (file == nullptr)
        return ErrorString(92, m_file_name);
    ErrorID result = 0;
    if (fresh && std::fputs("$STAINFO KORVANE Zyvant\n", file) < 0)
        result = ErrorString(302);
    if (result == 0)
        result = WriteNewStaRecord(file, &record);
    if (std::fclose(file) != 0 && result == 0)
        result = ErrorString(302);
    return result;
}

ErrorID StationFile::StartSiteRecord(const char* id, const GPSRawPoint& point, double antenna_height)
{
    return WriteSiteRecord(WAYPOINT_STATION, id, point, antenna_height, true);
}

ErrorID StationFile::EndSiteRecord(const char* id, const GPSRawPoint& point, double antenna_height, char*)
{
    return WriteSiteRecord(WAYPOINT_STATION, id, point, antenna_height, false);
}

ErrorID StationFile::WriteSiteRecord(WaypointRecordType kind, const char* id, const GPSRawPoint& point,
                                     double antenna_height, bool begin)
{
    if (id == nullptr || *id == '\0')
        return ErrorString(20);
    newsta_rec_type record;
    if (ErrorID e = SetStation(&record, point, id, antenna_height))
        return e;
    record.kind = kind;
    Copy(record.remark, sizeof record.remark, begin ? "BEGIN_STATIC" : "END_STATIC");
    Copy(record.value, sizeof record.value, "Attribute value");
    record.enable_present = 1;
    record.enable = 1;
    return WriteNewStaRecord(&record);
}

ErrorID StationFile::WriteNewStaRecord(const newsta_rec_type* record)
{
    if (m_file_name.IsEmpty())
        return ErrorString(90);
    FILE* file = std::fopen(Narrow(m_file_name).c_str(), "ab");
    if (file == nullptr)
        return ErrorString(92, m_file_name);
    ErrorID result = WriteNewStaRecord(file, record);
    if (std::fclose(file) != 0 && result == 0)
        result = ErrorString(302);
    return result;
}

ErrorID StationFile::WriteNewStaRecord(FILE* file, const newsta_rec_type* record)
{
    if (file == nullptr || record == nullptr)
        return ErrorString(20);
    const newsta_rec_type& r = *record;
    Writer w(file);
    auto quoted = [&](const char* label, const char* text)
    {
        if (*text != '\0')
            w.Line("\t%s: \"%s\"\n", label, Quoted(text).c_str());
    };
    switch (r.kind)
    {
    case WAYPOINT_HEADER:
    {
        w.Line("Hdr {\n");
        quoted("Proj", r.name);
        quoted("User", r.description);
        const KorvaneTime now = KorvaneTime::Now();
        w.Line("\tTime: %s LOCAL\n\tDate: %s\n", Narrow(now.FormatTime(false)).c_str(),
               Narrow(now.FormatDate()).c_str());
        quoted("RxName", r.remark);
        quoted("RxSub", r.value);
        break;
    }
    case WAYPOINT_STATION:
        if (r.name[0] == '\0')
            return ErrorString(301);
        w.Line("Sta {\n");
        w.Line("\tID: \"%s\"\n", Quoted(r.name).c_str());
        quoted("Desc", r.description);
        quoted("Rem", r.remark);
        break;
    case WAYPOINT_MARK:
        if (r.name[0] == '\0')
            return ErrorString(304);
        w.Line("Mrk {\n");
        w.Line("\tEvent: \"%s\"\n", Quoted(r.name).c_str());
        quoted("Desc", r.description);
        quoted("Rem", r.remark);
        break;
    case WAYPOINT_GIS:
    {
        if (r.name[0] == '\0')
            return ErrorString(303);
        w.Line("Gis {\n");
        w.Line("\tFeat: \"%s\"\n", Quoted(r.name).c_str());
        quoted("Attrib", r.description);
        quoted("Value", r.value);
        quoted("Rem", r.remark);
        static const char* const geometries[] = {"POINT", "LINE", "POLYGON"};
        if (r.gis_geometry >= 0 && r.gis_geometry <= 2)
        {
            const char* node = r.gis_node == 1   ? "START"
                               : r.gis_node == 2 ? "END"
                               : r.gis_node == 3 ? "NODE"
                                                 : "NONE";
            const char* direction = r.gis_direction == 1 ? "CW" : r.gis_direction == 2 ? "CCW" : "NONE";
            if (r.gis_geometry == 0)
                node = direction = "NONE";
            else if (r.gis_geometry == 1)
                direction = "NONE";
            w.Line("\tType: %s %s %s\n", geometries[r.gis_geometry], node, direction);
        }
        break;
    }
    case WAYPOINT_NO_HEAD:
        if (r.name[0] == '\0')
            return ErrorString(304);
        break;
    default:
        break;
    }
    if (r.kind != WAYPOINT_HEADER)
    {
        if (r.time_kind == 0)
        {
            w.Line("}\n");
            return ErrorString(305);
        }
        if (r.time_kind == 3)
        {
            w.Line("}\n");
            return ErrorString(30, L"Local time not supported in NewSta format");
        }
        const char* label = r.time_kind == 2 ? "UTim" : "GTim";
        if (r.week >= 0)
            w.Line("\t%s: %.6lf %d\n", label, r.time, r.week);
        else
            w.Line("\t%s: %.6lf\n", label, r.time);
    }
    if (r.mode != 0)
    {
        const char* reference = r.height_reference == 1 ? "ELL" : r.height_reference == 2 ? "ORTHO" : "";
        w.Line("\tPos: %.8lf %.8lf %.3lf %s\n", r.position[0], r.position[1], r.position[2], reference);
        static const char* const modes[] = {"", "SP", "DGPS", "RTK", "RTFL", "RTFX", "FIX"};
        w.Line("\tMode: %s\n", r.mode >= 1 && r.mode <= 6 ? modes[r.mode] : "UNK");
    }
    if (r.deviations_present)
        w.Line("\tStd: %.3lf %.3lf %.3lf\n", r.deviations[0], r.deviations[1], r.deviations[2]);
    if (r.age_present)
        w.Line("\tAge: %.3lf\n", r.age);
    if (r.enable_present)
        w.Line("\tEnable: %d\n", r.enable);
    if (r.height_kind != 0)
    {
        w.Line("\tHi: %.4lf %s\n", r.antenna_height, r.height_kind == 2 ? "SLANT" : "VERT");
        if (r.antenna_name[0] != '\0' || r.antenna_value1 != 0.0 || r.antenna_value2 != 0.0)
            w.Line("\tAnt: %.4lf %.4lf \"%s\"\n", r.antenna_value2, r.antenna_value1,
                   Quoted(r.antenna_name).c_str());
    }
    if (r.dop_present)
        w.Line("\tDop: %.2lf %.2lf %.2lf\n", r.dops[0], r.dops[1], r.dops[2]);
    if (r.rms_present)
        w.Line("\tRms: %.4lf %.2lf\n", r.rms[0], r.rms[1]);
    if (r.sats_present)
        w.Line("\tNsv: %d %d %d\n", r.sats[2], r.sats[0], r.sats[1]);
    if (r.velocity_present)
        w.Line("\tVel: %.3lf %.3lf %.3lf\n", r.velocity[0], r.velocity[1], r.velocity[2]);
    if (r.offset_kind == 1)
        w.Line("\tOffL: %.3lf %.3lf %.3lf\n", r.offset[0], r.offset[1], r.offset[2]);
    else if (r.offset_kind == 2)
        w.Line("\tOffR: %.3lf %.6lf %.3lf\n", r.offset[0], r.offset[1], r.offset[2]);
    else if (r.offset_kind == 3)
        w.Line("\tOffB: %.3lf %.3lf %.3lf\n", r.offset[0], r.offset[1], r.offset[2]);
    if (r.attitude_present)
        w.Line("\tAtt: %.5lf %.5lf %.5lf\n", r.attitude[0], r.attitude[1], r.attitude[2]);
    w.Line("}\n");
    return w.Ok() ? 0 : ErrorString(302);
}

StationWaypointTxtFile::StationWaypointTxtFile(const String& folder) : StationFile(folder)
{
    m_extension = L".txt";
}

StationWaypointTxtFile::~StationWaypointTxtFile() = default;

ErrorID StationWaypointTxtFile::StartStaFile(const char* id, const GPSRawPoint&, double, bool)
{
    if (id == nullptr)
        return ErrorString(20);
    if (*id != '\0')
        SetStationFileName(String(id));
    return 0;
}

ErrorID StationWaypointTxtFile::SetStartSiteTime(unsigned long gps_time)
{
    m_start_time = static_cast<uint32_t>(gps_time);
    if (gps_time == 0)
        return ErrorString(30, L"SetStartSiteTime: GPS time not valid");
    return 0;
}

ErrorID StationWaypointTxtFile::EndSiteRecordTime(const char* id, unsigned long end_time, char* description)
{
    if (m_file_name.IsEmpty())
        return ErrorString(90);
    FILE* file = std::fopen(Narrow(m_file_name).c_str(), "ab");
    if (file == nullptr)
        return ErrorString(92, m_file_name);
    const unsigned long start = m_start_time != 0 ? m_start_time : end_time;
    const std::string note = description != nullptr && *description != '\0' ? Plain(description, 127) : "_";
    const int written =
        std::fprintf(file, "%s\t%lu\t%lu\t%s\r\n", Plain(id != nullptr ? id : "", 1024).c_str(), start,
                     end_time, note.c_str());
    m_start_time = 0;
    const bool closed = std::fclose(file) == 0;
    if (written < 0 || !closed)
        return ErrorString(302);
    return 0;
}
