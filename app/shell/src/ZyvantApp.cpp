#include "TextConvert.h"

#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/SettingsDB.h>
#include <basekit/String.h>
#include <chrono>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/job/Job.h>
#include <core/job/SettingsDatabase.h>
#include <devcore/DriverEnvironment.h>
#include <filesystem>
#include <platform/CodePage.h>
#include <platform/Folders.h>
#include <platform/MessageBox.h>
#include <platform/Process.h>
#include <platform/Registry.h>
#include <platform/ResourcesModule.h>
#include <platform/controls/CommonControls.h>
#include <platform/framework/DocTemplate.h>
#include <shell/FeatureUsageTracking.h>
#include <shell/FirstStart.h>
#include <shell/InstrumentMessages.h>
#include <shell/Language.h>
#include <shell/MainFrame.h>
#include <shell/ProgramFolders.h>
#include <shell/ZyvantApp.h>
#include <shell/ZyvantDoc.h>
#include <sys/stat.h>
#include <thread>
#include <view/ZyvantView.h>
#include <zyvantaid/ZoomHistory.h>

unsigned char g_useSound = 1;

namespace
{
std::unique_ptr<FeatureUsageTracking> g_sessionRecord;

// The program's copy of the code page and language handed to Basekit.
Locale_info g_localeInfo{437, 0x0409};

// Text before the first space, and the trimmed rest.
std::wstring TakeToken(std::wstring& rest)
{
    std::size_t space = rest.find(L' ');
    std::wstring token = rest.substr(0, space);
    rest = space == std::wstring::npos ? std::wstring() : rest.substr(space + 1);
    std::size_t first = rest.find_first_not_of(L' ');
    rest = first == std::wstring::npos ? std::wstring() : rest.substr(first);
    return token;
}

std::wstring Trim(const std::wstring& text)
{
    std::size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return {};
    std::size_t last = text.find_last_not_of(L" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool IsRunnablePlainFile(const std::string& path)
{
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !Folders::IsHidden(path);
}

// The program file of a helper named as on the hand-held ("Tallowin.exe"):
// installed beside the program under its name without the ".exe".
std::string HelperProgramPath(const std::string& deviceName)
{
    std::string name = deviceName;
    if (name.size() > 4 &&
        (name.compare(name.size() - 4, 4, ".exe") == 0 || name.compare(name.size() - 4, 4, ".EXE") == 0))
        name.resize(name.size() - 4);
    std::string path = GetProgramFolder() + name;
    return IsRunnablePlainFile(path) ? path : std::string();
}
} // namespace

CZyvantApp::CZyvantApp() : CWinApp(L"Zyvant") {}

CZyvantApp::~CZyvantApp() = default;

CZyvantApp* GetZyvantApp()
{
    return dynamic_cast<CZyvantApp*>(AfxGetApp());
}

FeatureUsageTracking* GetSessionRecord()
{
    return g_sessionRecord.get();
}

unsigned ChooseCodePage(unsigned oemCodePage, unsigned short uiLanguage)
{
    return oemCodePage == 437 && uiLanguage == 0x0804 ? 936 : oemCodePage;
}

bool ParseStartupSwitches(CZyvantApp& app, const std::wstring& commandLine)
{
    std::wstring rest = Trim(commandLine);
    if (TakeToken(rest) != L"/s")
        return true;
    while (!rest.empty())
    {
        if (TakeToken(rest) == L"/i")
        {
            ComputeProgramAndDataFolders();
            RecordFolderValues(app, 0, true);
            RecordLanguageValue(app, true);
            RecordPlatformValue();
        }
    }
    return false;
}

bool FindRunningInstance()
{
    HWND running = FindWindowW(kZyvantWindowClass, nullptr);
    if (!running)
        return false;
    SetForegroundWindow(running);
    return true;
}

bool CreateServiceObjects()
{
    ComputeProgramAndDataFolders();
    // Drivers write their configuration files beside "the program"; here that is the data root,
    // since the program folder may be read-only.
    std::string driverFolder = Folders::DataRoot();
    if (!driverFolder.empty() && driverFolder.back() != '/')
        driverFolder += '/';
    g_environment->SetConfigPath(String(driverFolder.c_str()));
    g_environment->SetDataPath(String(GetDataFolder().c_str()));
    // The settings database in the data root, opened once for the process.
    SettingsManagement::SettingsDB* db = Folders::EnsureFolders() ? GetSettingsDatabase() : nullptr;
    if (!db)
    {
        std::wstring shown = WideFromUtf8(Folders::DataRoot() + "/ZyvantSettings.sqlite3");
        AfxMessageBox((L"Unable to open database at " + shown).c_str(), MB_OK);
        return false;
    }
    String sound = db->GetSetting(SettingsManagement::SettingsDB::GLOBAL, L"Program",
                                  SettingsManagement::SettingsDB::USER_ID_ALL, L"g_bUseSound", L"1");
    g_useSound = sound == String(L"0") ? 0 : 1;
    // Usage counters go only to a service the user configured.
    String service = db->GetSetting(SettingsManagement::SettingsDB::GLOBAL, L"Program",
                                    SettingsManagement::SettingsDB::USER_ID_ALL, L"UsageServiceUrl", L"");
    std::string serviceUrl = Utf8FromWide(service.c_str());
    if (serviceUrl.rfind("https://", 0) != 0 && serviceUrl.rfind("http://", 0) != 0)
        serviceUrl.clear();
    g_sessionRecord =
        std::make_unique<FeatureUsageTracking>(Folders::DataRoot() + "/Session.stats", serviceUrl);
    return true;
}

void FreeServiceObjects()
{
    if (g_sessionRecord)
        g_sessionRecord->WaitForSender();
    g_sessionRecord.reset();
    CloseSettingsDatabase();
}

bool CheckZyvantaidRecordLayouts()
{
    struct Check
    {
        int id;
        int size;
    };
    const Check checks[] = {
        {ZOOM_STRUCT_RECT, static_cast<int>(4 * sizeof(double))},
        {ZOOM_STRUCT_DOUBLE, static_cast<int>(sizeof(double))},
        {ZOOM_STRUCT_COLOUR, static_cast<int>(sizeof(uint32_t))},
        {ZOOM_STRUCT_INT64, static_cast<int>(sizeof(int64_t))},
        {ZOOM_STRUCT_DRAWLIST, static_cast<int>(sizeof(DrawList))},
        {ZOOM_STRUCT_ZOOM, static_cast<int>(sizeof(ZoomRecord))},
    };
    for (const Check& c : checks)
    {
        if (!CheckStructs_(c.id, c.size))
        {
            AfxMessageBox(String::FromResource(11395).c_str(), MB_ICONEXCLAMATION);
            return false;
        }
    }
    return true;
}

void DisableCrashDumps()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\ErrorReporting\\DumpSettings", 0, KEY_ALL_ACCESS, &key) !=
        ERROR_SUCCESS)
        return;
    DWORD off = 0;
    RegSetValueExW(key, L"DumpEnabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
    RegCloseKey(key);
}

namespace
{
std::unique_ptr<StartupTextHolder> g_startupTexts;
String g_globalTexts[2];
std::string g_globalTextsNarrow[3];

bool RunLayoutChecks(std::initializer_list<int> ids, const RecordLayoutCheck& agrees, const wchar_t* library,
                     bool withId)
{
    for (int id : ids)
    {
        if (!agrees || agrees(id))
            continue;
        std::wstring message = std::wstring(String::FromResource(11395).c_str()) + library;
        if (withId)
            message += L" " + std::to_wstring(id);
        AfxMessageBox(message.c_str(), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}
} // namespace

void CreateStartupTextHolder()
{
    auto holder = std::make_unique<StartupTextHolder>();
    holder->first = String::FromResource(9743);
    holder->second = String::FromResource(14919);
    g_startupTexts = std::move(holder);
}

void FreeStartupTextHolder()
{
    g_startupTexts.reset();
}

const StartupTextHolder* GetStartupTextHolder()
{
    return g_startupTexts.get();
}

void LoadGlobalTexts()
{
    for (int i = 0; i < 3; ++i)
    {
        String text = String::FromResource(11482u + static_cast<unsigned>(i));
        if (i < 2)
            g_globalTexts[i] = text;
        g_globalTextsNarrow[i] = Utf8FromWide(text.c_str());
    }
}

void FreeGlobalTexts()
{
    for (std::string& text : g_globalTextsNarrow)
        std::string().swap(text);
}

const String& GetGlobalText(int index)
{
    static const String empty;
    return index >= 0 && index < 2 ? g_globalTexts[index] : empty;
}

const char* GetGlobalTextNarrow(int index)
{
    return index >= 0 && index < 3 ? g_globalTextsNarrow[index].c_str() : "";
}

bool EnsureSerialDriverPriority(int index)
{
    static const wchar_t* const keys[3] = {L"Drivers\\BuiltIn\\Serial", L"Drivers\\BuiltIn\\Serial1",
                                           L"Drivers\\BuiltIn\\Serial2"};
    if (index < 0 || index > 2)
        return false;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keys[index], 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    DWORD value = 0, type = 0, size = sizeof value;
    bool written = false;
    if (RegQueryValueExW(key, L"Priority256", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
    {
        value = 67;
        written = RegSetValueExW(key, L"Priority256", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                 sizeof value) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return written;
}

bool CheckUiRecordLayouts(const RecordLayoutCheck& agrees)
{
    return RunLayoutChecks({0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16,
                            18, 39, 19, 20, 22, 23, 29, 26, 27, 28, 31, 32, 33, 37, 34},
                           agrees, L" CoreUIStructs", true);
}

bool CheckCoordinateRecordLayouts(const RecordLayoutCheck& agrees)
{
    return RunLayoutChecks({0, 1, 3, 4, 5, 6}, agrees, L" Coordinates", false);
}

bool CheckRoadRecordLayouts(const RecordLayoutCheck& agrees)
{
    return RunLayoutChecks({1, 0, 2}, agrees, L" Road", false);
}

int RemoveScratchFiles()
{
    std::string folder = Folders::PrivateStateFolder();
    if (folder.empty())
        return 0;
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    {
        std::string name = entry.path().filename().string();
        bool scratch = name == "$zyvant$.ini" ||
                       (name.size() > 2 && name[0] == '$' && name.find("$.", 1) != std::string::npos);
        // Only plain files: a link is never followed out of the folder.
        std::error_code statError;
        if (!scratch || !entry.is_regular_file(statError) || entry.is_symlink(statError))
            continue;
        if (std::filesystem::remove(entry.path(), statError))
            ++removed;
    }
    return removed;
}

void StartLoggingProgram(CZyvantApp& app)
{
    std::string program = HelperProgramPath("Tallowin.exe");
    if (program.empty())
        return;
    app.m_loggerShutdownEvent = SharedNamedEvent::Open(L"LoggerShutdown", true, false);
    if (!app.m_loggerShutdownEvent)
        return;
    Process logger;
    if (logger.Start(program, {}) != Process::StartResult::Started)
        app.m_loggerShutdownEvent.reset();
}

BOOL CZyvantApp::InitInstance()
{
    // 1. Set-up mode of the installer.
    if (!ParseStartupSwitches(*this, m_lpCmdLine))
        return FALSE;
    // 2. No crash dumps of this program.
    DisableCrashDumps();
    // 3. Code page and user-interface language.
    unsigned short uiLanguage = GetUserDefaultUILanguage();
    unsigned codePage = ChooseCodePage(GetOEMCP(), uiLanguage);
    // 4. One instance only.
    m_className = kZyvantClassName;
    if (FindRunningInstance())
    {
        m_started = 0;
        return FALSE;
    }
    // 5. Display state: not measured yet.
    m_displayColourCount = -1;
    // 6. The system's control classes and the program's window class.
    RegisterControlClasses();
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.hInstance = m_hInstance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = kZyvantWindowClass;
    if (!RegisterClassW(&wc))
    {
        AfxMessageBox(L"Class Registration Failed\n", MB_OK);
        return FALSE;
    }
    m_classRegistered = true;
    // 7. Code page and language for Basekit, and the profile's place.
    g_localeInfo.code_page = codePage;
    g_localeInfo.language_id = uiLanguage;
    m_localeInfo = g_localeInfo;
    SetSharedLocaleInfo(&g_localeInfo);
    SetRegistryKey(m_className, m_pszAppName);
    // 8. Language and the resource module.
    ChooseLanguageLibrary(*this);
    if (!LoadResourceLibrary(*this, false))
        return FALSE;
    // 9. Texts kept for the whole run.
    CreateStartupTextHolder();
    LoadGlobalTexts();
    // 10. SQLite keeps its own allocator here.
    // 11. Folders, settings database, service objects. A machine without a
    // data root gets the factory defaults: the default job and the selected
    // (simulated) GNSS receiver.
    ComputeProgramAndDataFolders();
    const bool firstStart = IsFirstStart();
    if (!CreateServiceObjects())
    {
        FreeServiceObjects();
        return FALSE;
    }
    RegisterInstrumentMessageServices();
    // 12. Registry values for other programs.
    m_portrait = true;
    RecordLanguageValue(*this, false);
    RecordFolderValues(*this, 0, true);
    RecordPlatformValue();
    // The portrait hand-held's serial driver.
    EnsureSerialDriverPriority(0);
    // 13. Record layouts shared with the libraries.
    if (!CheckZyvantaidRecordLayouts() || !CheckUiRecordLayouts() || !CheckCoordinateRecordLayouts() ||
        !CheckRoadRecordLayouts())
    {
        FreeServiceObjects();
        return FALSE;
    }
    // 14. Scratch files of an earlier run.
    RemoveScratchFiles();
    if (firstStart)
    {
        m_job = std::make_unique<Job>();
        if (ErrorID result = CreateFactoryDefaults(*m_job))
            LogAndOutputDebugString(("CZyvantApp::InitInstance: the factory defaults could not be written (" +
                                     std::to_string(result) + ")")
                                        .c_str());
        SetOpenJob(m_job.get());
    }
    // The selected GNSS receiver (the simulated one by default) streams its
    // positions from the start; a total station is connected by its routines.
    if (InstrumentSelection::Current().IsGNSSMode())
    {
        if (ErrorID result = ConnectSelectedGNSSReceiver(nullptr))
            LogAndOutputDebugString(("CZyvantApp::InitInstance: the GNSS receiver did not connect (" +
                                     std::to_string(result) + ")")
                                        .c_str());
    }
    // 15. Document, main frame and view.
    AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CZyvantDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CZyvantView)));
    OnFileNew();
    if (!m_pMainWnd || !m_pMainWnd->m_hWnd)
    {
        FreeServiceObjects();
        return FALSE;
    }
    // 16. Show the main window; start the logging helper.
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    StartLoggingProgram(*this);
    return TRUE;
}

int CZyvantApp::ExitInstance()
{
    // A run that started gives its threads a moment to finish their work.
    if (m_started)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        if (g_debug->IsDebugLoggingOn(NOT_SPECIFIED))
            g_debug->WriteDebugComment(NOT_SPECIFIED, "ExitInstance slept 1000ms");
    }
    if (g_sessionRecord)
    {
        g_sessionRecord->EndSession();
        g_sessionRecord->Save();
    }
    if (m_classRegistered)
    {
        UnregisterClassW(kZyvantWindowClass, m_hInstance);
        m_classRegistered = false;
    }
    if (m_modemSetup)
    {
        std::string helper = HelperProgramPath("Quorath.exe");
        Process setup;
        if (!helper.empty())
            setup.Start(helper, {});
    }
    if (m_loggerShutdownEvent)
        m_loggerShutdownEvent->Set();
    m_loggerShutdownEvent.reset();
    ReleaseStreamCommunicators();
    DeviceManager::Release();
    SetOpenJob(nullptr);
    m_job.reset();
    FreeGlobalTexts();
    FreeServiceObjects();
    if (g_errors.exists())
        g_errors->AssignReportFunction(nullptr);
    FreeStartupTextHolder();
    UnloadResourceLibrary(*this);
    return CWinApp::ExitInstance();
}
