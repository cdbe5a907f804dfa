#pragma once
#include <core/util/DisplayMetrics.h>
#include <cstdint>
#include <platform/Gdi.h>
#include <vector>

// The program's one display metrics object.
DisplayMetrics& GetDisplayMetrics();
int IsHighDensityScreen();
// (22 * dpiX + 48) / 96: the row height on the horizontal density.
int GetScaledSize22();

// The design density of a bitmap from its header's pixels per metre; 3780
// and anything below it (0 included) count as 96 dpi.
int BitmapDesignDensity(int32_t pixelsPerMetre);
// The design densities of a BMP file's bytes; false when the bytes are not
// a whole bitmap information header.
bool ReadBmpDensity(const std::vector<uint8_t>& bytes, int& dpiX, int& dpiY);
// The design densities of a bitmap resource; 1 when found, else 0 with
// both set to 0.
int GetBitmapDensity(HINSTANCE instance, unsigned id, int* dpiX, int* dpiY);

// 1 for the screen sizes the program has its own layouts for: (480, 640),
// (640, 480), (480, 800), (800, 480) and (860, 480); with wideOnly only
// (480, 800) and (480, 860). Both sides are first rounded away from zero
// to tens.
int IsStandardScreenSize(SIZE size, bool wideOnly);
