#pragma once
// Asks for a point id and its description under a prompt.
#include <string>
#include <ui/framework/CSimpleDialog.h>

class PointIdDlg : public CSimpleDialog
{
public:
    explicit PointIdDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    unsigned m_PromptText = 0;
    std::wstring m_Id;
    std::wstring m_Description;

    static constexpr UINT kTemplate = 131;
    enum : int
    {
        kId = 1001,
        kDescription = 1002,
        kPrompt = 1020,
    };
};

// The prompt of the station set-up by point entry: id and description enter with their proposals
// and come back as entered; false when the user cancelled.
bool PromptPointIdAndDescription(CWnd* parent, unsigned promptText, std::string& id,
                                 std::string& description);
