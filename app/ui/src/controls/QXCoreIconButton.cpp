#include <algorithm>
#include <map>
#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <platform/controls/Button.h>
#include <ui/controls/QXCoreIconButton.h>
#include <ui/utility/ControlUtilities.h>

BEGIN_MESSAGE_MAP(QXCoreIconButton, CButton)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_KILLFOCUS()
ON_WM_MOUSEMOVE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDOWN()
ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

namespace
{
// What every icon button shares: one off-screen surface, the separator
// pens, the badge icons and the press flags. User-interface thread only.
struct SharedButtonState
{
    HDC surfaceDc = nullptr;
    HBITMAP surfaceBitmap = nullptr;
    HGDIOBJ surfacePrevious = nullptr;
    HPEN penA = nullptr, penAHighlight = nullptr, penB = nullptr, penBHighlight = nullptr;
    HICON badges[QXCoreIconButton::kBadgeCount] = {};
    bool badgesLoaded = false;
    BOOL barButtonDown = FALSE;
    BOOL splitPartHit = FALSE;
    int hotControlId = 0;
    int liveButtons = 0;

    void Release()
    {
        if (surfaceDc != nullptr)
        {
            ::SelectObject(surfaceDc, surfacePrevious);
            ::DeleteDC(surfaceDc);
        }
        if (surfaceBitmap != nullptr)
            ::DeleteObject(surfaceBitmap);
        surfaceDc = nullptr;
        surfaceBitmap = nullptr;
        surfacePrevious = nullptr;
        for (HPEN* pen : {&penA, &penAHighlight, &penB, &penBHighlight})
        {
            if (*pen != nullptr)
                ::DeleteObject(*pen);
            *pen = nullptr;
        }
        for (HICON& badge : badges)
        {
            if (badge != nullptr)
                ::DestroyIcon(badge);
            badge = nullptr;
        }
        badgesLoaded = false;
    }
};

SharedButtonState& Shared()
{
    static SharedButtonState state;
    return state;
}

void FillArea(HDC dc, int cx, int cy, COLORREF colour)
{
    RECT area{0, 0, cx, cy};
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &area, brush);
    ::DeleteObject(brush);
}
} // namespace

QXCoreIconButton::QXCoreIconButton()
    : m_fill_colour(::GetSysColor(COLOR_BTNFACE)), m_fill_colour_alt(::GetSysColor(COLOR_BTNFACE))
{
    ++Shared().liveButtons;
}

QXCoreIconButton::~QXCoreIconButton()
{
    ReleaseCommands();
    if (m_icon_hot != nullptr)
        ::DestroyIcon(m_icon_hot);
    for (auto* layer : {&m_layer1_icons, &m_layer2_icons, &m_layer1_pressed_icons, &m_layer2_pressed_icons})
    {
        for (HICON icon : *layer)
            if (icon != nullptr)
                ::DestroyIcon(icon);
        layer->clear();
    }
    if (m_background_surface.dc != nullptr)
    {
        ::SelectObject(m_background_surface.dc, m_background_surface.previous);
        ::DeleteDC(m_background_surface.dc);
    }
    if (m_background_surface.bitmap != nullptr)
        ::DeleteObject(m_background_surface.bitmap);
    if (--Shared().liveButtons == 0)
        Shared().Release();
}

BOOL QXCoreIconButton::IsBarButtonDown()
{
    return Shared().barButtonDown;
}

void QXCoreIconButton::SetBarButtonDown(BOOL down)
{
    Shared().barButtonDown = down;
}

BOOL QXCoreIconButton::IsSplitPartHit()
{
    return Shared().splitPartHit;
}

int QXCoreIconButton::GetHotControlId()
{
    return Shared().hotControlId;
}

void QXCoreIconButton::ReleaseCommands()
{
    // Icons shared by several commands are destroyed once.
    std::vector<HICON> icons;
    for (CommandRecord* record : m_commands)
    {
        if (record == nullptr)
            continue;
        for (HICON icon : {record->normal, record->pressed, record->disabled})
            if (icon != nullptr && std::find(icons.begin(), icons.end(), icon) == icons.end())
                icons.push_back(icon);
        delete record;
    }
    for (HICON icon : icons)
        ::DestroyIcon(icon);
    m_commands.clear();
    m_command_count = 0;
    m_current = -1;
    m_icon_normal = m_icon_pressed = m_icon_disabled = nullptr;
    m_shown_normal = m_shown_pressed = m_shown_disabled = nullptr;
}

void QXCoreIconButton::SetCommands(int count, const int* normalIds, const int* pressedIds,
                                   const int* commandIds, int cx, int cy, int fillBackground, int barMode,
                                   int hasDisabledIcons, const int* disabledIds, int separatorA,
                                   int separatorB)
{
    if (count <= 0 || normalIds == nullptr || pressedIds == nullptr || commandIds == nullptr ||
        (hasDisabledIcons && disabledIds == nullptr) || cx > m_max_icon_size || cy > m_max_icon_size)
        return;
    ReleaseCommands();
    m_has_disabled_icons = hasDisabledIcons ? 1 : 0;
    m_separator_a = (separatorA && fillBackground) ? 1 : 0;
    m_bar_mode = barMode;
    m_fill_background = fillBackground;
    m_icon_cx = cx;
    m_icon_cy = cy;
    m_separator_b = (m_separator_a && fillBackground && separatorB) ? 1 : 0;

    std::map<int, HICON> cache;
    auto icon = [&](int id) -> HICON
    {
        auto it = cache.find(id);
        if (it != cache.end())
            return it->second;
        HICON loaded = LoadButtonIcon(id, cx, cy, 1);
        if (loaded != nullptr)
            cache.emplace(id, loaded);
        return loaded;
    };
    bool failed = false;
    for (int i = 0; i < count && !failed; ++i)
    {
        if (commandIds[i] == 0)
        {
            failed = true;
            break;
        }
        auto* record = new CommandRecord;
        record->commandId = commandIds[i];
        record->normal = icon(normalIds[i]);
        record->pressed = icon(pressedIds[i]);
        if (m_has_disabled_icons)
            record->disabled = icon(disabledIds[i]);
        m_commands.push_back(record);
        failed = record->normal == nullptr || record->pressed == nullptr ||
                 (m_has_disabled_icons && record->disabled == nullptr);
    }
    if (failed)
    {
        // Icons already loaded but not in a record go with the cache.
        std::vector<HICON> held;
        for (CommandRecord* record : m_commands)
            for (HICON h : {record->normal, record->pressed, record->disabled})
                held.push_back(h);
        for (auto& [id, loaded] : cache)
            if (std::find(held.begin(), held.end(), loaded) == held.end())
                ::DestroyIcon(loaded);
        ReleaseCommands();
        return;
    }
    SharedButtonState& shared = Shared();
    if (shared.surfaceDc == nullptr && m_hWnd != nullptr)
    {
        HDC dc = ::GetDC(m_hWnd);
        shared.surfaceDc = ::CreateCompatibleDC(dc);
        shared.surfaceBitmap = ::CreateCompatibleBitmap(dc, m_max_icon_size, m_max_icon_size);
        ::ReleaseDC(m_hWnd, dc);
        if (shared.surfaceDc != nullptr && shared.surfaceBitmap != nullptr)
            shared.surfacePrevious = ::SelectObject(shared.surfaceDc, shared.surfaceBitmap);
    }
    if (!m_fill_background || m_fill_background_2)
        CreateBackgroundSurface();
    m_current = 0;
    m_command_count = count;
    UpdateCurrentIcons();
    m_command_id = m_commands[0]->commandId;

    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const bool sameAsFace = GetParent() != nullptr && GetBackgroundColour() == face;
    auto makePen = [&](HPEN& normal, HPEN& highlight, int& alternate)
    {
        if (sameAsFace)
        {
            if (highlight == nullptr)
                highlight = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
            alternate = 1;
        }
        else if (normal == nullptr)
            normal = ::CreatePen(PS_SOLID, 1, face);
    };
    if (m_separator_b)
        makePen(shared.penB, shared.penBHighlight, m_separator_alt_b);
    if (m_separator_a)
        makePen(shared.penA, shared.penAHighlight, m_separator_alt_a);
}

void QXCoreIconButton::UpdateCurrentIcons()
{
    if (m_current < 0 || m_current >= static_cast<int>(m_commands.size()))
        return;
    const CommandRecord* record = m_commands[static_cast<size_t>(m_current)];
    m_icon_normal = record->normal;
    m_icon_pressed = record->pressed;
    m_icon_disabled = m_has_disabled_icons ? record->disabled : nullptr;
    if (m_icon_normal != m_shown_normal || m_icon_pressed != m_shown_pressed ||
        m_icon_disabled != m_shown_disabled)
        m_dirty = 1;
    m_shown_normal = m_icon_normal;
    m_shown_pressed = m_icon_pressed;
    m_shown_disabled = m_icon_disabled;
}

void QXCoreIconButton::SetVariantIcons(const int* layer1Ids, const int* layer1PressedIds, int count,
                                       const int* layer2Ids, const int* layer2PressedIds, int n, int setB)
{
    auto freeAll = [this]
    {
        for (auto* layer :
             {&m_layer1_icons, &m_layer2_icons, &m_layer1_pressed_icons, &m_layer2_pressed_icons})
        {
            for (HICON icon : *layer)
                if (icon != nullptr)
                    ::DestroyIcon(icon);
            layer->clear();
        }
    };
    freeAll();
    bool ok = layer1Ids && layer1PressedIds && layer2Ids && layer2PressedIds && count == n && n > 0;
    for (int i = 0; ok && i < n; ++i)
    {
        const int ids[4] = {layer1Ids[i], layer1PressedIds[i], layer2Ids[i], layer2PressedIds[i]};
        std::vector<HICON>* layers[4] = {&m_layer1_icons, &m_layer1_pressed_icons, &m_layer2_icons,
                                         &m_layer2_pressed_icons};
        for (int k = 0; k < 4; ++k)
        {
            HICON icon = ids[k] != 0 ? LoadButtonIcon(ids[k], m_icon_cx, m_icon_cy, 1) : nullptr;
            layers[k]->push_back(icon);
            ok = ok && icon != nullptr;
        }
    }
    if (ok)
        m_variant_count = n;
    else
        freeAll();
    m_variant_index = 0;
    (setB ? m_variants_b : m_variants_a) = ok ? 1 : 0;
}

int QXCoreIconButton::SetLayerIndices(int type1, int type2, int orientation)
{
    auto position = [](int type) { return type == 2 ? 2 : (type == 3 || type == 4) ? 3 : 1; };
    const int old1 = m_layer1_index, old2 = m_layer2_index;
    const int oldOrientation = m_variant_orientation;
    if (orientation)
    {
        m_layer1_index = position(type1) - 1;
        m_layer2_index = position(type2) + m_variant_count / 2 - 1;
    }
    else
    {
        m_layer2_index = position(type2) - 1;
        m_layer1_index = position(type1) + m_variant_count / 2 - 1;
    }
    m_variant_orientation = static_cast<unsigned char>(orientation);
    return (old1 != m_layer1_index || old2 != m_layer2_index || oldOrientation != m_variant_orientation) ? 1
                                                                                                         : 0;
}

void QXCoreIconButton::SetSplit(int left, int right)
{
    m_split_left = left;
    m_split_right = right;
    if (left != right)
        m_split_right = m_icon_cx - left;
}

void QXCoreIconButton::SetTrackInsets(double fraction)
{
    if (fraction == 0.0)
        return;
    m_track_inset_x = static_cast<int>(m_icon_cx / fraction / 2);
    m_track_inset_y = static_cast<int>(m_icon_cy / fraction / 2);
}

void QXCoreIconButton::SetBadgeLayout(const RECT& rect)
{
    SharedButtonState& shared = Shared();
    if (!shared.badgesLoaded)
    {
        int ids[kBadgeCount] = {};
        GetBadgeIconIds(ids);
        for (int i = 0; i < kBadgeCount; ++i)
            shared.badges[i] = ids[i] != 0 ? LoadButtonIcon(ids[i], m_badge_cx, m_badge_cy, 1) : nullptr;
        shared.badgesLoaded = true;
    }
    m_badge_index = 0;
    const double width = rect.right - rect.left;
    const double height = rect.bottom - rect.top;
    m_badge_x = static_cast<int>(std::max(0.0, width / 2 - m_badge_cx)) + m_badge_offset_x;
    m_badge_y = static_cast<int>(std::max(0.0, height / 2 - m_badge_cy / 2.0));
}

void QXCoreIconButton::SetHotIcon(int iconId)
{
    if (m_icon_hot != nullptr)
        ::DestroyIcon(m_icon_hot);
    m_icon_hot = iconId != 0 ? LoadButtonIcon(iconId, m_icon_cx, m_icon_cy, 1) : nullptr;
}

int QXCoreIconButton::FitIconSize(const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width > m_icon_cx || height > m_icon_cy)
        return 0;
    m_icon_cx = width;
    m_icon_cy = height;
    return 1;
}

int QXCoreIconButton::SameLayoutRect(const RECT& rect)
{
    if (!m_layout_rect_set)
    {
        m_layout_rect = rect;
        m_layout_rect_set = 1;
        return 0;
    }
    return ::EqualRect(&m_layout_rect, &rect) ? 1 : 0;
}

void QXCoreIconButton::CreateBackgroundSurface()
{
    if (m_background_surface.dc != nullptr || m_hWnd == nullptr)
        return;
    HDC dc = ::GetDC(m_hWnd);
    m_background_surface.dc = ::CreateCompatibleDC(dc);
    m_background_surface.bitmap = ::CreateCompatibleBitmap(dc, m_icon_cx, m_icon_cy);
    ::ReleaseDC(m_hWnd, dc);
    if (m_background_surface.dc != nullptr && m_background_surface.bitmap != nullptr)
        m_background_surface.previous = ::SelectObject(m_background_surface.dc, m_background_surface.bitmap);
}

void QXCoreIconButton::CaptureBackground(HDC source, int x)
{
    CreateBackgroundSurface();
    if (m_background_surface.dc == nullptr || source == nullptr)
        return;
    ::BitBlt(m_background_surface.dc, 0, 0, m_icon_cx, m_icon_cy, source, x, 0, SRCCOPY);
    m_background_valid = 1;
}

BOOL QXCoreIconButton::ReplaceCommandIcons(CommandRecord* record, int normalId, int pressedId, int disabledId)
{
    if (record == nullptr || normalId == 0 || pressedId == 0 || (m_has_disabled_icons && disabledId == 0))
        return FALSE;
    HICON fresh[3] = {LoadButtonIcon(normalId, m_icon_cx, m_icon_cy, 1),
                      LoadButtonIcon(pressedId, m_icon_cx, m_icon_cy, 1),
                      m_has_disabled_icons ? LoadButtonIcon(disabledId, m_icon_cx, m_icon_cy, 1) : nullptr};
    if (fresh[0] == nullptr || fresh[1] == nullptr || (m_has_disabled_icons && fresh[2] == nullptr))
    {
        for (HICON icon : fresh)
            if (icon != nullptr)
                ::DestroyIcon(icon);
        return FALSE;
    }
    HICON old[3] = {record->normal, record->pressed, record->disabled};
    for (int k = 0; k < 3; ++k)
    {
        if (old[k] == nullptr || fresh[k] == nullptr)
            continue;
        for (CommandRecord* other : m_commands)
            for (HICON* slot : {&other->normal, &other->pressed, &other->disabled})
                if (*slot == old[k])
                    *slot = fresh[k];
        bool stillUsed = false;
        for (int j = k + 1; j < 3; ++j)
            stillUsed = stillUsed || old[j] == old[k];
        if (!stillUsed)
            ::DestroyIcon(old[k]);
    }
    UpdateCurrentIcons();
    return TRUE;
}

QXCoreIconButton::CommandRecord* QXCoreIconButton::GetCommandRecord(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_commands.size()))
        return nullptr;
    return m_commands[static_cast<size_t>(index)];
}

int QXCoreIconButton::FindCommandIndex(int commandId) const
{
    for (size_t i = 0; i < m_commands.size(); ++i)
        if (m_commands[i] != nullptr && m_commands[i]->commandId == commandId)
            return static_cast<int>(i);
    return -1;
}

int QXCoreIconButton::GetCurrentCommandId() const
{
    return (m_alt_active && m_alt_command_id != 0) ? m_alt_command_id : m_command_id;
}

int QXCoreIconButton::SelectCommandByIndex(int index, int forceRepaint, int noAlternate)
{
    if (index < 0 || index >= static_cast<int>(m_commands.size()))
        return -1;
    m_hot = 0;
    Shared().hotControlId = 0;
    m_current = index;
    UpdateCurrentIcons();
    const CommandRecord* record = m_commands[static_cast<size_t>(index)];
    m_command_id = record->commandId;
    m_alt_active = 0;
    if (!noAlternate)
    {
        m_alt_command_id = record->alternateId;
        m_alt_active = record->alternateId != 0 ? 1 : 0;
    }
    if (m_hWnd != nullptr && IsWindowVisible())
    {
        if (m_dirty || forceRepaint)
            Invalidate(TRUE);
        m_dirty = 0;
    }
    return index;
}

int QXCoreIconButton::SelectCommandById(int commandId, int forceRepaint, int noAlternate, int variantIndex,
                                        int skipWhenUnchanged)
{
    const int index = FindCommandIndex(commandId);
    if (index < 0)
        return -1;
    bool variantChanged = false;
    if (m_variants_b && variantIndex > 0 && variantIndex < m_variant_count)
    {
        variantChanged = m_variant_index != variantIndex;
        m_variant_index = variantIndex;
    }
    const bool wasHot = m_hot != 0;
    m_hot = 0;
    Shared().hotControlId = 0;
    m_current = index;
    UpdateCurrentIcons();
    const CommandRecord* record = m_commands[static_cast<size_t>(index)];
    m_command_id = record->commandId;
    if (skipWhenUnchanged && forceRepaint && noAlternate && !wasHot && !m_dirty && !variantChanged)
        return index;
    m_alt_active = 0;
    if (!noAlternate)
    {
        m_alt_command_id = record->alternateId;
        m_alt_active = record->alternateId != 0 ? 1 : 0;
    }
    if (m_hWnd != nullptr && IsWindowVisible())
    {
        if (m_dirty || forceRepaint)
            Invalidate(TRUE);
        m_dirty = 0;
    }
    return index;
}

void QXCoreIconButton::SetHotLook(int on, int track)
{
    SharedButtonState& shared = Shared();
    const int id = m_hWnd != nullptr ? GetDlgCtrlID() : 0;
    if (track)
    {
        if (on && shared.hotControlId != 0 && shared.hotControlId != id)
            return;
        shared.hotControlId = on ? id : 0;
    }
    if (m_icon_hot == nullptr)
        return;
    m_dirty = 1;
    m_hot = on;
    if (m_hWnd != nullptr && IsWindowVisible())
    {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void QXCoreIconButton::SetBadge(int index, int forceRepaint)
{
    if (!Shared().badgesLoaded || index == m_badge_index)
        return;
    m_badge_index = index;
    if (!m_hot && m_hWnd != nullptr && IsWindowVisible())
    {
        if (m_dirty || forceRepaint)
            Invalidate(TRUE);
        m_dirty = 0;
    }
}

void QXCoreIconButton::SetLevel(int value, int repaint)
{
    m_level = std::clamp(value, 0, 100);
    if (repaint && m_hWnd != nullptr)
    {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void QXCoreIconButton::SetAltFill(int on)
{
    if (on == m_use_alt_fill)
        return;
    m_use_alt_fill = on;
    Redraw();
}

void QXCoreIconButton::Redraw()
{
    if (m_hWnd == nullptr)
        return;
    Invalidate(TRUE);
    UpdateWindow();
}

void QXCoreIconButton::StopRepeat(int leaveHotLook)
{
    if (!m_repeat_enabled || m_repeat_ticks < 0)
        return;
    if (m_repeat_timer != 0 && m_hWnd != nullptr)
        KillTimer(kRepeatTimerId);
    m_repeat_timer = 0;
    m_repeat_ticks = -1;
    if (leaveHotLook)
        SetHotLook(0, 1);
}

HBRUSH QXCoreIconButton::OnCtlColorNullBrush(HDC dc, CWnd* window, UINT type)
{
    (void)dc, (void)window, (void)type;
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void QXCoreIconButton::DrawItem(DRAWITEMSTRUCT* item)
{
    if (item == nullptr || item->hDC == nullptr)
        return;
    m_draw_selected = (item->itemState & ODS_SELECTED) ? 1 : 0;
    if (!m_bar_mode)
        m_draw_focused = (item->itemState & ODS_FOCUS) ? 1 : 0;
    const RECT r = item->rcItem;
    const int x = r.left + (r.right - r.left - m_icon_cx) / 2;
    const int y = r.top + (r.bottom - r.top - m_icon_cy) / 2;

    HICON icon = m_icon_normal;
    const std::vector<HICON>* layer1 = &m_layer1_icons;
    const std::vector<HICON>* layer2 = &m_layer2_icons;
    if (m_hot)
        icon = m_icon_hot;
    else if (m_draw_selected || m_draw_focused || m_repeat_ticks != -1)
    {
        icon = m_icon_pressed;
        layer1 = &m_layer1_pressed_icons;
        layer2 = &m_layer2_pressed_icons;
    }
    else if (m_has_disabled_icons && (item->itemState & ODS_DISABLED))
    {
        icon = m_icon_disabled;
        layer1 = &m_layer1_pressed_icons;
        layer2 = &m_layer2_pressed_icons;
    }
    SharedButtonState& shared = Shared();
    HICON badge =
        (m_badge_index >= 0 && m_badge_index < kBadgeCount) ? shared.badges[m_badge_index] : nullptr;
    HDC s = shared.surfaceDc;
    if (s == nullptr)
        return;
    const int cx = m_icon_cx, cy = m_icon_cy;
    const COLORREF fill = m_use_alt_fill ? m_fill_colour_alt : m_fill_colour;
    auto background = [&]
    {
        if (m_fill_background || m_fill_background_2)
            FillArea(s, cx, cy, fill);
        else if (m_background_valid && m_background_surface.dc != nullptr)
            ::BitBlt(s, 0, 0, cx, cy, m_background_surface.dc, 0, 0, SRCCOPY);
    };
    auto drawIcon = [&](HICON h)
    {
        if (h != nullptr)
            ::DrawIconEx(s, 0, 0, h, cx, cy, 0, nullptr, DI_NORMAL);
    };
    HPEN separator = nullptr;
    if (m_separator_b)
        separator = m_separator_alt_b ? shared.penBHighlight : shared.penB;
    else if (m_separator_a)
        separator = m_separator_alt_a ? shared.penAHighlight : shared.penA;

    if (m_level_mode)
    {
        background();
        drawIcon(icon);
        RECT gauge{2 * m_level_margin_x, 4 * m_level_margin_y, cx - 2 * m_level_margin_x,
                   cy - 2 * m_level_margin_y};
        if (m_level >= 100)
            ::FillRect(s, &gauge, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        else if (m_level > 0)
        {
            int height = static_cast<int>(m_level * (gauge.bottom - gauge.top) * 0.01);
            if (height == 0)
                height = m_level_margin_y;
            RECT bar{gauge.left, gauge.bottom - height, gauge.right, gauge.bottom};
            HBRUSH brush = ::CreateSolidBrush(m_level > 15 ? RGB(0, 0, 0) : RGB(255, 0, 0));
            ::FillRect(s, &bar, brush);
            ::DeleteObject(brush);
        }
    }
    else if ((m_fill_background || m_fill_background_2) && separator != nullptr)
    {
        FillArea(s, cx, cy, fill);
        drawIcon(icon);
        HGDIOBJ previous = ::SelectObject(s, separator);
        ::MoveToEx(s, 0, cy - 2 * m_level_margin_x, nullptr);
        ::LineTo(s, 0, 0);
        ::LineTo(s, cx - m_level_margin_x, 0);
        ::SelectObject(s, previous);
        if (!m_hot && badge != nullptr)
            ::DrawIconEx(s, m_badge_x, m_badge_y, badge, m_badge_cx, m_badge_cy, 0, nullptr, DI_NORMAL);
    }
    else
    {
        background();
        const bool setA = !m_hot && m_variants_a && !layer1->empty();
        const bool setB = !m_hot && m_variants_b && m_current == 1 && !layer1->empty();
        auto at = [](const std::vector<HICON>& layer, int index)
        {
            return (index >= 0 && index < static_cast<int>(layer.size())) ? layer[static_cast<size_t>(index)]
                                                                          : nullptr;
        };
        if (setA)
        {
            drawIcon(at(*layer1, m_layer1_index));
            drawIcon(at(*layer2, m_layer2_index));
        }
        else if (setB)
        {
            drawIcon(at(*layer1, m_variant_index));
            drawIcon(at(*layer2, m_variant_index));
        }
        else
            drawIcon(icon);
        if (!m_hot && badge != nullptr)
            ::DrawIconEx(s, m_badge_x, m_badge_y, badge, m_badge_cx, m_badge_cy, 0, nullptr, DI_NORMAL);
    }
    ::BitBlt(item->hDC, x, y, cx, cy, s, 0, 0, SRCCOPY);
}

LRESULT QXCoreIconButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDBLCLK)
        message = WM_LBUTTONDOWN;
    if (message == WM_LBUTTONDOWN)
        OnBeforePress(message, wParam);
    if (m_bar_mode && message == WM_LBUTTONUP)
        Shared().barButtonDown = FALSE;
    return CButton::DefWindowProc(message, wParam, lParam);
}

bool QXCoreIconButton::LastMessageInside(int insetX, int insetY) const
{
    POINT point{};
    GetLastMessagePoint(&point);
    RECT window{};
    GetWindowRect(&window);
    ::InflateRect(&window, -insetX, -insetY);
    return ::PtInRect(&window, point) != FALSE;
}

void QXCoreIconButton::ReleaseWithHotLookOff(bool hotLookOff)
{
    if (hotLookOff)
    {
        SetHotLook(0, 0);
        SendMessage(BM_SETSTATE, FALSE);
    }
    if (m_release_capture && (SendMessage(BM_GETSTATE) & BST_PUSHED) && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (m_bar_mode)
        Shared().barButtonDown = FALSE;
    OnButtonCommand(GetCurrentCommandId(), 0);
}

void QXCoreIconButton::OnLButtonDown(UINT flags, POINT point)
{
    HWND focus = ::GetFocus();
    m_prev_focus_id = focus != nullptr ? ::GetDlgCtrlID(focus) : 0;
    if (m_bar_mode)
    {
        Shared().barButtonDown = TRUE;
        if (m_variants_b && m_current == 1)
        {
            RECT client{};
            GetClientRect(&client);
            client.left += m_split_left;
            Shared().splitPartHit = ::PtInRect(&client, point) ? TRUE : FALSE;
        }
    }
    if (m_notify_on_press)
    {
        SetHotLook(1, 0);
        SendMessage(BM_SETSTATE, TRUE);
        m_is_down = 1;
        m_is_up = 0;
        OnButtonCommand(GetCurrentCommandId(), 1);
        return;
    }
    SendMessage(BM_SETSTATE, TRUE);
    CButton::OnLButtonDown(flags, point);
    if (m_repeat_enabled && m_repeat_ticks < 0)
    {
        if (m_repeat_timer == 0)
            m_repeat_timer = SetTimer(kRepeatTimerId, 100);
        m_repeat_ticks = 0;
    }
}

void QXCoreIconButton::OnTimer(UINT_PTR id)
{
    if (OnButtonTimer(id) != 0)
        return;
    if (id != kRepeatTimerId)
    {
        CButton::OnTimer(id);
        return;
    }
    if (m_repeat_ticks < 0)
        return;
    ++m_repeat_ticks;
    if (m_repeat_ticks < 5)
        return;
    if (LastMessageInside(0, 0))
    {
        SetHotLook(1, 1);
        OnButtonCommand(GetCurrentCommandId(), 2);
    }
    else
        StopRepeat(1);
}

void QXCoreIconButton::OnLButtonUp(UINT flags, POINT point)
{
    m_prev_focus_id = 0;
    if (m_notify_on_press)
    {
        m_is_up = 1;
        m_is_down = 0;
        ReleaseWithHotLookOff(true);
        return;
    }
    if (m_repeat_enabled && m_repeat_ticks >= 0)
    {
        const bool fired = m_repeat_ticks > 4;
        if (m_repeat_timer != 0)
            KillTimer(kRepeatTimerId);
        m_repeat_timer = 0;
        m_repeat_ticks = -1;
        if (fired)
        {
            // The repeats were the action: the release is no click.
            SetHotLook(0, 1);
            SendMessage(BM_SETSTATE, FALSE);
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
            return;
        }
    }
    CButton::OnLButtonUp(flags, point);
}

void QXCoreIconButton::OnMouseMove(UINT flags, POINT point)
{
    if (m_notify_on_press && m_hot && !LastMessageInside(m_track_inset_x, m_track_inset_y))
    {
        m_is_down = 0;
        m_is_up = 1;
        ReleaseWithHotLookOff(true);
        return;
    }
    CButton::OnMouseMove(flags, point);
}

void QXCoreIconButton::OnKillFocus(CWnd* next)
{
    if (m_notify_on_press)
    {
        m_is_down = 0;
        m_is_up = 1;
        ReleaseWithHotLookOff(false);
    }
    CButton::OnKillFocus(next);
}

void QXCoreIconButton::OnDestroy()
{
    StopRepeat(0);
    CButton::OnDestroy();
}
