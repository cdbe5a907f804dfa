// The dialog manager's keyboard interface, default button and first focus,
// on modeless dialogs made from in-memory templates and pumped by hand.
#include "FrameworkTestSupport.h"

#include <map>

using namespace fwtest;

namespace
{
std::vector<std::pair<int, int>> g_commands; // (id, code) the dialog procedure saw
INT_PTR g_initResult = TRUE;

INT_PTR RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND)
    {
        g_commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    }
    if (message == WM_INITDIALOG)
    {
        if (!g_initResult)
            SetFocus(GetDlgItem(dialog, 21)); // the dialog places the focus itself
        return g_initResult;
    }
    return FALSE;
}

class DialogManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterClasses();
        g_commands.clear();
        g_initResult = TRUE;
        SelectAllLog().clear();
    }
    void TearDown() override
    {
        if (dialog_ && IsWindow(dialog_))
            DestroyWindow(dialog_);
        Pump();
    }
    HWND Make(const DialogTemplate& t)
    {
        dialog_ = CreateDialogIndirectParamW(nullptr, &t, nullptr, &RecordingProc, 0);
        Pump(dialog_);
        return dialog_;
    }
    int Id(HWND w) { return w ? GetDlgCtrlID(w) : 0; }
    void Press(int vk)
    {
        Key(vk);
        Pump(dialog_);
    }
    HWND dialog_ = nullptr;
};
} // namespace

TEST_F(DialogManager, FirstFocusGoesToTheFirstTabStopWhenInitDialogSaysSo)
{
    // Hidden, disabled and non-tab-stop controls are passed over.
    auto t = Popup({Field(10, 0), Field(11, WS_TABSTOP | WS_DISABLED), Field(12, WS_TABSTOP), Field(13)});
    t.items[1].style |= WS_DISABLED;
    Make(t);
    EXPECT_EQ(12, Id(GetFocus()));
    EXPECT_TRUE(SelectAllLog().empty());

    DestroyWindow(dialog_);
    g_initResult = FALSE;
    Make(Popup({Field(20), Field(21)}));
    EXPECT_EQ(21, Id(GetFocus())) << "WM_INITDIALOG returning FALSE keeps the focus where the dialog put it";
}

TEST_F(DialogManager, TabAndShiftTabWalkTheTabStopsAndWrap)
{
    auto t = Popup({Field(1), Field(2, 0), Field(3), Field(4), Field(5)});
    t.items[3].style &= ~WS_VISIBLE; // 4 hidden
    Make(t);
    ASSERT_EQ(1, Id(GetFocus()));
    struct Case
    {
        bool shift;
        int expected;
    };
    const Case cases[] = {{false, 3}, {false, 5}, {false, 1}, {true, 5}, {true, 3}, {true, 1}};
    for (const Case& c : cases)
    {
        if (c.shift)
            InjectKey(VK_SHIFT, true);
        Press(VK_TAB);
        if (c.shift)
        {
            InjectKey(VK_SHIFT, false);
            Pump(dialog_);
        }
        EXPECT_EQ(c.expected, Id(GetFocus())) << "shift " << c.shift;
    }
    EXPECT_TRUE(g_commands.empty());
}

TEST_F(DialogManager, TabSelectsTheWholeTextOfAFieldThatHasASelection)
{
    auto t = Popup({Field(1), Field(2)});
    Make(t);
    SetWindowLongPtrW(GetDlgItem(dialog_, 2), GWLP_USERDATA, DLGC_HASSETSEL);
    Press(VK_TAB);
    ASSERT_EQ(2, Id(GetFocus()));
    ASSERT_EQ(1u, SelectAllLog().size());
    EXPECT_EQ(GetDlgItem(dialog_, 2), SelectAllLog()[0]);
}

TEST_F(DialogManager, ControlsThatAskForKeysKeepThem)
{
    // Each row: what the focused field asks for, the key, whether the
    // focus stays on field 1 afterwards.
    struct Case
    {
        UINT code;
        int key;
        bool stays;
    };
    const Case cases[] = {
        {0, VK_TAB, false},
        {DLGC_WANTTAB, VK_TAB, true},
        {0, VK_DOWN, false},
        {DLGC_WANTARROWS, VK_DOWN, true},
        {DLGC_WANTALLKEYS, VK_TAB, true},
        {DLGC_WANTARROWS, VK_TAB, false},
    };
    for (const Case& c : cases)
    {
        auto t = Popup({Field(1, WS_TABSTOP | WS_GROUP), Field(2)});
        Make(t);
        SetWindowLongPtrW(GetDlgItem(dialog_, 1), GWLP_USERDATA, static_cast<LONG_PTR>(c.code));
        SetFocus(GetDlgItem(dialog_, 1));
        Press(c.key);
        EXPECT_EQ(c.stays ? 1 : 2, Id(GetFocus())) << "code " << c.code << " key " << c.key;
        DestroyWindow(dialog_);
        Pump();
    }
}

TEST_F(DialogManager, ArrowsMoveWithinTheRadioGroupAndClickTheButtonReached)
{
    auto radio = [](unsigned id, DWORD extra)
    { return Item(WC_BUTTON, id, BS_AUTORADIOBUTTON | extra, L"R"); };
    auto t = Popup({radio(1, WS_GROUP | WS_TABSTOP), radio(2, 0), Item(WC_STATIC, 8, 0, L"label"),
                    radio(3, 0), Field(9, WS_GROUP | WS_TABSTOP)});
    Make(t);
    HWND r1 = GetDlgItem(dialog_, 1);
    SendMessageW(r1, BM_SETCHECK, BST_CHECKED, 0);
    SetFocus(r1);
    Press(VK_DOWN);
    EXPECT_EQ(2, Id(GetFocus()));
    EXPECT_EQ(BST_CHECKED, SendMessageW(GetDlgItem(dialog_, 2), BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(r1, BM_GETCHECK, 0, 0));
    Press(VK_RIGHT);
    Press(VK_RIGHT); // wraps within the group, never to field 9
    EXPECT_EQ(1, Id(GetFocus()));
    Press(VK_UP);
    EXPECT_EQ(3, Id(GetFocus()));
    // Each button reached was clicked: BN_CLICKED for 2, 3, 1, 3.
    std::vector<int> clicked;
    for (auto& [id, code] : g_commands)
        if (code == BN_CLICKED)
            clicked.push_back(id);
    EXPECT_EQ((std::vector<int>{2, 3, 1, 3}), clicked);
}

TEST_F(DialogManager, EnterAndEscapeSendTheirCommands)
{
    // Each row: the controls, which control has the focus, the key, the
    // command expected (0: none).
    struct Case
    {
        const char* name;
        std::vector<DialogItemTemplate> items;
        int focus;
        int key;
        int expected;
    };
    auto disabledPush = [](unsigned id, bool isDefault)
    {
        auto p = Push(id, isDefault);
        p.style |= WS_DISABLED;
        return p;
    };
    const Case cases[] = {
        {"default button", {Field(5), Push(1), Push(7, true)}, 5, VK_RETURN, 7},
        {"no default button: IDOK", {Field(5), Push(8)}, 5, VK_RETURN, IDOK},
        {"focused push button wins", {Field(5), Push(8), Push(7, true)}, 8, VK_RETURN, 8},
        {"disabled default does nothing", {Field(5), disabledPush(7, true)}, 5, VK_RETURN, 0},
        {"escape", {Field(5), Push(IDCANCEL)}, 5, VK_ESCAPE, IDCANCEL},
        {"escape without cancel button", {Field(5)}, 5, VK_ESCAPE, IDCANCEL},
        {"escape with disabled cancel", {Field(5), disabledPush(IDCANCEL, false)}, 5, VK_ESCAPE, 0},
    };
    for (const Case& c : cases)
    {
        g_commands.clear();
        Make(Popup(c.items));
        SetFocus(GetDlgItem(dialog_, c.focus));
        Press(c.key);
        std::vector<std::pair<int, int>> expected;
        if (c.expected)
            expected.emplace_back(c.expected, BN_CLICKED);
        EXPECT_EQ(expected, g_commands) << c.name;
        DestroyWindow(dialog_);
        Pump();
    }
}

TEST_F(DialogManager, EnterInAControlThatWantsAllKeysStaysWithIt)
{
    Make(Popup({Field(5), Push(7, true)}));
    SetWindowLongPtrW(GetDlgItem(dialog_, 5), GWLP_USERDATA, DLGC_WANTALLKEYS);
    SetFocus(GetDlgItem(dialog_, 5));
    Press(VK_RETURN);
    EXPECT_TRUE(g_commands.empty());
}

TEST_F(DialogManager, DefaultButtonIdFollowsSetDefIdAndTheLookFollowsTheFocus)
{
    Make(Popup({Field(5), Push(7, true), Push(8)}));
    EXPECT_EQ(MAKELRESULT(7, DC_HASDEFID), SendMessageW(dialog_, DM_GETDEFID, 0, 0));
    SendMessageW(dialog_, DM_SETDEFID, 8, 0);
    EXPECT_EQ(MAKELRESULT(8, DC_HASDEFID), SendMessageW(dialog_, DM_GETDEFID, 0, 0));
    auto type = [&](int id) { return GetWindowLongW(GetDlgItem(dialog_, id), GWL_STYLE) & BS_TYPEMASK; };
    EXPECT_EQ(static_cast<LONG>(BS_DEFPUSHBUTTON), type(8));
    EXPECT_EQ(static_cast<LONG>(BS_PUSHBUTTON), type(7));
    // Tabbing onto button 7 shows it as the default while it has the focus.
    SetFocus(GetDlgItem(dialog_, 5));
    Press(VK_TAB);
    ASSERT_EQ(7, Id(GetFocus()));
    EXPECT_EQ(static_cast<LONG>(BS_DEFPUSHBUTTON), type(7));
    EXPECT_EQ(static_cast<LONG>(BS_PUSHBUTTON), type(8));
    // Enter now presses the focused button, not the default.
    Press(VK_RETURN);
    ASSERT_FALSE(g_commands.empty());
    EXPECT_EQ(7, g_commands.back().first);
}

TEST_F(DialogManager, CloseIsACancelAndNextDlgCtlMovesTheFocus)
{
    Make(Popup({Field(1), Field(2), Field(3)}));
    SendMessageW(dialog_, WM_NEXTDLGCTL, 0, 0);
    EXPECT_EQ(2, Id(GetFocus()));
    SendMessageW(dialog_, WM_NEXTDLGCTL, 1, 0);
    EXPECT_EQ(1, Id(GetFocus()));
    SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, 3)), TRUE);
    EXPECT_EQ(3, Id(GetFocus()));
    SendMessageW(dialog_, WM_CLOSE, 0, 0);
    Pump(dialog_);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{IDCANCEL, BN_CLICKED}}), g_commands);
    EXPECT_TRUE(IsWindow(dialog_)) << "closing a dialog is the dialog's own decision";
}

TEST_F(DialogManager, TemplatesBuildTheControlsInTabOrderWithTextsAndDialogUnits)
{
    auto t = Popup({Item(WC_STATIC, 3, 0, L"Label", 0, 0, 40, 8), Field(4), Push(IDOK, true)});
    t.caption = L"Sample";
    Make(t);
    wchar_t text[32];
    GetWindowTextW(dialog_, text, 32);
    EXPECT_STREQ(L"Sample", text);
    HWND first = GetWindow(dialog_, GW_CHILD);
    EXPECT_EQ(3, Id(first));
    EXPECT_EQ(4, Id(GetWindow(first, GW_HWNDNEXT)));
    GetDlgItemTextW(dialog_, 3, text, 32);
    EXPECT_STREQ(L"Label", text);
    RECT units{0, 0, 40, 8};
    ASSERT_TRUE(MapDialogRect(dialog_, &units));
    RECT r;
    GetWindowRect(first, &r);
    EXPECT_EQ(units.right, r.right - r.left);
    EXPECT_EQ(units.bottom, r.bottom - r.top);
    LONG base = GetDialogBaseUnits();
    EXPECT_GT(LOWORD(static_cast<uintptr_t>(base)), 0);
}

TEST_F(DialogManager, ATemplateWithAMissingControlClassMakesNoDialog)
{
    auto t = Popup({Field(1), Item(L"NoSuchClass", 2, 0)});
    EXPECT_EQ(nullptr, CreateDialogIndirectParamW(nullptr, &t, nullptr, &RecordingProc, 0));
    EXPECT_EQ(nullptr, CreateDialogParamW(nullptr, 4242, nullptr, &RecordingProc, 0))
        << "unknown template id";
}

TEST_F(DialogManager, ChildDialogsJoinTheirParentsTabOrder)
{
    // A control-parent child dialog (a page) between two fields of the
    // outer dialog.
    Make(Popup({Field(1), Field(2)}));
    DialogTemplate page;
    page.style = WS_CHILD | WS_VISIBLE | DS_CONTROL;
    page.cx = 50;
    page.cy = 30;
    page.items = {Field(31), Field(32)};
    HWND child = CreateDialogIndirectParamW(nullptr, &page, dialog_, nullptr, 0);
    ASSERT_NE(nullptr, child);
    SetWindowPos(child, GetDlgItem(dialog_, 1), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetFocus(GetDlgItem(dialog_, 1));
    std::vector<int> order;
    for (int i = 0; i < 4; ++i)
    {
        Press(VK_TAB);
        order.push_back(Id(GetFocus()));
    }
    EXPECT_EQ((std::vector<int>{31, 32, 2, 1}), order);
}
