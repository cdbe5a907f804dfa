#include <core/instruments/DeviceManagerSettings.h>
#include <utility>
#include <vector>

using SettingsManagement::SettingsDB;

namespace
{
const wchar_t kGroup[] = L"DeviceManager";

String HybridModeText(HybridMode mode)
{
    switch (mode)
    {
    case HYBRID_NONE:
        return String(L"None");
    case HYBRID_AUTOMATIC:
        return String(L"Automatic");
    case HYBRID_CUSTOM:
        return String(L"Custom");
    default:
        return String(L"Manual");
    }
}

HybridMode HybridModeFromText(const String& text)
{
    if (text == String(L"None"))
        return HYBRID_NONE;
    if (text == String(L"Automatic"))
        return HYBRID_AUTOMATIC;
    if (text == String(L"Custom"))
        return HYBRID_CUSTOM;
    return HYBRID_MANUAL;
}

String CrossCheckText(CrossCheckMode mode)
{
    if (mode == CROSS_CHECK_REQUIRED)
        return String(L"Required");
    if (mode == CROSS_CHECK_SILENT)
        return String(L"Silent");
    return String(L"Automatic");
}

CrossCheckMode CrossCheckFromText(const String& text)
{
    if (text == String(L"Required"))
        return CROSS_CHECK_REQUIRED;
    if (text == String(L"Silent"))
        return CROSS_CHECK_SILENT;
    return CROSS_CHECK_AUTOMATIC;
}

String LowMedHighText(LowMedHigh value)
{
    return GetLowMedHighINIString(value);
}

LowMedHigh LowMedHighFromText(const String& text)
{
    for (LowMedHigh v : {LMH_OFF, LMH_LOW, LMH_MEDIUM, LMH_HIGH, LMH_ON, LMH_AUTO, LMH_USER_DEFINED})
        if (text.CompareNoCase(GetLowMedHighINIString(v)) == 0)
            return v;
    return LMH_AUTO;
}

class GroupReader
{
public:
    explicit GroupReader(SettingsDB& db) : m_db(db) {}
    String Get(const wchar_t* key, const String& current)
    {
        return m_db.GetSetting(SettingsDB::GLOBAL, String(kGroup), SettingsDB::USER_ID_ALL, String(key),
                               current);
    }
    void Read(const wchar_t* key, bool& field)
    {
        field = FromString<bool>(Get(key, ToString<bool>(field)).c_str());
    }
    void Read(const wchar_t* key, double& field)
    {
        field = FromString<double>(Get(key, ToString<double>(field)).c_str());
    }

private:
    SettingsDB& m_db;
};
} // namespace

int ReadDeviceManagerSettings(SettingsDB& db, DeviceManagerSettings& s)
{
    GroupReader r(db);
    s.m_hybrid_mode = HybridModeFromText(r.Get(L"m_hybrid_mode", HybridModeText(s.m_hybrid_mode)));
    r.Read(L"m_ts_to_gps_rod_offset", s.m_ts_to_gps_rod_offset);
    r.Read(L"m_follow_me", s.m_follow_me);
    r.Read(L"m_smart_lock", s.m_smart_lock);
    r.Read(L"m_show_hybrid_wizard", s.m_show_hybrid_wizard);
    s.m_cross_check_mode =
        CrossCheckFromText(r.Get(L"m_cross_check_mode", CrossCheckText(s.m_cross_check_mode)));
    r.Read(L"m_gnss_tracking_enabled", s.m_gnss_tracking_enabled);
    r.Read(L"m_hybrid_elv_tol", s.m_hybrid_elv_tol);
    r.Read(L"m_hybrid_sdist_tol", s.m_hybrid_sdist_tol);
    s.m_simulation_rotation =
        LowMedHighFromText(r.Get(L"m_simulation_rotation", LowMedHighText(s.m_simulation_rotation)));
    s.m_simulation_acceleration =
        LowMedHighFromText(r.Get(L"m_simulation_acceleration", LowMedHighText(s.m_simulation_acceleration)));
    r.Read(L"m_simulation_use_jitter", s.m_simulation_use_jitter);
    return 0;
}

int WriteDeviceManagerSettings(SettingsDB& db, const DeviceManagerSettings& s)
{
    std::vector<std::pair<String, String>> values = {
        {String(L"m_hybrid_mode"), HybridModeText(s.m_hybrid_mode)},
        {String(L"m_ts_to_gps_rod_offset"), ToString<double>(s.m_ts_to_gps_rod_offset)},
        {String(L"m_follow_me"), ToString<bool>(s.m_follow_me)},
        {String(L"m_smart_lock"), ToString<bool>(s.m_smart_lock)},
        {String(L"m_show_hybrid_wizard"), ToString<bool>(s.m_show_hybrid_wizard)},
        {String(L"m_cross_check_mode"), CrossCheckText(s.m_cross_check_mode)},
        {String(L"m_gnss_tracking_enabled"), ToString<bool>(s.m_gnss_tracking_enabled)},
        {String(L"m_hybrid_sdist_tol"), ToString<double>(s.m_hybrid_sdist_tol)},
        {String(L"m_hybrid_elv_tol"), ToString<double>(s.m_hybrid_elv_tol)},
        {String(L"m_simulation_rotation"), LowMedHighText(s.m_simulation_rotation)},
        {String(L"m_simulation_acceleration"), LowMedHighText(s.m_simulation_acceleration)},
        {String(L"m_simulation_use_jitter"), ToString<bool>(s.m_simulation_use_jitter)},
    };
    return db.SetSettingMany(SettingsDB::GLOBAL, String(kGroup), SettingsDB::USER_ID_ALL, values);
}
