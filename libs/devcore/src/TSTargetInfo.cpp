#include "TextLineFile.h"

#include <basekit/BufferSearch.h>
#include <cstdio>
#include <cstdlib>
#include <devcore/TSTargetInfo.h>

namespace
{
FILE* AsFile(void* file)
{
    return static_cast<FILE*>(file);
}

// The name as String; the record's array always holds its terminator.
String NameOf(const TSTarget& target)
{
    char name[sizeof target.m_name + 1];
    safe_strncpy(name, sizeof name, target.m_name, sizeof target.m_name);
    return String(name);
}
} // namespace

TSTargetInfo::TSTargetInfo(const String& name, TargetType type, PrismOffset id, double offset,
                           double aperture, int channel, int min_channel, int max_channel)
{
    Initialize(m_target);
    safe_strcpy(m_target.m_name, name.c_char_str(), sizeof m_target.m_name);
    m_target.m_type = type;
    m_target.m_id = id;
    m_target.m_offset = offset;
    m_target.m_aperture = aperture;
    m_target.m_channel = channel;
    m_target.m_min_channel = min_channel;
    m_target.m_max_channel = max_channel;
}

TSTargetInfo::TSTargetInfo(const TSTarget& target) : m_target(target) {}

TSTargetInfo::TSTargetInfo(const TSTargetInfo& other) : m_target(other.m_target) {}

TSTargetInfo& TSTargetInfo::operator=(const TSTargetInfo& other)
{
    if (this != &other)
        m_target = other.m_target;
    return *this;
}

TSTargetInfo::~TSTargetInfo() = default;

bool TSTargetInfo::operator==(const TSTargetInfo& other) const
{
    return NameOf(m_target).IsSameNoCase(NameOf(other.m_target));
}

bool TSTargetInfo::operator!=(const TSTargetInfo& other) const
{
    return !(*this == other);
}

bool TSTargetInfo::IsExactMatch(const TSTargetInfo& other) const
{
    return *this == other && m_target.m_id == other.m_target.m_id &&
           m_target.m_offset == other.m_target.m_offset && m_target.m_type == other.m_target.m_type &&
           m_target.m_aperture == other.m_target.m_aperture &&
           m_target.m_channel == other.m_target.m_channel &&
           m_target.m_min_channel == other.m_target.m_min_channel &&
           m_target.m_max_channel == other.m_target.m_max_channel;
}

void TSTargetInfo::Clear()
{
    Initialize(m_target);
}

bool TSTargetInfo::IsTargetTypeValid() const
{
    return m_target.m_type != 0;
}

bool TSTargetInfo::IsIDValid() const
{
    return m_target.m_id != 0;
}

bool TSTargetInfo::IsApertureValid() const
{
    return m_target.m_aperture >= 0.0;
}

bool TSTargetInfo::IsChannelValid() const
{
    return m_target.m_channel >= 0;
}

bool TSTargetInfo::IsChannelSupported() const
{
    return m_target.m_min_channel >= 0 && m_target.m_max_channel >= 0;
}

String TSTargetInfo::GetName() const
{
    return NameOf(m_target);
}

ErrorID TSTargetInfo::SetName(const String& name)
{
    if (!safe_strcpy(m_target.m_name, name.c_char_str(), sizeof m_target.m_name))
        return ErrorString(235);
    return 0;
}

// ---------------------------------------------------------------------------
// The target file: eight lines per target.

ErrorID TSTargetInfo::ReadTargetInfoSection(void*& file)
{
    FILE* fp = AsFile(file);
    if (fp == nullptr)
        return 0;

    long const start = std::ftell(fp);
    String probe;
    if (!TextLineFile::ReadLine(fp, probe))
        return 0;
    if (start < 0 || std::fseek(fp, start, SEEK_SET) != 0)
        return ErrorString(30, L"The target information file is invalid.");

    ErrorID e = ReadTargetName(file);
    if (e == 0)
    {
        int type = 0, id = 0;
        e = ReadAndParseInfoItem(file, L"Type=", type);
        if (e == 0)
            e = ReadAndParseInfoItem(file, L"ID=", id);
        if (e == 0)
            e = ReadAndParseInfoItem(file, L"Offset=", m_target.m_offset);
        if (e == 0)
            e = ReadAndParseInfoItem(file, L"Aperture=", m_target.m_aperture);
        if (e == 0)
            e = ReadAndParseInfoItem(file, L"Channel=", m_target.m_channel);
        if (e == 0)
            e = ReadAndParseInfoItem(file, L"MinChannel=", m_target.m_min_channel);
        if (e == 0)
            e = ReadAndParseInfoItem(file, L"MaxChannel=", m_target.m_max_channel);
        m_target.m_type = static_cast<TargetType>(type);
        m_target.m_id = static_cast<PrismOffset>(id);
        if (e != 0)
            ErrorString(30, String::Format(L"Unable to finish parsing Target: %s", GetName().c_str()));
    }
    if (e != 0)
        return ErrorString(30, L"The target information file is invalid.");
    return 0;
}

ErrorID TSTargetInfo::ReadTargetName(void*& file)
{
    String name;
    String rest;
    if (ErrorID const e = TextLineFile::ReadBracketedLine(AsFile(file), L"Target Name", name, rest))
        return e;
    name.Trim();
    return SetName(name);
}

ErrorID TSTargetInfo::ReadAndParseInfoItem(void*& file, const wchar_t* key, String& value)
{
    return TextLineFile::ReadKeyedLine(AsFile(file), key, value);
}

ErrorID TSTargetInfo::ReadAndParseInfoItem(void*& file, const wchar_t* key, double& value)
{
    String text;
    ErrorID const e = ReadAndParseInfoItem(file, key, text);
    if (e == 0)
        value = std::atof(text.c_char_str());
    return e;
}

ErrorID TSTargetInfo::ReadAndParseInfoItem(void*& file, const wchar_t* key, int& value)
{
    String text;
    ErrorID const e = ReadAndParseInfoItem(file, key, text);
    if (e == 0)
        value = std::atoi(text.c_char_str());
    return e;
}

ErrorID TSTargetInfo::ReadAndParseInfoItem(void*& file, const wchar_t* key, TargetType& value)
{
    int number = 0;
    ErrorID const e = ReadAndParseInfoItem(file, key, number);
    if (e == 0)
        value = static_cast<TargetType>(number);
    return e;
}

ErrorID TSTargetInfo::ReadAndParseInfoItem(void*& file, const wchar_t* key, PrismOffset& value)
{
    int number = 0;
    ErrorID const e = ReadAndParseInfoItem(file, key, number);
    if (e == 0)
        value = static_cast<PrismOffset>(number);
    return e;
}

void TSTargetInfo::WriteTargetInfoSection(void*& file) const
{
    if (file == nullptr)
        return;
    WriteTargetName(file);
    WriteInfoItem(file, L"Type=", static_cast<int>(m_target.m_type));
    WriteInfoItem(file, L"ID=", static_cast<int>(m_target.m_id));
    WriteInfoItem(file, L"Offset=", m_target.m_offset);
    WriteInfoItem(file, L"Aperture=", m_target.m_aperture);
    WriteInfoItem(file, L"Channel=", static_cast<int>(m_target.m_channel));
    WriteInfoItem(file, L"MinChannel=", static_cast<int>(m_target.m_min_channel));
    WriteInfoItem(file, L"MaxChannel=", static_cast<int>(m_target.m_max_channel));
}

void TSTargetInfo::WriteTargetName(void*& file) const
{
    if (file == nullptr)
        return;
    TextLineFile::WriteLine(AsFile(file), String(L"[") + GetName() + L"]");
}

void TSTargetInfo::WriteInfoItem(void*& file, const wchar_t* key, const String& value) const
{
    if (file == nullptr)
        return;
    TextLineFile::WriteLine(AsFile(file), String(key) + value);
}

void TSTargetInfo::WriteInfoItem(void*& file, const wchar_t* key, double value) const
{
    WriteInfoItem(file, key, String::Format(L"%.1f", value));
}

void TSTargetInfo::WriteInfoItem(void*& file, const wchar_t* key, int value) const
{
    WriteInfoItem(file, key, String::Format(L"%d", value));
}
