// The tree view.
#include "ControlSupport.h"

#include <algorithm>
#include <map>
#include <memory>
#include <platform/controls/TreeView.h>
#include <platform/framework/DialogManager.h>
#include <vector>

namespace controls
{
namespace
{
constexpr int kDefaultIndent = 12;
constexpr int kButtonBox = 8;

struct TreeItem
{
    intptr_t id = 0;
    std::wstring text;
    LPARAM param = 0;
    UINT state = 0;
    int image = 0;
    int selectedImage = 0;
    int childrenHint = 0; // cChildren as given; children present count anyway
    TreeItem* parent = nullptr;
    std::vector<TreeItem*> children;
};

HTREEITEM HandleOf(const TreeItem* item)
{
    return item ? reinterpret_cast<HTREEITEM>(item->id) : nullptr;
}

struct TreeState
{
    HWND window = nullptr;
    HFONT font = nullptr;
    std::map<intptr_t, std::unique_ptr<TreeItem>> items;
    std::vector<TreeItem*> roots;
    intptr_t nextId = 1;
    TreeItem* selected = nullptr;
    int topIndex = 0; // first visible row drawn
    int indent = kDefaultIndent;
    bool focused = false;

    TreeItem* Find(HTREEITEM handle) const
    {
        auto it = items.find(reinterpret_cast<intptr_t>(handle));
        return it == items.end() ? nullptr : it->second.get();
    }

    std::vector<TreeItem*>& SiblingsOf(TreeItem* parent) { return parent ? parent->children : roots; }

    bool HasChildren(const TreeItem* item) const
    {
        return !item->children.empty() || item->childrenHint != 0;
    }

    // Items shown as rows, top to bottom.
    std::vector<TreeItem*> VisibleItems() const
    {
        std::vector<TreeItem*> out;
        std::vector<std::pair<const std::vector<TreeItem*>*, std::size_t>> stack{{&roots, 0}};
        while (!stack.empty())
        {
            auto& [list, index] = stack.back();
            if (index >= list->size())
            {
                stack.pop_back();
                continue;
            }
            TreeItem* item = (*list)[index++];
            out.push_back(item);
            if ((item->state & TVIS_EXPANDED) && !item->children.empty())
                stack.push_back({&item->children, 0});
        }
        return out;
    }

    int Depth(const TreeItem* item) const
    {
        int depth = 0;
        for (const TreeItem* p = item->parent; p; p = p->parent)
            ++depth;
        return depth;
    }

    bool IsShown(const TreeItem* item) const
    {
        for (const TreeItem* p = item->parent; p; p = p->parent)
            if (!(p->state & TVIS_EXPANDED))
                return false;
        return true;
    }

    int RowHeight() const { return LineHeight(window, ControlFont(font)) + 2; }

    int RowsPerPage() const
    {
        RECT rc;
        GetClientRect(window, &rc);
        return std::max(1, static_cast<int>(rc.bottom - rc.top) / RowHeight());
    }

    int Margin() const
    {
        DWORD style = Style(window);
        return (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS)) ? indent : 0;
    }

    // ---- Items ----------------------------------------------------------------

    HTREEITEM Insert(const TVINSERTSTRUCTW* insert)
    {
        if (!insert)
            return nullptr;
        TreeItem* parent = nullptr;
        if (insert->hParent && insert->hParent != TVI_ROOT)
        {
            parent = Find(insert->hParent);
            if (!parent)
                return nullptr;
        }
        auto owned = std::make_unique<TreeItem>();
        TreeItem* item = owned.get();
        item->id = nextId++;
        item->parent = parent;
        const TVITEMW& in = insert->item;
        if ((in.mask & TVIF_TEXT) && in.pszText)
            item->text = in.pszText;
        if (in.mask & TVIF_PARAM)
            item->param = in.lParam;
        if (in.mask & TVIF_STATE)
            item->state = in.state & in.stateMask & (TVIS_EXPANDED | TVIS_BOLD);
        if (in.mask & TVIF_IMAGE)
            item->image = in.iImage;
        if (in.mask & TVIF_SELECTEDIMAGE)
            item->selectedImage = in.iSelectedImage;
        if (in.mask & TVIF_CHILDREN)
            item->childrenHint = in.cChildren;

        auto& siblings = SiblingsOf(parent);
        auto where = siblings.end();
        HTREEITEM after = insert->hInsertAfter;
        if (after == TVI_FIRST)
            where = siblings.begin();
        else if (after == TVI_SORT)
            where = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const TreeItem* s) { return CompareNoCase(s->text, item->text) > 0; });
        else if (after && after != TVI_LAST)
        {
            TreeItem* previous = Find(after);
            auto at = std::find(siblings.begin(), siblings.end(), previous);
            // An item that is not a sibling puts the new one last.
            if (at != siblings.end())
                where = at + 1;
        }
        siblings.insert(where, item);
        items.emplace(item->id, std::move(owned));
        InvalidateRect(window, nullptr, TRUE);
        return HandleOf(item);
    }

    void Collect(TreeItem* item, std::vector<TreeItem*>& out)
    {
        for (TreeItem* child : item->children)
            Collect(child, out);
        out.push_back(item);
    }

    BOOL Delete(HTREEITEM handle)
    {
        std::vector<TreeItem*> doomed;
        if (!handle || handle == TVI_ROOT)
        {
            for (TreeItem* root : roots)
                Collect(root, doomed);
        }
        else if (TreeItem* item = Find(handle))
            Collect(item, doomed);
        else
            return FALSE;
        if (doomed.empty())
            return TRUE;
        TreeItem* top = doomed.back();
        // Where the selection goes when it is among the deleted items.
        bool selectionGoes = selected && std::find(doomed.begin(), doomed.end(), selected) != doomed.end();
        TreeItem* replacement = nullptr;
        if (selectionGoes && handle && handle != TVI_ROOT)
        {
            auto& siblings = SiblingsOf(top->parent);
            auto at = std::find(siblings.begin(), siblings.end(), top);
            if (at + 1 != siblings.end())
                replacement = *(at + 1);
            else if (at != siblings.begin())
                replacement = *(at - 1);
            else
                replacement = top->parent;
        }
        for (TreeItem* item : doomed)
        {
            NMTREEVIEWW nm{};
            nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
            nm.itemOld.hItem = HandleOf(item);
            nm.itemOld.lParam = item->param;
            NotifyParent(window, &nm.hdr, TVN_DELETEITEMW);
        }
        if (!handle || handle == TVI_ROOT)
            roots.clear();
        else
        {
            auto& siblings = SiblingsOf(top->parent);
            siblings.erase(std::remove(siblings.begin(), siblings.end(), top), siblings.end());
        }
        if (selectionGoes)
            selected = nullptr;
        for (TreeItem* item : doomed)
            items.erase(item->id);
        if (selectionGoes && replacement)
            Select(replacement, TVC_UNKNOWN);
        ClampTop();
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }

    BOOL Expand(TreeItem* item, UINT action)
    {
        if (!item)
            return FALSE;
        UINT code = action & 0x3;
        bool expanded = (item->state & TVIS_EXPANDED) != 0;
        bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !expanded);
        if (code == 0 || expand == expanded)
            return code != 0 ? TRUE : FALSE;
        if (!HasChildren(item))
            return FALSE;
        NMTREEVIEWW nm{};
        nm.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
        FillItem(nm.itemNew, item);
        if (NotifyParent(window, &nm.hdr, TVN_ITEMEXPANDINGW))
            return FALSE;
        if (expand)
            item->state |= TVIS_EXPANDED;
        else
        {
            item->state &= ~TVIS_EXPANDED;
            // A selection hidden by the collapse moves up to the item.
            if (selected && selected != item && !IsShown(selected))
            {
                bool below = false;
                for (TreeItem* p = selected->parent; p; p = p->parent)
                    below = below || p == item;
                if (below)
                    Select(item, TVC_UNKNOWN);
            }
        }
        FillItem(nm.itemNew, item);
        NotifyParent(window, &nm.hdr, TVN_ITEMEXPANDEDW);
        ClampTop();
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }

    void FillItem(TVITEMW& out, const TreeItem* item) const
    {
        out.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
        out.hItem = HandleOf(item);
        out.lParam = item ? item->param : 0;
        out.state = item ? (item->state | (item == selected ? TVIS_SELECTED : 0)) : 0;
        out.stateMask = TVIS_SELECTED | TVIS_EXPANDED | TVIS_BOLD;
    }

    BOOL Select(TreeItem* item, UINT action)
    {
        if (item == selected)
            return TRUE;
        NMTREEVIEWW nm{};
        nm.action = action;
        FillItem(nm.itemOld, selected);
        FillItem(nm.itemNew, item);
        if (NotifyParent(window, &nm.hdr, TVN_SELCHANGINGW))
            return FALSE;
        selected = item;
        if (item)
        {
            // Selecting a hidden item opens its ancestors.
            for (TreeItem* p = item->parent; p; p = p->parent)
                p->state |= TVIS_EXPANDED;
            EnsureVisible(item);
        }
        // The new item's state now shows it selected; the old item's record
        // is the one TVN_SELCHANGING carried.
        FillItem(nm.itemNew, item);
        NMTREEVIEWW changed = nm;
        NotifyParent(window, &changed.hdr, TVN_SELCHANGEDW);
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }

    int RowOf(const TreeItem* item) const
    {
        auto visible = VisibleItems();
        auto at = std::find(visible.begin(), visible.end(), item);
        return at == visible.end() ? -1 : static_cast<int>(at - visible.begin());
    }

    void EnsureVisible(TreeItem* item)
    {
        for (TreeItem* p = item->parent; p; p = p->parent)
            p->state |= TVIS_EXPANDED;
        int row = RowOf(item);
        if (row < topIndex)
            topIndex = row;
        else if (row >= topIndex + RowsPerPage())
            topIndex = row - RowsPerPage() + 1;
        ClampTop();
        InvalidateRect(window, nullptr, TRUE);
    }

    void ClampTop()
    {
        int count = static_cast<int>(VisibleItems().size());
        topIndex = std::clamp(topIndex, 0, std::max(0, count - RowsPerPage()));
    }

    TreeItem* Next(UINT relation, TreeItem* item) const
    {
        switch (relation)
        {
        case TVGN_ROOT:
            return roots.empty() ? nullptr : roots.front();
        case TVGN_CARET:
            return selected;
        case TVGN_FIRSTVISIBLE:
        {
            auto visible = VisibleItems();
            return topIndex < static_cast<int>(visible.size()) ? visible[static_cast<std::size_t>(topIndex)]
                                                               : nullptr;
        }
        case TVGN_LASTVISIBLE:
        {
            auto visible = VisibleItems();
            return visible.empty() ? nullptr : visible.back();
        }
        default:
            break;
        }
        if (!item)
            return nullptr;
        const auto& siblings = item->parent ? item->parent->children : roots;
        auto at = std::find(siblings.begin(), siblings.end(), item);
        switch (relation)
        {
        case TVGN_NEXT:
            return at + 1 < siblings.end() ? *(at + 1) : nullptr;
        case TVGN_PREVIOUS:
            return at != siblings.begin() ? *(at - 1) : nullptr;
        case TVGN_PARENT:
            return item->parent;
        case TVGN_CHILD:
            return item->children.empty() ? nullptr : item->children.front();
        case TVGN_NEXTVISIBLE:
        case TVGN_PREVIOUSVISIBLE:
        {
            auto visible = VisibleItems();
            auto v = std::find(visible.begin(), visible.end(), item);
            if (v == visible.end())
                return nullptr;
            if (relation == TVGN_NEXTVISIBLE)
                return v + 1 < visible.end() ? *(v + 1) : nullptr;
            return v != visible.begin() ? *(v - 1) : nullptr;
        }
        default:
            return nullptr;
        }
    }

    BOOL GetItem(TVITEMW* out) const
    {
        if (!out)
            return FALSE;
        TreeItem* item = Find(out->hItem);
        if (!item)
            return FALSE;
        if (out->mask & TVIF_TEXT)
        {
            if (!out->pszText || out->cchTextMax <= 0)
                return FALSE;
            std::size_t n = std::min(item->text.size(), static_cast<std::size_t>(out->cchTextMax - 1));
            std::copy_n(item->text.begin(), n, out->pszText);
            out->pszText[n] = L'\0';
        }
        if (out->mask & TVIF_PARAM)
            out->lParam = item->param;
        if (out->mask & TVIF_STATE)
            out->state = (item->state | (item == selected ? TVIS_SELECTED : 0)) & out->stateMask;
        if (out->mask & TVIF_IMAGE)
            out->iImage = item->image;
        if (out->mask & TVIF_SELECTEDIMAGE)
            out->iSelectedImage = item->selectedImage;
        if (out->mask & TVIF_CHILDREN)
            out->cChildren = item->children.empty() ? (item->childrenHint != 0 ? 1 : 0) : 1;
        return TRUE;
    }

    BOOL SetItem(const TVITEMW* in)
    {
        if (!in)
            return FALSE;
        TreeItem* item = Find(in->hItem);
        if (!item)
            return FALSE;
        if ((in->mask & TVIF_TEXT) && in->pszText)
            item->text = in->pszText;
        if (in->mask & TVIF_PARAM)
            item->param = in->lParam;
        if (in->mask & TVIF_IMAGE)
            item->image = in->iImage;
        if (in->mask & TVIF_SELECTEDIMAGE)
            item->selectedImage = in->iSelectedImage;
        if (in->mask & TVIF_CHILDREN)
            item->childrenHint = in->cChildren;
        if (in->mask & TVIF_STATE)
        {
            UINT mask = in->stateMask & TVIS_BOLD;
            item->state = (item->state & ~mask) | (in->state & mask);
            if (in->stateMask & TVIS_EXPANDED)
                Expand(item, (in->state & TVIS_EXPANDED) ? TVE_EXPAND : TVE_COLLAPSE);
            if ((in->stateMask & TVIS_SELECTED) && (in->state & TVIS_SELECTED))
                Select(item, TVC_UNKNOWN);
        }
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }

    // ---- Geometry and input ----------------------------------------------------------

    int LabelLeft(const TreeItem* item) const { return Margin() + Depth(item) * indent + 2; }

    RECT RowRect(int row) const
    {
        RECT rc;
        GetClientRect(window, &rc);
        int h = RowHeight();
        return RECT{0, (row - topIndex) * h, rc.right, (row - topIndex + 1) * h};
    }

    RECT ButtonRect(const TreeItem* item, const RECT& row) const
    {
        int centre = LabelLeft(item) - 2 - indent / 2;
        int middle = (row.top + row.bottom) / 2;
        return RECT{centre - kButtonBox / 2, middle - kButtonBox / 2, centre + kButtonBox / 2 + 1,
                    middle + kButtonBox / 2 + 1};
    }

    bool HasButton(const TreeItem* item) const
    {
        DWORD style = Style(window);
        if (!(style & TVS_HASBUTTONS) || !HasChildren(item))
            return false;
        return item->parent || (style & TVS_LINESATROOT);
    }

    TreeItem* HitTest(POINT p, UINT* flags) const
    {
        *flags = TVHT_NOWHERE;
        int h = RowHeight();
        if (p.y < 0)
            return nullptr;
        int row = topIndex + p.y / h;
        auto visible = VisibleItems();
        if (row >= static_cast<int>(visible.size()))
            return nullptr;
        TreeItem* item = visible[static_cast<std::size_t>(row)];
        RECT r = RowRect(row);
        RECT button = ButtonRect(item, r);
        int textRight = LabelLeft(item) + TextWidth(window, ControlFont(font), item->text) + 4;
        if (HasButton(item) && p.x >= button.left - 2 && p.x < button.right + 2)
            *flags = TVHT_ONITEMBUTTON;
        else if (p.x < LabelLeft(item))
            *flags = TVHT_ONITEMINDENT;
        else if (p.x < textRight)
            *flags = TVHT_ONITEMLABEL;
        else
            *flags = TVHT_ONITEMRIGHT;
        return item;
    }

    BOOL GetItemRect(RECT* rect, bool textOnly) const
    {
        if (!rect)
            return FALSE;
        TreeItem* item = Find(*reinterpret_cast<HTREEITEM*>(rect));
        if (!item)
            return FALSE;
        int row = RowOf(item);
        if (row < 0)
            return FALSE;
        RECT r = RowRect(row);
        if (textOnly)
        {
            r.left = LabelLeft(item);
            r.right = r.left + TextWidth(window, ControlFont(font), item->text) + 4;
        }
        *rect = r;
        return TRUE;
    }

    bool OnKey(int key)
    {
        auto visible = VisibleItems();
        if (visible.empty())
            return false;
        int row = selected ? RowOf(selected) : -1;
        int last = static_cast<int>(visible.size()) - 1;
        auto go = [&](int r)
        {
            r = std::clamp(r, 0, last);
            Select(visible[static_cast<std::size_t>(r)], TVC_BYKEYBOARD);
        };
        switch (key)
        {
        case VK_UP:
            go(row < 0 ? 0 : row - 1);
            return true;
        case VK_DOWN:
            go(row + 1);
            return true;
        case VK_HOME:
            go(0);
            return true;
        case VK_END:
            go(last);
            return true;
        case VK_PRIOR:
            go(row - RowsPerPage());
            return true;
        case VK_NEXT:
            go(row + RowsPerPage());
            return true;
        case VK_LEFT:
            if (!selected)
                return true;
            if ((selected->state & TVIS_EXPANDED) && HasChildren(selected))
                Expand(selected, TVE_COLLAPSE);
            else if (selected->parent)
                Select(selected->parent, TVC_BYKEYBOARD);
            return true;
        case VK_RIGHT:
            if (!selected || !HasChildren(selected))
                return true;
            if (!(selected->state & TVIS_EXPANDED))
                Expand(selected, TVE_EXPAND);
            else if (!selected->children.empty())
                Select(selected->children.front(), TVC_BYKEYBOARD);
            return true;
        case VK_RETURN:
        {
            NMHDR header{};
            NotifyParent(window, &header, NM_RETURN);
            return true;
        }
        default:
            return false;
        }
    }

    void Paint(HDC dc)
    {
        RECT client;
        GetClientRect(window, &client);
        HBRUSH back = ControlColour(window, dc, WM_CTLCOLOREDIT);
        FillRect(dc, &client, back ? back : GetSysColorBrush(COLOR_WINDOW));
        HGDIOBJ oldFont = SelectObject(dc, ControlFont(font));
        SetBkMode(dc, TRANSPARENT);
        DWORD style = Style(window);
        bool showSelection = focused || (style & TVS_SHOWSELALWAYS);
        auto visible = VisibleItems();
        HPEN linePen = CreatePen(PS_DOT, 1, GetSysColor(COLOR_GRAYTEXT));
        for (int row = topIndex; row < static_cast<int>(visible.size()); ++row)
        {
            RECT r = RowRect(row);
            if (r.top >= client.bottom)
                break;
            TreeItem* item = visible[static_cast<std::size_t>(row)];
            int left = LabelLeft(item);
            int middle = (r.top + r.bottom) / 2;
            if ((style & TVS_HASLINES) && (item->parent || (style & TVS_LINESATROOT)))
            {
                HGDIOBJ oldPen = SelectObject(dc, linePen);
                int x = left - 2 - indent / 2;
                const auto& siblings = item->parent ? item->parent->children : roots;
                bool lastSibling = siblings.back() == item;
                MoveToEx(dc, x, r.top, nullptr);
                LineTo(dc, x, lastSibling ? middle : r.bottom);
                MoveToEx(dc, x, middle, nullptr);
                LineTo(dc, left - 1, middle);
                // The lines of ancestors that have siblings still to come.
                for (TreeItem* p = item->parent; p; p = p->parent)
                {
                    const auto& up = p->parent ? p->parent->children : roots;
                    if (up.back() != p && (p->parent || (style & TVS_LINESATROOT)))
                    {
                        int px = LabelLeft(p) - 2 - indent / 2;
                        MoveToEx(dc, px, r.top, nullptr);
                        LineTo(dc, px, r.bottom);
                    }
                }
                SelectObject(dc, oldPen);
            }
            if (HasButton(item))
            {
                RECT b = ButtonRect(item, r);
                FillRect(dc, &b, GetSysColorBrush(COLOR_WINDOW));
                FrameRect(dc, &b, GetSysColorBrush(COLOR_GRAYTEXT));
                HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
                int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
                MoveToEx(dc, b.left + 2, cy, nullptr);
                LineTo(dc, b.right - 2, cy);
                if (!(item->state & TVIS_EXPANDED))
                {
                    MoveToEx(dc, cx, b.top + 2, nullptr);
                    LineTo(dc, cx, b.bottom - 2);
                }
                SelectObject(dc, oldPen);
            }
            RECT text{left, r.top, left + TextWidth(window, ControlFont(font), item->text) + 4, r.bottom};
            if (style & TVS_FULLROWSELECT)
                text.right = r.right;
            if (item == selected && showSelection)
            {
                FillRect(dc, &text, GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
                SetTextColor(dc, GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            }
            else
                SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
            RECT label = text;
            label.left += 2;
            DrawTextW(dc, item->text.c_str(), static_cast<int>(item->text.size()), &label,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        DeleteObject(linePen);
        SelectObject(dc, oldFont);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message)
        {
        case TVM_INSERTITEMW:
            return reinterpret_cast<LRESULT>(Insert(reinterpret_cast<const TVINSERTSTRUCTW*>(lParam)));
        case TVM_DELETEITEM:
            return Delete(reinterpret_cast<HTREEITEM>(lParam));
        case TVM_EXPAND:
            return Expand(Find(reinterpret_cast<HTREEITEM>(lParam)), static_cast<UINT>(wParam));
        case TVM_GETCOUNT:
            return static_cast<LRESULT>(items.size());
        case TVM_GETVISIBLECOUNT:
            return RowsPerPage();
        case TVM_GETINDENT:
            return indent;
        case TVM_SETINDENT:
            indent = std::max(4, static_cast<int>(wParam));
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case TVM_GETITEMHEIGHT:
            return RowHeight();
        case TVM_GETNEXTITEM:
            return reinterpret_cast<LRESULT>(
                HandleOf(Next(static_cast<UINT>(wParam), Find(reinterpret_cast<HTREEITEM>(lParam)))));
        case TVM_SELECTITEM:
        {
            if (wParam != TVGN_CARET && wParam != TVGN_FIRSTVISIBLE)
                return FALSE;
            TreeItem* item = nullptr;
            if (lParam)
            {
                item = Find(reinterpret_cast<HTREEITEM>(lParam));
                if (!item)
                    return FALSE;
            }
            if (wParam == TVGN_FIRSTVISIBLE)
            {
                if (!item)
                    return FALSE;
                EnsureVisible(item);
                topIndex = RowOf(item);
                ClampTop();
                return TRUE;
            }
            return Select(item, TVC_UNKNOWN);
        }
        case TVM_ENSUREVISIBLE:
        {
            TreeItem* item = Find(reinterpret_cast<HTREEITEM>(lParam));
            if (!item)
                return FALSE;
            EnsureVisible(item);
            return TRUE;
        }
        case TVM_GETITEMW:
            return GetItem(reinterpret_cast<TVITEMW*>(lParam));
        case TVM_SETITEMW:
            return SetItem(reinterpret_cast<const TVITEMW*>(lParam));
        case TVM_GETITEMRECT:
            return GetItemRect(reinterpret_cast<RECT*>(lParam), wParam != 0);
        case TVM_HITTEST:
        {
            auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
            if (!info)
                return 0;
            info->hItem = HandleOf(HitTest(info->pt, &info->flags));
            return reinterpret_cast<LRESULT>(info->hItem);
        }
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_KEYDOWN:
            if (OnKey(static_cast<int>(wParam)))
                return 0;
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        {
            SetFocus(window);
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            UINT flags = 0;
            TreeItem* item = HitTest(p, &flags);
            if (item && (flags == TVHT_ONITEMBUTTON || message == WM_LBUTTONDBLCLK))
                Expand(item, TVE_TOGGLE);
            else if (item && ((flags & TVHT_ONITEM) || (Style(window) & TVS_FULLROWSELECT)))
                Select(item, TVC_BYMOUSE);
            NMHDR header{};
            NotifyParent(window, &header, message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_CLICK);
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        {
            focused = message == WM_SETFOCUS;
            InvalidateRect(window, nullptr, TRUE);
            NMHDR header{};
            NotifyParent(window, &header, focused ? NM_SETFOCUS : NM_KILLFOCUS);
            return 0;
        }
        case WM_SIZE:
            ClampTop();
            break;
        case WM_SETFONT:
            font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam))
                InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font);
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
        case WM_PRINTCLIENT:
        {
            PaintScope scope(window, wParam);
            Paint(scope.dc());
            return 0;
        }
        case WM_DESTROY:
            Delete(TVI_ROOT);
            break;
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};
} // namespace

ATOM RegisterTreeViewClass()
{
    return RegisterControlClass(WC_TREEVIEW, &StateProc<TreeState>, CS_DBLCLKS, -1);
}
} // namespace controls
