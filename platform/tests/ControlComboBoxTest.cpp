#include "ControlTestSupport.h"

#include <platform/controls/ComboBox.h>
#include <platform/controls/Edit.h>

namespace
{
HWND MakeCombo(SpyParent& spy, DWORD type, int id = 20)
{
    HWND c = spy.Create(WC_COMBOBOX, L"", type | CBS_HASSTRINGS, id, 10, 10, 120, 120);
    for (const wchar_t* s : {L"North", L"East", L"South", L"West"})
        SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    spy.Clear();
    return c;
}

TEST(ControlComboBox, SizeIsTheFieldAndTheListDropsBelow)
{
    SpyParent spy;
    HWND c = MakeCombo(spy, CBS_DROPDOWNLIST);
    RECT rc{};
    GetWindowRect(c, &rc);
    LRESULT field = SendMessageW(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(rc.bottom - rc.top, field);
    RECT dropped{};
    SendMessageW(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.top, rc.top);
    EXPECT_EQ(dropped.bottom - dropped.top, 120);
}

TEST(ControlComboBox, ProgramCallsDoNotNotify)
{
    SpyParent spy;
    HWND c = MakeCombo(spy, CBS_DROPDOWN);
    EXPECT_EQ(SendMessageW(c, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessageW(c, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(TextOf(c), L"South");
    EXPECT_EQ(SendMessageW(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"we")), 3);
    EXPECT_EQ(TextOf(c), L"West");
    EXPECT_EQ(SendMessageW(c, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), CB_ERR);
    wchar_t buffer[16] = {};
    EXPECT_EQ(SendMessageW(c, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_STREQ(buffer, L"East");
    EXPECT_TRUE(spy.Of(WM_COMMAND).empty()) << spy.events.size();
}

TEST(ControlComboBox, EditSelectionOnlyWithAnEditField)
{
    SpyParent spy;
    HWND list = MakeCombo(spy, CBS_DROPDOWNLIST, 21);
    HWND drop = MakeCombo(spy, CBS_DROPDOWN, 22);
    EXPECT_EQ(SendMessageW(list, CB_SETEDITSEL, 0, MAKELPARAM(0, 2)), CB_ERR);
    EXPECT_EQ(SendMessageW(list, CB_GETEDITSEL, 0, 0), CB_ERR);
    SetWindowTextW(drop, L"abcdef");
    EXPECT_EQ(SendMessageW(drop, CB_SETEDITSEL, 0, MAKELPARAM(1, 4)), TRUE);
    DWORD s = 0, e = 0;
    SendMessageW(drop, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    EXPECT_EQ(s, 1u);
    EXPECT_EQ(e, 4u);
    SendMessageW(drop, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF)); // -1: to the end
    SendMessageW(drop, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    EXPECT_EQ(e, 6u);
}

TEST(ControlComboBox, PickingFromTheDroppedList)
{
    SpyParent spy;
    HWND c = MakeCombo(spy, CBS_DROPDOWNLIST);
    SendMessageW(c, CB_SETCURSEL, 0, 0);
    RECT rc{};
    GetClientRect(c, &rc);
    ClickAt(c, 5, 5); // opens; the release lands on the field
    ASSERT_TRUE(SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0));
    LRESULT itemH = SendMessageW(c, CB_GETITEMHEIGHT, 0, 0);
    // The list lies right under the box: its third row, in box coordinates.
    int y = rc.bottom + 1 + static_cast<int>(itemH) * 2 + static_cast<int>(itemH) / 2;
    ClickAt(c, 5, y);
    EXPECT_FALSE(SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(TextOf(c), L"South");
    EXPECT_EQ(spy.Of(WM_COMMAND),
              (std::vector<SpyEvent>{Cmd(20, CBN_SETFOCUS), Cmd(20, CBN_DROPDOWN), Cmd(20, CBN_SELENDOK),
                                     Cmd(20, CBN_CLOSEUP), Cmd(20, CBN_SELCHANGE)}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(ControlComboBox, ClosingWithoutAPickKeepsTheSelection)
{
    SpyParent spy;
    HWND c = MakeCombo(spy, CBS_DROPDOWNLIST);
    SendMessageW(c, CB_SETCURSEL, 1, 0);
    SetFocus(c);
    PressKey(c, VK_F4);
    ASSERT_TRUE(SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0));
    spy.Clear();
    ClickAt(c, 200, 300); // outside box and list
    EXPECT_EQ(spy.Of(WM_COMMAND), (std::vector<SpyEvent>{Cmd(20, CBN_SELENDCANCEL), Cmd(20, CBN_CLOSEUP)}));
    EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 1);
}

TEST(ControlComboBox, ArrowKeysOnAClosedBox)
{
    SpyParent spy;
    HWND c = MakeCombo(spy, CBS_DROPDOWNLIST);
    SetFocus(c);
    spy.Clear();
    PressKey(c, VK_DOWN); // nothing selected: the first item
    PressKey(c, VK_DOWN);
    PressKey(c, VK_UP);
    PressKey(c, VK_UP); // at the top: no change, no notification
    SendMessageW(c, WM_CHAR, L'w', 0);
    EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(spy.Of(WM_COMMAND), (std::vector<SpyEvent>{Cmd(20, CBN_SELCHANGE), Cmd(20, CBN_SELCHANGE),
                                                         Cmd(20, CBN_SELCHANGE), Cmd(20, CBN_SELCHANGE)}));
}

TEST(ControlComboBox, TypingAndFocusOfTheDropDownField)
{
    SpyParent spy;
    HWND c = MakeCombo(spy, CBS_DROPDOWN);
    HWND other = spy.Create(WC_EDIT, L"", 0, 30, 10, 200);
    HWND edit = GetDlgItem(c, IDC_COMBOEDIT);
    ASSERT_NE(edit, nullptr);
    SetFocus(c);
    EXPECT_EQ(GetFocus(), edit);
    TypeText(edit, L"N");
    PressKey(edit, VK_DOWN);
    EXPECT_EQ(TextOf(c), L"North");
    SetFocus(other);
    EXPECT_EQ(spy.Of(WM_COMMAND),
              (std::vector<SpyEvent>{Cmd(20, CBN_SETFOCUS), Cmd(20, CBN_EDITUPDATE), Cmd(20, CBN_EDITCHANGE),
                                     Cmd(20, CBN_SELCHANGE), Cmd(20, CBN_KILLFOCUS), Cmd(30, EN_SETFOCUS)}));
}
} // namespace
