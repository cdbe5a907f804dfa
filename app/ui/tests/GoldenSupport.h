#pragma once
// Exact comparison of a rendered screen with tests/data/golden/<name>.png.
// With ZYVANT_REWRITE_GOLDEN=1 (the app_ui_rewrite_golden target) the
// golden file is written instead; on a difference <name>-actual.png goes
// beside the test program.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <platform/GdiImage.h>
#include <string>

inline void ExpectScreenMatchesGolden(HBITMAP bitmap, const std::string& name)
{
    ASSERT_NE(bitmap, nullptr);
    const std::string golden = std::string(ZYVANT_TEST_DATA) + "/golden/" + name + ".png";
    RasterImage actual;
    ASSERT_TRUE(GetBitmapImage(bitmap, actual));
    const char* rewrite = std::getenv("ZYVANT_REWRITE_GOLDEN");
    if (rewrite && std::string(rewrite) == "1")
    {
        ASSERT_TRUE(WritePngFile(golden, actual));
        return;
    }
    RasterImage expected;
    ASSERT_TRUE(ReadImageFile(golden, expected)) << "missing golden image " << golden;
    bool same = expected.width == actual.width && expected.height == actual.height;
    int differing = 0;
    if (same)
        for (std::size_t i = 0; i < actual.pixels.size(); ++i)
            differing += (expected.pixels[i] & 0xFFFFFF) != (actual.pixels[i] & 0xFFFFFF);
    if (same && differing == 0)
        return;
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    WritePngFile((folder / (name + "-actual.png")).string(), actual);
    ADD_FAILURE() << name << ": " << (same ? std::to_string(differing) + " pixels differ" : "size differs");
}
