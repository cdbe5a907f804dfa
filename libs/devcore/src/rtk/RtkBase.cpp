#include "RtkRecordSupport.h"

#include <algorithm>
#include <basekit/DebugLog.h>
#include <basekit/FileName.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <devcore/rtk/Caster.h>
#include <devcore/rtk/RtkBase.h>
#include <new>
#include <platform/Files.h>
#include <platform/SecretStore.h>

namespace
{
// Host names of the two dynamic-DNS update services offered by default.
const char* const kDynDNSServices[2] = {"members.dyndns.org", "dynupdate.no-ip.com"};

// An 8-bit text compared with a wide option text, ignoring case.
bool SameNoCase(const std::string& text, const String& option)
{
    return String(text.c_str()).IsSameNoCase(option);
}
} // namespace

// ---------------------------------------------------------------------------
// RtkRecordText

std::string RtkRecordText::Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        switch (c)
        {
        case ';':
            out += "%3B";
            break;
        case '%':
            out += "%25";
            break;
        case '\r':
            out += "%0D";
            break;
        case '\n':
            out += "%0A";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string RtkRecordText::Unescape(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i)
    {
        if (field[i] == '%' && i + 2 < field.size())
        {
            const char a = field[i + 1];
            const char b = static_cast<char>(std::toupper(static_cast<unsigned char>(field[i + 2])));
            char decoded = 0;
            if (a == '3' && b == 'B')
                decoded = ';';
            else if (a == '2' && b == '5')
                decoded = '%';
            else if (a == '0' && b == 'D')
                decoded = '\r';
            else if (a == '0' && b == 'A')
                decoded = '\n';
            if (decoded != 0)
            {
                out += decoded;
                i += 2;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::vector<std::string> RtkRecordText::Split(std::string_view line)
{
    const size_t end = line.find_first_of("\r\n");
    if (end != std::string_view::npos)
        line = line.substr(0, end);
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        const size_t semi = line.find(';', start);
        if (semi == std::string_view::npos)
        {
            fields.push_back(Unescape(line.substr(start)));
            break;
        }
        fields.push_back(Unescape(line.substr(start, semi - start)));
        start = semi + 1;
    }
    return fields;
}

std::string RtkRecordText::Field(const std::vector<std::string>& fields, size_t i, size_t max)
{
    if (i >= fields.size())
        return std::string();
    return fields[i].substr(0, max);
}

int RtkRecordText::ToInt(const std::string& text)
{
    // Bounded like atoi but without its undefined overflow.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > 2147483647LL)
        return 2147483647;
    if (v < -2147483647LL - 1)
        return static_cast<int>(-2147483647LL - 1);
    return static_cast<int>(v);
}

double RtkRecordText::ToDouble(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

bool RtkRecordText::SealPassword(const std::string& password, std::string& field)
{
    field.clear();
    // While the key of the stored passwords is lost, an empty password may be
    // one that could not be opened: writing it would destroy the sealed one,
    // so the record is not written at all.
    if (password.empty())
        return !SecretStore::IsKeyLost();
    return SecretStore::Protect(password, field);
}

std::string RtkRecordText::OpenPassword(const std::string& field)
{
    if (!SecretStore::IsProtected(field))
        return field;
    std::string secret;
    if (!SecretStore::Unprotect(field, secret) && g_debug->IsDebugLoggingOn(INSTRUMENT_PORT))
        g_debug->WriteDebugComment(INSTRUMENT_PORT, "%s",
                                   "RtkRecordText::OpenPassword a stored password could not be opened");
    return secret;
}

std::string RtkRecordText::TrimRight(std::string text)
{
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

void RtkRecordText::CopyOut(const std::string& text, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return;
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

std::string RtkRecordText::Cut(const char* text, size_t max)
{
    if (text == nullptr)
        return std::string();
    return std::string(text, strnlen(text, max));
}

bool RtkRecordText::WriteFile(const String& path, const std::string& content)
{
    const std::string target = Files::ToSystemPath(std::wstring_view(path.c_str()));
    std::string temp;
    if (!Files::CreateTempBeside(target, temp))
        return false;
    FILE* f = Files::Open(temp, "wb");
    if (f == nullptr)
    {
        Files::RemoveFile(temp);
        return false;
    }
    bool ok = content.empty() || std::fwrite(content.data(), 1, content.size(), f) == content.size();
    ok = Files::Flush(f) && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok)
        ok = Files::CommitReplace(temp, target);
    if (!ok)
        Files::RemoveFile(temp);
    return ok;
}

bool RtkRecordText::ReadLines(const String& path, std::vector<std::string>& lines)
{
    lines.clear();
    FILE* f = Files::Open(Files::ToSystemPath(std::wstring_view(path.c_str())), "rb");
    if (f == nullptr)
        return false;
    std::string line;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
    {
        for (size_t i = 0; i < n; ++i)
        {
            if (chunk[i] == '\n')
            {
                lines.push_back(line);
                line.clear();
            }
            else
                line += chunk[i];
        }
    }
    if (!line.empty())
        lines.push_back(line);
    std::fclose(f);
    return true;
}

RtkType RtkRecordText::CorrectionTypeFromText(const std::string& text)
{
    if (text.empty())
        return RTK_TYPE_UNKNOWN;
    for (const auto& [value, option] : GetRtkTypeStringMap(false))
        if (!option.IsEmpty() && SameNoCase(text, option))
            return static_cast<RtkType>(value);
    return RTK_TYPE_UNKNOWN;
}

std::string RtkRecordText::CorrectionTypeText(RtkType type)
{
    if (type == RTK_TYPE_UNKNOWN)
        return std::string();
    return RtkRecordSupport::Narrow(GetRtkTypeINIString(type));
}

int RtkRecordText::SolutionTypeFromText(const std::string& text)
{
    if (text.empty())
        return RTK_SINGLE_BASE_SOLUTION;
    for (const auto& [value, option] : GetNetworkSolutionTypeStringMap(false))
        if (!option.IsEmpty() && SameNoCase(text, option))
            return value;
    return RTK_SINGLE_BASE_SOLUTION;
}

std::string RtkRecordText::SolutionTypeText(int type)
{
    const OptionStringMap& map = GetNetworkSolutionTypeStringMap(false);
    const auto it = map.find(type);
    return it == map.end() ? std::string() : RtkRecordSupport::Narrow(it->second);
}

// ---------------------------------------------------------------------------
// RtkBase

RtkBase::RtkBase(NetworkType type)
    : m_label("Base1"), m_correction_type(RTK_TYPE_UNKNOWN), m_area_id(0), m_station_id(0), m_nmea_gga(false),
      m_network_solution_type(RTK_SINGLE_BASE_SOLUTION), m_network_type(type)
{
}

RtkBase::~RtkBase() = default;

SimpleElement* RtkBase::NewCopy() const
{
    return new (std::nothrow) RtkBase(*this);
}

bool RtkBase::GetLatLon(double&, double&)
{
    return false;
}

bool RtkBase::WantsNMEAGGA()
{
    return m_nmea_gga;
}

ErrorID RtkBase::SetNMEAGGA(bool on)
{
    m_nmea_gga = on;
    return 0;
}

ErrorID RtkBase::Parse(const char* line, bool& selected)
{
    selected = false;
    if (line == nullptr)
        return ErrorString(20);
    const std::vector<std::string> f = RtkRecordText::Split(line);
    using T = RtkRecordText;
    m_label = T::Field(f, 0);
    m_phone = T::Field(f, 1);
    m_address = String(T::TrimRight(T::Field(f, 2)).c_str());
    m_port = T::TrimRight(T::Field(f, 3));
    m_user_name = T::Field(f, 4);
    m_password = RtkRecordSupport::PasswordField(f, 5);
    selected = T::ToInt(T::Field(f, 6)) == 1;
    m_nmea_gga = T::ToInt(T::Field(f, 7)) != 0;
    m_correction_type = T::CorrectionTypeFromText(T::Field(f, 8));
    m_network_solution_type = T::SolutionTypeFromText(T::Field(f, 9));
    return 0;
}

ErrorID RtkBase::FormatLine(bool selected, std::string& line)
{
    using T = RtkRecordText;
    std::string password;
    if (!T::SealPassword(m_password, password))
        return ErrorString(24);
    line = T::Escape(m_label) + ';' + T::Escape(m_phone) + ';' +
           T::Escape(RtkRecordSupport::Narrow(m_address)) + ';' + T::Escape(m_port) + ';' +
           T::Escape(m_user_name) + ';' + password + ';' + (selected ? "1" : "0") + ';' +
           (m_nmea_gga ? "1" : "0") + ';' + T::Escape(T::CorrectionTypeText(m_correction_type)) + ';' +
           T::Escape(T::SolutionTypeText(m_network_solution_type)) + "\r\n";
    return 0;
}

ErrorID RtkBase::Write(char* buffer, int size, bool selected)
{
    return RtkRecordSupport::WriteLine(*this, buffer, size, selected);
}

ErrorID RtkBase::GetLabel(char* buffer, int size)
{
    RtkRecordText::CopyOut(m_label, buffer, size);
    return 0;
}

ErrorID RtkBase::SetLabel(const char* text)
{
    m_label = RtkRecordText::Cut(text);
    return 0;
}

ErrorID RtkBase::GetPhone(char* buffer, int size)
{
    RtkRecordText::CopyOut(m_phone, buffer, size);
    return 0;
}

ErrorID RtkBase::SetPhone(const char* text)
{
    m_phone = RtkRecordText::Cut(text);
    return 0;
}

ErrorID RtkBase::GetAddress(char* buffer, int size)
{
    RtkRecordText::CopyOut(RtkRecordSupport::Narrow(m_address), buffer, size);
    return 0;
}

ErrorID RtkBase::SetAddress(const String& text)
{
    m_address = String(RtkRecordText::TrimRight(RtkRecordText::Cut(text.c_char_str())).c_str());
    return 0;
}

ErrorID RtkBase::GetPort(char* buffer, int size)
{
    RtkRecordText::CopyOut(m_port, buffer, size);
    return 0;
}

ErrorID RtkBase::Set_Port(const char* text)
{
    m_port = RtkRecordText::TrimRight(RtkRecordText::Cut(text));
    return 0;
}

ErrorID RtkBase::GetUserName(char* buffer, int size)
{
    RtkRecordText::CopyOut(m_user_name, buffer, size);
    return 0;
}

ErrorID RtkBase::SetUserName(const char* text)
{
    m_user_name = RtkRecordText::Cut(text);
    return 0;
}

ErrorID RtkBase::GetPassword(char* buffer, int size)
{
    RtkRecordText::CopyOut(m_password, buffer, size);
    return 0;
}

ErrorID RtkBase::SetPassword(const char* text)
{
    m_password = RtkRecordText::Cut(text);
    return 0;
}

ErrorID RtkBase::GetAreaAndStationID(int& area, int& station)
{
    area = m_area_id;
    station = m_station_id;
    return 0;
}

ErrorID RtkBase::SetAreaAndStationID(int area, int station)
{
    m_area_id = area;
    m_station_id = station;
    return 0;
}

void RtkBase::Copy(const RtkBase& other)
{
    if (&other == this)
        return;
    m_network_type = other.m_network_type;
    m_label = other.m_label;
    m_phone = other.m_phone;
    m_address = other.m_address;
    m_port = other.m_port;
    m_correction_type = other.m_correction_type;
    m_user_name = other.m_user_name;
    m_password = other.m_password;
    m_nmea_gga = other.m_nmea_gga;
}

// ---------------------------------------------------------------------------
// LocalRTKBase

LocalRTKBase::LocalRTKBase() : RtkBase(NETWORK_INTRTK) {}

SimpleElement* LocalRTKBase::NewCopy() const
{
    return new (std::nothrow) LocalRTKBase(*this);
}

ErrorID LocalRTKBase::Parse(const char* line, bool& selected)
{
    selected = false;
    if (line == nullptr)
        return ErrorString(20);
    using T = RtkRecordText;
    const std::vector<std::string> f = T::Split(line);
    m_label = T::Field(f, 0);
    m_address = String(T::TrimRight(T::Field(f, 1)).c_str());
    m_port = T::TrimRight(T::Field(f, 2));
    selected = T::ToInt(T::Field(f, 3)) == 1;
    m_nmea_gga = T::ToInt(T::Field(f, 4)) != 0;
    m_correction_type = T::CorrectionTypeFromText(T::Field(f, 5));
    m_area_id = T::ToInt(T::Field(f, 6));
    m_station_id = T::ToInt(T::Field(f, 7));
    return 0;
}

ErrorID LocalRTKBase::FormatLine(bool selected, std::string& line)
{
    using T = RtkRecordText;
    line = T::Escape(m_label) + ';' + T::Escape(RtkRecordSupport::Narrow(m_address)) + ';' +
           T::Escape(m_port) + ';' + (selected ? "1" : "0") + ';' + (m_nmea_gga ? "1" : "0") + ';' +
           T::Escape(T::CorrectionTypeText(m_correction_type)) + ';' + std::to_string(m_area_id) + ';' +
           std::to_string(m_station_id) + "\r\n";
    return 0;
}

// ---------------------------------------------------------------------------
// RtkBaseList

RtkBaseList::RtkBaseList() : RtkBaseList(NETWORK_NONE, L"rtkbases") {}

RtkBaseList::RtkBaseList(NetworkType type, const wchar_t* file_name)
    : m_network_type(type), m_file_name(file_name), m_file_ext(L"txt")
{
}

RtkBaseList::RtkBaseList(const RtkBaseList& other)
    : SimpleList(other), m_network_type(other.m_network_type), m_file_name(other.m_file_name),
      m_file_ext(other.m_file_ext)
{
}

RtkBaseList& RtkBaseList::operator=(const RtkBaseList& other)
{
    if (&other != this)
    {
        Copy(other);
        m_network_type = other.m_network_type;
        m_file_name = other.m_file_name;
        m_file_ext = other.m_file_ext;
    }
    return *this;
}

RtkBaseList::~RtkBaseList() = default;

bool RtkBaseList::ShowUserNamePassword()
{
    return false;
}

bool RtkBaseList::ShowPhoneNumber()
{
    return false;
}

bool RtkBaseList::ShowHostAndPort()
{
    return false;
}

bool RtkBaseList::ShowBaseID()
{
    return false;
}

bool RtkBaseList::ShowAreaAndGroupID()
{
    return false;
}

String RtkBaseList::FilePath(const String& folder) const
{
    return CombinePath(folder, m_file_name, m_file_ext);
}

ErrorID RtkBaseList::Save(const String& folder)
{
    const String path = FilePath(folder);
    std::string content;
    if (!RtkRecordSupport::AppendLines<RtkBase>(*this, content))
        return ErrorString(24, path);
    if (!RtkRecordText::WriteFile(path, content))
        return ErrorString(24, path);
    SetUnchanged();
    return 0;
}

ErrorID RtkBaseList::Load(const String& folder)
{
    std::vector<std::string> lines;
    if (!RtkRecordText::ReadLines(FilePath(folder), lines))
        return 0;
    Clear();
    for (const std::string& line : lines)
    {
        RtkBase* base = NewBase();
        if (base == nullptr)
            break;
        bool selected = false;
        if (base->Parse(line.c_str(), selected) != 0)
        {
            delete base;
            continue;
        }
        RtkRecordSupport::AddRecord(*this, base, selected);
    }
    return 0;
}

RtkBase* RtkBaseList::NewBase()
{
    return new (std::nothrow) RtkBase(m_network_type);
}

RtkBase* RtkBaseList::FirstRtkBase()
{
    return static_cast<RtkBase*>(First());
}

RtkBase* RtkBaseList::NextRtkBase()
{
    return static_cast<RtkBase*>(Next());
}

RtkBase* RtkBaseList::FindRtkBase(const char* label)
{
    if (label == nullptr)
        return nullptr;
    const int count = Count();
    for (int i = 0; i < count; ++i)
    {
        RtkBase* base = static_cast<RtkBase*>(Get(i));
        char text[RTK_TEXT_FIELD_MAX + 1];
        if (base != nullptr && base->GetLabel(text, sizeof text) == 0 && std::strcmp(text, label) == 0)
            return base;
    }
    return nullptr;
}

RtkBase* RtkBaseList::SelectedBase()
{
    return static_cast<RtkBase*>(Selected());
}

ErrorID RtkBaseList::Label(int, char* buffer)
{
    if (buffer != nullptr)
        buffer[0] = '\0';
    return ErrorString(29);
}

void RtkBaseList::SetRoverPosition(double, double) {}

NoNetworkBaseList::NoNetworkBaseList() : RtkBaseList(NETWORK_NONE, L"nonetworkbases") {}
TCPBaseList::TCPBaseList() : RtkBaseList(NETWORK_TCPIP_DIRECT, L"tcpbases") {}
UDPBaseList::UDPBaseList() : RtkBaseList(NETWORK_UDPIP_DIRECT, L"udpbases") {}
SpiderBaseList::SpiderBaseList() : RtkBaseList(NETWORK_SPIDERNET, L"spiderbases") {}
DirectDialBaseList::DirectDialBaseList() : RtkBaseList(NETWORK_DIRECT_DIAL, L"directdialbases") {}
TCPNetworkBaseList::TCPNetworkBaseList() : RtkBaseList(NETWORK_TCPIP_NETWORK, L"tcpnetworkbases") {}
// The file name of this list has always been spelled without the n.
UDPNetworkBaseList::UDPNetworkBaseList() : RtkBaseList(NETWORK_UDPIP_NETWORK, L"udpetworkbases") {}
LocalRTKBaseList::LocalRTKBaseList() : RtkBaseList(NETWORK_INTRTK, L"localrtkbases") {}
DynDNSBaseList::DynDNSBaseList() : RtkBaseList(NETWORK_DYNDNS, L"dyndnsbases") {}
KCBaseList::KCBaseList() : RtkBaseList(NETWORK_KORVANE_CONNECT, L"listen_listen_base") {}
KCRoverList::KCRoverList() : RtkBaseList(NETWORK_KORVANE_CONNECT, L"listen_listen_rover") {}

RtkBase* LocalRTKBaseList::NewBase()
{
    return new (std::nothrow) LocalRTKBase();
}

ErrorID DynDNSBaseList::Load(const String& folder)
{
    const ErrorID r = RtkBaseList::Load(folder);
    if (Count() < 2)
    {
        for (const char* service : kDynDNSServices)
        {
            RtkBase* base = NewBase();
            if (base == nullptr)
                break;
            base->SetLabel(service);
            if (!Add(base))
                delete base;
        }
    }
    return r;
}

RtkBaseList* GetRTKBaseList(NetworkType type, bool base)
{
    switch (type)
    {
    case NETWORK_NONE:
        return new (std::nothrow) NoNetworkBaseList();
    case NETWORK_TCPIP_DIRECT:
        return new (std::nothrow) TCPBaseList();
    case NETWORK_UDPIP_DIRECT:
        return new (std::nothrow) UDPBaseList();
    case NETWORK_NTRIP:
    case NETWORK_RTX:
        return new (std::nothrow) NTRIPBaseList();
    case NETWORK_SPIDERNET:
        return new (std::nothrow) SpiderBaseList();
    case NETWORK_DIRECT_DIAL:
        return new (std::nothrow) DirectDialBaseList();
    case NETWORK_TCPIP_NETWORK:
        return new (std::nothrow) TCPNetworkBaseList();
    case NETWORK_UDPIP_NETWORK:
        return new (std::nothrow) UDPNetworkBaseList();
    case NETWORK_INTRTK:
        return new (std::nothrow) LocalRTKBaseList();
    case NETWORK_DYNDNS:
        return new (std::nothrow) DynDNSBaseList();
    case NETWORK_KORVANE_CONNECT:
        if (base)
            return new (std::nothrow) KCBaseList();
        return new (std::nothrow) KCRoverList();
    default:
        return nullptr;
    }
}
