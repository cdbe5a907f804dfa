#pragma once
// Three small edit fields: a multi-line box whose tab-separated columns line
// up in a font shared by all such boxes, a point-name field that can keep
// the end of a long name in view, and a field that completes what is typed
// from the last 100 distinct values entered into it.
#include <list>
#include <platform/GdiText.h>
#include <platform/framework/Controls.h>
#include <platform/framework/String.h>
#include <vector>

class QXCoreEditMultilineColumns : public CEdit
{
public:
    QXCoreEditMultilineColumns();
    ~QXCoreEditMultilineColumns() override;

    virtual void GetColumnFont(LOGFONTW* font);
    void PreSubclassWindow() override;
    void SetColumnText(const CString& text);
    HBRUSH CtlColor(HDC dc, UINT kind);
    // Live boxes and whether the shared font exists, for those who look.
    static int LiveCount();
    static HFONT SharedFont();

    COLORREF m_back_colour;
    COLORREF m_text_colour;
    COLORREF m_alt_text_colour;
    int m_brush_index = WHITE_BRUSH;
    int m_avg_char_width = 0;
    std::vector<int> m_column_widths;
    int m_keep_font_height = 0;
    std::vector<int> m_tab_stops;

    DECLARE_MESSAGE_MAP()
};

class QXCoreCompositePointIDEdit : public CEdit
{
public:
    void SetCaretAtEnd(int on) { m_caret_at_end = on; }
    void SelectAllText();
    void SetPointText(const CString& text);
    void PlaceCaret();

    int m_caret_at_end = 0;
};

class QXCoreFillValuesEdit : public CEdit
{
public:
    virtual int GetTokenNumber(const CString& text, int caret);
    virtual void GetTokenText(const CString& text, CString& token, int index);

    void AddFillValue(const CString& value);
    void OnChar(UINT ch, UINT repeat, UINT flags);

    std::list<CString> m_values;
    int m_autocomplete = 0;

    DECLARE_MESSAGE_MAP()
};
