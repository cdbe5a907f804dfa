#include <core/job/IniValueReaders.h>
#include <core/job/SettingsDatabase.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <platform/Folders.h>
#include <string>
#include <utility>
#include <vector>

using SettingsManagement::SettingsDB;

const wchar_t* const kRawEditGroup = L"rawedit";

namespace
{
std::unique_ptr<SettingsDB>& Database()
{
    static std::unique_ptr<SettingsDB> database;
    return database;
}

struct EnumText
{
    int value;
    const wchar_t* text;
};

const EnumText kVertErrAdj[] = {{0, L"VEA_NONE"}, {1, L"VEA_ALL"}, {2, L"VEA_SS_ONLY"}};
const EnumText kMultipleMeas[] = {{0, L"MMM_USE_FIRST"}, {1, L"MMM_USE_LAST"}, {2, L"MMM_AVERAGE"}};
const EnumText kBacksightReciprocal[] = {{0, L"BRT_NONE"}, {1, L"BRT_AVG_ELEV"}, {2, L"BRT_AVG_ELEV_DIST"}};
const EnumText kMultiPoint[] = {{0, L"MPM_PLANE"}, {1, L"MPM_RIGID"}, {2, L"MPM_HELMERT"}, {-1, L"MPM_NONE"}};

template <std::size_t N> int FromText(const EnumText (&table)[N], const String& text, int fallback)
{
    for (const EnumText& entry : table)
        if (std::wcscmp(entry.text, text.c_str()) == 0)
            return entry.value;
    return fallback;
}

template <std::size_t N> String ToText(const EnumText (&table)[N], int value, const wchar_t* fallback)
{
    for (const EnumText& entry : table)
        if (entry.value == value)
            return String(entry.text);
    return String(fallback);
}

enum class Kind
{
    Flag,
    Integer,
    Number,
};

struct OldKey
{
    const char* key;
    const wchar_t* setting;
    Kind kind;
};

const OldKey kOldKeys[] = {
    {"report_org", L"report_org", Kind::Flag},
    {"report_closure", L"report_closure", Kind::Flag},
    {"report_ss", L"report_ss", Kind::Flag},
    {"report_adj", L"report_adj", Kind::Flag},
    {"calc_elev", L"vert_err_adj", Kind::Integer},
    {"do_vert", L"do_vert", Kind::Flag},
    {"do_angbal", L"do_angbal", Kind::Flag},
    {"use_radius", L"apply_curvature_refraction", Kind::Flag},
    {"dnr_bk", L"balance_foresight_backsight", Kind::Flag},
    {"vbal_all", L"balance_direct_reverse", Kind::Flag},
    {"GPSMult", L"gps_multiple_meas_method", Kind::Integer},
    {"TSMult", L"ts_multiple_meas_method", Kind::Integer},
    {"nTSMultType", L"average_type_is_coordinate", Kind::Flag},
    {"use_single_bd", L"backsight_reciprocal_type", Kind::Integer},
    {"fMultHzTol", L"multiple_meas_horz_tol", Kind::Number},
    {"fMultVtTol", L"multiple_meas_vert_tol", Kind::Number},
    {"fDNRAngTol", L"dnr_ang_tol_sec", Kind::Number},
    {"fDNRDistTol", L"dnr_dist_tol", Kind::Number},
    {"UseGrid", L"reduce_ts_to_grid", Kind::Flag},
    {"IsRigid", L"multi_point_method", Kind::Integer},
    {"IsGeo", L"localization_az_is_geodedic", Kind::Flag},
};

// The stored text of an integer setting: the enumerations keep their names.
String IntegerText(const wchar_t* setting, int value)
{
    if (std::wcscmp(setting, L"vert_err_adj") == 0)
        return VertErrAdjToText(value);
    if (std::wcscmp(setting, L"gps_multiple_meas_method") == 0 ||
        std::wcscmp(setting, L"ts_multiple_meas_method") == 0)
        return MultipleMeasMethodToText(value);
    if (std::wcscmp(setting, L"backsight_reciprocal_type") == 0)
        return BacksightReciprocalTypeToText(value);
    if (std::wcscmp(setting, L"multi_point_method") == 0)
        return MultiPointMethodToText(value);
    return String(std::to_string(value).c_str());
}
} // namespace

SettingsDB* GetSettingsDatabase()
{
    std::unique_ptr<SettingsDB>& database = Database();
    if (!database)
    {
        Folders::EnsureFolders();
        const std::string path = Folders::DataRoot() + "/ZyvantSettings.sqlite3";
        String widePath;
        widePath.AssignUTF8(path.c_str());
        auto opened = std::make_unique<SettingsDB>(widePath);
        if (!opened->InitializeDatabase())
            return nullptr;
        database = std::move(opened);
    }
    return database.get();
}

void CloseSettingsDatabase()
{
    Database().reset();
}

int VertErrAdjFromText(const String& text)
{
    return FromText(kVertErrAdj, text, 0);
}
String VertErrAdjToText(int value)
{
    return ToText(kVertErrAdj, value, L"VEA_NONE");
}
int MultipleMeasMethodFromText(const String& text)
{
    return FromText(kMultipleMeas, text, 1);
}
String MultipleMeasMethodToText(int value)
{
    return ToText(kMultipleMeas, value, L"MMM_USE_LAST");
}
int BacksightReciprocalTypeFromText(const String& text)
{
    return FromText(kBacksightReciprocal, text, 0);
}
String BacksightReciprocalTypeToText(int value)
{
    return ToText(kBacksightReciprocal, value, L"BRT_NONE");
}

int MultiPointMethodFromText(const String& text)
{
    // "MPM_NONE" is what an unset method is written as; it reads back as unset.
    return FromText(kMultiPoint, text, -1);
}

String MultiPointMethodToText(int value)
{
    return ToText(kMultiPoint, value, L"MPM_NONE");
}

int ImportRawEditSettings(SettingsDB* settings, const char* path)
{
    if (path == nullptr)
        return 23;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return 23;
    std::vector<std::pair<String, String>> values;
    for (std::string line; std::getline(in, line);)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() <= 2)
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        for (const OldKey& entry : kOldKeys)
        {
            if (key != entry.key)
                continue;
            String text;
            if (std::strcmp(entry.key, "IsRigid") == 0)
                text = IntegerText(entry.setting, static_cast<int>(ReadIniInt(value.c_str(), 0, -1, 2)));
            else if (entry.kind == Kind::Flag)
                text = std::atoi(value.c_str()) > 0 ? L"1" : L"0";
            else if (entry.kind == Kind::Integer)
                text = IntegerText(entry.setting, std::atoi(value.c_str()));
            else
            {
                char number[64];
                std::snprintf(number, sizeof number, "%.10g", std::atof(value.c_str()));
                text = number;
            }
            values.emplace_back(String(entry.setting), text);
            break;
        }
    }
    in.close();
    if (settings == nullptr)
        return 23;
    if (!values.empty())
    {
        const ErrorID stored = settings->SetSettingMany(SettingsDB::GLOBAL, String(kRawEditGroup),
                                                        SettingsDB::USER_ID_ALL, values);
        if (stored != 0)
            return static_cast<int>(stored);
    }
    const std::string imported = std::string(path) + ".imported";
    std::remove(imported.c_str());
    std::rename(path, imported.c_str());
    return 0;
}
