#pragma once
// The grid of the file-editing screen: records as rows of a report list. A
// tap on a cell opens an editor exactly over it, numeric for station and
// slope columns, text for the others; when the edit ends the screen gets
// the new text and value in the list's end-of-edit notification.
#include <platform/framework/Controls.h>
#include <ui/controls/CPrecisionEdit.h>
#include <vector>

class CEditFileGrid;

class CEditCell : public CPrecisionEdit
{
    DECLARE_DYNAMIC(CEditCell)

public:
    static constexpr UINT kControlId = 4001;
    static constexpr double kUnsetValue = 9999999999.0;

    CEditCell(CEditFileGrid* owner, int row, int column, int columnType, const CString& startText, double value);

    BOOL PreTranslateMessage(MSG* msg) override;
    // Sends the end-of-edit notification with the final text and value.
    void NotifyEndEdit();
    // 1 when the value is invalid and editing goes on; else 0 (the editor
    // closes with the close flag or an end mode of 1 to 3).
    int Finish(BOOL close, BOOL noNotify);
    void OnKillFocus(CWnd* newFocus);
    // The editor lives as long as its window.
    void PostNcDestroy() override { delete this; }
    bool IsNumeric() const { return m_nColumnType == 5 || m_nColumnType == 6; }

    CEditFileGrid* m_pOwner;
    int m_nRow;
    int m_nColumn;
    CString m_strStartText;
    bool m_bCancelled = false;
    double m_dValue;
    int m_nColumnType;
    bool m_bFinished = false;
    int m_nEndMode = 0;

    DECLARE_MESSAGE_MAP()
};

class CEditFileGrid : public CListCtrl
{
public:
    CEditFileGrid() = default;
    ~CEditFileGrid() override;

    CEditCell* BeginCellEdit(int row, int column);
    // Ends the current edit and, unless finishOnly, opens the given cell.
    // 0 while an open numeric cell holds an invalid value.
    intptr_t EditCell(int row, int column, BOOL noNotify, BOOL finishOnly);
    // The row under point and its column; -1 when none.
    int HitTestCell(POINT point, int* column, BOOL currentCell);
    BOOL IsEditorOpen() const;
    BOOL CanLeaveCell();
    void OnLButtonDown(UINT flags, POINT point);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Forgets the editor (its window goes).
    void ForgetEditor(CEditCell* editor);

    // Column value types: 5 slope, 6 station, others text.
    std::vector<int> m_columnTypes;
    // Per row, the row's values in column order.
    std::vector<std::vector<double>> m_rowValues;
    BOOL m_bValuesShown = FALSE;
    int m_nCurrentRow = -1;
    int m_nCurrentColumn = -1;
    CEditCell* m_pEditor = nullptr;
    CString m_strCellText;
    // The cell edited last when the focus went to one of the screen's buttons.
    static int s_nLastRow;
    static int s_nLastColumn;

    DECLARE_MESSAGE_MAP()
};
