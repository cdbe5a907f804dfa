#include "ControlTestSupport.h"

#include <platform/controls/Edit.h>

namespace
{
std::pair<DWORD, DWORD> Sel(HWND e)
{
    DWORD s = 0, t = 0;
    SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&t));
    return {s, t};
}

TEST(ControlEdit, SetSelClampsAndOrders)
{
    struct Case
    {
        int start, end;
        DWORD wantStart, wantEnd;
    };
    const Case cases[] = {
        {0, -1, 0, 5}, {1, 3, 1, 3}, {3, 1, 1, 3}, {2, 99, 2, 5}, {99, 99, 5, 5}, {4, 4, 4, 4},
    };
    SpyParent spy;
    HWND e = spy.Create(WC_EDIT, L"12345", ES_AUTOHSCROLL, 5);
    for (const auto& c : cases)
    {
        SendMessageW(e, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
        EXPECT_EQ(Sel(e), std::make_pair(c.wantStart, c.wantEnd)) << c.start << "," << c.end;
        LRESULT packed = SendMessageW(e, EM_GETSEL, 0, 0);
        EXPECT_EQ(LOWORD(packed), c.wantStart);
        EXPECT_EQ(HIWORD(packed), c.wantEnd);
    }
    // -1 as start drops the selection and keeps the caret.
    SendMessageW(e, EM_SETSEL, 1, 3);
    SendMessageW(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(Sel(e), std::make_pair(3u, 3u));
    EXPECT_TRUE(spy.events.empty()) << "selection changes do not notify";
}

struct TypeCase
{
    const char* name;
    DWORD style;
    int limit;
    std::wstring initial;
    std::wstring typed;
    std::wstring want;
    std::vector<SpyEvent> events; // for the first character typed
};

TEST(ControlEdit, TypingHonoursStylesAndLimit)
{
    const TypeCase cases[] = {
        {"plain", 0, 0, L"", L"ab", L"ab", {Cmd(9, EN_UPDATE), Cmd(9, EN_CHANGE)}},
        {"uppercase", ES_UPPERCASE, 0, L"", L"aB1", L"AB1", {Cmd(9, EN_UPDATE), Cmd(9, EN_CHANGE)}},
        {"lowercase", ES_LOWERCASE, 0, L"", L"aB", L"ab", {Cmd(9, EN_UPDATE), Cmd(9, EN_CHANGE)}},
        {"number refuses letters", ES_NUMBER, 0, L"", L"x", L"", {}},
        {"number takes digits", ES_NUMBER, 0, L"", L"42", L"42", {Cmd(9, EN_UPDATE), Cmd(9, EN_CHANGE)}},
        {"read-only", ES_READONLY, 0, L"ro", L"x", L"ro", {}},
        {"limit", 0, 2, L"ab", L"c", L"ab", {Cmd(9, EN_MAXTEXT)}},
        {"backspace", 0, 0, L"abc", L"\b", L"ab", {Cmd(9, EN_UPDATE), Cmd(9, EN_CHANGE)}},
        {"single line drops Enter", 0, 0, L"a", L"\r", L"a", {}},
        {"multi-line Enter breaks",
         ES_MULTILINE,
         0,
         L"a",
         L"\r",
         L"a\r\n",
         {Cmd(9, EN_UPDATE), Cmd(9, EN_CHANGE)}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SpyParent spy;
        HWND e = spy.Create(WC_EDIT, c.initial.c_str(), c.style | ES_AUTOHSCROLL, 9);
        if (c.limit)
            SendMessageW(e, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
        SendMessageW(e, EM_SETSEL, c.initial.size(), static_cast<LPARAM>(c.initial.size()));
        spy.Clear();
        SendMessageW(e, WM_CHAR, c.typed[0], 1);
        EXPECT_EQ(spy.events, c.events);
        TypeText(e, c.typed.substr(1));
        EXPECT_EQ(TextOf(e), c.want);
    }
}

TEST(ControlEdit, SetTextNotifiesOnlySingleLineAndResetsModify)
{
    SpyParent spy;
    HWND single = spy.Create(WC_EDIT, L"", ES_AUTOHSCROLL, 1);
    HWND multi = spy.Create(WC_EDIT, L"", ES_MULTILINE, 2, 10, 40, 120, 60);
    TypeText(single, L"x");
    EXPECT_EQ(SendMessageW(single, EM_GETMODIFY, 0, 0), TRUE);
    spy.Clear();
    SetWindowTextW(single, L"abc");
    SetWindowTextW(multi, L"abc");
    EXPECT_EQ(spy.events, (std::vector<SpyEvent>{Cmd(1, EN_UPDATE), Cmd(1, EN_CHANGE)}));
    EXPECT_EQ(SendMessageW(single, EM_GETMODIFY, 0, 0), FALSE);
    EXPECT_EQ(Sel(single), std::make_pair(0u, 0u));
    // The limit bounds typing, not the program's own text.
    SendMessageW(single, EM_LIMITTEXT, 2, 0);
    SetWindowTextW(single, L"longer");
    EXPECT_EQ(TextOf(single), L"longer");
}

TEST(ControlEdit, ReplaceSelAndUndo)
{
    SpyParent spy;
    HWND e = spy.Create(WC_EDIT, L"hello world", ES_AUTOHSCROLL, 3);
    SendMessageW(e, EM_SETSEL, 0, 5);
    SendMessageW(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"goodbye"));
    EXPECT_EQ(TextOf(e), L"goodbye world");
    EXPECT_EQ(Sel(e), std::make_pair(7u, 7u));
    EXPECT_EQ(spy.events, (std::vector<SpyEvent>{Cmd(3, EN_UPDATE), Cmd(3, EN_CHANGE)}));
    EXPECT_TRUE(SendMessageW(e, EM_CANUNDO, 0, 0));
    SendMessageW(e, EM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(e), L"hello world");
    // A limit cuts what is inserted and says so.
    SendMessageW(e, EM_LIMITTEXT, 13, 0);
    SendMessageW(e, EM_SETSEL, 11, 11);
    spy.Clear();
    SendMessageW(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"!!!!"));
    EXPECT_EQ(TextOf(e), L"hello world!!");
    EXPECT_EQ(spy.events.front(), Cmd(3, EN_MAXTEXT));
}

TEST(ControlEdit, KeysMoveAndExtendTheSelection)
{
    SpyParent spy;
    HWND e = spy.Create(WC_EDIT, L"abcd", ES_AUTOHSCROLL, 3);
    SendMessageW(e, EM_SETSEL, 1, 3);
    PressKey(e, VK_LEFT);
    EXPECT_EQ(Sel(e), std::make_pair(1u, 1u)) << "Left collapses to the start";
    PressKey(e, VK_END);
    EXPECT_EQ(Sel(e), std::make_pair(4u, 4u));
    PressKey(e, VK_HOME);
    PressKey(e, VK_DELETE);
    EXPECT_EQ(TextOf(e), L"bcd");
}

TEST(ControlEdit, MultiLineLinesAndPositions)
{
    SpyParent spy;
    HWND e = spy.Create(WC_EDIT, L"one\r\ntwo\r\n\r\nfour", ES_MULTILINE | ES_AUTOHSCROLL, 4, 0, 0, 200, 100);
    EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 4);
    struct Case
    {
        int line;
        LRESULT index;
        LRESULT length;
    };
    const Case lines[] = {{0, 0, 3}, {1, 5, 3}, {2, 10, 0}, {3, 12, 4}, {4, -1, 0}};
    for (const auto& c : lines)
    {
        EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, static_cast<WPARAM>(c.line), 0), c.index) << c.line;
        if (c.index >= 0)
        {
            EXPECT_EQ(SendMessageW(e, EM_LINELENGTH, static_cast<WPARAM>(c.index), 0), c.length) << c.line;
            EXPECT_EQ(SendMessageW(e, EM_LINEFROMCHAR, static_cast<WPARAM>(c.index), 0), c.line);
        }
    }
    wchar_t buffer[16] = {16};
    LRESULT n = SendMessageW(e, EM_GETLINE, 3, reinterpret_cast<LPARAM>(buffer));
    EXPECT_EQ(std::wstring(buffer, static_cast<size_t>(n)), L"four");

    // EM_CHARFROMPOS and EM_POSFROMCHAR agree; beyond the text is its end.
    for (WPARAM i : {0u, 2u, 6u, 12u, 14u})
    {
        LRESULT pos = SendMessageW(e, EM_POSFROMCHAR, i, 0);
        ASSERT_NE(pos, -1) << i;
        LRESULT hit = SendMessageW(e, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(pos) + 1, HIWORD(pos) + 2));
        EXPECT_EQ(LOWORD(hit), i);
        EXPECT_EQ(HIWORD(hit), SendMessageW(e, EM_LINEFROMCHAR, i, 0));
    }
    EXPECT_EQ(SendMessageW(e, EM_POSFROMCHAR, 16, 0), -1);
    LRESULT far = SendMessageW(e, EM_CHARFROMPOS, 0, MAKELPARAM(190, 95));
    EXPECT_EQ(LOWORD(far), 16);
    EXPECT_EQ(HIWORD(far), 3);
    LRESULT endOfFirst = SendMessageW(e, EM_CHARFROMPOS, 0, MAKELPARAM(190, 2));
    EXPECT_EQ(LOWORD(endOfFirst), 3) << "past the end of a line is its end, not the break";
}

TEST(ControlEdit, MultiLineWrapsWithoutAutoHScroll)
{
    SpyParent spy;
    HWND e = spy.Create(WC_EDIT, L"", ES_MULTILINE, 4, 0, 0, 60, 100);
    SetWindowTextW(e, L"aaa bbb ccc ddd eee fff");
    EXPECT_GT(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(TextOf(e), L"aaa bbb ccc ddd eee fff") << "soft breaks are not in the text";
}

TEST(ControlEdit, FocusNotificationsAndDialogCode)
{
    SpyParent spy;
    HWND a = spy.Create(WC_EDIT, L"", ES_AUTOHSCROLL, 1);
    HWND b = spy.Create(WC_EDIT, L"", ES_MULTILINE | ES_WANTRETURN, 2, 10, 40);
    SetFocus(a);
    SetFocus(b);
    EXPECT_EQ(spy.events,
              (std::vector<SpyEvent>{Cmd(1, EN_SETFOCUS), Cmd(1, EN_KILLFOCUS), Cmd(2, EN_SETFOCUS)}));
    MSG enter{b, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_TRUE(SendMessageW(b, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & 0x0004);
    enter.hwnd = a;
    EXPECT_FALSE(SendMessageW(a, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & 0x0004);
}
} // namespace
