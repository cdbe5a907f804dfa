#include <basekit/DebugLog.h>
#include <core/instruments/CNFPortSettings.h>
#include <core/instruments/InstrumentSettingsStore.h>
#include <core/instruments/SettingsWorkingCopies.h>
#include <core/util/Conversions.h>
#include <cstdlib>
#include <cstring>
#include <devcore/DriverEnvironment.h>
#include <devcore/PortOptions.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <platform/Folders.h>
#include <string>

using SettingsManagement::SettingsDB;

namespace
{
std::mutex g_current_lock;
String g_current_configuration;

const wchar_t kNamedPrefix[] = L"InstConfig\\";

// A base name or suffix as a relative file path: names written with "\" on
// the hand-held use "/" here.
std::string PathPart(const String& text)
{
    std::string s = text.c_char_str();
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return s;
}

std::string DataFolder()
{
    return Folders::DataRoot() + "/";
}

std::string ConfigurationPath(const String& baseName, const String& suffix)
{
    return DataFolder() + PathPart(baseName) + PathPart(suffix) + ".cnf";
}

std::string WorkingCopyPath(const std::string& folder, const String& baseName, const String& suffix)
{
    return folder + "/$" + PathPart(baseName) + PathPart(suffix) + "$.cnf";
}

std::string MarkerPath(const std::string& folder)
{
    return folder + "/$cnfcnf$.ini";
}

void Log(DebugFilter filter, const char* format, const char* a = "", const char* b = "")
{
    if (g_debug->IsDebugLoggingOn(filter))
        g_debug->WriteDebugComment(filter, format, a, b);
}

String RoleSuffixOf(const PositionDriverController& controller)
{
    return controller.GetInstrumentSelection().GetRoleSuffix();
}

// Moves a file that was read to its ".bak" name: the copy first, so that a
// failed copy leaves the file where it was.
void MoveToBackup(const std::string& path)
{
    std::error_code ec;
    std::string backup = path + ".bak";
    std::filesystem::remove(backup, ec);
    if (std::filesystem::copy_file(path, backup, std::filesystem::copy_options::overwrite_existing, ec))
        std::filesystem::remove(path, ec);
}

VariableList* WriteInstrumentVarsToDatabase(PositionDriverController& controller, PortSettings& port,
                                            int32_t& make, int32_t& model, String& driverName)
{
    LogFunctionEntryExit scope(DRIVER, "WriteInstrumentVarsToDatabase");
    auto* list = new VariableList;
    InstrumentSelection selection = controller.GetInstrumentSelection();
    port = controller.GetPortSettings();
    make = selection.GetInstrumentType();
    model = selection.GetSubType();
    list->Add(new PortSettingsVariable("port_settings", &port));
    list->Add(new enumVariable("instrument_type", &make));
    list->Add(new intVariable("sub_type", &model));
    if (controller.HasDriver())
    {
        driverName = controller.GetDriver()->GetName();
        list->Add(new StringVariable("driver_name", &driverName));
    }
    return list;
}

void ReadLines(FILE* file, VariableList& portList, const std::function<void(const char*, const char*)>& other)
{
    char buffer[511];
    while (std::fgets(buffer, sizeof(buffer), file))
    {
        if (std::strlen(buffer) <= 2)
            continue;
        std::string line(buffer);
        std::string key, value;
        std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            key = value = line;
        else
        {
            key = line.substr(0, eq);
            value = line.substr(eq + 1);
        }
        if (!value.empty() && value.back() == '\n')
            value.pop_back();
        if (eq == std::string::npos && !key.empty() && key.back() == '\n')
            key.pop_back();
        if (portList.ParseLine(key.c_str(), value.c_str()))
            continue;
        other(key.c_str(), value.c_str());
    }
}
} // namespace

String GetCurrentConfigurationName()
{
    std::lock_guard<std::mutex> lock(g_current_lock);
    return g_current_configuration;
}

void ResetCurrentConfigurationName()
{
    std::lock_guard<std::mutex> lock(g_current_lock);
    g_current_configuration = String();
}

bool IsValidConfigurationName(const String& name)
{
    if (name.IsEmpty() || name == String(L".") || name == String(L".."))
        return false;
    return name.FindFirstOf(L"/\\") == String::npos;
}

// ---- configuration files ----

bool FindBackupCNFFileAndDeleteIfNotCurrent(const std::string& folder, const String& baseName,
                                            const String& suffix)
{
    std::string marker = MarkerPath(folder);
    FILE* f = std::fopen(marker.c_str(), "r");
    if (!f)
        return false;
    Log(DEBUG_FILE, "FindBackupCNFFileAndDeleteIfNotCurrent opened %s", marker.c_str());
    bool found = false;
    char line[1024];
    if (std::fgets(line, 1023, f))
    {
        std::size_t n = std::strlen(line);
        if (n && line[n - 1] == '\n')
            line[--n] = 0;
        String recorded(line);
        if (recorded.CompareNoCase(baseName) == 0)
        {
            found = true;
            Log(DEBUG_FILE, "FindBackupCNFFileAndDeleteIfNotCurrent found %s in %s", baseName.c_char_str(),
                marker.c_str());
        }
        else if (n > 0 && recorded.Find(L"..") == String::npos)
        {
            // A recorded name that would lead out of the folder is not followed.
            std::string copy = WorkingCopyPath(folder, recorded, suffix);
            std::error_code ec;
            std::filesystem::remove(copy, ec);
            Log(DEBUG_FILE, "FindBackupCNFFileAndDeleteIfNotCurrent deleted %s", copy.c_str());
        }
    }
    std::fclose(f);
    return found;
}

FILE* OpenCNFForReading(const String& baseName, const String& suffix, std::string& path)
{
    std::string state = Folders::PrivateStateFolder();
    bool found = false;
    String current = GetCurrentConfigurationName();
    if (current.IsEmpty() && !state.empty())
        found = FindBackupCNFFileAndDeleteIfNotCurrent(state, baseName, suffix);
    if (!found && current.CompareNoCase(baseName) != 0)
    {
        RestoreSettingsFromTemp(RESTORE_CONFIGURATION, RESTORE_NO_GROUP);
        {
            std::lock_guard<std::mutex> lock(g_current_lock);
            g_current_configuration = baseName;
        }
        if (!state.empty())
        {
            std::string marker = MarkerPath(state);
            if (FILE* m = std::fopen(marker.c_str(), "w"))
            {
                std::fprintf(m, "%s\n", baseName.c_char_str());
                std::fclose(m);
                Log(DEBUG_FILE, "OpenCNFForReading opened %s to write %s", marker.c_str(),
                    baseName.c_char_str());
            }
        }
    }
    FILE* file = nullptr;
    if (!state.empty())
    {
        path = WorkingCopyPath(state, baseName, suffix);
        file = std::fopen(path.c_str(), "r");
    }
    if (!file)
    {
        path = ConfigurationPath(baseName, suffix);
        file = std::fopen(path.c_str(), "r");
    }
    Log(DEBUG_FILE, "OpenCNFForReading opened %s for reading", path.c_str());
    return file;
}

bool VerifyNamedCNFAvailable(InstrumentJob* job, const String& name, const InstrumentSelection& selection)
{
    if (!job || !IsValidConfigurationName(name))
        return false;
    job->inst_config_file = name;
    std::string path = ConfigurationPath(String(kNamedPrefix) + name, selection.GetRoleSuffix());
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return false;
    Log(DRIVER, "VerifyNamedCNFAvailable found %s", path.c_str());
    std::fclose(f);
    return true;
}

bool ParseGPSCNFVars(VariableList& list, GPSControllerSettings& s, const char* value, const char* key,
                     int distanceUnit)
{
    if (list.ParseLine(key, value))
        return true;
    GPSAntennaHeight& a = s.m_antenna;
    std::string k(key);
    double height = 0;
    bool slant = false;
    a.GetGroundToARPHeight(height, slant);
    auto logHeight = [&](const char* what)
    {
        if (g_debug->IsDebugLoggingOn(DRIVER))
            g_debug->WriteDebugComment(DRIVER, "ParseGPSCNFVars %s value=%s unit=%d height=%lf", what, value,
                                       distanceUnit, a.m_height);
    };
    if (k == "m_gps_rod_hgt")
    {
        if (height == 0.0)
            a.SetGroundToARPHeight(FeetToMeters(std::atof(value), distanceUnit), slant);
        logHeight("m_gps_rod_hgt");
        return true;
    }
    if (k == "m_gps_rod_hgt_m")
    {
        a.SetGroundToARPHeight(std::atof(value), slant);
        logHeight("m_gps_rod_hgt_m");
        return true;
    }
    if (k == "antenna_slant")
    {
        a.SetGroundToARPHeight(height, value[0] == 'T' || value[0] == 't' || value[0] == '1');
        logHeight("antenna_slant");
        return true;
    }
    if (k == "ant_radius")
        return a.m_radius = std::atof(value) * 0.001, true;
    if (k == "ant_shmp")
        return a.m_shmp_offset = std::atof(value) * 0.001, true;
    if (k == "ant_l1")
    {
        a.m_relative_l1 = std::atof(value) * 0.001;
        a.m_has_relative = true;
        return true;
    }
    if (k == "ant_l2")
    {
        a.m_relative_l2 = std::atof(value) * 0.001;
        a.m_has_relative = true;
        return true;
    }
    if (k == "nmea_log_path")
    {
        g_environment->SetNMEALogPath(String(value));
        return true;
    }
    return false;
}

bool ParseTSCNFVars(VariableList& list, const char* value, const char* key)
{
    if (list.ParseLine(key, value))
        return true;
    if (std::strcmp(key, "nmea_log_path") == 0)
    {
        g_environment->SetNMEALogPath(String(value));
        return true;
    }
    return false;
}

void WriteGPSCNFLines(FILE* file, GPSSettings& settings, GPSControllerSettings& controllerSettings)
{
    VariableList list;
    AddGPSControllerCNFVariables(list, controllerSettings);
    AddGPSSettingsCNFVariables(list, settings);
    list.SaveToFile(file);
    std::fprintf(file, "nmea_log_path=%s\n", g_environment->NMEALogPath().c_char_str());
    double height = 0;
    bool slant = false;
    controllerSettings.m_antenna.GetGroundToARPHeight(height, slant);
    std::fprintf(file, "m_gps_rod_hgt_m=%lf\n", height);
    std::fprintf(file, "antenna_slant=%d\n", slant ? 1 : 0);
}

void WriteTSCNFLines(FILE* file, TSSettings& settings, TSControllerSettings& controllerSettings)
{
    VariableList list;
    AddTSControllerCNFVariables(list, controllerSettings);
    AddTSSettingsCNFVariables(list, settings);
    list.SaveToFile(file);
    std::fprintf(file, "nmea_log_path=%s\n", g_environment->NMEALogPath().c_char_str());
}

ErrorID SaveInstrumentSettingsToCNF(PositionDriverController& controller, const std::string& stem)
{
    LogFunctionEntryExit scope(DRIVER, "SaveInstrumentSettingsToCNF");
    InstrumentSelection selection = controller.GetInstrumentSelection();
    std::string suffix = PathPart(selection.GetRoleSuffix());
    std::string mainPath = stem + suffix + ".cnf";
    std::string jobPath = stem + "_job" + suffix + ".cnf";
    FILE* main = std::fopen(mainPath.c_str(), "w");
    if (!main)
        return ErrorString(24);
    Log(DRIVER, "SaveInstrumentSettingsToCNF opened %s", mainPath.c_str());
    FILE* job = std::fopen(jobPath.c_str(), "w");
    if (!job)
    {
        std::fclose(main);
        return ErrorString(24);
    }
    Log(DRIVER, "SaveInstrumentSettingsToCNF opened %s", jobPath.c_str());
    CNFPortSettings cnf = PortSettingsToCNFPort(controller.GetPortSettings());
    std::unique_ptr<VariableList> portList(BuildCNFPortList(cnf));
    for (FILE* f : {main, job})
    {
        std::fprintf(f, "gps_type=%d %d\n", static_cast<int>(selection.GetInstrumentType()),
                     static_cast<int>(selection.GetSubType()));
        portList->SaveToFile(f);
    }
    if (selection.IsGNSSMode())
    {
        auto& gnss = static_cast<GPSDriverController&>(controller);
        GPSControllerSettings c = gnss.GetGPSControllerSettings();
        GPSSettings g = gnss.GetGPSSettings();
        WriteGPSCNFLines(main, g, c);
    }
    else if (selection.IsTotalStationMode())
    {
        auto& ts = static_cast<TSDriverController&>(controller);
        TSControllerSettings c = ts.GetTSControllerSettings();
        TSSettings t = ts.GetTSSettings();
        WriteTSCNFLines(main, t, c);
    }
    bool failed = std::ferror(main) || std::ferror(job);
    failed = (std::fclose(main) != 0) || failed;
    failed = (std::fclose(job) != 0) || failed;
    // A write that did not reach the disk is a failure, not an export.
    return failed ? ErrorString(24) : 0;
}

// ---- settings database ----

ErrorID SaveInstrumentSettingsToDatabase(SettingsDB& db, InstrumentJob* job,
                                         PositionDriverController& controller, const String& baseName)
{
    LogFunctionEntryExit scope(DRIVER, "SaveInstrumentSettingsToDatabase");
    InstrumentSelection selection = controller.GetInstrumentSelection();
    String group = baseName + selection.GetRoleSuffix();
    PortSettings port;
    int32_t make = 0, model = 0;
    String driverName;
    std::unique_ptr<VariableList> list(
        WriteInstrumentVarsToDatabase(controller, port, make, model, driverName));
    String nmeaLogPath = g_environment->NMEALogPath();
    if (selection.IsGNSSMode() && controller.IsGPS())
    {
        auto& gnss = static_cast<GPSDriverController&>(controller);
        GPSControllerSettings c = gnss.GetGPSControllerSettings();
        GPSSettings g = gnss.GetGPSSettings();
        AddGPSControllerDBVariables(*list, c);
        AddGPSSettingsDBVariables(*list, g);
        list->Add(new StringVariable("nmea_log_path", &nmeaLogPath));
        return list->Write(db, group) ? 0 : ErrorString(24);
    }
    if (selection.IsTotalStationMode() && controller.IsTotalStation())
    {
        auto& ts = static_cast<TSDriverController&>(controller);
        TSControllerSettings c = ts.GetTSControllerSettings();
        TSSettings t = ts.GetTSSettings();
        if (job)
        {
            t.m_dist_units = job->distance_unit == 0 ? 4 : job->distance_unit == 2 ? 2 : 1;
            t.m_angle_units = job->angle_unit == 1 ? 2 : 1;
            t.m_curv_refrac = job->curvature_refraction ? 1 : 2;
        }
        ts.SetTSSettings(t);
        ts.ApplyTSControllerSettings(c);
        AddTSControllerDBVariables(*list, c);
        AddTSSettingsDBVariables(*list, t);
        list->Add(new StringVariable("nmea_log_path", &nmeaLogPath));
        return list->Write(db, group) ? 0 : ErrorString(24);
    }
    return 0;
}

ErrorID WriteControllerSettingstoDB(SettingsDB& db, InstrumentJob* job, PositionDriverController& controller)
{
    LogFunctionEntryExit scope(DRIVER, "WriteControllerSettingstoDB");
    if (!controller.HasDriver())
    {
        Log(DRIVER, "WriteControllerSettingstoDB failed!!");
        return ErrorString(20);
    }
    InstrumentSelection selection = controller.GetInstrumentSelection();
    return SaveInstrumentSettingsToDatabase(
        db, job, controller, GetInstrumentGroupName(selection.GetInstrumentType(), selection.GetSubType()));
}

ErrorID SaveControllerSettingsToNamedConfiguration(SettingsDB& db, InstrumentJob* job,
                                                   PositionDriverController& controller, const String& name)
{
    LogFunctionEntryExit scope(DRIVER, "SaveControllerSettingsToNamedConfiguration");
    if (!controller.HasDriver())
    {
        Log(DRIVER, "SaveControllerSettingsToNamedConfiguration failed!!");
        return ErrorString(20);
    }
    if (!IsValidConfigurationName(name))
        return ErrorString(90);
    return SaveInstrumentSettingsToDatabase(db, job, controller, String(kNamedPrefix) + name);
}

ErrorID ReadCNFAndDatabase(SettingsDB& db, InstrumentJob* job, FILE* file,
                           PositionDriverController& controller, const String& baseName)
{
    LogFunctionEntryExit scope(DRIVER, "ReadCNFAndDatabase");
    PortSettings port;
    controller.GetDefaultPortSettings(port);
    GPSControllerSettings gpsController;
    GPSSettings gps;
    TSControllerSettings tsController;
    TSSettings ts;
    const bool isGPS = controller.IsGPS();
    if (isGPS)
    {
        auto& gnss = static_cast<GPSDriverController&>(controller);
        gpsController = gnss.GetGPSControllerSettings();
        gps = gnss.GetGPSSettings();
    }
    else
    {
        auto& total = static_cast<TSDriverController&>(controller);
        tsController = total.GetTSControllerSettings();
        ts = total.GetTSSettings();
    }

    if (file)
    {
        CNFPortSettings cnf;
        std::unique_ptr<VariableList> portList(BuildCNFPortList(cnf));
        VariableList records;
        if (isGPS)
        {
            AddGPSControllerCNFVariables(records, gpsController);
            AddGPSSettingsCNFVariables(records, gps);
        }
        else
        {
            AddTSControllerCNFVariables(records, tsController);
            AddTSSettingsCNFVariables(records, ts);
        }
        ReadLines(file, *portList,
                  [&](const char* key, const char* value)
                  {
                      if (isGPS)
                      {
                          // Heights in a file are in the job's distance unit: without a
                          // job only the port is taken.
                          if (job)
                              ParseGPSCNFVars(records, gpsController, value, key, job->distance_unit);
                      }
                      else
                          ParseTSCNFVars(records, value, key);
                  });
        std::fclose(file);
        if (cnf.IsSet())
            port = CNFPortToPortSettings(cnf);
    }

    String group = baseName + RoleSuffixOf(controller);
    {
        VariableList portOnly;
        portOnly.Add(new PortSettingsVariable("port_settings", &port));
        portOnly.Read(db, group);
    }
    if (controller.AcceptsCommand(CMD_GET_COM_OPTIONS))
    {
        PortOptions options{};
        if (controller.ProcessCommand(CMD_GET_COM_OPTIONS, &options) == 0 &&
            port.m_category != PORT_CATEGORY_NOT_SET && (options.m_categories & port.m_category) == 0 &&
            g_debug->IsDebugLoggingOn(DRIVER))
            g_debug->WriteDebugComment(
                DRIVER, "CMD_GET_COM_OPTIONS or parsed m_port_category is wrong %d %d!!",
                static_cast<int>(port.m_category), static_cast<int>(options.m_categories));
    }
    controller.SetPortSettings(port);

    String nmeaLogPath = g_environment->NMEALogPath();
    VariableList records;
    if (isGPS)
    {
        AddGPSControllerDBVariables(records, gpsController);
        AddGPSSettingsDBVariables(records, gps);
    }
    else
    {
        AddTSControllerDBVariables(records, tsController);
        AddTSSettingsDBVariables(records, ts);
    }
    records.Add(new StringVariable("nmea_log_path", &nmeaLogPath));
    records.Read(db, group);

    g_environment->SetNMEALogPath(nmeaLogPath);
    if (isGPS)
    {
        auto& gnss = static_cast<GPSDriverController&>(controller);
        gnss.ApplyGPSControllerSettings(gpsController);
        gnss.SendGPSSettings(gps);
    }
    else
    {
        auto& total = static_cast<TSDriverController&>(controller);
        total.ApplyTSControllerSettings(tsController);
        total.SetTSSettings(ts);
    }
    return 0;
}

ErrorID ReadControllerSettingsFromDB(SettingsDB& db, InstrumentJob* job, PositionDriverController& controller)
{
    LogFunctionEntryExit scope(DRIVER, "ReadControllerSettingsFromDB");
    if (!controller.HasDriver())
        Log(DRIVER, "controller must be created before ReadControllerSettingsFromDB!!");
    const ControllerSettings& settings = controller.GetControllerSettings();
    String baseName = GetInstrumentGroupName(settings.instrument_type, settings.model);
    FILE* file = nullptr;
    std::string path;
    if (job)
        file = OpenCNFForReading(baseName, RoleSuffixOf(controller), path);
    bool hadFile = file != nullptr;
    ErrorID result = ReadCNFAndDatabase(db, job, file, controller, baseName);
    if (hadFile)
    {
        WriteControllerSettingstoDB(db, job, controller);
        MoveToBackup(path);
    }
    return result;
}

ErrorID ReadControllerSettingsFromUserDB(SettingsDB& db, InstrumentJob* job,
                                         PositionDriverController& controller, const String& name,
                                         InstrumentSelection& selection, int32_t role)
{
    LogFunctionEntryExit scope(DRIVER, "ReadControllerSettingsFromUserDB");
    if (selection.IsTotalStationMode() != controller.IsTotalStation())
    {
        Log(NOT_SPECIFIED, "ReadControllerSettingsFromUserDB trying to use wrong type!!");
        return ErrorString(523);
    }
    if (!IsValidConfigurationName(name))
        return ErrorString(90);
    String baseName = String(kNamedPrefix) + name;
    String suffix = selection.GetRoleSuffix();
    FILE* file = nullptr;
    std::string path;
    if (VerifyNamedCNFAvailable(job, name, selection))
        file = OpenCNFForReading(baseName, suffix, path);

    int make = MAKE_GNSS_SIMULATION, model = 0;
    if (file)
    {
        char line[511];
        while (std::fgets(line, sizeof(line), file))
            if (std::strstr(line, "gps_type"))
            {
                int m = make, i = model;
                if (std::sscanf(std::strstr(line, "gps_type"), "gps_type=%d %d", &m, &i) == 2)
                    make = m, model = i;
                break;
            }
        std::rewind(file);
    }
    String group = baseName + suffix;
    make = FromString<int>(db.GetSetting(SettingsDB::INSTRUMENT, group, SettingsDB::USER_ID_ALL,
                                         String(L"instrument_type"), ToString<int>(make))
                               .c_str());
    model = FromString<int>(db.GetSetting(SettingsDB::INSTRUMENT, group, SettingsDB::USER_ID_ALL,
                                          String(L"sub_type"), ToString<int>(model))
                                .c_str());

    InstrumentSelection::SetRole(selection, make, role, model, false);
    ControllerInstrument instrument = selection.GetControllerInstrument(
        controller.IsTotalStation() ? ControllerKind::TotalStation : ControllerKind::GNSS);
    ControllerSettings settings;
    settings.instrument_type = instrument.make;
    settings.model = instrument.model;
    settings.mode = instrument.role == ROLE_TOTAL_STATION ? 1 : instrument.role;
    settings.port.m_category = PORT_CATEGORY_NOT_SET;
    controller.Select(settings);

    bool hadFile = file != nullptr;
    ErrorID result = ReadCNFAndDatabase(db, job, file, controller, baseName);
    if (hadFile)
    {
        SaveControllerSettingsToNamedConfiguration(db, job, controller, name);
        MoveToBackup(path);
    }
    return result;
}
