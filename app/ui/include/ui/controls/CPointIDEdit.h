#pragma once
// The screens' point-name field: the commands 5004 and 5005 take the focus
// without committing the name, and input errors are shown over the screen.
#include <ui/controls/FieldErrorReporter.h>
#include <ui/controls/QXCorePointIDEdit.h>

class CPointIDEdit : public QXCorePointIDEdit
{
    DECLARE_DYNAMIC(CPointIDEdit)

public:
    CPointIDEdit();
    FieldErrorReporter m_reporter;
};
