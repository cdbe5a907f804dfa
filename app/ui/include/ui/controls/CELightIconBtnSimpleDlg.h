#pragma once
// The screens' small icon button (caption and command rows): sized for the
// display, icons from the resource module, and a press that clears the
// program-wide button-held flag.
#include <ui/controls/QXCoreLightIconBtn.h>

class CELightIconBtnSimpleDlg : public QXCoreLightIconBtn
{
    DECLARE_DYNAMIC(CELightIconBtnSimpleDlg)

public:
    CELightIconBtnSimpleDlg();
    HICON LoadButtonIcon(int iconId, int cx, int cy, int flag) override;
    void OnButtonMessage(UINT message) override;
};
