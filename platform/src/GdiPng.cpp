// PNG decoding through libpng for the drawing layer.
//
// libpng reports fatal errors through a callback that must not return; as
// with JPEG, the decoder leaves the library with longjmp back to the call.
// All C++ objects (the pixel buffer, the row table) are made before the
// jump point and outlive it, so nothing is skipped or half built.
#include <csetjmp>
#include <cstring>
#include <new>
#include <platform/GdiImage.h>
#include <png.h>
#include <vector>

namespace
{
struct MemorySource
{
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (length > source->size - source->offset)
        png_error(png, "truncated");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

[[noreturn]] void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Sets up the reader, the limits and the transforms that give 8-bit RGBA rows.
void Prepare(png_structp png, png_infop info, bool& hasAlpha)
{
    png_set_user_limits(png, GDI_MAX_BITMAP_SIDE, GDI_MAX_BITMAP_SIDE);
    // Text and other ancillary chunks are not needed; limit what they may take.
    png_set_chunk_malloc_max(png, 8u * 1024 * 1024);
    png_read_info(png, info);
    png_byte const colour = png_get_color_type(png, info);
    hasAlpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_packing(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!hasAlpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Reads the size only, so that the pixels can be allocated before decoding.
bool ReadSize(const uint8_t* data, size_t size, int& width, int& height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemorySource source{data, size, 0};
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, ReadFromMemory);
    bool hasAlpha = false;
    Prepare(png, info, hasAlpha);
    png_uint_32 const w = png_get_image_width(png, info);
    png_uint_32 const h = png_get_image_height(png, info);
    bool const ok = png_get_rowbytes(png, info) == static_cast<size_t>(w) * 4;
    png_destroy_read_struct(&png, &info, nullptr);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return ok && w > 0 && h > 0 && w <= GDI_MAX_BITMAP_SIDE && h <= GDI_MAX_BITMAP_SIDE &&
           static_cast<int64_t>(w) * h <= GDI_MAX_BITMAP_PIXELS;
}

// Decodes into rgba (width x height x 4 bytes, rows given); plain data only
// between setjmp and the end.
bool Decode(const uint8_t* data, size_t size, int width, int height, png_bytep* rows, bool& hasAlpha)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemorySource source{data, size, 0};
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, ReadFromMemory);
    bool alpha = false;
    Prepare(png, info, alpha);
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(height) ||
        png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    hasAlpha = alpha;
    return true;
}
} // namespace

bool DecodePngLibpng(const uint8_t* data, size_t size, RasterImage& image)
{
    image = RasterImage{};
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    int width = 0, height = 0;
    if (!ReadSize(data, size, width, height))
        return false;
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
    try
    {
        rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        rows.resize(static_cast<size_t>(height));
        image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    }
    catch (const std::bad_alloc&)
    {
        image = RasterImage{};
        return false;
    }
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    bool hasAlpha = false;
    if (!Decode(data, size, width, height, rows.data(), hasAlpha))
    {
        image = RasterImage{};
        return false;
    }
    image.width = width;
    image.height = height;
    image.has_alpha = hasAlpha;
    for (size_t i = 0; i < image.pixels.size(); ++i)
    {
        const uint8_t* p = rgba.data() + 4 * i;
        uint32_t const a = hasAlpha ? static_cast<uint32_t>(p[3]) << 24 : 0;
        image.pixels[i] = a | (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
    }
    return true;
}
