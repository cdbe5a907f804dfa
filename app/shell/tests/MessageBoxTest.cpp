// The program's message box: buttons and results by style, Enter and
// Escape, the text as shown, and the alert sounds.
#include "ShellTestSupport.h"

#include <platform/Folders.h>
#include <platform/MessageBox.h>
#include <platform/ResourcesModule.h>
#include <platform/Shell.h>
#include <platform/Sync.h>
#include <platform/controls/CommonControls.h>
#include <platform/framework/WinApp.h>
#include <shell/AboutDlg.h>
#include <shell/ProgramFolders.h>
#include <shell/ZyvantApp.h>
#include <shell/ZyvantMessageBox.h>

namespace
{
std::vector<WPARAM> g_keys; // keys the running box gets, one per timer tick
std::vector<std::wstring> g_buttonTexts;

void PressNextKey(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND focus = GetFocus();
    if (!focus)
        return;
    if (g_buttonTexts.empty())
    {
        HWND box = GetParent(focus);
        for (int button : {IDOK, IDCANCEL, kMessageBoxButton3})
        {
            HWND b = GetDlgItem(box, button);
            wchar_t text[32] = L"";
            if (b && IsWindowVisible(b))
                GetWindowTextW(b, text, 32);
            g_buttonTexts.push_back(text);
        }
    }
    if (g_keys.empty())
    {
        KillTimer(nullptr, id);
        return;
    }
    WPARAM key = g_keys.front();
    g_keys.erase(g_keys.begin());
    PostMessageW(focus, WM_KEYDOWN, key, 0);
}

class MessageBoxFixture : public ShellHome
{
protected:
    void SetUp() override
    {
        ShellHome::SetUp();
        module_ = LoadResourceModule("zyvres.dll");
        ASSERT_NE(nullptr, module_);
        AfxSetResourceHandle(module_);
        InstallResourceDialogFinder();
        SetUserInterfaceThread(CurrentThreadId());
        RegisterControlClasses();
        owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 480, 800, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, owner_);
    }
    void TearDown() override
    {
        DestroyWindow(owner_);
        AfxSetResourceHandle(nullptr);
        UnregisterResourceModule(module_);
        ShellHome::TearDown();
    }
    int Show(UINT style, std::vector<WPARAM> keys)
    {
        g_keys = std::move(keys);
        g_buttonTexts.clear();
        SetTimer(nullptr, 0, 10, &PressNextKey);
        return ShowMessageBox(owner_, L"Store the point?", L"Store", style);
    }
    HINSTANCE module_ = nullptr;
    HWND owner_ = nullptr;
};
} // namespace

TEST_F(MessageBoxFixture, KeysAnswerAsTheStyleSays)
{
    struct Case
    {
        UINT style;
        std::vector<WPARAM> keys;
        int result;
        std::vector<std::wstring> buttons;
    };
    const Case cases[] = {
        {MB_YESNO | MB_ICONQUESTION, {VK_RETURN}, 6, {L"Yes", L"No", L""}},
        {MB_YESNO | MB_ICONQUESTION, {VK_ESCAPE}, 7, {L"Yes", L"No", L""}},
        {MB_OKCANCEL | MB_DEFBUTTON2, {VK_RETURN}, 2, {L"OK", L"Cancel", L""}},
        {MB_OK, {VK_ESCAPE}, 1, {L"OK", L"", L""}},
        {MB_ABORTRETRYIGNORE, {VK_RETURN}, 1, {L"Abort", L"Retry", L"Ignore"}},
        // Escape has no way out of this box; a later Enter answers.
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {VK_ESCAPE, VK_RETURN}, 4, {L"Abort", L"Retry", L"Ignore"}},
        {MB_YESNOCANCEL, {VK_ESCAPE}, 2, {L"Yes", L"No", L"Cancel"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.result, Show(c.style, c.keys)) << std::hex << c.style;
        EXPECT_EQ(c.buttons, g_buttonTexts) << std::hex << c.style;
    }
}

TEST(MessageBoxRules, ClicksAndEscapeFollowTheButtonTexts)
{
    EXPECT_EQ(3, MessageBoxClickResult(0, 1641));
    EXPECT_EQ(1, MessageBoxEnterResult(0, 1641, 3)) << "Enter on Abort of three buttons";
    EXPECT_EQ(5, MessageBoxClickResult(2, 1642));
    EXPECT_EQ(7, MessageBoxClickResult(1, 4287));
    EXPECT_EQ(-1, MessageBoxEscapeResult({1645, 5897}));
    EXPECT_EQ(3, MessageBoxEscapeResult({1645, 1641}));
    EXPECT_EQ((std::vector<unsigned>{1644}), MessageBoxButtonTexts(7));
    EXPECT_EQ(0, MessageBoxDefaultButton(MB_DEFBUTTON2, 1));
    EXPECT_EQ(604u, MessageBoxIcon(MB_ICONEXCLAMATION));
}

TEST(MessageBoxText, KeepsLineBreaksAndBarsWhileTidyingBlanks)
{
    struct Case
    {
        std::wstring in;
        std::wstring out;
    };
    const Case cases[] = {
        {L"  Point   stored  ", L"Point stored"},
        {L"First line \n second line", L"First line\nsecond line"},
        {L"Line one\r\nLine two", L"Line one\nLine two"},
        {L"A | B || C", L"A|B||C"},
        {L"\t", L""},
        {std::wstring(2000, L'x'), std::wstring(1023, L'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, PrepareMessageText(c.in)) << std::string(c.in.begin(), c.in.end()).substr(0, 40);
}

TEST_F(MessageBoxFixture, AlertSoundsFollowTheSwitch)
{
    ComputeProgramAndDataFolders();
    std::string ding = GetProgramFolder() + "ding.wav";
    bool made = !std::filesystem::exists(ding);
    if (made)
        WriteFile(ding, "RIFF");
    g_useSound = 1;
    PlayAlertSound(1);
    EXPECT_EQ(AlertSoundFile(1), LastSoundPlayed());
    PlayAlertSound(13);
    EXPECT_EQ(L"", LastSoundPlayed()) << "kinds above 12 only stop";
    PlayAlertSound(1);
    g_useSound = 0;
    PlayAlertSound(13);
    EXPECT_EQ(AlertSoundFile(1), LastSoundPlayed()) << "with the switch off nothing stops either";
    g_useSound = 1;
    PlaySoundW(nullptr, nullptr, 0);
    if (made)
        std::filesystem::remove(ding);
}

TEST_F(MessageBoxFixture, SettingsResetNeedsTwoYes)
{
    CWnd* owner = CWnd::FromHandle(owner_);
    struct Case
    {
        std::vector<WPARAM> keys;
        bool confirmed;
    };
    // Both questions have No as the default button, so Enter alone declines.
    const Case cases[] = {{{VK_RETURN}, false},
                          {{VK_ESCAPE}, false},
                          {{VK_TAB, VK_RETURN, VK_RETURN}, false},
                          {{VK_TAB, VK_RETURN, VK_TAB, VK_RETURN}, true}};
    for (const Case& c : cases)
    {
        g_keys = c.keys;
        g_buttonTexts.clear();
        SetTimer(nullptr, 0, 10, &PressNextKey);
        EXPECT_EQ(c.confirmed, ConfirmSettingsReset(owner));
    }
}
