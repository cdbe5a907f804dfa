#include <cmath>
#include <core/job/Job.h>
#include <cstdio>
#include <cstring>

int32_t g_GlobalUnitSystem = 0;
int32_t g_GlobalNorthAzimuth = 1;
int32_t g_GlobalRodHeightReminder = 0;

void SetGlobalUnitSystem(int32_t value)
{
    g_GlobalUnitSystem = value;
}
void SetGlobalNorthAzimuth(int32_t value)
{
    g_GlobalNorthAzimuth = value;
}
void SetGlobalRodHeightReminder(int32_t value)
{
    g_GlobalRodHeightReminder = value;
}

void Job::SetIsNorthAzimuth(int value)
{
    is_north_azi = value;
    SetGlobalNorthAzimuth(value);
}

double Job::ToNorthAzimuth(double azimuth, bool reduce) const
{
    if (is_north_azi == 1)
        return azimuth;
    azimuth -= 180.0;
    if (reduce)
    {
        azimuth = std::fmod(azimuth, 360.0);
        if (azimuth < 0.0)
            azimuth += 360.0;
    }
    return azimuth;
}

int Job::GetAzimuthDisplayMode() const
{
    if (azi_type == 1)
        return 12;
    if (is_north_azi == 1)
        return 10;
    return is_north_azi == 2 ? 13 : 11;
}

int Job::GetAzimuthModeByReference() const
{
    switch (is_north_azi)
    {
    case 0:
        return 11;
    case 2:
        return 13;
    case 3:
        return 14;
    default:
        return 10;
    }
}

void Job::GetUnitAbbreviation(char* text, int size) const
{
    if (text == nullptr || size <= 0)
        return;
    if (size <= 3)
    {
        text[0] = '\0';
        return;
    }
    std::snprintf(text, static_cast<std::size_t>(size), "%s",
                  is_metric == 1 ? "m" : (is_metric == 2 ? "ift" : "ft"));
}

void Job::SetDistanceUnitForUnits()
{
    if (g_GlobalUnitSystem == 1)
        DistanceUnit = 0;
}

int Job::GetDxfLayerOption() const
{
    const bool higher = uForceHigherVersionDxf != 0;
    const bool unused = uforceunusedcodeslay != 0;
    if (higher && unused)
        return 4;
    if (higher)
        return 1;
    return unused ? 2 : 0;
}

void Job::GetDxfImportOptions(int* blocks, int* texts, int* hatches, int* insertMode) const
{
    if (blocks != nullptr && uprocess_blocks != 0)
        *blocks = 1;
    if (texts != nullptr && uprocess_texts != 0)
        *texts = 1;
    if (hatches != nullptr && uprocess_hatchsolid != 0)
        *hatches = 1;
    if (insertMode != nullptr &&
        (nprocess_blkins_spec == 1 || nprocess_blkins_spec == 2 || nprocess_blkins_spec == 4))
        *insertMode = nprocess_blkins_spec;
}

int Job::GetGisPromptMode(int force, int atStart) const
{
    const bool attributeHigh = chGISAttribute == '2' || chGISAttribute == '3';
    if (useeglpnt == 0)
    {
        if (promptgisbeg == 1 || promptgisbeg == 2)
            return 2;
        if (atStart == 0 && (chGISAttribute == '0' || chGISAttribute == '1'))
            return 3;
        return attributeHigh ? 1 : 0;
    }
    static const int kPromptingKinds[] = {3, 6, 8, 9, 10, 14, 15, 17, 18};
    for (int kind : kPromptingKinds)
    {
        if (useeglpnt != kind)
            continue;
        if (promptgis == 1)
            return 1;
        if (promptgis != 2)
            return 0;
        return attributeHigh || force == 1 ? 2 : 0;
    }
    return attributeHigh ? 1 : 0;
}

int Job::DropSWCStyleIfNLS()
{
    if (uUseJobNLSStyle != 0 && uUseJobSWCStyle != 0)
    {
        uUseJobSWCStyle = 0;
        return 1;
    }
    return 0;
}

void Job::SuspendSpecialStoreAverage(bool suspend)
{
    if (suspend)
    {
        m_saved_special_store_pt_avg = use_special_store_pt_avg;
        use_special_store_pt_avg = 0;
    }
    else
    {
        use_special_store_pt_avg = m_saved_special_store_pt_avg;
        m_saved_special_store_pt_avg = 0;
    }
}

int Job::SetStoreDirectionMark(int storeResult, int* prompt, bool onFailure)
{
    if (storeResult != -55 && m_store_direction_mark != 'l')
    {
        if (m_store_direction_mark == 'v')
        {
            m_store_direction_mark = '-';
            if (prompt != nullptr)
                *prompt = 0;
        }
        else
        {
            m_store_direction_mark = '+';
        }
        return 1;
    }
    if (onFailure)
        m_store_direction_mark = '-';
    return 0;
}

bool Job::IsSetupChanged(const PointId* backsight, const PointId* occupied) const
{
    auto named = [](const PointId* id)
    { return id != nullptr && id->GetNameChars() != nullptr && *id->GetNameChars() != '\0'; };
    if (named(backsight) && named(occupied))
        return !backsight->NameEquals(&last_bptstr) || !occupied->NameEquals(&last_optstr);
    if (setup_points[2].NameEquals(&last_bptstr))
        return false;
    return !setup_points[0].NameEquals(&last_optstr);
}

void Job::FormatBearingText(double angle, char* buffer, std::size_t size, String& out, int form) const
{
    if (buffer == nullptr || size == 0)
        return;
    constexpr double kPi = 3.141592653589793;
    const char* cardinal = nullptr;
    if (angle == 0.0 || angle == 2.0 * kPi)
        cardinal = form == 1 ? "N0\xb0"
                               "00'00\"E"
                             : "Due North";
    else if (angle == kPi)
        cardinal = form == 1 ? "S0\xb0"
                               "00'00\"W"
                             : "Due South";
    else if (angle == kPi / 2.0)
        cardinal = form == 1 ? "N90\xb0"
                               "00'00\"E"
                             : "Due East";
    else if (angle == 3.0 * kPi / 2.0)
        cardinal = form == 1 ? "S90\xb0"
                               "00'00\"W"
                             : "Due West";
    if (cardinal != nullptr)
    {
        std::snprintf(buffer, size, "%s", cardinal);
        out = String(buffer);
        return;
    }
    char first = 'N';
    char second = 'W';
    double bearing = 2.0 * kPi - angle;
    if (angle > 0.0 && angle < kPi / 2.0)
    {
        second = 'E';
        bearing = angle;
    }
    else if (angle > kPi / 2.0 && angle < kPi)
    {
        first = 'S';
        second = 'E';
        bearing = kPi - angle;
    }
    else if (angle > kPi && angle < 3.0 * kPi / 2.0)
    {
        first = 'S';
        bearing = angle - kPi;
    }
    double degrees = std::fmod(bearing * 180.0 / kPi, 360.0);
    if (degrees < 0.0)
        degrees += 360.0;
    int whole = static_cast<int>(degrees);
    const double minutesExact = (degrees - whole) * 60.0;
    int minutes = static_cast<int>(minutesExact);
    int seconds = static_cast<int>(std::lround((minutesExact - minutes) * 60.0));
    if (seconds == 60)
    {
        seconds = 0;
        ++minutes;
    }
    if (minutes == 60)
    {
        minutes = 0;
        ++whole;
    }
    std::snprintf(buffer, size, "%c%d\xb0%02d'%02d\"%c", first, whole, minutes, seconds, second);
    out = String(buffer);
}
