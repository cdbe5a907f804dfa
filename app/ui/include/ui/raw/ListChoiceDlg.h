#pragma once
// A small screen that lets the user pick one text of a list; the result is
// the index of the chosen row, -1 when none was chosen.
#include <string>
#include <ui/framework/CSimpleDialog.h>
#include <vector>

class ListChoiceDlg : public CSimpleDialog
{
public:
    explicit ListChoiceDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    std::wstring m_Caption;
    std::wstring m_Prompt;
    std::vector<std::wstring> m_Rows;
    int m_Result = -1;

    static constexpr UINT kTemplate = 996;
    static constexpr int kList = 1013;
    static constexpr int kPrompt = 1020;
};
