#pragma once
// The list behind most lists on the program's screens: a report-view list
// with rows of fixed height in one of four modes (plain list, button grid,
// cell list, cell list with inline icons). In the cell modes the tapped cell
// is tracked and reported to the parent (0x52C tap, 0x52D double tap, 0x52E
// Return, 0x52F a tap on no cell). Keys scroll by whole rows and pages, the
// columns follow their contents or share the width, and redrawing can be
// locked while the owner rebuilds the list.
#include <platform/controls/ListView.h>
#include <platform/framework/Controls.h>
#include <platform/framework/String.h>
#include <vector>

constexpr UINT WM_LIST_CELL_TAP = 0x52C;
constexpr UINT WM_LIST_CELL_DOUBLE_TAP = 0x52D;
constexpr UINT WM_LIST_CELL_RETURN = 0x52E;
constexpr UINT WM_LIST_TAP_NO_CELL = 0x52F;

// The cell a report is about; valid during the call only.
struct ListCellRecord
{
    int32_t row;
    int32_t column;
    int32_t item;
};

class QXCoreListCtrl : public CListCtrl
{
public:
    QXCoreListCtrl();
    ~QXCoreListCtrl() override;

    virtual COLORREF GetPaletteColor(int index);

    // ---- Selection ----
    int GetSelectedIndex(BOOL rawSelected);
    int GetSelectedIndices(BOOL last, std::vector<int>* out);
    int SelectItem(int row, BOOL ensureVisible);
    int DeselectItem(int cell, BOOL ensureVisible);
    void SelectAndShowItem(int cell);
    void SetAllSelected(BOOL select);
    int RedrawItem(int cell, BOOL select, BOOL ensureVisible, BOOL noScroll);
    void RedrawItemLater(int item);
    void RedrawPendingItem();

    // ---- Cells and modes ----
    void SetGridColumns(int n);
    void SetSelectableColumn(int column);
    void SetMarkedCellA(int row, int column);
    void SetMarkedCellB(int row, int column);
    void SetGridCell(int cell, BOOL clear, int* rowOut = nullptr, int* columnOut = nullptr);
    BOOL IsPastGridEnd(int row, int column) const;
    BOOL IsCellSelected(int row, int column) const;
    BOOL IsCellActive(int row, int column);
    int HitTestCell(POINT point, int* column);
    void SetOwnerValue(int value) { m_nOwnerValue = value; }
    void ResetColumns(BOOL withIcons);

    // ---- Scrolling and sizing ----
    int HandleScrollKey(const MSG* msg, BOOL noD, BOOL noLowerD, BOOL noU, BOOL noLowerU);
    void ScrollToItem(int cell);
    void ScrollCellIntoView(int row, int subItem);
    void AlignTwoColumnView(int item);
    void ClipScrollBars(int kind, BOOL keepRegion);
    void RefreshOnScroll();
    void AutoSizeColumns();
    int SetItemCount(int count, BOOL autoSize);
    int SetEqualColumns(int width, BOOL reserveScrollBar, BOOL noAutoSize);
    void SetFirstColumnAlignment(int format);
    int SetFixedHeight(int height, BOOL noFit);
    int ApplyFixedHeight(RECT& rc, BOOL hasHorzScroll, BOOL ownMetric, int* taken);
    int GetRowHeight();
    int GetColumnCount();
    BOOL GetColumnCount(int* count);
    int GetColumnsWidth(int n);
    void UpdateNarrowFlag(int n);
    void SetRedrawAndRepaint(BOOL redraw);
    void LockRedraw(BOOL unlock);

    // ---- Messages ----
    void OnLButtonDown(UINT flags, POINT point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnVScroll(UINT code, UINT position, CWnd* bar);
    BOOL OnEraseBkgnd(HDC dc);
    BOOL OnClick(NMHDR* header, LRESULT* result);
    BOOL OnDblClk(NMHDR* header, LRESULT* result);
    BOOL OnReturn(NMHDR* header, LRESULT* result);
    void OnReflectedNotify50(NMHDR* header, LRESULT* result);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int m_nAutoSelectMode = 0;
    int m_nLastTopIndex = -1;
    COLORREF* m_pPalette = nullptr;
    BOOL m_bSymbolBitmaps = 0;
    CString m_strDispText;
    int m_nVirtualCount = 0;
    int m_nOwnerValue = -1;
    BOOL m_bColorList = 0;
    BOOL m_bWholeTextKey = 0;
    BOOL m_bColumnSortStates = 0;
    LVITEMW m_itemState{};
    int m_nGridColumnsCopy = 0;
    int m_nMarkRowA = -1, m_nMarkRowB = -1, m_nMarkColumnA = -1, m_nMarkColumnB = -1;
    BOOL m_bGridLines = 1;
    int m_nRedrawLock = 0;
    BOOL m_bScrollTracking = 0;
    BOOL m_bColumnsSized = 0;
    int m_nFirstColumnAlign = 0;
    int m_nPendingItem = -1;
    BOOL m_bLineScrollKeys = 0;
    BOOL m_bHeaderWidthProbe = 0;
    COLORREF m_crInk = 0x000000;
    COLORREF m_crPaper = 0xFFFFFF;
    int m_nEqualColumns = 0;
    int m_nScrollBarReserve = 0;
    int m_nFixedColumnWidth = 1;
    int m_nMinColumnWidth = 1;
    int m_nIconMargin = 1;
    int m_nTextMargin = 1;
    BOOL m_bSuppressDraw = 0;
    BOOL m_bNoAutoSizeOnScroll = 0;
    BOOL m_bFrameSelection = 0;
    BOOL m_bClipScrollBars = 1;
    int m_nListMode = 0;
    BOOL m_bColumnsNarrow = 0;
    int m_nIconKeyLimit = 0;
    int m_nSelectableColumn = -1;
    int m_nGridColumns = 0;
    int m_nLastGridRow = -1, m_nLastGridColumn = -1;
    int m_nClickRow = -1, m_nClickColumn = -1;
    int m_nFocusColumn = 0;
    int m_nGridSelRow = -1, m_nGridSelColumn = -1;
    int m_nButtonInset = 1;
    int m_cyHScroll = 1, m_cxVScroll = 1;
    int m_nIconSize = 1;
    int m_nFixedHeight = 0;
    HRGN m_hClipRgn = nullptr;

protected:
    void PrepareStateItem(int kind);
    bool CellModes() const { return m_nListMode >= 1 && m_nListMode <= 3; }
    bool GridMode() const { return m_nListMode == 1 && m_nGridColumns > 0; }
    bool ReportView() const;
    int CellToRow(int cell);
    int HeaderCount();
    int RowHeightOf(int row);
    void ScrollRows(int rows);
    void Update(int row);
    int ItemNumber(int row) const;
    BOOL MoveFocusColumn(UINT key);
    void NotifyCellEvent(UINT message, int notifiedItem);
    void AutoSizeColumns(int type, int item);
    void AdjustAfterScroll(int type, int item);
    // The widest text of a column over the rows a page shows.
    int PageTextWidth(int column);

    DECLARE_MESSAGE_MAP()
};
