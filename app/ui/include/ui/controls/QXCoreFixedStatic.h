#pragma once
// The program's one-line label. A text wider than the label is shortened
// with two or three dots so that its telling part stays visible: the start
// and the end of a name (middle), the "<PP," head of a point reference or
// the folder after the first backslash of a path (head-aware middle), or
// the start (end). A label can also be pressable, with a highlight look, or
// a line of tappable options that shows the option's text in a small window
// above the label while the pen is down.
#include <memory>
#include <platform/Gdi.h>
#include <platform/framework/Controls.h>
#include <platform/framework/GdiObject.h>
#include <platform/framework/String.h>
#include <vector>

class FullTextPopup;
class String;

class QXCoreFixedStatic : public CStatic
{
public:
    // Fitting and behaviour modes.
    static constexpr int kModeMiddle = 0;
    static constexpr int kModeHeadAware = 1;
    static constexpr int kModeEnd = 3;
    static constexpr int kModeLinks = 4;
    static constexpr int kModePlain = 5;
    static constexpr UINT_PTR kPopupTimerId = 47;

    QXCoreFixedStatic();
    ~QXCoreFixedStatic() override;

    // (1, -1) when a pressable label goes down; (0, what that call gave)
    // when the pressed look drops at the end of the button-down handling.
    virtual int OnStaticPressed(int down, int cookie)
    {
        (void)down, (void)cookie;
        return -1;
    }
    // A pressed label was released; in link mode every release.
    virtual void OnStaticClicked() {}

    void SetAlignment(int mode) { m_mode = mode; }
    // Sets the mode; with a font makes a bold (or normal) copy of it, which
    // the window takes unless the mode is links.
    void SetFont(int mode, CFont* font, int bold);
    void SetClickable(int on);
    void SetPressedBrush(CBrush* brush);
    void SetHighlighted(int on);
    int IsHighlightShown() const;
    void HoldPressed() { m_release_mode = 0; }
    void SetLinkMarkers(const CString& start, const CString& end);
    void UpdateFitWidth();

    void SetText(const CString& text);
    void SetTextA(const char* text);
    void SetTextString(const String& text);
    void SetTextFromResource(UINT id);
    void GetText(CString& text) const { text = m_full_text; }
    // Shortens a text in place for this label, without showing it.
    void FitText(CString& text);
    // The text's width in the window's font plus the margins; -1 when it
    // cannot be measured.
    int GetTextWidth(const CString& text);
    BOOL IsLinkPopupShown() const { return m_popup_shown != 0; }
    void CloseLinkPopup();
    // The option under point (client coordinates); 0 when none.
    int FindLinkAt(POINT point, CString& text, RECT* rect) const;

    void PreSubclassWindow() override;
    HBRUSH CtlColor(HDC dc, UINT type);
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnLButtonUp(UINT flags, POINT point);
    void OnLButtonDown(UINT flags, POINT point);
    void OnSize(UINT type, int cx, int cy);

    CString m_clicked_link;
    FullTextPopup* m_link_popup = nullptr;
    int m_popup_shown = 0;
    UINT_PTR m_popup_timer = 0;
    int m_popup_ticks = -1;
    UINT m_popup_period_ms = 100;
    int m_popup_active = 0;
    int m_fit_width = 0;
    int m_mode = 0;
    int m_refit_on_size = 0;
    int m_margin = 1;
    COLORREF m_pressed_text_colour = 0;
    int m_popup_offset = 1;
    CString m_source_text;
    CString m_full_text;
    CString m_link_start;
    CString m_link_end;
    int m_links_enabled = 0;
    std::unique_ptr<CFont> m_font;
    std::vector<RECT> m_link_rects;
    std::vector<CString> m_link_texts;
    int m_clickable = 0;
    int m_pressed = 0;
    int m_highlighted = 0;
    int m_release_mode = -1;
    CBrush* m_pressed_brush = nullptr;

protected:
    void FitAndShowText(const CString& text);
    void LayoutLinks(const CString& text);
    // Measures text in the window's font; false when no measuring is possible.
    bool Measure(const CString& text, int* width);
    bool Fits(const CString& text);
    CString ShortenMiddle(const CString& text, int headLength, int tailStart);

    DECLARE_MESSAGE_MAP()
};

// Deletes the object's handle and the object, and clears the pointer.
void DeleteOwnedGdiObject(CGdiObject*& object);
