#include <core/job/Job.h>
#include <core/job/SettingsLineWriter.h>
#include <cstdio>
#include <cstring>

void JobInfo::SetBacksightObservation(double circle, double f1Zenith, double f1SlopeDistance,
                                      double f2Horizontal, double f2Zenith, double f2SlopeDistance)
{
    backsight_circle = circle;
    f1_zenith_angle = f1Zenith;
    has_f1_slope_distance = f1SlopeDistance > 0.0;
    f1_slope_distance = has_f1_slope_distance ? f1SlopeDistance : 0.0;
    has_f2_horizontal_angle = f2Horizontal != 98765432.1;
    f2_horizontal_angle = has_f2_horizontal_angle ? f2Horizontal : 0.0;
    if (has_f2_horizontal_angle)
    {
        has_f2_zenith_angle = true;
        f2_zenith_angle = f2Zenith;
    }
    has_f2_slope_distance = f2SlopeDistance != 0.0;
    f2_slope_distance = has_f2_slope_distance ? f2SlopeDistance : 0.0;
}

void JobInfo::DropOptionalObservations(bool withF1SlopeDistance)
{
    has_f2_horizontal_angle = has_f2_zenith_angle = has_f2_slope_distance = false;
    if (withF1SlopeDistance)
        has_f1_slope_distance = false;
}

void JobInfo::ClearBacksightObservation()
{
    backsight_circle = 0.0;
    f1_zenith_angle = 0.0;
    DropOptionalObservations(true);
}

void BaseInfo::Clear()
{
    base_lat_rad = base_long_rad = base_elev_m = 0.0;
}

bool BaseInfo::IdDiffers(const char* id) const
{
    if (id == nullptr || *id == '\0' || base_id[0] == '\0')
        return false;
    return std::strncmp(base_id, id, std::strlen(id)) != 0;
}

int BaseInfo::Format(char* text, std::size_t size) const
{
    if (text == nullptr || size == 0)
        return 0;
    // The id comes from a correction stream: a blank or line break in it would end the field or
    // the line, so the id ends there.
    char id[sizeof base_id];
    CopyCut(id, sizeof id, base_id);
    id[std::strcspn(id, " \t\r\n")] = '\0';
    const int length =
        std::snprintf(text, size,
                      " base_lat_rad=%.12f base_long_rad=%.12f base_elev_m=%.4f base_id_increment=%d "
                      "base_id=%s\n",
                      base_lat_rad, base_long_rad, base_elev_m, base_id_increment, id);
    if (length < 0 || static_cast<std::size_t>(length) >= size)
    {
        text[0] = '\0';
        return 0;
    }
    return 1;
}

int BaseInfo::Parse(const char* value)
{
    base_id[0] = '\0';
    if (value == nullptr)
        return 0;
    double latitude = 0, longitude = 0, elevation = 0;
    int increment = base_id_increment;
    const int count =
        std::sscanf(value, " base_lat_rad=%lf base_long_rad=%lf base_elev_m=%lf base_id_increment=%d",
                    &latitude, &longitude, &elevation, &increment);
    if (count < 3)
        return 0;
    base_lat_rad = latitude;
    base_long_rad = longitude;
    base_elev_m = elevation;
    base_id_increment = increment;
    if (const char* id = std::strstr(value, "base_id="))
    {
        CopyCut(base_id, sizeof base_id, id + 8);
        base_id[std::strcspn(base_id, "\r\n")] = '\0';
    }
    return 1;
}

int Job::RememberNoteText(int index, const char* text)
{
    if (index < 0 || index >= 4)
        return 0;
    const std::string value = text != nullptr ? text : "";
    if (m_note_set[index] && m_note_texts[index] == value)
        return 0;
    m_note_texts[index] = value;
    m_note_set[index] = true;
    return 1;
}

void Job::FreeNoteTexts()
{
    for (int i = 0; i < 4; ++i)
    {
        m_note_texts[i].clear();
        m_note_set[i] = false;
    }
}
