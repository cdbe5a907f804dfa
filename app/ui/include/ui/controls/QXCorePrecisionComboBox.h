#pragma once
// A numeric field with a memory: the edit part of the combo box takes a
// value and the drop-down list offers the values entered before, kept in a
// small history text file of at most 50 values, shown in ascending order.
// Reading, parsing and showing the value are the program-level field's
// (hooks below). And a drop-down list whose items show a bar of the
// thickness their item data points to: a line-width picker.
#include <list>
#include <platform/framework/Controls.h>
#include <platform/framework/String.h>

class QXCorePrecisionComboBox : public CComboBox
{
public:
    QXCorePrecisionComboBox() = default;
    ~QXCorePrecisionComboBox() override;

    // ---- Hooks of the program-level field ----
    virtual BOOL IsModified();
    virtual void ResetModified();
    virtual BOOL GetValue(double* value, int* empty);
    virtual void SetValue(double value);
    virtual CString GetText(CString& out, int mode);
    virtual int ParseText(double* value, int mode);
    virtual void FormatValue(double value, CString& out);
    virtual void OnRestoreText(CString* text);
    virtual void OnBeforeDestroy();
    virtual BOOL AttachEditChild(CWnd* window);

    void Setup(CWnd* owner, int setupValue, int valueType, int precision, const char* label, int setupFlag,
               int setupIndex);
    void SetOwnerFlag(int flag) { m_owner_flag = flag; }
    void FindInHistoryFile(int whole, int* foundWhole, double value, int* foundValue);
    void LoadHistory();
    // FALSE when the history file could not be written (the old one stays).
    BOOL SaveHistory();
    int FindItem(double* value, int* whole);
    void FreeHistory();
    // The history values in their order.
    std::list<double> HistoryValues() const;

    HBRUSH OnCtlColor(HDC dc, CWnd* window, UINT kind);
    BOOL OnDropDown();
    BOOL OnCloseUp();
    BOOL OnEditUpdate();
    BOOL OnSelChange();
    void OnDestroy();

    struct HistoryNode
    {
        double value = 0;
        long whole = 0;
    };
    std::list<HistoryNode> m_history;
    CString m_history_path;
    double m_tolerance = 1e-05;
    int m_history_read_only = 0;
    int m_history_empty = 1;
    CString m_saved_text;
    int m_selected = -1;
    DWORD m_saved_selection = 0;
    CWnd* m_owner = nullptr;
    int m_setup_value = 0;
    int m_value_type = 10;
    int m_precision = 0;
    CString m_label;
    int m_setup_flag = 1;
    int m_setup_index = -1;
    int m_default_int = 98765432;
    double m_default_value = 98765432.1;
    int m_current_int = 98765432;
    double m_current_value = 98765432.1;
    int m_focus_request = -1;
    int m_owner_flag = 0;
    int m_history_loaded = 0;
    int m_enabled_flag = 1;

protected:
    bool Whole() const { return m_value_type == 60; }
    bool InHistory(double value, long whole) const;
    void RestoreSavedSelection();
    std::string NarrowPath() const;

    DECLARE_MESSAGE_MAP()
};

class QXCoreComboBoxDropList : public CComboBox
{
public:
    QXCoreComboBoxDropList() = default;
    void SetTextOnly(int on) { m_text_only = on; }
    void DrawItem(DRAWITEMSTRUCT* item);
    // The bar of a line width inside the bar rectangle: at least one pixel,
    // centred.
    static RECT BarRect(const RECT& bar, double thickness);

    int m_text_only = 0;

    DECLARE_MESSAGE_MAP()
};
