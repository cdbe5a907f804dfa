#pragma once
// Enter moves an entry screen from field to field and, on its last field,
// lets the screen accept: the shared routine of the entry screens' key
// handlers.
#include <platform/Window.h>

class CWnd;

// 1: not an Enter key, or dealt with (the focus moved on; a swallowed key has
// its code set to 0); 0: Enter on the OK button (5013), on Cancel or on the
// last field, so the caller accepts or cancels the screen; 2: Enter on an open
// combo box list, which chooses the item itself.
int AdvanceFocusOnEnter(CWnd* dialog, MSG* message, int lastFieldId);
