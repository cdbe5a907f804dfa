#include <ui/controls/QXEditAux.h>

IMPLEMENT_DYNAMIC(QXEditAux, CEdit)
