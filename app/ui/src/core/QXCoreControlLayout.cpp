// Placing one control of the core dialog relative to another, and the small
// layout passes over the bar row: pushing bar controls below the top edge,
// parking a hidden bar button at the row's end and the caption row.
#include <algorithm>
#include <platform/Gdi.h>
#include <platform/Window.h>
#include <platform/controls/ComboBox.h>
#include <ui/core/QXCoreSimpleDialog.h>
#include <ui/utility/ControlUtilities.h>
#include <wctype.h>

namespace
{
int Width(const RECT& r)
{
    return r.right - r.left;
}
int Height(const RECT& r)
{
    return r.bottom - r.top;
}
} // namespace

BOOL QXCoreSimpleDialog::GetTwoControlRects(UINT id, UINT refId, RECT* control, RECT* reference)
{
    return id != 0 && refId != 0 && GetDlgItem(static_cast<int>(id)) != nullptr &&
           GetDlgItem(static_cast<int>(refId)) != nullptr && GetControlRect(id, control, TRUE) &&
           GetControlRect(refId, reference, TRUE);
}

void QXCoreSimpleDialog::AlignControlTo(UINT id, UINT refId, int type, BOOL repaint)
{
    RECT a{}, r{};
    if (!GetTwoControlRects(id, refId, &a, &r))
        return;
    const int unit = m_nPixelUnit, width = Width(a), height = Height(a);
    RECT out = a;
    switch (type)
    {
    case 1:
        out.top = r.top - 3 * unit - height;
        out.bottom = out.top + height;
        break;
    case 2:
        out.top = r.top;
        out.bottom = r.bottom;
        break;
    case 3:
        out = RECT{r.left, r.top, r.left + width, r.top + height};
        break;
    case 4:
        out.top = r.top;
        out.bottom = r.top + height;
        break;
    case 5:
        out.left = r.right + unit;
        break;
    case 6:
        out.left = r.right - width;
        out.right = r.right;
        break;
    default:
        out.top = r.bottom + 3 * unit;
        out.bottom = out.top + height;
        break;
    }
    MoveControlToRect(id, &out, repaint);
}

void QXCoreSimpleDialog::CentreControlAt(UINT id, int y, BOOL repaint)
{
    RECT a{};
    if (id == 0 || !GetControlRect(id, &a, TRUE))
        return;
    CenterRectOn(&a, y);
    MoveControlToRect(id, &a, repaint);
}

void QXCoreSimpleDialog::AlignControlCentre(UINT id, UINT refId, BOOL topOnly, BOOL repaint)
{
    RECT a{}, r{};
    if (!GetTwoControlRects(id, refId, &a, &r))
        return;
    const int height = Height(a);
    const int top = topOnly ? static_cast<int>(r.top) : static_cast<int>((r.top + r.bottom) / 2) - height / 2;
    MoveControl(id, a.left, top, Width(a), height, repaint);
}

void QXCoreSimpleDialog::MatchControlSize(UINT id, UINT refId, int type, BOOL repaint)
{
    RECT a{}, r{};
    if (!GetTwoControlRects(id, refId, &a, &r))
        return;
    if (type == 3)
        MoveControl(id, a.left, a.top, Width(r), Height(a), repaint);
    else if (type == 1)
        MoveControl(id, a.left, a.top, Width(r), Height(r), repaint);
    else if (r.right > a.right)
    {
        if (type == 2)
            MoveControl(id, a.left, r.top, r.right - a.left, Height(r), repaint);
        else
            MoveControl(id, a.left, a.top, r.right - a.left, Height(a), repaint);
    }
}

int QXCoreSimpleDialog::LayoutSideBySide(int leftWidth, UINT hideId, UINT upperId, UINT rightId, UINT leftId,
                                         BOOL hideUpper, int bottom, BOOL repaint)
{
    RECT l{}, r{};
    if (!GetControlRect(leftId, &l, TRUE) || !GetControlRect(rightId, &r, TRUE))
        return 0;
    const int v = m_nPixelUnitY;
    if (leftWidth != -1)
        l.right = l.left + ::GetSystemMetrics(SM_CXEDGE) + leftWidth;
    r.left = l.right + 1;
    int top = r.top, end = r.bottom;
    if (hideUpper)
    {
        ShowControl(hideId, FALSE);
        ShowControl(upperId, FALSE);
    }
    else
    {
        RECT upper{};
        if (GetControlRect(upperId, &upper, TRUE))
            top = upper.bottom + 2 * v;
    }
    if (bottom != -1)
        end = bottom - 2 * v;
    MoveControl(leftId, l.left, top, Width(l), end - top, repaint);
    MoveControl(rightId, r.left, top, Width(r), end - top, repaint);
    return end - top;
}

void QXCoreSimpleDialog::PushDownTopControls(int* shift)
{
    int largest = 0;
    static const int kIds[] = {5013, 2,    5000, 5001, 5002, 5003, 5004, 5005,
                               5006, 5007, 5008, 5009, 5010, 5011, 5012};
    for (int id : kIds)
    {
        RECT r{};
        if (GetDlgItem(id) == nullptr || !GetControlRect(static_cast<UINT>(id), &r, TRUE))
            continue;
        if (r.top < 2 * m_nPixelUnit)
        {
            const int moved = Height(r) + 2 * m_nPixelUnit;
            MoveControl(static_cast<UINT>(id), r.left, r.top + moved, Width(r), Height(r), FALSE);
            largest = std::max(largest, static_cast<int>(r.bottom + 2 * m_nPixelUnit - r.top));
        }
    }
    if (shift)
        *shift = largest;
}

void QXCoreSimpleDialog::GetBarRowMetrics(int* width, int* buttonWidth, int* rowHeight)
{
    if (width)
    {
        RECT window{};
        if (m_hWnd != nullptr)
            GetWindowRect(&window);
        *width = Width(window) - ::GetSystemMetrics(SM_CXEDGE);
    }
    if (buttonWidth)
        *buttonWidth = m_nBarButtonWidth;
    if (rowHeight)
        *rowHeight = m_nRowHeight;
}

void QXCoreSimpleDialog::ParkHiddenBarButton()
{
    static const int kIds[] = {5013, 2, 5000, 5001, 5002, 5003, 5004, 5005, 5009};
    int parked = 0;
    RECT parkedRect{};
    for (int id : kIds)
    {
        CWnd* control = GetDlgItem(id);
        RECT r{};
        if (control == nullptr || control->IsWindowVisible() ||
            !GetControlRect(static_cast<UINT>(id), &r, TRUE))
            continue;
        if (parked == 0 || r.right > parkedRect.right)
        {
            parked = id;
            parkedRect = r;
        }
    }
    if (parked == 0)
        return;
    int width = 0, buttonWidth = 0, rowHeight = 0;
    GetBarRowMetrics(&width, &buttonWidth, &rowHeight);
    MoveControl(static_cast<UINT>(parked), width - buttonWidth, parkedRect.top, m_nBarButtonWidth,
                m_nRowHeight, FALSE);
}

void QXCoreSimpleDialog::ComputeCaptionRowRect(UINT id, RECT* controlRect, RECT* rowRect, int dx)
{
    if (controlRect == nullptr || rowRect == nullptr || !GetControlRect(id, controlRect, TRUE))
        return;
    const int height = Height(*controlRect);
    int top = 0;
    if (m_nDialogKind == 0)
    {
        top = m_nBarTop;
    }
    else
    {
        top = m_nTopBarHeight / 2 - height / 2;
        if (top >= 2 * m_nPixelUnit)
            top -= m_nPixelUnit;
    }
    *rowRect = RECT{controlRect->left + dx, top, controlRect->right + dx, top + height};
}

void QXCoreSimpleDialog::OffsetDialogContent(HWND dialog, int dx, int dy, UINT templateId, BOOL belowOnly,
                                             int minY)
{
    if (dialog == nullptr)
        return;
    const bool special = belowOnly && (templateId == 1334 || templateId == 8007 || templateId == 15673);
    RECT client{};
    ::GetClientRect(dialog, &client);
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
    {
        const int id = ::GetDlgCtrlID(child);
        // The bar stays where the bar layout put it; its texts move with the content.
        if (id == 5013 || id == 2 || (id >= 5000 && id <= 5005) || (id >= 5009 && id <= 5012))
            continue;
        RECT r{};
        ::GetWindowRect(child, &r);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        ::ScreenToClient(dialog, &corners[0]);
        ::ScreenToClient(dialog, &corners[1]);
        r = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        if (special && minY >= 1 && !(r.bottom > minY + 1))
            continue;
        wchar_t className[32] = {};
        ::GetClassNameW(child, className, 32);
        if (special && ::wcscasecmp(className, L"combobox") == 0)
        {
            // The drop-down list must fit above or below the new place.
            const int top = r.top + dy;
            const int editHeight =
                static_cast<int>(::SendMessageW(child, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
            const int itemHeight =
                std::max(1, static_cast<int>(::SendMessageW(child, CB_GETITEMHEIGHT, 0, 0)));
            const int room = std::max<int>(client.bottom - top, top) - 2 * editHeight;
            const int items = std::max(1, room / itemHeight);
            RECT dropped{};
            ::SendMessageW(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
            ::MoveWindow(child, r.left + dx, top, dropped.right - dropped.left,
                         editHeight + items * itemHeight, TRUE);
            continue;
        }
        ::MoveWindow(child, r.left + dx, r.top + dy, Width(r), Height(r), FALSE);
    }
}

void QXCoreSimpleDialog::CentreDialogContent(BOOL horizontal, BOOL vertical)
{
    if (m_hWnd == nullptr || m_nIDTemplate == 148 || m_nIDTemplate == 179)
        return;
    const bool special = m_nIDTemplate == 1334 || m_nIDTemplate == 8007 || m_nIDTemplate == 15673;
    RECT bar{};
    GetFirstControlRect(&bar, m_hWnd, 5013, 2, 5009);
    RECT dialog{};
    GetDialogRect(&dialog, TRUE, TRUE);

    struct Child
    {
        HWND window;
        int id;
        RECT rect;
    };
    std::vector<Child> content;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
    {
        const int id = ::GetDlgCtrlID(child);
        if (IsBarButtonId(id))
            continue;
        RECT r{};
        ::GetWindowRect(child, &r);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        ::ScreenToClient(m_hWnd, &corners[0]);
        ::ScreenToClient(m_hWnd, &corners[1]);
        content.push_back({child, id, RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y}});
    }
    constexpr int kNone = INT32_MAX;
    int minLeft = kNone, maxRight = -kNone, minTop = kNone, maxBottom = -kNone;
    for (const Child& c : content)
    {
        minLeft = std::min<int>(minLeft, c.rect.left);
        maxRight = std::max<int>(maxRight, c.rect.right);
        // On screens with a fixed upper part only what lies below the bar counts.
        if (special && !(c.rect.bottom > bar.bottom + 1))
            continue;
        minTop = std::min<int>(minTop, c.rect.top);
        maxBottom = std::max<int>(maxBottom, c.rect.bottom);
    }
    if (minLeft == kNone)
        horizontal = FALSE;
    if (minTop == kNone)
        vertical = FALSE;

    const double v = m_nPixelUnitY, barHeight = Height(bar);
    const double dx =
        horizontal ? (dialog.left + dialog.right) / 2.0 - (minLeft + static_cast<double>(maxRight)) / 2.0 : 0;
    double dy = 0;
    if (vertical)
    {
        const double c = (minTop + static_cast<double>(maxBottom)) / 2.0;
        const double m = (dialog.top + dialog.bottom) / 2.0;
        dy = m_nScreenMode == 2 ? m + barHeight / 2.0 + (barHeight + v) / 2.0 - c
                                : m + (v + barHeight) / 2.0 - c;
    }
    const int shiftX = static_cast<int>(dx), shiftY = static_cast<int>(dy);
    horizontal = horizontal && shiftX != 0;
    vertical = vertical && shiftY != 0;
    if (m_nScreenMode != 1)
    {
        horizontal = horizontal && (m_nCentreFlags == 2 || m_nCentreFlags == 8);
        vertical = vertical && (m_nCentreFlags == 4 || m_nCentreFlags == 8);
    }
    if (!horizontal && !vertical)
        return;
    const bool keepRows = m_bAltBarLayout && (m_nIDTemplate == 1334 || m_nIDTemplate == 15673);
    for (const Child& c : content)
    {
        if (keepRows && c.id >= 61204 && c.id <= 61699)
            continue;
        RECT r = c.rect;
        if (horizontal)
        {
            const double width = Width(c.rect), centre = (c.rect.left + c.rect.right) / 2.0 + shiftX;
            r.left = static_cast<LONG>(centre - width / 2.0);
            r.right = static_cast<LONG>(width / 2.0 + centre);
        }
        if (vertical)
        {
            const double height = Height(c.rect), centre = (c.rect.top + c.rect.bottom) / 2.0 + shiftY;
            r.top = static_cast<LONG>(centre - height / 2.0);
            r.bottom = static_cast<LONG>(height / 2.0 + centre);
        }
        ::MoveWindow(c.window, r.left, r.top, Width(r), Height(r), FALSE);
    }
}
