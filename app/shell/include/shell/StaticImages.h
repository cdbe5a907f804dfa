#pragma once
// Pictures of a dialog's bitmap and icon statics, loaded from the resource
// module and, on a high-density screen, scaled to it.
#include <platform/Gdi.h>
#include <utility>
#include <vector>

class CWnd;

// For each (control id, bitmap id) whose control is a bitmap static: the
// bitmap, set into the control; its handle is added to bitmaps (the caller
// deletes them when the dialog closes).
void LoadStaticBitmaps(CWnd* dialog, const std::vector<std::pair<UINT, UINT>>& pairs,
                       std::vector<HBITMAP>& bitmaps);
// The same for icon statics with 64 by 64 icons (icon 128 falls back on the
// program module); the caller destroys the icons.
void LoadStaticIcons(CWnd* dialog, const std::vector<std::pair<UINT, UINT>>& pairs,
                     std::vector<HICON>& icons);
