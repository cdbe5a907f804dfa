#include "RtkRecordSupport.h"

#include <basekit/CriticalSection.h>
#include <basekit/FileName.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <devcore/rtk/Caster.h>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

namespace
{
using T = RtkRecordText;
using S = RtkRecordSupport;

constexpr size_t kCountryMax = 3;
constexpr size_t kNumberMax = 63;

std::string Fixed2(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2lf", value);
    return text;
}

// "33.50S 151.25E": hemisphere letters N and E only for values above 0.
std::string LatLonText(double latitude, double longitude)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.2lf%c %.2lf%c", std::fabs(latitude), latitude > 0 ? 'N' : 'S',
                  std::fabs(longitude), longitude > 0 ? 'E' : 'W');
    return text;
}

bool StartsWith(const char* line, const char* prefix)
{
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// The fields after the record's first four characters ("CAS;", "STR;").
std::vector<std::string> FieldsAfterTag(const char* line)
{
    const size_t length = std::strlen(line);
    return T::Split(std::string_view(line, length).substr(std::min<size_t>(4, length)));
}

std::mutex g_info_caster_lock;
String g_info_caster_host(L"www.euref-ip.net");
} // namespace

// ---------------------------------------------------------------------------
// NTRIPBase

NTRIPBase::NTRIPBase()
    : RtkBase(NETWORK_NTRIP), m_caster(nullptr), m_carrier(2), m_latitude(0.0), m_longitude(0.0),
      m_solution(false), m_authentication('N'), m_fee(false), m_bitrate(0)
{
    m_label.clear();
}

NTRIPBase::~NTRIPBase() = default;

SimpleElement* NTRIPBase::NewCopy() const
{
    return new (std::nothrow) NTRIPBase(*this);
}

bool NTRIPBase::GetLatLon(double& latitude, double& longitude)
{
    if (latitude == 0.0 || longitude == 0.0)
        return false;
    latitude = m_latitude;
    longitude = m_longitude;
    return true;
}

RtkType NTRIPBase::CorrectionTypeFromFormat(const std::string& format)
{
    auto has = [&](const char* s) { return format.find(s) != std::string::npos; };
    if (has("RTCM"))
    {
        if (has("2.1"))
            return static_cast<RtkType>(36);
        if (has("2.2"))
            return static_cast<RtkType>(37);
        if (has("2.3"))
            return static_cast<RtkType>(38);
        if (has("3.0"))
            return static_cast<RtkType>(39);
        if (has("3.1"))
            return static_cast<RtkType>(58);
        if (has("3.2"))
            return static_cast<RtkType>(59);
        if (has("RTCM 3") || has("RTCM3"))
            return static_cast<RtkType>(39);
        return static_cast<RtkType>(16);
    }
    if (has("CMRX") || has("CMRx"))
        return static_cast<RtkType>(62);
    if (has("CMR+"))
        return static_cast<RtkType>(15);
    if (has("CMR"))
        return static_cast<RtkType>(12);
    if (has("RTCA"))
        return static_cast<RtkType>(17);
    if (has("NCT"))
        return static_cast<RtkType>(51);
    return RTK_TYPE_UNKNOWN;
}

ErrorID NTRIPBase::Parse(const char* line, bool& selected)
{
    selected = false;
    if (line == nullptr)
        return ErrorString(20);
    if (!StartsWith(line, "STR"))
        return ErrorString(33);
    const std::vector<std::string> f = FieldsAfterTag(line);
    m_mountpoint = T::Field(f, 0);
    m_identifier = T::Field(f, 1);
    m_format = T::Field(f, 2);
    m_correction_type = CorrectionTypeFromFormat(m_format);
    m_format_details = T::Field(f, 3);
    m_carrier = T::ToInt(T::Field(f, 4, kNumberMax));
    m_nav_system = T::Field(f, 5);
    m_network = T::Field(f, 6);
    m_country = T::Field(f, 7, kCountryMax);
    m_latitude = T::ToDouble(T::Field(f, 8, kNumberMax));
    m_longitude = T::ToDouble(T::Field(f, 9, kNumberMax));
    m_nmea_gga = T::ToInt(T::Field(f, 10, kNumberMax)) == 1;
    m_solution = T::ToInt(T::Field(f, 11, kNumberMax)) == 1;
    m_generator = T::Field(f, 12);
    m_compression = T::Field(f, 13);
    const std::string authentication = T::Field(f, 14);
    m_authentication = authentication.empty() ? '\0' : authentication[0];
    const std::string fee = T::Field(f, 15);
    m_fee = !fee.empty() && fee[0] == 'Y';
    m_bitrate = T::ToInt(T::Field(f, 16, kNumberMax));
    m_misc = T::Field(f, 17);
    m_label = T::Field(f, 18);
    m_user_name = T::Field(f, 19);
    m_password = S::PasswordField(f, 20);
    selected = T::ToInt(T::Field(f, 21, kNumberMax)) == 1;
    m_network_solution_type = T::SolutionTypeFromText(T::Field(f, 22));
    return 0;
}

ErrorID NTRIPBase::FormatLine(bool selected, std::string& line)
{
    std::string password;
    if (!T::SealPassword(m_password, password))
        return ErrorString(24);
    std::string authentication;
    if (m_authentication != '\0')
        authentication = T::Escape(std::string(1, m_authentication));
    line = "STR;" + T::Escape(m_mountpoint) + ';' + T::Escape(m_identifier) + ';' + T::Escape(m_format) +
           ';' + T::Escape(m_format_details) + ';' + std::to_string(m_carrier) + ';' +
           T::Escape(m_nav_system) + ';' + T::Escape(m_network) + ';' + T::Escape(m_country) + ';' +
           Fixed2(m_latitude) + ';' + Fixed2(m_longitude) + ';' + (m_nmea_gga ? "1" : "0") + ';' +
           (m_solution ? "1" : "0") + ';' + T::Escape(m_generator) + ';' + T::Escape(m_compression) + ';' +
           authentication + ';' + (m_fee ? "Y" : "N") + ';' + std::to_string(m_bitrate) + ';' +
           T::Escape(m_misc) + ';' + T::Escape(m_label) + ';' + T::Escape(m_user_name) + ';' + password +
           ';' + (selected ? "1" : "0") + ';' + T::Escape(T::SolutionTypeText(m_network_solution_type)) +
           "\r\n";
    return 0;
}

ErrorID NTRIPBase::GetLabel(char* buffer, int size)
{
    T::CopyOut(m_label.empty() ? m_mountpoint : m_label, buffer, size);
    return 0;
}

ErrorID NTRIPBase::GetUserName(char* buffer, int size)
{
    if (m_caster == nullptr)
    {
        T::CopyOut(std::string(), buffer, size);
        return 0;
    }
    return m_caster->GetUserName(buffer, size);
}

ErrorID NTRIPBase::GetPassword(char* buffer, int size)
{
    if (m_caster == nullptr)
    {
        T::CopyOut(std::string(), buffer, size);
        return 0;
    }
    return m_caster->GetPassword(buffer, size);
}

char NTRIPBase::GetAuthentication()
{
    return m_authentication;
}

ErrorID NTRIPBase::GetMountpoint(char* buffer, int size)
{
    T::CopyOut(m_mountpoint, buffer, size);
    return 0;
}

ErrorID NTRIPBase::SetMountpoint(const char* text)
{
    m_mountpoint = T::Cut(text);
    return 0;
}

ErrorID NTRIPBase::GetIdentifier(char* buffer, int size)
{
    T::CopyOut(m_identifier, buffer, size);
    return 0;
}

ErrorID NTRIPBase::SetIdentifier(const char* text)
{
    m_identifier = T::Cut(text);
    return 0;
}

ErrorID NTRIPBase::GetMisc(char* buffer, int size)
{
    T::CopyOut(m_misc, buffer, size);
    return 0;
}

ErrorID NTRIPBase::SetMisc(const char* text)
{
    m_misc = T::Cut(text);
    return 0;
}

ErrorID NTRIPBase::SetNavSystem(const char* text)
{
    m_nav_system = T::Cut(text);
    return 0;
}

void NTRIPBase::SetCountry(const char* text)
{
    m_country = T::Cut(text, kCountryMax);
}

ErrorID NTRIPBase::SetFormatAndDetails(const char* text)
{
    m_format = T::Cut(text);
    m_correction_type = CorrectionTypeFromFormat(m_format);
    return 0;
}

String NTRIPBase::GetFormatAndDetails() const
{
    return String((m_format + ' ' + m_format_details).c_str());
}

String NTRIPBase::GetType() const
{
    const char* carrier = m_carrier == 0 ? "DGPS" : (m_carrier == 1 ? "L1" : "L1L2");
    return String((m_nav_system + ' ' + carrier + ' ' + m_generator + ' ' + m_network).c_str());
}

String NTRIPBase::GetPosition() const
{
    return String((LatLonText(m_latitude, m_longitude) + ' ' + m_country).c_str());
}

bool NTRIPBase::SameMountpoint(const NTRIPBase& other) const
{
    return m_mountpoint == other.m_mountpoint;
}

void NTRIPBase::Copy(const NTRIPBase& other)
{
    if (&other == this)
        return;
    RtkBase::Copy(other);
    m_mountpoint = other.m_mountpoint;
    m_identifier = other.m_identifier;
    m_format = other.m_format;
    m_format_details = other.m_format_details;
    m_carrier = other.m_carrier;
    m_nav_system = other.m_nav_system;
    m_network = other.m_network;
    m_country = other.m_country;
    m_latitude = other.m_latitude;
    m_longitude = other.m_longitude;
    m_solution = other.m_solution;
    m_generator = other.m_generator;
    m_compression = other.m_compression;
    m_authentication = other.m_authentication;
    m_fee = other.m_fee;
    m_bitrate = other.m_bitrate;
    m_misc = other.m_misc;
}

// ---------------------------------------------------------------------------
// NTRIPBaseList

NTRIPBaseList::NTRIPBaseList() : RtkBaseList(NETWORK_NTRIP, L"rtkbases") {}

RtkBase* NTRIPBaseList::NewBase()
{
    return new (std::nothrow) NTRIPBase();
}

NTRIPBase* NTRIPBaseList::FirstNTRIPBase()
{
    return static_cast<NTRIPBase*>(First());
}

NTRIPBase* NTRIPBaseList::NextNTRIPBase()
{
    return static_cast<NTRIPBase*>(Next());
}

NTRIPBase* NTRIPBaseList::FindNTRIPBase(const char* label)
{
    return static_cast<NTRIPBase*>(FindRtkBase(label));
}

namespace
{
// A mount point met again keeps the label given to it here, and the user
// name and password unless the new record brings none.
void KeepMountPointFields(NTRIPBase& existing, const char* label, const char* user, const char* password)
{
    existing.SetLabel(label);
    if (user[0] != '\0')
        existing.RtkBase::SetUserName(user);
    if (password[0] != '\0')
        existing.RtkBase::SetPassword(password);
}
} // namespace

NTRIPBase* NTRIPBaseList::Merge(NTRIPBase* record)
{
    SetChanged();
    if (record == nullptr)
        return nullptr;
    return S::MergeRecord(
        *this, record, [record](const NTRIPBase& existing) { return existing.SameMountpoint(*record); },
        KeepMountPointFields);
}

// ---------------------------------------------------------------------------
// Caster

Caster::Caster() : m_requires_nmea(false), m_latitude(0.0), m_longitude(0.0) {}

Caster::Caster(const Caster& other)
    : SimpleElement(other), m_requires_nmea(false), m_latitude(0.0), m_longitude(0.0)
{
    Copy(other);
}

Caster::~Caster() = default;

SimpleElement* Caster::NewCopy() const
{
    return new (std::nothrow) Caster(*this);
}

ErrorID Caster::Parse(const char* line, bool& selected, bool source_table_only)
{
    selected = false;
    if (line == nullptr)
        return ErrorString(20);
    if (!StartsWith(line, "CAS"))
        return ErrorString(33);
    const std::vector<std::string> f = FieldsAfterTag(line);
    m_host = String(T::Field(f, 0).c_str());
    m_port = T::Field(f, 1);
    m_identifier = T::Field(f, 2);
    m_operator = T::Field(f, 3);
    m_requires_nmea = T::ToInt(T::Field(f, 4, kNumberMax)) == 1;
    m_country = T::Field(f, 5, kCountryMax);
    m_latitude = T::ToDouble(T::Field(f, 6, kNumberMax));
    m_longitude = T::ToDouble(T::Field(f, 7, kNumberMax));
    m_misc = T::Field(f, 8);
    if (!source_table_only)
    {
        m_label = T::Field(f, 9);
        m_user_name = T::Field(f, 10);
        m_password = S::PasswordField(f, 11);
        selected = T::ToInt(T::Field(f, 12, kNumberMax)) == 1;
    }
    if (m_port.empty() || m_host.IsEmpty())
        return ErrorString(40);
    return 0;
}

ErrorID Caster::FormatLine(bool selected, std::string& line)
{
    std::string password;
    if (!T::SealPassword(m_password, password))
        return ErrorString(24);
    line = "CAS;" + T::Escape(S::Narrow(m_host)) + ';' + T::Escape(m_port) + ';' + T::Escape(m_identifier) +
           ';' + T::Escape(m_operator) + ';' + (m_requires_nmea ? "1" : "0") + ';' + T::Escape(m_country) +
           ';' + Fixed2(m_latitude) + ';' + Fixed2(m_longitude) + ';' + T::Escape(m_misc) + ';' +
           T::Escape(m_label) + ';' + T::Escape(m_user_name) + ';' + password + ';' + (selected ? "1" : "0") +
           "\r\n";
    return 0;
}

ErrorID Caster::Write(char* buffer, int size, bool selected)
{
    return S::WriteLine(*this, buffer, size, selected);
}

void Caster::Copy(const Caster& other)
{
    if (&other == this)
        return;
    m_host = other.m_host;
    m_port = other.m_port;
    m_identifier = other.m_identifier;
    m_operator = other.m_operator;
    m_requires_nmea = other.m_requires_nmea;
    m_country = other.m_country;
    m_latitude = other.m_latitude;
    m_longitude = other.m_longitude;
    m_misc = other.m_misc;
    m_label = other.m_label;
    m_user_name = other.m_user_name;
    m_password = other.m_password;
}

bool Caster::SameHostAndPort(const Caster& other) const
{
    return m_host == other.m_host && m_port == other.m_port;
}

ErrorID Caster::GetLabel(char* buffer, int size)
{
    T::CopyOut(m_label.empty() ? S::Narrow(m_host) : m_label, buffer, size);
    return 0;
}

ErrorID Caster::SetLabel(const char* text)
{
    m_label = T::Cut(text);
    return 0;
}

ErrorID Caster::GetHost(char* buffer, int size)
{
    T::CopyOut(S::Narrow(m_host), buffer, size);
    return 0;
}

ErrorID Caster::SetHost(const String& host)
{
    m_host = String(T::Cut(host.c_char_str()).c_str());
    return 0;
}

ErrorID Caster::GetHostPort(char* buffer, int size)
{
    T::CopyOut(m_port, buffer, size);
    return 0;
}

ErrorID Caster::SetHostPort(const char* text)
{
    m_port = T::Cut(text);
    return 0;
}

ErrorID Caster::GetUserName(char* buffer, int size)
{
    T::CopyOut(m_user_name, buffer, size);
    return 0;
}

ErrorID Caster::SetUserName(const char* text)
{
    m_user_name = T::Cut(text);
    return 0;
}

ErrorID Caster::GetPassword(char* buffer, int size)
{
    T::CopyOut(m_password, buffer, size);
    return 0;
}

ErrorID Caster::SetPassword(const char* text)
{
    m_password = T::Cut(text);
    return 0;
}

ErrorID Caster::GetIdentifier(char* buffer, int size)
{
    T::CopyOut(m_identifier, buffer, size);
    return 0;
}

ErrorID Caster::GetOperator(char* buffer, int size)
{
    T::CopyOut(m_operator, buffer, size);
    return 0;
}

ErrorID Caster::GetMisc(char* buffer, int size)
{
    T::CopyOut(m_misc, buffer, size);
    return 0;
}

String Caster::GetPosition() const
{
    return String((LatLonText(m_latitude, m_longitude) + ' ' + m_identifier + ", " + m_country).c_str());
}

// ---------------------------------------------------------------------------
// CasterList

CasterList::CasterList() = default;
CasterList::~CasterList() = default;

void CasterList::SetInfoCasterHost(const String& host)
{
    std::lock_guard<std::mutex> lock(g_info_caster_lock);
    g_info_caster_host = host;
}

String CasterList::InfoCasterHost()
{
    std::lock_guard<std::mutex> lock(g_info_caster_lock);
    return g_info_caster_host;
}

Caster* CasterList::FirstCaster()
{
    return static_cast<Caster*>(First());
}

Caster* CasterList::NextCaster()
{
    return static_cast<Caster*>(Next());
}

Caster* CasterList::SelectedCaster()
{
    return static_cast<Caster*>(Selected());
}

Caster* CasterList::FindCaster(const char* label)
{
    if (label == nullptr)
        return nullptr;
    const int count = Count();
    for (int i = 0; i < count; ++i)
    {
        Caster* caster = static_cast<Caster*>(Get(i));
        char text[RTK_TEXT_FIELD_MAX + 1];
        if (caster != nullptr && caster->GetLabel(text, sizeof text) == 0 && std::strcmp(text, label) == 0)
            return caster;
    }
    return nullptr;
}

void CasterList::SetRoverPosition(double, double) {}

Caster* CasterList::Merge(Caster* caster)
{
    if (caster == nullptr)
        return nullptr;
    // A caster met again keeps the label, user name and password given here.
    return S::MergeRecord(
        *this, caster, [caster](const Caster& existing) { return existing.SameHostAndPort(*caster); },
        [](Caster& existing, const char* label, const char* user, const char* password)
        {
            existing.SetLabel(label);
            existing.SetUserName(user);
            existing.SetPassword(password);
        });
}

ErrorID CasterList::Load(const String& folder, const String& name, const String& ext, bool merge,
                         Caster* owner)
{
    if (!merge)
        Clear();
    const bool source_table = name.Find(L"tmp_source") != String::npos;
    const String path = CombinePath(folder, name, ext);
    std::vector<std::string> lines;
    if (!T::ReadLines(path, lines))
    {
        if (merge)
            return ErrorString(25, path);
        // A new caster file starts with the public information caster.
        Caster* info = new (std::nothrow) Caster();
        if (info == nullptr)
            return ErrorString(25, path);
        info->SetHost(InfoCasterHost());
        info->SetHostPort("2101");
        info->SetLabel("NtripInfoCaster");
        std::string line;
        const ErrorID r = info->FormatLine(true, line);
        delete info;
        if (r != 0 || !T::WriteFile(path, line) || !T::ReadLines(path, lines))
            return ErrorString(25, path);
    }

    // Merging looks mount points up by name: a source table of thousands of
    // lines merges in one pass instead of a walk of the list per line.
    std::unordered_map<Caster*, std::unordered_map<std::string, NTRIPBase*>> mount_points;
    auto index_of = [&mount_points](Caster* caster) -> std::unordered_map<std::string, NTRIPBase*>&
    {
        auto found = mount_points.find(caster);
        if (found != mount_points.end())
            return found->second;
        auto& index = mount_points[caster];
        NTRIPBaseList& list = caster->MountPoints();
        for (SimpleElement* e = list.First(); e != nullptr; e = list.Next())
            index.emplace(static_cast<NTRIPBase*>(e)->Mountpoint(), static_cast<NTRIPBase*>(e));
        return index;
    };

    Caster* current = nullptr;
    for (const std::string& line : lines)
    {
        if (StartsWith(line.c_str(), "CAS"))
        {
            if (source_table)
                continue;
            Caster* caster = new (std::nothrow) Caster();
            if (caster == nullptr)
                break;
            bool selected = false;
            if (caster->Parse(line.c_str(), selected, merge) != 0)
            {
                delete caster;
                current = nullptr;
                continue;
            }
            current = merge ? Merge(caster) : S::AddRecord(*this, caster, selected);
            continue;
        }
        size_t at = line.find("STR;");
        if (at == std::string::npos)
            continue;
        const size_t again = line.find("STR;", at + 4);
        if (again != std::string::npos)
            at = again;
        Caster* target = owner != nullptr ? owner : current;
        if (target == nullptr)
            continue;
        NTRIPBase* base = new (std::nothrow) NTRIPBase();
        if (base == nullptr)
            break;
        bool selected = false;
        if (base->Parse(line.c_str() + at, selected) != 0)
        {
            delete base;
            continue;
        }
        base->SetCaster(target);
        if (merge)
        {
            base->SetLabel("");
            NTRIPBaseList& list = target->MountPoints();
            list.SetChanged();
            auto& index = index_of(target);
            auto found = index.find(base->Mountpoint());
            if (found != index.end())
                S::MergeInto(found->second, base, KeepMountPointFields);
            else if (NTRIPBase* added = S::AddRecord(list, base, false))
                index.emplace(added->Mountpoint(), added);
        }
        else
            S::AddRecord(target->MountPoints(), base, selected);
    }
    if (merge)
        SetChanged();
    else
        SetUnchanged();
    return 0;
}

ErrorID CasterList::Save(const String& folder, const String& name, const String& ext)
{
    const String path = CombinePath(folder, name, ext);
    std::string content;
    // Each caster's line is followed by the lines of its mount points.
    if (!S::AppendLines<Caster>(*this, content,
                                [&content](Caster& caster)
                                { return S::AppendLines<RtkBase>(caster.MountPoints(), content); }))
        return ErrorString(25, path);
    if (!T::WriteFile(path, content))
        return ErrorString(25, path);
    const int count = Count();
    for (int i = 0; i < count; ++i)
        if (Caster* caster = static_cast<Caster*>(Get(i)))
            caster->MountPoints().SetUnchanged();
    SetUnchanged();
    return 0;
}

// ---------------------------------------------------------------------------
// RTXCasterList

namespace
{
String RTXName(const String& name)
{
    return name == String(L"caster") ? String(L"rtxcaster") : name;
}
} // namespace

ErrorID RTXCasterList::Save(const String& folder, const String& name, const String& ext)
{
    return CasterList::Save(folder, RTXName(name), ext);
}

ErrorID RTXCasterList::Load(const String& folder, const String& name, const String& ext, bool merge,
                            Caster* owner)
{
    return CasterList::Load(folder, RTXName(name), ext, merge, owner);
}
