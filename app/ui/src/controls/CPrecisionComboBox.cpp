#include <ui/controls/CPrecisionComboBox.h>

IMPLEMENT_DYNAMIC(CPrecisionComboBox, CComboBox)

CPrecisionComboBox::~CPrecisionComboBox()
{
    DetachEdit();
}

BOOL CPrecisionComboBox::GetValue(double* value, int* empty)
{
    bool isEmpty = false;
    const int result = m_edit.GetValue(value, &isEmpty);
    if (empty)
        *empty = isEmpty ? 1 : 0;
    return result != 0 ? TRUE : FALSE;
}

void CPrecisionComboBox::SetValue(double value)
{
    DWORD start = 0, end = 0;
    if (m_edit.m_hWnd != nullptr)
        m_edit.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    m_edit.SetValue(value, 0);
    if (m_edit.m_hWnd != nullptr)
        m_edit.SendMessage(EM_SETSEL, start, static_cast<LPARAM>(end));
}

int CPrecisionComboBox::ParseText(double* value, int mode)
{
    (void)mode;
    int hemisphere = 0;
    return m_edit.ParseValue(value, &hemisphere);
}

void CPrecisionComboBox::FormatValue(double value, CString& out)
{
    m_edit.FormatValueText(value, &out, 0);
}

void CPrecisionComboBox::SetTextFromString(const CString& text)
{
    m_edit.ClearAndShowText(text);
}

void CPrecisionComboBox::DetachEdit()
{
    if (m_edit.m_hWnd != nullptr)
        m_edit.UnsubclassWindow();
}

BOOL CPrecisionComboBox::AttachEditChild(CWnd* window)
{
    if (window == nullptr || window->m_hWnd == nullptr || m_edit.m_hWnd != nullptr)
        return FALSE;
    return m_edit.SubclassWindow(window->m_hWnd);
}
