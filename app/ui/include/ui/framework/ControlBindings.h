#pragma once
// Variables of a screen bound to its check boxes, radio buttons and text
// fields: setting a variable updates its control at once, and a click in a
// bound button or an edit of a bound field updates the variable. A variable
// and a control id can each be bound once per screen.
#include <basekit/String.h>
#include <map>
#include <platform/framework/Wnd.h>

class ControlBindings;

// Host kinds of a bound variable.
constexpr int kBindingHostDialog = 1;
constexpr int kBindingHostPage = 2;

class BoundInt
{
public:
    BoundInt() = default;
    explicit BoundInt(int value) : m_nValue(value) {}
    void Set(int value);
    int Get() const { return m_nValue; }

    int m_nHostKind = 0;
    int m_nValue = 0;
    CWnd* m_pHost = nullptr;
};

class BoundString
{
public:
    void Set(const String& text);
    const String& Get() const { return m_strText; }

    int m_nHostKind = 0;
    String m_strText;
    CWnd* m_pHost = nullptr;
};

struct ControlBinding
{
    static constexpr int kCheckBox = 4;
    static constexpr int kRadioButton = 8;
    static constexpr int kText = 16;

    int kind = 0;
    CWnd* host = nullptr;
    CWnd* control = nullptr; // made by the attach step, owned by the record
    void* variable = nullptr;
    int controlId = 0;
    int firstId = 0;
    int lastId = 0;
};

// The bindings of one screen: the same records by variable and by control id.
class ControlBindings
{
public:
    ControlBindings(CWnd* host, int hostKind) : m_pHost(host), m_nHostKind(hostKind) {}
    ~ControlBindings() { DeleteBindings(); }
    ControlBindings(const ControlBindings&) = delete;
    ControlBindings& operator=(const ControlBindings&) = delete;

    BOOL BindCheckBox(int id, BoundInt& variable);
    BOOL BindRadioGroup(int id, int firstId, int lastId, BoundInt& variable);
    BOOL BindText(int id, BoundString& variable);
    void AttachBindingControls();
    // The control-to-variable step after a click or an edit of control id.
    void TakeControlState(int id);
    void RefreshBinding(void* variable);
    void DeleteBindings();
    BOOL HasBindings() const { return m_bBindingsPresent; }

private:
    BOOL Register(int kind, int id, int firstId, int lastId, void* variable);
    void CheckRangeAt(const ControlBinding& binding);
    void ClearOthersInRange(const ControlBinding& binding);

    CWnd* m_pHost;
    int m_nHostKind;
    BOOL m_bBindingsPresent = FALSE;
    std::map<void*, ControlBinding*> m_byVariable;
    std::map<int, ControlBinding*> m_byControl;
};
