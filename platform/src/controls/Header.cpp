// The header control of the list view.
#include "ControlSupport.h"

#include <algorithm>
#include <platform/controls/ListView.h>
#include <vector>

namespace controls
{
namespace
{
constexpr int kDividerGrip = 4;

struct HeaderItem
{
    std::wstring text;
    int width = 0;
    int fmt = HDF_LEFT | HDF_STRING;
    LPARAM param = 0;
    int image = -1;
};

struct HeaderState
{
    HWND window = nullptr;
    std::vector<HeaderItem> items;
    std::vector<int> order; // display position -> item
    HFONT font = nullptr;
    int pressed = -1;  // item pressed
    int dragging = -1; // divider being dragged (the item on its left)
    int dragStart = 0;
    int dragWidth = 0;

    int Count() const { return static_cast<int>(items.size()); }
    // Items are laid out left to right in display order.
    RECT ItemRect(int i) const
    {
        RECT rc{};
        GetClientRect(window, &rc);
        int x = 0;
        for (int k : order)
        {
            if (k == i)
                break;
            x += items[static_cast<size_t>(k)].width;
        }
        return RECT{x, 0, x + items[static_cast<size_t>(i)].width, rc.bottom};
    }
    int Hit(POINT p, UINT* flags)
    {
        for (int i = 0; i < Count(); ++i)
        {
            RECT r = ItemRect(i);
            if (std::abs(p.x - r.right) <= kDividerGrip)
            {
                *flags = HHT_ONDIVIDER;
                return i;
            }
        }
        for (int i = 0; i < Count(); ++i)
        {
            RECT r = ItemRect(i);
            if (p.x >= r.left && p.x < r.right)
            {
                *flags = HHT_ONHEADER;
                return i;
            }
        }
        *flags = HHT_NOWHERE;
        return -1;
    }
    LRESULT Tell(UINT code, int item, HDITEMW* data)
    {
        NMHEADERW nm{};
        nm.iItem = item;
        nm.iButton = 0;
        nm.pitem = data;
        return NotifyParent(window, &nm.hdr, code);
    }
    void Read(const HDITEMW* in, HeaderItem& item)
    {
        if (in->mask & HDI_WIDTH)
            item.width = std::max(0, in->cxy);
        if (in->mask & HDI_TEXT)
            item.text = in->pszText ? in->pszText : L"";
        if (in->mask & HDI_FORMAT)
            item.fmt = in->fmt;
        if (in->mask & HDI_LPARAM)
            item.param = in->lParam;
        if (in->mask & HDI_IMAGE)
            item.image = in->iImage;
    }
    // A width change asks and tells the parent, as the user's and the
    // program's changes do alike.
    bool SetWidth(int i, int width)
    {
        HDITEMW change{};
        change.mask = HDI_WIDTH;
        change.cxy = std::max(0, width);
        if (Tell(HDN_ITEMCHANGINGW, i, &change))
            return false;
        items[static_cast<size_t>(i)].width = change.cxy;
        InvalidateRect(window, nullptr, TRUE);
        Tell(HDN_ITEMCHANGEDW, i, &change);
        return true;
    }
    void Paint(HDC dc)
    {
        RECT rc{};
        GetClientRect(window, &rc);
        FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        HGDIOBJ oldFont = SelectObject(dc, ControlFont(font));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        for (int i = 0; i < Count(); ++i)
        {
            RECT r = ItemRect(i);
            if (r.right <= r.left)
                continue;
            DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (i == pressed ? DFCS_PUSHED : 0));
            const HeaderItem& item = items[static_cast<size_t>(i)];
            RECT t = r;
            InflateRect(&t, -4, 0);
            int align = item.fmt & HDF_JUSTIFYMASK;
            DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &t,
                      DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX |
                          (align == HDF_RIGHT    ? DT_RIGHT
                           : align == HDF_CENTER ? DT_CENTER
                                                 : DT_LEFT));
        }
        SelectObject(dc, oldFont);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message)
        {
        case HDM_GETITEMCOUNT:
            return Count();
        case HDM_INSERTITEMW:
        {
            auto* in = reinterpret_cast<const HDITEMW*>(lParam);
            if (!in)
                return -1;
            HeaderItem item;
            Read(in, item);
            int i = std::clamp(static_cast<int>(wParam), 0, Count());
            items.insert(items.begin() + i, item);
            // The new item takes the display position of its index; items
            // after it keep their places.
            for (int& k : order)
                if (k >= i)
                    ++k;
            order.insert(order.begin() + std::min(i, static_cast<int>(order.size())), i);
            InvalidateRect(window, nullptr, TRUE);
            return i;
        }
        case HDM_DELETEITEM:
        {
            int i = static_cast<int>(wParam);
            if (i < 0 || i >= Count())
                return FALSE;
            items.erase(items.begin() + i);
            order.erase(std::remove(order.begin(), order.end(), i), order.end());
            for (int& k : order)
                if (k > i)
                    --k;
            InvalidateRect(window, nullptr, TRUE);
            return TRUE;
        }
        case HDM_GETORDERARRAY:
        {
            auto* out = reinterpret_cast<int*>(lParam);
            if (!out || static_cast<int>(wParam) != Count())
                return FALSE;
            std::copy(order.begin(), order.end(), out);
            return TRUE;
        }
        case HDM_SETORDERARRAY:
        {
            // Only a permutation of the items is taken.
            const auto* in = reinterpret_cast<const int*>(lParam);
            if (!in || static_cast<int>(wParam) != Count())
                return FALSE;
            std::vector<int> next(in, in + Count());
            std::vector<int> sorted = next;
            std::sort(sorted.begin(), sorted.end());
            for (int k = 0; k < Count(); ++k)
                if (sorted[static_cast<size_t>(k)] != k)
                    return FALSE;
            order = next;
            InvalidateRect(window, nullptr, TRUE);
            return TRUE;
        }
        case HDM_ORDERTOINDEX:
        {
            int position = static_cast<int>(wParam);
            return position >= 0 && position < Count() ? order[static_cast<size_t>(position)] : position;
        }
        case HDM_GETITEMW:
        {
            int i = static_cast<int>(wParam);
            auto* out = reinterpret_cast<HDITEMW*>(lParam);
            if (i < 0 || i >= Count() || !out)
                return FALSE;
            const HeaderItem& item = items[static_cast<size_t>(i)];
            if (out->mask & HDI_WIDTH)
                out->cxy = item.width;
            if ((out->mask & HDI_TEXT) && out->pszText && out->cchTextMax > 0)
                CopyText(item.text, static_cast<WPARAM>(out->cchTextMax),
                         reinterpret_cast<LPARAM>(out->pszText));
            if (out->mask & HDI_FORMAT)
                out->fmt = item.fmt;
            if (out->mask & HDI_LPARAM)
                out->lParam = item.param;
            if (out->mask & HDI_IMAGE)
                out->iImage = item.image;
            if (out->mask & HDI_ORDER)
                out->iOrder = i;
            return TRUE;
        }
        case HDM_SETITEMW:
        {
            int i = static_cast<int>(wParam);
            auto* in = reinterpret_cast<const HDITEMW*>(lParam);
            if (i < 0 || i >= Count() || !in)
                return FALSE;
            HDITEMW copy = *in;
            if (Tell(HDN_ITEMCHANGINGW, i, &copy))
                return FALSE;
            Read(in, items[static_cast<size_t>(i)]);
            InvalidateRect(window, nullptr, TRUE);
            Tell(HDN_ITEMCHANGEDW, i, &copy);
            return TRUE;
        }
        case HDM_GETITEMRECT:
        {
            int i = static_cast<int>(wParam);
            if (i < 0 || i >= Count() || !lParam)
                return FALSE;
            *reinterpret_cast<RECT*>(lParam) = ItemRect(i);
            return TRUE;
        }
        case HDM_HITTEST:
        {
            auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
            if (!info)
                return -1;
            info->iItem = Hit(info->pt, &info->flags);
            return info->iItem;
        }
        case HDM_LAYOUT:
        {
            auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
            if (!layout || !layout->prc || !layout->pwpos)
                return FALSE;
            int h = (Style(window) & HDS_HIDDEN) ? 0 : LineHeight(window, font) + 6;
            RECT* r = layout->prc;
            *layout->pwpos = WINDOWPOS{window, nullptr, r->left, r->top, r->right - r->left, h, 0};
            r->top += h;
            return TRUE;
        }
        case WM_SETFONT:
            font = reinterpret_cast<HFONT>(wParam);
            if (lParam)
                InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font);
        case WM_LBUTTONDOWN:
        {
            UINT flags = 0;
            int i = Hit(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &flags);
            if (i < 0)
                return 0;
            if (flags == HHT_ONDIVIDER)
            {
                HDITEMW data{};
                data.mask = HDI_WIDTH;
                data.cxy = items[static_cast<size_t>(i)].width;
                if (Tell(HDN_BEGINTRACKW, i, &data))
                    return 0;
                dragging = i;
                dragStart = GET_X_LPARAM(lParam);
                dragWidth = data.cxy;
            }
            else
            {
                pressed = i;
                InvalidateRect(window, nullptr, TRUE);
            }
            SetCapture(window);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (dragging >= 0)
            {
                HDITEMW data{};
                data.mask = HDI_WIDTH;
                data.cxy = std::max(0, dragWidth + GET_X_LPARAM(lParam) - dragStart);
                Tell(HDN_TRACKW, dragging, &data);
            }
            return 0;
        case WM_LBUTTONUP:
        {
            int wasDragging = dragging, wasPressed = pressed;
            dragging = pressed = -1;
            if (GetCapture() == window)
                ReleaseCapture();
            if (wasDragging >= 0)
            {
                int i = wasDragging;
                int width = std::max(0, dragWidth + GET_X_LPARAM(lParam) - dragStart);
                HDITEMW data{};
                data.mask = HDI_WIDTH;
                data.cxy = width;
                Tell(HDN_ENDTRACKW, i, &data);
                SetWidth(i, width);
            }
            else if (wasPressed >= 0)
            {
                int i = wasPressed;
                InvalidateRect(window, nullptr, TRUE);
                UINT flags = 0;
                if (Hit(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &flags) == i)
                    Tell(HDN_ITEMCLICKW, i, nullptr);
            }
            return 0;
        }
        case WM_LBUTTONDBLCLK:
        {
            UINT flags = 0;
            int i = Hit(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &flags);
            if (i >= 0)
                Tell(flags == HHT_ONDIVIDER ? HDN_DIVIDERDBLCLICKW : HDN_ITEMDBLCLICKW, i, nullptr);
            return 0;
        }
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != window)
            {
                pressed = dragging = -1;
                InvalidateRect(window, nullptr, TRUE);
            }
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
};
} // namespace

ATOM RegisterHeaderClass()
{
    return RegisterControlClass(WC_HEADER, &StateProc<HeaderState>, CS_DBLCLKS, -1);
}
} // namespace controls
