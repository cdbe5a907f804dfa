#pragma once
// The point-id alias list and the SDMS settings list: pairs of texts, added,
// edited, deleted and (for aliases) imported from the program-wide list.
#include <core/raw/PointIdAliases.h>
#include <platform/framework/Controls.h>
#include <string>
#include <ui/framework/CSimpleDialog.h>

class Job;

class PointIdAliasListDlg : public CSimpleDialog
{
public:
    // mode 1: point-id aliases (a pair also matches reversed); 0: SDMS settings (keyed by the first text).
    PointIdAliasListDlg(PointIdAliasList& list, int mode, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    int m_IsStorePt = -1;     // the check box, -1 until read
    std::wstring m_FixedText; // SDMS mode: the job's code list
    std::string m_ProgramAliasFile;
    bool m_Save = false;
    bool m_Changed = false;

    static constexpr UINT kTemplate = 1544;
    enum : int
    {
        kList = 1114,
        kFixedText = 1021,
        kStorePt = 1030,
        kDelete = 1005,
        kEdit = 1006,
        kAdd = 1007,
        kImport = 5000,
        kDeleteAll = 5001,
    };

private:
    void Fill(int select);
    int SelectedRow() const;
    void AddOrEdit(bool edit, bool fromList);
    void OnDelete();
    void OnDeleteAll();
    void OnImport();
    int FindPair(const std::string& first, const std::string& second) const;

    PointIdAliasList& m_List;
    int m_Mode;
    CListCtrl m_Rows;
};

// Loads the alias (mode 1) or SDMS (mode 0) list, lets the user edit it and writes it back when
// asked: the job's alias file and the program-wide one, or the SDMS file.
void EditPointIdAliasFile(Job& job, int mode, CWnd* parent);
