#pragma once
// The program's on-screen keyboard for stylus typing (template 794). It
// edits a copy of a field's text in its own edit (1228) and hands the text
// back when it closes with OK. The keys form a grid of 7 columns and 8
// rows on the page of the layout tabs (1033): letters in lower or upper
// case, symbols, and a large numeric pad. Characters typed on a hardware
// keyboard go through the same keys.
//
// The text is edited as wide text over its whole length, so a field's text
// up to its limit and in any script stays whole.
#include <array>
#include <platform/framework/String.h>
#include <ui/core/DialogCallbacks.h>
#include <ui/framework/CSimpleDialog.h>

constexpr UINT IDD_KEYBOARD = 794;

class KeyboardEmulator : public CSimpleDialog
{
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 8;
    static constexpr int kCells = kColumns * kRows;
    enum SpecialKey
    {
        KeyShift = 300,
        KeyDelete = 301,
        KeyNone = 302,
        KeyBackspace = 303,
        KeySpace = 304,
        KeySingleKeyMode = 305,
        KeyNothing = 306,
    };

    KeyboardEmulator();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnScreenDestroy() override;

    // Presses cell index (0 to 55) of the current layout. Returns true when
    // the press ended the dialog.
    bool PressCell(int index);
    // The key code of a cell in a layout (0 lower, 1 upper, 2 symbols, 3 pad).
    int KeyCode(int layout, int cell) const;
    // The character a key code types.
    static std::wstring KeyText(int code);
    // One-character choices of a choice field.
    void SetChoices(const CString& characters, bool closeOnChoice);
    void OnTabChange(NMHDR* header, LRESULT* result);

    CString Text;
    int UpperCase = 1;
    int MultiLine = 0;
    int SingleKeyMode = 0;
    int DigitsOnly = 0;
    int StartOnKeypad = 0;
    int SymbolsActive = 0;
    int KeypadActive = 0;
    int KeyEntered = 0;
    int CalculatorOperator = 0;
    CString SingleKeyText;
    int TextLimit = 260;
    int PointerKeyDown = 0;
    int TablesReady = 1;
    CString ChoiceCharacters;
    int ChoiceIndex = -1;
    int CloseOnChoice = 0;

private:
    // 0 inserted or refused, 1 a minus choice, 2 a choice; closes is set
    // when the dialog is to end.
    int InsertKeyText(const std::wstring& key, bool& closes);
    void DeleteAtCaret(bool backspace);
    const std::array<int, kCells>& CurrentTable() const;
    int CellAt(POINT dialogPoint) const;
    void SaveLayoutState();

    std::array<std::array<int, kCells>, 4> m_tables{};
    NotifyCallback m_tabChange;
};
