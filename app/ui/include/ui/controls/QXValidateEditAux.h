#pragma once
// The screens' date and time field, with the user's date and time
// separators ("/" and ":" when they cannot be read).
#include <ui/controls/QXCoreValidateEditAux.h>

class QXValidateEditAux : public QXCoreValidateEditAux
{
    DECLARE_DYNAMIC(QXValidateEditAux)

public:
    QXValidateEditAux();
    int m_nSeparatorsRead = 0;
};
