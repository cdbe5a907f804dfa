#pragma once
// Names of the settings files and their work copies. Settings live in
// key=value text files in the program folder; while the program runs it
// reads and writes work copies in the system folder ("\Windows"), named
// with the file's name between two "$". Names are built in the device's
// form ("\Windows\$map$.ini", the program folder with a trailing "\") and
// reach the file system through DeviceNameToSystemPath.
#include <cstddef>
#include <cstdio>
#include <string>

int GetWindowsFolder(char* buffer, int capacity);
// The program folder and the data folder in device form, each ending with "\".
std::string GetProgramFolderName();
std::string GetDataFolderName();
// The system path of a device-form name: "\Windows..." lies in the system
// folder, everything else below the device root. Empty when the name would
// leave those folders.
std::string DeviceNameToSystemPath(const std::string& deviceName);

// Each returns false (buffer emptied) when the result does not fit.
bool BuildIniName(char* buffer, std::size_t capacity, const char* folder, const char* name, bool work);
bool BuildCnfName(char* buffer, std::size_t capacity, const char* folder, const char* name,
                  const char* suffix, bool work);
bool BuildWorkCopyName(char* buffer, std::size_t capacity, const char* folder, const char* name,
                       const char* extension);
// Opens the work copy ("\Windows\$name$.ini") when it can, else (reading)
// the program folder's ini file; the buffer receives the device name of the
// file opened. False with *file null when nothing opened.
bool OpenIniFile(char* buffer, int capacity, const char* name, FILE** file, bool read);
void BuildReportTempName(char* buffer, std::size_t capacity);
bool BuildFolderPath(char* buffer, int capacity, const char* name);
// Copies source over target (device or system paths, taken as they are:
// never as a format). The target is replaced through a temporary file and a
// rename. False when the copy failed.
bool CopyFormattedFile(const wchar_t* source, const wchar_t* target);
bool FileHasMoreThanFourBytes(const char* path);
bool IsNewDrawingFile(const char* path);
// Appends "_" to a reserved device name (CON, PRN, AUX, NUL, CLOCK$, COM1
// to COM9, LPT1 to LPT9, in any case) when the buffer has room.
void AvoidReservedDeviceName(char* name, int capacity);
