// Folders: where the program, its data and its private state live.
//
// The hand-held kept everything under one file system; here the program uses
// four places:
// - the program folder: where the build or the installation put the program
//   and its read-only data (resource modules, zone tables, templates);
// - the data root: a per-user folder that holds what the program writes
//   "beside itself" (settings, instrument configurations, jobs under "Data");
//   it is also the device root "\", so device paths resolve below it;
// - the system folder: a private per-user state folder (mode 0700) standing
//   in for the device's "\Windows" (work copies, markers);
// - the configuration folder: the registry store and the secret key.
// By default they follow the XDG base directories ($XDG_DATA_HOME/zyvant,
// $XDG_STATE_HOME/zyvant, $XDG_CONFIG_HOME/zyvant). The environment variable
// ZYVANT_HOME moves the last three under one folder ("data", "state",
// "config" inside it); the program folder always stays where the program is.
//
// Paths are system paths ("/" separators, UTF-8) without a trailing "/".
// Folders are read from the environment at each call, so a test that sets
// ZYVANT_HOME sees its own folders at once.
#pragma once

#include <platform/WindowMessages.h>
#include <string>
#include <string_view>

class Folders
{
public:
    // The running program file, its folder and its file name; empty when the
    // system does not tell.
    static std::string ProgramPath();
    static std::string ProgramFolder();
    static std::string ProgramName();

    static std::string DataRoot();
    static std::string DeviceRoot();
    static std::string SystemFolder();
    static std::string ConfigFolder();

    // The private state folder of the program (scratch files, work copies), the
    // system folder above. Created on first use with mode 0700; an existing
    // one must be a real folder (no link) of this user that nobody else can enter,
    // else the answer is empty. Never the current folder.
    static std::string PrivateStateFolder();

    // Creates the data root, the system folder (mode 0700) and the
    // configuration folder (mode 0700) when missing; false when one of them
    // cannot be made or is not a folder.
    static bool EnsureFolders();

    // A device path ("\Data\Job.crd", "/Data/Job.crd" or "Data\Job.crd") as a
    // system path below the device root, looked up case-blind. False when the
    // path would leave the device root.
    static bool ResolveDevicePath(std::string_view devicePath, std::string& systemPath);

    // The path as it exists on disk when its components differ from the disk
    // only in the letter case of ASCII letters. Components
    // that match exactly are kept; the first component with no match and all
    // after it are kept as given, so the result can be used to create a new
    // file. Existing folder names are never re-cased. Backslashes are taken as
    // separators.
    static std::string FindCaseBlind(std::string_view path);

    // Joins a name that comes from outside (a setting, a file, a layer name)
    // to a folder and checks that the result stays inside that folder: no
    // absolute name, no ".." component, no empty name, no NUL. Backslashes are
    // separators. False (result untouched) when the name would leave the
    // folder.
    static bool ComposeInside(std::string_view folder, std::string_view name, std::string& result);
    // True when the name is acceptable to ComposeInside.
    static bool IsSafeRelativeName(std::string_view name);

    // A language code is one or more ASCII letters (at most 16).
    static bool IsLanguageCode(std::wstring_view code);
    static bool IsLanguageCode(std::string_view code);

    // A file or folder whose name starts with "." is hidden; "." and ".."
    // themselves are not names.
    static bool IsHidden(std::string_view path);
    // A folder that is the mount point of a file system other than the one
    // of its parent stands in for a storage card.
    static bool IsStorageCard(std::string_view path);
};

// The program file's path as the hand-held's module call gives it: for a null
// module or the application's instance handle, the full path of the running
// program (wide). Returns the characters copied without the terminating zero;
// a path longer than the buffer is cut to size - 1 characters, terminated,
// and gives size with ERROR_INSUFFICIENT_BUFFER. Other modules give 0 with
// ERROR_MOD_NOT_FOUND.
DWORD GetModuleFileNameW(HINSTANCE module, LPWSTR buffer, DWORD size);
inline DWORD GetModuleFileName(HINSTANCE module, LPWSTR buffer, DWORD size)
{
    return GetModuleFileNameW(module, buffer, size);
}
