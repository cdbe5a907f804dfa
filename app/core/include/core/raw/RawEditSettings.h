#pragma once

// The settings that steer raw data processing: the group "rawedit" of the settings database, one
// typed variable per setting. Each variable remembers whether it changed since it was last
// written; the screens write the changed ones when the user accepts a settings page.

#include <basekit/Errors.h>
#include <basekit/SettingsDB.h>
#include <basekit/String.h>
#include <core/raw/RepeatedMeasurements.h>
#include <cstdint>
#include <memory>

// How a value kind turns into its stored text and back.
struct DBFlagText
{
    using Value = bool;
    static String ToText(bool value);
    static bool FromText(const String& text);
};
struct DBRealText
{
    using Value = double;
    static String ToText(double value);
    static double FromText(const String& text);
};
#define ZYVANT_DB_ENUM_TEXT(Name)                                                                            \
    struct Name                                                                                              \
    {                                                                                                        \
        using Value = int32_t;                                                                               \
        static String ToText(int32_t value);                                                                 \
        static int32_t FromText(const String& text);                                                         \
    };
ZYVANT_DB_ENUM_TEXT(DBVertErrAdjText)
ZYVANT_DB_ENUM_TEXT(DBMultipleMeasMethodText)
ZYVANT_DB_ENUM_TEXT(DBBacksightReciprocalText)
ZYVANT_DB_ENUM_TEXT(DBMultiPointMethodText)
#undef ZYVANT_DB_ENUM_TEXT

// One setting stored under its name in its group; registers itself with the group.
template <typename Text> class DBVariable : public SettingsManagement::IDBVariable
{
public:
    using Value = typename Text::Value;
    DBVariable(const wchar_t* name, SettingsManagement::DBVariables* group, Value defaultValue)
        : m_name(name), m_group(group), m_value(defaultValue), m_default(defaultValue)
    {
        if (m_group)
            m_group->Add(this);
    }
    virtual ~DBVariable() = default;
    DBVariable(const DBVariable&) = delete;
    DBVariable& operator=(const DBVariable&) = delete;

    virtual String GetName() const { return m_name; }
    virtual String ToString() const { return Text::ToText(m_value); }
    // Takes the value whatever it is and marks the variable changed.
    virtual int FromString(const String& text)
    {
        m_value = Text::FromText(text);
        m_changed = true;
        return 1;
    }
    virtual String DefaultToString() const { return Text::ToText(m_default); }
    // 0 when nothing changed; 21 without a group; else the group's result. The mark is cleared
    // after every attempt.
    ErrorID Write() override
    {
        if (!m_changed)
            return 0;
        if (!m_group)
            return ErrorString(21, L"DBVariable::Write");
        const ErrorID result = m_group->Write(this);
        m_changed = false;
        return result;
    }
    virtual Value GetDefault() const { return m_default; }
    virtual void SetDefault(Value value) { m_default = value; }

    Value Get() const { return m_value; }
    // Marks the variable changed only when the value differs.
    void Set(Value value)
    {
        if (value != m_value)
        {
            m_value = value;
            m_changed = true;
        }
    }
    // For a caller that edits the value in place: marks it changed.
    Value& Edit()
    {
        m_changed = true;
        return m_value;
    }
    bool IsChanged() const { return m_changed; }

    // The group's interface.
    String GetValueText() const override { return ToString(); }
    int SetValueText(const String& text) override { return FromString(text); }
    String GetDefaultText() const override { return DefaultToString(); }

private:
    String m_name;
    SettingsManagement::DBVariables* m_group;
    Value m_value;
    Value m_default;
    bool m_changed = false;
};

using DBFlag = DBVariable<DBFlagText>;
using DBReal = DBVariable<DBRealText>;

class RawEditSettings
{
public:
    // Loads the group from the database (null: the program's own) and takes over the older
    // "rawedit.ini" beside it once.
    explicit RawEditSettings(SettingsManagement::SettingsDB* db = nullptr);
    ~RawEditSettings();
    RawEditSettings(const RawEditSettings&) = delete;
    RawEditSettings& operator=(const RawEditSettings&) = delete;

    // Writes every changed variable; the first failure ends it.
    ErrorID Flush();

    std::unique_ptr<SettingsManagement::DBVariables> m_group;
    DBFlag report_org;
    DBFlag report_closure;
    DBFlag report_ss;
    DBFlag report_adj;
    DBVariable<DBVertErrAdjText> vert_err_adj;
    DBFlag do_vert;
    DBFlag do_angbal;
    DBFlag apply_curvature_refraction;
    DBFlag balance_foresight_backsight;
    DBFlag balance_direct_reverse;
    DBVariable<DBMultipleMeasMethodText> gps_multiple_meas_method;
    DBVariable<DBMultipleMeasMethodText> ts_multiple_meas_method;
    DBFlag average_type_is_coordinate;
    DBVariable<DBBacksightReciprocalText> backsight_reciprocal_type;
    DBReal multiple_meas_horz_tol;
    DBReal multiple_meas_vert_tol;
    DBReal dnr_ang_tol_sec;
    DBReal dnr_dist_tol;
    DBFlag reduce_ts_to_grid;
    DBVariable<DBMultiPointMethodText> multi_point_method;
    DBFlag localization_az_is_geodedic;

    // Write-back of the traverse page (two check boxes) and the localization page (method and
    // azimuth kind); integers above 0 are true. Only real changes are marked.
    static void SetTraverseFlags(DBFlag& first, DBFlag& second, int firstValue, int secondValue);
    void SetLocalizationOptions(int method, int geodetic);
};
