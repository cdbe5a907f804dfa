#pragma once
// Asks which of two actions to take, Cancel being the third way out: the
// screens that write an output file which exists already append to it
// (IDOK) or replace it (10). A check box can ask one more yes/no question,
// answered with the first choice.
#include <ui/framework/CSimpleDialog.h>

class TwoChoiceDlg : public CSimpleDialog
{
public:
    static constexpr UINT kTemplateId = 358;
    static constexpr int kSecondChoice = 10;

    explicit TwoChoiceDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnFirstChoice();
    void OnSecondChoice();

    int ShowCheckBox = 0;
    int Checked = 0;
    int CheckBoxTextId = 0;

private:
    CommandCallback m_first;
    CommandCallback m_second;
};
