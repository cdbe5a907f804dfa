#pragma once
// A list box whose horizontal scroll extent follows its widest item, so
// long lines scroll sideways, and which can keep a list control standing
// beside it (same row height) scrolled and selected in step with itself.
#include <platform/Gdi.h>
#include <platform/framework/Controls.h>
#include <platform/framework/String.h>
#include <vector>

class QXCoreListCtrl;

class QXCoreHorzListBox : public CListBox
{
public:
    QXCoreHorzListBox() = default;
    ~QXCoreHorzListBox() override;

    void SetPartner(QXCoreListCtrl* partner) { m_partner = partner; }
    void SetItemHeight(int height);
    void SetTopIndex(int index);
    int SetCurSel(int index);
    void SyncPartner(int topIndex);
    void SetSyncedTop(int topIndex, int assumedPartnerTop);
    BOOL HasHorizontalOverflow();
    static int GetAverageCharWidth(HDC dc, SIZE* size);
    static SIZE MeasureTabbedText(const CString& text, HDC dc);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnVScroll(UINT code, UINT position, CWnd* bar);
    LRESULT OnResetContent(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteString(WPARAM wParam, LPARAM lParam);
    LRESULT OnAddString(WPARAM wParam, LPARAM lParam);
    LRESULT OnInsertString(WPARAM wParam, LPARAM lParam);

    int m_tab_aware = 0;
    std::vector<int> m_item_widths;
    int m_max_width = 0;
    int m_synced_top = 0;
    int m_item_height = 0;
    QXCoreListCtrl* m_partner = nullptr;

protected:
    void RecordWidth(LRESULT index, const wchar_t* text);
    void ApplyExtent();

    DECLARE_MESSAGE_MAP()
};
