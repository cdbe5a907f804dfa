// Progress bar, up-down control, tab control and scroll bars.
#include "ControlTestSupport.h"

#include <platform/controls/Edit.h>
#include <platform/controls/ListBox.h>
#include <platform/controls/ProgressBar.h>
#include <platform/controls/ScrollBar.h>
#include <platform/controls/TabControl.h>
#include <platform/controls/UpDown.h>

namespace
{
TEST(ControlProgress, RangePositionAndStep)
{
    SpyParent spy;
    HWND p = spy.Create(PROGRESS_CLASS, L"", 0, 1);
    struct Case
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        int posAfter;
    };
    const Case cases[] = {
        {PBM_SETPOS, 50, 0, 0, 50},
        {PBM_SETPOS, 150, 0, 50, 100}, // kept in the range
        {PBM_SETRANGE, 0, MAKELPARAM(0, 40), MAKELRESULT(0, 100), 40},
        {PBM_SETSTEP, 15, 0, 10, 40},
        {PBM_SETPOS, 30, 0, 40, 30},
        {PBM_STEPIT, 0, 0, 30, 5}, // past the end: from the start again
        {PBM_DELTAPOS, 7, 0, 5, 12},
        {PBM_SETRANGE32, 10, 20, MAKELRESULT(0, 40), 12},
        {PBM_DELTAPOS, static_cast<WPARAM>(-5), 0, 12, 10},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(SendMessageW(p, c.message, c.wParam, c.lParam), c.result) << std::hex << c.message;
        EXPECT_EQ(SendMessageW(p, PBM_GETPOS, 0, 0), c.posAfter) << std::hex << c.message;
    }
    PBRANGE range{};
    EXPECT_EQ(SendMessageW(p, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 10);
    EXPECT_EQ(range.iHigh, 20);
    EXPECT_TRUE(spy.events.empty());
}

TEST(ControlUpDown, StepsAskTellAndFillTheBuddy)
{
    SpyParent spy;
    HWND edit = spy.Create(WC_EDIT, L"", ES_AUTOHSCROLL, 5, 10, 10, 80, 20);
    HWND ud = spy.Create(UPDOWN_CLASS, L"", UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
                         6, 0, 0, 16, 20);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(ud, UDM_GETBUDDY, 0, 0)), edit);
    EXPECT_EQ(SendMessageW(ud, UDM_GETRANGE, 0, 0), MAKELRESULT(0, 100)) << "100 down to 0 at first";
    SendMessageW(ud, UDM_SETRANGE32, 0, 1500);
    SendMessageW(ud, UDM_SETPOS32, 0, 999);
    EXPECT_EQ(TextOf(edit), L"999");
    std::vector<std::pair<int, int>> asked;
    bool refuse = false;
    spy.hook = [&](UINT m, WPARAM, LPARAM l, bool* handled) -> LRESULT
    {
        if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == UDN_DELTAPOS)
        {
            auto* nm = reinterpret_cast<NMUPDOWN*>(l);
            asked.emplace_back(nm->iPos, nm->iDelta);
            *handled = true;
            return refuse ? TRUE : FALSE;
        }
        return 0;
    };
    spy.Clear();
    ClickAt(ud, 3, 2); // the upper half: up
    EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 1000);
    EXPECT_EQ(TextOf(edit), L"1,000");
    std::vector<SpyEvent> mine;
    for (const auto& e : spy.events)
        if (e.id == 6)
            mine.push_back(e);
    EXPECT_EQ(spy.events.front(), Cmd(5, EN_SETFOCUS)) << "a press puts the focus in the buddy";
    EXPECT_EQ(mine, (std::vector<SpyEvent>{Ntf(6, UDN_DELTAPOS), SpyEvent{WM_VSCROLL, 6, SB_THUMBPOSITION},
                                           SpyEvent{WM_VSCROLL, 6, SB_ENDSCROLL}}));
    // The buddy's own text is where the next step starts; arrow keys in the
    // buddy step too.
    SetWindowTextW(edit, L"20");
    PressKey(edit, VK_DOWN);
    EXPECT_EQ(TextOf(edit), L"19");
    refuse = true;
    PressKey(edit, VK_DOWN);
    EXPECT_EQ(TextOf(edit), L"19");
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{999, 1}, {20, -1}, {19, -1}}));
    // A text that is no number reports an error in the high word.
    SetWindowTextW(edit, L"abc");
    EXPECT_NE(HIWORD(SendMessageW(ud, UDM_GETPOS, 0, 0)), 0);
}

TEST(ControlUpDown, ClampOrWrapAtTheEnds)
{
    SpyParent spy;
    HWND clamp = spy.Create(UPDOWN_CLASS, L"", 0, 1, 0, 0, 16, 20);
    HWND wrap = spy.Create(UPDOWN_CLASS, L"", UDS_WRAP, 2, 20, 0, 16, 20);
    for (HWND u : {clamp, wrap})
    {
        SendMessageW(u, UDM_SETRANGE, 0, MAKELPARAM(5, 1)); // max 5, min 1
        SendMessageW(u, UDM_SETPOS, 0, MAKELPARAM(5, 0));
        ClickAt(u, 3, 2);
    }
    EXPECT_EQ(LOWORD(SendMessageW(clamp, UDM_GETPOS, 0, 0)), 5);
    EXPECT_EQ(LOWORD(SendMessageW(wrap, UDM_GETPOS, 0, 0)), 1);
}

void AddTab(HWND tab, int index, const wchar_t* text)
{
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<wchar_t*>(text);
    item.lParam = index * 10;
    SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

TEST(ControlTab, SelectionAndItsNotifications)
{
    SpyParent spy;
    HWND t = spy.Create(WC_TABCONTROL, L"", 0, 40, 0, 0, 220, 100);
    EXPECT_EQ(SendMessageW(t, TCM_GETCURSEL, 0, 0), -1);
    AddTab(t, 0, L"Point");
    AddTab(t, 1, L"Line");
    AddTab(t, 2, L"Area");
    EXPECT_EQ(SendMessageW(t, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(t, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageW(t, TCM_SETCURSEL, 2, 0), 0);
    EXPECT_EQ(SendMessageW(t, TCM_SETCURSEL, 7, 0), -1);
    EXPECT_TRUE(spy.events.empty()) << "TCM_SETCURSEL does not notify";

    RECT r{};
    ASSERT_TRUE(SendMessageW(t, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
    TCHITTESTINFO hit{{r.left + 2, r.top + 2}, 0};
    EXPECT_EQ(SendMessageW(t, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    int currentSeenWhenAsked = -2;
    bool refuse = true;
    spy.hook = [&](UINT m, WPARAM, LPARAM l, bool* handled) -> LRESULT
    {
        if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == TCN_SELCHANGING)
        {
            currentSeenWhenAsked = static_cast<int>(SendMessageW(t, TCM_GETCURSEL, 0, 0));
            *handled = true;
            return refuse;
        }
        return 0;
    };
    SendMessageW(t, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 2, r.top + 2));
    EXPECT_EQ(SendMessageW(t, TCM_GETCURSEL, 0, 0), 2) << "refused";
    refuse = false;
    SendMessageW(t, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 2, r.top + 2));
    EXPECT_EQ(SendMessageW(t, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(currentSeenWhenAsked, 2);
    SendMessageW(t, TCM_SETCURFOCUS, 0, 0);
    EXPECT_EQ(spy.events, (std::vector<SpyEvent>{Ntf(40, TCN_SELCHANGING), Ntf(40, TCN_SELCHANGING),
                                                 Ntf(40, TCN_SELCHANGE), Ntf(40, TCN_SELCHANGING),
                                                 Ntf(40, TCN_SELCHANGE)}));
    EXPECT_EQ(SendMessageW(t, TCM_GETCURSEL, 0, 0), 0);

    // Deleting the selected tab leaves none selected; the others keep theirs.
    SendMessageW(t, TCM_SETCURSEL, 1, 0);
    SendMessageW(t, TCM_DELETEITEM, 0, 0);
    EXPECT_EQ(SendMessageW(t, TCM_GETCURSEL, 0, 0), 0);
    SendMessageW(t, TCM_DELETEITEM, 0, 0);
    EXPECT_EQ(SendMessageW(t, TCM_GETCURSEL, 0, 0), -1);
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    ASSERT_TRUE(SendMessageW(t, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.lParam, 20);
}

TEST(ControlTab, PaddingAndAdjustRect)
{
    SpyParent spy;
    HWND t = spy.Create(WC_TABCONTROL, L"", 0, 40, 0, 0, 220, 100);
    AddTab(t, 0, L"Point");
    RECT before{}, after{};
    SendMessageW(t, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&before));
    SendMessageW(t, TCM_SETPADDING, 0, MAKELPARAM(20, 0));
    SendMessageW(t, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&after));
    EXPECT_EQ((after.right - after.left) - (before.right - before.left), 2 * (20 - 6));
    SendMessageW(t, TCM_SETMINTABWIDTH, 0, 150);
    SendMessageW(t, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&after));
    EXPECT_EQ(after.right - after.left, 150);
    RECT display{0, 0, 220, 100};
    SendMessageW(t, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    EXPECT_GT(display.top, after.bottom - 1);
    SendMessageW(t, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
    EXPECT_EQ(display.top, 0);
    EXPECT_EQ(display.right, 220);
}

TEST(ControlScrollBar, RangePageAndPosition)
{
    SpyParent spy;
    HWND sb = spy.Create(WC_SCROLLBAR, L"", SBS_VERT, 70, 200, 0, 16, 200);
    struct Case
    {
        SCROLLINFO in;
        int pos;
    };
    const Case cases[] = {
        {{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 50, 0}, 50},
        {{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 95, 0}, 90}, // max - page + 1
        {{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, -4, 0}, 0},
        {{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 1, 0, 0}, 0},
    };
    for (HWND target : {sb, spy.hwnd()})
    {
        int bar = target == sb ? SB_CTL : SB_VERT;
        for (const auto& c : cases)
        {
            EXPECT_EQ(SetScrollInfo(target, bar, &c.in, FALSE), c.pos);
            EXPECT_EQ(GetScrollPos(target, bar), c.pos);
        }
        EXPECT_EQ(SetScrollPos(target, bar, 99, FALSE), 0);
        EXPECT_EQ(GetScrollPos(target, bar), 99);
        int lo = -1, hi = -1;
        GetScrollRange(target, bar, &lo, &hi);
        EXPECT_EQ(hi, 99);
    }
    EXPECT_EQ(GetScrollPos(spy.hwnd(), SB_HORZ), 0) << "the other bar of the window is its own";
}

TEST(ControlScrollBar, PressesTellTheParentAndDoNotMove)
{
    SpyParent spy;
    HWND sb = spy.Create(WC_SCROLLBAR, L"", SBS_VERT, 70, 200, 0, 16, 200);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 99, 10, 50, 0};
    SetScrollInfo(sb, SB_CTL, &si, FALSE);
    ClickAt(sb, 8, 2);   // up arrow
    ClickAt(sb, 8, 197); // down arrow
    ClickAt(sb, 8, 20);  // page area above the thumb
    EXPECT_EQ(spy.events, (std::vector<SpyEvent>{{WM_VSCROLL, 70, SB_LINEUP},
                                                 {WM_VSCROLL, 70, SB_ENDSCROLL},
                                                 {WM_VSCROLL, 70, SB_LINEDOWN},
                                                 {WM_VSCROLL, 70, SB_ENDSCROLL},
                                                 {WM_VSCROLL, 70, SB_PAGEUP},
                                                 {WM_VSCROLL, 70, SB_ENDSCROLL}}));
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 50);
}
} // namespace

namespace
{
// Paints a control into a memory bitmap through WM_PRINTCLIENT.
struct Canvas
{
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    Canvas(int w, int h)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(w, h, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void Paint(HWND control) { SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), 0); }
};

TEST(ControlPaint, ProgressFillsToItsPosition)
{
    SpyParent spy;
    HWND p = spy.Create(PROGRESS_CLASS, L"", PBS_SMOOTH, 1, 0, 0, 100, 12);
    SendMessageW(p, PBM_SETPOS, 50, 0);
    Canvas canvas(100, 12);
    canvas.Paint(p);
    EXPECT_EQ(GetPixel(canvas.dc, 25, 6), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(canvas.dc, 75, 6), GetSysColor(COLOR_BTNFACE));
}

TEST(ControlPaint, SelectionIsHighlighted)
{
    SpyParent spy;
    HWND l = spy.Create(WC_LISTBOX, L"", 0, 1, 0, 0, 100, 60);
    for (const wchar_t* s : {L"a", L"b"})
        SendMessageW(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageW(l, LB_SETCURSEL, 1, 0);
    int h = static_cast<int>(SendMessageW(l, LB_GETITEMHEIGHT, 0, 0));
    Canvas canvas(100, 60);
    canvas.Paint(l);
    EXPECT_EQ(GetPixel(canvas.dc, 90, h / 2), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(GetPixel(canvas.dc, 90, h + h / 2), GetSysColor(COLOR_HIGHLIGHT));
}
} // namespace
