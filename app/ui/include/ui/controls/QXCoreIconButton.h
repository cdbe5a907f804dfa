#pragma once
// The program's owner-drawn icon push button. One button can stand for
// several commands, each with its own icons and command id, and shows the
// current one: pressed, disabled and hot looks, two layered icon sets, a
// small badge, an optional level gauge and thin separator lines, always
// painted through one shared off-screen surface so nothing flickers. It
// tells its owner of presses through virtual hooks, with an auto-repeat
// every 100 ms while the pen is held.
#include <platform/Gdi.h>
#include <platform/framework/Controls.h>
#include <vector>

class QXCoreIconButton : public CButton
{
public:
    struct CommandRecord
    {
        HICON normal = nullptr;
        HICON pressed = nullptr;
        HICON disabled = nullptr;
        int commandId = 0;
        int alternateId = 0;
        CommandRecord* next = nullptr;
    };
    static constexpr UINT_PTR kRepeatTimerId = 19;
    static constexpr int kBadgeCount = 32;

    QXCoreIconButton();
    ~QXCoreIconButton() override;

    // ---- Hooks ----
    virtual HICON LoadButtonIcon(int iconId, int cx, int cy, int flag)
    {
        (void)iconId, (void)cx, (void)cy, (void)flag;
        return nullptr;
    }
    // phase 1 pressed, 0 released, 2 repeated.
    virtual void OnButtonCommand(int commandId, int phase) { (void)commandId, (void)phase; }
    virtual void OnBeforePress(UINT message, WPARAM flags) { (void)message, (void)flags; }
    virtual COLORREF GetBackgroundColour() { return RGB(255, 255, 255); }
    // Non-zero ends the timer handling.
    virtual int OnButtonTimer(UINT_PTR id)
    {
        (void)id;
        return 0;
    }
    virtual void GetBadgeIconIds(int ids[kBadgeCount]) { (void)ids; }

    // ---- Set-up ----
    void SetCommands(int count, const int* normalIds, const int* pressedIds, const int* commandIds, int cx,
                     int cy, int fillBackground, int barMode, int hasDisabledIcons, const int* disabledIds,
                     int separatorA, int separatorB);
    void SetVariantIcons(const int* layer1Ids, const int* layer1PressedIds, int count, const int* layer2Ids,
                         const int* layer2PressedIds, int n, int setB);
    int SetLayerIndices(int type1, int type2, int orientation);
    void SetSplit(int left, int right);
    void SetTrackInsets(double fraction);
    void SetBadgeLayout(const RECT& rect);
    void SetHotIcon(int iconId);
    int FitIconSize(const RECT& rect);
    int SameLayoutRect(const RECT& rect);
    void CreateBackgroundSurface();
    void CaptureBackground(HDC source, int x);
    BOOL ReplaceCommandIcons(CommandRecord* record, int normalId, int pressedId, int disabledId);

    // ---- State ----
    int SelectCommandByIndex(int index, int forceRepaint, int noAlternate);
    int SelectCommandById(int commandId, int forceRepaint, int noAlternate, int variantIndex,
                          int skipWhenUnchanged);
    int GetCurrentCommandId() const;
    int FindCommandIndex(int commandId) const;
    BOOL HasCommand(int commandId) const { return FindCommandIndex(commandId) >= 0; }
    void SetHotLook(int on, int track);
    void SetBadge(int index, int forceRepaint);
    void SetLevel(int value, int repaint);
    void SetAltFill(int on);
    void Redraw();
    void StopRepeat(int leaveHotLook);
    CommandRecord* GetCommandRecord(int index) const;

    // The process-wide bar-button-down and split-part-hit flags.
    static BOOL IsBarButtonDown();
    static void SetBarButtonDown(BOOL down);
    static BOOL IsSplitPartHit();
    static int GetHotControlId();

    HBRUSH OnCtlColorNullBrush(HDC dc, CWnd* window, UINT type);
    HBRUSH CtlColor(HDC dc, UINT type) { return OnCtlColorNullBrush(dc, this, type); }
    void DrawItem(DRAWITEMSTRUCT* item);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnKillFocus(CWnd* next);
    void OnMouseMove(UINT flags, POINT point);
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnLButtonUp(UINT flags, POINT point);
    void OnLButtonDown(UINT flags, POINT point);

    UINT_PTR m_repeat_timer = 0;
    int m_variant_index = 0;
    int m_variants_a = 0;
    int m_variants_b = 0;
    int m_layer1_index = 0;
    int m_layer2_index = 0;
    int m_variant_count = 0;
    unsigned char m_variant_orientation = 1;
    std::vector<HICON> m_layer1_icons, m_layer2_icons, m_layer1_pressed_icons, m_layer2_pressed_icons;
    int m_draw_selected = 0;
    int m_draw_focused = 0;
    int m_icon_cx = 1, m_icon_cy = 1;
    int m_split_left = 1, m_split_right = 1;
    int m_badge_cx = 1, m_badge_cy = 1;
    int m_max_icon_size = 1;
    int m_level_margin_x = 1;
    int m_badge_offset_x = 0;
    int m_level_margin_y = 1;
    int m_notify_on_press = 0;
    int m_release_capture = 0;
    int m_is_down = 0, m_is_up = 0;
    int m_badge_index = -1;
    std::vector<CommandRecord*> m_commands;
    int m_command_count = 0;
    int m_prev_focus_id = 0;
    int m_level = 0;
    int m_level_mode = 0;
    int m_current = -1;
    HICON m_shown_normal = nullptr, m_shown_pressed = nullptr, m_shown_disabled = nullptr;
    int m_dirty = 0;
    HICON m_icon_normal = nullptr, m_icon_pressed = nullptr, m_icon_disabled = nullptr;
    HICON m_icon_hot = nullptr;
    int m_command_id = 0;
    int m_separator_alt_b = 0, m_separator_alt_a = 0;
    COLORREF m_fill_colour, m_fill_colour_alt;
    int m_fill_background = 1;
    int m_fill_background_2 = 0;
    int m_bar_mode = 0;
    int m_has_disabled_icons = 0;
    int m_separator_a = 0, m_separator_b = 0;
    int m_hot = 0;
    int m_use_alt_fill = 0;
    int m_track_inset_x = 0, m_track_inset_y = 0;
    int m_badge_y = 0, m_badge_x = 0;
    int m_layout_rect_set = 0;
    RECT m_layout_rect{0, 0, 0, 0};
    struct Surface
    {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ previous = nullptr;
    } m_background_surface;
    int m_background_valid = 0;
    int m_repeat_enabled = 0;
    int m_repeat_ticks = -1;
    int m_alt_command_id = 0;
    int m_alt_active = 0;

protected:
    void ReleaseCommands();
    void UpdateCurrentIcons();
    void ReleaseWithHotLookOff(bool hotLookOff);
    bool LastMessageInside(int insetX, int insetY) const;

    DECLARE_MESSAGE_MAP()
};
