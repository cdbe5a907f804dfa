#pragma once
// Bitmaps made for one density shown on another: a strip of images is
// stretched to the screen density before it enters an image list, and a
// bitmap of cells can be stretched cell by cell so that rounding never
// moves one image into the next.
#include <platform/Gdi.h>

class CImageList;
class CBitmap;

// Colour depth of the device with a mask: the flags of the program's icon
// lists.
constexpr UINT IMAGE_LIST_DEVICE_MASKED = 0x00FF;

// Stretches the strip bitmap `id` of module (images of imageWidth screen
// pixels side by side) from its design density to targetDpiX by
// targetDpiY and creates imageList from it. 0 when nothing needs
// stretching or a step fails: the caller then loads the strip itself. A
// maskColour of -1 adds the images unmasked; reserved must be 0.
int AddScaledBitmapStrip(CImageList* imageList, HINSTANCE module, unsigned id, int imageWidth, int grow,
                         COLORREF maskColour, int reserved, UINT loadFlags, int targetDpiX, int targetDpiY);

// Replaces bitmap by a copy whose columns x rows cells are cellWidth by
// cellHeight each (one of them 0 keeps the cell's aspect ratio). 1 when
// replaced or already of that size, 0 when an argument is missing.
int StretchBitmapCells(CBitmap* bitmap, int cellWidth, int cellHeight, int columns, int rows);

// The bitmap resource `id` of the current resource module; on a dense
// screen stretched to the height of the keyboard's glyphs. Null for id 0
// or a missing bitmap. The caller deletes it.
HBITMAP LoadScaledBitmap(unsigned id);

// Window style helpers of the list screens: the list view's mode (its two
// lowest style bits), and any bits under a mask; both change the style
// only when it differs.
void SetListViewMode(HWND control, DWORD mode);
void SetStyleBits(HWND control, DWORD bits, DWORD mask);
