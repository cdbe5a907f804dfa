#pragma once
// The program's own libraries that are not linked (the grid computation
// and the station setup adjustment) are loaded by name when a feature first
// needs them. A missing library is told to the user once per caller's flag;
// the feature that needs it then reports that it cannot run.
#include <platform/Window.h>

// Loads name (8-bit, as the hand-held named it: "Gridcalc.dll") first by
// its plain name, then from the program folder. *module receives the handle
// on every path (null on failure). When both fail and *shown is clear, the
// text of messageId followed directly by the full name is shown with the
// exclamation icon and *shown is set. messageFlag has no effect.
bool LoadOptionalLibrary(void** module, const char* name, int* shown, HWND owner, int messageFlag,
                         UINT messageId);
