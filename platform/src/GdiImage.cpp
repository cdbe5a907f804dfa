// BMP reading and writing, the choice of decoder by content, PNG writing and the bitmap
// conversions of the drawing layer.
#include "GdiInternal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <platform/CodePage.h>
#include <platform/Files.h>
#include <platform/GdiImage.h>
#include <unistd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wcast-function-type"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace
{
uint32_t U16(const uint8_t* p)
{
    return p[0] | (p[1] << 8);
}
uint32_t U32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int32_t S32(const uint8_t* p)
{
    return static_cast<int32_t>(U32(p));
}
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

bool SizeAllowed(int64_t w, int64_t h)
{
    return w > 0 && h > 0 && w <= GDI_MAX_BITMAP_SIDE && h <= GDI_MAX_BITMAP_SIDE &&
           w * h <= GDI_MAX_BITMAP_PIXELS;
}

// The value of a bit field scaled to 8 bits.
uint32_t Field(uint32_t v, uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    uint32_t max = mask >> shift;
    uint32_t x = (v & mask) >> shift;
    return static_cast<uint32_t>((static_cast<uint64_t>(x) * 255 + max / 2) / max);
}

// Writes bytes to path through a temporary file and a rename.
bool WriteAtomically(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (path.empty())
        return false;
    return Files::ReplaceFileContents(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
} // namespace

bool DecodeBmp(const uint8_t* data, size_t size, RasterImage& image)
{
    image = RasterImage{};
    if (!data || size < 14 + 12 || data[0] != 'B' || data[1] != 'M')
        return false;
    uint64_t bits_offset = U32(data + 10);
    const uint8_t* h = data + 14;
    uint32_t header_size = U32(h);
    if (header_size < 12 || 14 + static_cast<uint64_t>(header_size) > size)
        return false;
    int64_t width, height;
    uint32_t bpp, compression = BI_RGB, colours_used = 0;
    int32_t xppm = 0, yppm = 0;
    bool core = header_size == 12;
    if (core)
    {
        width = U16(h + 4);
        height = static_cast<int16_t>(U16(h + 6));
        bpp = U16(h + 10);
    }
    else
    {
        if (header_size < 40)
            return false;
        width = S32(h + 4);
        height = S32(h + 8);
        bpp = U16(h + 14);
        compression = U32(h + 16);
        xppm = S32(h + 24);
        yppm = S32(h + 28);
        colours_used = U32(h + 32);
    }
    bool top_down = height < 0;
    if (top_down)
        height = -height;
    if (!SizeAllowed(width, height))
        return false;
    uint32_t masks[4] = {0, 0, 0, 0};
    const uint8_t* after_header = h + header_size;
    if (compression == BI_BITFIELDS)
    {
        if (bpp != 16 && bpp != 32)
            return false;
        const uint8_t* m = header_size >= 52 ? h + 40 : after_header;
        if (m + 12 > data + size)
            return false;
        for (int i = 0; i < 3; ++i)
            masks[i] = U32(m + 4 * i);
        if (header_size == 40)
            after_header += 12;
    }
    else if (compression != BI_RGB)
        return false;
    else if (bpp == 16)
    {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    std::vector<uint32_t> palette;
    if (bpp <= 8)
    {
        uint32_t count = colours_used ? colours_used : (1u << bpp);
        if (count > (1u << bpp))
            return false;
        size_t entry = core ? 3 : 4;
        if (after_header + static_cast<size_t>(count) * entry > data + size)
            return false;
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint8_t* e = after_header + i * entry;
            palette.push_back((e[2] << 16) | (e[1] << 8) | e[0]);
        }
    }
    uint64_t stride = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
    if (bits_offset > size || stride * static_cast<uint64_t>(height) > size - bits_offset)
        return false;
    try
    {
        image.pixels.assign(static_cast<size_t>(width * height), 0u);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.x_pixels_per_metre = xppm > 0 ? xppm : 0;
    image.y_pixels_per_metre = yppm > 0 ? yppm : 0;
    for (int64_t y = 0; y < height; ++y)
    {
        const uint8_t* row =
            data + bits_offset + stride * static_cast<uint64_t>(top_down ? y : height - 1 - y);
        uint32_t* out = image.pixels.data() + y * width;
        for (int64_t x = 0; x < width; ++x)
        {
            uint32_t v = 0;
            switch (bpp)
            {
            case 1:
            case 4:
            case 8:
            {
                uint64_t bit = static_cast<uint64_t>(x) * bpp;
                uint32_t index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                v = index < palette.size() ? palette[index] : 0;
                break;
            }
            case 16:
            {
                uint32_t p = U16(row + 2 * x);
                v = (Field(p, masks[0]) << 16) | (Field(p, masks[1]) << 8) | Field(p, masks[2]);
                break;
            }
            case 24:
                v = (row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x];
                break;
            case 32:
            {
                uint32_t p = U32(row + 4 * x);
                v = compression == BI_BITFIELDS
                        ? (Field(p, masks[0]) << 16) | (Field(p, masks[1]) << 8) | Field(p, masks[2])
                        : p & 0xFFFFFF;
                break;
            }
            default:
                break;
            }
            out[x] = v;
        }
    }
    return true;
}

namespace
{
std::vector<uint8_t> EncodeBmp(const RasterImage& image)
{
    std::vector<uint8_t> out;
    uint32_t bits = static_cast<uint32_t>(image.width) * 4 * static_cast<uint32_t>(image.height);
    out.reserve(54 + bits);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + bits);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(image.width));
    Put32(out, static_cast<uint32_t>(image.height)); // bottom-up
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, BI_RGB);
    Put32(out, bits);
    Put32(out, static_cast<uint32_t>(image.x_pixels_per_metre));
    Put32(out, static_cast<uint32_t>(image.y_pixels_per_metre));
    Put32(out, 0);
    Put32(out, 0);
    for (int y = image.height - 1; y >= 0; --y)
        for (int x = 0; x < image.width; ++x)
            Put32(out, image.pixels[static_cast<size_t>(y) * image.width + x] & 0xFFFFFF);
    return out;
}

bool ImageValid(const RasterImage& image)
{
    return SizeAllowed(image.width, image.height) &&
           image.pixels.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
}
} // namespace

bool WriteBmpFile(const std::string& path, const RasterImage& image)
{
    if (!ImageValid(image))
        return false;
    return WriteAtomically(path, EncodeBmp(image));
}

bool DecodeImage(const uint8_t* data, size_t size, RasterImage& image)
{
    image = RasterImage{};
    if (!data || size < 8)
        return false;
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(data, png, sizeof png) == 0)
        return DecodePngLibpng(data, size, image);
    if (data[0] == 0xFF && data[1] == 0xD8)
        return DecodeJpegLibjpeg(data, size, image);
    if (data[0] == 'B' && data[1] == 'M')
        return DecodeBmp(data, size, image);
    return false;
}

bool WritePngFile(const std::string& path, const RasterImage& image)
{
    if (!ImageValid(image))
        return false;
    int comp = image.has_alpha ? 4 : 3;
    std::vector<unsigned char> raw(image.pixels.size() * static_cast<size_t>(comp));
    for (size_t i = 0; i < image.pixels.size(); ++i)
    {
        uint32_t v = image.pixels[i];
        unsigned char* p = raw.data() + i * static_cast<size_t>(comp);
        p[0] = (v >> 16) & 0xFF;
        p[1] = (v >> 8) & 0xFF;
        p[2] = v & 0xFF;
        if (comp == 4)
            p[3] = (v >> 24) & 0xFF;
    }
    std::vector<uint8_t> out;
    auto sink = [](void* context, void* data, int size)
    {
        auto* v = static_cast<std::vector<uint8_t>*>(context);
        const uint8_t* d = static_cast<const uint8_t*>(data);
        v->insert(v->end(), d, d + size);
    };
    if (!stbi_write_png_to_func(sink, &out, image.width, image.height, comp, raw.data(), image.width * comp))
        return false;
    return WriteAtomically(path, out);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    bool ok = true;
    unsigned char buffer[65536];
    for (;;)
    {
        size_t n = std::fread(buffer, 1, sizeof buffer, f);
        if (n > 0)
        {
            if (bytes.size() + n > 256u * 1024 * 1024)
            {
                ok = false;
                break;
            }
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        if (n < sizeof buffer)
        {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    if (!ok)
        bytes.clear();
    return ok;
}

bool ReadImageFile(const std::string& path, RasterImage& image)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    return DecodeImage(bytes.data(), bytes.size(), image);
}

HBITMAP CreateBitmapFromImage(const RasterImage& image)
{
    if (!ImageValid(image))
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biXPelsPerMeter = image.x_pixels_per_metre;
    info.bmiHeader.biYPelsPerMeter = image.y_pixels_per_metre;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    uint32_t* out = static_cast<uint32_t*>(bits);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        out[i] = image.pixels[i] & 0xFFFFFF;
    return bitmap;
}

bool GetBitmapImage(HBITMAP bitmap, RasterImage& image)
{
    image = RasterImage{};
    auto b = GdiGet<GdiBitmap>(bitmap, GdiKind::Bitmap);
    if (!b || !b->surface)
        return false;
    const GdiSurface& s = *b->surface;
    image.width = s.width;
    image.height = s.height;
    image.x_pixels_per_metre = s.x_pixels_per_metre;
    image.y_pixels_per_metre = s.y_pixels_per_metre;
    image.pixels.resize(static_cast<size_t>(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
    {
        const uint32_t* row = s.Row(y);
        for (int x = 0; x < s.width; ++x)
            image.pixels[static_cast<size_t>(y) * s.width + x] = row[x] & 0xFFFFFF;
    }
    return true;
}

bool WriteBitmapPng(HBITMAP bitmap, const std::string& path)
{
    RasterImage image;
    return GetBitmapImage(bitmap, image) && WritePngFile(path, image);
}

HBITMAP SHLoadDIBitmap(const WCHAR* path)
{
    if (!path || !*path)
        return nullptr;
    int size = WideCharToMultiByte(CP_UTF8, 0, path, -1, nullptr, 0);
    if (size <= 0)
        return nullptr;
    std::string narrow(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, path, -1, narrow.data(), size) <= 0)
        return nullptr;
    narrow.resize(std::strlen(narrow.c_str()));
    for (char& ch : narrow)
        if (ch == '\\')
            ch = '/';
    std::vector<uint8_t> bytes;
    RasterImage image;
    if (!ReadWholeFile(narrow, bytes) || !DecodeBmp(bytes.data(), bytes.size(), image))
        return nullptr;
    return CreateBitmapFromImage(image);
}

bool SaveBitmapBmp(HBITMAP bitmap, const std::string& path, int dpi)
{
    RasterImage image;
    if (!GetBitmapImage(bitmap, image))
        return false;
    int ppm = dpi > 0 ? static_cast<int>((dpi * 10000 + 127) / 254) : 0;
    image.x_pixels_per_metre = ppm;
    image.y_pixels_per_metre = ppm;
    return WriteBmpFile(path, image);
}
