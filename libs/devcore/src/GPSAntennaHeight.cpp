#include <cmath>
#include <cstdlib>
#include <devcore/GPSAntennaHeight.h>

GPSAntennaHeight::GPSAntennaHeight() : m_offset_type(ANTENNA_OFFSET_ABSOLUTE), m_height(0.0), m_slant(false)
{
}

GPSAntennaHeight::GPSAntennaHeight(const GPSAntennaHeight& other) = default;
GPSAntennaHeight& GPSAntennaHeight::operator=(const GPSAntennaHeight& other) = default;
GPSAntennaHeight::~GPSAntennaHeight() = default;

void GPSAntennaHeight::SetAntenna(const GPSAntennaInfo& antenna, AntennaOffsetType type)
{
    GPSAntennaInfo::operator=(antenna);
    m_offset_type = type;
}

void GPSAntennaHeight::SetAntenna(const String& manufacturer, const String& model, const String& description,
                                  double radius, double shmp_offset, bool has_absolute,
                                  const String& absolute_source, double absolute_l1, double absolute_l2,
                                  bool has_relative, const String& relative_source, double relative_l1,
                                  double relative_l2, AntennaOffsetType type, const String& alias)
{
    m_manufacturer = manufacturer;
    m_model = model;
    m_description = description;
    m_radius = radius;
    m_shmp_offset = shmp_offset;
    m_has_absolute = has_absolute;
    m_absolute_source = absolute_source;
    m_absolute_l1 = absolute_l1;
    m_absolute_l2 = absolute_l2;
    m_has_relative = has_relative;
    m_relative_source = relative_source;
    m_relative_l1 = relative_l1;
    m_relative_l2 = relative_l2;
    m_offset_type = type;
    m_alias = alias;
}

void GPSAntennaHeight::SetGroundToARPHeight(double height, bool slant)
{
    m_height = height;
    m_slant = slant;
}

void GPSAntennaHeight::GetGroundToARPHeight(double& height, bool& slant) const
{
    height = m_height;
    slant = m_slant;
}

double GPSAntennaHeight::UserEnteredARPToGround() const
{
    return m_height;
}

bool GPSAntennaHeight::GetSlant() const
{
    return m_slant;
}

double GPSAntennaHeight::SlantARPToGround() const
{
    if (m_slant)
        return m_height;
    double const up = m_height + m_shmp_offset;
    return std::sqrt(m_radius * m_radius + up * up);
}

double GPSAntennaHeight::APCToGround() const
{
    double const l1 = L1Offset();
    if (!m_slant)
        return m_height + l1;
    // A slant height shorter than the radius has no vertical leg; it is taken
    // as it stands rather than giving a square root of a negative number.
    if (m_height < m_radius)
        return m_height;
    return (l1 - m_shmp_offset) + std::sqrt(m_height * m_height - m_radius * m_radius);
}

double GPSAntennaHeight::VerticalARPToGround() const
{
    return APCToGround() - L1Offset();
}

void GPSAntennaHeight::SetVerticalARPToGround(double vertical)
{
    if (m_slant && m_radius != 0.0)
    {
        double const up = m_shmp_offset + vertical;
        m_height = std::sqrt(m_radius * m_radius + up * up);
    }
    else
        m_height = vertical;
}

double GPSAntennaHeight::L1Offset() const
{
    return CalculateL1Offset(m_offset_type, true);
}

double GPSAntennaHeight::L2Offset() const
{
    return CalculateL2Offset(m_offset_type, true);
}

String GPSAntennaHeight::Manufacturer() const
{
    return m_manufacturer;
}

String GPSAntennaHeight::Model() const
{
    return m_model;
}

String GPSAntennaHeight::Description() const
{
    return m_description;
}

String GPSAntennaHeight::AliasName() const
{
    return m_alias.IsEmpty() ? m_model : m_alias;
}

double GPSAntennaHeight::Radius() const
{
    return m_radius;
}

double GPSAntennaHeight::SHMPOffset() const
{
    return m_shmp_offset;
}

String GPSAntennaHeight::GetValueString() const
{
    String text;
    auto add = [&text](const String& field)
    {
        text.Append(field);
        text.Append(L'~');
    };
    add(m_manufacturer);
    add(m_model);
    add(m_description);
    add(ToString<double>(m_height));
    add(m_alias);
    add(ToString<double>(m_radius));
    add(ToString<double>(m_shmp_offset));
    add(m_absolute_source);
    add(ToString<double>(m_absolute_l1));
    add(ToString<double>(m_absolute_l2));
    add(m_relative_source);
    add(ToString<double>(m_relative_l1));
    add(ToString<double>(m_relative_l2));
    add(ToString<double>(m_extra_offset));
    add(ToString<int>(static_cast<int>(m_offset_type)));
    add(ToString<bool>(m_slant));
    add(ToString<bool>(m_has_absolute));
    add(ToString<bool>(m_has_relative));
    return text;
}

void GPSAntennaHeight::SetValueFromString(String text)
{
    unsigned position = 0;
    // Each call takes the next field; once the text is used up the remaining
    // fields keep their values.
    auto next = [&text, &position](String& field) -> bool
    {
        if (position == String::npos || position > text.Length())
            return false;
        unsigned separator = String::npos;
        field = text.Token(position, L'~', separator);
        if (separator == String::npos)
        {
            // A last field without its "~" still counts when it holds text.
            position = String::npos;
            return !field.IsEmpty();
        }
        position = separator + 1;
        return true;
    };
    auto text_field = [&next](String& value)
    {
        String field;
        if (next(field))
            value = field;
    };
    auto double_field = [&next](double& value)
    {
        String field;
        if (next(field))
            value = std::atof(field.c_char_str());
    };
    auto bool_field = [&next](bool& value)
    {
        String field;
        if (next(field))
            value = FromString<bool>(field.c_str());
    };

    text_field(m_manufacturer);
    text_field(m_model);
    text_field(m_description);
    double_field(m_height);
    text_field(m_alias);
    double_field(m_radius);
    double_field(m_shmp_offset);
    text_field(m_absolute_source);
    double_field(m_absolute_l1);
    double_field(m_absolute_l2);
    text_field(m_relative_source);
    double_field(m_relative_l1);
    double_field(m_relative_l2);
    double_field(m_extra_offset);
    String type;
    if (next(type))
        m_offset_type = static_cast<AntennaOffsetType>(std::atoi(type.c_char_str()));
    bool_field(m_slant);
    bool_field(m_has_absolute);
    bool_field(m_has_relative);
}
