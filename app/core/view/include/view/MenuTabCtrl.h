#pragma once
// MenuTabCtrl: the owner-drawn tab control of the main menu. It sits above
// the grid of ten menu buttons and owns nothing of them: for the tab shown
// it tells each button which entry (and which variant of it, chosen by the
// kinds of instrument selected) to show, hides the buttons whose entry is
// empty and keeps the selected button. Tabs show texts, or icons with
// their texts when the job asks for graphic icons.
#include <platform/framework/Controls.h>

class CEGenericBitmapButton;

// (vertical dpi x 31 + 48) / 96, plus half the scaled bar height in screen
// mode 2: the height of the menu's tab row.
int GetMenuTabHeight();

class MenuTabCtrl : public CTabCtrl
{
public:
    static constexpr int kTabs = 5;
    static constexpr int kButtons = 10;

    explicit MenuTabCtrl(CEGenericBitmapButton* const* buttons);
    ~MenuTabCtrl() override;

    void ApplyFont();
    // 1 when tab icon 9000 loaded (9000 to 9004 as available).
    int LoadTabIcons();
    void SelectTabAndItem(int tab, int item);
    void SetFonts(HFONT& plain, HFONT& semiBold);
    void SetIconTabs() { m_icon_tabs = true; }
    void SetTextTabs() { m_icon_tabs = false; }
    bool HasIconTabs() const { return m_icon_tabs; }
    // Removes every tab and inserts five with these texts; "NO NAME" for an
    // id of 0 or a text the program module lacks.
    void SetTabTexts(const int textIds[kTabs]);
    // Shows the current tab's entries on the buttons.
    void ShowPage(bool noRedraw);
    void SizeIconTabs();
    void SizeTextTabs(int height);

    int CurrentTab() const { return m_tab; }
    void SelectTab(int tab);
    int SelectedItem() const { return m_item; }
    // Selects the button (an occupied one), redrawing both.
    void SelectItem(int item);
    // The command of the selected button on the tab shown, 0 for none.
    int SelectedCommand() const;
    // The command the button shows now, 0 for an empty one.
    int CommandAt(int item) const;
    // Moves the selection to the previous or next occupied button, wrapping.
    void MoveSelection(int step);
    // The button whose key label is the key (digits 1 to 9 and 0, on the
    // main keys or the keypad) and shows an entry; -1 for none.
    int ItemForKey(unsigned key) const;
    // Makes the button last pressed by the stylus the selected one; false
    // when none of the ten was.
    bool TakeLastPressed();
    // Keeps the tab and item while a routine hides the menu.
    void SaveState();

    COLORREF m_background;

    void DrawItem(DRAWITEMSTRUCT* item);
    BOOL OnEraseBkgnd(HDC hdc);

    DECLARE_MESSAGE_MAP()

private:
    int VariantFor(int tab, int button) const;

    CEGenericBitmapButton* const* m_buttons;
    bool m_icon_tabs = false;
    HICON m_tab_icons[kTabs] = {};
    int m_icon_tab_width = 0;
    int m_icon_size = 0;
    HFONT m_plain = nullptr;
    HFONT m_semi_bold = nullptr;
    bool m_fonts_set = false;
    bool m_font_applied = false;
    int m_tab = 0;
    int m_item = 0;
    int m_saved_tab = 0;
    int m_saved_item = 0;
};
