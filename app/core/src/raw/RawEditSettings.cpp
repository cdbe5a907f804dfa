// The raw processing settings in the settings database.

#include <core/job/SettingsDatabase.h>
#include <core/raw/RawEditSettings.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using SettingsManagement::DBVariables;
using SettingsManagement::SettingsDB;

String DBFlagText::ToText(bool value)
{
    return value ? L"1" : L"0";
}

bool DBFlagText::FromText(const String& text)
{
    const std::string narrow = text.c_char_str();
    return narrow == "true" || narrow == "TRUE" || std::atoi(narrow.c_str()) > 0;
}

String DBRealText::ToText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return String(text);
}

double DBRealText::FromText(const String& text)
{
    return std::strtod(text.c_char_str(), nullptr);
}

String DBVertErrAdjText::ToText(int32_t value)
{
    return VertErrAdjToText(value);
}
int32_t DBVertErrAdjText::FromText(const String& text)
{
    return VertErrAdjFromText(text);
}
String DBMultipleMeasMethodText::ToText(int32_t value)
{
    return MultipleMeasMethodToText(value);
}
int32_t DBMultipleMeasMethodText::FromText(const String& text)
{
    return MultipleMeasMethodFromText(text);
}
String DBBacksightReciprocalText::ToText(int32_t value)
{
    return BacksightReciprocalTypeToText(value);
}
int32_t DBBacksightReciprocalText::FromText(const String& text)
{
    return BacksightReciprocalTypeFromText(text);
}
String DBMultiPointMethodText::ToText(int32_t value)
{
    return MultiPointMethodToText(value);
}
int32_t DBMultiPointMethodText::FromText(const String& text)
{
    return MultiPointMethodFromText(text);
}

namespace
{
SettingsDB* Database(SettingsDB* db)
{
    return db ? db : GetSettingsDatabase();
}
} // namespace

RawEditSettings::RawEditSettings(SettingsDB* db)
    : m_group(std::make_unique<DBVariables>(Database(db), SettingsDB::GLOBAL, String(kRawEditGroup),
                                            SettingsDB::USER_ID_ALL)),
      report_org(L"report_org", m_group.get(), true), report_closure(L"report_closure", m_group.get(), false),
      report_ss(L"report_ss", m_group.get(), true), report_adj(L"report_adj", m_group.get(), true),
      vert_err_adj(L"vert_err_adj", m_group.get(), 1), do_vert(L"do_vert", m_group.get(), true),
      do_angbal(L"do_angbal", m_group.get(), false),
      apply_curvature_refraction(L"apply_curvature_refraction", m_group.get(), false),
      balance_foresight_backsight(L"balance_foresight_backsight", m_group.get(), true),
      balance_direct_reverse(L"balance_direct_reverse", m_group.get(), true),
      gps_multiple_meas_method(L"gps_multiple_meas_method", m_group.get(), MMM_USE_LAST),
      ts_multiple_meas_method(L"ts_multiple_meas_method", m_group.get(), MMM_USE_LAST),
      average_type_is_coordinate(L"average_type_is_coordinate", m_group.get(), true),
      backsight_reciprocal_type(L"backsight_reciprocal_type", m_group.get(), 0),
      multiple_meas_horz_tol(L"multiple_meas_horz_tol", m_group.get(), 0.5),
      multiple_meas_vert_tol(L"multiple_meas_vert_tol", m_group.get(), 0.5),
      dnr_ang_tol_sec(L"dnr_ang_tol_sec", m_group.get(), 30.0),
      dnr_dist_tol(L"dnr_dist_tol", m_group.get(), 1.0),
      reduce_ts_to_grid(L"reduce_ts_to_grid", m_group.get(), false),
      multi_point_method(L"multi_point_method", m_group.get(), 0),
      localization_az_is_geodedic(L"localization_az_is_geodedic", m_group.get(), false)
{
    // The older settings file beside the database is taken over once, before the group is read,
    // so its values are what the variables start with.
    SettingsDB* database = Database(db);
    if (database)
    {
        const std::filesystem::path folder =
            std::filesystem::path(database->GetPath().c_char_str()).parent_path();
        const std::string old = (folder / "rawedit.ini").string();
        if (std::filesystem::exists(old))
            ImportRawEditSettings(database, old.c_str());
    }
    m_group->Load();
}

RawEditSettings::~RawEditSettings() = default;

ErrorID RawEditSettings::Flush()
{
    return m_group->Flush();
}

void RawEditSettings::SetTraverseFlags(DBFlag& first, DBFlag& second, int firstValue, int secondValue)
{
    first.Set(firstValue > 0);
    second.Set(secondValue > 0);
}

void RawEditSettings::SetLocalizationOptions(int method, int geodetic)
{
    multi_point_method.Set(method);
    localization_az_is_geodedic.Set(geodetic > 0);
}
