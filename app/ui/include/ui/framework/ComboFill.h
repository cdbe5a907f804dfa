#pragma once
// Choice lists filled from runs of resource texts: all entries of a bit
// mask, or the entries of an id list, each entry carrying its value as item
// data, the current value selected, and the combo box enabled only when
// there is a real choice.
#include <platform/framework/Wnd.h>

// An object that can name some values itself (an instrument naming its
// connection choices).
class ValueNameSource
{
public:
    virtual ~ValueNameSource() = default;
    virtual bool NamesValuesOfKind(int kind) const = 0;
    // Writes the name of value into buffer (NUL-terminated, at most size
    // bytes, UTF-8); an empty text leaves the resource text.
    virtual void GetValueName(int kind, int value, char* buffer, int size) const = 0;
};

int FillComboFromStringMask(CWnd* combo, UINT firstId, unsigned mask, const unsigned* selectedBit,
                            const double* value, const wchar_t* fallback, bool editable);
bool FillComboFromIdList(CWnd* combo, UINT base, const int* ids, int selectedId, int maxCount, int endMarker,
                         bool itemData);
bool FillRadioListCombo(CWnd* combo, const int* ids, int selectedId);
bool FillConnectionListCombo(CWnd* combo, const int* ids, int selectedId, const ValueNameSource* names);
