#pragma once
// The screens' numeric field with a list of earlier values: its edit part
// is a numeric field that answers for the value.
#include <ui/controls/CPrecisionEdit.h>
#include <ui/controls/QXCorePrecisionComboBox.h>

class CPrecisionComboBox : public QXCorePrecisionComboBox
{
    DECLARE_DYNAMIC(CPrecisionComboBox)

public:
    CPrecisionComboBox() = default;
    ~CPrecisionComboBox() override;

    BOOL IsModified() override { return m_edit.IsModified(); }
    void ResetModified() override { m_edit.ResetModified(); }
    BOOL GetValue(double* value, int* empty) override;
    // The selection of the edit part is kept.
    void SetValue(double value) override;
    int ParseText(double* value, int mode) override;
    void FormatValue(double value, CString& out) override;
    void SetTextFromString(const CString& text);
    void DetachEdit();
    BOOL AttachEditChild(CWnd* window) override;

    CPrecisionEdit m_edit;
};
