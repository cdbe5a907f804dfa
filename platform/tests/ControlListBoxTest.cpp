#include "ControlTestSupport.h"

#include <platform/controls/ListBox.h>

namespace
{
std::wstring ItemText(HWND list, int i)
{
    wchar_t buffer[64] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

LRESULT Add(HWND list, const wchar_t* text)
{
    return SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

TEST(ControlListBox, SortedInsertAndFind)
{
    SpyParent spy;
    HWND l = spy.Create(WC_LISTBOX, L"", LBS_SORT | LBS_NOTIFY, 8, 0, 0, 120, 100);
    EXPECT_EQ(Add(l, L"pear"), 0);
    EXPECT_EQ(Add(l, L"Apple"), 0);
    EXPECT_EQ(Add(l, L"banana"), 1);
    EXPECT_EQ(SendMessageW(l, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(L"zz")), 1)
        << "insert never sorts";
    EXPECT_EQ(SendMessageW(l, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(L"x")), LB_ERR);
    EXPECT_EQ(ItemText(l, 0), L"Apple");
    EXPECT_EQ(ItemText(l, 2), L"banana");
    struct Case
    {
        UINT message;
        int start;
        const wchar_t* text;
        LRESULT want;
    };
    const Case cases[] = {
        {LB_FINDSTRING, -1, L"b", 2},
        {LB_FINDSTRING, -1, L"APP", 0},
        {LB_FINDSTRING, 2, L"b", 2},
        {LB_FINDSTRING, 0, L"q", LB_ERR},
        {LB_FINDSTRINGEXACT, -1, L"app", LB_ERR},
        {LB_FINDSTRINGEXACT, -1, L"PEAR", 3},
        {LB_FINDSTRING, 3, L"a", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendMessageW(l, c.message, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)),
                  c.want)
            << c.text << " from " << c.start;
    EXPECT_TRUE(spy.events.empty()) << "the program's own calls do not notify";
}

TEST(ControlListBox, SelectionMessages)
{
    SpyParent spy;
    HWND l = spy.Create(WC_LISTBOX, L"", LBS_NOTIFY, 8, 0, 0, 120, 100);
    for (const wchar_t* s : {L"a", L"b", L"c"})
        Add(l, s);
    EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(l, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageW(l, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), LB_ERR);
    SendMessageW(l, LB_SETCURSEL, 1, 0);
    SendMessageW(l, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 0) << "the selection follows its item";
    EXPECT_EQ(SendMessageW(l, LB_SETSEL, TRUE, 0), LB_ERR) << "single selection";
    EXPECT_EQ(SendMessageW(l, LB_SETITEMDATA, 1, 77), TRUE);
    EXPECT_EQ(SendMessageW(l, LB_GETITEMDATA, 1, 0), 77);
    EXPECT_EQ(SendMessageW(l, LB_GETITEMDATA, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(l, LB_GETTEXTLEN, 5, 0), LB_ERR);
    EXPECT_TRUE(spy.events.empty());
}

TEST(ControlListBox, UserActionsNotify)
{
    SpyParent spy;
    HWND l = spy.Create(WC_LISTBOX, L"", LBS_NOTIFY, 8, 0, 0, 120, 100);
    HWND quiet = spy.Create(WC_LISTBOX, L"", 0, 9, 0, 120, 120, 100);
    for (const wchar_t* s : {L"alpha", L"beta", L"gamma", L"delta"})
    {
        Add(l, s);
        Add(quiet, s);
    }
    int h = static_cast<int>(SendMessageW(l, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(h, 0);
    SetFocus(l);
    spy.Clear();
    ClickAt(l, 5, h + h / 2);
    EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 1);
    PressKey(l, VK_DOWN);
    PressKey(l, VK_END);
    PressKey(l, VK_DOWN); // already at the end: nothing changes
    SendMessageW(l, WM_CHAR, L'a', 0);
    EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 0);
    DoubleClickAt(l, 5, 2);
    EXPECT_EQ(spy.events,
              (std::vector<SpyEvent>{Cmd(8, LBN_SELCHANGE), Cmd(8, LBN_SELCHANGE), Cmd(8, LBN_SELCHANGE),
                                     Cmd(8, LBN_SELCHANGE), Cmd(8, LBN_SELCHANGE), Cmd(8, LBN_DBLCLK)}));
    spy.Clear();
    SetFocus(quiet);
    ClickAt(quiet, 5, 2);
    EXPECT_EQ(spy.events, (std::vector<SpyEvent>{Cmd(8, LBN_KILLFOCUS)}))
        << "without LBS_NOTIFY nothing is said";
    EXPECT_EQ(SendMessageW(quiet, LB_GETCURSEL, 0, 0), 0);
}

TEST(ControlListBox, MultipleSelection)
{
    SpyParent spy;
    HWND l = spy.Create(WC_LISTBOX, L"", LBS_MULTIPLESEL, 8, 0, 0, 120, 100);
    for (const wchar_t* s : {L"a", L"b", L"c", L"d"})
        Add(l, s);
    EXPECT_EQ(SendMessageW(l, LB_SETCURSEL, 1, 0), LB_ERR);
    SendMessageW(l, LB_SETSEL, TRUE, 1);
    SendMessageW(l, LB_SETSEL, TRUE, 3);
    int h = static_cast<int>(SendMessageW(l, LB_GETITEMHEIGHT, 0, 0));
    ClickAt(l, 5, 1 * h + 1); // toggles item 1 off
    ClickAt(l, 5, 2 * h + 1); // and item 2 on
    int selected[4] = {};
    ASSERT_EQ(SendMessageW(l, LB_GETSELCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(l, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected)), 2);
    EXPECT_EQ(selected[0], 2);
    EXPECT_EQ(selected[1], 3);
    SendMessageW(l, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(SendMessageW(l, LB_GETSELCOUNT, 0, 0), 0);
}

TEST(ControlListBox, OwnerDrawMeasuresDrawsAndDeletes)
{
    SpyParent spy;
    HWND l = spy.Create(WC_LISTBOX, L"", LBS_OWNERDRAWFIXED, 8, 0, 0, 120, 100);
    SendMessageW(l, LB_ADDSTRING, 0, 1001);
    SendMessageW(l, LB_ADDSTRING, 0, 1002);
    EXPECT_EQ(SendMessageW(l, LB_GETITEMDATA, 1, 0), 1002) << "without LBS_HASSTRINGS the value is the data";
    EXPECT_EQ(SendMessageW(l, LB_GETITEMHEIGHT, 0, 0), 20) << "the parent's measure";
    spy.Clear();
    UpdateWindow(l);
    EXPECT_EQ(spy.Of(WM_DRAWITEM), (std::vector<SpyEvent>{{WM_DRAWITEM, 8, 0}, {WM_DRAWITEM, 8, 1}}));
    std::vector<ULONG_PTR> deleted;
    spy.hook = [&](UINT m, WPARAM, LPARAM lp, bool*) -> LRESULT
    {
        if (m == WM_DELETEITEM)
            deleted.push_back(reinterpret_cast<DELETEITEMSTRUCT*>(lp)->itemData);
        return 0;
    };
    SendMessageW(l, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(deleted, (std::vector<ULONG_PTR>{1002, 1001}));
}

TEST(ControlListBox, TopIndexAndItemFromPoint)
{
    SpyParent spy;
    HWND l = spy.Create(WC_LISTBOX, L"", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 8, 0, 0, 120, 60);
    for (int i = 0; i < 20; ++i)
        Add(l, std::to_wstring(i).c_str());
    int h = static_cast<int>(SendMessageW(l, LB_GETITEMHEIGHT, 0, 0));
    SendMessageW(l, LB_SETCURSEL, 15, 0);
    int top = static_cast<int>(SendMessageW(l, LB_GETTOPINDEX, 0, 0));
    EXPECT_LE(top, 15);
    EXPECT_GT(top + 60 / h, 15) << "the selected item was brought into view";
    SendMessageW(l, LB_SETTOPINDEX, 5, 0);
    EXPECT_EQ(SendMessageW(l, LB_GETTOPINDEX, 0, 0), 5);
    LRESULT hit = SendMessageW(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(3, h + 1));
    EXPECT_EQ(LOWORD(hit), 6);
    EXPECT_EQ(HIWORD(hit), 0);
    RECT r{};
    SendMessageW(l, LB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, h);
}
} // namespace
