#include "TextLineFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <devcore/GPSAntennaInfo.h>
#include <pugixml.hpp>
#include <tinyxml.h>

namespace
{
// The relative calibrations are referred to the reference antenna whose phase
// centres lie these distances above their absolute positions.
constexpr double kRelativeMinusAbsoluteL1 = 0.0188;
constexpr double kRelativeMinusAbsoluteL2 = 0.0079;

double SelectOffset(AntennaOffsetType type, bool convert, bool has_absolute, double absolute,
                    bool has_relative, double relative, double relative_minus_absolute)
{
    if (type == ANTENNA_OFFSET_ABSOLUTE)
    {
        if (has_absolute)
            return absolute;
        if (has_relative && convert && relative != 0.0)
            return relative - relative_minus_absolute;
        return 0.0;
    }
    if (has_relative)
        return relative;
    if (has_absolute && convert && absolute != 0.0)
        return absolute + relative_minus_absolute;
    return 0.0;
}

FILE* AsFile(void* file)
{
    return static_cast<FILE*>(file);
}

// The text of an element's first child node, or null when the element is absent.
const char* ElementText(pugi::xml_node parent, const char* name, bool& present)
{
    pugi::xml_node const element = parent.child(name);
    present = !element.empty();
    if (!present)
        return nullptr;
    return element.first_child().value();
}

bool ReadTextElement(pugi::xml_node parent, const char* name, String& value)
{
    bool present = false;
    const char* text = ElementText(parent, name, present);
    if (present)
        value = TextLineFile::FromFileText(text);
    return present;
}

bool ReadLengthElement(pugi::xml_node parent, const char* name, double& value)
{
    bool present = false;
    const char* text = ElementText(parent, name, present);
    if (present)
        value = std::atof(text) * 0.001;
    return present;
}

// The "Absolute" or "Relative" element: taken only when it names its source.
void ReadCalibrationElement(pugi::xml_node parent, const char* name, bool& has, String& source, double& l1,
                            double& l2)
{
    pugi::xml_node const element = parent.child(name);
    if (element.empty())
        return;
    if (!ReadTextElement(element, "Source", source))
        return;
    ReadLengthElement(element, "L1Offset", l1);
    ReadLengthElement(element, "L2Offset", l2);
    has = true;
}
} // namespace

String FormatAntennaMillimetres(double metres)
{
    double const millimetres = metres * 1000.0;
    double const fraction = std::fabs(std::fmod(millimetres * 10.0, 1.0));
    int const precision = fraction < 0.001 ? 1 : 2;
    return String::Format(L"%.*f", precision, millimetres);
}

GPSAntennaInfo::GPSAntennaInfo()
    : m_radius(0.0), m_shmp_offset(0.0), m_has_absolute(false), m_absolute_source(L"Unknown"),
      m_absolute_l1(0.0), m_absolute_l2(0.0), m_has_relative(false), m_relative_source(L"Unknown"),
      m_relative_l1(0.0), m_relative_l2(0.0), m_extra_offset(0.0)
{
}

GPSAntennaInfo::GPSAntennaInfo(const String& manufacturer, const String& model) : GPSAntennaInfo()
{
    m_manufacturer = manufacturer;
    m_model = model;
}

GPSAntennaInfo::GPSAntennaInfo(const GPSAntennaInfo& other) = default;
GPSAntennaInfo& GPSAntennaInfo::operator=(const GPSAntennaInfo& other) = default;
GPSAntennaInfo::~GPSAntennaInfo() = default;

bool GPSAntennaInfo::operator==(const GPSAntennaInfo& other) const
{
    return m_manufacturer.IsSameNoCase(other.m_manufacturer) && m_model.IsSameNoCase(other.m_model);
}

bool GPSAntennaInfo::operator<(const GPSAntennaInfo& other) const
{
    if (m_manufacturer.IsSameNoCase(other.m_manufacturer))
        return m_model < other.m_model;
    return m_manufacturer < other.m_manufacturer;
}

double GPSAntennaInfo::CalculateL1Offset(AntennaOffsetType type, bool convert) const
{
    return SelectOffset(type, convert, m_has_absolute, m_absolute_l1, m_has_relative, m_relative_l1,
                        kRelativeMinusAbsoluteL1);
}

double GPSAntennaInfo::CalculateL2Offset(AntennaOffsetType type, bool convert) const
{
    return SelectOffset(type, convert, m_has_absolute, m_absolute_l2, m_has_relative, m_relative_l2,
                        kRelativeMinusAbsoluteL2);
}

// ---------------------------------------------------------------------------
// The older text form: six lines per antenna.

ErrorID GPSAntennaInfo::ReadAntennaInfoSection(void*& file, bool user)
{
    FILE* fp = AsFile(file);
    if (fp == nullptr)
        return 0;

    // Nothing left: no section, and the caller sees the position unchanged.
    long const start = std::ftell(fp);
    String probe;
    if (!TextLineFile::ReadLine(fp, probe))
        return 0;
    if (start < 0 || std::fseek(fp, start, SEEK_SET) != 0)
        return ErrorString(327);

    ErrorID e = ReadModelAndManufacturer(file);
    if (e == 0)
        e = ReadAndParseInfoItem(file, L"Description=", m_description);
    if (e == 0)
        e = ReadAndParseInfoItem(file, L"Radius=", m_radius);
    if (e == 0)
        e = ReadAndParseInfoItem(file, L"SHMPOffset=", m_shmp_offset);
    if (e == 0)
        e = ReadAndParseInfoItem(file, L"L1Offset=", m_relative_l1);
    if (e == 0)
        e = ReadAndParseInfoItem(file, L"L2Offset=", m_relative_l2);
    if (e != 0)
        return ErrorString(327);

    m_has_relative = true;
    m_relative_source = user ? L"User" : L"Legacy";
    return 0;
}

ErrorID GPSAntennaInfo::ReadModelAndManufacturer(void*& file)
{
    if (ErrorID const e = TextLineFile::ReadBracketedLine(AsFile(file), L"Model", m_model, m_manufacturer))
        return e;
    m_manufacturer.Trim();

    // A name without its radome code gets the radome "NONE" in columns 17 to 20.
    if (m_model.Length() < 16)
    {
        while (m_model.Length() < 16)
            m_model.Append(L' ');
        m_model.Append(L"NONE");
    }
    m_model.Trim();
    return 0;
}

ErrorID GPSAntennaInfo::ReadAndParseInfoItem(void*& file, const wchar_t* key, String& value)
{
    if (TextLineFile::ReadKeyedLine(AsFile(file), key, value) == 0)
        return 0;
    return ErrorString(483, m_model, m_manufacturer);
}

ErrorID GPSAntennaInfo::ReadAndParseInfoItem(void*& file, const wchar_t* key, double& value)
{
    String text;
    ErrorID const e = ReadAndParseInfoItem(file, key, text);
    if (e == 0)
        value = std::atof(text.c_char_str()) * 0.001;
    return e;
}

void GPSAntennaInfo::WriteAntennaInfoSection(void*& file) const
{
    if (file == nullptr)
        return;
    WriteModelAndManufacturer(file);
    WriteInfoItem(file, L"Description=", m_description);
    WriteInfoItem(file, L"Radius=", m_radius);
    WriteInfoItem(file, L"SHMPOffset=", m_shmp_offset);
    WriteInfoItem(file, L"L1Offset=", m_relative_l1);
    WriteInfoItem(file, L"L2Offset=", m_relative_l2);
}

void GPSAntennaInfo::WriteModelAndManufacturer(void*& file) const
{
    if (file == nullptr)
        return;
    TextLineFile::WriteLine(AsFile(file), String(L"[") + m_model + L"] " + m_manufacturer);
}

void GPSAntennaInfo::WriteInfoItem(void*& file, const wchar_t* key, const String& value) const
{
    if (file == nullptr)
        return;
    TextLineFile::WriteLine(AsFile(file), String(key) + value);
}

void GPSAntennaInfo::WriteInfoItem(void*& file, const wchar_t* key, double value) const
{
    WriteInfoItem(file, key, FormatAntennaMillimetres(value));
}

// ---------------------------------------------------------------------------
// The XML form: one "Antenna" element per record.

ErrorID GPSAntennaInfo::ReadAntennaInfoElement(pugi::xml_node element)
{
    if (!ReadTextElement(element, "Model", m_model) ||
        !ReadTextElement(element, "Manufacturer", m_manufacturer) ||
        !ReadTextElement(element, "Description", m_description))
        return ErrorString(327);

    bool const has_alias = ReadTextElement(element, "Alias", m_alias);
    if (!has_alias)
        m_alias.Clear();

    if (!ReadLengthElement(element, "Radius", m_radius))
    {
        if (!has_alias)
            return ErrorString(327);
        m_radius = 0.0;
    }
    if (!ReadLengthElement(element, "SHMPOffset", m_shmp_offset))
    {
        if (!has_alias)
            return ErrorString(327);
        m_shmp_offset = 0.0;
    }
    if (!ReadLengthElement(element, "ExtraOffset", m_extra_offset))
        m_extra_offset = 0.0;

    ReadCalibrationElement(element, "Absolute", m_has_absolute, m_absolute_source, m_absolute_l1,
                           m_absolute_l2);
    ReadCalibrationElement(element, "Relative", m_has_relative, m_relative_source, m_relative_l1,
                           m_relative_l2);
    return 0;
}

TiXmlElement* GPSAntennaInfo::WriteAntennaElement() const
{
    auto* antenna = new TiXmlElement("Antenna");
    String description(m_description);
    description.TrimRight();
    WriteInfoElement(antenna, "Model", m_model);
    WriteInfoElement(antenna, "Manufacturer", m_manufacturer);
    WriteInfoElement(antenna, "Description", description);
    if (!m_alias.IsEmpty())
        WriteInfoElement(antenna, "Alias", m_alias);
    if (m_alias.IsEmpty() || m_radius != 0.0)
        WriteInfoElement(antenna, "Radius", m_radius);
    if (m_alias.IsEmpty() || m_shmp_offset != 0.0)
        WriteInfoElement(antenna, "SHMPOffset", m_shmp_offset);
    if (m_extra_offset != 0.0)
        WriteInfoElement(antenna, "ExtraOffset", m_extra_offset);
    if (m_has_absolute)
    {
        auto* absolute = new TiXmlElement("Absolute");
        WriteInfoElement(absolute, "Source", m_absolute_source);
        WriteInfoElement(absolute, "L1Offset", m_absolute_l1);
        WriteInfoElement(absolute, "L2Offset", m_absolute_l2);
        antenna->LinkEndChild(absolute);
    }
    if (m_has_relative)
    {
        auto* relative = new TiXmlElement("Relative");
        WriteInfoElement(relative, "Source", m_relative_source);
        WriteInfoElement(relative, "L1Offset", m_relative_l1);
        WriteInfoElement(relative, "L2Offset", m_relative_l2);
        antenna->LinkEndChild(relative);
    }
    return antenna;
}

void GPSAntennaInfo::WriteInfoElement(TiXmlElement* parent, const char* name, const String& value) const
{
    if (parent == nullptr)
        return;
    auto* element = new TiXmlElement(name);
    // UTF-8, as the document declares, so that names outside ASCII survive.
    element->LinkEndChild(new TiXmlText(value.c_utf8_str()));
    parent->LinkEndChild(element);
}

void GPSAntennaInfo::WriteInfoElement(TiXmlElement* parent, const char* name, double value) const
{
    WriteInfoElement(parent, name, FormatAntennaMillimetres(value));
}
