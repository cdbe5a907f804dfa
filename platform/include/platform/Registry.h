// Registry: the program's small store of keyed values, shaped like the
// hand-held's registry calls.
//
// Two roots, HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER, hold keys named by
// paths with "\" between components; a key holds named values of a type
// (REG_SZ, REG_DWORD, REG_BINARY, or any other type number, kept as given) and
// their bytes. Key and value names are compared without regard to ASCII letter
// case and keep the spelling they were created with. Value bytes are stored as
// the caller gives them: a wide text is stored as its wchar_t units with the
// terminating zero, an 8-bit text as its bytes.
//
// Both roots belong to this user: the store is the file "registry.dat" in the
// configuration folder (Folders::ConfigFolder) unless a test sets another. It
// is read again when another process has changed it, and every change
// rewrites it whole through a temporary file, a flush and a rename, under a
// lock file so that two processes never lose each other's changes. Each
// record of the file carries its own checksum: a damaged file (cut short,
// foreign, too large) is refused, kept beside as "registry.damaged", and the
// store is rebuilt from the records that still read; the caller learns of it
// from Registry::LastLoadDamaged and the debug output.
//
// As on the hand-held, access masks and the volatile option are accepted and
// not enforced. Results are the system's error numbers: ERROR_SUCCESS (0),
// ERROR_FILE_NOT_FOUND for a missing key or value, ERROR_MORE_DATA for a
// buffer that is too small, ERROR_INVALID_HANDLE, ERROR_INVALID_PARAMETER and
// ERROR_CANTWRITE when the store cannot be written (the change is then not
// made). All calls may be made from any thread.
#pragma once

#include <cstdint>
#include <platform/SystemError.h>
#include <platform/WindowMessages.h>
#include <string>

typedef struct HKEY__* HKEY;
typedef HKEY* PHKEY;
typedef DWORD REGSAM;
typedef DWORD* LPDWORD;
typedef BYTE* LPBYTE;
typedef void* LPSECURITY_ATTRIBUTES;

inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u));

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_OPTION_VOLATILE = 1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens an existing key below an open key or a root. A null or empty subKey
// opens the key itself again (a new handle).
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
// Opens a key, creating it and any missing keys on its path. disposition (may
// be null) receives REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
// Reads a value. type and data may be null; size receives the byte count.
// With data null the size alone is reported; with a buffer smaller than the
// value the result is ERROR_MORE_DATA, size holds the needed count and the
// buffer is left unchanged. A null or empty name is the key's default value.
LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueW(HKEY key, LPCWSTR name);
LONG RegCloseKey(HKEY key);

inline LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result)
{
    return RegOpenKeyExW(key, subKey, options, access, result);
}
inline LONG RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                           REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition)
{
    return RegCreateKeyExW(key, subKey, reserved, keyClass, options, access, security, result, disposition);
}
inline LONG RegQueryValueEx(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size)
{
    return RegQueryValueExW(key, name, reserved, type, data, size);
}
inline LONG RegSetValueEx(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size)
{
    return RegSetValueExW(key, name, reserved, type, data, size);
}
inline LONG RegDeleteValue(HKEY key, LPCWSTR name)
{
    return RegDeleteValueW(key, name);
}

// ---- The application's profile --------------------------------------------
// The per-user profile of the application object: entries of sections under
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>, stored
// as REG_SZ wide texts. Until SetRegistryKey is called there is no profile:
// GetProfileString gives the default and WriteProfileString fails.

// Names the profile's place (the application's registry key and its profile
// name, normally the application's name).
void SetRegistryKey(const std::wstring& registryKey, const std::wstring& profileName);
// The entry's text, or the default (null counts as empty) when the entry, its
// section or the profile is missing or is not a text.
std::wstring GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue = nullptr);
// Writes the entry; a null value deletes the entry; a null entry deletes the
// section's values. FALSE when there is no profile or the store cannot be
// written.
BOOL WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value);

// ---- The store --------------------------------------------------------------
class Registry
{
public:
    // Uses this store file from now on (empty: the default file); open
    // handles become invalid. For tests and tools.
    static void SetStoreFile(const std::string& path);
    static std::string StoreFile();
    // True when the last load of the store found it damaged and rebuilt it.
    static bool LastLoadDamaged();
};
