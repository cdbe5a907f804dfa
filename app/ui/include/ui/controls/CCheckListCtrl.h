#pragma once
// The screens' check-box list, its boxes and icons sized for the display.
#include <ui/controls/QXCoreCheckListCtrl.h>

class CCheckListCtrl : public QXCoreCheckListCtrl
{
    DECLARE_DYNAMIC(CCheckListCtrl)

public:
    CCheckListCtrl();
};
