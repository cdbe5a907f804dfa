#pragma once
// The screens' auxiliary edit.
#include <ui/controls/QXCoreEditAux.h>

class QXEditAux : public QXCoreEditAux
{
    DECLARE_DYNAMIC(QXEditAux)
};
