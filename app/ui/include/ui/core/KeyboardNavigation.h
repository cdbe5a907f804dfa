#pragma once
// Moving through a screen's controls with the arrow keys, Enter and
// Escape. The arrows move the focus as Tab and Shift+Tab would, except
// where the focused control needs them itself (a caret in a one-line
// field's text, a list's selection); Enter advances to the next field or
// presses the focused button; Escape presses the cancel button.
#include <platform/Window.h>

namespace KeyboardNavigation
{
// May the arrow navigation focus this window: enabled and visible radio or
// owner-drawn buttons, and any other enabled, visible tab stop that is not
// an empty list or a tree.
bool IsNavigationTarget(HWND window);
// Steps a list box's selection (-1 selects the first row when none is
// selected) and tells the parent with LBN_SELCHANGE. False for an empty list.
bool MoveListBoxSelection(HWND list, int step);
// Steps a drop-down list's selection and tells the parent with CBN_SELCHANGE.
bool MoveComboSelection(HWND combo, int step);
// Moves the focus from focus to the next target (backward for Shift+Tab
// direction); false when there is none.
bool MoveFocus(HWND dialog, HWND focus, bool backward);
} // namespace KeyboardNavigation
