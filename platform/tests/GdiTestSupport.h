#pragma once
// A small drawing surface for the drawing-layer tests, a text picture of its
// pixels and golden-image comparison.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <platform/Gdi.h>
#include <platform/GdiImage.h>
#include <string>
#include <unistd.h>

// A memory context holding a white 32-bit bitmap of the given size.
class Canvas
{
public:
    Canvas(int width, int height, bool mono = false) : width_(width), height_(height)
    {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ =
            mono ? CreateBitmap(width, height, 1, 1, nullptr) : CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        PatBlt(dc_, 0, 0, width, height, WHITENESS);
    }
    ~Canvas()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }

    // One line per row: '.' white, '#' black, 'o' any other colour.
    std::string Picture() const
    {
        std::string out;
        for (int y = 0; y < height_; ++y)
        {
            for (int x = 0; x < width_; ++x)
            {
                COLORREF c = GetPixel(dc_, x, y);
                out += c == RGB(255, 255, 255) ? '.' : c == RGB(0, 0, 0) ? '#' : 'o';
            }
            out += '\n';
        }
        return out;
    }

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// Joins rows into the form Picture() gives.
inline std::string Rows(std::initializer_list<const char*> rows)
{
    std::string out;
    for (const char* r : rows)
        out += std::string(r) + "\n";
    return out;
}

// Compares a bitmap with tests/data/gdi/<name>.png exactly. With
// ZYVANT_REWRITE_GOLDEN=1 in the environment the golden file is written
// instead. On a difference, <name>-actual.png and <name>-diff.png (red where
// pixels differ) go to the folder of the test program.
inline void ExpectMatchesGolden(HBITMAP bitmap, const std::string& name)
{
    std::string golden = std::string(ZYVANT_TEST_DATA) + "/gdi/" + name + ".png";
    RasterImage actual;
    ASSERT_TRUE(GetBitmapImage(bitmap, actual));
    const char* rewrite = std::getenv("ZYVANT_REWRITE_GOLDEN");
    if (rewrite && std::string(rewrite) == "1")
    {
        ASSERT_TRUE(WritePngFile(golden, actual));
        return;
    }
    RasterImage expected;
    ASSERT_TRUE(ReadImageFile(golden, expected))
        << "missing golden image " << golden << " (write it with ZYVANT_REWRITE_GOLDEN=1)";
    bool same = expected.width == actual.width && expected.height == actual.height;
    int differing = 0;
    RasterImage diff = actual;
    if (same)
        for (size_t i = 0; i < actual.pixels.size(); ++i)
        {
            bool differs = (expected.pixels[i] & 0xFFFFFF) != (actual.pixels[i] & 0xFFFFFF);
            differing += differs;
            diff.pixels[i] = differs ? 0xFF0000u : ((actual.pixels[i] >> 2) & 0x3F3F3F) | 0xC0C0C0u;
        }
    if (same && differing == 0)
        return;
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    WritePngFile((folder / (name + "-actual.png")).string(), actual);
    if (same)
        WritePngFile((folder / (name + "-diff.png")).string(), diff);
    ADD_FAILURE() << name << ": " << (same ? std::to_string(differing) + " pixels differ" : "size differs")
                  << "; see " << folder.string();
}
