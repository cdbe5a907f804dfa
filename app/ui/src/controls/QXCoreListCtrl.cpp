#include <algorithm>
#include <platform/Gdi.h>
#include <platform/GdiText.h>
#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <platform/controls/CommonControls.h>
#include <platform/controls/ScrollBar.h>
#include <ui/controls/QXCoreListCtrl.h>
#include <ui/core/GestureSupport.h>

BEGIN_MESSAGE_MAP(QXCoreListCtrl, CListCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_VSCROLL()
ON_WM_ERASEBKGND()
ON_NOTIFY_REFLECT_EX(NM_CLICK, &QXCoreListCtrl::OnClick)
ON_NOTIFY_REFLECT_EX(NM_DBLCLK, &QXCoreListCtrl::OnDblClk)
ON_NOTIFY_REFLECT_EX(NM_RETURN, &QXCoreListCtrl::OnReturn)
ON_NOTIFY_REFLECT(static_cast<UINT>(-50), &QXCoreListCtrl::OnReflectedNotify50)
END_MESSAGE_MAP()

namespace
{
constexpr UINT kGestureMessage = 0x0119;
constexpr UINT kRepaintMessage = 0x402;
} // namespace

QXCoreListCtrl::QXCoreListCtrl()
{
    m_itemState.mask = LVIF_STATE;
}

// The clip region belongs to the window, which deletes it.
QXCoreListCtrl::~QXCoreListCtrl() = default;

COLORREF QXCoreListCtrl::GetPaletteColor(int)
{
    return 0xFFFFFF;
}

// ---- Helpers ----
void QXCoreListCtrl::PrepareStateItem(int kind)
{
    m_itemState = LVITEMW{};
    m_itemState.mask = LVIF_STATE;
    if (kind == 0)
        m_itemState.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    else if (kind == 1)
    {
        m_itemState.state = LVIS_SELECTED | LVIS_FOCUSED;
        m_itemState.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    }
    else
    {
        m_itemState.state = LVIS_FOCUSED;
        m_itemState.stateMask = LVIS_FOCUSED;
    }
}

bool QXCoreListCtrl::ReportView() const
{
    return (GetStyle() & LVS_TYPEMASK) == LVS_REPORT;
}

int QXCoreListCtrl::CellToRow(int cell)
{
    if (!GridMode())
        return cell;
    int row = 0, column = 0;
    SetGridCell(cell, FALSE, &row, &column);
    return row;
}

int QXCoreListCtrl::HeaderCount()
{
    const HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (header == nullptr)
        return 0;
    return static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

int QXCoreListCtrl::RowHeightOf(int row)
{
    RECT rc{};
    rc.left = LVIR_BOUNDS;
    if (!SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc)))
        return 0;
    return rc.bottom - rc.top;
}

void QXCoreListCtrl::ScrollRows(int rows)
{
    const int height = RowHeightOf(std::max(0, GetTopIndex()));
    SendMessage(LVM_SCROLL, 0, static_cast<LPARAM>(rows * height));
}

void QXCoreListCtrl::Update(int row)
{
    SendMessage(LVM_UPDATE, static_cast<WPARAM>(row));
}

int QXCoreListCtrl::ItemNumber(int row) const
{
    if (!GridMode())
        return row;
    return m_nGridSelColumn == -1 ? -1 : m_nGridSelColumn + row * m_nGridColumns;
}

// ---- Selection ----
int QXCoreListCtrl::GetSelectedIndex(BOOL rawSelected)
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i)
    {
        if (rawSelected)
        {
            LVITEMW item{};
            item.mask = LVIF_STATE | LVIF_IMAGE;
            item.iItem = i;
            item.stateMask = 0xFFFF;
            if (GetItem(&item) && (item.state & LVIS_SELECTED))
                return i;
        }
        else if (GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED) != 0)
            return ItemNumber(i);
    }
    return -1;
}

int QXCoreListCtrl::GetSelectedIndices(BOOL last, std::vector<int>* out)
{
    if (out)
        out->clear();
    if (GetSelectedCount() <= 0)
        return -1;
    int result = -1;
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
    {
        if (GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED) == 0)
            continue;
        const int mapped = ItemNumber(i);
        if (out)
            out->push_back(mapped);
        if (!last)
            return mapped;
        result = mapped;
    }
    return result;
}

int QXCoreListCtrl::SelectItem(int row, BOOL ensureVisible)
{
    if (row < 0)
        return 0;
    const int count = GetItemCount();
    if (row >= count)
        return count;
    const int topBefore = GetTopIndex();
    PrepareStateItem(1);
    SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&m_itemState));
    if (ensureVisible)
        EnsureVisible(row, FALSE);
    const int top = GetTopIndex();
    const int perPage = GetCountPerPage();
    if ((row >= top && row < top + perPage && top == topBefore) || m_bNoAutoSizeOnScroll)
        return perPage;
    AdjustAfterScroll(0, row);
    return perPage;
}

int QXCoreListCtrl::DeselectItem(int cell, BOOL ensureVisible)
{
    int row = cell;
    if (GridMode())
    {
        row = cell / m_nGridColumns;
        const int column = cell - row * m_nGridColumns;
        if ((row == m_nClickRow && column == m_nClickColumn) ||
            (row == m_nGridSelRow && column == m_nGridSelColumn))
            m_nClickRow = m_nClickColumn = m_nGridSelRow = m_nGridSelColumn = -1;
    }
    if (row < 0 || row >= GetItemCount())
        return 0;
    PrepareStateItem(0);
    SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&m_itemState));
    if (ensureVisible)
        EnsureVisible(row, FALSE);
    if (row >= GetTopIndex() + GetCountPerPage() && !m_bNoAutoSizeOnScroll)
        AdjustAfterScroll(0, row);
    return 1;
}

void QXCoreListCtrl::SelectAndShowItem(int cell)
{
    int row = cell;
    if (GridMode())
    {
        int column = 0;
        SetGridCell(cell, FALSE, &row, &column);
    }
    SelectItem(row, TRUE);
    int top = GetTopIndex();
    const int perPage = GetCountPerPage();
    bool adjusted = false;
    if (row >= top && row <= top + perPage - 2)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    else
    {
        EnsureVisible(row, FALSE);
        top = GetTopIndex();
        if (row >= top + perPage && !m_bNoAutoSizeOnScroll)
        {
            AdjustAfterScroll(0, row);
            adjusted = true;
        }
    }
    m_nLastTopIndex = GetTopIndex();
    if (GridMode() && !adjusted)
        Update(row);
}

void QXCoreListCtrl::SetAllSelected(BOOL select)
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i)
    {
        const UINT state = GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
        if (select && state == 0)
        {
            PrepareStateItem(1);
            SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&m_itemState));
        }
        else if (!select && (state & LVIS_SELECTED))
        {
            PrepareStateItem(0);
            SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&m_itemState));
        }
    }
    if (!select && m_nListMode == 1)
        m_nClickRow = m_nClickColumn = m_nGridSelRow = m_nGridSelColumn = -1;
}

int QXCoreListCtrl::RedrawItem(int cell, BOOL select, BOOL ensureVisible, BOOL noScroll)
{
    int row = cell;
    if (GridMode())
    {
        int column = 0;
        SetGridCell(cell, FALSE, &row, &column);
    }
    if (row < 0 || row >= GetItemCount())
        return 0;
    Update(row);
    if (select)
        return SelectItem(row, ensureVisible);
    if (noScroll)
        return 0;
    const int top = GetTopIndex();
    const int perPage = GetCountPerPage();
    if (row < top && perPage >= 2 && top >= perPage)
    {
        EnsureVisible(row, FALSE);
        if (!m_bNoAutoSizeOnScroll)
            AdjustAfterScroll(0, row);
    }
    else if (row >= top + perPage && !m_bNoAutoSizeOnScroll)
        AdjustAfterScroll(0, row);
    return 0;
}

void QXCoreListCtrl::RedrawItemLater(int item)
{
    m_nPendingItem = item;
    if (CellModes())
        Update(item);
}

void QXCoreListCtrl::RedrawPendingItem()
{
    const int item = m_nPendingItem;
    m_nPendingItem = -1;
    if (CellModes())
        Update(item);
}

// ---- Cells ----
void QXCoreListCtrl::SetGridColumns(int n)
{
    m_nGridColumnsCopy = n;
    for (int i = 0; i < n; ++i)
        InsertColumn(i, L"", LVCFMT_CENTER);
    m_nGridColumns = n;
}

void QXCoreListCtrl::SetSelectableColumn(int column)
{
    if (column < HeaderCount())
    {
        m_nGridColumns = 0;
        m_nSelectableColumn = column;
    }
}

void QXCoreListCtrl::SetMarkedCellA(int row, int column)
{
    m_nMarkRowA = row;
    m_nMarkColumnA = column;
}

void QXCoreListCtrl::SetMarkedCellB(int row, int column)
{
    m_nMarkRowB = row;
    m_nMarkColumnB = column;
}

void QXCoreListCtrl::SetGridCell(int cell, BOOL clear, int* rowOut, int* columnOut)
{
    if (m_nGridColumns <= 0)
        return;
    const int row = cell / m_nGridColumns;
    const int column = cell - row * m_nGridColumns;
    if (rowOut)
        *rowOut = row;
    if (columnOut)
        *columnOut = column;
    if (!clear)
    {
        m_nClickRow = m_nGridSelRow = row;
        m_nClickColumn = m_nGridSelColumn = column;
    }
    else if ((row == m_nClickRow || row == m_nGridSelRow) &&
             (column == m_nClickColumn || column == m_nGridSelColumn))
        m_nClickRow = m_nClickColumn = m_nGridSelRow = m_nGridSelColumn = -1;
}

BOOL QXCoreListCtrl::IsPastGridEnd(int row, int column) const
{
    if (m_nGridColumns <= 0)
        return FALSE;
    return row > m_nLastGridRow || (row == m_nLastGridRow && column > m_nLastGridColumn);
}

BOOL QXCoreListCtrl::IsCellSelected(int row, int column) const
{
    if (m_nGridColumns > 0)
        return (row == m_nClickRow || row == m_nGridSelRow) &&
               (column == m_nClickColumn || column == m_nGridSelColumn);
    return row == m_nClickRow && column == m_nClickColumn && m_nClickColumn == m_nSelectableColumn;
}

BOOL QXCoreListCtrl::IsCellActive(int row, int column)
{
    if (row >= 0 && row < GetItemCount() && GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED) != 0)
        return TRUE;
    return column >= 0 && IsCellSelected(row, column);
}

int QXCoreListCtrl::HitTestCell(POINT point, int* column)
{
    if (column)
        *column = 0;
    if (!ReportView())
    {
        LVHITTESTINFO info{};
        info.pt = point;
        return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    }
    const int top = std::max(0, GetTopIndex());
    const int end = std::min(top + GetCountPerPage(), GetItemCount());
    const int columns = HeaderCount();
    for (int row = top; row < end; ++row)
    {
        if (GridMode() && row > m_nLastGridRow)
            break;
        RECT bounds{};
        bounds.left = LVIR_BOUNDS;
        if (!SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds)))
            continue;
        if (point.y < bounds.top || point.y >= bounds.bottom || point.x < bounds.left ||
            point.x >= bounds.right)
            continue;
        int left = bounds.left;
        for (int c = 0; c < columns; ++c)
        {
            const int width = GetColumnWidth(c);
            if (point.x >= left && point.x <= left + width)
            {
                if (m_nListMode == 1 && IsPastGridEnd(row, c))
                    return -1;
                if (column)
                    *column = c;
                return row;
            }
            left += width;
        }
    }
    return -1;
}

void QXCoreListCtrl::ResetColumns(BOOL)
{
    m_nGridColumns = 0;
    m_nFocusColumn = -1;
    m_nClickRow = m_nClickColumn = m_nGridSelRow = m_nGridSelColumn = -1;
    m_nSelectableColumn = -1;
    for (int c = HeaderCount() - 1; c >= 0; --c)
        DeleteColumn(c);
    m_bColumnsSized = 0;
}

// ---- Keys and reports ----
BOOL QXCoreListCtrl::MoveFocusColumn(UINT key)
{
    const int column = key == static_cast<UINT>(VK_LEFT) ? m_nClickColumn - 1 : m_nClickColumn + 1;
    if (column < 0 || column >= HeaderCount())
        return FALSE;
    m_nFocusColumn = column;
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds));
    const int x = GetColumnsWidth(column) + bounds.left;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (x < 0 || x + GetColumnWidth(column) > client.right)
        SendMessage(LVM_SCROLL, static_cast<WPARAM>(x), 0);
    return TRUE;
}

void QXCoreListCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (CellModes())
    {
        if ((key == static_cast<UINT>(VK_LEFT) || key == static_cast<UINT>(VK_RIGHT)) && m_nListMode >= 2)
        {
            const int row = GetSelectedIndex(TRUE);
            if (row >= 0)
            {
                m_nClickRow = row;
                m_nClickColumn = m_nFocusColumn;
                if (MoveFocusColumn(key))
                {
                    m_nClickColumn = m_nFocusColumn;
                    Update(row);
                    return;
                }
            }
        }
        else if (key == static_cast<UINT>(VK_RETURN))
        {
            const int row = GetSelectedIndex(TRUE);
            if (row >= 0)
            {
                m_nClickRow = row;
                m_nClickColumn = m_nListMode >= 2 ? m_nFocusColumn
                                 : GridMode()     ? m_nGridSelColumn
                                                  : m_nSelectableColumn;
                Update(row);
            }
        }
    }
    CListCtrl::OnKeyDown(key, repeat, flags);
}

void QXCoreListCtrl::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    if (CellModes() && key == static_cast<UINT>(VK_RETURN))
    {
        const int row = GetSelectedIndex(TRUE);
        if (row >= 0)
        {
            m_nClickRow = m_nClickColumn = -1;
            Update(row);
        }
    }
    int noted = -1;
    const bool vertical = key == static_cast<UINT>(VK_UP) || key == static_cast<UINT>(VK_DOWN);
    if (vertical && ReportView() && m_nEqualColumns == 0)
        noted = GetSelectedIndices(FALSE, nullptr);
    CListCtrl::OnKeyUp(key, repeat, flags);
    if (m_bNoAutoSizeOnScroll)
        return;
    int type = -1;
    int item = -1;
    if (key == static_cast<UINT>(VK_PRIOR) || key == static_cast<UINT>(VK_NEXT) ||
        key == static_cast<UINT>(VK_END) || key == static_cast<UINT>(VK_HOME))
        type = 0;
    else if (key == static_cast<UINT>(VK_UP))
    {
        type = 1;
        item = noted;
    }
    else if (key == static_cast<UINT>(VK_DOWN))
    {
        type = 2;
        item = noted;
    }
    if (type < 0)
        return;
    m_bScrollTracking = 1;
    AdjustAfterScroll(type, item);
    m_bScrollTracking = 0;
}

void QXCoreListCtrl::OnLButtonDown(UINT flags, POINT point)
{
    if (CellModes())
    {
        m_nClickRow = m_nClickColumn = -1;
        int column = 0;
        const int row = HitTestCell(point, &column);
        if (row >= 0)
        {
            m_nClickRow = m_nGridSelRow = row;
            m_nClickColumn = m_nGridSelColumn = column;
            m_nFocusColumn = column;
            if (IsCellActive(row, column))
                Update(row);
        }
    }
    CListCtrl::OnLButtonDown(flags, point);
}

void QXCoreListCtrl::NotifyCellEvent(UINT message, int notifiedItem)
{
    CWnd* parent = GetParent();
    const bool unset = m_nClickRow == -1 || m_nClickColumn == -1 ||
                       (GridMode() && (m_nGridSelRow == -1 || m_nGridSelColumn == -1));
    if (unset)
    {
        if (message == WM_LIST_CELL_TAP && parent != nullptr)
            parent->SendMessage(WM_LIST_TAP_NO_CELL, reinterpret_cast<WPARAM>(m_hWnd), 0);
        return;
    }
    ListCellRecord record{m_nClickRow, m_nClickColumn, ItemNumber(m_nClickRow)};
    const bool modeAllows = m_nListMode >= 2 || m_nClickColumn == m_nSelectableColumn || GridMode();
    const int row = m_nClickRow;
    bool send = false;
    bool redraw = false;
    if (message == WM_LIST_CELL_RETURN)
        send = GetSelectedIndex(TRUE) == row && modeAllows;
    else
    {
        send = notifiedItem == row && modeAllows;
        redraw = send;
    }
    m_nClickRow = m_nClickColumn = -1;
    if (redraw)
        Update(row);
    if (send && parent != nullptr)
        parent->SendMessage(message, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&record));
}

BOOL QXCoreListCtrl::OnClick(NMHDR* header, LRESULT* result)
{
    if (CellModes())
        NotifyCellEvent(WM_LIST_CELL_TAP, reinterpret_cast<NMLISTVIEW*>(header)->iItem);
    *result = 0;
    return FALSE;
}

BOOL QXCoreListCtrl::OnDblClk(NMHDR* header, LRESULT* result)
{
    if (CellModes())
        NotifyCellEvent(WM_LIST_CELL_DOUBLE_TAP, reinterpret_cast<NMLISTVIEW*>(header)->iItem);
    *result = 0;
    return FALSE;
}

BOOL QXCoreListCtrl::OnReturn(NMHDR*, LRESULT* result)
{
    if (CellModes())
        NotifyCellEvent(WM_LIST_CELL_RETURN, -1);
    *result = 0;
    return FALSE;
}

void QXCoreListCtrl::OnReflectedNotify50(NMHDR*, LRESULT* result)
{
    *result = 1;
}

BOOL QXCoreListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    const HWND own = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (header != nullptr && own != nullptr && header->hwndFrom == own)
    {
        if (header->code == HDN_ITEMCHANGEDW || header->code == HDN_ITEMCHANGEDA)
            UpdateNarrowFlag(HeaderCount());
        else if ((header->code == HDN_BEGINTRACKW || header->code == HDN_BEGINTRACKA ||
                  header->code == HDN_DIVIDERDBLCLICKW || header->code == HDN_DIVIDERDBLCLICKA) &&
                 (m_nEqualColumns > 0 || CellModes()))
        {
            if (result)
                *result = 1;
            return TRUE;
        }
    }
    return CListCtrl::OnNotify(wParam, lParam, result);
}

LRESULT QXCoreListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kGestureMessage && m_bColorList && (wParam == GID_PAN || wParam == GID_SCROLL))
    {
        // Colour swatches stay where they are.
        GESTUREINFO info{};
        info.cbSize = sizeof(info);
        const auto handle = reinterpret_cast<HGESTUREINFO>(lParam);
        if (GetGestureInfoSafe(handle, &info))
        {
            ::CloseGestureInfoHandle(handle);
            return 0;
        }
    }
    if (message == kRepaintMessage && ReportView())
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return CListCtrl::DefWindowProc(message, wParam, lParam);
}

BOOL QXCoreListCtrl::OnEraseBkgnd(HDC dc)
{
    const int count = GetItemCount();
    const int top = GetTopIndex();
    const int perPage = GetCountPerPage();
    if (ReportView() && count >= perPage && count - top - 1 >= perPage && m_nEqualColumns <= 0 &&
        (GetStyle() & LVS_OWNERDATA) && m_bScrollTracking)
        return TRUE;
    return CListCtrl::OnEraseBkgnd(dc);
}

void QXCoreListCtrl::OnVScroll(UINT code, UINT position, CWnd* bar)
{
    Default();
    (void)position;
    (void)bar;
    if (ReportView() && code == SB_ENDSCROLL)
    {
        m_bScrollTracking = 1;
        if (!m_bNoAutoSizeOnScroll)
            AdjustAfterScroll(0, -2);
        m_bScrollTracking = 0;
    }
}

// ---- Scrolling ----
int QXCoreListCtrl::HandleScrollKey(const MSG* msg, BOOL noD, BOOL noLowerD, BOOL noU, BOOL noLowerU)
{
    if (msg == nullptr || msg->message != WM_KEYDOWN)
        return 1;
    const auto key = static_cast<int>(msg->wParam);
    const int top = GetTopIndex();
    const int count = GetItemCount();
    const int perPage = GetCountPerPage();
    if (m_bLineScrollKeys)
    {
        if (key == VK_DOWN && top >= 0 && count - top > perPage)
        {
            ScrollRows(1);
            return 0;
        }
        if (key == VK_UP && top >= 0)
        {
            if (top >= perPage)
            {
                ScrollRows(-1);
                return 0;
            }
            if (top > 0)
            {
                EnsureVisible(0, FALSE);
                return 0;
            }
        }
    }
    const bool pageDown = key == VK_NEXT || (key == 0x44 && !noD) || (key == 0x64 && !noLowerD);
    const bool pageUp = key == VK_PRIOR || (key == 0x55 && !noU) || (key == 0x75 && !noLowerU);
    if (pageDown)
    {
        if (top >= 0 && count - top > perPage)
        {
            ScrollRows(perPage - 1);
            return 0;
        }
        return 1;
    }
    if (pageUp)
    {
        if (top < 0 || top == 0)
            return 1;
        if (top >= perPage)
            ScrollRows(-(perPage - 1));
        else
            EnsureVisible(0, FALSE);
        return 0;
    }
    return 1;
}

void QXCoreListCtrl::ScrollToItem(int cell)
{
    int row = cell;
    if (GridMode())
    {
        int column = 0;
        SetGridCell(cell, FALSE, &row, &column);
    }
    const int t = row > 0 ? row - 1 : 0;
    EnsureVisible(t, FALSE);
    const int top = GetTopIndex();
    if (top != t)
        SendMessage(LVM_SCROLL, 0, static_cast<LPARAM>((t - top) * RowHeightOf(std::max(0, top))));
    if (row >= GetTopIndex() + GetCountPerPage() && !m_bNoAutoSizeOnScroll)
        AdjustAfterScroll(0, row);
}

void QXCoreListCtrl::ScrollCellIntoView(int row, int subItem)
{
    EnsureVisible(row, FALSE);
    const int top = GetTopIndex();
    if (top != row)
        SendMessage(LVM_SCROLL, 0, static_cast<LPARAM>((row - top) * RowHeightOf(std::max(0, top))));
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    for (int guard = 0; guard < 64; ++guard)
    {
        RECT rc{};
        rc.top = subItem;
        rc.left = LVIR_BOUNDS;
        if (!SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc)))
            return;
        const int x = rc.left;
        if (x >= 0 && x + GetColumnWidth(subItem) - 3 <= client.right)
            return;
        if (!SendMessage(LVM_SCROLL, static_cast<WPARAM>(x), 0))
            return;
    }
}

void QXCoreListCtrl::AlignTwoColumnView(int item)
{
    if (ReportView() || item == -1)
        return;
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    if (!SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&bounds)))
        return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int itemWidth = bounds.right - bounds.left;
    const int clientWidth = client.right - client.left;
    const int twice = 2 * itemWidth - clientWidth;
    if (itemWidth < clientWidth && bounds.left <= 0 && (twice < 0 ? -twice : twice) < 6)
    {
        const int index = GetTopIndex() - GetCountPerPage();
        if (index >= 0 && index < item)
            EnsureVisible(index, FALSE);
    }
}

void QXCoreListCtrl::ClipScrollBars(int kind, BOOL keepRegion)
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, w + (kind != 0 ? ::GetSystemMetrics(SM_CXVSCROLL) : 0),
                   h + (kind != 1 ? ::GetSystemMetrics(SM_CYVSCROLL) : 0), SWP_NOMOVE | SWP_NOZORDER);
    if (!keepRegion)
    {
        // The window owns a region it was given: taking it off frees it.
        ::SetWindowRgn(m_hWnd, nullptr, FALSE);
        m_hClipRgn = nullptr;
    }
    const int e = ::GetSystemMetrics(SM_CXEDGE);
    HRGN region = kind == 3   ? ::CreateRectRgn(0, 0, w - e, h - e)
                  : kind == 0 ? ::CreateRectRgn(0, 0, w, h - e)
                              : ::CreateRectRgn(0, 0, w - e, h);
    if (region != nullptr && ::SetWindowRgn(m_hWnd, region, TRUE))
        m_hClipRgn = region;
    else
    {
        if (region != nullptr)
            ::DeleteObject(region);
        m_hClipRgn = nullptr;
    }
}

void QXCoreListCtrl::RefreshOnScroll()
{
    const int top = GetTopIndex();
    if (top != -1 && top != m_nLastTopIndex)
    {
        AutoSizeColumns();
        m_nLastTopIndex = top;
    }
}

int QXCoreListCtrl::SetItemCount(int count, BOOL autoSize)
{
    const int result = static_cast<int>(SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(count), 0));
    if (autoSize)
        AutoSizeColumns();
    return result;
}

int QXCoreListCtrl::SetEqualColumns(int width, BOOL reserveScrollBar, BOOL noAutoSize)
{
    m_bNoAutoSizeOnScroll = noAutoSize;
    if (width == -1)
        width = m_nMinColumnWidth;
    if (width > m_nMinColumnWidth)
        m_nFixedColumnWidth = width;
    m_nEqualColumns = HeaderCount();
    if (reserveScrollBar)
        m_nScrollBarReserve = m_cyHScroll;
    UpdateNarrowFlag(HeaderCount());
    if (!noAutoSize)
        AutoSizeColumns();
    return m_nEqualColumns;
}

void QXCoreListCtrl::SetFirstColumnAlignment(int format)
{
    if (format == 1)
        m_nFirstColumnAlign = DT_RIGHT;
    else if (format == 2)
        m_nFirstColumnAlign = DT_CENTER;
    LVCOLUMNW column{};
    column.mask = LVCF_FMT;
    if (SendMessage(LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)))
    {
        column.fmt = LVCFMT_CENTER; // the title of the first column is always centred
        SendMessage(LVM_SETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    }
}

int QXCoreListCtrl::SetFixedHeight(int height, BOOL noFit)
{
    if (!noFit && m_bClipScrollBars && m_hWnd != nullptr)
        ClipScrollBars(3, TRUE);
    const int old = m_nFixedHeight;
    m_nFixedHeight = height;
    return old > height ? old - height : height - old;
}

int QXCoreListCtrl::ApplyFixedHeight(RECT& rc, BOOL hasHorzScroll, BOOL ownMetric, int* taken)
{
    if (taken)
        *taken = 0;
    if (m_nFixedHeight == 0)
        return 0;
    rc.bottom = rc.top + m_nFixedHeight;
    if (hasHorzScroll)
    {
        const int bar = ownMetric ? m_cyHScroll : ::GetSystemMetrics(SM_CYHSCROLL);
        rc.bottom -= bar;
        if (taken)
            *taken = bar;
    }
    return 1;
}

int QXCoreListCtrl::GetRowHeight()
{
    if (!(GetStyle() & LVS_OWNERDRAWFIXED))
        return 0;
    const bool empty = GetItemCount() == 0;
    if (empty)
        SendMessage(LVM_SETITEMCOUNT, 1, 0);
    const int height = RowHeightOf(0);
    if (empty)
        SendMessage(LVM_SETITEMCOUNT, 0, 0);
    return height;
}

int QXCoreListCtrl::GetColumnCount()
{
    return HeaderCount();
}

BOOL QXCoreListCtrl::GetColumnCount(int* count)
{
    const int n = HeaderCount();
    if (count)
        *count = n;
    return n != 0;
}

int QXCoreListCtrl::GetColumnsWidth(int n)
{
    int sum = 0;
    for (int c = 0; c < n; ++c)
        sum += GetColumnWidth(c);
    return sum;
}

void QXCoreListCtrl::UpdateNarrowFlag(int n)
{
    if (n <= 0)
    {
        m_bColumnsNarrow = 0;
        return;
    }
    RECT parent{};
    if (GetParent() != nullptr)
        ::GetClientRect(GetParent()->GetSafeHwnd(), &parent);
    m_bColumnsNarrow = GetColumnsWidth(n) < parent.right - parent.left;
}

void QXCoreListCtrl::SetRedrawAndRepaint(BOOL redraw)
{
    SendMessage(WM_SETREDRAW, static_cast<WPARAM>(redraw));
    if (redraw)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void QXCoreListCtrl::LockRedraw(BOOL unlock)
{
    if (!unlock)
    {
        if (m_nRedrawLock++ <= 0)
            SendMessage(WM_SETREDRAW, FALSE);
        return;
    }
    if (m_nRedrawLock-- <= 1)
    {
        SendMessage(WM_SETREDRAW, TRUE);
        m_nRedrawLock = 0;
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
}

// ---- Column sizing ----
void QXCoreListCtrl::AutoSizeColumns()
{
    AutoSizeColumns(0, -1);
}

int QXCoreListCtrl::PageTextWidth(int column)
{
    // Measured over the rows a page shows: a list of owner data may hold
    // tens of thousands of rows, and the widths follow what is on screen.
    const auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ old = font != nullptr ? ::SelectObject(dc, font) : nullptr;
    const int top = std::max(0, GetTopIndex());
    const int end = std::min(GetItemCount(), top + GetCountPerPage() + 1);
    int widest = 0;
    for (int row = top; row < end; ++row)
    {
        const CString text = GetItemText(row, column);
        SIZE size{};
        if (::GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size))
            widest = std::max(widest, static_cast<int>(size.cx));
    }
    if (old != nullptr)
        ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return widest + 12;
}

void QXCoreListCtrl::AutoSizeColumns(int type, int item)
{
    const int columns = HeaderCount();
    const int count = GetItemCount();
    const int top = GetTopIndex();
    const int perPage = GetCountPerPage();
    bool skip = !ReportView() || m_bColorList;
    if (!skip && (type == 1 || type == 2))
    {
        skip = m_nEqualColumns > 0 || count < perPage + 1;
        if (!skip && item != -1)
            skip = type == 1 ? (item - top >= 0 && item - top < perPage) : item <= top + perPage - 1;
    }
    if (!skip && m_bColumnsSized && m_nEqualColumns >= 1)
        skip = true; // equal columns are laid out once
    if (skip)
    {
        UpdateNarrowFlag(columns);
        return;
    }
    SCROLLINFO before{};
    before.cbSize = sizeof(before);
    before.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, SB_HORZ, &before);
    LockRedraw(FALSE);
    const bool ownerData = (GetStyle() & LVS_OWNERDATA) != 0;
    const auto probe = [this](int c)
    {
        wchar_t title[256] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = title;
        column.cchTextMax = 250;
        SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
        std::wstring text(title);
        text += L"ww";
        return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str()))) +
               3;
    };
    // The natural width of a column: its contents, and its title.
    const auto natural = [&](int c)
    {
        if (!ownerData)
        {
            SetColumnWidth(c, LVSCW_AUTOSIZE);
            const int a = GetColumnWidth(c);
            SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
            return std::max(a, GetColumnWidth(c));
        }
        wchar_t title[256] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = title;
        column.cchTextMax = 250;
        SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
        const int header =
            static_cast<int>(SendMessage(LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(title))) + 12;
        const int width = std::max(PageTextWidth(c), header);
        SetColumnWidth(c, width);
        return width;
    };
    if (!m_bColumnsSized)
    {
        m_bColumnsSized = 1;
        if (m_nEqualColumns > 0)
        {
            const int n = m_nEqualColumns;
            RECT client{};
            ::GetClientRect(m_hWnd, &client);
            int w = client.right - client.left;
            if (n > 1 && m_nListMode != 1)
                w -= m_nScrollBarReserve;
            const int c = m_nFixedColumnWidth == m_nMinColumnWidth ? w / n : m_nFixedColumnWidth;
            for (int i = 0; i < n - 1; ++i)
                SetColumnWidth(i, c);
            SetColumnWidth(n - 1, w - c * (n - 1));
        }
        else
            for (int c = 0; c < columns; ++c)
            {
                int width = natural(c);
                if (m_bHeaderWidthProbe)
                {
                    const int p = probe(c);
                    if (width < p && m_nMinColumnWidth < p)
                    {
                        SetColumnWidth(c, p);
                        width = p;
                    }
                }
                if (width < m_nMinColumnWidth)
                    SetColumnWidth(c, m_nMinColumnWidth);
            }
    }
    else if (m_nEqualColumns <= 0)
        for (int c = 0; c < columns; ++c)
        {
            natural(c);
            if (m_bHeaderWidthProbe)
            {
                const int p = probe(c);
                if (GetColumnWidth(c) < p && m_nMinColumnWidth < p)
                    SetColumnWidth(c, p);
            }
        }
    SCROLLINFO after{};
    after.cbSize = sizeof(after);
    after.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, SB_HORZ, &after);
    if (after.nPos != before.nPos && before.nPos <= before.nMax)
        ::SetScrollPos(m_hWnd, SB_HORZ, before.nPos, FALSE);
    LockRedraw(TRUE);
    UpdateNarrowFlag(columns);
}

void QXCoreListCtrl::AdjustAfterScroll(int type, int item)
{
    const bool dragEnd = item == -2;
    const int top = GetTopIndex();
    const int perPage = GetCountPerPage();
    if (item == -1 || item == -2)
    {
        item = -1;
        for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
            if (i >= top && i <= top + perPage)
                item = i;
    }
    int overhang = 0;
    if (item >= 0)
    {
        POINT position{};
        SendMessage(LVM_GETITEMPOSITION, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&position));
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        overhang = position.y + RowHeightOf(item) - (client.bottom - client.top) - m_cyHScroll;
    }
    AutoSizeColumns(type, item);
    if (item >= 0 && overhang > 0 && !(dragEnd && item == GetItemCount() - 1))
    {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE;
        if (::GetScrollInfo(m_hWnd, SB_HORZ, &info) && info.nMax > 0)
            EnsureVisible(item, FALSE);
    }
}
