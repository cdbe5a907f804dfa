#include "ControlTestSupport.h"

#include <platform/controls/ListView.h>

namespace
{
struct Change
{
    UINT code;
    int item;
    UINT oldState;
    UINT newState;
    bool operator==(const Change& o) const
    {
        return code == o.code && item == o.item && oldState == o.oldState && newState == o.newState;
    }
};
std::ostream& operator<<(std::ostream& os, const Change& c)
{
    return os << "{" << (c.code == LVN_ITEMCHANGING ? "changing" : "changed") << " " << c.item << " "
              << c.oldState << "->" << c.newState << "}";
}

// A report view with columns and the items' state changes recorded.
struct ReportFixture
{
    SpyParent spy;
    HWND list = nullptr;
    std::vector<Change> changes;
    int refuseItem = -1;

    explicit ReportFixture(DWORD style, DWORD exStyle = 0, int rows = 5)
    {
        list = spy.Create(WC_LISTVIEW, L"", LVS_REPORT | style, 50, 0, 0, 200, 200);
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(exStyle));
        const wchar_t* titles[] = {L"Name", L"North", L"East"};
        for (int c = 0; c < 3; ++c)
        {
            LVCOLUMNW col{};
            col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            col.pszText = const_cast<wchar_t*>(titles[c]);
            col.cx = 60;
            col.fmt = c ? LVCFMT_RIGHT : LVCFMT_LEFT;
            SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
        }
        if (!(style & LVS_OWNERDATA))
            for (int i = 0; i < rows; ++i)
            {
                std::wstring name = L"P" + std::to_wstring(i);
                LVITEMW item{};
                item.mask = LVIF_TEXT | LVIF_PARAM;
                item.iItem = i;
                item.pszText = name.data();
                item.lParam = 100 + i;
                SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
                std::wstring north = std::to_wstring(i * 10);
                item.mask = LVIF_TEXT;
                item.iSubItem = 1;
                item.pszText = north.data();
                SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            }
        spy.hook = [this](UINT m, WPARAM, LPARAM l, bool* handled) -> LRESULT
        {
            if (m != WM_NOTIFY)
                return 0;
            auto* h = reinterpret_cast<NMHDR*>(l);
            if (h->code == LVN_ITEMCHANGING || h->code == LVN_ITEMCHANGED)
            {
                auto* nm = reinterpret_cast<NMLISTVIEW*>(l);
                if (nm->uChanged & LVIF_STATE)
                    changes.push_back(Change{h->code, nm->iItem, nm->uOldState, nm->uNewState});
                if (h->code == LVN_ITEMCHANGING && nm->iItem == refuseItem)
                {
                    *handled = true;
                    return TRUE;
                }
            }
            return 0;
        };
        spy.Clear();
    }
    UINT State(int i, UINT mask = 0xFFFF)
    {
        return static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(i), mask));
    }
    void SetState(int i, UINT state, UINT mask)
    {
        LVITEMW item{};
        item.state = state;
        item.stateMask = mask;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    POINT RowPoint(int i, int subitem = 0)
    {
        RECT r{};
        r.top = subitem;
        r.left = LVIR_BOUNDS;
        SendMessageW(list, subitem ? LVM_GETSUBITEMRECT : LVM_GETITEMRECT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&r));
        return POINT{(subitem ? r.left : r.left + 30) + 2, (r.top + r.bottom) / 2};
    }
    std::wstring Text(int i, int subitem)
    {
        wchar_t buffer[32] = {};
        LVITEMW item{};
        item.iSubItem = subitem;
        item.pszText = buffer;
        item.cchTextMax = 32;
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
};

constexpr UINT SF = LVIS_SELECTED | LVIS_FOCUSED;

TEST(ControlListView, ItemsColumnsAndTexts)
{
    ReportFixture f(0);
    EXPECT_EQ(SendMessageW(f.list, LVM_GETITEMCOUNT, 0, 0), 5);
    EXPECT_EQ(f.Text(3, 0), L"P3");
    EXPECT_EQ(f.Text(3, 1), L"30");
    EXPECT_EQ(f.Text(3, 2), L"");
    HWND header = reinterpret_cast<HWND>(SendMessageW(f.list, LVM_GETHEADER, 0, 0));
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 3);
    LVCOLUMNW col{};
    col.mask = LVCF_FMT | LVCF_WIDTH;
    ASSERT_TRUE(SendMessageW(f.list, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&col)));
    EXPECT_EQ(col.fmt, LVCFMT_RIGHT);
    EXPECT_EQ(col.cx, 60);
    SendMessageW(f.list, LVM_SETCOLUMNWIDTH, 2,
                 MAKELPARAM(static_cast<unsigned>(LVSCW_AUTOSIZE_USEHEADER), 0));
    EXPECT_EQ(SendMessageW(f.list, LVM_GETCOLUMNWIDTH, 2, 0), 200 - 120) << "the last column fills the width";
    // Deleting tells the parent before the item goes.
    f.spy.Clear();
    EXPECT_TRUE(SendMessageW(f.list, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(f.spy.events, (std::vector<SpyEvent>{Ntf(50, LVN_DELETEITEM)}));
    EXPECT_EQ(f.Text(0, 0), L"P1");
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    find.lParam = 103;
    EXPECT_EQ(SendMessageW(f.list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)),
              2);
}

TEST(ControlListView, SingleSelectionStateChangesAreAskedAndTold)
{
    ReportFixture f(LVS_SINGLESEL);
    f.SetState(1, SF, SF);
    f.SetState(3, SF, SF);
    EXPECT_EQ(f.State(1), 0u);
    EXPECT_EQ(f.State(3), SF);
    EXPECT_EQ(f.changes, (std::vector<Change>{{LVN_ITEMCHANGING, 1, 0, SF},
                                              {LVN_ITEMCHANGED, 1, 0, SF},
                                              {LVN_ITEMCHANGING, 1, SF, LVIS_FOCUSED},
                                              {LVN_ITEMCHANGED, 1, SF, LVIS_FOCUSED},
                                              {LVN_ITEMCHANGING, 1, LVIS_FOCUSED, 0},
                                              {LVN_ITEMCHANGED, 1, LVIS_FOCUSED, 0},
                                              {LVN_ITEMCHANGING, 3, 0, SF},
                                              {LVN_ITEMCHANGED, 3, 0, SF}}));
    EXPECT_EQ(SendMessageW(f.list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(f.list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 3);
    EXPECT_EQ(SendMessageW(f.list, LVM_GETNEXTITEM, 3, LVNI_SELECTED), -1);
    // A refused change leaves the state as it was.
    f.refuseItem = 2;
    f.changes.clear();
    f.SetState(2, SF, SF);
    EXPECT_EQ(f.State(2), 0u);
    EXPECT_EQ(f.State(3), 0u) << "the others were cleared before the refused item was asked";
}

TEST(ControlListView, ClicksSelectThenNotify)
{
    ReportFixture f(LVS_SINGLESEL);
    POINT p = f.RowPoint(2);
    std::vector<UINT> codes;
    int clickedItem = -2;
    auto inner = f.spy.hook;
    f.spy.hook = [&](UINT m, WPARAM w, LPARAM l, bool* handled) -> LRESULT
    {
        if (m == WM_NOTIFY)
        {
            auto* h = reinterpret_cast<NMHDR*>(l);
            codes.push_back(h->code);
            if (h->code == NM_CLICK || h->code == NM_DBLCLK)
                clickedItem = reinterpret_cast<NMITEMACTIVATE*>(l)->iItem;
        }
        return inner(m, w, l, handled);
    };
    ClickAt(f.list, p.x, p.y);
    EXPECT_EQ(f.State(2), SF);
    EXPECT_EQ(clickedItem, 2);
    EXPECT_EQ(codes, (std::vector<UINT>{NM_SETFOCUS, LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK}));
    codes.clear();
    ClickAt(f.list, p.x, 195); // below the rows: nothing selected
    EXPECT_EQ(f.State(2), LVIS_FOCUSED);
    EXPECT_EQ(clickedItem, -1);
    LVHITTESTINFO hit{};
    hit.pt = f.RowPoint(4, 1);
    EXPECT_EQ(SendMessageW(f.list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 4);
    EXPECT_EQ(hit.iSubItem, 1);
    EXPECT_EQ(hit.flags, LVHT_ONITEMLABEL);
}

TEST(ControlListView, KeysMoveTheSelectionAndEnterReturns)
{
    ReportFixture f(LVS_SINGLESEL, 0, 30);
    SetFocus(f.list);
    f.SetState(0, SF, SF);
    f.spy.Clear();
    PressKey(f.list, VK_DOWN);
    PressKey(f.list, VK_DOWN);
    EXPECT_EQ(f.State(2), SF);
    PressKey(f.list, VK_END);
    EXPECT_EQ(f.State(29), SF);
    EXPECT_GT(SendMessageW(f.list, LVM_GETTOPINDEX, 0, 0), 0) << "the focused item was scrolled into view";
    f.spy.Clear();
    PressKey(f.list, VK_RETURN);
    EXPECT_EQ(f.spy.events, (std::vector<SpyEvent>{Ntf(50, LVN_KEYDOWN), Ntf(50, NM_RETURN)}));
    SendMessageW(f.list, LVM_ENSUREVISIBLE, 0, FALSE);
    EXPECT_EQ(SendMessageW(f.list, LVM_GETTOPINDEX, 0, 0), 0);
}

TEST(ControlListView, CheckBoxesAreStateImages)
{
    ReportFixture f(0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    EXPECT_EQ(f.State(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1)) << "unchecked";
    RECT r{};
    r.left = LVIR_BOUNDS;
    SendMessageW(f.list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    LVHITTESTINFO hit{};
    hit.pt = POINT{r.left + 4, (r.top + r.bottom) / 2};
    EXPECT_EQ(SendMessageW(f.list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
    ClickAt(f.list, hit.pt.x, hit.pt.y);
    EXPECT_EQ(f.State(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(f.State(1, LVIS_SELECTED), 0u) << "the check box click does not select";
    f.SetState(1, SF, SF);
    SetFocus(f.list);
    PressKey(f.list, VK_SPACE);
    EXPECT_EQ(f.State(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(f.changes.back(),
              (Change{LVN_ITEMCHANGED, 1, SF | INDEXTOSTATEIMAGEMASK(2), SF | INDEXTOSTATEIMAGEMASK(1)}));
}

TEST(ControlListView, OwnerDataAsksForTextsAndKeepsSelection)
{
    ReportFixture f(LVS_OWNERDATA | LVS_SINGLESEL);
    int asked = 0;
    auto inner = f.spy.hook;
    f.spy.hook = [&](UINT m, WPARAM w, LPARAM l, bool* handled) -> LRESULT
    {
        if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == LVN_GETDISPINFOW)
        {
            auto* di = reinterpret_cast<NMLVDISPINFOW*>(l);
            ++asked;
            if (di->item.mask & LVIF_TEXT)
                swprintf(di->item.pszText, static_cast<size_t>(di->item.cchTextMax), L"row %d/%d",
                         di->item.iItem, di->item.iSubItem);
            return 0;
        }
        return inner(m, w, l, handled);
    };
    SendMessageW(f.list, LVM_SETITEMCOUNT, 1000, 0);
    EXPECT_EQ(SendMessageW(f.list, LVM_GETITEMCOUNT, 0, 0), 1000);
    EXPECT_EQ(f.Text(777, 2), L"row 777/2");
    EXPECT_EQ(asked, 1);
    f.SetState(500, SF, SF);
    EXPECT_EQ(f.State(500), SF);
    f.SetState(501, SF, SF);
    EXPECT_EQ(f.State(500), 0u);
    EXPECT_EQ(SendMessageW(f.list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 501);
    // Painting asks only for what is on screen.
    asked = 0;
    InvalidateRect(f.list, nullptr, TRUE);
    UpdateWindow(f.list);
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, 100);
}

TEST(ControlListView, OwnerDrawFixedMeasuresOnceAndDrawsRows)
{
    ReportFixture f(LVS_OWNERDRAWFIXED, 0, 3);
    UpdateWindow(f.list);
    auto measured = f.spy.Of(WM_MEASUREITEM);
    EXPECT_TRUE(measured.empty()) << "measured once, when the first row was placed";
    EXPECT_EQ(f.spy.Of(WM_DRAWITEM),
              (std::vector<SpyEvent>{{WM_DRAWITEM, 50, 0}, {WM_DRAWITEM, 50, 1}, {WM_DRAWITEM, 50, 2}}));
    RECT r{};
    r.left = LVIR_BOUNDS;
    SendMessageW(f.list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.bottom - r.top, 20) << "the parent's measure";
}

TEST(ControlListView, HeaderNotificationsReachTheParent)
{
    ReportFixture f(0);
    HWND header = reinterpret_cast<HWND>(SendMessageW(f.list, LVM_GETHEADER, 0, 0));
    RECT item{};
    SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    ClickAt(header, item.left + 10, 3);
    EXPECT_EQ(f.spy.events, (std::vector<SpyEvent>{Ntf(0, HDN_ITEMCLICKW), Ntf(50, LVN_COLUMNCLICK)}));
    f.spy.Clear();
    // Dragging the divider between columns 0 and 1 resizes column 0.
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 3));
    SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(80, 3));
    EXPECT_EQ(SendMessageW(f.list, LVM_GETCOLUMNWIDTH, 0, 0), 80);
    EXPECT_EQ(f.spy.events, (std::vector<SpyEvent>{Ntf(0, HDN_BEGINTRACKW), Ntf(0, HDN_ENDTRACKW),
                                                   Ntf(0, HDN_ITEMCHANGINGW), Ntf(0, HDN_ITEMCHANGEDW)}));
}
} // namespace
