#include "TextLineFile.h"

#include <basekit/DebugLog.h>
#include <cstdio>
#include <cstring>
#include <devcore/GPSAntennas.h>
#include <platform/Files.h>
#include <pugixml.hpp>
#include <tinyxml.h>

namespace
{
// The debug filter of the antenna file operations.
constexpr DebugFilter kAntennaFileFilter = TMP_TEST1;

// Reads one line of an NGS file with the line-end characters kept. The buffer
// is always zero-terminated, so a line longer than the buffer arrives in parts.
bool ReadNGSLine(FILE* file, char (&line)[256])
{
    if (std::fgets(line, sizeof line, file) == nullptr)
    {
        line[0] = '\0';
        return false;
    }
    return true;
}

bool ParseNGSOffset(const char* line, double& up)
{
    double north = 0.0, east = 0.0;
    if (std::sscanf(line, "%lf %lf %lf", &north, &east, &up) < 3)
        return false;
    up *= 0.001;
    return true;
}

struct PrefixName
{
    const wchar_t* prefix;
    const wchar_t* manufacturer;
};

const PrefixName kNGSManufacturers[] = {
    {L"3S-", L"3SNAVIGATION"},
    {L"ACC", L"Antcom"},
    {L"AER", L"AeroAntenna"},
    {L"AOA", L"Allen Osborne"},
    {L"APS", L"Altus"},
    {L"ASH", L"Ashtech"},
    {L"CHA", L"Champion Instruments"},
    {L"CHC", L"CHC"},
    {L"DGR", L"DataGrid"},
    {L"GUT", L"DataGrid"},
    {L"HEM", L"Hemisphere GPS"},
    {L"HIT", L"Hi-Target"},
    {L"HXC", L"Harxon"},
    {L"ITT", L"ITT"},
    {L"JAV", L"Javad"},
    {L"JNS", L"Javad"},
    {L"JPL", L"JPL"},
    {L"JPS", L"Javad"},
    {L"KOL", L"Kolida"},
    {L"LEI", L"Leica"},
    {L"MAC", L"Macrometer"},
    {L"MAG", L"Ashtech"},
    {L"MPL", L"Micro Pulse"},
    {L"NAV", L"NavCom"},
    {L"NGS", L"NGS"},
    {L"NON", L"None"},
    {L"NOV", L"Novatel"},
    {L"SEN", L"Sensor Systems"},
    {L"SEP", L"Septentrio"},
    {L"SMI", L"AeroAntenna"},
    {L"SOK", L"Sokkia"},
    {L"SPP", L"Spectra Precision"},
    {L"STH", L"South"},
    {L"THA", L"Ashtech"},
    {L"TOP", L"Topcon"},
    {L"TPS", L"Topcon"},
    {L"TRM", L"Trimble"},
};
} // namespace

bool GPSAntennas::ManufacturerLess::operator()(const String& a, const String& b) const
{
    String upper_a(a), upper_b(b);
    upper_a.MakeUpper();
    upper_b.MakeUpper();
    return upper_a < upper_b;
}

GPSAntennas::GPSAntennas() = default;
GPSAntennas::GPSAntennas(const GPSAntennas& other) = default;
GPSAntennas& GPSAntennas::operator=(const GPSAntennas& other) = default;
GPSAntennas::~GPSAntennas() = default;

bool GPSAntennas::IsEmpty() const
{
    return m_by_manufacturer.empty();
}

void GPSAntennas::GetAntennaManufacturers(StringList& manufacturers) const
{
    manufacturers.clear();
    for (const auto& entry : m_by_manufacturer)
        manufacturers.push_back(entry.first);
}

ErrorID GPSAntennas::GetAntennaModels(const String& manufacturer, StringList& models) const
{
    models.clear();
    auto const found = m_by_manufacturer.find(manufacturer);
    if (found == m_by_manufacturer.end())
        return ErrorString(328);
    for (const auto& antenna : found->second)
        models.push_back(antenna.m_model);
    return 0;
}

void GPSAntennas::GetAllAntennas(std::list<GPSAntennaInfo>& antennas, bool clear) const
{
    if (clear)
        antennas.clear();
    for (const auto& entry : m_by_manufacturer)
        antennas.insert(antennas.end(), entry.second.begin(), entry.second.end());
}

ErrorID GPSAntennas::GetAntennasByManufacturer(std::list<GPSAntennaInfo>& antennas,
                                               const String& manufacturer, bool clear) const
{
    if (clear)
        antennas.clear();
    auto const found = m_by_manufacturer.find(manufacturer);
    if (found == m_by_manufacturer.end())
        return ErrorString(328);
    antennas.insert(antennas.end(), found->second.begin(), found->second.end());
    return 0;
}

ErrorID GPSAntennas::GetAntennasByManufacturer(std::list<GPSAntennaInfo>& antennas,
                                               const StringList& manufacturers, bool clear) const
{
    if (clear)
        antennas.clear();
    ErrorID result = 0;
    for (const auto& manufacturer : manufacturers)
    {
        ErrorID const e = GetAntennasByManufacturer(antennas, manufacturer, false);
        if (e != 0)
            result = e;
    }
    return result;
}

const GPSAntennaInfo* GPSAntennas::FindModel(const String& model) const
{
    for (const auto& entry : m_by_manufacturer)
        for (const auto& candidate : entry.second)
            if (candidate.m_model == model)
                return &candidate;
    return nullptr;
}

ErrorID GPSAntennas::GetAntenna(const String& model, GPSAntennaInfo& antenna) const
{
    const GPSAntennaInfo* found = FindModel(model);
    if (found == nullptr)
        return ErrorString(329);
    antenna = *found;
    return 0;
}

ErrorID GPSAntennas::GetAntenna(GPSAntennaInfo& antenna) const
{
    GPSAntennaInfo reset(antenna.m_manufacturer, antenna.m_model);
    reset.m_alias = antenna.m_alias;
    reset.m_extra_offset = antenna.m_extra_offset;
    antenna = reset;

    auto const found = m_by_manufacturer.find(antenna.m_manufacturer);
    if (found == m_by_manufacturer.end())
        return ErrorString(328);
    for (const auto& candidate : found->second)
        if (candidate == antenna)
        {
            antenna = candidate;
            return 0;
        }
    return ErrorString(329);
}

void GPSAntennas::AddAntenna(const GPSAntennaInfo& antenna)
{
    // The entry keeps the spelling of the first record that created it.
    m_by_manufacturer[antenna.m_manufacturer].push_back(antenna);
}

void GPSAntennas::MergeAntenna(const GPSAntennaInfo& antenna)
{
    auto const found = m_by_manufacturer.find(antenna.m_manufacturer);
    if (found != m_by_manufacturer.end())
        for (auto& candidate : found->second)
            if (candidate == antenna)
            {
                candidate = antenna;
                return;
            }
    AddAntenna(antenna);
}

ErrorID GPSAntennas::RemoveAntenna(const GPSAntennaInfo& antenna)
{
    auto const found = m_by_manufacturer.find(antenna.m_manufacturer);
    if (found == m_by_manufacturer.end())
        return ErrorString(328);
    auto const before = found->second.size();
    found->second.remove_if([&antenna](const GPSAntennaInfo& candidate) { return candidate == antenna; });
    if (found->second.empty())
    {
        m_by_manufacturer.erase(found);
        return 0;
    }
    if (found->second.size() == before)
        return ErrorString(329);
    return 0;
}

ErrorID GPSAntennas::RemoveAntenna(const String& manufacturer, const String& model)
{
    return RemoveAntenna(GPSAntennaInfo(manufacturer, model));
}

void GPSAntennas::Clear()
{
    m_by_manufacturer.clear();
}

ErrorID GPSAntennas::Sort()
{
    std::list<GPSAntennaInfo> all;
    GetAllAntennas(all, true);
    all.sort(); // a stable merge sort
    m_by_manufacturer.clear();
    for (const auto& antenna : all)
        AddAntenna(antenna);
    return 0;
}

bool GPSAntennas::SavePath(const wchar_t* path, String& out) const
{
    out = (path != nullptr) ? String(path) : m_file_name;
    return !out.IsEmpty();
}

// ---------------------------------------------------------------------------
// The older text form.

ErrorID GPSAntennas::Load(const wchar_t* path, bool user)
{
    if (path == nullptr || path[0] == L'\0')
        return ErrorString(90);
    m_file_name = path;
    bool const merge = !IsEmpty();
    return TextLineFile::ReadSections(
        m_file_name, [] { return GPSAntennaInfo(); },
        [user](GPSAntennaInfo& antenna, void*& handle)
        { return antenna.ReadAntennaInfoSection(handle, user); },
        [this, merge](const GPSAntennaInfo& antenna)
        {
            if (merge)
                MergeAntenna(antenna);
            else
                AddAntenna(antenna);
        });
}

ErrorID GPSAntennas::Save(const wchar_t* path) const
{
    String target;
    if (!SavePath(path, target))
        return ErrorString(90);
    ReplacingFile output(target);
    FILE* file = output.Open();
    if (file == nullptr)
        return ErrorString(92, target);
    void* handle = file;
    for (const auto& entry : m_by_manufacturer)
        for (const auto& antenna : entry.second)
            antenna.WriteAntennaInfoSection(handle);
    if (!output.Commit())
        return ErrorString(92, target);
    return 0;
}

// ---------------------------------------------------------------------------
// The XML form.

ErrorID GPSAntennas::LoadXML(const wchar_t* path, bool resolve)
{
    ErrorID result = 0;
    LogFunctionEntryExit log(kAntennaFileFilter, "GPSAntennas::LoadXMLPugi", &result);
    if (path == nullptr || path[0] == L'\0')
        return result = ErrorString(90);
    m_file_name = path;

    pugi::xml_document document;
    pugi::xml_parse_result const parsed = document.load_file(TextLineFile::SystemPath(m_file_name).c_str(),
                                                             pugi::parse_default, pugi::encoding_auto);
    if (!parsed)
        return result = ErrorString(25, m_file_name);
    pugi::xml_node const root = document.child("Antennas");
    if (root.empty())
        return result = ErrorString(23);

    bool const merge = !IsEmpty();
    for (pugi::xml_node element = root.child("Antenna"); element; element = element.next_sibling("Antenna"))
    {
        GPSAntennaInfo antenna;
        ErrorID const e = antenna.ReadAntennaInfoElement(element);
        if (e != 0)
            return result = e;
        if (merge)
            MergeAntenna(antenna);
        else
            AddAntenna(antenna);
    }
    if (resolve)
    {
        ResolveAliases();
        ApplyExtraOffsets();
    }
    return result;
}

ErrorID GPSAntennas::SaveXML(const wchar_t* path) const
{
    ErrorID result = 0;
    LogFunctionEntryExit log(kAntennaFileFilter, "GPSAntennas::SaveXML", &result);
    String target;
    if (!SavePath(path, target))
        return result = ErrorString(90);

    TiXmlDocument document;
    // The values are written as UTF-8, and the declaration says so, so that
    // names outside ASCII read back as they were.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement("Antennas");
    document.LinkEndChild(root);
    for (const auto& entry : m_by_manufacturer)
        for (const auto& antenna : entry.second)
            root->LinkEndChild(antenna.WriteAntennaElement());

    ReplacingFile output(target);
    FILE* file = output.Open();
    if (file == nullptr)
        return result = ErrorString(92, target);
    if (!document.SaveFile(file) || !output.Commit())
        return result = ErrorString(24);
    return result;
}

void GPSAntennas::ResolveAliases()
{
    for (auto& entry : m_by_manufacturer)
        for (auto& antenna : entry.second)
        {
            if (antenna.m_alias.IsEmpty())
                continue;
            // A missing alias leaves the record as it is; that is no error of
            // the load.
            const GPSAntennaInfo* found = FindModel(antenna.m_alias);
            if (found == nullptr)
                continue;
            GPSAntennaInfo const other(*found);
            if (antenna.m_radius == 0.0)
                antenna.m_radius = other.m_radius;
            if (antenna.m_shmp_offset == 0.0)
                antenna.m_shmp_offset = other.m_shmp_offset;
            if (!antenna.m_has_absolute)
            {
                antenna.m_has_absolute = other.m_has_absolute;
                antenna.m_absolute_source = other.m_absolute_source;
                antenna.m_absolute_l1 = other.m_absolute_l1;
                antenna.m_absolute_l2 = other.m_absolute_l2;
            }
            if (!antenna.m_has_relative)
            {
                antenna.m_has_relative = other.m_has_relative;
                antenna.m_relative_source = other.m_relative_source;
                antenna.m_relative_l1 = other.m_relative_l1;
                antenna.m_relative_l2 = other.m_relative_l2;
            }
            if (antenna.m_extra_offset == 0.0)
                antenna.m_extra_offset = other.m_extra_offset;
        }
}

void GPSAntennas::ApplyExtraOffsets()
{
    for (auto& entry : m_by_manufacturer)
        for (auto& antenna : entry.second)
        {
            if (antenna.m_extra_offset == 0.0)
                continue;
            if (antenna.m_has_relative)
            {
                antenna.m_relative_l1 += antenna.m_extra_offset;
                antenna.m_relative_l2 += antenna.m_extra_offset;
            }
            if (antenna.m_has_absolute)
            {
                antenna.m_absolute_l1 += antenna.m_extra_offset;
                antenna.m_absolute_l2 += antenna.m_extra_offset;
            }
            antenna.m_extra_offset = 0.0;
        }
}

// ---------------------------------------------------------------------------
// The NGS calibration file.

String GPSAntennas::NGSManufacturer(const String& name)
{
    String const prefix = name.Left(3);
    for (const auto& row : kNGSManufacturers)
        if (prefix == row.prefix)
            return String(row.manufacturer);
    return prefix;
}

ErrorID GPSAntennas::LoadNGS(const wchar_t* path, bool relative)
{
    if (path == nullptr || path[0] == L'\0')
        return ErrorString(90);
    String const file_name(path);
    FILE* file = Files::Open(TextLineFile::SystemPath(file_name), "rb");
    if (file == nullptr)
        return ErrorString(92, file_name);

    bool const merge = !IsEmpty();
    char line[256];

    // The header ends with the second line that names the elevations.
    int elevation_lines = 0;
    while (elevation_lines < 2)
    {
        if (!ReadNGSLine(file, line))
        {
            std::fclose(file);
            return 0;
        }
        if (std::strstr(line, "Elevation") != nullptr)
            ++elevation_lines;
    }

    bool more = ReadNGSLine(file, line);
    while (more)
    {
        // An antenna header line holds the name, the description and the
        // calibration source; it is at least 70 characters long, so both
        // fixed columns lie inside it.
        while (more && std::strlen(line) < 70)
            more = ReadNGSLine(file, line);
        if (!more)
            break;

        char name[21] = {};
        char description[41] = {};
        std::memcpy(name, line, 20);
        std::memcpy(description, line + 21, 40);

        if (!ReadNGSLine(file, line))
            break;
        double l1 = 0.0;
        if (!ParseNGSOffset(line, l1))
        {
            more = ReadNGSLine(file, line);
            continue;
        }
        bool complete = true;
        for (int i = 0; i < 3 && complete; ++i)
            complete = ReadNGSLine(file, line);
        if (!complete)
            break;
        double l2 = 0.0;
        if (!ParseNGSOffset(line, l2))
        {
            more = ReadNGSLine(file, line);
            continue;
        }

        GPSAntennaInfo antenna;
        antenna.m_model = TextLineFile::FromFileText(name);
        antenna.m_manufacturer = NGSManufacturer(antenna.m_model);
        antenna.m_description = TextLineFile::FromFileText(description);
        if (relative)
        {
            antenna.m_has_relative = true;
            antenna.m_relative_source = L"NGS";
            antenna.m_relative_l1 = l1;
            antenna.m_relative_l2 = l2;
        }
        else
        {
            antenna.m_has_absolute = true;
            antenna.m_absolute_source = L"NGS";
            antenna.m_absolute_l1 = l1;
            antenna.m_absolute_l2 = l2;
        }
        if (merge)
            MergeAntenna(antenna);
        else
            AddAntenna(antenna);

        more = ReadNGSLine(file, line);
    }
    std::fclose(file);
    return 0;
}
