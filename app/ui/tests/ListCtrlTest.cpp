// The owner-drawn list: grid cells, cell reports to the parent, scroll keys
// by whole pages, equal columns, and columns sized to the rows shown.
#include "UiTestSupport.h"

#include <platform/harness/ScreenHarness.h>
#include <string>
#include <ui/controls/QXCoreListCtrl.h>
#include <ui/framework/CSimpleDialog.h>
#include <vector>

namespace
{
class ListScreen : public CSimpleDialog
{
public:
    ListScreen() : CSimpleDialog(3120, nullptr)
    {
        AddControlObject(1020, &list);
        AddControlObject(1021, &rows);
    }
    LRESULT PreviewMessage(UINT message, WPARAM, LPARAM lParam) override
    {
        if (message >= WM_LIST_CELL_TAP && message <= WM_LIST_TAP_NO_CELL)
        {
            const auto* record = reinterpret_cast<const ListCellRecord*>(lParam);
            reports.push_back({static_cast<int>(message), record ? record->row : -9,
                               record ? record->column : -9, record ? record->item : -9});
        }
        return 0;
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        if (info->hdr.code == LVN_GETDISPINFOW && (info->item.mask & LVIF_TEXT))
        {
            ++served;
            // Row 40 holds the one long text.
            const std::wstring text = info->item.iItem == 40 ? L"A much longer description of row forty"
                                                             : L"R" + std::to_wstring(info->item.iItem);
            wcsncpy(info->item.pszText, text.c_str(), static_cast<size_t>(info->item.cchTextMax - 1));
            info->item.pszText[info->item.cchTextMax - 1] = 0;
            return TRUE;
        }
        return CSimpleDialog::OnNotify(wParam, lParam, result);
    }
    struct Report
    {
        int message, row, column, item;
        bool operator==(const Report&) const = default;
    };
    QXCoreListCtrl list;
    QXCoreListCtrl rows;
    std::vector<Report> reports;
    long served = 0;
};

class ListCtrlTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        ASSERT_TRUE(harness.OpenModeless(screen, 3120));
        ASSERT_EQ(screen.list.m_hWnd, harness.Control(1020));
    }
    void TearDown() override
    {
        screen.DestroyWindow();
        harness.RunUntilIdle();
        UiResourcesTest::TearDown();
    }
    void Fill(int count, int columns)
    {
        for (int c = 0; c < columns; ++c)
            screen.list.InsertColumn(c, (L"C" + std::to_wstring(c)).c_str(), LVCFMT_LEFT, 40);
        for (int i = 0; i < count; ++i)
        {
            screen.list.InsertItem(i, (L"Row " + std::to_wstring(i)).c_str());
            for (int c = 1; c < columns; ++c)
                screen.list.SetItemText(i, c, L"x");
        }
    }
    ScreenHarness harness;
    ListScreen screen;
};

TEST_F(ListCtrlTest, GridCellsMapToItemNumbers)
{
    QXCoreListCtrl& list = screen.list;
    list.m_nListMode = 1;
    list.SetGridColumns(4);
    EXPECT_EQ(list.GetColumnCount(), 4);
    for (int i = 0; i < 3; ++i)
        list.InsertItem(i, L"");
    int row = 0, column = 0;
    list.SetGridCell(9, FALSE, &row, &column);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 1);
    list.SelectItem(2, FALSE);
    EXPECT_EQ(list.GetSelectedIndex(FALSE), 9);
    EXPECT_EQ(list.GetSelectedIndex(TRUE), 2);
    EXPECT_TRUE(list.IsCellSelected(2, 1));
    list.SetGridCell(9, TRUE);
    EXPECT_EQ(list.m_nClickRow, -1);
    EXPECT_EQ(list.GetSelectedIndex(FALSE), -1); // no grid cell selected

    list.m_nLastGridRow = 2;
    list.m_nLastGridColumn = 1;
    EXPECT_FALSE(list.IsPastGridEnd(2, 1));
    EXPECT_TRUE(list.IsPastGridEnd(2, 2));
    EXPECT_TRUE(list.IsPastGridEnd(3, 0));
    EXPECT_FALSE(list.IsPastGridEnd(1, 3));
}

TEST_F(ListCtrlTest, TapsAndReturnAreReportedByCell)
{
    QXCoreListCtrl& list = screen.list;
    Fill(3, 2);
    list.m_nListMode = 2;
    ASSERT_TRUE(harness.PickRow(1020, 1));
    harness.RunUntilIdle();
    ASSERT_FALSE(screen.reports.empty());
    EXPECT_EQ(screen.reports.back().message, static_cast<int>(WM_LIST_CELL_TAP));
    EXPECT_EQ(screen.reports.back().row, 1);
    EXPECT_EQ(list.m_nClickRow, -1); // reported once, then forgotten

    // A tap below the last row hits no cell; a double tap there says nothing.
    screen.reports.clear();
    RECT client{};
    ::GetClientRect(list.m_hWnd, &client);
    const LPARAM below = MAKELPARAM(client.right / 2, client.bottom - 2);
    ::SendMessageW(list.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, below);
    ::SendMessageW(list.m_hWnd, WM_LBUTTONUP, 0, below);
    harness.RunUntilIdle();
    ASSERT_EQ(screen.reports.size(), 1u);
    EXPECT_EQ(screen.reports[0], (ListScreen::Report{static_cast<int>(WM_LIST_TAP_NO_CELL), -9, -9, -9}));
    screen.reports.clear();
    ::SendMessageW(list.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, below);
    harness.RunUntilIdle();
    for (const auto& r : screen.reports)
        EXPECT_NE(r.message, static_cast<int>(WM_LIST_CELL_DOUBLE_TAP));
}

TEST_F(ListCtrlTest, ReturnWithoutAGridReportsOnlyTheSelectableColumn)
{
    QXCoreListCtrl& list = screen.list;
    Fill(3, 3);
    list.m_nListMode = 1;
    list.SetSelectableColumn(2);
    list.SelectItem(1, FALSE);
    // Straight to the list: the screen's own Enter handling is not under test.
    const auto pressReturn = [&]()
    {
        ::SendMessageW(list.m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
        ::SendMessageW(list.m_hWnd, WM_KEYUP, VK_RETURN, 0);
        harness.RunUntilIdle();
    };
    pressReturn();
    ASSERT_EQ(screen.reports.size(), 1u);
    EXPECT_EQ(screen.reports[0], (ListScreen::Report{static_cast<int>(WM_LIST_CELL_RETURN), 1, 2, 1}));
    screen.reports.clear();
    list.SetSelectableColumn(5); // no such column: refused
    EXPECT_EQ(list.m_nSelectableColumn, 2);
    list.m_nSelectableColumn = -1;
    pressReturn();
    EXPECT_TRUE(screen.reports.empty());
}

TEST_F(ListCtrlTest, PageKeysScrollByWholePagesLessOneRow)
{
    QXCoreListCtrl& list = screen.list;
    Fill(5, 1);
    const int perPage = list.GetCountPerPage();
    ASSERT_GT(perPage, 5);
    MSG key{list.m_hWnd, WM_KEYDOWN, VK_NEXT, 0, 0, {}};
    EXPECT_EQ(list.HandleScrollKey(&key, 0, 0, 0, 0), 1);
    EXPECT_EQ(list.GetTopIndex(), 0);
    for (int i = 5; i < 40; ++i)
        list.InsertItem(i, (L"Row " + std::to_wstring(i)).c_str());
    EXPECT_EQ(list.HandleScrollKey(&key, 0, 0, 0, 0), 0);
    EXPECT_EQ(list.GetTopIndex(), perPage - 1);
    key.wParam = 'D';
    EXPECT_EQ(list.HandleScrollKey(&key, 'D', 0, 0, 0), 1); // the letter turned off
    key.wParam = 'u';
    EXPECT_EQ(list.HandleScrollKey(&key, 0, 0, 0, 0), 0);
    EXPECT_EQ(list.GetTopIndex(), 0);
    EXPECT_EQ(list.HandleScrollKey(&key, 0, 0, 0, 0), 1); // already at the top

    list.ScrollToItem(10);
    EXPECT_EQ(list.GetTopIndex(), 9);
    list.ScrollToItem(0);
    EXPECT_EQ(list.GetTopIndex(), 0);
}

TEST_F(ListCtrlTest, EqualColumnsShareTheWidth)
{
    QXCoreListCtrl& list = screen.list;
    Fill(2, 3);
    RECT window{}, client{};
    ::GetWindowRect(list.m_hWnd, &window);
    ::GetClientRect(list.m_hWnd, &client);
    ::MoveWindow(list.m_hWnd, 4, 4, 100 + (window.right - window.left) - client.right, 120, TRUE);
    ::GetClientRect(list.m_hWnd, &client);
    ASSERT_EQ(client.right, 100);
    list.m_cyHScroll = 13;
    list.SetEqualColumns(-1, TRUE, FALSE);
    EXPECT_EQ(list.GetColumnWidth(0), 29);
    EXPECT_EQ(list.GetColumnWidth(1), 29);
    EXPECT_EQ(list.GetColumnWidth(2), 29);
    list.AutoSizeColumns(); // laid out once
    EXPECT_EQ(list.GetColumnWidth(2), 29);
}

TEST_F(ListCtrlTest, OwnerDataColumnsFollowTheRowsShown)
{
    QXCoreListCtrl& rows = screen.rows;
    rows.InsertColumn(0, L"Name", LVCFMT_LEFT, 20);
    rows.SetItemCount(50000, TRUE);
    const int narrow = rows.GetColumnWidth(0);
    EXPECT_LT(screen.served, 100); // only the page was asked for its texts
    rows.ScrollToItem(40);
    rows.AutoSizeColumns();
    EXPECT_GT(rows.GetColumnWidth(0), narrow);
}
} // namespace

namespace
{
TEST_F(ListCtrlTest, FixedHeightHidesTheScrollBarsOutsideTheRegion)
{
    QXCoreListCtrl& list = screen.list;
    Fill(3, 1);
    RECT client{};
    ::GetClientRect(list.m_hWnd, &client);
    EXPECT_EQ(list.SetFixedHeight(60, FALSE), 60);
    EXPECT_NE(list.m_hClipRgn, nullptr);
    RECT window{};
    ::GetWindowRect(list.m_hWnd, &window);
    EXPECT_EQ(window.right - window.left, client.right + ::GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(list.SetFixedHeight(50, TRUE), 10);
    RECT rc{0, 10, 100, 300};
    int taken = 0;
    list.m_cyHScroll = 7;
    list.ApplyFixedHeight(rc, TRUE, TRUE, &taken);
    EXPECT_EQ(rc.bottom, 10 + 50 - 7);
    EXPECT_EQ(taken, 7);
}
} // namespace
