// Playback of the GNSS record groups of a ".rw5" raw data file: a "GPS"
// record (point, latitude, longitude, elevation) and the "G0" to "G3" and
// "--" note records that follow it, up to the next "GPS" record.

#include <basekit/Format.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <devcore/GPSAntennaHeight.h>
#include <devcore/GPSOptionTexts.h>
#include <devcore/drivers/GPSSentenceParsing.h>
#include <devcore/drivers/PositionSimulation.h>
#include <platform/Files.h>
#include <string>
#include <vector>

namespace
{
const double kPi = 3.14159265358979323846;

// The comma-separated fields of a line.
std::vector<std::string> SplitFields(const char* line)
{
    std::vector<std::string> fields;
    const char* start = line;
    for (const char* p = line;; ++p)
        if (*p == ',' || *p == '\0')
        {
            fields.emplace_back(start, p);
            if (*p == '\0')
                break;
            start = p + 1;
        }
    return fields;
}

// The text of a field after its first skip characters; empty when the field
// is missing or shorter.
std::string FieldValue(const std::vector<std::string>& fields, size_t index, size_t skip)
{
    if (index >= fields.size() || fields[index].size() <= skip)
        return std::string();
    return fields[index].substr(skip);
}

// A finite number that fills the text (blanks around it allowed).
bool ParseNumber(const std::string& text, double& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const double parsed = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(parsed))
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return false;
    value = parsed;
    return true;
}

void ParseInto(const std::string& text, double& target)
{
    double value = 0.0;
    if (ParseNumber(text, value))
        target = value;
}
} // namespace

PlaybackPositionSimulation::PlaybackPositionSimulation()
{
    m_settings.Read();
    m_settings.m_source = static_cast<int16_t>(SIMULATION_SOURCE_RW5);
}

PlaybackPositionSimulation::~PlaybackPositionSimulation()
{
    CloseFile();
}

void PlaybackPositionSimulation::CloseFile()
{
    if (m_file != nullptr)
    {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_line[0] = '\0';
}

ErrorID PlaybackPositionSimulation::Restart()
{
    const String path = m_settings.m_playback_file;
    if (path.IsEmpty())
        return ErrorString(25, path);
    if (m_file == nullptr)
        m_file = Files::Open(Files::ToSystemPath(std::wstring_view(path.c_str())), "rb");
    else
        std::rewind(m_file);
    m_line[0] = '\0';
    if (m_file == nullptr)
        return ErrorString(25, path);
    m_next_record = true;
    return 0;
}

ErrorID PlaybackPositionSimulation::UpdateMeasurement(double measurement[3])
{
    (void)measurement;
    return 0;
}

ErrorID PlaybackPositionSimulation::ProcessCommand(CommandType type, const CommandArgument* args)
{
    if (type == CMD_POSITION_USED)
    {
        m_next_record = true;
        return 0;
    }
    return PositionSimulation::ProcessCommand(type, args);
}

bool PlaybackPositionSimulation::AcceptsCommand(CommandType type) const
{
    return type == CMD_POSITION_USED || type == CMD_SEND_STATION_SETUP || type == CMD_SEND_STATION_SETUP_LLH;
}

bool PlaybackPositionSimulation::ReadLine()
{
    m_line[0] = '\0';
    if (m_file == nullptr || std::fgets(m_line, sizeof m_line, m_file) == nullptr)
    {
        m_line[0] = '\0';
        return false;
    }
    // The line without its end; a line longer than the buffer goes on as the
    // next line, whose first field then selects nothing.
    size_t length = std::strlen(m_line);
    while (length > 0 && (m_line[length - 1] == '\n' || m_line[length - 1] == '\r'))
        m_line[--length] = '\0';
    // A line that holds only its end is not an empty buffer.
    if (length == 0)
        std::strcpy(m_line, " ");
    return true;
}

void PlaybackPositionSimulation::ParseGPS(GPSReading& reading, bool& taken)
{
    const auto fields = SplitFields(m_line);
    double value = 0.0;
    if (ParseNumber(FieldValue(fields, 2, 2), value) && std::fabs(value) <= 90.0)
        reading.m_latitude = Format::dms2r(value);
    if (ParseNumber(FieldValue(fields, 3, 2), value) && std::fabs(value) <= 360.0)
        reading.m_longitude = Format::dms2r(value);
    const std::string elevation = FieldValue(fields, 4, 2);
    if (ParseNumber(elevation, value))
    {
        GPSAntennaHeight no_antenna;
        no_antenna.m_height = 0.0;
        SetElevationsFromRaw(reading, value, ELEVATION_APC_ELLIPSOIDAL, no_antenna);
    }
    taken = !elevation.empty();
}

void PlaybackPositionSimulation::ParseStatusLine(GPSReading& reading)
{
    const auto fields = SplitFields(m_line);
    ParseInto(FieldValue(fields, 0, 7), reading.m_horizontal_precision);
    ParseInto(FieldValue(fields, 1, 6), reading.m_vertical_precision);

    // The solution: the text after the ':' of the third field.
    size_t index = 2;
    if (index < fields.size())
    {
        const std::string& field = fields[index];
        const size_t colon = field.find(':');
        const std::string status = colon == std::string::npos ? std::string() : field.substr(colon + 1);
        GPSSolutionType solution = GPS_SOLUTION_AUTONOMOUS;
        if (status == "FIXED")
            solution = GPS_SOLUTION_FIXED;
        else if (status == "FLOAT")
            solution = GPS_SOLUTION_FLOAT;
        else if (status == "DGPS")
            solution = GPS_SOLUTION_DGPS;
        reading.m_solution_type = solution;
        ++index;
    }
    double sats = 0.0;
    if (ParseNumber(FieldValue(fields, index, 6), sats) && sats >= 0.0 && sats <= 999.0)
    {
        reading.m_sats_tracked = static_cast<int32_t>(sats);
        reading.m_sats_used = static_cast<int32_t>(sats);
    }

    // The optional values, each " NAME:number", taken by their names.
    double pdop = 0.0, hdop = 0.0, vdop = 0.0, gdop = 0.0;
    bool have_pdop = false, have_hdop = false, have_vdop = false, have_gdop = false;
    for (size_t i = index + 1; i < fields.size(); ++i)
    {
        const std::string& field = fields[i];
        const std::string value = field.size() > 6 ? field.substr(6) : std::string();
        if (field.rfind(" PDOP:", 0) == 0)
            have_pdop = ParseNumber(value, pdop);
        else if (field.rfind(" HDOP:", 0) == 0)
            have_hdop = ParseNumber(value, hdop);
        else if (field.rfind(" VDOP:", 0) == 0)
            have_vdop = ParseNumber(value, vdop);
        else if (field.rfind(" GDOP:", 0) == 0)
            have_gdop = ParseNumber(value, gdop);
    }
    if (have_gdop)
    {
        if (have_hdop)
            reading.m_hdop = hdop;
        if (have_vdop)
            reading.m_vdop = vdop;
        reading.m_gdop = gdop;
    }
    else if (have_pdop)
    {
        reading.m_gdop = pdop;
        reading.m_hdop = pdop / 2.0;
        reading.m_vdop = std::sqrt(pdop * pdop - (pdop / 2.0) * (pdop / 2.0));
    }
}

ErrorID PlaybackPositionSimulation::GetReading(GPSReading* reading)
{
    if (reading == nullptr)
        return ErrorString(20);
    if (m_file == nullptr)
    {
        if (ErrorID e = Restart())
            return e;
    }
    if (!m_next_record)
        return 0;
    m_next_record = false;
    if (m_line[0] == '\0' && !ReadLine())
        return ErrorString(482);

    bool taken = false;
    for (;;)
    {
        // The record's name: its first field, at most 63 characters.
        char name[64] = {};
        const size_t name_length = std::strcspn(m_line, ",");
        std::memcpy(name, m_line, std::min<size_t>(name_length, sizeof name - 1));

        if (std::strcmp(name, "GPS") == 0)
        {
            if (taken)
                return 0; // the line starts the next group
            ParseGPS(*reading, taken);
        }
        else if (std::strcmp(name, "G0") == 0)
        {
            const char* colon = std::strrchr(m_line, ':');
            if (colon != nullptr && colon[1] != '\0')
            {
                char id[GPS_BASE_STATION_ID_LENGTH] = {};
                std::strncpy(id, colon + 2, sizeof id - 1);
                size_t length = std::strlen(id);
                while (length > 0 && (id[length - 1] == ' ' || id[length - 1] == '\t'))
                    id[--length] = '\0';
                std::memcpy(reading->m_base_station_id, id, sizeof id);
            }
        }
        else if (std::strcmp(name, "G1") == 0)
        {
            const auto fields = SplitFields(m_line);
            ParseInto(FieldValue(fields, 3, 2), reading->m_vector_x);
            ParseInto(FieldValue(fields, 4, 2), reading->m_vector_y);
            ParseInto(FieldValue(fields, 5, 2), reading->m_vector_z);
        }
        else if (std::strcmp(name, "G2") == 0 || std::strcmp(name, "G3") == 0)
        {
            const auto fields = SplitFields(m_line);
            double* values = reading->m_vector_covariance + (name[1] == '2' ? 0 : 3);
            for (size_t i = 0; i < 3; ++i)
                ParseInto(FieldValue(fields, i + 1, 2), values[i]);
        }
        else if (std::strncmp(name, "--", 2) == 0 && std::strstr(m_line, "PDOP:") != nullptr)
            ParseStatusLine(*reading);

        if (!ReadLine())
            return ErrorString(482);
    }
}
