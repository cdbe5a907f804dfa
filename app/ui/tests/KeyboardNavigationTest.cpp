// The arrow keys, Enter and Escape on a screen, and registered key handlers
// ahead of them.
#include "UiTestSupport.h"

#include <platform/controls/Button.h>
#include <platform/controls/ComboBox.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class KeyScreen : public CSimpleDialog
{
public:
    explicit KeyScreen(UINT id) : CSimpleDialog(id, nullptr) {}
    BOOL OnInitDialog() override
    {
        CSimpleDialog::OnInitDialog();
        RegisterCommandHandler(1003, BN_CLICKED, go.Bind(this, BN_CLICKED, &KeyScreen::OnGo));
        RegisterCommandHandler(IDCANCEL, BN_CLICKED,
                               cancel.Bind(this, BN_CLICKED, &KeyScreen::OnCancelPressed));
        RegisterCommandHandler(1010, CBN_SELCHANGE, pick.Bind(this, CBN_SELCHANGE, &KeyScreen::OnPick));
        RegisterMessageHandler(WM_KEYDOWN, keys.Bind(this, WM_KEYDOWN, &KeyScreen::OnKey));
        return TRUE;
    }
    void OnGo() { ++goes; }
    void OnCancelPressed() { ++cancels; }
    void OnPick() { ++picks; }
    int OnKey(UINT key) { return key == VK_F5 ? 1 : -1; }
    CommandCallback go, cancel, pick;
    KeyMessageCallback keys;
    int goes = 0, cancels = 0, picks = 0;
};

class KeyboardNavigationTest : public UiResourcesTest
{
};

TEST_F(KeyboardNavigationTest, ArrowsEnterAndComboStepping)
{
    ScreenHarness harness;
    KeyScreen screen(3102);
    ASSERT_TRUE(harness.OpenModeless(screen, 3102));
    for (const wchar_t* row : {L"One", L"Two", L"Three"})
        ::SendMessageW(harness.Control(1010), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    ::SendMessageW(harness.Control(1010), CB_SETCURSEL, 0, 0);

    ::SetFocus(harness.Control(1001));
    harness.PressKey(VK_DOWN); // a one-line field gives the arrows away
    harness.RunUntilIdle();
    EXPECT_TRUE(harness.HasFocus(1003)); // the disabled field and the plain button are skipped
    harness.PressKey(VK_RETURN);
    harness.RunUntilIdle();
    EXPECT_EQ(screen.goes, 1);
    harness.PressKey(VK_RIGHT);
    harness.RunUntilIdle();
    EXPECT_TRUE(harness.HasFocus(1010));
    harness.PressKey(VK_DOWN);
    harness.RunUntilIdle();
    EXPECT_EQ(harness.Selection(1010), 1);
    EXPECT_EQ(screen.picks, 1);
    harness.PressKey(VK_LEFT);
    harness.RunUntilIdle();
    EXPECT_TRUE(harness.HasFocus(1003));

    // A registered key handler answers first.
    harness.PressKey(VK_F5);
    harness.RunUntilIdle();
    EXPECT_TRUE(harness.HasFocus(1003));
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(KeyboardNavigationTest, EscapePressesCancelUnlessLocked)
{
    ScreenHarness harness;
    KeyScreen screen(3100);
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    ::SetFocus(harness.Control(1001));
    harness.PressKey(VK_ESCAPE);
    harness.RunUntilIdle();
    EXPECT_EQ(screen.cancels, 1);
    screen.m_bEscapeLocked = TRUE;
    harness.PressKey(VK_ESCAPE);
    harness.RunUntilIdle();
    EXPECT_EQ(screen.cancels, 1);

    // Enter redirected to another control, and Enter after a chosen field.
    screen.m_nEnterNextFromId = 1001;
    screen.m_nEnterNextToId = 1004;
    ::SetFocus(harness.Control(1001));
    harness.PressKey(VK_RETURN);
    harness.RunUntilIdle();
    EXPECT_TRUE(harness.HasFocus(1004));
    screen.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
