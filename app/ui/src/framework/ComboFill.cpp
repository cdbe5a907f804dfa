#include <cstdio>
#include <cstdlib>
#include <platform/controls/ComboBox.h>
#include <platform/framework/String.h>
#include <string>
#include <ui/framework/ComboFill.h>

namespace
{
LRESULT Add(CWnd* combo, const CString& text)
{
    return combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

CString Text(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

bool FillFromList(CWnd* combo, UINT base, const int* ids, int selectedId, int maxCount, int endMarker,
                  bool itemData, const ValueNameSource* names)
{
    if (combo == nullptr || combo->m_hWnd == nullptr || ids == nullptr)
        return false;
    combo->SendMessage(CB_RESETCONTENT);
    int selection = 0;
    int added = 0;
    const bool named = names != nullptr && names->NamesValuesOfKind(9);
    for (int i = 0; i < maxCount && ids[i] != endMarker; ++i)
    {
        CString text = Text(base + static_cast<UINT>(ids[i]));
        if (named)
        {
            char buffer[128] = {};
            names->GetValueName(9, ids[i], buffer, sizeof(buffer));
            buffer[sizeof(buffer) - 1] = 0;
            if (buffer[0] != 0)
                text = CString(buffer);
        }
        const LRESULT index = Add(combo, text);
        if (itemData && index >= 0)
            combo->SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(ids[i]));
        if (ids[i] == selectedId)
            selection = i;
        ++added;
    }
    combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(selection));
    combo->EnableWindow(added > 1 ? TRUE : FALSE);
    return true;
}
} // namespace

int FillComboFromStringMask(CWnd* combo, UINT firstId, unsigned mask, const unsigned* selectedBit,
                            const double* value, const wchar_t* fallback, bool editable)
{
    if (combo == nullptr || combo->m_hWnd == nullptr)
        return 1;
    combo->SendMessage(CB_RESETCONTENT);
    int selection = -1;
    int last = -1;
    for (unsigned i = 0; i < 32 && (mask >> i) != 0; ++i)
    {
        const unsigned bit = 1u << i;
        if ((mask & bit) == 0)
            continue;
        const CString text = Text(firstId + i);
        const LRESULT index = Add(combo, text);
        if (index < 0)
            continue;
        last = static_cast<int>(index);
        combo->SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(bit));
        if (selectedBit != nullptr && *selectedBit != 0)
        {
            if (bit == *selectedBit)
                selection = last;
        }
        else if (value != nullptr)
        {
            std::string narrow;
            for (wchar_t ch : text.str().substr(0, 32))
                narrow += ch < 0x80 ? static_cast<char>(ch) : '?';
            char* end = nullptr;
            const double number = std::strtod(narrow.c_str(), &end);
            if (end != narrow.c_str() && number == *value)
                selection = last;
        }
    }
    if (selection >= 0)
        combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(selection));
    else if (!editable)
        combo->SendMessage(CB_SETCURSEL, 0);
    else if (value != nullptr)
    {
        wchar_t buffer[64];
        std::swprintf(buffer, 64, L"%.2f", *value);
        combo->SetWindowText(buffer);
    }
    else if (fallback != nullptr)
        combo->SetWindowText(fallback);
    else
        combo->SendMessage(CB_SETCURSEL, 0);
    if (!editable)
        combo->EnableWindow(combo->SendMessage(CB_GETCOUNT) >= 2 ? TRUE : FALSE);
    return last + 1 > 0 ? last + 1 : 1;
}

bool FillComboFromIdList(CWnd* combo, UINT base, const int* ids, int selectedId, int maxCount, int endMarker,
                         bool itemData)
{
    return FillFromList(combo, base, ids, selectedId, maxCount, endMarker, itemData, nullptr);
}

bool FillRadioListCombo(CWnd* combo, const int* ids, int selectedId)
{
    return FillComboFromIdList(combo, 25000, ids, selectedId, 32, 68, true);
}

bool FillConnectionListCombo(CWnd* combo, const int* ids, int selectedId, const ValueNameSource* names)
{
    return FillFromList(combo, 25176, ids, selectedId, 40, 73, true, names);
}
