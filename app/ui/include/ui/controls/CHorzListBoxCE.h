#pragma once
// The screens' horizontal list box.
#include <ui/controls/QXCoreHorzListBox.h>

class CHorzListBoxCE : public QXCoreHorzListBox
{
    DECLARE_DYNAMIC(CHorzListBoxCE)
};
