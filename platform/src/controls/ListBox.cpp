// The "ListBox" control and the combo box's "ComboLBox" list.
#include "ListBoxState.h"

#include <algorithm>
#include <platform/controls/ComboBox.h>
#include <platform/controls/ListBox.h>
#include <platform/framework/DialogManager.h>

namespace controls
{
DWORD ListBoxState::ListStyle() const
{
    return Style(window);
}

bool ListBoxState::Multi() const
{
    return (ListStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

bool ListBoxState::OwnerDraw() const
{
    return (ListStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

bool ListBoxState::HasStrings() const
{
    return !OwnerDraw() || (ListStyle() & LBS_HASSTRINGS);
}

HWND ListBoxState::Owner() const
{
    return combo ? GetParent(combo) : GetParent(window);
}

int ListBoxState::OwnerId() const
{
    return ControlId(combo ? combo : window);
}

UINT ListBoxState::OwnerType() const
{
    return combo ? ODT_COMBOBOX : ODT_LISTBOX;
}

int ListBoxState::ItemHeight()
{
    if (itemHeight > 0)
        return itemHeight;
    itemHeight = LineHeight(window, font);
    if (OwnerDraw())
    {
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = OwnerType();
        mis.CtlID = static_cast<UINT>(OwnerId());
        mis.itemID = 0;
        mis.itemHeight = static_cast<UINT>(itemHeight);
        RECT rc{};
        GetClientRect(window, &rc);
        mis.itemWidth = static_cast<UINT>(rc.right);
        if (HWND owner = Owner())
            SendMessageW(owner, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        if (mis.itemHeight > 0)
            itemHeight = static_cast<int>(mis.itemHeight);
    }
    return itemHeight;
}

int ListBoxState::VisibleCount()
{
    RECT rc{};
    GetClientRect(window, &rc);
    return std::max(1, (rc.bottom - rc.top) / std::max(1, ItemHeight()));
}

void ListBoxState::Notify(WORD code)
{
    if (!(ListStyle() & LBS_NOTIFY))
        return;
    HWND to = combo ? combo : GetParent(window);
    if (to)
        SendMessageW(to, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(ControlId(window)), code),
                     reinterpret_cast<LPARAM>(window));
}

void ListBoxState::Invalidate()
{
    if (redraw)
        InvalidateRect(window, nullptr, TRUE);
}

void ListBoxState::SetTop(int index)
{
    int maxTop = std::max(0, Count() - VisibleCount());
    top = std::clamp(index, 0, maxTop);
    Invalidate();
}

void ListBoxState::EnsureVisible(int index)
{
    if (index < 0 || index >= Count())
        return;
    int visible = VisibleCount();
    if (index < top)
        SetTop(index);
    else if (index >= top + visible)
        SetTop(index - visible + 1);
}

LRESULT ListBoxState::Insert(int index, LPARAM lParam, bool sorted)
{
    ListItem item;
    if (HasStrings())
        item.text = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
    else
        item.data = static_cast<ULONG_PTR>(lParam);
    if (sorted && (ListStyle() & LBS_SORT))
    {
        int i = 0;
        for (; i < Count(); ++i)
        {
            int order = 0;
            if (HasStrings())
                order = CompareNoCase(item.text, items[static_cast<size_t>(i)].text);
            else
            {
                COMPAREITEMSTRUCT cis{};
                cis.CtlType = OwnerType();
                cis.CtlID = static_cast<UINT>(OwnerId());
                cis.hwndItem = combo ? combo : window;
                cis.itemID1 = static_cast<UINT>(-1);
                cis.itemData1 = item.data;
                cis.itemID2 = static_cast<UINT>(i);
                cis.itemData2 = items[static_cast<size_t>(i)].data;
                if (HWND owner = Owner())
                    order = static_cast<int>(
                        SendMessageW(owner, WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis)));
            }
            if (order < 0)
                break;
        }
        index = i;
    }
    else if (index < 0)
        index = Count();
    if (index > Count())
        return LB_ERR;
    if (ListStyle() & LBS_OWNERDRAWVARIABLE)
    {
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = OwnerType();
        mis.CtlID = static_cast<UINT>(OwnerId());
        mis.itemID = static_cast<UINT>(index);
        mis.itemData = HasStrings() ? 0 : item.data;
        mis.itemHeight = static_cast<UINT>(ItemHeight());
        if (HWND owner = Owner())
            SendMessageW(owner, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        item.height = static_cast<int>(mis.itemHeight);
    }
    items.insert(items.begin() + index, item);
    if (current >= index)
        ++current;
    if (caretIndex > index)
        ++caretIndex;
    Invalidate();
    return index;
}

LRESULT ListBoxState::Delete(int index)
{
    if (index < 0 || index >= Count())
        return LB_ERR;
    const ListItem& item = items[static_cast<size_t>(index)];
    if (OwnerDraw() || item.data)
    {
        DELETEITEMSTRUCT dis{};
        dis.CtlType = OwnerType();
        dis.CtlID = static_cast<UINT>(OwnerId());
        dis.itemID = static_cast<UINT>(index);
        dis.hwndItem = combo ? combo : window;
        dis.itemData = item.data;
        if (HWND owner = Owner())
            SendMessageW(owner, WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    }
    items.erase(items.begin() + index);
    if (current == index)
        current = -1;
    else if (current > index)
        --current;
    if (caretIndex > index || caretIndex >= Count())
        caretIndex = std::max(0, caretIndex - 1);
    SetTop(top);
    Invalidate();
    return Count();
}

void ListBoxState::Reset()
{
    while (!items.empty())
        Delete(Count() - 1);
    current = -1;
    caretIndex = anchorIndex = top = 0;
    Invalidate();
}

LRESULT ListBoxState::SetCurrent(int index)
{
    if (Multi())
        return LB_ERR;
    if (index < 0 || index >= Count())
    {
        current = -1;
        Invalidate();
        return LB_ERR;
    }
    current = index;
    caretIndex = index;
    EnsureVisible(index);
    Invalidate();
    return index;
}

int ListBoxState::ItemFromPoint(int y, bool* outside)
{
    RECT rc{};
    GetClientRect(window, &rc);
    int h = std::max(1, ItemHeight());
    int index = top + (y < 0 ? -1 : y / h);
    *outside = y < 0 || y >= rc.bottom || index >= Count() || index < 0;
    if (Count() == 0)
        return 0;
    return std::clamp(index, 0, Count() - 1);
}

void ListBoxState::SelectByUser(int index, WPARAM keys, bool notify)
{
    if (index < 0 || index >= Count() || (ListStyle() & LBS_NOSEL))
        return;
    DWORD style = ListStyle();
    if (style & LBS_MULTIPLESEL)
    {
        ListItem& item = items[static_cast<size_t>(index)];
        item.selected = !item.selected;
    }
    else if (style & LBS_EXTENDEDSEL)
    {
        if (keys & MK_SHIFT)
        {
            int a = std::min(anchorIndex, index), b = std::max(anchorIndex, index);
            for (int i = 0; i < Count(); ++i)
                items[static_cast<size_t>(i)].selected = (i >= a && i <= b);
        }
        else if (keys & MK_CONTROL)
        {
            items[static_cast<size_t>(index)].selected = !items[static_cast<size_t>(index)].selected;
            anchorIndex = index;
        }
        else
        {
            for (auto& item : items)
                item.selected = false;
            items[static_cast<size_t>(index)].selected = true;
            anchorIndex = index;
        }
    }
    else
        current = index;
    caretIndex = index;
    EnsureVisible(index);
    Invalidate();
    if (notify)
        Notify(LBN_SELCHANGE);
}

void ListBoxState::Key(WPARAM key)
{
    if (ListStyle() & LBS_WANTKEYBOARDINPUT)
    {
        HWND owner = GetParent(window);
        if (owner && !combo)
        {
            LRESULT r =
                SendMessageW(owner, WM_VKEYTOITEM,
                             MAKEWPARAM(static_cast<unsigned>(key), static_cast<unsigned>(caretIndex)),
                             reinterpret_cast<LPARAM>(window));
            if (r == -2)
                return;
            if (r >= 0)
            {
                SelectByUser(static_cast<int>(r), 0, true);
                return;
            }
        }
    }
    if (Count() == 0)
        return;
    int from = Multi() ? caretIndex : current;
    int page = VisibleCount();
    int to = from;
    switch (key)
    {
    case VK_UP:
    case VK_LEFT:
        to = from < 0 ? 0 : from - 1;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        to = from < 0 ? 0 : from + 1;
        break;
    case VK_PRIOR:
        to = from - page + 1;
        break;
    case VK_NEXT:
        to = from + page - 1;
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = Count() - 1;
        break;
    case VK_SPACE:
        if (ListStyle() & LBS_MULTIPLESEL)
            SelectByUser(caretIndex, 0, true);
        return;
    default:
        return;
    }
    to = std::clamp(to, 0, Count() - 1);
    if (to == from)
        return;
    if (ListStyle() & LBS_MULTIPLESEL)
    {
        // Moving only moves the focus rectangle of a multiple-selection list.
        caretIndex = to;
        EnsureVisible(to);
        Invalidate();
        return;
    }
    SelectByUser(to, (GetKeyState(VK_SHIFT) & 0x8000) ? MK_SHIFT : 0, true);
}

void ListBoxState::Char(wchar_t c)
{
    if (!HasStrings() || Count() == 0 || c < 0x20)
        return;
    int from = Multi() ? caretIndex : current;
    std::wstring prefix(1, c);
    for (int k = 1; k <= Count(); ++k)
    {
        int i = (from + k) % Count();
        if (i < 0)
            i += Count();
        if (StartsWithNoCase(items[static_cast<size_t>(i)].text, prefix))
        {
            SelectByUser(i, 0, true);
            return;
        }
    }
}

LRESULT ListBoxState::Find(int start, const wchar_t* text, bool exact)
{
    if (Count() == 0)
        return LB_ERR;
    std::wstring wanted = text ? text : L"";
    int from = (start < 0 || start >= Count()) ? -1 : start;
    for (int k = 1; k <= Count(); ++k)
    {
        int i = (from + k) % Count();
        const ListItem& item = items[static_cast<size_t>(i)];
        bool match = false;
        if (!HasStrings())
            match = item.data == static_cast<ULONG_PTR>(reinterpret_cast<uintptr_t>(text));
        else if (exact)
            match = CompareNoCase(item.text, wanted) == 0;
        else
            match = StartsWithNoCase(item.text, wanted);
        if (match)
            return i;
    }
    return LB_ERR;
}

void ListBoxState::Paint(HDC dc)
{
    RECT rc{};
    GetClientRect(window, &rc);
    HBRUSH brush = ControlColour(combo ? combo : window, dc, WM_CTLCOLORLISTBOX);
    FillRect(dc, &rc, brush);
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(font));
    SetBkMode(dc, TRANSPARENT);
    COLORREF textColour = IsWindowEnabled(window) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    int h = ItemHeight();
    for (int i = top; i < Count(); ++i)
    {
        RECT item{rc.left, (i - top) * h, rc.right, (i - top + 1) * h};
        if (item.top >= rc.bottom)
            break;
        bool selected = Multi() ? items[static_cast<size_t>(i)].selected : i == current;
        bool focusHere = focused && i == caretIndex;
        if (OwnerDraw())
        {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = OwnerType();
            dis.CtlID = static_cast<UINT>(OwnerId());
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = (selected ? ODS_SELECTED : 0) | (focusHere ? ODS_FOCUS : 0) |
                            (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
            dis.hwndItem = combo ? combo : window;
            dis.hDC = dc;
            dis.rcItem = item;
            dis.itemData = items[static_cast<size_t>(i)].data;
            if (HWND owner = Owner())
                SendMessageW(owner, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            continue;
        }
        if (selected)
        {
            FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        else
            SetTextColor(dc, textColour);
        const std::wstring& text = items[static_cast<size_t>(i)].text;
        // Tab stops: every 32 dialog units unless LB_SETTABSTOPS said otherwise.
        int baseX = static_cast<int>(LOWORD(static_cast<uintptr_t>(GetDialogBaseUnits())));
        int x = item.left + 2;
        size_t pos = 0;
        int stop = 0;
        while (true)
        {
            size_t tab = (ListStyle() & LBS_USETABSTOPS) ? text.find(L'\t', pos) : std::wstring::npos;
            std::wstring piece = text.substr(pos, tab == std::wstring::npos ? std::wstring::npos : tab - pos);
            ExtTextOutW(dc, x, item.top, 0, nullptr, piece.c_str(), static_cast<UINT>(piece.size()), nullptr);
            if (tab == std::wstring::npos)
                break;
            int width = TextWidth(window, font, piece);
            int next = 0;
            do
            {
                int dlu = stop < static_cast<int>(tabStops.size())
                              ? tabStops[static_cast<size_t>(stop)]
                              : (tabStops.size() == 1 ? tabStops[0] * (stop + 1) : 32 * (stop + 1));
                next = item.left + 2 + dlu * baseX / 4;
                ++stop;
            } while (next <= x + width && stop < 64);
            x = next;
            pos = tab + 1;
        }
        if (focusHere)
            DrawFocusRect(dc, &item);
    }
    SelectObject(dc, oldFont);
}

LRESULT ListBoxState::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCCREATE:
    {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        WCHAR name[32];
        GetClassNameW(window, name, 32);
        if (cs && CompareNoCase(name, L"ComboLBox") == 0)
            combo = reinterpret_cast<HWND>(cs->lpCreateParams);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
        return Insert(-1, lParam, true);
    case LB_INSERTSTRING:
        return Insert(static_cast<int>(wParam), lParam, false);
    case LB_DELETESTRING:
        return Delete(static_cast<int>(wParam));
    case LB_RESETCONTENT:
        Reset();
        return 0;
    case LB_GETCOUNT:
        return Count();
    case LB_SETCURSEL:
        return SetCurrent(static_cast<int>(wParam));
    case LB_GETCURSEL:
        if (Multi())
            return caretIndex < Count() && items[static_cast<size_t>(caretIndex)].selected ? caretIndex
                                                                                           : LB_ERR;
        return current;
    case LB_GETTEXT:
    {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count() || !lParam)
            return LB_ERR;
        const ListItem& item = items[static_cast<size_t>(i)];
        if (!HasStrings())
        {
            *reinterpret_cast<ULONG_PTR*>(lParam) = item.data;
            return static_cast<LRESULT>(sizeof(ULONG_PTR));
        }
        auto* out = reinterpret_cast<wchar_t*>(lParam);
        item.text.copy(out, item.text.size());
        out[item.text.size()] = L'\0';
        return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETTEXTLEN:
    {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count())
            return LB_ERR;
        return HasStrings() ? static_cast<LRESULT>(items[static_cast<size_t>(i)].text.size())
                            : static_cast<LRESULT>(sizeof(ULONG_PTR));
    }
    case LB_GETITEMDATA:
    {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count())
            return LB_ERR;
        return static_cast<LRESULT>(items[static_cast<size_t>(i)].data);
    }
    case LB_SETITEMDATA:
    {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count())
            return LB_ERR;
        items[static_cast<size_t>(i)].data = static_cast<ULONG_PTR>(lParam);
        return TRUE;
    }
    case LB_FINDSTRING:
        return Find(static_cast<int>(wParam), reinterpret_cast<const wchar_t*>(lParam), false);
    case LB_FINDSTRINGEXACT:
        return Find(static_cast<int>(wParam), reinterpret_cast<const wchar_t*>(lParam), true);
    case LB_SELECTSTRING:
    {
        LRESULT i = Find(static_cast<int>(wParam), reinterpret_cast<const wchar_t*>(lParam), false);
        if (i == LB_ERR)
            return LB_ERR;
        if (Multi())
            return LB_ERR;
        return SetCurrent(static_cast<int>(i));
    }
    case LB_SETSEL:
    {
        if (!Multi())
            return LB_ERR;
        int i = static_cast<int>(lParam);
        if (i == -1)
        {
            for (auto& item : items)
                item.selected = wParam != 0;
        }
        else
        {
            if (i < 0 || i >= Count())
                return LB_ERR;
            items[static_cast<size_t>(i)].selected = wParam != 0;
            caretIndex = anchorIndex = i;
        }
        Invalidate();
        return 0;
    }
    case LB_GETSEL:
    {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count())
            return LB_ERR;
        return Multi() ? (items[static_cast<size_t>(i)].selected ? 1 : 0) : (i == current ? 1 : 0);
    }
    case LB_GETSELCOUNT:
    {
        if (!Multi())
            return LB_ERR;
        return std::count_if(items.begin(), items.end(), [](const ListItem& i) { return i.selected; });
    }
    case LB_GETSELITEMS:
    {
        if (!Multi())
            return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        for (int i = 0; i < Count() && out && n < static_cast<int>(wParam); ++i)
            if (items[static_cast<size_t>(i)].selected)
                out[n++] = i;
        return n;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX:
    {
        if (!Multi())
            return LB_ERR;
        int a = 0, b = 0;
        bool select = true;
        if (message == LB_SELITEMRANGE)
        {
            select = wParam != 0;
            a = LOWORD(static_cast<uintptr_t>(lParam));
            b = HIWORD(static_cast<uintptr_t>(lParam));
        }
        else
        {
            a = static_cast<int>(wParam);
            b = static_cast<int>(lParam);
            if (a > b)
            {
                std::swap(a, b);
                select = false;
            }
        }
        for (int i = std::max(0, std::min(a, b)); i <= std::max(a, b) && i < Count(); ++i)
            items[static_cast<size_t>(i)].selected = select;
        Invalidate();
        return 0;
    }
    case LB_SETCARETINDEX:
    {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count())
            return LB_ERR;
        caretIndex = i;
        EnsureVisible(i);
        Invalidate();
        return 0;
    }
    case LB_GETCARETINDEX:
        return Multi() ? caretIndex : current;
    case LB_SETANCHORINDEX:
        if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= Count())
            return LB_ERR;
        anchorIndex = static_cast<int>(wParam);
        return 0;
    case LB_GETANCHORINDEX:
        return anchorIndex;
    case LB_GETTOPINDEX:
        return top;
    case LB_SETTOPINDEX:
        if (static_cast<int>(wParam) < 0 || (Count() && static_cast<int>(wParam) >= Count()))
            return LB_ERR;
        SetTop(static_cast<int>(wParam));
        return 0;
    case LB_SETITEMHEIGHT:
    {
        int h = LOWORD(static_cast<uintptr_t>(lParam));
        if (h <= 0 || h > 255)
            return LB_ERR;
        if ((ListStyle() & LBS_OWNERDRAWVARIABLE) && static_cast<int>(wParam) >= 0 &&
            static_cast<int>(wParam) < Count())
            items[wParam].height = h;
        else
            itemHeight = h;
        Invalidate();
        return 0;
    }
    case LB_GETITEMHEIGHT:
        if ((ListStyle() & LBS_OWNERDRAWVARIABLE) && static_cast<int>(wParam) >= 0 &&
            static_cast<int>(wParam) < Count() && items[wParam].height > 0)
            return items[wParam].height;
        return ItemHeight();
    case LB_GETITEMRECT:
    {
        int i = static_cast<int>(wParam);
        if (i < 0 || (i >= Count() && !(i == 0 && Count() == 0)) || !lParam)
            return LB_ERR;
        RECT rc{};
        GetClientRect(window, &rc);
        int h = ItemHeight();
        *reinterpret_cast<RECT*>(lParam) = RECT{rc.left, (i - top) * h, rc.right, (i - top + 1) * h};
        return 1;
    }
    case LB_ITEMFROMPOINT:
    {
        bool outside = false;
        int i = ItemFromPoint(GET_Y_LPARAM(lParam), &outside);
        RECT rc{};
        GetClientRect(window, &rc);
        int x = GET_X_LPARAM(lParam);
        outside = outside || x < 0 || x >= rc.right;
        return MAKELRESULT(static_cast<unsigned>(i), outside ? 1u : 0u);
    }
    case LB_SETTABSTOPS:
    {
        tabStops.clear();
        auto* stops = reinterpret_cast<const int*>(lParam);
        for (WPARAM i = 0; stops && i < wParam; ++i)
            tabStops.push_back(stops[i]);
        Invalidate();
        return TRUE;
    }
    case LB_SETHORIZONTALEXTENT:
        horizontalExtent = static_cast<int>(wParam);
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return horizontalExtent;
    case LB_SETCOLUMNWIDTH:
        return 0;
    case LB_INITSTORAGE:
        items.reserve(items.size() + wParam);
        return static_cast<LRESULT>(items.capacity());
    case LB_SETCOUNT:
        return LB_ERR; // lists without data are not made here
    case WM_SETREDRAW:
        redraw = wParam != 0;
        if (redraw)
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        font = reinterpret_cast<HFONT>(wParam);
        if (!OwnerDraw())
            itemHeight = 0;
        if (lParam)
            Invalidate();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font);
    case WM_SIZE:
        SetTop(top);
        return 0;
    case WM_SETFOCUS:
        focused = true;
        Invalidate();
        Notify(LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        focused = false;
        Invalidate();
        Notify(LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        Invalidate();
        return 0;
    case WM_LBUTTONDOWN:
    {
        if (GetFocus() != window && !combo)
            SetFocus(window);
        bool outside = false;
        int i = ItemFromPoint(GET_Y_LPARAM(lParam), &outside);
        if (!outside)
            SelectByUser(i, wParam, true);
        SetCapture(window);
        tracking = true;
        return 0;
    }
    case WM_MOUSEMOVE:
        if (tracking && !Multi())
        {
            bool outside = false;
            int i = ItemFromPoint(GET_Y_LPARAM(lParam), &outside);
            if (!outside && i != current)
                SelectByUser(i, 0, true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (tracking)
        {
            tracking = false;
            if (GetCapture() == window)
                ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        tracking = false;
        return 0;
    case WM_LBUTTONDBLCLK:
    {
        bool outside = false;
        ItemFromPoint(GET_Y_LPARAM(lParam), &outside);
        if (!outside)
            Notify(LBN_DBLCLK);
        return 0;
    }
    case WM_KEYDOWN:
        Key(wParam);
        return 0;
    case WM_CHAR:
        Char(static_cast<wchar_t>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
    {
        PaintScope scope(window, wParam);
        if (redraw)
            Paint(scope.dc());
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

ATOM RegisterListBoxClass()
{
    return RegisterControlClass(WC_LISTBOX, &StateProc<ListBoxState>, CS_DBLCLKS | CS_PARENTDC,
                                COLOR_WINDOW) &&
                   RegisterControlClass(L"ComboLBox", &StateProc<ListBoxState>, CS_DBLCLKS, COLOR_WINDOW)
               ? 1
               : 0;
}
} // namespace controls
