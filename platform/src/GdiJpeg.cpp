// JPEG decoding through libjpeg for the drawing layer.
//
// libjpeg reports fatal errors through a callback that must not return;
// this decoder leaves the library with longjmp back to the call, holding no
// C++ object across the jump, so nothing leaks or is left half built.
#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <new>
#include <platform/GdiImage.h>

namespace
{
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool truncated;
};

[[noreturn]] void OnError(j_common_ptr info)
{
    ErrorManager* e = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(e->jump, 1);
}

void OnMessage(j_common_ptr info, int level)
{
    // A file that ends early is decoded to the end with grey by libjpeg;
    // here it is a failure, like any other damaged file.
    ErrorManager* e = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        e->truncated = true;
}

void Silent(j_common_ptr) {}

// Decodes into rows; returns false on any failure. Plain data only between
// setjmp and the end.
bool Decode(const uint8_t* data, size_t size, RasterImage& image)
{
    jpeg_decompress_struct info;
    ErrorManager error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = OnError;
    error.base.emit_message = OnMessage;
    error.base.output_message = Silent;
    error.truncated = false;
    JSAMPLE* volatile row = nullptr;
    if (setjmp(error.jump))
    {
        delete[] row;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > GDI_MAX_BITMAP_SIDE ||
        info.image_height > GDI_MAX_BITMAP_SIDE ||
        static_cast<int64_t>(info.image_width) * info.image_height > GDI_MAX_BITMAP_PIXELS)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    row = new (std::nothrow) JSAMPLE[static_cast<size_t>(info.output_width) * 3];
    uint32_t* out = image.pixels.data();
    if (!row || image.pixels.size() < static_cast<size_t>(info.output_width) * info.output_height)
    {
        delete[] row;
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW rows[1] = {const_cast<JSAMPLE*>(row)};
        size_t y = info.output_scanline;
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            break;
        uint32_t* line = out + y * info.output_width;
        for (JDIMENSION x = 0; x < info.output_width; ++x)
            line[x] = (static_cast<uint32_t>(row[3 * x]) << 16) | (row[3 * x + 1] << 8) | row[3 * x + 2];
    }
    bool complete = info.output_scanline == info.output_height && !error.truncated;
    if (complete)
        jpeg_finish_decompress(&info);
    complete = complete && !error.truncated;
    delete[] row;
    row = nullptr;
    jpeg_destroy_decompress(&info);
    return complete;
}

// Reads the size only, so that the pixels can be allocated before decoding.
bool ReadSize(const uint8_t* data, size_t size, int& width, int& height)
{
    jpeg_decompress_struct info;
    ErrorManager error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = OnError;
    error.base.emit_message = OnMessage;
    error.base.output_message = Silent;
    error.truncated = false;
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    bool ok = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    width = static_cast<int>(info.image_width);
    height = static_cast<int>(info.image_height);
    jpeg_destroy_decompress(&info);
    return ok && width > 0 && height > 0 && width <= GDI_MAX_BITMAP_SIDE && height <= GDI_MAX_BITMAP_SIDE &&
           static_cast<int64_t>(width) * height <= GDI_MAX_BITMAP_PIXELS;
}
} // namespace

bool DecodeJpegLibjpeg(const uint8_t* data, size_t size, RasterImage& image)
{
    image = RasterImage{};
    if (!data || size < 4 || size > 0x7FFFFFFF)
        return false;
    int width = 0, height = 0;
    if (!ReadSize(data, size, width, height))
        return false;
    try
    {
        image.pixels.assign(static_cast<size_t>(width) * height, 0u);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    if (!Decode(data, size, image))
    {
        image = RasterImage{};
        return false;
    }
    image.width = width;
    image.height = height;
    return true;
}
