#include <platform/controls/Button.h>
#include <platform/framework/Controls.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/framework/CSimplePropertyPage.h>
#include <ui/framework/ControlBindings.h>

namespace
{
ControlBindings* BindingsOf(int hostKind, CWnd* host)
{
    if (host == nullptr)
        return nullptr;
    if (hostKind == kBindingHostDialog)
        return &static_cast<CSimpleDialog*>(host)->m_bindings;
    if (hostKind == kBindingHostPage)
        return &static_cast<CSimplePropertyPage*>(host)->m_bindings;
    return nullptr;
}

// The check state straight from the control window.
BOOL IsChecked(const ControlBinding& binding)
{
    return binding.control != nullptr && binding.control->m_hWnd != nullptr &&
           ::SendMessageW(binding.control->m_hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}
} // namespace

void BoundInt::Set(int value)
{
    if (value == m_nValue)
        return;
    m_nValue = value;
    if (ControlBindings* bindings = BindingsOf(m_nHostKind, m_pHost))
        bindings->RefreshBinding(this);
}

void BoundString::Set(const String& text)
{
    if (m_strText.Compare(text) == 0)
        return;
    m_strText = text;
    if (ControlBindings* bindings = BindingsOf(m_nHostKind, m_pHost))
        bindings->RefreshBinding(this);
}

BOOL ControlBindings::Register(int kind, int id, int firstId, int lastId, void* variable)
{
    if (id == 0)
        return FALSE;
    if (kind == ControlBinding::kRadioButton &&
        (firstId == 0 || lastId == 0 || firstId >= lastId || id < firstId || id > lastId))
        return FALSE;
    m_bBindingsPresent = TRUE;
    if (kind == ControlBinding::kText)
    {
        auto* text = static_cast<BoundString*>(variable);
        text->m_nHostKind = m_nHostKind;
        text->m_pHost = m_pHost;
    }
    else
    {
        auto* number = static_cast<BoundInt*>(variable);
        number->m_nHostKind = m_nHostKind;
        number->m_pHost = m_pHost;
    }
    if (m_byControl.count(id) != 0 || m_byVariable.count(variable) != 0)
        return FALSE;
    auto* binding = new ControlBinding{kind, m_pHost, nullptr, variable, id, firstId, lastId};
    m_byControl[id] = binding;
    m_byVariable[variable] = binding;
    return TRUE;
}

BOOL ControlBindings::BindCheckBox(int id, BoundInt& variable)
{
    return Register(ControlBinding::kCheckBox, id, 0, 0, &variable);
}

BOOL ControlBindings::BindRadioGroup(int id, int firstId, int lastId, BoundInt& variable)
{
    return Register(ControlBinding::kRadioButton, id, firstId, lastId, &variable);
}

BOOL ControlBindings::BindText(int id, BoundString& variable)
{
    return Register(ControlBinding::kText, id, 0, 0, &variable);
}

void ControlBindings::AttachBindingControls()
{
    if (!m_bBindingsPresent || m_byControl.size() != m_byVariable.size() || m_pHost == nullptr)
        return;
    for (auto& [id, binding] : m_byControl)
    {
        if (binding->control != nullptr)
            continue;
        CWnd* window = m_pHost->GetDlgItem(id);
        if (window == nullptr)
            continue;
        // A control the screen already gave an object of that kind keeps it.
        CWnd* existing = CWnd::FromHandlePermanent(window->m_hWnd);
        if (binding->kind == ControlBinding::kText)
        {
            if (dynamic_cast<CEdit*>(existing) != nullptr)
                continue;
            auto* edit = new CEdit;
            if (!edit->SubclassDlgItem(static_cast<UINT>(id), m_pHost))
            {
                delete edit;
                continue;
            }
            binding->control = edit;
        }
        else
        {
            if (dynamic_cast<CButton*>(existing) != nullptr)
                continue;
            auto* button = new CButton;
            if (!button->SubclassDlgItem(static_cast<UINT>(id), m_pHost))
            {
                delete button;
                continue;
            }
            binding->control = button;
        }
    }
}

void ControlBindings::CheckRangeAt(const ControlBinding& binding)
{
    if (m_pHost != nullptr && m_pHost->m_hWnd != nullptr)
        m_pHost->CheckRadioButton(binding.firstId, binding.lastId, binding.controlId);
}

void ControlBindings::ClearOthersInRange(const ControlBinding& binding)
{
    for (auto& [id, other] : m_byControl)
        if (other != &binding && other->kind == ControlBinding::kRadioButton && id >= binding.firstId &&
            id <= binding.lastId)
        {
            auto* variable = static_cast<BoundInt*>(other->variable);
            if (variable->m_nValue == 1)
                variable->m_nValue = 0; // the range check already unchecked its button
        }
}

void ControlBindings::RefreshBinding(void* variable)
{
    auto it = m_byVariable.find(variable);
    if (it == m_byVariable.end() || it->second->control == nullptr || it->second->control->m_hWnd == nullptr)
        return;
    ControlBinding& binding = *it->second;
    HWND window = binding.control->m_hWnd;
    switch (binding.kind)
    {
    case ControlBinding::kCheckBox:
        ::SendMessageW(window, BM_SETCHECK,
                       static_cast<BoundInt*>(variable)->m_nValue == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case ControlBinding::kRadioButton:
        if (!IsChecked(binding) && static_cast<BoundInt*>(variable)->m_nValue == 1)
        {
            CheckRangeAt(binding);
            ClearOthersInRange(binding);
        }
        break;
    case ControlBinding::kText:
        ::SetWindowTextW(window, static_cast<BoundString*>(variable)->m_strText.c_str());
        break;
    default:
        break;
    }
}

void ControlBindings::TakeControlState(int id)
{
    auto it = m_byControl.find(id);
    if (it == m_byControl.end() || it->second->control == nullptr || it->second->control->m_hWnd == nullptr)
        return;
    ControlBinding& binding = *it->second;
    switch (binding.kind)
    {
    case ControlBinding::kCheckBox:
        static_cast<BoundInt*>(binding.variable)->m_nValue = IsChecked(binding) ? 1 : 0;
        break;
    case ControlBinding::kRadioButton:
    {
        auto* variable = static_cast<BoundInt*>(binding.variable);
        if (variable->m_nValue != 0 || !IsChecked(binding))
            break;
        variable->m_nValue = 1;
        CheckRangeAt(binding);
        ClearOthersInRange(binding);
        if (id == binding.firstId || id == binding.lastId)
            for (auto& [otherId, other] : m_byControl)
                if (other->kind == ControlBinding::kRadioButton &&
                    (otherId < binding.firstId || otherId > binding.lastId) && !IsChecked(*other) &&
                    static_cast<BoundInt*>(other->variable)->m_nValue == 1)
                    CheckRangeAt(*other);
        break;
    }
    case ControlBinding::kText:
    {
        std::wstring text;
        if (m_pHost != nullptr)
            m_pHost->GetDlgItemText(id, text);
        static_cast<BoundString*>(binding.variable)->m_strText = text.c_str();
        break;
    }
    default:
        break;
    }
}

void ControlBindings::DeleteBindings()
{
    for (auto& [id, binding] : m_byControl)
    {
        if (binding->control != nullptr)
        {
            if (binding->control->m_hWnd != nullptr)
                binding->control->UnsubclassWindow();
            delete binding->control;
        }
        delete binding;
    }
    m_byControl.clear();
    m_byVariable.clear();
}
