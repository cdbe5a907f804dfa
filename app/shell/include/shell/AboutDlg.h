#pragma once
// The about screen: the product and version line, information texts, the
// way to the language dialog and the reset of all program settings.
#include <string>
#include <ui/framework/CSimpleDialog.h>

class AboutDlg : public CSimpleDialog
{
public:
    explicit AboutDlg(CWnd* parent);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // 1 when the command was the screen's own.
    int OnCommandHook(UINT id);

    std::wstring m_productLine; // control 1020, filled by the opener
    std::wstring m_information; // control 1023, text 710
    std::wstring m_further;     // control 1063, filled by the opener
};

// Asks twice; only then, with a job open, are all program settings reset.
// True when both questions were answered Yes.
bool ConfirmSettingsReset(CWnd* screen);
