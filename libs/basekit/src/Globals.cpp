// The library's process-wide objects and its load and unload steps.
//
// Objects with constant values (the geometry constants, the number parser's
// not-a-number, the decimal-places table) are built at compile time and need
// no order. The objects below are defined here, in one translation unit, so
// that they are built at load in this order and freed at unload in the reverse
// one: the lock first, then the settings user ids, the debug log (which may
// still record its own failures on the error stack), the sleep event, the
// error-text table, and the error stack last.
#include "BasekitGlobals.h"

#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/SettingsDB.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <platform/CodePage.h>
#include <platform/DebugOutput.h>

constinit autocreate_ptr<Errors> g_errors;

// The error-text table of the built-in error-text function: one empty text.
String errtbl[1];

std::shared_ptr<SyncEvent> s_sleepEvent = SyncEvent::OpenNamed("SleepEvent", false, false);

constinit autocreate_ptr<DebugLogManager> g_debug;

namespace SettingsManagement
{
const String SettingsDB::USER_ID_DEFAULT(L"Default");
const String SettingsDB::USER_ID_ALL(L"All");
} // namespace SettingsManagement

CriticalSection g_ephemerisLock(false);

namespace
{
// The language id of Simplified Chinese; with it, the US OEM code page 437
// is read as the GBK code page 936.
constexpr unsigned kLanguageSimplifiedChinese = 2052;

// Runs when the library is loaded into a process: fixes the code page that
// narrow texts are written in for the rest of the run. (The loader of this
// system tells a library of process load and unload only, so there are no
// lines for threads starting and ending.)
__attribute__((constructor)) void BasekitProcessAttach()
{
    OutputDebugText(L"The Basekit.DLL Initializing!\n");
    unsigned codePage = GetOEMCP();
    if (codePage == 437 && GetUserDefaultUILanguage() == kLanguageSimplifiedChinese)
        codePage = 936;
    SetLoadTimeCodePage(codePage);
}

__attribute__((destructor)) void BasekitProcessDetach()
{
    OutputDebugText(L"The Basekit.DLL Terminating!\n");
}
} // namespace
