#include <ui/controls/CPointIDEdit.h>

IMPLEMENT_DYNAMIC(CPointIDEdit, CEdit)

CPointIDEdit::CPointIDEdit() : m_reporter(this)
{
    m_entryHandler = &m_reporter;
    m_exemptIds = L"5004,5005";
}
