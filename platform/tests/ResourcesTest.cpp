#include <gtest/gtest.h>
#include <platform/Resources.h>
#include <string>

TEST(ResourcesTest, LoadsTextsByIdAndCutsToTheBuffer)
{
    const ResourceText texts[] = {{100, L"Point"}, {101, L"Line"}, {100, L"Station"}};
    HINSTANCE module = RegisterResourceModule(texts, 3);
    ASSERT_NE(module, nullptr);

    wchar_t buffer[16];
    EXPECT_EQ(LoadStringW(module, 101, buffer, 16), 4);
    EXPECT_STREQ(buffer, L"Line");
    EXPECT_EQ(LoadStringW(module, 100, buffer, 16), 7); // the later text of an id wins
    EXPECT_STREQ(buffer, L"Station");
    EXPECT_EQ(LoadStringW(module, 100, buffer, 4), 3);
    EXPECT_STREQ(buffer, L"Sta");

    buffer[0] = L'x';
    EXPECT_EQ(LoadStringW(module, 999, buffer, 16), 0);
    EXPECT_STREQ(buffer, L"");
    EXPECT_EQ(LoadStringW(module, 101, nullptr, 16), 0);
    EXPECT_EQ(LoadStringW(module, 101, buffer, 0), 0);

    EXPECT_TRUE(SetResourceText(module, 999, L"Arc"));
    EXPECT_EQ(LoadStringW(module, 999, buffer, 16), 3);
    EXPECT_FALSE(SetResourceText(module, 5, nullptr));

    EXPECT_TRUE(UnregisterResourceModule(module));
    // A handle that is no longer registered reads nothing and is never followed.
    EXPECT_EQ(LoadStringW(module, 101, buffer, 16), 0);
    EXPECT_FALSE(SetResourceText(module, 1, L"x"));
    EXPECT_FALSE(UnregisterResourceModule(module));
    int unrelated = 0;
    EXPECT_EQ(LoadStringW(&unrelated, 101, buffer, 16), 0);
    EXPECT_EQ(LoadStringW(nullptr, 101, buffer, 16), 0);
}
