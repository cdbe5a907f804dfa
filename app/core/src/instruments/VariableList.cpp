#include <basekit/DebugLog.h>
#include <core/instruments/VariableList.h>
#include <cstdlib>
#include <cstring>
#include <devcore/ports/PortSettingsClass.h>
#include <string>
#include <utility>
#include <vector>

using SettingsManagement::SettingsDB;

namespace
{
std::string Narrow(const String& text)
{
    return std::string(text.c_char_str());
}

std::string Printed(const char* format, double value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof(buffer), format, value);
    return buffer;
}

// The text of an enumeration through its text map; empty when the value is
// not in the map.
std::string MapText(const OptionStringMap& map, int32_t value)
{
    auto it = map.find(value);
    return it == map.end() ? std::string() : Narrow(it->second);
}

// The value of a text through a text map, compared blind to case; 1 when no
// text matches.
int32_t MapValue(const OptionStringMap& map, const char* text)
{
    String wide(text);
    for (const auto& [value, name] : map)
        if (wide.CompareNoCase(name) == 0)
            return value;
    return 1;
}
} // namespace

bool Variable::Write(FILE* file) const
{
    std::fprintf(file, "%s=%s\n", m_name.c_str(), ToString().c_str());
    return true;
}

bool Variable::ParseLine(const char* key, const char* value)
{
    if (!key || !value || m_name != key)
        return false;
    return FromString(value);
}

std::string unsignedVariable::ToString() const
{
    return std::to_string(*static_cast<uint32_t*>(m_variable));
}
bool unsignedVariable::FromString(const char* text)
{
    *static_cast<uint32_t*>(m_variable) = static_cast<uint32_t>(std::atoi(text));
    return true;
}

std::string intVariable::ToString() const
{
    return std::to_string(*static_cast<int32_t*>(m_variable));
}
bool intVariable::FromString(const char* text)
{
    *static_cast<int32_t*>(m_variable) = std::atoi(text);
    return true;
}

std::string enumVariable::ToString() const
{
    return std::to_string(*static_cast<int32_t*>(m_variable));
}
bool enumVariable::FromString(const char* text)
{
    *static_cast<int32_t*>(m_variable) = std::atoi(text);
    return true;
}

std::string boolVariable::ToString() const
{
    return *static_cast<bool*>(m_variable) ? "true" : "false";
}
bool boolVariable::FromString(const char* text)
{
    *static_cast<bool*>(m_variable) = text[0] == 'T' || text[0] == 't' || text[0] == '1';
    return true;
}

std::string doubleVariable::ToString() const
{
    return Printed("%.15lf", *static_cast<double*>(m_variable));
}
bool doubleVariable::FromString(const char* text)
{
    double& member = *static_cast<double*>(m_variable);
    const char* comma = std::strchr(text, ',');
    if (!comma)
    {
        member = std::atof(text);
        return true;
    }
    // Decimal commas from settings written under another locale.
    std::string copy(text);
    copy[static_cast<std::size_t>(comma - text)] = '.';
    member = std::atof(copy.c_str());
    if (g_debug->IsDebugLoggingOn(NOT_SPECIFIED))
        g_debug->WriteDebugComment(NOT_SPECIFIED, "doubleVariable found ','! value=%s *m_variable=%lf",
                                   copy.c_str(), member);
    return true;
}

std::string charArrayVariable::ToString() const
{
    const char* buffer = static_cast<const char*>(m_variable);
    return std::string(buffer, strnlen(buffer, m_capacity));
}
bool charArrayVariable::FromString(const char* text)
{
    if (m_capacity == 0)
        return true;
    char* buffer = static_cast<char*>(m_variable);
    std::size_t n = std::min<std::size_t>(std::strlen(text), m_capacity - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
    return true;
}

std::string wcharArrayVariable::ToString() const
{
    const wchar_t* buffer = static_cast<const wchar_t*>(m_variable);
    unsigned characters = m_capacity / 2;
    return Narrow(String(buffer, static_cast<unsigned>(wcsnlen(buffer, characters))));
}
bool wcharArrayVariable::FromString(const char* text)
{
    unsigned characters = m_capacity / 2;
    if (characters == 0)
        return true;
    wchar_t* buffer = static_cast<wchar_t*>(m_variable);
    String wide(text);
    unsigned n = std::min(wide.Length(), characters - 1);
    std::wmemcpy(buffer, wide.c_str(), n);
    buffer[n] = 0;
    return true;
}

std::string StringVariable::ToString() const
{
    return Narrow(*static_cast<String*>(m_variable));
}
bool StringVariable::FromString(const char* text)
{
    *static_cast<String*>(m_variable) = String(text);
    return true;
}

std::string RadioTypeVariable::ToString() const
{
    return MapText(GetRadioTypeStringMap(false), *static_cast<int32_t*>(m_variable));
}
bool RadioTypeVariable::FromString(const char* text)
{
    *static_cast<RadioType*>(m_variable) =
        static_cast<RadioType>(MapValue(GetRadioTypeStringMap(false), text));
    return true;
}

std::string NetworkTypeVariable::ToString() const
{
    return MapText(GetNetworkTypeStringMap(false), *static_cast<int32_t*>(m_variable));
}
bool NetworkTypeVariable::FromString(const char* text)
{
    *static_cast<NetworkType*>(m_variable) =
        static_cast<NetworkType>(MapValue(GetNetworkTypeStringMap(false), text));
    return true;
}

std::string NetworkSolutionTypeVariable::ToString() const
{
    return MapText(GetNetworkSolutionTypeStringMap(false), *static_cast<int32_t*>(m_variable));
}
bool NetworkSolutionTypeVariable::FromString(const char* text)
{
    *static_cast<int32_t*>(m_variable) = MapValue(GetNetworkSolutionTypeStringMap(false), text);
    return true;
}

std::string PortSettingsVariable::ToString() const
{
    PortSettingsClass copy(*static_cast<PortSettings*>(m_variable));
    return Narrow(copy.GetIniString());
}
bool PortSettingsVariable::FromString(const char* text)
{
    PortSettings& member = *static_cast<PortSettings*>(m_variable);
    PortSettingsClass parser(member);
    bool ok = parser.ParseIni(String(text));
    member = parser.Get();
    return ok;
}

std::string DatumShift14ParameterVariable::ToString() const
{
    return Narrow(static_cast<DatumShift14Parameter*>(m_variable)->GetIniString());
}
bool DatumShift14ParameterVariable::FromString(const char* text)
{
    return static_cast<DatumShift14Parameter*>(m_variable)->ParseIni(String(text));
}

std::string GPSAntennaHeightVariable::ToString() const
{
    return Narrow(static_cast<GPSAntennaHeight*>(m_variable)->GetValueString());
}
bool GPSAntennaHeightVariable::FromString(const char* text)
{
    GPSAntennaHeight fresh;
    fresh.SetValueFromString(String(text));
    *static_cast<GPSAntennaHeight*>(m_variable) = fresh;
    return true;
}

std::string PrismOffsetVariable::ToString() const
{
    return Narrow(GetPrismOffsetINIString(*static_cast<PrismOffset*>(m_variable)));
}
bool PrismOffsetVariable::FromString(const char* text)
{
    *static_cast<PrismOffset*>(m_variable) = GetTargetIDFromString(String(text), false);
    return true;
}

std::string NMEAOutputRateArrayVariable::ToString() const
{
    const NMEAOutputRate* rates = static_cast<const NMEAOutputRate*>(m_variable);
    std::string text = "{";
    for (unsigned i = 0; i < m_count; ++i)
    {
        if (i)
            text += ",";
        text += Narrow(GetNMEAOutputRateINIString(rates[i]));
    }
    return text + "}";
}
bool NMEAOutputRateArrayVariable::FromString(const char* text)
{
    NMEAOutputRate* rates = static_cast<NMEAOutputRate*>(m_variable);
    std::string inner(text);
    // The enclosing brackets, whatever they are.
    inner = inner.size() >= 2 ? inner.substr(1, inner.size() - 2) : std::string();
    std::size_t start = 0;
    for (unsigned i = 0; i < m_count; ++i)
    {
        std::size_t comma = inner.find(',', start);
        std::string token =
            inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        rates[i] = GetNMEAOutputRateFromString(String(token.c_str()), false);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

bool VariableList::SaveToFile(FILE* file) const
{
    if (!file)
        return false;
    for (int i = 0; i < Count(); ++i)
        static_cast<Variable*>(Get(i))->Write(file);
    return true;
}

bool VariableList::ParseLine(const char* key, const char* value)
{
    for (int i = 0; i < Count(); ++i)
        if (static_cast<Variable*>(Get(i))->ParseLine(key, value))
            return true;
    return false;
}

bool VariableList::Read(SettingsDB& db, const String& group)
{
    if (g_debug->IsDebugLoggingOn(DRIVER))
        g_debug->WriteDebugComment(DRIVER, "VariableList::Read start");
    if (group.IsEmpty())
        return false;
    for (int i = 0; i < Count(); ++i)
    {
        Variable* v = static_cast<Variable*>(Get(i));
        String fallback(v->ToString().c_str());
        String value = db.GetSetting(SettingsDB::INSTRUMENT, group, SettingsDB::USER_ID_ALL,
                                     String(v->GetName()), fallback);
        v->FromString(value.c_char_str());
    }
    if (g_debug->IsDebugLoggingOn(DRIVER))
        g_debug->WriteDebugComment(DRIVER, "VariableList::Read end");
    return true;
}

bool VariableList::Write(SettingsDB& db, const String& group)
{
    if (g_debug->IsDebugLoggingOn(DRIVER))
        g_debug->WriteDebugComment(DRIVER, "VariableList::Write start");
    if (group.IsEmpty())
        return false;
    std::vector<std::pair<String, String>> values;
    values.reserve(static_cast<std::size_t>(Count()));
    for (int i = 0; i < Count(); ++i)
    {
        Variable* v = static_cast<Variable*>(Get(i));
        values.emplace_back(String(v->GetName()), String(v->ToString().c_str()));
    }
    // A refused write is reported: the caller must not believe the settings
    // are stored when they are not.
    ErrorID result = db.SetSettingMany(SettingsDB::INSTRUMENT, group, SettingsDB::USER_ID_ALL, values);
    if (g_debug->IsDebugLoggingOn(DRIVER))
        g_debug->WriteDebugComment(DRIVER, "VariableList::Write end");
    return result == 0;
}
