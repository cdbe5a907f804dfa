// BMP, JPEG and PNG reading and writing of the drawing layer.
#include "GdiTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <platform/Gdi.h>
#include <platform/GdiImage.h>
#include <string>
#include <vector>

namespace
{
void Put16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(x & 0xFF);
    v.push_back((x >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// A BMP file: info header of 40 bytes, palette, then the given rows (the
// caller pads them).
std::vector<uint8_t> Bmp(int32_t width, int32_t height, int bpp, const std::vector<uint32_t>& palette,
                         const std::vector<uint8_t>& rows, uint32_t compression = 0)
{
    std::vector<uint8_t> v = {'B', 'M'};
    uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(palette.size());
    Put32(v, offset + static_cast<uint32_t>(rows.size()));
    Put32(v, 0);
    Put32(v, offset);
    Put32(v, 40);
    Put32(v, static_cast<uint32_t>(width));
    Put32(v, static_cast<uint32_t>(height));
    Put16(v, 1);
    Put16(v, static_cast<uint32_t>(bpp));
    Put32(v, compression);
    Put32(v, static_cast<uint32_t>(rows.size()));
    Put32(v, 3780); // 96 dpi
    Put32(v, 3780);
    Put32(v, static_cast<uint32_t>(palette.size()));
    Put32(v, 0);
    for (uint32_t c : palette)
        Put32(v, c);
    v.insert(v.end(), rows.begin(), rows.end());
    return v;
}

// A folder of the test's own, removed with everything in it at the end.
class TempFolder
{
public:
    TempFolder() : dir_(std::filesystem::temp_directory_path() / ("zyvant-gdi-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(dir_);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
            tolerance)
            return false;
    return true;
}
} // namespace

TEST(GdiBmp, DecodesEachDepthBottomUpAndTopDown)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
        uint32_t top_left;
        uint32_t bottom_right;
    } cases[] = {
        // 2 x 2, 1 bit: rows bottom-up, padded to 4 bytes.
        {"1 bit", Bmp(2, 2, 1, {0x000000, 0xFF0000}, {0x40, 0, 0, 0, 0x80, 0, 0, 0}), 0xFF0000, 0xFF0000},
        {"8 bit", Bmp(2, 2, 8, {0x112233, 0x445566, 0x778899}, {2, 0, 0, 0, 1, 0, 0, 0}), 0x445566, 0x112233},
        {"24 bit", Bmp(2, 2, 24, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}), 0x090807,
         0x060504},
        {"24 bit top-down", Bmp(2, -2, 24, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}), 0x030201,
         0x0C0B0A},
        {"16 bit 5-5-5", Bmp(2, 2, 16, {}, {0x1F, 0x00, 0x00, 0x7C, 0xE0, 0x03, 0, 0}), 0x00FF00, 0xFF0000},
        {"32 bit", Bmp(1, 1, 32, {}, {0x30, 0x20, 0x10, 0xFF}), 0x102030, 0x102030},
    };
    for (const Case& k : cases)
    {
        RasterImage image;
        ASSERT_TRUE(DecodeBmp(k.file.data(), k.file.size(), image)) << k.name;
        EXPECT_EQ(image.pixels.front(), k.top_left) << k.name;
        EXPECT_EQ(image.pixels.back(), k.bottom_right) << k.name;
        EXPECT_EQ(image.x_pixels_per_metre, 3780) << k.name;
    }
}

TEST(GdiBmp, CorruptOrTruncatedFilesFail)
{
    std::vector<uint8_t> good = Bmp(2, 2, 24, {}, std::vector<uint8_t>(16, 0));
    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty", {}},
        {"magic", {'B', 'X'}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"rows cut", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"zero width", Bmp(0, 2, 24, {}, std::vector<uint8_t>(16, 0))},
        {"huge", Bmp(1 << 30, 1 << 30, 24, {}, std::vector<uint8_t>(16, 0))},
        {"palette larger than the depth", Bmp(1, 1, 1, {0, 0, 0}, {0, 0, 0, 0})},
        {"run-length compressed", Bmp(2, 2, 8, {0}, std::vector<uint8_t>(8, 0), 1)},
        {"depth 7", Bmp(2, 2, 7, {}, std::vector<uint8_t>(8, 0))},
    };
    for (const Case& k : cases)
    {
        RasterImage image;
        EXPECT_FALSE(DecodeBmp(k.file.data(), k.file.size(), image)) << k.name;
        EXPECT_TRUE(image.pixels.empty()) << k.name;
    }
    // A data offset past the end.
    std::vector<uint8_t> bad = good;
    bad[10] = 0xFF;
    bad[11] = 0xFF;
    RasterImage image;
    EXPECT_FALSE(DecodeBmp(bad.data(), bad.size(), image));
}

TEST(GdiBmp, SavedBitmapLoadsBackWithItsResolution)
{
    Canvas c(3, 2);
    SetPixel(c.dc(), 0, 0, RGB(10, 20, 30));
    SetPixel(c.dc(), 2, 1, RGB(200, 100, 0));
    TempFolder folder;
    std::string path = folder.Path("saved.bmp");
    ASSERT_TRUE(SaveBitmapBmp(c.bitmap(), path, 192));
    std::wstring wide(path.begin(), path.end());
    for (wchar_t& ch : wide)
        if (ch == L'/')
            ch = L'\\'; // the program's own paths may use either separator
    HBITMAP loaded = SHLoadDIBitmap(wide.c_str());
    ASSERT_NE(loaded, nullptr);
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(loaded, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidth, 3);
    EXPECT_EQ(ds.dsBmih.biXPelsPerMeter, 7559); // 192 dpi
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, loaded);
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(mem, 2, 1), RGB(200, 100, 0));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(loaded);
    EXPECT_EQ(SHLoadDIBitmap(L"/no/such/file.bmp"), nullptr);
    EXPECT_EQ(SHLoadDIBitmap(nullptr), nullptr);
    EXPECT_FALSE(SaveBitmapBmp(c.bitmap(), "/no/such/folder/x.bmp", 96));
    EXPECT_FALSE(std::filesystem::exists("/no/such/folder/x.bmp.tmp"));
}

TEST(GdiJpeg, BothDecodersReadTheFixture)
{
    // quadrants.jpg: 16 x 16, red, green / blue, white quadrants, written by
    // libjpeg at quality 95 without chroma subsampling.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(std::string(ZYVANT_TEST_DATA) + "/gdi/quadrants.jpg", bytes));
    RasterImage a, b;
    ASSERT_TRUE(DecodeJpegLibjpeg(bytes.data(), bytes.size(), a));
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), b));
    for (const RasterImage* image : {&a, &b})
    {
        ASSERT_EQ(image->width, 16);
        ASSERT_EQ(image->height, 16);
        EXPECT_TRUE(Near(image->pixels[3 * 16 + 3], 0xFF0000, 16));
        EXPECT_TRUE(Near(image->pixels[3 * 16 + 12], 0x00FF00, 16));
        EXPECT_TRUE(Near(image->pixels[12 * 16 + 3], 0x0000FF, 16));
        EXPECT_TRUE(Near(image->pixels[12 * 16 + 12], 0xFFFFFF, 16));
        EXPECT_FALSE(image->has_alpha);
    }
    // Damaged copies fail cleanly, whichever way they reach the decoder.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    std::vector<uint8_t> garbage = bytes;
    for (size_t i = 2; i < garbage.size(); i += 7)
        garbage[i] ^= 0x5A;
    for (const auto* damaged : {&truncated, &garbage})
    {
        RasterImage out;
        EXPECT_FALSE(DecodeJpegLibjpeg(damaged->data(), damaged->size(), out));
        EXPECT_TRUE(out.pixels.empty());
        EXPECT_FALSE(DecodeImage(damaged->data(), damaged->size(), out));
        EXPECT_TRUE(out.pixels.empty());
    }
    RasterImage out;
    EXPECT_FALSE(DecodeJpegLibjpeg(bytes.data(), 3, out));
    EXPECT_FALSE(DecodeJpegLibjpeg(nullptr, 100, out));
}

TEST(GdiPng, WrittenImagesDecodeBackExactlyAndDamagedOnesFail)
{
    TempFolder folder;
    for (bool alpha : {false, true})
    {
        RasterImage image;
        image.width = 3;
        image.height = 2;
        image.has_alpha = alpha;
        image.pixels = {0x00112233, 0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 0x00808080};
        if (alpha)
            image.pixels[1] |= 0x80000000u;
        std::string path = folder.Path(alpha ? "rgba.png" : "rgb.png");
        ASSERT_TRUE(WritePngFile(path, image));
        RasterImage back;
        ASSERT_TRUE(ReadImageFile(path, back));
        EXPECT_EQ(back.pixels, image.pixels) << alpha;
        EXPECT_EQ(back.has_alpha, alpha);

        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile(path, bytes));
        bytes.resize(bytes.size() - 20); // the image data cut short
        RasterImage cut;
        EXPECT_FALSE(DecodeImage(bytes.data(), bytes.size(), cut));
        EXPECT_TRUE(cut.pixels.empty());
    }
    RasterImage empty;
    EXPECT_FALSE(WritePngFile(folder.Path("empty.png"), empty));
    RasterImage lies;
    lies.width = 4;
    lies.height = 4;
    lies.pixels.resize(3);
    EXPECT_FALSE(WritePngFile(folder.Path("lies.png"), lies));
    RasterImage none;
    EXPECT_FALSE(ReadImageFile("/no/such/file.png", none));
    EXPECT_EQ(CreateBitmapFromImage(lies), nullptr);
}

namespace
{
uint32_t Crc32(const std::vector<uint8_t>& bytes, size_t from)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i)
    {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBE(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data)
{
    PutBE(png, static_cast<uint32_t>(data.size()));
    size_t const start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBE(png, Crc32(png, start));
}

// A PNG built by hand: the header fields, optional palette and the raw
// (filtered) rows, stored in zlib without compression.
std::vector<uint8_t> HandPng(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour,
                             const std::vector<uint8_t>& rows, const std::vector<uint8_t>& palette = {})
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBE(header, width);
    PutBE(header, height);
    header.insert(header.end(), {depth, colour, 0, 0, 0});
    Chunk(png, "IHDR", header);
    if (!palette.empty())
        Chunk(png, "PLTE", palette);
    if (!rows.empty())
    {
        std::vector<uint8_t> z = {0x78, 0x01, 0x01};
        uint16_t const n = static_cast<uint16_t>(rows.size());
        z.insert(z.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n),
                           static_cast<uint8_t>(~n >> 8)});
        z.insert(z.end(), rows.begin(), rows.end());
        uint32_t a = 1, b = 0;
        for (uint8_t c : rows)
        {
            a = (a + c) % 65521;
            b = (b + a) % 65521;
        }
        PutBE(z, (b << 16) | a);
        Chunk(png, "IDAT", z);
    }
    Chunk(png, "IEND", {});
    return png;
}
} // namespace

TEST(GdiPng, OutsideFilesDecodeThroughLibpngOrFailCleanly)
{
    // A 1-bit palette image and a 16-bit grey one reach the same 8-bit pixels.
    RasterImage image;
    ASSERT_TRUE(DecodeImage(HandPng(2, 1, 1, 3, {0, 0x40}, {255, 0, 0, 0, 0, 255}).data(),
                            HandPng(2, 1, 1, 3, {0, 0x40}, {255, 0, 0, 0, 0, 255}).size(), image));
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF0000, 0x0000FF}));
    EXPECT_FALSE(image.has_alpha);
    std::vector<uint8_t> grey = HandPng(1, 2, 16, 0, {0, 0x80, 0x00, 0, 0xFF, 0xFF});
    ASSERT_TRUE(DecodePngLibpng(grey.data(), grey.size(), image));
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0x808080, 0xFFFFFF}));

    // Crafted and damaged files: no image data, a palette index beyond the
    // palette, sizes beyond the limits, rows shorter than the header says, a
    // bad checksum, and formats that are not read at all.
    std::vector<uint8_t> badCrc = HandPng(1, 1, 8, 2, {0, 1, 2, 3});
    badCrc[30] ^= 0xFF;
    const std::vector<std::vector<uint8_t>> refused = {
        HandPng(1, 1, 8, 2, {}),
        HandPng(40000, 1, 8, 0, {0, 1}),
        HandPng(30000, 30000, 8, 0, {0, 1}),
        HandPng(0, 1, 8, 0, {0}),
        HandPng(4, 4, 8, 2, {0, 1, 2}),
        badCrc,
        {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},
        {0xFF, 0xD8, 0xFF, 0xC0, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < refused.size(); ++i)
    {
        RasterImage out;
        EXPECT_FALSE(DecodeImage(refused[i].data(), refused[i].size(), out)) << i;
        EXPECT_TRUE(out.pixels.empty()) << i;
    }
}
