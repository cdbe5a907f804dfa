#pragma once
// Icons drawn at the size a display needs, image lists filled from icon
// ids, fonts derived from the system or a window's font, and one-pixel
// frames. On dense displays an icon stored small is redrawn at the image
// list's size before it is added.
#include <platform/Gdi.h>
#include <platform/GdiText.h>
#include <platform/Window.h>

class CFont;
class CWnd;
class CDC;
class CBrush;

// Draws icon into a new icon of width by height (mask, then image). *out
// is null when a step fails.
bool MakeIconForSize(HICON icon, HICON* out, int width, int height);
// The same; true only when both drawings and the new icon succeeded.
bool MakeIconForSizeSafe(HICON icon, HICON* out, int width, int height);
// Replaces icon by a copy at the new size; the old one is destroyed.
bool ResizeIconInPlace(HICON& icon, int width, int height);
// Puts icon redrawn at the list's size at index (-1 appends); when the
// redraw fails the icon itself. The caller keeps its icon. -1 when the
// list's icon size cannot be read.
int ReplaceImageListIcon(HIMAGELIST list, int index, HICON icon);
int ReplaceImageListIconSafe(HIMAGELIST list, int index, HICON icon);
int AddImageListIcon(HIMAGELIST list, HICON icon);
// A new icon from module at width by height when sized, else at its
// design size.
HICON LoadIconFromModule(bool sized, HINSTANCE module, UINT id, int width, int height);
// From the current resource module; the program icon (128) falls back on
// the program's own module. Null without a resource module.
HICON LoadProgramIcon(UINT id, int width, int height, int ignored, bool sized);
// Appends the icons of the non-zero ids to the list; 0 as soon as one is
// missing, else the number added.
int AddIconsToImageList(HIMAGELIST list, const UINT* ids, int count, int width, int height);

// The system font's description; unless plain, its height grows away from
// zero by size scaled to the vertical density, then shrinks towards zero
// by |h * factor| when a factor is given.
void GetEnlargedSystemFont(LOGFONTW* font, int size, bool plain, const double* factor = nullptr);
// The window's font with its height moved 2 towards zero when its
// magnitude is above 3. False without a window or font.
bool CreateSmallerFont(CFont* font, HWND window);
// Gives every static of the dialog a bold version of the dialog's font,
// created once into font.
void MakeStaticsBold(CFont* font, HWND dialog);

// A one-pixel frame inside rect: top, right, bottom, left bands.
bool DrawFrameRect(HDC dc, const RECT* rect, HBRUSH brush);
bool DrawFrameRectWithBrush(CDC* dc, const RECT* rect, CBrush* brush);
