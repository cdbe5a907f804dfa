#pragma once
// Persistence of every instrument setting. Each configured instrument keeps
// its settings in the settings database, one INSTRUMENT group per instrument
// and role ("topcongpslib2_rover", "leicatslib"); named configurations are
// the same settings under "InstConfig\<name>". Instrument configuration files
// (".cnf", "key=value" lines) are read when they exist, taken over into the
// database and moved to a ".bak" name; they are written on request as an
// export of the active instrument's settings.
//
// Configuration files live in the data root (named ones under "InstConfig");
// working copies and the current-copy marker in the private state folder.

#include <basekit/SettingsDB.h>
#include <basekit/String.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/TSDriverController.h>
#include <cstdio>

// What the instrument settings need of the open job.
struct InstrumentJob
{
    int distance_unit = 1;             // 0 US survey feet, 1 metres, 2 international feet
    int angle_unit = 0;                // 1 selects the instrument's second angle unit
    bool curvature_refraction = false; // the job applies curvature and refraction
    String inst_config_file;           // the job's current named configuration
};

// ---- settings database ----
ErrorID WriteControllerSettingstoDB(SettingsManagement::SettingsDB& db, InstrumentJob* job,
                                    PositionDriverController& controller);
// 90 for an empty name or one that is not a plain file name.
ErrorID SaveControllerSettingsToNamedConfiguration(SettingsManagement::SettingsDB& db, InstrumentJob* job,
                                                   PositionDriverController& controller, const String& name);
ErrorID SaveInstrumentSettingsToDatabase(SettingsManagement::SettingsDB& db, InstrumentJob* job,
                                         PositionDriverController& controller, const String& baseName);
ErrorID ReadControllerSettingsFromDB(SettingsManagement::SettingsDB& db, InstrumentJob* job,
                                     PositionDriverController& controller);
// 523 when the selection and the controller are of different kinds.
ErrorID ReadControllerSettingsFromUserDB(SettingsManagement::SettingsDB& db, InstrumentJob* job,
                                         PositionDriverController& controller, const String& name,
                                         InstrumentSelection& selection, int32_t role);
ErrorID ReadCNFAndDatabase(SettingsManagement::SettingsDB& db, InstrumentJob* job, FILE* file,
                           PositionDriverController& controller, const String& baseName);

// ---- configuration files ----
bool VerifyNamedCNFAvailable(InstrumentJob* job, const String& name, const InstrumentSelection& selection);
// Prefers the working copy; path is the file last tried.
FILE* OpenCNFForReading(const String& baseName, const String& suffix, std::string& path);
bool FindBackupCNFFileAndDeleteIfNotCurrent(const std::string& folder, const String& baseName,
                                            const String& suffix);
bool ParseGPSCNFVars(VariableList& list, GPSControllerSettings& settings, const char* value, const char* key,
                     int distanceUnit);
bool ParseTSCNFVars(VariableList& list, const char* value, const char* key);
// Exports stem+suffix+".cnf" and stem+"_job"+suffix+".cnf"; 24 when a file
// cannot be created.
ErrorID SaveInstrumentSettingsToCNF(PositionDriverController& controller, const std::string& stem);
void WriteGPSCNFLines(FILE* file, GPSSettings& settings, GPSControllerSettings& controllerSettings);
void WriteTSCNFLines(FILE* file, TSSettings& settings, TSControllerSettings& controllerSettings);

// The base name whose working copy is current in this run (empty at start).
String GetCurrentConfigurationName();
void ResetCurrentConfigurationName();
// A configuration name that can be part of a file name: not empty, no path
// separators, not "." or "..".
bool IsValidConfigurationName(const String& name);
