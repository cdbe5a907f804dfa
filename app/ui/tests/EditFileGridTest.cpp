// The file grid's cell editor: opened over a tapped cell, reporting the
// text (or nothing when cancelled) and the value to the screen.
#include "UiTestSupport.h"

#include <platform/controls/ListView.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/editfile/CEditFileGrid.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class GridScreen : public CSimpleDialog
{
public:
    GridScreen() : CSimpleDialog(3193, nullptr) { AddControlObject(1166, &grid); }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
        if (info != nullptr && info->hdr.code == LVN_ENDLABELEDITW)
        {
            texts.push_back(info->item.pszText != nullptr ? info->item.pszText : L"<cancelled>");
            values.push_back(*reinterpret_cast<const double*>(info->item.lParam));
            cells.push_back({info->item.iItem, info->item.iSubItem});
            return TRUE;
        }
        return CSimpleDialog::OnNotify(wParam, lParam, result);
    }
    CEditFileGrid grid;
    std::vector<std::wstring> texts;
    std::vector<double> values;
    std::vector<std::pair<int, int>> cells;
};

class EditFileGridTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        ASSERT_TRUE(harness_.OpenModeless(screen_, 3193));
        HWND list = screen_.grid.m_hWnd;
        const int widths[3] = {60, 4, 60};
        for (int c = 0; c < 3; ++c)
        {
            LVCOLUMNW column{};
            column.mask = LVCF_WIDTH | LVCF_TEXT;
            column.cx = widths[c];
            column.pszText = const_cast<LPWSTR>(L"C");
            ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c),
                           reinterpret_cast<LPARAM>(&column));
        }
        for (int r = 0; r < 2; ++r)
        {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = r;
            item.pszText = const_cast<LPWSTR>(r == 0 ? L"PT1" : L"PT2");
            ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    void TearDown() override
    {
        screen_.DestroyWindow();
        harness_.RunUntilIdle();
        UiResourcesTest::TearDown();
    }
    ScreenHarness harness_;
    GridScreen screen_;
};

TEST_F(EditFileGridTest, CellEditorReportsItsTextOnce)
{
    CEditFileGrid& grid = screen_.grid;
    CEditCell* editor = grid.BeginCellEdit(1, 0);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(grid.IsEditorOpen());
    EXPECT_EQ(editor->GetDlgCtrlID(), static_cast<int>(CEditCell::kControlId));
    EXPECT_EQ(harness_.Text(CEditCell::kControlId), L"PT2");
    EXPECT_EQ(editor->SendMessage(EM_GETLIMITTEXT), 256);
    editor->SetWindowText(L"PT20");
    // Tapping below the rows finishes the edit and opens none.
    EXPECT_EQ(grid.EditCell(-1, 0, FALSE, TRUE), 0);
    EXPECT_FALSE(grid.IsEditorOpen());
    harness_.RunUntilIdle();
    EXPECT_EQ(screen_.texts, std::vector<std::wstring>{L"PT20"});
    EXPECT_EQ(screen_.cells, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_DOUBLE_EQ(screen_.values[0], CEditCell::kUnsetValue);

    // A column of 4 pixels or less opens no editor.
    EXPECT_EQ(grid.BeginCellEdit(0, 1), nullptr);
    EXPECT_EQ(grid.BeginCellEdit(0, 7), nullptr);

    // A cancelled edit reports no text.
    editor = grid.BeginCellEdit(0, 0);
    ASSERT_NE(editor, nullptr);
    editor->m_bCancelled = true;
    screen_.GetDlgItem(1005)->SetFocus();
    harness_.RunUntilIdle();
    EXPECT_EQ(screen_.texts.back(), L"<cancelled>");
    EXPECT_FALSE(grid.IsEditorOpen());
}
} // namespace
