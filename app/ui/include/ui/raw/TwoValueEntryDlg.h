#pragma once
// A small screen that asks for two values (or one), each with its label; with
// validation both are trimmed and upper-cased and the pair must be complete
// and of two different values.
#include <string>
#include <ui/framework/CSimpleDialog.h>

class TwoValueEntryDlg : public CSimpleDialog
{
public:
    TwoValueEntryDlg(std::wstring firstLabel, std::wstring first, std::wstring secondLabel,
                     std::wstring second, std::wstring caption, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    std::wstring m_FirstLabel, m_First, m_SecondLabel, m_Second, m_Caption;
    int m_EntryKind = 2; // 2: two values; 0 and 1: the first only
    bool m_Validate = true;

    static constexpr UINT kTemplate = 668;
    enum : int
    {
        kFirst = 1001,
        kSecond = 1002,
        kFirstLabel = 1020,
        kSecondLabel = 1021,
        kSave = 1039,
    };

private:
    void OnAccept();
};
