#pragma once
// Image files of the drawing layer: BMP read and write (Microsoft's device-
// independent bitmap file: BITMAPFILEHEADER + BITMAPINFOHEADER or a later
// header; 1, 4, 8, 24 and 32 bits per pixel, uncompressed or BI_BITFIELDS),
// JPEG decoding through libjpeg, PNG decoding through libpng (map tiles,
// photos and pictures come from outside, so only these maintained decoders
// read them), PNG writing through stb_image_write (screenshots and test
// pictures).
//
// Every decoder checks its input: a corrupt or truncated file, a header
// whose sizes do not add up or an image above GDI_MAX_BITMAP_PIXELS gives
// false (or a null bitmap) and nothing else.
#include <platform/Gdi.h>
#include <string>
#include <vector>

// Pixels top-down as 0xAARRGGBB; the alpha byte means something only when
// has_alpha is set (decoded PNGs with transparency), else it is 0.
struct RasterImage
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool has_alpha = false;
    // Resolution in pixels per metre, 0 when the file gives none.
    int x_pixels_per_metre = 0;
    int y_pixels_per_metre = 0;
};

bool DecodeBmp(const uint8_t* data, size_t size, RasterImage& image);
// Writes a 32-bit BMP through a temporary file and a rename.
bool WriteBmpFile(const std::string& path, const RasterImage& image);
bool DecodeJpegLibjpeg(const uint8_t* data, size_t size, RasterImage& image);
bool DecodePngLibpng(const uint8_t* data, size_t size, RasterImage& image);
// PNG, JPEG or BMP by its content; false for anything else.
bool DecodeImage(const uint8_t* data, size_t size, RasterImage& image);
// Writes a PNG (RGBA when the image has alpha, else RGB) through a
// temporary file and a rename.
bool WritePngFile(const std::string& path, const RasterImage& image);
// Reads a file whole (at most 256 MB); false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
// Reads a BMP, PNG or JPEG file by its content.
bool ReadImageFile(const std::string& path, RasterImage& image);

// A 32-bit top-down DIB section holding the image; null on failure.
HBITMAP CreateBitmapFromImage(const RasterImage& image);
// The pixels of a bitmap (not selected, or selected: both work).
bool GetBitmapImage(HBITMAP bitmap, RasterImage& image);
// Writes what is selected into a context (its whole bitmap) as PNG.
bool WriteBitmapPng(HBITMAP bitmap, const std::string& path);

// Loads a BMP file (a path with "\" or "/") into a DIB section; null when
// the file is missing or not a readable BMP. The resolution of the file is
// kept in the section's header.
HBITMAP SHLoadDIBitmap(const WCHAR* path);
// Writes a bitmap as a 32-bit BMP file with the given resolution in dots
// per inch (0: none).
bool SaveBitmapBmp(HBITMAP bitmap, const std::string& path, int dpi);
