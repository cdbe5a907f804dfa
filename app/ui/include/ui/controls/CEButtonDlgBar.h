#pragma once
// The screens' bar button: an icon button sized for the display, with the
// bar's badge icons, its presses told to the screen or page that holds it,
// and no repeats while the program is closing.
#include <ui/controls/QXCoreIconButton.h>

class CEButtonDlgBar : public QXCoreIconButton
{
    DECLARE_DYNAMIC(CEButtonDlgBar)

public:
    CEButtonDlgBar();

    // Icons from the resource module at the size asked.
    HICON LoadButtonIcon(int iconId, int cx, int cy, int flag) override;
    // Phases 0 to 2 go to the host's bar-button hook; others are ignored.
    void OnButtonCommand(int commandId, int phase) override;
    // A new press clears the program-wide button-held flag.
    void OnBeforePress(UINT message, WPARAM flags) override;
    // The host dialog's background, white without a parent.
    COLORREF GetBackgroundColour() override;
    // While the program closes no timer work runs.
    int OnButtonTimer(UINT_PTR id) override;
    void GetBadgeIconIds(int ids[kBadgeCount]) override;

    static void SetProgramExiting(BOOL exiting);
    static constexpr int kCornerIconIds[2] = {939, 940};
};
