#pragma once
// Settings pages built at run time from rows of controls placed top to
// bottom in the page. Each item creates its windows, binds its control to a
// variable of the page, shows the variable and reads it back, and calls the
// page's handler when the user acts on it. The n-th item added gets the
// control id 61700 + n; the labels of edit rows get 6000 + n.
#include <platform/Window.h>
#include <platform/framework/String.h>
#include <ui/framework/Delegate.h>
#include <vector>

class DynamicRowItem
{
public:
    DynamicRowItem(int kind, int labelId, HWND parent) : m_nKind(kind), m_nLabelId(labelId), m_hParent(parent)
    {
    }
    virtual ~DynamicRowItem() = default;
    virtual void SetCallback(Delegate* callback) { m_pCallback = callback; }
    virtual void Fire()
    {
        if (m_pCallback != nullptr)
            m_pCallback->Invoke();
    }
    virtual void ReadBack() {}
    virtual HWND GetControlWindow() const { return m_hControl; }
    virtual HWND GetLabelWindow() const { return m_hLabel; }
    virtual HWND GetThirdWindow() const { return m_hThird; }
    virtual void ShowValue() {}
    virtual void Commit() {}
    virtual bool IsBound() const { return false; }

    int m_nKind;
    int m_nLabelId;
    HWND m_hParent;
    Delegate* m_pCallback = nullptr;
    HWND m_hControl = nullptr;
    HWND m_hLabel = nullptr;
    HWND m_hThird = nullptr;
};

// An edit bound to a string.
class DynamicEditItem : public DynamicRowItem
{
public:
    DynamicEditItem(HWND parent, CString* bound) : DynamicRowItem(0, 0, parent), m_pBound(bound) {}
    void ReadBack() override;
    void ShowValue() override;
    bool IsBound() const override { return m_hControl != nullptr && m_pBound != nullptr; }
    CString* m_pBound;
};

// A check box (kind 5) or radio button (kind 7) bound to an int and/or a
// one-byte flag.
class DynamicCheckItem : public DynamicRowItem
{
public:
    DynamicCheckItem(int kind, HWND parent, int* boundInt, unsigned char* boundFlag)
        : DynamicRowItem(kind, 0, parent), m_pInt(boundInt), m_pFlag(boundFlag)
    {
    }
    void Fire() override;
    void ReadBack() override;
    void ShowValue() override;
    bool IsBound() const override
    {
        return m_hControl != nullptr && (m_pInt != nullptr || m_pFlag != nullptr);
    }
    int* m_pInt;
    unsigned char* m_pFlag;
};

// A combo box bound to the selected item's data, the selection index and
// the text as a number, each optional.
class DynamicComboItem : public DynamicRowItem
{
public:
    DynamicComboItem(HWND parent, int* boundData, int* boundIndex, double* boundValue)
        : DynamicRowItem(2, 0, parent), m_pData(boundData), m_pIndex(boundIndex), m_pValue(boundValue)
    {
    }
    void ReadBack() override;
    void ShowValue() override;
    bool IsBound() const override
    {
        return m_hControl != nullptr && (m_pData != nullptr || m_pIndex != nullptr || m_pValue != nullptr);
    }
    // Replaces the entries, selects the first and reads back.
    void SetItems(const std::vector<CString>& texts);
    int* m_pData;
    int* m_pIndex;
    double* m_pValue;
    int m_nShownItems = 4;
};

class DynamicControlRows
{
public:
    static constexpr int kFirstControlId = 61700;
    static constexpr int kFirstLabelId = 6000;
    // Side-by-side rows fall back to single rows in narrower areas.
    static constexpr int kPairMinimumWidth = 250;

    DynamicControlRows(HWND parent, int capacity);
    virtual ~DynamicControlRows();

    // Flags: 1 taller button rows, 2 side margins of a tenth, 4 lower edit
    // rows. Fractions of the parent's height (top, bottom) and width (left,
    // right) are left free.
    void SetArea(int flags, double top, double bottom, double left, double right);
    DynamicRowItem* AddItem(DynamicRowItem* item);
    void AnchorBelowControl(int controlId);
    void DestroyControls();
    void SpreadRows(int rows);
    void MoveControlBy(HWND window, int dx, int dy);
    void RestackItem(DynamicRowItem* item);

    DynamicRowItem* AddText(const CString& text, DWORD style, int lines);
    DynamicRowItem* AddLabel(UINT labelId, DWORD style, int lines);
    DynamicRowItem* AddLabelValue(UINT labelId, const CString& value);
    DynamicRowItem* AddButton(UINT textId, Delegate* callback, int lines, BOOL ownerDrawn, BOOL compact);
    DynamicRowItem* AddEdit(UINT labelId, CString* bound, double labelFraction, DWORD style, BOOL readOnly,
                            int lines);
    DynamicRowItem* AddInsetEdit(UINT labelId, CString* bound, double labelFraction, DWORD style,
                                 BOOL readOnly, int lines, int inset);
    DynamicRowItem* AddCheckBox(UINT textId, int* bound, Delegate* callback, BOOL multiLine);
    DynamicRowItem* AddFlagCheckBox(UINT textId, unsigned char* bound, Delegate* callback, BOOL multiLine);
    DynamicRowItem* AddFlagCheckBoxPair(UINT firstId, UINT secondId, unsigned char* first,
                                        unsigned char* second, Delegate* firstCallback,
                                        Delegate* secondCallback, DynamicRowItem** outSecond,
                                        double firstFraction);
    DynamicRowItem* AddComboBox(UINT labelId, Delegate* callback);
    DynamicRowItem* AddEditableComboBox(UINT labelId, Delegate* callback);
    DynamicRowItem* AddListComboBox(UINT labelId, const std::vector<CString>& texts, int* boundIndex,
                                    Delegate* callback, double labelFraction);
    DynamicRowItem* AddReadOnlyTextBox(CString* bound, DWORD style, int lines);
    // Two buttons side by side, the first ending at the fraction point;
    // in narrow areas two rows.
    DynamicRowItem* AddButtonPair(UINT firstId, UINT secondId, Delegate* first, Delegate* second,
                                  double firstFraction, BOOL compact);
    // A centred label, then a button over the rest of the row.
    DynamicRowItem* AddLabelAndButton(UINT buttonId, Delegate* callback, UINT labelId, double buttonFraction,
                                      DynamicRowItem** outButton);
    DynamicRowItem* AddFlagCheckBoxAndButton(UINT buttonId, Delegate* buttonCallback, UINT checkId,
                                             unsigned char* flag, Delegate* checkCallback,
                                             double buttonFraction, DynamicRowItem** outButton, BOOL compact);
    DynamicRowItem* AddTwoFlagCheckBoxes(UINT firstId, unsigned char* firstFlag, Delegate* firstCallback,
                                         double firstFraction, UINT secondId, unsigned char* secondFlag,
                                         Delegate* secondCallback, double secondFraction,
                                         DynamicRowItem** outSecond);
    // Up to four boxes; the first zero text id ends the row.
    DynamicRowItem* AddFourFlagCheckBoxes(const UINT ids[4], unsigned char* flags[4], Delegate* callbacks[4]);
    // Label and a drop list of the mask's entries, bound to the selected
    // bit. An empty mask adds nothing.
    DynamicRowItem* AddMaskComboBox(UINT firstId, unsigned mask, unsigned* selectedBit, Delegate* callback,
                                    UINT labelId);

    // Entries end with a zero text id; the first starts a group.
    struct RadioDefinition
    {
        UINT textId;
        int* bound;
    };
    DynamicRowItem* AddRadioRow(const RadioDefinition* entries, BOOL rightText, DynamicRowItem** outArray);

    int GetItemCount() const { return m_nCount; }
    DynamicRowItem* GetItem(int index) const;

    RECT m_rcArea{0, 0, 0, 0};
    RECT m_rcCursor{0, 0, 0, 0};
    int m_nButtonRowHeight = 0;
    int m_nIconRowHeight = 0;
    int m_nLabelRowHeight = 0;
    int m_nLineHeight = 0;
    int m_nControlRowHeight = 0;
    int m_nEditRowHeight = 0;
    int m_nGap = 0;
    int m_nWideUnit = 0;
    double m_dLabelFraction = 0.5;
    std::vector<DynamicRowItem*> m_items;
    HWND m_hParent;
    int m_nCapacity;
    int m_nCount = 0;
    CString m_strText;
    bool m_bFirstRow = true;

private:
    int Line() const { return m_nLineHeight != 0 ? m_nLineHeight : m_nLabelRowHeight; }
    int ScaledGap() const;
    int Width() const { return m_rcCursor.right - m_rcCursor.left; }
    int NextNumber() const { return m_nCount; }
    HWND MakeWindow(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style,
                    const RECT& rect, int id);
    void Reserve(int height);
    // Label and control split at the label fraction.
    void SplitRow(double fraction, RECT* label, RECT* control) const;
    DynamicRowItem* AddCheck(int kind, UINT textId, int* boundInt, unsigned char* boundFlag,
                             Delegate* callback, DWORD style, const RECT& rect);
    DynamicRowItem* AddCombo(UINT labelId, Delegate* callback, DWORD style);
};
