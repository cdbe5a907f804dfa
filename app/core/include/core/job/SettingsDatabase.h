#pragma once

// The program's settings database ("ZyvantSettings.sqlite3" in the data root), the stored texts of
// the enumerated raw-data processing settings and the one-time import of the older "rawedit.ini"
// into the processing group.

#include <basekit/Errors.h>
#include <basekit/SettingsDB.h>
#include <basekit/String.h>

// The process-wide settings database, created and opened on first use; null when it cannot be
// opened.
SettingsManagement::SettingsDB* GetSettingsDatabase();
// Closes the process-wide database (the next call to GetSettingsDatabase opens it again).
void CloseSettingsDatabase();

int VertErrAdjFromText(const String& text);
String VertErrAdjToText(int value);
int MultipleMeasMethodFromText(const String& text);
String MultipleMeasMethodToText(int value);
int BacksightReciprocalTypeFromText(const String& text);
String BacksightReciprocalTypeToText(int value);
int MultiPointMethodFromText(const String& text);
String MultiPointMethodToText(int value);

// The group of the raw-data processing settings.
extern const wchar_t* const kRawEditGroup;

// Imports "rawedit.ini" into the processing group and renames it to path + ".imported"; 0 on
// success, 23 when the file cannot be opened, the database's error when a value cannot be stored
// (the file then stays, so nothing is lost).
int ImportRawEditSettings(SettingsManagement::SettingsDB* settings, const char* path);
