// The settings file of the simulation, the engine base and the functions
// that create and replace an engine.

#include <basekit/Format.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <devcore/DriverEnvironment.h>
#include <devcore/GPSOptionTexts.h>
#include <devcore/drivers/PositionSimulation.h>
#include <new>
#include <platform/Files.h>

namespace
{
const double kPi = 3.14159265358979323846;
// A saved height beyond this many metres is not a place on the Earth.
const double kMaxHeight = 100000.0;

bool InRange(double value, double limit)
{
    return std::isfinite(value) && std::fabs(value) <= limit;
}

bool FileExists(const String& path)
{
    return Files::FileExists(Files::ToSystemPath(std::wstring_view(path.c_str())));
}
} // namespace

// --- SavedMappedShort

SavedMappedShort::SavedMappedShort(SavedVariables* owner, const char* name, int16_t initial,
                                   OptionStringMap* map)
    : SavedShortVariable(owner, name), m_value(initial), m_map(map)
{
}

SavedMappedShort& SavedMappedShort::operator=(int16_t value)
{
    if (value != m_value)
    {
        m_value = value;
        SetChanged();
    }
    return *this;
}

void SavedMappedShort::GetValueText(char* buf, unsigned int size) const
{
    if (buf == nullptr || size == 0)
        return;
    if (m_map)
    {
        auto found = m_map->find(m_value);
        if (found != m_map->end())
        {
            std::snprintf(buf, size, "%s", found->second.c_char_str());
            return;
        }
    }
    std::snprintf(buf, size, "%d", static_cast<int>(m_value));
}

bool SavedMappedShort::SetValueText(const char* text)
{
    if (text == nullptr)
        return false;
    if (m_map)
    {
        const String wide(text);
        for (const auto& entry : *m_map)
            if (wide.IsSameNoCase(entry.second))
            {
                m_value = static_cast<int16_t>(entry.first);
                return true;
            }
        return false;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || value < INT16_MIN || value > INT16_MAX)
        return false;
    m_value = static_cast<int16_t>(value);
    return true;
}

// --- SavedCheckedDouble

bool SavedCheckedDouble::SetValueText(const char* text)
{
    if (text == nullptr)
        return false;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value))
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return false;
    return SavedDouble::SetValueText(text);
}

// --- PositionSimulationSettings

PositionSimulationSettings::PositionSimulationSettings()
    : m_lat(&m_variables, "m_lat", Format::dms2r(38.385)),
      m_lon(&m_variables, "m_lon", Format::dms2r(-83.4547)), m_hgt(&m_variables, "m_hgt", 100.0),
      m_source(&m_variables, "m_source", 0, NewGPSSimulationSourceStringMap(false)),
      m_playback_file(&m_variables, "m_playback_file", L"")
{
    m_variables.Initialize();
    m_variables.SetPathName(FilePath());
}

String PositionSimulationSettings::FilePath()
{
    return g_environment->ConfigPath() + L"GPSSimulation.ini";
}

ErrorID PositionSimulationSettings::Read()
{
    // Without a file the defaults stand; that is the first run, not an error.
    if (!FileExists(m_variables.GetPathName()))
        return 0;
    const ErrorID result = m_variables.ReadAll();
    if (!InRange(m_lat, kPi / 2))
        m_lat = Format::dms2r(38.385);
    if (!InRange(m_lon, 2 * kPi))
        m_lon = Format::dms2r(-83.4547);
    if (!InRange(m_hgt, kMaxHeight))
        m_hgt = 100.0;
    const int16_t source = m_source;
    if (source < SIMULATION_SOURCE_START_FROM_POSITION || source > SIMULATION_SOURCE_RW5)
        m_source = 0;
    return result;
}

// --- PositionSimulation

PositionSimulation::PositionSimulation() = default;

PositionSimulation::~PositionSimulation() = default;

ErrorID PositionSimulation::GetSettings(double* lat, double* lon, double* hgt,
                                        PositionSimulationSource* source, wchar_t* file,
                                        unsigned int file_chars)
{
    if (lat == nullptr || lon == nullptr || hgt == nullptr || source == nullptr)
        return ErrorString(20);
    *lat = m_settings.m_lat;
    *lon = m_settings.m_lon;
    *hgt = m_settings.m_hgt;
    *source = static_cast<PositionSimulationSource>(static_cast<int16_t>(m_settings.m_source));
    if (file != nullptr && file_chars > 0)
    {
        const wchar_t* path = m_settings.m_playback_file;
        const size_t length = std::min<size_t>(std::wcslen(path), file_chars - 1);
        std::wmemcpy(file, path, length);
        file[length] = L'\0';
    }
    return 0;
}

ErrorID PositionSimulation::ProcessCommand(CommandType type, const CommandArgument* args)
{
    if (type != CMD_SEND_STATION_SETUP_LLH)
        return 29;
    CommandArgumentReader reader(args);
    m_station_lat = reader.Next<double>();
    m_station_lon = reader.Next<double>();
    m_station_hgt = reader.Next<double>();
    return 0;
}

bool PositionSimulation::AcceptsCommand(CommandType type) const
{
    return type == CMD_SEND_STATION_SETUP || type == CMD_SEND_STATION_SETUP_LLH;
}

ErrorID PositionSimulation::SetStationValues(double first, double second, double third, double fourth)
{
    m_station_values[0] = first;
    m_station_values[1] = second;
    m_station_values[2] = third;
    m_station_values[3] = fourth;
    return 0;
}

int PositionSimulation::NextRandom()
{
    // The classic portable linear congruential generator, so that a seed gives
    // the same run on every platform.
    m_random_state = m_random_state * 1103515245u + 12345u;
    return static_cast<int>((m_random_state / 65536u) % 32768u);
}

double PositionSimulation::Uniform(double a, double b)
{
    return a + (b - a) * (NextRandom() * (1.0 / 32767.0));
}

double PositionSimulation::NoiseStep(double unit)
{
    return ((NextRandom() % 10) - 5) * unit;
}

// --- Creating and replacing the engine

namespace
{
PositionSimulation* NewEngine(bool playback)
{
    if (playback)
        return new (std::nothrow) PlaybackPositionSimulation;
    return new (std::nothrow) MovingPositionSimulation;
}
} // namespace

ErrorID CreatePositionSimulation(PositionSimulation*& pointer)
{
    if (pointer != nullptr)
        return 0;
    bool playback = false;
    {
        PositionSimulationSettings settings;
        settings.Read();
        playback = static_cast<int16_t>(settings.m_source) == SIMULATION_SOURCE_RW5;
    }
    pointer = NewEngine(playback);
    if (pointer == nullptr)
        return ErrorString(20);
    return 0;
}

ErrorID SetPositionSimulationSettings(PositionSimulation*& pointer, double lat, double lon, double hgt,
                                      PositionSimulationSource source, const wchar_t* file)
{
    if (source < SIMULATION_SOURCE_START_FROM_POSITION || source > SIMULATION_SOURCE_RW5)
        return ErrorString(20);
    const bool playback = source == SIMULATION_SOURCE_RW5;
    if (pointer != nullptr && pointer->IsPlayback() != playback)
    {
        delete pointer;
        pointer = nullptr;
    }
    if (pointer == nullptr)
    {
        pointer = NewEngine(playback);
        if (pointer == nullptr)
            return ErrorString(20);
    }
    PositionSimulationSettings& settings = pointer->m_settings;
    const wchar_t* path = file != nullptr ? file : L"";
    // Writing only the changed lines needs an existing file; the whole file is
    // written at the end in any case.
    const bool exists = FileExists(settings.m_variables.GetPathName());
    if (playback)
    {
        if (std::wcscmp(path, settings.m_playback_file) != 0)
        {
            static_cast<PlaybackPositionSimulation*>(pointer)->CloseFile();
            settings.m_playback_file = path;
            if (exists)
                settings.m_variables.WriteChanged();
        }
    }
    else
        settings.m_playback_file = path;

    settings.m_lat = lat;
    settings.m_lon = lon;
    settings.m_hgt = hgt;
    settings.m_source = static_cast<int16_t>(source);
    if (!playback)
    {
        if (exists)
            settings.m_variables.WriteChanged();
        auto* moving = static_cast<MovingPositionSimulation*>(pointer);
        moving->SetPosition(lat, lon, hgt);
        moving->m_azimuth = 0.0;
        moving->m_paused = false;
    }
    return settings.m_variables.WriteAll();
}
