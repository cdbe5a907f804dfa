#pragma once
// CZyvantApp: the program's application object. It owns the start-up and
// exit of the process in their fixed order: switches, single instance, code
// page and language, the program module, folders, registry values, the
// settings database and the process-wide service objects, the document
// template that makes the main frame and its view; at exit everything is
// freed in reverse.
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <functional>
#include <memory>
#include <platform/Shell.h>
#include <platform/framework/WinApp.h>
#include <string>

namespace SettingsManagement
{
class SettingsDB;
}

// The program's class name; the window system keeps a program's class under
// a "WCE_" prefix, which is the name other programs look the main window up by.
constexpr const wchar_t* kZyvantClassName = L"KorvaneZyvant";
constexpr const wchar_t* kZyvantWindowClass = L"WCE_KorvaneZyvant";
// The version text every resource module of this build carries as text 19100.
constexpr const wchar_t* kResourceLibraryVersion = L"6.08.11";

class Job;

class CZyvantApp : public CWinApp
{
public:
    CZyvantApp();
    ~CZyvantApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // ---- State read and written by the start-up, language and folder code ----
    HINSTANCE m_hResourceLibrary = nullptr;  // the loaded language (or program) module
    HINSTANCE m_hProgramModule = nullptr;    // the program module a language module falls back on
    HINSTANCE m_hPreviousResource = nullptr; // the framework's resource module before ours
    int m_displayColourCount = -1;           // -1 until the map view measures the display
    int m_started = 1;                       // 0 once start-up handed over to a running instance
    bool m_korean = false;
    bool m_portrait = false;
    bool m_modemSetup = false;
    std::wstring m_languageLibraryPath; // empty: the default module
    std::wstring m_className;
    Locale_info m_localeInfo{437, 0x0409};
    std::shared_ptr<SharedNamedEvent> m_loggerShutdownEvent;
    // The job the program made on its first start.
    std::unique_ptr<Job> m_job;
    bool m_classRegistered = false;

    static const wchar_t* GetAppClassName() { return kZyvantClassName; }
};

CZyvantApp* GetZyvantApp();

// ---- Start-up pieces, each usable on its own ----

// The installer's set-up switches; false when the process is to end.
bool ParseStartupSwitches(CZyvantApp& app, const std::wstring& commandLine);
// The code page start-up uses for the system's code page and UI language.
unsigned ChooseCodePage(unsigned oemCodePage, unsigned short uiLanguage);
// A top-level window of the program's class brought forward; true when one runs.
bool FindRunningInstance();
// Folders, driver environment, settings database and service objects; false
// (after its message) when the settings database cannot be opened.
bool CreateServiceObjects();
void FreeServiceObjects();
// Shared record layouts agree between the program and its libraries; false
// after the message.
bool CheckZyvantaidRecordLayouts();
// Clears the system's "DumpEnabled" switch when the system has one.
void DisableCrashDumps();
// Texts 9743 and 14919, kept for the whole run.
struct StartupTextHolder
{
    String first;
    String second;
};
void CreateStartupTextHolder();
void FreeStartupTextHolder();
const StartupTextHolder* GetStartupTextHolder();
// Texts 11482, 11483 and 11484: the first two as wide texts, all three as
// 8-bit (UTF-8) copies, for code that shows them without loading them.
void LoadGlobalTexts();
void FreeGlobalTexts();
const String& GetGlobalText(int index);     // 0 or 1
const char* GetGlobalTextNarrow(int index); // 0 to 2; "" when freed
// Gives a built-in serial driver (0, 1 or 2) its "Priority256" value of 67
// when the system has the driver's key and the value is not set yet; true
// when the value was written.
bool EnsureSerialDriverPriority(int index);
// The program's shared records agree between the libraries that exchange
// them. agrees answers for one record id; by default every record agrees,
// since the libraries are built together into this one program. Each stops
// at the first record that disagrees and shows the message; false then.
using RecordLayoutCheck = std::function<bool(int id)>;
bool CheckUiRecordLayouts(const RecordLayoutCheck& agrees = {});
bool CheckCoordinateRecordLayouts(const RecordLayoutCheck& agrees = {});
bool CheckRoadRecordLayouts(const RecordLayoutCheck& agrees = {});
// Deletes the program's own scratch files ("$zyvant$.ini" and "$*$.*") from
// its private state folder; returns how many went.
int RemoveScratchFiles();
// Starts the logging helper when it is installed beside the program.
void StartLoggingProgram(CZyvantApp& app);

// The session record of this run (null before start-up and after exit).
class FeatureUsageTracking;
FeatureUsageTracking* GetSessionRecord();
// The sound switch (program setting "g_bUseSound"); 1 while alert sounds play.
extern unsigned char g_useSound;
