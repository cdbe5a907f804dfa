#pragma once
// Edits a raw line that the record model keeps as text: a note line (or any
// line of an unknown record), an attribute record ("AT,TN" name ",TV" value),
// a feature-code record ("FC,PN" point ",FN" code) or a job attribute note
// ("--JA" name ":" value); it also makes a new note line or job attribute note.
#include <string>
#include <ui/framework/CSimpleDialog.h>

class RawRecord;

class RawNoteDlg : public CSimpleDialog
{
public:
    // edited: the record that receives the line; selected: the editor's selected record (the same
    // record when editing). presetMode 3 makes a job attribute note.
    RawNoteDlg(RawRecord* edited, RawRecord* selected, int presetMode = 0, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // 0 a plain line, 1 attribute, 2 feature code, 3 job attribute note.
    int m_Mode = 0;
    std::wstring m_Line, m_Name, m_Value;

    static constexpr UINT kTemplate = 750;
    enum : int
    {
        kLine = 1001,
        kName = 1002,
        kValue = 1003,
        kLineLabel = 1020,
        kNameLabel = 1021,
        kValueLabel = 1022,
    };

private:
    void OnAccept();
    std::wstring BuildLine() const;

    RawRecord* m_Edited;
    RawRecord* m_Selected;
    std::wstring m_Opening;
};
