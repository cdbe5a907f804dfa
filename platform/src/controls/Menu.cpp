// Menus, the tracked pop-up menu and the command bar.
#include "ControlSupport.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <platform/Shell.h>
#include <platform/controls/CommandBar.h>
#include <platform/controls/Menu.h>
#include <vector>

namespace controls
{
namespace
{
struct MenuItem
{
    UINT flags = 0;
    UINT_PTR id = 0;
    HMENU popup = nullptr;
    std::wstring text;
    ULONG_PTR data = 0; // owner-drawn items
    int height = 0;
    int width = 0;
};

struct MenuRecord
{
    bool popupMenu = true;
    std::vector<MenuItem> items;
};

std::mutex g_menuMutex;
uintptr_t g_nextMenu = 0x7000;
std::map<HMENU, std::shared_ptr<MenuRecord>>& Menus()
{
    static std::map<HMENU, std::shared_ptr<MenuRecord>> menus;
    return menus;
}

std::shared_ptr<MenuRecord> FindMenu(HMENU menu)
{
    std::lock_guard<std::mutex> lock(g_menuMutex);
    auto it = Menus().find(menu);
    return it == Menus().end() ? nullptr : it->second;
}

HMENU NewMenu(bool popup)
{
    auto record = std::make_shared<MenuRecord>();
    record->popupMenu = popup;
    std::lock_guard<std::mutex> lock(g_menuMutex);
    g_nextMenu += 4; // never reused
    HMENU handle = reinterpret_cast<HMENU>(g_nextMenu);
    Menus()[handle] = record;
    return handle;
}

// The index of the item (by command id, searched through sub-menus too, or
// by position); the record that holds it is returned in `owner`.
int FindItem(HMENU menu, UINT item, UINT flags, std::shared_ptr<MenuRecord>* owner)
{
    auto record = FindMenu(menu);
    if (!record)
        return -1;
    if (flags & MF_BYPOSITION)
    {
        if (item >= record->items.size())
            return -1;
        *owner = record;
        return static_cast<int>(item);
    }
    for (size_t i = 0; i < record->items.size(); ++i)
    {
        const MenuItem& it = record->items[i];
        if (!(it.flags & MF_POPUP) && it.id == item)
        {
            *owner = record;
            return static_cast<int>(i);
        }
    }
    for (const MenuItem& it : record->items)
        if (it.popup)
        {
            int found = FindItem(it.popup, item, flags, owner);
            if (found >= 0)
                return found;
        }
    return -1;
}

MenuItem MakeItem(UINT flags, UINT_PTR item, LPCWSTR content)
{
    MenuItem m;
    m.flags = flags & ~MF_BYPOSITION; // the old operation bits share values with item bits
    if (flags & MF_POPUP)
        m.popup = reinterpret_cast<HMENU>(item);
    else
        m.id = item;
    if (flags & MF_OWNERDRAW)
        m.data = reinterpret_cast<ULONG_PTR>(content);
    else if (!(flags & (MF_SEPARATOR | MF_BITMAP)) && content)
        m.text = content;
    return m;
}

// ---- The tracked pop-up menu --------------------------------------------------

// One open menu window: the menu tracked, or a sub-menu opened from an item
// of the level below it.
struct Level
{
    HMENU menu = nullptr;
    std::shared_ptr<MenuRecord> record;
    HWND window = nullptr;
    int highlight = -1;
};

struct Tracking
{
    HWND owner = nullptr;
    bool notify = true;
    std::vector<Level> levels; // the tracked menu first, the open sub-menus after
    bool done = false;
    int chosenLevel = -1;
    int chosen = -1;
    HFONT font = nullptr;
};

thread_local Tracking* t_tracking = nullptr;

int ItemTop(const Level& l, int index)
{
    int y = 1;
    for (int i = 0; i < index; ++i)
        y += l.record->items[static_cast<size_t>(i)].height;
    return y;
}

int ItemAt(const Level& l, int y)
{
    int top = 1;
    for (size_t i = 0; i < l.record->items.size(); ++i)
    {
        int h = l.record->items[i].height;
        if (y >= top && y < top + h)
            return static_cast<int>(i);
        top += h;
    }
    return -1;
}

bool Choosable(const MenuItem& item)
{
    return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_POPUP));
}

bool Openable(const MenuItem& item)
{
    return (item.flags & MF_POPUP) && !(item.flags & (MF_GRAYED | MF_DISABLED)) && item.popup &&
           FindMenu(item.popup);
}

void PaintMenu(const Tracking& t, const Level& l, HDC dc)
{
    RECT rc{};
    GetClientRect(l.window, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_MENU));
    FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(t.font));
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < l.record->items.size(); ++i)
    {
        const MenuItem& item = l.record->items[i];
        RECT r{1, ItemTop(l, static_cast<int>(i)), rc.right - 1, 0};
        r.bottom = r.top + item.height;
        bool hot = static_cast<int>(i) == l.highlight;
        bool grey = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        if (item.flags & MF_OWNERDRAW)
        {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_MENU;
            dis.itemID = static_cast<UINT>(item.id);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = (hot ? ODS_SELECTED : 0) | (grey ? ODS_GRAYED | ODS_DISABLED : 0) |
                            ((item.flags & MF_CHECKED) ? ODS_CHECKED : 0);
            dis.hwndItem = reinterpret_cast<HWND>(l.menu);
            dis.hDC = dc;
            dis.rcItem = r;
            dis.itemData = item.data;
            SendMessageW(t.owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
            continue;
        }
        if (item.flags & MF_SEPARATOR)
        {
            RECT line{r.left + 2, (r.top + r.bottom) / 2, r.right - 2, 0};
            line.bottom = line.top + 2;
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        if (hot)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(grey ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        RECT textRect = r;
        textRect.left += 16;
        textRect.right -= 12;
        DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &textRect,
                  DT_SINGLELINE | DT_VCENTER);
        if (item.flags & MF_CHECKED)
        {
            RECT mark{r.left + 4, (r.top + r.bottom) / 2 - 3, r.left + 10, (r.top + r.bottom) / 2 + 3};
            FillRect(dc, &mark, GetSysColorBrush(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        }
        if (item.flags & MF_POPUP)
        {
            int cx = r.right - 7, cy = (r.top + r.bottom) / 2;
            POINT arrow[3] = {{cx - 2, cy - 4}, {cx - 2, cy + 4}, {cx + 2, cy}};
            HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
            HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
            Polygon(dc, arrow, 3);
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
        }
    }
    SelectObject(dc, oldFont);
}

Level* LevelOf(Tracking* t, HWND window)
{
    if (!t)
        return nullptr;
    for (Level& l : t->levels)
        if (l.window == window)
            return &l;
    return nullptr;
}

LRESULT MenuWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Tracking* t = t_tracking;
    if (Level* l = LevelOf(t, window))
    {
        switch (message)
        {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
        case WM_PRINTCLIENT:
        {
            PaintScope scope(window, wParam);
            PaintMenu(*t, *l, scope.dc());
            return 0;
        }
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_CAPTURECHANGED:
        {
            // Capture passes between the windows of the open menus; going
            // anywhere else ends the menu.
            HWND to = reinterpret_cast<HWND>(lParam);
            if (!LevelOf(t, to))
                t->done = true;
            return 0;
        }
        default:
            break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Sizes the items of a menu and makes its window at (x, y) with the
// alignment flags, kept on the screen. `beside`, when given, is the
// screen rectangle of the item that opens it: the sub-menu goes to its
// right, or to its left when there is no room.
HWND OpenMenuWindow(Tracking& t, const std::shared_ptr<MenuRecord>& record, int x, int y, UINT flags,
                    const RECT* beside)
{
    int lineHeight = 0;
    int width = 60;
    for (MenuItem& item : record->items)
    {
        if (item.flags & MF_OWNERDRAW)
        {
            MEASUREITEMSTRUCT mis{};
            mis.CtlType = ODT_MENU;
            mis.itemID = static_cast<UINT>(item.id);
            mis.itemData = item.data;
            SendMessageW(t.owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
            item.height = static_cast<int>(mis.itemHeight);
            item.width = static_cast<int>(mis.itemWidth);
        }
        else if (item.flags & MF_SEPARATOR)
            item.height = 8;
        else
        {
            if (!lineHeight)
                lineHeight = LineHeight(t.owner, t.font) + 6;
            item.height = lineHeight;
            item.width = TextWidth(t.owner, t.font, item.text) + 28;
        }
        width = std::max(width, item.width);
    }
    int height = 2;
    for (const MenuItem& item : record->items)
        height += item.height;
    width += 2;
    int screenW = 0, screenH = 0, dpi = 0;
    GetScreenConfiguration(&screenW, &screenH, &dpi);
    if (beside)
    {
        x = beside->right;
        y = beside->top - 1;
        if (screenW > 0 && x + width > screenW && beside->left - width >= 0)
            x = beside->left - width;
    }
    else
    {
        if (flags & TPM_RIGHTALIGN)
            x -= width;
        else if (flags & TPM_CENTERALIGN)
            x -= width / 2;
        if (flags & TPM_BOTTOMALIGN)
            y -= height;
        else if (flags & TPM_VCENTERALIGN)
            y -= height / 2;
    }
    if (screenW > 0)
        x = std::clamp(x, 0, std::max(0, screenW - width));
    if (screenH > 0)
        y = std::clamp(y, 0, std::max(0, screenH - height));
    return CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, WC_POPUPMENU, L"", WS_POPUP,
                           x, y, width, height, t.owner, nullptr, nullptr, nullptr);
}

// Closes the sub-menus above level `keep`.
void CloseAbove(Tracking& t, size_t keep)
{
    if (t.levels.size() <= keep + 1)
        return;
    // The capture moves down first, so the closing windows' loss of it is
    // not taken for the menu being left.
    if (IsWindow(t.levels[keep].window))
        SetCapture(t.levels[keep].window);
    while (t.levels.size() > keep + 1)
    {
        HWND window = t.levels.back().window;
        t.levels.pop_back();
        if (IsWindow(window))
            DestroyWindow(window);
    }
}

void Highlight(Tracking& t, size_t level, int index)
{
    Level& l = t.levels[level];
    if (index == l.highlight)
        return;
    l.highlight = index;
    InvalidateRect(l.window, nullptr, TRUE);
}

// Opens the sub-menu of the highlighted item of a level (closing any other
// above it); false when the item has none.
bool OpenSubMenu(Tracking& t, size_t level, bool selectFirst)
{
    Level& l = t.levels[level];
    if (l.highlight < 0)
        return false;
    const MenuItem& item = l.record->items[static_cast<size_t>(l.highlight)];
    if (!Openable(item))
        return false;
    if (t.levels.size() > level + 1 && t.levels[level + 1].menu == item.popup)
        return true; // already open
    CloseAbove(t, level);
    auto record = FindMenu(item.popup);
    if (t.notify)
        SendMessageW(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.popup),
                     MAKELPARAM(static_cast<unsigned>(l.highlight), FALSE));
    RECT r{};
    GetWindowRect(l.window, &r);
    int top = ItemTop(l, l.highlight);
    RECT itemRect{r.left, r.top + top, r.right, r.top + top + item.height};
    Level sub;
    sub.menu = item.popup;
    sub.record = record;
    HMENU popup = item.popup;
    sub.window = OpenMenuWindow(t, record, 0, 0, 0, &itemRect);
    if (!sub.window)
        return false;
    (void)popup;
    t.levels.push_back(sub);
    ShowWindow(sub.window, SW_SHOWNA);
    UpdateWindow(sub.window);
    SetCapture(sub.window);
    if (selectFirst)
    {
        for (size_t i = 0; i < record->items.size(); ++i)
            if (!(record->items[i].flags & MF_SEPARATOR))
            {
                Highlight(t, t.levels.size() - 1, static_cast<int>(i));
                break;
            }
    }
    return true;
}

void Step(Tracking& t, int direction)
{
    size_t level = t.levels.size() - 1;
    const Level& l = t.levels[level];
    int n = static_cast<int>(l.record->items.size());
    if (n == 0)
        return;
    int i = l.highlight;
    for (int k = 0; k < n; ++k)
    {
        i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
        const MenuItem& item = l.record->items[static_cast<size_t>(i)];
        if (!(item.flags & MF_SEPARATOR))
        {
            Highlight(t, level, i);
            return;
        }
    }
}

// Chooses an item of a level; an item with a sub-menu opens it instead.
void Choose(Tracking& t, size_t level, int index)
{
    Level& l = t.levels[level];
    if (index < 0 || index >= static_cast<int>(l.record->items.size()))
        return;
    const MenuItem& item = l.record->items[static_cast<size_t>(index)];
    if (Openable(item))
    {
        Highlight(t, level, index);
        OpenSubMenu(t, level, true);
        return;
    }
    if (!Choosable(item))
        return;
    t.chosenLevel = static_cast<int>(level);
    t.chosen = index;
    t.done = true;
}

// Handles one message of the menu loop; false to hand it on.
bool MenuMessage(Tracking& t, const MSG& msg)
{
    size_t top = t.levels.size() - 1;
    switch (msg.message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        switch (msg.wParam)
        {
        case VK_UP:
            Step(t, -1);
            break;
        case VK_DOWN:
            Step(t, 1);
            break;
        case VK_RIGHT:
            OpenSubMenu(t, top, true);
            break;
        case VK_LEFT:
            if (top > 0)
                CloseAbove(t, top - 1);
            break;
        case VK_RETURN:
            Choose(t, top, t.levels[top].highlight);
            break;
        case VK_ESCAPE:
            // Escape closes the innermost menu; on the tracked menu it ends.
            if (top > 0)
                CloseAbove(t, top - 1);
            else
                t.done = true;
            break;
        case VK_MENU:
            t.done = true;
            break;
        default:
            break;
        }
        return true;
    case WM_CHAR:
    case WM_SYSCHAR:
    {
        // The "&" letter of an item of the innermost menu chooses it.
        wint_t typed = std::towlower(static_cast<wint_t>(msg.wParam));
        const auto& items = t.levels[top].record->items;
        for (size_t i = 0; i < items.size(); ++i)
        {
            const std::wstring& text = items[i].text;
            size_t amp = text.find(L'&');
            if (amp != std::wstring::npos && amp + 1 < text.size() &&
                std::towlower(static_cast<wint_t>(text[amp + 1])) == typed)
            {
                Choose(t, top, static_cast<int>(i));
                break;
            }
        }
        return true;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    {
        POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        ClientToScreen(msg.hwnd, &screen);
        // The innermost open menu under the pointer.
        int level = -1;
        int index = -1;
        for (int k = static_cast<int>(t.levels.size()) - 1; k >= 0; --k)
        {
            RECT r{};
            GetWindowRect(t.levels[static_cast<size_t>(k)].window, &r);
            if (PtInRect(&r, screen))
            {
                level = k;
                POINT p = screen;
                ScreenToClient(t.levels[static_cast<size_t>(k)].window, &p);
                index = ItemAt(t.levels[static_cast<size_t>(k)], p.y);
                break;
            }
        }
        size_t at = static_cast<size_t>(level);
        if (msg.message == WM_MOUSEMOVE)
        {
            if (level >= 0)
            {
                Highlight(t, at, index);
                // Moving onto an item of a lower menu closes what was
                // opened from another of its items, and opens the
                // pointed item's own sub-menu.
                bool keepsOpen =
                    index >= 0 && t.levels.size() > at + 1 &&
                    t.levels[at].record->items[static_cast<size_t>(index)].popup == t.levels[at + 1].menu;
                if (!keepsOpen)
                    CloseAbove(t, at);
                if (index >= 0)
                    OpenSubMenu(t, at, false);
            }
        }
        else if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                 msg.message == WM_LBUTTONDBLCLK)
        {
            if (level < 0)
                t.done = true;
            else
                Highlight(t, at, index);
        }
        else if (level >= 0 && index >= 0)
            Choose(t, at, index);
        return true;
    }
    default:
        return false;
    }
}

void EnsureMenuClass()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       WNDCLASSW wc{};
                       wc.style = CS_GLOBALCLASS;
                       wc.lpfnWndProc = &MenuWindowProc;
                       wc.lpszClassName = WC_POPUPMENU;
                       wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
                       RegisterClassW(&wc);
                   });
}

// ---- The command bar --------------------------------------------------------------

struct CommandBarState
{
    HWND window = nullptr;
    std::map<WORD, HMENU> menus;
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message)
        {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
        case WM_PRINTCLIENT:
        {
            PaintScope scope(window, wParam);
            RECT rc{};
            GetClientRect(window, &rc);
            FillRect(scope.dc(), &rc, GetSysColorBrush(COLOR_BTNFACE));
            RECT edge = rc;
            DrawEdge(scope.dc(), &edge, BDR_RAISEDINNER, BF_BOTTOM);
            return 0;
        }
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};
} // namespace

ATOM RegisterCommandBarClass()
{
    return RegisterControlClass(WC_COMMANDBAR, &StateProc<CommandBarState>, 0, COLOR_BTNFACE);
}
} // namespace controls

using namespace controls;

HMENU CreateMenu()
{
    return NewMenu(false);
}

HMENU CreatePopupMenu()
{
    return NewMenu(true);
}

BOOL DestroyMenu(HMENU menu)
{
    std::shared_ptr<MenuRecord> record;
    {
        std::lock_guard<std::mutex> lock(g_menuMutex);
        auto it = Menus().find(menu);
        if (it == Menus().end())
            return FALSE;
        record = it->second;
        Menus().erase(it);
    }
    for (const MenuItem& item : record->items)
        if (item.popup)
            DestroyMenu(item.popup);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    return FindMenu(menu) ? TRUE : FALSE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR content)
{
    auto record = FindMenu(menu);
    if (!record)
        return FALSE;
    record->items.push_back(MakeItem(flags, item, content));
    return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR content)
{
    std::shared_ptr<MenuRecord> owner;
    if (!(flags & MF_BYPOSITION))
    {
        int index = FindItem(menu, position, flags, &owner);
        if (index < 0)
            return AppendMenuW(menu, flags, item, content); // an unknown id appends
        owner->items.insert(owner->items.begin() + index, MakeItem(flags, item, content));
        return TRUE;
    }
    auto record = FindMenu(menu);
    if (!record)
        return FALSE;
    size_t at = std::min(static_cast<size_t>(position), record->items.size());
    record->items.insert(record->items.begin() + static_cast<long>(at), MakeItem(flags, item, content));
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    std::shared_ptr<MenuRecord> owner;
    int index = FindItem(menu, position, flags, &owner);
    if (index < 0)
        return FALSE;
    owner->items.erase(owner->items.begin() + index);
    return TRUE;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    std::shared_ptr<MenuRecord> owner;
    int index = FindItem(menu, item, flags, &owner);
    if (index < 0)
        return static_cast<UINT>(-1);
    MenuItem& it = owner->items[static_cast<size_t>(index)];
    UINT old = it.flags & (MF_GRAYED | MF_DISABLED);
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    std::shared_ptr<MenuRecord> owner;
    int index = FindItem(menu, item, flags, &owner);
    if (index < 0)
        return static_cast<DWORD>(-1);
    MenuItem& it = owner->items[static_cast<size_t>(index)];
    DWORD old = it.flags & MF_CHECKED;
    it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

int GetMenuItemCount(HMENU menu)
{
    auto record = FindMenu(menu);
    return record ? static_cast<int>(record->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    auto record = FindMenu(menu);
    if (!record || position < 0 || position >= static_cast<int>(record->items.size()))
        return static_cast<UINT>(-1);
    const MenuItem& it = record->items[static_cast<size_t>(position)];
    return it.popup ? static_cast<UINT>(-1) : static_cast<UINT>(it.id);
}

HMENU GetSubMenu(HMENU menu, int position)
{
    auto record = FindMenu(menu);
    if (!record || position < 0 || position >= static_cast<int>(record->items.size()))
        return nullptr;
    return record->items[static_cast<size_t>(position)].popup;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    std::shared_ptr<MenuRecord> owner;
    int index = FindItem(menu, item, flags, &owner);
    if (index < 0)
        return static_cast<UINT>(-1);
    const MenuItem& it = owner->items[static_cast<size_t>(index)];
    UINT state = it.flags & 0xFFFF;
    if (it.popup)
        state |= static_cast<UINT>(GetMenuItemCount(it.popup)) << 8;
    return state;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int bufferChars, UINT flags)
{
    std::shared_ptr<MenuRecord> owner;
    int index = FindItem(menu, item, flags, &owner);
    if (index < 0)
        return 0;
    const std::wstring& text = owner->items[static_cast<size_t>(index)].text;
    if (!buffer || bufferChars <= 0)
        return static_cast<int>(text.size());
    return static_cast<int>(
        CopyText(text, static_cast<WPARAM>(bufferChars), reinterpret_cast<LPARAM>(buffer)));
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS*)
{
    auto record = FindMenu(menu);
    if (!record || !IsWindow(owner) || t_tracking)
        return FALSE;
    EnsureMenuClass();
    bool notify = !(flags & TPM_NONOTIFY);
    if (notify)
    {
        SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
        SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    }
    Tracking t;
    t.owner = owner;
    t.notify = notify;
    t.font = reinterpret_cast<HFONT>(SendMessageW(owner, WM_GETFONT, 0, 0));
    t_tracking = &t;
    Level root;
    root.menu = menu;
    root.record = record;
    t.levels.push_back(root);
    t.levels[0].window = OpenMenuWindow(t, record, x, y, flags, nullptr);
    if (!t.levels[0].window)
    {
        t_tracking = nullptr;
        if (notify)
            SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
        return FALSE;
    }
    ShowWindow(t.levels[0].window, SW_SHOWNA);
    UpdateWindow(t.levels[0].window);
    SetCapture(t.levels[0].window);
    bool quit = false;
    int quitCode = 0;
    bool idleSent = false;
    while (!t.done)
    {
        bool alive = IsWindow(owner);
        for (const Level& l : t.levels)
            alive = alive && IsWindow(l.window);
        if (!alive)
            break;
        MSG msg{};
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (!idleSent && notify)
            {
                idleSent = true;
                // The owner (and a test's script) may act while the menu waits.
                SendMessageW(owner, WM_ENTERIDLE, MSGF_MENU,
                             reinterpret_cast<LPARAM>(t.levels.back().window));
                continue;
            }
            WaitMessage();
            idleSent = false;
            continue;
        }
        if (msg.message == WM_QUIT)
        {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (!MenuMessage(t, msg))
        {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        idleSent = false;
    }
    UINT_PTR id = 0;
    if (t.chosenLevel >= 0)
        id = t.levels[static_cast<size_t>(t.chosenLevel)].record->items[static_cast<size_t>(t.chosen)].id;
    HWND rootWindow = t.levels[0].window;
    CloseAbove(t, 0);
    t_tracking = nullptr;
    if (GetCapture() == rootWindow)
        ReleaseCapture();
    if (IsWindow(rootWindow))
        DestroyWindow(rootWindow);
    if (quit)
        PostQuitMessage(quitCode); // the loop above must still see it
    if (notify && IsWindow(owner))
        SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(id);
    if (t.chosenLevel >= 0 && notify && IsWindow(owner))
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), 0), 0);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

// ---- Command bar --------------------------------------------------------------------

HWND CommandBar_Create(HINSTANCE instance, HWND parent, int id)
{
    RegisterControlClasses();
    RECT rc{};
    if (!GetClientRect(parent, &rc))
        return nullptr;
    int height = LineHeight(parent, nullptr) + 8;
    return CreateWindowExW(0, WC_COMMANDBAR, L"", WS_CHILD | WS_VISIBLE, 0, 0, rc.right, height, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), instance, nullptr);
}

int CommandBar_Height(HWND commandBar)
{
    RECT rc{};
    if (!GetWindowRect(commandBar, &rc))
        return 0;
    return rc.bottom - rc.top;
}

BOOL CommandBar_IsVisible(HWND commandBar)
{
    return IsWindowVisible(commandBar);
}

BOOL CommandBar_InsertMenubarEx(HWND commandBar, HINSTANCE, HMENU menu, WORD button)
{
    auto* state = IsWindow(commandBar) ? GetState<CommandBarState>(commandBar) : nullptr;
    if (!state || !IsMenu(menu))
        return FALSE;
    state->menus[button] = menu;
    return TRUE;
}

HMENU CommandBar_GetMenu(HWND commandBar, WORD button)
{
    auto* state = IsWindow(commandBar) ? GetState<CommandBarState>(commandBar) : nullptr;
    if (!state)
        return nullptr;
    auto it = state->menus.find(button);
    return it == state->menus.end() ? nullptr : it->second;
}

BOOL CommandBar_AddAdornments(HWND commandBar, DWORD, DWORD)
{
    return IsWindow(commandBar);
}

void CommandBar_Destroy(HWND commandBar)
{
    DestroyWindow(commandBar);
}
