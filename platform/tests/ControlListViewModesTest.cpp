// The list and icon views of the list view: where items are placed, what a
// tap hits, how keys move and how the view scrolls, and their pictures.
#include "ControlTestSupport.h"
#include "GdiTestSupport.h"

#include <platform/controls/ListView.h>

namespace
{
HWND MakeList(SpyParent& spy, DWORD view, int count, int width = 150, int height = 60)
{
    RegisterControlClasses();
    HWND list = spy.Create(WC_LISTVIEW, L"", view | LVS_SHOWSELALWAYS, 80, 0, 0, width, height);
    for (int i = 0; i < count; ++i)
    {
        std::wstring text = L"Job " + std::to_wstring(i);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = text.data();
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    return list;
}

RECT ItemRect(HWND list, int i, int code = LVIR_BOUNDS)
{
    RECT r{};
    r.left = code;
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    return r;
}

int Focused(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

int Hit(HWND list, POINT p, UINT* flags = nullptr)
{
    LVHITTESTINFO info{};
    info.pt = p;
    int i = static_cast<int>(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (flags)
        *flags = info.flags;
    return i;
}

TEST(ListViewModesTest, ListViewRunsDownColumnsAndScrollsByColumns)
{
    SpyParent spy;
    HWND list = MakeList(spy, LVS_LIST, 12);
    ASSERT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(50, 0)));
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 50);
    RECT first = ItemRect(list, 0);
    int rowHeight = first.bottom - first.top;
    int rows = 60 / rowHeight;
    ASSERT_GE(rows, 2);
    RECT nextColumn = ItemRect(list, rows);
    EXPECT_EQ(nextColumn.left, 50);
    EXPECT_EQ(nextColumn.top, 0);
    EXPECT_EQ(ItemRect(list, 1).top, rowHeight);
    EXPECT_EQ(Hit(list, POINT{60, rowHeight + 2}), rows + 1);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0), rows * 3);

    SetFocus(list);
    PressKey(list, VK_HOME);
    PressKey(list, VK_RIGHT);
    EXPECT_EQ(Focused(list), rows);
    PressKey(list, VK_DOWN);
    EXPECT_EQ(Focused(list), rows + 1);
    PressKey(list, VK_LEFT);
    EXPECT_EQ(Focused(list), 1);
    // Bringing the last item into view scrolls by whole columns.
    PressKey(list, VK_END);
    int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    EXPECT_EQ(top % rows, 0);
    RECT last = ItemRect(list, 11);
    EXPECT_GE(last.left, 0);
    EXPECT_LE(last.right, 150);
}

TEST(ListViewModesTest, IconViewPlacesCellsInRowsWithTheLabelBelow)
{
    SpyParent spy;
    HWND list = MakeList(spy, LVS_ICON, 7, 230, 200);
    RECT a = ItemRect(list, 0), b = ItemRect(list, 1), c = ItemRect(list, 3);
    int perRow = 230 / (a.right - a.left);
    ASSERT_EQ(perRow, 3);
    EXPECT_EQ(b.left, a.right);
    EXPECT_EQ(b.top, a.top);
    EXPECT_EQ(c.left, a.left);
    EXPECT_EQ(c.top, a.bottom);
    RECT icon = ItemRect(list, 1, LVIR_ICON), label = ItemRect(list, 1, LVIR_LABEL);
    EXPECT_LE(icon.bottom, label.top);
    UINT flags = 0;
    EXPECT_EQ(Hit(list, POINT{(icon.left + icon.right) / 2, icon.top + 2}, &flags), 1);
    EXPECT_EQ(flags, LVHT_ONITEMICON);
    EXPECT_EQ(Hit(list, POINT{(label.left + label.right) / 2, label.top + 2}, &flags), 1);
    EXPECT_EQ(flags, LVHT_ONITEMLABEL);
    EXPECT_EQ(Hit(list, POINT{225, 195}), -1); // past the last cell

    SetFocus(list);
    PressKey(list, VK_HOME);
    PressKey(list, VK_DOWN);
    EXPECT_EQ(Focused(list), 3);
    PressKey(list, VK_RIGHT);
    EXPECT_EQ(Focused(list), 4);
}

TEST(UiGolden, ListViewListAndIconViews)
{
    SpyParent spy;
    HWND list = MakeList(spy, LVS_LIST, 7, 150, 60);
    LVITEMW pick{0, 0, 0, LVIS_SELECTED, LVIS_SELECTED, nullptr, 0, 0, 0, 0};
    SendMessageW(list, LVM_SETITEMSTATE, 4, reinterpret_cast<LPARAM>(&pick));
    Canvas canvas(150, 60);
    SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), 0);
    ExpectMatchesGolden(canvas.bitmap(), "list_view_list");

    HWND icons = MakeList(spy, LVS_ICON, 4, 150, 120);
    HIMAGELIST large = ImageList_Create(32, 32, ILC_COLOR32, 1, 1);
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screen, 32, 32);
    ReleaseDC(nullptr, screen);
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, picture);
        RECT all{0, 0, 32, 32};
        HBRUSH brush = CreateSolidBrush(RGB(0, 120, 200));
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    ImageList_Add(large, picture, nullptr);
    DeleteObject(picture);
    SendMessageW(icons, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large));
    LVITEMW selected{0, 0, 0, LVIS_SELECTED, LVIS_SELECTED, nullptr, 0, 0, 0, 0};
    SendMessageW(icons, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));
    Canvas iconCanvas(150, 120);
    SendMessageW(icons, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(iconCanvas.dc()), 0);
    ExpectMatchesGolden(iconCanvas.bitmap(), "list_view_icons");
    DestroyWindow(icons);
    ImageList_Destroy(large);
}
} // namespace
