#pragma once
// Off-screen drawing surfaces (a memory context with its own bitmap) and a
// few drawing helpers the controls share.
#include <platform/Gdi.h>
#include <platform/framework/DC.h>
#include <platform/framework/GdiObject.h>
#include <vector>

// 1 with a context compatible with reference holding a cx by cy bitmap
// (previous: the bitmap it replaced); 0 with everything null when any part
// could not be made.
int CreateOffscreenSurface(CDC*& dc, CBitmap*& bitmap, HGDIOBJ& previous, int cx, int cy, HDC reference);
// Gives a surface back; 1 also when there was none.
BOOL DeleteOffscreenSurface(CDC*& dc, CBitmap*& bitmap, HGDIOBJ& previous);
// The colour of a caption of that kind.
COLORREF GetCaptionColour(int kind);
void DestroyIconList(std::vector<HICON>& icons);
