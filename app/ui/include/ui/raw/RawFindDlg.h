#pragma once
// Finding a text in the raw editor's records: field by field, row by row, in
// either direction; each match is shown with its record's file line.
#include <core/raw/RawRecordSearch.h>
#include <string>
#include <ui/framework/CSimpleDialog.h>
#include <vector>

class RawDataProcessor;
class RawRecord;

class RawFindDlg : public CSimpleDialog
{
public:
    // rows: the editor's rows (a header row holds the record of the row after it).
    RawFindDlg(RawDataProcessor* processor, std::vector<const RawRecord*> rows, int startRow,
               CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnFindNext();

    // Set by the editor before the screen runs and read back afterwards.
    std::wstring m_FindText;
    int m_Scope = 3;     // 0 descriptions, 1 note lines, 2 point ids, 3 everything
    int m_Direction = 1; // 1 towards the end, 0 towards the start
    int m_WholeWord = 0;
    int m_Check1030 = 0;
    // The row of the last match and whether one was shown.
    int m_CurrentRow = 0;
    bool m_Found = false;

    static constexpr UINT kTemplate = 752;
    enum : int
    {
        kFindText = 1001,
        kScope = 1003,
        kRecordBox = 1004,
        kFindNext = 1005,
        kBackward = 1014,
        kForward = 1015,
        kWholeWord = 1031,
        kStatus = 1066,
    };

private:
    void ReadControls();
    void ShowRecord(int row, unsigned statusText);
    std::wstring RecordLine(const RawRecord* record) const;

    RawDataProcessor* m_Processor;
    std::vector<const RawRecord*> m_Rows;
    RawSearchState m_State;
    std::wstring m_LastSearched;
};
