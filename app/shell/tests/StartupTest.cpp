// The program's start-up and exit: the main window comes up full screen
// under the program's class, a second start hands over to the first, the
// installer's switches end the process, and exit leaves nothing running.
#include "ShellTestSupport.h"

#include <basekit/SettingsDB.h>
#include <core/job/SettingsDatabase.h>
#include <platform/Folders.h>
#include <platform/Gdi.h>
#include <platform/MessageBox.h>
#include <platform/Registry.h>
#include <platform/ResourcesModule.h>
#include <shell/Language.h>
#include <shell/MainFrame.h>
#include <shell/ProgramFolders.h>
#include <shell/ZyvantApp.h>
#include <view/ZyvantView.h>

namespace
{
std::wstring ReadInstallationValue(const wchar_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, GetAppRegistryKeyPath().c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return L"<no key>";
    wchar_t buffer[512] = L"";
    DWORD size = sizeof(buffer);
    DWORD type = 0;
    LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? std::wstring(buffer) : L"<none>";
}
} // namespace

using Startup = ShellHome;

TEST_F(Startup, ProgramStartsHeadlessWithItsMainWindowAndExitsCleanly)
{
    CZyvantApp app;
    SetUserInterfaceThread(CurrentThreadId());
    MessageBoxScript boxes;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(boxes.Calls().empty());

    // The main window: found by its class, full width, below the system bar.
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(nullptr, frame);
    HWND main = FindWindowW(kZyvantWindowClass, nullptr);
    EXPECT_EQ(frame->m_hWnd, main);
    EXPECT_TRUE(IsWindowVisible(main));
    RECT rc{};
    GetWindowRect(main, &rc);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), rc.right - rc.left);
    EXPECT_EQ(ScaledBarHeight(), rc.top);
    EXPECT_NE(nullptr, dynamic_cast<CZyvantView*>(frame->GetActiveView()));
    EXPECT_NE(nullptr, frame->m_hAccelTable);

    // What start-up built: the program module, folders, settings database and
    // the values other programs read.
    wchar_t version[32] = L"";
    LoadStringW(AfxGetResourceHandle(), 19100, version, 32);
    EXPECT_STREQ(L"6.08.11", version);
    EXPECT_EQ(Folders::DataRoot() + "/Data/", GetDataFolder());
    ASSERT_NE(nullptr, GetSettingsDatabase());
    EXPECT_TRUE(std::filesystem::exists(Folders::DataRoot() + "/ZyvantSettings.sqlite3"));
    EXPECT_EQ(L"ENG", ReadInstallationValue(L"LANG"));
    EXPECT_EQ(L"WM6_Portrait", ReadInstallationValue(L"PLATFORM"));
    EXPECT_NE(L"<none>", ReadInstallationValue(L"PATH"));
    // Texts kept for the whole run.
    ASSERT_NE(nullptr, GetStartupTextHolder());
    EXPECT_STREQ(String::FromResource(14919).c_str(), GetStartupTextHolder()->second.c_str());
    EXPECT_STREQ(L"Yes", GetGlobalText(0).c_str());
    EXPECT_STREQ("N/A", GetGlobalTextNarrow(2));

    // The message filter: the cancel message sets the flag once; the frame
    // timers run one at a time.
    g_cancelRequested = 0;
    PostMessageW(main, WM_ZYVANT_CANCEL, 0, 0);
    PostMessageW(main, WM_ZYVANT_CANCEL, 0, 0);
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!app.PreTranslateMessage(&msg))
            DispatchMessageW(&msg);
    EXPECT_EQ(1, g_cancelRequested.load());
    frame->StartFrameTimer(INTERVAL_GPS_TIMER_ID_CE, 0);
    frame->StartFrameTimer(TIMER_MAINFRAME, 200);
    EXPECT_EQ(INTERVAL_GPS_TIMER_ID_CE, frame->RunningTimer());
    EXPECT_EQ(500, frame->TimerPeriod());
    EXPECT_EQ(1, WaitOnSleepEvent(0));

    // Ctrl+Q asks the program to end; the loop ends and exit runs.
    PostMessageW(main, WM_COMMAND, ID_APP_EXIT, 0);
    app.Run();
    EXPECT_EQ(nullptr, FindWindowW(kZyvantWindowClass, nullptr));
    EXPECT_EQ(-1, WaitOnSleepEvent(0));
    EXPECT_EQ(nullptr, app.m_hResourceLibrary);
    EXPECT_EQ(nullptr, GetStartupTextHolder());
    EXPECT_STREQ("", GetGlobalTextNarrow(0));
}

TEST_F(Startup, SecondStartHandsOverToTheRunningProgram)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = kZyvantWindowClass;
    ASSERT_TRUE(RegisterClassW(&wc));
    HWND running = CreateWindowExW(0, kZyvantWindowClass, L"Zyvant", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(nullptr, running);
    {
        CZyvantApp app;
        MessageBoxScript boxes;
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(0, app.m_started) << "so exit skips its wait";
        EXPECT_EQ(nullptr, app.m_pMainWnd);
        EXPECT_FALSE(std::filesystem::exists(home_ + "/data/ZyvantSettings.sqlite3"));
        EXPECT_TRUE(boxes.Calls().empty());
        app.ExitInstance();
    }
    DestroyWindow(running);
    UnregisterClassW(kZyvantWindowClass, nullptr);
}

TEST_F(Startup, InstallerSwitchesEndTheProcess)
{
    struct Case
    {
        const wchar_t* commandLine;
        bool goesOn;
        bool recordsValues;
    };
    const Case cases[] = {
        {L"", true, false},       {L"  ", true, false},        {L"/S /i", true, false},
        {L"/s", false, false},    {L"  /s /i  ", false, true}, {L"/s /x /i", false, true},
        {L"/shell", true, false},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // A fresh registry for each case.
        setenv("ZYVANT_HOME", (home_ + "/case" + std::to_string(n++)).c_str(), 1);
        CZyvantApp app;
        EXPECT_EQ(c.goesOn, ParseStartupSwitches(app, c.commandLine)) << c.commandLine;
        EXPECT_EQ(c.recordsValues, ReadInstallationValue(L"PLATFORM") == L"WM6_Portrait") << c.commandLine;
        if (c.recordsValues)
        {
            EXPECT_EQ(L"ENG", ReadInstallationValue(L"LANG")) << c.commandLine;
        }
        EXPECT_EQ(nullptr, app.m_hResourceLibrary) << "the installer's look is unloaded again";
    }
}

TEST(StartupCodePage, SimplifiedChineseOnTheUsCodePageBecomes936)
{
    EXPECT_EQ(936u, ChooseCodePage(437, 0x0804));
    EXPECT_EQ(437u, ChooseCodePage(437, 0x0409));
    EXPECT_EQ(1252u, ChooseCodePage(1252, 0x0804));
}

TEST_F(Startup, ScratchRemovalTouchesOnlyTheProgramsOwnScratchFiles)
{
    std::string state = Folders::PrivateStateFolder();
    ASSERT_FALSE(state.empty());
    std::string outside = home_ + "/precious$.txt";
    WriteFile(outside, "user data");
    WriteFile(state + "/$zyvant$.ini", "x");
    WriteFile(state + "/$copy$.crd", "x");
    WriteFile(state + "/keep.txt", "x");
    WriteFile(state + "/$half.txt", "x");
    std::filesystem::create_directory(state + "/$dir$.d");
    std::filesystem::create_symlink(outside, state + "/$link$.txt");

    EXPECT_EQ(2, RemoveScratchFiles());
    EXPECT_FALSE(std::filesystem::exists(state + "/$zyvant$.ini"));
    EXPECT_FALSE(std::filesystem::exists(state + "/$copy$.crd"));
    EXPECT_TRUE(std::filesystem::exists(state + "/keep.txt"));
    EXPECT_TRUE(std::filesystem::exists(state + "/$half.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(state + "/$dir$.d"));
    EXPECT_TRUE(std::filesystem::exists(outside)) << "a link is never followed";
}

TEST_F(Startup, AForeignSettingsFileEndsStartUpWithItsMessageAndStaysUntouched)
{
    std::string db = home_ + "/data/ZyvantSettings.sqlite3";
    WriteFile(db, "not a settings database, the user's own file");
    CZyvantApp app;
    MessageBoxScript boxes;
    boxes.Answer(IDOK);
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ(0u, boxes.Calls()[0].text.rfind(L"Unable to open database at ", 0));
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    app.ExitInstance();
    std::ifstream in(db, std::ios::binary);
    EXPECT_EQ("not a settings database, the user's own file",
              std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(nullptr, FindWindowW(kZyvantWindowClass, nullptr));
}

namespace
{
bool ReadDword(const wchar_t* keyPath, const wchar_t* name, DWORD* value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0, size = sizeof *value;
    LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && type == REG_DWORD;
}

void WriteDword(const wchar_t* keyPath, const wchar_t* name, DWORD value)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &key, &disposition));
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}
} // namespace

TEST_F(Startup, SystemSwitchesAreSetOnlyWhereTheSystemHasThem)
{
    // A machine without the keys gains none.
    DisableCrashDumps();
    EXPECT_FALSE(EnsureSerialDriverPriority(0));
    EXPECT_FALSE(EnsureSerialDriverPriority(3));
    DWORD value = 0;
    EXPECT_FALSE(ReadDword(L"System\\ErrorReporting\\DumpSettings", L"DumpEnabled", &value));
    EXPECT_FALSE(ReadDword(L"Drivers\\BuiltIn\\Serial", L"Priority256", &value));

    WriteDword(L"System\\ErrorReporting\\DumpSettings", L"DumpEnabled", 1);
    WriteDword(L"Drivers\\BuiltIn\\Serial1", L"Other", 5);
    WriteDword(L"Drivers\\BuiltIn\\Serial2", L"Priority256", 100);
    DisableCrashDumps();
    ASSERT_TRUE(ReadDword(L"System\\ErrorReporting\\DumpSettings", L"DumpEnabled", &value));
    EXPECT_EQ(0u, value);
    EXPECT_TRUE(EnsureSerialDriverPriority(1));
    ASSERT_TRUE(ReadDword(L"Drivers\\BuiltIn\\Serial1", L"Priority256", &value));
    EXPECT_EQ(67u, value);
    EXPECT_FALSE(EnsureSerialDriverPriority(2)) << "a set priority is kept";
    ASSERT_TRUE(ReadDword(L"Drivers\\BuiltIn\\Serial2", L"Priority256", &value));
    EXPECT_EQ(100u, value);
}

TEST_F(Startup, RecordLayoutChecksStopAtTheFirstDisagreementWithTheirMessage)
{
    HINSTANCE module = LoadResourceModule("zyvres.dll");
    ASSERT_NE(nullptr, module);
    String::SetDefaultResource(module);
    const std::wstring head = String::FromResource(11395).c_str();
    struct Case
    {
        bool (*check)(const RecordLayoutCheck&);
        int failing;
        std::wstring message;
        std::vector<int> asked;
    };
    const Case cases[] = {
        {&CheckUiRecordLayouts,
         18,
         head + L" CoreUIStructs 18",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 18}},
        {&CheckCoordinateRecordLayouts, 3, head + L" Coordinates", {0, 1, 3}},
        {&CheckRoadRecordLayouts, 0, head + L" Road", {1, 0}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> asked;
        MessageBoxScript boxes;
        boxes.Answer(IDOK);
        EXPECT_FALSE(c.check(
            [&](int id)
            {
                asked.push_back(id);
                return id != c.failing;
            }));
        EXPECT_EQ(c.asked, asked);
        ASSERT_EQ(1u, boxes.Calls().size());
        EXPECT_EQ(c.message, boxes.Calls()[0].text);
        EXPECT_NE(0u, boxes.Calls()[0].type & MB_ICONEXCLAMATION);
        MessageBoxScript none;
        EXPECT_TRUE(c.check({}));
        EXPECT_TRUE(none.Calls().empty());
    }
    String::SetDefaultResource(nullptr);
    UnregisterResourceModule(module);
}
