// The list view control.
#include "ControlSupport.h"

#include <algorithm>
#include <platform/controls/Edit.h>
#include <platform/controls/ListView.h>
#include <platform/framework/DialogManager.h>
#include <vector>

namespace controls
{
namespace
{
constexpr int kCheckSize = 13;

struct ListViewItem
{
    std::vector<std::wstring> texts; // one per column (subitem)
    bool callbackText = false;
    int image = 0;
    UINT state = 0;
    LPARAM param = 0;
};

struct ListViewState
{
    HWND window = nullptr;
    HWND header = nullptr;
    std::vector<ListViewItem> items;
    std::vector<int> subitemOf;   // column -> subitem
    std::vector<int> formatOf;    // column -> LVCFMT_
    int ownerCount = 0;           // LVS_OWNERDATA
    std::vector<UINT> ownerState; // selection and focus of owner-data items
    DWORD exStyle = 0;
    int top = 0;
    int scrollX = 0;
    int listColumnWidth = 0; // LVS_LIST: 0 until set, then fixed
    int rowHeight = 0;
    int selectionMark = -1;
    UINT callbackMask = 0;
    HFONT font = nullptr;
    HIMAGELIST images[3] = {};
    COLORREF back = CLR_NONE;
    COLORREF textColour = CLR_DEFAULT;
    COLORREF textBack = CLR_DEFAULT;
    bool focused = false;

    DWORD ListStyle() const { return Style(window); }
    bool Report() const { return (ListStyle() & LVS_TYPEMASK) == LVS_REPORT; }
    bool ListMode() const { return (ListStyle() & LVS_TYPEMASK) == LVS_LIST; }
    bool IconMode() const { return (ListStyle() & LVS_TYPEMASK) == LVS_ICON; }
    // List view: items run down columns of equal width, the columns left
    // to right; `top` is the first item of the first column shown.
    int ListRows()
    {
        RECT rc{};
        GetClientRect(window, &rc);
        return std::max(1, static_cast<int>(rc.bottom) / std::max(1, RowHeight()));
    }
    int ListColumnWidth()
    {
        if (listColumnWidth > 0)
            return listColumnWidth;
        // As wide as the widest label with its image, within the window.
        int widest = 0;
        for (int i = 0; i < Count(); ++i)
            widest = std::max(widest, TextWidth(window, font, TextOf(i, 0)));
        int iw = 0, ih = 0;
        if (images[LVSIL_SMALL] && ImageList_GetIconSize(images[LVSIL_SMALL], &iw, &ih))
            widest += iw + 2;
        if (exStyle & LVS_EX_CHECKBOXES)
            widest += kCheckSize + 2;
        RECT rc{};
        GetClientRect(window, &rc);
        return std::clamp(widest + 12, 24, std::max(24, static_cast<int>(rc.right)));
    }
    // Icon view: cells of a fixed size left to right in rows; `top` is the
    // first item of the first row shown.
    SIZE IconCell()
    {
        int iw = 32, ih = 32;
        if (images[LVSIL_NORMAL])
            ImageList_GetIconSize(images[LVSIL_NORMAL], &iw, &ih);
        return SIZE{std::max(iw + 16, 72), ih + 6 + 2 * (LineHeight(window, font) + 1)};
    }
    int IconsPerRow()
    {
        RECT rc{};
        GetClientRect(window, &rc);
        return std::max(1, static_cast<int>(rc.right) / std::max(1, static_cast<int>(IconCell().cx)));
    }
    // The cell of an item in the list and icon views, in client coordinates.
    RECT ItemBox(int i)
    {
        if (ListMode())
        {
            int rows = ListRows(), w = ListColumnWidth(), h = RowHeight();
            int first = top - top % rows;
            int column = (i - first) / rows - ((i - first) < 0 && (i - first) % rows ? 1 : 0);
            int row = ((i % rows) + rows) % rows;
            int x = column * w;
            return RECT{x, row * h, x + w, (row + 1) * h};
        }
        SIZE cell = IconCell();
        int per = IconsPerRow();
        int first = top - top % per;
        int offset = i - first;
        int rowIndex = offset >= 0 ? offset / per : -((-offset + per - 1) / per);
        int column = ((i % per) + per) % per;
        int x = column * static_cast<int>(cell.cx), y = rowIndex * static_cast<int>(cell.cy);
        return RECT{x, y, x + static_cast<int>(cell.cx), y + static_cast<int>(cell.cy)};
    }
    bool OwnerData() const { return (ListStyle() & LVS_OWNERDATA) != 0; }
    int Count() const { return OwnerData() ? ownerCount : static_cast<int>(items.size()); }
    int Columns() const { return static_cast<int>(subitemOf.size()); }
    UINT StateOf(int i) const
    {
        if (i < 0 || i >= Count())
            return 0;
        return OwnerData() ? ownerState[static_cast<size_t>(i)] : items[static_cast<size_t>(i)].state;
    }
    void StoreState(int i, UINT state)
    {
        if (OwnerData())
            ownerState[static_cast<size_t>(i)] = state;
        else
            items[static_cast<size_t>(i)].state = state;
    }
    int HeaderHeight() const
    {
        if (!header || !Report() || (ListStyle() & LVS_NOCOLUMNHEADER))
            return 0;
        RECT r{};
        GetWindowRect(header, &r);
        return r.bottom - r.top;
    }
    int RowHeight()
    {
        if (rowHeight > 0)
            return rowHeight;
        rowHeight = LineHeight(window, font) + 2;
        int iw = 0, ih = 0;
        if (images[LVSIL_SMALL] && ImageList_GetIconSize(images[LVSIL_SMALL], &iw, &ih))
            rowHeight = std::max(rowHeight, ih + 1);
        if (exStyle & LVS_EX_CHECKBOXES)
            rowHeight = std::max(rowHeight, kCheckSize + 2);
        if ((ListStyle() & LVS_OWNERDRAWFIXED) && Report())
        {
            MEASUREITEMSTRUCT mis{};
            mis.CtlType = ODT_LISTVIEW;
            mis.CtlID = static_cast<UINT>(ControlId(window));
            mis.itemHeight = static_cast<UINT>(rowHeight);
            if (HWND parent = GetParent(window))
                SendMessageW(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
            if (mis.itemHeight > 0)
                rowHeight = static_cast<int>(mis.itemHeight);
        }
        return rowHeight;
    }
    int PerPage()
    {
        if (ListMode() || IconMode())
        {
            RECT rc{};
            GetClientRect(window, &rc);
            if (ListMode())
                return ListRows() * std::max(1, static_cast<int>(rc.right) / std::max(1, ListColumnWidth()));
            return IconsPerRow() *
                   std::max(1, static_cast<int>(rc.bottom) / std::max(1, static_cast<int>(IconCell().cy)));
        }
        RECT rc{};
        GetClientRect(window, &rc);
        return std::max(1, (rc.bottom - HeaderHeight()) / std::max(1, RowHeight()));
    }
    int ColumnWidth(int column) const
    {
        if (!Report())
        {
            RECT rc{};
            GetClientRect(window, &rc);
            return column == 0 ? rc.right : 0;
        }
        HDITEMW hd{};
        hd.mask = HDI_WIDTH;
        if (!header ||
            !SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&hd)))
            return 0;
        return hd.cxy;
    }
    // Columns left to right as the user sees them (the header keeps the
    // order); every column index once.
    std::vector<int> Order() const
    {
        std::vector<int> order(static_cast<size_t>(Columns()));
        for (int c = 0; c < Columns(); ++c)
            order[static_cast<size_t>(c)] = c;
        if (header && Columns() > 0)
            SendMessageW(header, HDM_GETORDERARRAY, static_cast<WPARAM>(Columns()),
                         reinterpret_cast<LPARAM>(order.data()));
        return order;
    }
    int PositionOf(int column) const
    {
        auto order = Order();
        auto at = std::find(order.begin(), order.end(), column);
        return at == order.end() ? column : static_cast<int>(at - order.begin());
    }
    int ColumnLeft(int column) const
    {
        int x = -scrollX;
        if (!Report())
            return x;
        for (int c : Order())
        {
            if (c == column)
                break;
            x += ColumnWidth(c);
        }
        return x;
    }
    int ColumnOfSubitem(int subitem) const
    {
        for (int c = 0; c < Columns(); ++c)
            if (subitemOf[static_cast<size_t>(c)] == subitem)
                return c;
        return subitem == 0 ? 0 : -1;
    }
    RECT RowRect(int i)
    {
        if (ListMode() || IconMode())
            return ItemBox(i);
        RECT rc{};
        GetClientRect(window, &rc);
        int h = RowHeight();
        int y = HeaderHeight() + (i - top) * h;
        int width = 0;
        for (int c = 0; c < Columns(); ++c)
            width += ColumnWidth(c);
        if (!Report() || Columns() == 0)
            width = rc.right;
        return RECT{-scrollX, y, -scrollX + width, y + h};
    }

    void Layout()
    {
        if (!header)
            return;
        RECT rc{};
        GetClientRect(window, &rc);
        bool shown = Report() && !(ListStyle() & LVS_NOCOLUMNHEADER);
        int h = shown ? LineHeight(window, font) + 6 : 0;
        int total = 0;
        for (int c = 0; c < Columns(); ++c)
            total += ColumnWidth(c);
        MoveWindow(header, -scrollX, 0, std::max(static_cast<int>(rc.right) + scrollX, total), h, TRUE);
        ShowWindow(header, shown ? SW_SHOWNA : SW_HIDE);
    }

    // Text of an item's subitem, asking the parent when the program keeps it.
    std::wstring TextOf(int i, int subitem)
    {
        if (i < 0 || i >= Count())
            return L"";
        bool callback = OwnerData();
        if (!OwnerData())
        {
            const ListViewItem& item = items[static_cast<size_t>(i)];
            if (subitem == 0 && item.callbackText)
                callback = true;
            else if (subitem < static_cast<int>(item.texts.size()))
                return item.texts[static_cast<size_t>(subitem)];
            else if (!callback)
                return L"";
        }
        wchar_t buffer[512] = {};
        NMLVDISPINFOW di{};
        di.item.mask = LVIF_TEXT;
        di.item.iItem = i;
        di.item.iSubItem = subitem;
        di.item.pszText = buffer;
        di.item.cchTextMax = 512;
        di.item.lParam = OwnerData() ? 0 : items[static_cast<size_t>(i)].param;
        NotifyParent(window, &di.hdr, LVN_GETDISPINFOW);
        if (!di.item.pszText || di.item.pszText == LPSTR_TEXTCALLBACKW)
            return L"";
        // The answer may point at the parent's own text instead of the buffer.
        std::wstring s;
        for (int k = 0; k < 511 && di.item.pszText[k]; ++k)
            s += di.item.pszText[k];
        return s;
    }
    int ImageOf(int i)
    {
        if (i < 0 || i >= Count())
            return -1;
        if (!OwnerData() && items[static_cast<size_t>(i)].image != I_IMAGECALLBACK)
            return items[static_cast<size_t>(i)].image;
        NMLVDISPINFOW di{};
        di.item.mask = LVIF_IMAGE;
        di.item.iItem = i;
        NotifyParent(window, &di.hdr, LVN_GETDISPINFOW);
        return di.item.iImage;
    }

    void InvalidateItem(int i)
    {
        RECT r = RowRect(i);
        RECT rc{};
        GetClientRect(window, &rc);
        r.left = 0;
        r.right = rc.right;
        InvalidateRect(window, &r, TRUE);
    }

    // Changes an item's state bits under mask, asking and telling the
    // parent. Returns false when refused or when nothing changed.
    bool ChangeState(int i, UINT state, UINT mask)
    {
        UINT old = StateOf(i);
        UINT wanted = (old & ~mask) | (state & mask);
        if (wanted == old)
            return false;
        NMLISTVIEW nm{};
        nm.iItem = i;
        nm.uNewState = wanted;
        nm.uOldState = old;
        nm.uChanged = LVIF_STATE;
        nm.lParam = OwnerData() ? 0 : items[static_cast<size_t>(i)].param;
        if (!OwnerData() && NotifyParent(window, &nm.hdr, LVN_ITEMCHANGING))
            return false;
        if (i >= Count())
            return false;
        StoreState(i, wanted);
        InvalidateItem(i);
        NMLISTVIEW done = nm;
        NotifyParent(window, &done.hdr, LVN_ITEMCHANGED);
        return true;
    }

    // The rules of selection and focus that hold whoever sets them.
    void SetState(int i, UINT state, UINT mask)
    {
        if (i < 0 || i >= Count())
            return;
        if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (ListStyle() & LVS_SINGLESEL))
            for (int k = 0; k < Count(); ++k)
                if (k != i && (StateOf(k) & LVIS_SELECTED))
                    ChangeState(k, 0, LVIS_SELECTED);
        if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
            for (int k = 0; k < Count(); ++k)
                if (k != i && (StateOf(k) & LVIS_FOCUSED))
                    ChangeState(k, 0, LVIS_FOCUSED);
        ChangeState(i, state, mask);
        if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED))
            selectionMark = i;
    }

    void SelectOnly(int i)
    {
        for (int k = 0; k < Count(); ++k)
            if (k != i && (StateOf(k) & (LVIS_SELECTED | LVIS_FOCUSED)))
                ChangeState(k, 0, (StateOf(k) & LVIS_SELECTED) | (i >= 0 ? LVIS_FOCUSED : 0));
        if (i >= 0)
            SetState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    void EnsureVisible(int i)
    {
        if (i < 0 || i >= Count())
            return;
        if (ListMode() || IconMode())
        {
            // These views scroll by whole columns (list) or rows (icons).
            int unit = ListMode() ? ListRows() : IconsPerRow();
            int shown = std::max(1, PerPage() / unit);
            int first = top / unit, wanted = i / unit;
            if (wanted < first)
                first = wanted;
            else if (wanted >= first + shown)
                first = wanted - shown + 1;
            top = first * unit;
            InvalidateRect(window, nullptr, TRUE);
            return;
        }
        int per = PerPage();
        if (i < top)
            top = i;
        else if (i >= top + per)
            top = i - per + 1;
        top = std::clamp(top, 0, std::max(0, Count() - 1));
        InvalidateRect(window, nullptr, TRUE);
    }

    // The icon part of an icon-view cell: the image centred at its top.
    RECT IconPart(const RECT& cell)
    {
        int iw = 32, ih = 32;
        if (images[LVSIL_NORMAL])
            ImageList_GetIconSize(images[LVSIL_NORMAL], &iw, &ih);
        int x = (cell.left + cell.right - iw) / 2;
        return RECT{x, cell.top + 2, x + iw, cell.top + 2 + ih};
    }

    int HitTestCells(POINT p, UINT* flags)
    {
        int unit = ListMode() ? ListRows() : IconsPerRow();
        int last = std::min(Count(), top + PerPage() + unit);
        for (int i = std::max(0, top); i < last; ++i)
        {
            RECT box = ItemBox(i);
            if (!PtInRect(&box, p))
                continue;
            if (IconMode())
            {
                RECT icon = IconPart(box);
                *flags = p.y < icon.bottom ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
                return i;
            }
            int inBox = p.x - box.left;
            int lead = 2;
            if ((exStyle & LVS_EX_CHECKBOXES) && inBox < lead + kCheckSize + 2)
                *flags = LVHT_ONITEMSTATEICON;
            else
            {
                int iconEnd = lead + ((exStyle & LVS_EX_CHECKBOXES) ? kCheckSize + 2 : 0);
                int iw = 0, ih = 0;
                if (images[LVSIL_SMALL] && ImageList_GetIconSize(images[LVSIL_SMALL], &iw, &ih))
                    iconEnd += iw + 2;
                *flags = inBox < iconEnd ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
            }
            return i;
        }
        *flags = LVHT_NOWHERE;
        return -1;
    }

    // One cell of the icon view: the large image, then the label centred
    // below it on up to two lines, highlighted when selected.
    void PaintIconCell(HDC dc, int i, const RECT& cell, bool selected)
    {
        RECT icon = IconPart(cell);
        int image = ImageOf(i);
        if (images[LVSIL_NORMAL] && image >= 0)
            ImageList_Draw(images[LVSIL_NORMAL], image, dc, icon.left, icon.top,
                           selected ? ILD_BLEND50 : ILD_TRANSPARENT);
        std::wstring text = TextOf(i, 0);
        RECT label{cell.left + 2, icon.bottom + 2, cell.right - 2, cell.bottom};
        RECT measure = label;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measure,
                  DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        int width = std::min(static_cast<int>(measure.right - measure.left),
                             static_cast<int>(label.right - label.left));
        int height = std::min(static_cast<int>(measure.bottom - measure.top),
                              static_cast<int>(label.bottom - label.top));
        RECT back{(label.left + label.right - width) / 2 - 1, label.top,
                  (label.left + label.right + width) / 2 + 1, label.top + height};
        if (selected)
        {
            FillRect(dc, &back, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        else
            SetTextColor(dc, textColour == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : textColour);
        RECT t{label.left, label.top, label.right, label.top + height};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &t,
                  DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (focused && (StateOf(i) & LVIS_FOCUSED))
            DrawFocusRect(dc, &back);
    }

    int HitTest(POINT p, UINT* flags, int* subitem)
    {
        RECT rc{};
        GetClientRect(window, &rc);
        *flags = LVHT_NOWHERE;
        if (subitem)
            *subitem = 0;
        if (p.y < HeaderHeight())
        {
            *flags = LVHT_ABOVE;
            return -1;
        }
        if (p.y >= rc.bottom)
        {
            *flags = LVHT_BELOW;
            return -1;
        }
        if (ListMode() || IconMode())
            return HitTestCells(p, flags);
        int i = top + (p.y - HeaderHeight()) / std::max(1, RowHeight());
        if (i < 0 || i >= Count())
            return -1;
        RECT row = RowRect(i);
        if (p.x < row.left || p.x >= row.right)
            return -1;
        int x = p.x - row.left;
        int column = 0;
        std::vector<int> order = Order();
        if (order.empty())
            order.push_back(0);
        for (int p = 0, left = 0; p < static_cast<int>(order.size()); ++p)
        {
            int c = order[static_cast<size_t>(p)];
            int w = ColumnWidth(c);
            if (x >= left && x < left + w)
            {
                column = c;
                break;
            }
            left += w;
        }
        if (subitem && column < Columns())
            *subitem = subitemOf[static_cast<size_t>(column)];
        int lead = 2;
        // The check box and icon sit at the start of the first column,
        // wherever the column order puts it.
        int inFirst = p.x - ColumnLeft(0);
        if (column == 0 && (exStyle & LVS_EX_CHECKBOXES) && inFirst < lead + kCheckSize + 2)
            *flags = LVHT_ONITEMSTATEICON;
        else
        {
            int iconEnd = lead + ((exStyle & LVS_EX_CHECKBOXES) ? kCheckSize + 2 : 0);
            int iw = 0, ih = 0;
            if (images[LVSIL_SMALL] && ImageList_GetIconSize(images[LVSIL_SMALL], &iw, &ih))
                iconEnd += iw + 2;
            *flags = column == 0 && inFirst < iconEnd ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
        }
        return i;
    }

    LRESULT Insert(const LVITEMW* in)
    {
        if (!in || OwnerData())
            return -1;
        ListViewItem item;
        item.texts.resize(1);
        if (in->mask & LVIF_TEXT)
        {
            if (in->pszText == LPSTR_TEXTCALLBACKW)
                item.callbackText = true;
            else if (in->pszText)
                item.texts[0] = in->pszText;
        }
        if (in->mask & LVIF_IMAGE)
            item.image = in->iImage;
        if (in->mask & LVIF_PARAM)
            item.param = in->lParam;
        if (in->mask & LVIF_STATE)
            item.state = in->state & in->stateMask & ~(LVIS_SELECTED | LVIS_FOCUSED);
        if ((exStyle & LVS_EX_CHECKBOXES) && !(item.state & LVIS_STATEIMAGEMASK))
            item.state |= INDEXTOSTATEIMAGEMASK(1);
        int index = std::clamp(in->iItem, 0, Count());
        DWORD sort = ListStyle() & (LVS_SORTASCENDING | LVS_SORTDESCENDING);
        if (sort && !item.callbackText)
        {
            index = 0;
            while (index < Count())
            {
                int order = CompareNoCase(item.texts[0], items[static_cast<size_t>(index)].texts[0]);
                if ((sort & LVS_SORTASCENDING) ? order < 0 : order > 0)
                    break;
                ++index;
            }
        }
        items.insert(items.begin() + index, item);
        if (selectionMark >= index)
            ++selectionMark;
        InvalidateRect(window, nullptr, TRUE);
        NMLISTVIEW nm{};
        nm.iItem = index;
        NotifyParent(window, &nm.hdr, LVN_INSERTITEM);
        // Selection and focus given at insertion go through the usual rules.
        if ((in->mask & LVIF_STATE) && (in->stateMask & (LVIS_SELECTED | LVIS_FOCUSED)))
            SetState(index, in->state, in->stateMask & (LVIS_SELECTED | LVIS_FOCUSED));
        return index;
    }

    bool SetItem(const LVITEMW* in)
    {
        if (!in || in->iItem < 0 || in->iItem >= Count())
            return false;
        int i = in->iItem;
        if (OwnerData())
        {
            if (in->mask & LVIF_STATE)
                SetState(i, in->state, in->stateMask);
            return true;
        }
        if (in->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM))
        {
            NMLISTVIEW nm{};
            nm.iItem = i;
            nm.iSubItem = in->iSubItem;
            nm.uChanged = in->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM);
            nm.lParam = items[static_cast<size_t>(i)].param;
            if (in->iSubItem == 0 && NotifyParent(window, &nm.hdr, LVN_ITEMCHANGING))
                return false;
            if (i >= Count())
                return false;
            ListViewItem& item = items[static_cast<size_t>(i)];
            if (in->mask & LVIF_TEXT)
            {
                size_t sub = static_cast<size_t>(std::max(0, in->iSubItem));
                if (item.texts.size() <= sub)
                    item.texts.resize(sub + 1);
                if (sub == 0)
                    item.callbackText = in->pszText == LPSTR_TEXTCALLBACKW;
                item.texts[sub] = in->pszText && in->pszText != LPSTR_TEXTCALLBACKW ? in->pszText : L"";
            }
            if (in->iSubItem == 0)
            {
                if (in->mask & LVIF_IMAGE)
                    item.image = in->iImage;
                if (in->mask & LVIF_PARAM)
                    item.param = in->lParam;
            }
            InvalidateItem(i);
            if (in->iSubItem == 0)
            {
                NMLISTVIEW done = nm;
                NotifyParent(window, &done.hdr, LVN_ITEMCHANGED);
            }
        }
        if ((in->mask & LVIF_STATE) && in->iSubItem == 0)
            SetState(i, in->state, in->stateMask);
        return true;
    }

    bool GetItem(LVITEMW* out)
    {
        if (!out || out->iItem < 0 || out->iItem >= Count())
            return false;
        int i = out->iItem;
        if (out->mask & LVIF_TEXT)
        {
            std::wstring s = TextOf(i, out->iSubItem);
            if (out->pszText && out->pszText != LPSTR_TEXTCALLBACKW && out->cchTextMax > 0)
                CopyText(s, static_cast<WPARAM>(out->cchTextMax), reinterpret_cast<LPARAM>(out->pszText));
        }
        if (out->mask & LVIF_IMAGE)
            out->iImage = ImageOf(i);
        if (out->mask & LVIF_PARAM)
            out->lParam = OwnerData() ? 0 : items[static_cast<size_t>(i)].param;
        if (out->mask & LVIF_STATE)
            out->state = StateOf(i) & out->stateMask;
        return true;
    }

    bool Delete(int i)
    {
        if (i < 0 || i >= Count())
            return false;
        NMLISTVIEW nm{};
        nm.iItem = i;
        nm.lParam = OwnerData() ? 0 : items[static_cast<size_t>(i)].param;
        NotifyParent(window, &nm.hdr, LVN_DELETEITEM);
        if (i >= Count())
            return false;
        if (OwnerData())
        {
            ownerState.erase(ownerState.begin() + i);
            --ownerCount;
        }
        else
            items.erase(items.begin() + i);
        if (selectionMark == i)
            selectionMark = -1;
        else if (selectionMark > i)
            --selectionMark;
        top = std::clamp(top, 0, std::max(0, Count() - 1));
        InvalidateRect(window, nullptr, TRUE);
        return true;
    }

    void DeleteAll()
    {
        NMLISTVIEW nm{};
        nm.iItem = -1;
        bool quiet = NotifyParent(window, &nm.hdr, LVN_DELETEALLITEMS) != 0;
        if (!quiet && !OwnerData())
            for (int i = 0; i < Count(); ++i)
            {
                NMLISTVIEW each{};
                each.iItem = i;
                each.lParam = items[static_cast<size_t>(i)].param;
                NotifyParent(window, &each.hdr, LVN_DELETEITEM);
            }
        items.clear();
        ownerCount = 0;
        ownerState.clear();
        top = 0;
        selectionMark = -1;
        InvalidateRect(window, nullptr, TRUE);
    }

    int NextItem(int start, UINT flags)
    {
        UINT want = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
        auto matches = [&](int i) { return (StateOf(i) & want) == want; };
        if (flags & LVNI_ABOVE)
        {
            for (int i = std::min(start, Count()) - 1; i >= 0; --i)
                if (matches(i))
                    return i;
            return -1;
        }
        for (int i = std::max(start + 1, 0); i < Count(); ++i)
            if (matches(i))
                return i;
        return -1;
    }

    int AutoWidth(int column, bool useHeader)
    {
        int width = 0;
        int sub = column < Columns() ? subitemOf[static_cast<size_t>(column)] : 0;
        for (int i = 0; i < Count(); ++i)
            width = std::max(width, TextWidth(window, font, TextOf(i, sub)));
        width += 12;
        if (column == 0)
        {
            if (exStyle & LVS_EX_CHECKBOXES)
                width += kCheckSize + 2;
            int iw = 0, ih = 0;
            if (images[LVSIL_SMALL] && ImageList_GetIconSize(images[LVSIL_SMALL], &iw, &ih))
                width += iw + 2;
        }
        if (useHeader)
        {
            wchar_t text[256] = {};
            HDITEMW hd{};
            hd.mask = HDI_TEXT;
            hd.pszText = text;
            hd.cchTextMax = 256;
            SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&hd));
            width = std::max(width, TextWidth(window, font, text) + 12);
            if (column == Columns() - 1)
            {
                // The last column takes what is left of the width.
                RECT rc{};
                GetClientRect(window, &rc);
                int left = ColumnLeft(column) + scrollX;
                width = std::max(width, static_cast<int>(rc.right) - left);
            }
        }
        return width;
    }

    void Paint(HDC dc)
    {
        RECT rc{};
        GetClientRect(window, &rc);
        HBRUSH backBrush = back == CLR_NONE ? GetSysColorBrush(COLOR_WINDOW) : CreateSolidBrush(back);
        FillRect(dc, &rc, backBrush);
        if (back != CLR_NONE)
            DeleteObject(backBrush);
        HGDIOBJ oldFont = SelectObject(dc, ControlFont(font));
        SetBkMode(dc, TRANSPARENT);
        int h = RowHeight();
        int columns = std::max(1, Report() ? Columns() : 1);
        std::vector<int> order = Report() ? Order() : std::vector<int>{};
        bool ownerDraw = (ListStyle() & LVS_OWNERDRAWFIXED) && Report();
        bool showSel = focused || (ListStyle() & LVS_SHOWSELALWAYS);
        for (int i = top; i < Count(); ++i)
        {
            RECT row = RowRect(i);
            if (row.top >= rc.bottom && !ListMode())
                break;
            if (ListMode() && row.left >= rc.right)
                break;
            UINT state = StateOf(i);
            bool selected = (state & LVIS_SELECTED) && showSel;
            if (IconMode())
            {
                PaintIconCell(dc, i, row, selected);
                continue;
            }
            if (ownerDraw)
            {
                DRAWITEMSTRUCT dis{};
                dis.CtlType = ODT_LISTVIEW;
                dis.CtlID = static_cast<UINT>(ControlId(window));
                dis.itemID = static_cast<UINT>(i);
                dis.itemAction = ODA_DRAWENTIRE;
                dis.itemState = ((state & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                                (focused && (state & LVIS_FOCUSED) ? ODS_FOCUS : 0) |
                                (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
                dis.hwndItem = window;
                dis.hDC = dc;
                dis.rcItem = row;
                dis.itemData = OwnerData() ? 0 : static_cast<ULONG_PTR>(items[static_cast<size_t>(i)].param);
                if (HWND parent = GetParent(window))
                    SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
                continue;
            }
            int x = row.left;
            for (int position = 0; position < columns; ++position)
            {
                int c = position < static_cast<int>(order.size()) ? order[static_cast<size_t>(position)]
                                                                  : position;
                int w = Report() && Columns() ? ColumnWidth(c) : row.right - row.left;
                RECT cell{x, row.top, x + w, row.bottom};
                x += w;
                int sub = c < Columns() ? subitemOf[static_cast<size_t>(c)] : 0;
                RECT text = cell;
                text.left += 2;
                if (c == 0)
                {
                    if (exStyle & LVS_EX_CHECKBOXES)
                    {
                        RECT box{text.left, row.top + (h - kCheckSize) / 2, text.left + kCheckSize,
                                 row.top + (h - kCheckSize) / 2 + kCheckSize};
                        bool checked = ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
                        DrawFrameControl(dc, &box, DFC_BUTTON,
                                         DFCS_BUTTONCHECK | (checked ? DFCS_CHECKED : 0));
                        text.left += kCheckSize + 2;
                    }
                    int iw = 0, ih = 0;
                    if (images[LVSIL_SMALL] && ImageList_GetIconSize(images[LVSIL_SMALL], &iw, &ih))
                    {
                        int image = ImageOf(i);
                        if (image >= 0)
                            ImageList_Draw(images[LVSIL_SMALL], image, dc, text.left, row.top + (h - ih) / 2,
                                           ILD_TRANSPARENT);
                        text.left += iw + 2;
                    }
                }
                bool highlight = selected && (c == 0 || (exStyle & LVS_EX_FULLROWSELECT));
                if (highlight)
                {
                    RECT hl = text;
                    if (c > 0)
                        hl.left = cell.left;
                    FillRect(dc, &hl, GetSysColorBrush(COLOR_HIGHLIGHT));
                    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                }
                else
                    SetTextColor(dc, textColour == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : textColour);
                int fmt = c < Columns() ? formatOf[static_cast<size_t>(c)] & LVCFMT_JUSTIFYMASK : LVCFMT_LEFT;
                std::wstring s = TextOf(i, sub);
                RECT t = text;
                t.right -= 2;
                DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &t,
                          DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                              (fmt == LVCFMT_RIGHT    ? DT_RIGHT
                               : fmt == LVCFMT_CENTER ? DT_CENTER
                                                      : DT_LEFT));
                if (exStyle & LVS_EX_GRIDLINES)
                    FrameRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
            }
            if (focused && (state & LVIS_FOCUSED))
            {
                RECT f = row;
                DrawFocusRect(dc, &f);
            }
        }
        SelectObject(dc, oldFont);
    }

    void Click(POINT p, WPARAM keys, bool doubleClick)
    {
        if (GetFocus() != window)
            SetFocus(window);
        UINT flags = 0;
        int sub = 0;
        int i = HitTest(p, &flags, &sub);
        if (!doubleClick)
        {
            if (i >= 0 && flags == LVHT_ONITEMSTATEICON && (exStyle & LVS_EX_CHECKBOXES))
            {
                UINT image = (StateOf(i) & LVIS_STATEIMAGEMASK) >> 12;
                SetState(i, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
            }
            else if (i < 0)
            {
                // A click on empty space clears the selection.
                for (int k = 0; k < Count(); ++k)
                    if (StateOf(k) & LVIS_SELECTED)
                        ChangeState(k, 0, LVIS_SELECTED);
            }
            else if (!(ListStyle() & LVS_SINGLESEL) && (keys & MK_CONTROL))
                SetState(i, (StateOf(i) & LVIS_SELECTED) ? LVIS_FOCUSED : LVIS_SELECTED | LVIS_FOCUSED,
                         LVIS_SELECTED | LVIS_FOCUSED);
            else if (!(ListStyle() & LVS_SINGLESEL) && (keys & MK_SHIFT) && selectionMark >= 0)
            {
                int a = std::min(selectionMark, i), b = std::max(selectionMark, i);
                int mark = selectionMark;
                for (int k = 0; k < Count(); ++k)
                    ChangeState(k, (k >= a && k <= b) ? LVIS_SELECTED : 0, LVIS_SELECTED);
                SetState(i, LVIS_FOCUSED, LVIS_FOCUSED);
                selectionMark = mark;
            }
            else
                SelectOnly(i);
            EnsureVisible(i);
        }
        NMITEMACTIVATE nm{};
        nm.iItem = i;
        nm.iSubItem = sub;
        nm.ptAction = p;
        nm.uKeyFlags = static_cast<UINT>(keys & (MK_SHIFT | MK_CONTROL));
        pendingClick = nm;
        if (doubleClick)
        {
            NotifyParent(window, &nm.hdr, NM_DBLCLK);
            if (i >= 0)
            {
                NMITEMACTIVATE act = nm;
                NotifyParent(window, &act.hdr, LVN_ITEMACTIVATE);
            }
            clickPending = false;
        }
        else
            clickPending = true;
    }

    NMITEMACTIVATE pendingClick{};
    bool clickPending = false;
    HWND editor = nullptr; // the in-place label editor while one is open
    int editItem = -1;
    bool editEnding = false;

    RECT LabelRectOf(int i)
    {
        RECT r{};
        r.left = LVIR_LABEL;
        SendMessageW(window, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return r;
    }

    // Opens the editor over the item's label after the parent agreed
    // (LVN_BEGINLABELEDIT answered 0). An editor already open ends first,
    // keeping its text.
    HWND BeginLabelEdit(int i)
    {
        if (editor)
            EndLabelEdit(false);
        if (i < 0 || i >= Count())
            return nullptr;
        if (GetFocus() != window)
            SetFocus(window);
        EnsureVisible(i);
        NMLVDISPINFOW begin{};
        begin.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
        begin.item.iItem = i;
        std::wstring text = TextOf(i, 0);
        begin.item.pszText = text.data();
        begin.item.cchTextMax = static_cast<int>(text.size()) + 1;
        begin.item.state = StateOf(i);
        begin.item.lParam = OwnerData() ? 0 : items[static_cast<size_t>(i)].param;
        RECT r = LabelRectOf(i);
        // The editor is made before the parent is asked, so the parent can
        // set it up (limit its text) through LVM_GETEDITCONTROL.
        editor = CreateWindowExW(0, WC_EDIT, text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, r.left,
                                 r.top, std::max(20, static_cast<int>(r.right - r.left)), r.bottom - r.top,
                                 window, nullptr, nullptr, nullptr);
        if (!editor)
            return nullptr;
        editItem = i;
        SendMessageW(editor, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetWindowLongPtrW(editor, GWLP_USERDATA,
                          SetWindowLongPtrW(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditorProc)));
        if (NotifyParent(window, &begin.hdr, LVN_BEGINLABELEDITW))
        {
            HWND gone = editor;
            editor = nullptr;
            editItem = -1;
            DestroyWindow(gone);
            return nullptr;
        }
        ShowWindow(editor, SW_SHOW);
        SetFocus(editor);
        SendMessageW(editor, EM_SETSEL, 0, -1);
        return editor;
    }

    // Ends the edit: the parent gets LVN_ENDLABELEDIT with the edited text
    // (null when the edit was cancelled) and answers non-zero to have the
    // item take it.
    void EndLabelEdit(bool cancel)
    {
        if (!editor || editEnding)
            return;
        editEnding = true;
        HWND edit = editor;
        int i = editItem;
        int length = GetWindowTextLengthW(edit);
        std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
        GetWindowTextW(edit, text.data(), static_cast<int>(text.size()));
        text.resize(std::wcslen(text.c_str()));
        NMLVDISPINFOW end{};
        end.item.mask = LVIF_TEXT;
        end.item.iItem = i;
        end.item.pszText = cancel ? nullptr : text.data();
        end.item.cchTextMax = cancel ? 0 : static_cast<int>(text.size()) + 1;
        bool takeFocus = GetFocus() == edit;
        LRESULT accept = NotifyParent(window, &end.hdr, LVN_ENDLABELEDITW);
        if (!cancel && accept && i >= 0 && i < Count() && !OwnerData())
        {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = i;
            item.pszText = text.data();
            SetItem(&item);
        }
        editor = nullptr;
        editItem = -1;
        DestroyWindow(edit);
        if (takeFocus)
            SetFocus(window);
        editEnding = false;
        InvalidateRect(window, nullptr, TRUE);
    }

    static LRESULT EditorProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto base = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWLP_USERDATA));
        auto* list = GetState<ListViewState>(GetParent(edit));
        switch (message)
        {
        case WM_GETDLGCODE:
            // Enter and Escape end the edit instead of reaching the dialog.
            return DLGC_WANTALLKEYS | CallWindowProcW(base, edit, message, wParam, lParam);
        case WM_KEYDOWN:
            if (list && (wParam == VK_RETURN || wParam == VK_ESCAPE))
            {
                list->EndLabelEdit(wParam == VK_ESCAPE);
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == L'\r' || wParam == 27)
                return 0;
            break;
        case WM_KILLFOCUS:
        {
            LRESULT result = CallWindowProcW(base, edit, message, wParam, lParam);
            if (list && list->editor == edit)
                list->EndLabelEdit(false);
            return result;
        }
        default:
            break;
        }
        return CallWindowProcW(base, edit, message, wParam, lParam);
    }

    void Key(WPARAM key)
    {
        NMLVKEYDOWN kd{};
        kd.wVKey = static_cast<WORD>(key);
        NotifyParent(window, &kd.hdr, LVN_KEYDOWN);
        if (!IsWindow(window))
            return;
        if (key == VK_RETURN)
        {
            NMHDR nm{};
            NotifyParent(window, &nm, NM_RETURN);
            return;
        }
        int current = NextItem(-1, LVNI_FOCUSED);
        if (key == VK_SPACE)
        {
            if (current >= 0 && (exStyle & LVS_EX_CHECKBOXES))
            {
                UINT image = (StateOf(current) & LVIS_STATEIMAGEMASK) >> 12;
                SetState(current, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
            }
            return;
        }
        if (Count() == 0)
            return;
        int to = current;
        switch (key)
        {
        case VK_UP:
            to = current < 0 ? 0 : current - (IconMode() ? IconsPerRow() : 1);
            break;
        case VK_DOWN:
            to = current < 0 ? 0 : current + (IconMode() ? IconsPerRow() : 1);
            break;
        case VK_LEFT:
        case VK_RIGHT:
        {
            // Across the columns of the list view, along the rows of icons.
            if (!ListMode() && !IconMode())
                return;
            int step = ListMode() ? ListRows() : 1;
            to = current < 0 ? 0 : current + (key == VK_LEFT ? -step : step);
            break;
        }
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = Count() - 1;
            break;
        case VK_PRIOR:
            to = current - PerPage() + 1;
            break;
        case VK_NEXT:
            to = current + PerPage() - 1;
            break;
        default:
            return;
        }
        to = std::clamp(to, 0, Count() - 1);
        if (to == current && (StateOf(to) & LVIS_SELECTED))
            return;
        SelectOnly(to);
        EnsureVisible(to);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
};

LRESULT ListViewState::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        header = CreateWindowExW(0, WC_HEADER, L"", WS_CHILD | HDS_BUTTONS, 0, 0, 10, 10, window, nullptr,
                                 nullptr, nullptr);
        if (!header)
            return -1;
        Layout();
        return 0;
    case WM_SIZE:
        Layout();
        return 0;
    case WM_STYLECHANGED:
        rowHeight = 0;
        Layout();
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_NOTIFY:
    {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        if (!nm || nm->hwndFrom != header)
            return 0;
        // The header's notifications go on to our parent as they are.
        HWND parent = GetParent(window);
        LRESULT answer = parent ? SendMessageW(parent, WM_NOTIFY, wParam, lParam) : 0;
        if (nm->code == HDN_ITEMCLICKW || nm->code == HDN_ITEMCLICKA)
        {
            auto* hn = reinterpret_cast<NMHEADERW*>(lParam);
            NMLISTVIEW lv{};
            lv.iItem = -1;
            lv.iSubItem = hn->iItem >= 0 && hn->iItem < Columns() ? subitemOf[static_cast<size_t>(hn->iItem)]
                                                                  : hn->iItem;
            if (!(ListStyle() & LVS_NOSORTHEADER))
                NotifyParent(window, &lv.hdr, LVN_COLUMNCLICK);
        }
        if (nm->code == HDN_ITEMCHANGEDW || nm->code == HDN_ITEMCHANGEDA)
        {
            Layout();
            InvalidateRect(window, nullptr, TRUE);
        }
        return answer;
    }
    case LVM_INSERTCOLUMNW:
    {
        auto* col = reinterpret_cast<const LVCOLUMNW*>(lParam);
        if (!col)
            return -1;
        int index = std::clamp(static_cast<int>(wParam), 0, Columns());
        HDITEMW hd{};
        hd.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
        hd.cxy = (col->mask & LVCF_WIDTH) ? col->cx : 50;
        hd.fmt = HDF_STRING | ((col->mask & LVCF_FMT) ? (col->fmt & LVCFMT_JUSTIFYMASK) : 0);
        hd.pszText = (col->mask & LVCF_TEXT) && col->pszText ? col->pszText : const_cast<wchar_t*>(L"");
        if (SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&hd)) <
            0)
            return -1;
        // The first column is always left-aligned.
        int fmt = index == 0 ? LVCFMT_LEFT : ((col->mask & LVCF_FMT) ? col->fmt : LVCFMT_LEFT);
        subitemOf.insert(subitemOf.begin() + index, (col->mask & LVCF_SUBITEM) ? col->iSubItem : index);
        formatOf.insert(formatOf.begin() + index, fmt);
        Layout();
        InvalidateRect(window, nullptr, TRUE);
        return index;
    }
    case LVM_SETCOLUMNW:
    {
        auto* col = reinterpret_cast<const LVCOLUMNW*>(lParam);
        int c = static_cast<int>(wParam);
        if (!col || c < 0 || c >= Columns())
            return FALSE;
        HDITEMW hd{};
        if (col->mask & LVCF_WIDTH)
        {
            hd.mask |= HDI_WIDTH;
            hd.cxy = col->cx;
        }
        if (col->mask & LVCF_TEXT)
        {
            hd.mask |= HDI_TEXT;
            hd.pszText = col->pszText ? col->pszText : const_cast<wchar_t*>(L"");
        }
        if (col->mask & LVCF_FMT)
        {
            hd.mask |= HDI_FORMAT;
            hd.fmt = HDF_STRING | (col->fmt & LVCFMT_JUSTIFYMASK);
            if (c > 0)
                formatOf[static_cast<size_t>(c)] = col->fmt;
        }
        if (col->mask & LVCF_SUBITEM)
            subitemOf[static_cast<size_t>(c)] = col->iSubItem;
        if (hd.mask)
            SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&hd));
        Layout();
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETCOLUMNW:
    {
        auto* col = reinterpret_cast<LVCOLUMNW*>(lParam);
        int c = static_cast<int>(wParam);
        if (!col || c < 0 || c >= Columns())
            return FALSE;
        HDITEMW hd{};
        hd.mask = HDI_WIDTH | ((col->mask & LVCF_TEXT) ? HDI_TEXT : 0);
        hd.pszText = col->pszText;
        hd.cchTextMax = col->cchTextMax;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&hd));
        if (col->mask & LVCF_WIDTH)
            col->cx = hd.cxy;
        if (col->mask & LVCF_FMT)
            col->fmt = formatOf[static_cast<size_t>(c)];
        if (col->mask & LVCF_SUBITEM)
            col->iSubItem = subitemOf[static_cast<size_t>(c)];
        if (col->mask & LVCF_ORDER)
            col->iOrder = PositionOf(c);
        return TRUE;
    }
    case LVM_DELETECOLUMN:
    {
        int c = static_cast<int>(wParam);
        if (c < 0 || c >= Columns())
            return FALSE;
        SendMessageW(header, HDM_DELETEITEM, static_cast<WPARAM>(c), 0);
        subitemOf.erase(subitemOf.begin() + c);
        formatOf.erase(formatOf.begin() + c);
        Layout();
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        if (ListMode())
            return wParam == 0 ? ListColumnWidth() : 0;
        return ColumnWidth(static_cast<int>(wParam));
    case LVM_SETCOLUMNWIDTH:
    {
        int c = static_cast<int>(wParam);
        if (ListMode() && c == 0)
        {
            // The width of every column of the list view; an automatic
            // width follows the labels again.
            int width = static_cast<int>(static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam))));
            listColumnWidth = width > 0 ? width : 0;
            InvalidateRect(window, nullptr, TRUE);
            return TRUE;
        }
        if (!Report())
            return c == 0 ? TRUE : FALSE;
        if (c < 0 || c >= Columns())
            return FALSE;
        int width = static_cast<int>(static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam))));
        if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
            width = AutoWidth(c, width == LVSCW_AUTOSIZE_USEHEADER);
        HDITEMW hd{};
        hd.mask = HDI_WIDTH;
        hd.cxy = std::max(0, width);
        SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&hd));
        Layout();
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(header);
    case LVM_INSERTITEMW:
        return Insert(reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_SETITEMW:
        return SetItem(reinterpret_cast<const LVITEMW*>(lParam)) ? TRUE : FALSE;
    case LVM_GETITEMW:
        return GetItem(reinterpret_cast<LVITEMW*>(lParam)) ? TRUE : FALSE;
    case LVM_SETITEMTEXTW:
    {
        auto* in = reinterpret_cast<const LVITEMW*>(lParam);
        if (!in)
            return FALSE;
        LVITEMW item = *in;
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(wParam);
        return SetItem(&item) ? TRUE : FALSE;
    }
    case LVM_GETITEMTEXTW:
    {
        auto* out = reinterpret_cast<LVITEMW*>(lParam);
        int i = static_cast<int>(wParam);
        if (!out || i < 0 || i >= Count() || !out->pszText || out->cchTextMax <= 0)
            return 0;
        return CopyText(TextOf(i, out->iSubItem), static_cast<WPARAM>(out->cchTextMax),
                        reinterpret_cast<LPARAM>(out->pszText));
    }
    case LVM_SETITEMSTATE:
    {
        auto* in = reinterpret_cast<const LVITEMW*>(lParam);
        if (!in)
            return FALSE;
        int i = static_cast<int>(wParam);
        if (i == -1)
        {
            for (int k = 0; k < Count(); ++k)
                ChangeState(k, in->state, in->stateMask);
            return TRUE;
        }
        if (i < 0 || i >= Count())
            return FALSE;
        SetState(i, in->state, in->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return static_cast<LRESULT>(StateOf(static_cast<int>(wParam)) & static_cast<UINT>(lParam));
    case LVM_GETITEMCOUNT:
        return Count();
    case LVM_SETITEMCOUNT:
        if (OwnerData())
        {
            int n = std::max(0, static_cast<int>(wParam));
            ownerCount = n;
            ownerState.resize(static_cast<size_t>(n), 0);
            top = std::clamp(top, 0, std::max(0, n - 1));
            if (!(lParam & LVSICF_NOINVALIDATEALL))
                InvalidateRect(window, nullptr, TRUE);
        }
        else
            items.reserve(wParam);
        return TRUE;
    case LVM_DELETEITEM:
        // An edit of a row that goes is cancelled, not applied elsewhere.
        if (editor)
            EndLabelEdit(true);
        return Delete(static_cast<int>(wParam)) ? TRUE : FALSE;
    case LVM_DELETEALLITEMS:
        if (editor)
            EndLabelEdit(true);
        DeleteAll();
        return TRUE;
    case LVM_GETNEXTITEM:
        return NextItem(static_cast<int>(wParam), static_cast<UINT>(LOWORD(static_cast<uintptr_t>(lParam))));
    case LVM_GETSELECTEDCOUNT:
    {
        int n = 0;
        for (int i = 0; i < Count(); ++i)
            if (StateOf(i) & LVIS_SELECTED)
                ++n;
        return n;
    }
    case LVM_GETSELECTIONMARK:
        return selectionMark;
    case LVM_SETSELECTIONMARK:
    {
        int old = selectionMark;
        selectionMark = static_cast<int>(lParam);
        return old;
    }
    case LVM_ENSUREVISIBLE:
        if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= Count())
            return FALSE;
        EnsureVisible(static_cast<int>(wParam));
        return TRUE;
    case LVM_SCROLL:
    {
        int dy = static_cast<int>(lParam);
        int rows = dy / std::max(1, RowHeight());
        if (dy != 0 && rows == 0)
            rows = dy > 0 ? 1 : -1;
        top = std::clamp(top + rows, 0, std::max(0, Count() - PerPage()));
        scrollX = std::max(0, scrollX + static_cast<int>(wParam));
        Layout();
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETTOPINDEX:
        return Report() || (ListStyle() & LVS_TYPEMASK) == LVS_LIST ? top : 0;
    case LVM_GETCOUNTPERPAGE:
        return PerPage();
    case LVM_GETORIGIN:
        if (lParam)
            *reinterpret_cast<POINT*>(lParam) = POINT{scrollX, top * RowHeight()};
        return Report() ? FALSE : TRUE;
    case LVM_GETVIEWRECT:
        if (!lParam)
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = RECT{0, 0, RowRect(0).right + scrollX, Count() * RowHeight()};
        return TRUE;
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT:
    {
        auto* r = reinterpret_cast<RECT*>(lParam);
        int i = static_cast<int>(wParam);
        if (!r || i < 0 || i >= Count())
            return FALSE;
        int code = r->left;
        int sub = message == LVM_GETSUBITEMRECT ? r->top : 0;
        RECT row = RowRect(i);
        if (message == LVM_GETSUBITEMRECT && sub > 0)
        {
            int c = ColumnOfSubitem(sub);
            if (c < 0)
                return FALSE;
            row.left = ColumnLeft(c);
            row.right = row.left + ColumnWidth(c);
            *r = row;
            return TRUE;
        }
        int firstLeft = Report() && Columns() ? ColumnLeft(0) : row.left;
        int iconEnd = firstLeft + 2 + ((exStyle & LVS_EX_CHECKBOXES) ? kCheckSize + 2 : 0);
        int iw = 0, ih = 0;
        if (images[LVSIL_SMALL] && ImageList_GetIconSize(images[LVSIL_SMALL], &iw, &ih))
            iconEnd += iw + 2;
        int firstRight = Report() && Columns() ? firstLeft + ColumnWidth(0) : row.right;
        if (IconMode())
        {
            RECT icon = IconPart(row);
            if (code == LVIR_ICON)
                row = icon;
            else if (code == LVIR_LABEL)
                row.top = icon.bottom + 2;
            *r = row;
            return TRUE;
        }
        switch (code)
        {
        case LVIR_ICON:
            row.left = firstLeft;
            row.right = iconEnd;
            break;
        case LVIR_LABEL:
            row.left = iconEnd;
            row.right = firstRight;
            break;
        case LVIR_SELECTBOUNDS:
            if (!(exStyle & LVS_EX_FULLROWSELECT))
            {
                row.left = firstLeft;
                row.right = firstRight;
            }
            break;
        default:
            if (message == LVM_GETSUBITEMRECT)
                row.right = firstRight;
            break;
        }
        *r = row;
        return TRUE;
    }
    case LVM_GETITEMPOSITION:
    {
        int i = static_cast<int>(wParam);
        if (!lParam || i < 0 || i >= Count())
            return FALSE;
        RECT row = RowRect(i);
        *reinterpret_cast<POINT*>(lParam) = POINT{row.left, row.top};
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
    {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        int sub = 0;
        info->iItem = HitTest(info->pt, &info->flags, &sub);
        info->iSubItem = message == LVM_SUBITEMHITTEST ? sub : 0;
        return info->iItem;
    }
    case LVM_UPDATE:
        if (static_cast<int>(wParam) >= 0 && static_cast<int>(wParam) < Count())
            InvalidateItem(static_cast<int>(wParam));
        return TRUE;
    case LVM_REDRAWITEMS:
        for (int i = std::max(0, static_cast<int>(wParam)); i <= static_cast<int>(lParam) && i < Count(); ++i)
            InvalidateItem(i);
        return TRUE;
    case LVM_ARRANGE:
        return TRUE;
    case LVM_GETSTRINGWIDTHW:
        return lParam ? TextWidth(window, font, reinterpret_cast<const wchar_t*>(lParam)) : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
    {
        DWORD old = exStyle;
        DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        exStyle = (exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
        if ((exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
            for (auto& item : items)
                if (!(item.state & LVIS_STATEIMAGEMASK))
                    item.state |= INDEXTOSTATEIMAGEMASK(1);
        rowHeight = 0;
        InvalidateRect(window, nullptr, TRUE);
        return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(exStyle);
    case LVM_SETIMAGELIST:
    {
        int which = static_cast<int>(wParam);
        if (which < 0 || which > 2)
            return 0;
        HIMAGELIST old = images[which];
        images[which] = reinterpret_cast<HIMAGELIST>(lParam);
        rowHeight = 0;
        InvalidateRect(window, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST:
        return static_cast<int>(wParam) >= 0 && wParam <= 2 ? reinterpret_cast<LRESULT>(images[wParam]) : 0;
    case LVM_SETBKCOLOR:
        back = static_cast<COLORREF>(lParam);
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case LVM_GETBKCOLOR:
        return static_cast<LRESULT>(back == CLR_NONE ? GetSysColor(COLOR_WINDOW) : back);
    case LVM_SETTEXTCOLOR:
        textColour = static_cast<COLORREF>(lParam);
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case LVM_GETTEXTCOLOR:
        return static_cast<LRESULT>(textColour == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : textColour);
    case LVM_SETTEXTBKCOLOR:
        textBack = static_cast<COLORREF>(lParam);
        return TRUE;
    case LVM_GETTEXTBKCOLOR:
        return static_cast<LRESULT>(textBack);
    case LVM_SETCALLBACKMASK:
        callbackMask = static_cast<UINT>(wParam);
        return TRUE;
    case LVM_GETCALLBACKMASK:
        return callbackMask;
    case LVM_FINDITEMW:
    {
        auto* find = reinterpret_cast<const LVFINDINFOW*>(lParam);
        if (!find)
            return -1;
        int start = static_cast<int>(wParam);
        int n = Count();
        for (int k = 1; k <= n; ++k)
        {
            int i = start + k;
            if (i >= n)
            {
                if (!(find->flags & LVFI_WRAP))
                    break;
                i -= n;
            }
            if (i < 0)
                continue;
            if ((find->flags & LVFI_PARAM) && !OwnerData() &&
                items[static_cast<size_t>(i)].param == find->lParam)
                return i;
            if ((find->flags & (LVFI_STRING | LVFI_PARTIAL)) && find->psz)
            {
                std::wstring text = TextOf(i, 0);
                if ((find->flags & LVFI_PARTIAL) ? StartsWithNoCase(text, find->psz)
                                                 : CompareNoCase(text, find->psz) == 0)
                    return i;
            }
        }
        return -1;
    }
    case LVM_SORTITEMS:
    {
        auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
        if (!compare || OwnerData())
            return FALSE;
        LPARAM sortParam = static_cast<LPARAM>(wParam);
        std::stable_sort(items.begin(), items.end(),
                         [&](const ListViewItem& a, const ListViewItem& b)
                         { return compare(a.param, b.param, sortParam) < 0; });
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETCOLUMNORDERARRAY:
        if (!lParam || static_cast<int>(wParam) != Columns())
            return FALSE;
        {
            auto order = Order();
            std::copy(order.begin(), order.end(), reinterpret_cast<int*>(lParam));
        }
        return TRUE;
    case LVM_SETCOLUMNORDERARRAY:
        if (!header || !SendMessageW(header, HDM_SETORDERARRAY, wParam, lParam))
            return FALSE;
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case LVM_EDITLABELW:
        // -1 ends an edit in progress.
        if (static_cast<int>(wParam) < 0)
        {
            EndLabelEdit(false);
            return 0;
        }
        return reinterpret_cast<LRESULT>(BeginLabelEdit(static_cast<int>(wParam)));
    case LVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(editor);
    case WM_SETFONT:
        font = reinterpret_cast<HFONT>(wParam);
        rowHeight = 0;
        if (header)
            SendMessageW(header, WM_SETFONT, wParam, lParam);
        Layout();
        if (lParam)
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    {
        focused = message == WM_SETFOCUS;
        InvalidateRect(window, nullptr, TRUE);
        NMHDR nm{};
        NotifyParent(window, &nm, focused ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    case WM_LBUTTONDOWN:
        Click(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam, false);
        return 0;
    case WM_LBUTTONDBLCLK:
        Click(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam, true);
        return 0;
    case WM_LBUTTONUP:
        if (clickPending)
        {
            clickPending = false;
            NMITEMACTIVATE nm = pendingClick;
            NotifyParent(window, &nm.hdr, NM_CLICK);
        }
        return 0;
    case WM_RBUTTONDOWN:
    {
        UINT flags = 0;
        int sub = 0;
        NMITEMACTIVATE nm{};
        nm.ptAction = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        nm.iItem = HitTest(nm.ptAction, &flags, &sub);
        nm.iSubItem = sub;
        NotifyParent(window, &nm.hdr, NM_RCLICK);
        return 0;
    }
    case WM_KEYDOWN:
        Key(wParam);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
    {
        PaintScope scope(window, wParam);
        Paint(scope.dc());
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

ATOM RegisterListViewClass()
{
    return RegisterControlClass(WC_LISTVIEW, &StateProc<ListViewState>, CS_DBLCLKS, -1);
}
} // namespace controls
