#include <ui/controls/CHorzListBoxCE.h>

IMPLEMENT_DYNAMIC(CHorzListBoxCE, CListBox)
