#include <cstring>
#include <gtest/gtest.h>
#include <platform/CodePage.h>
#include <string>
#include <vector>

namespace
{
// Converts bytes to wide text with the converter's own size query first.
bool Decode(unsigned cp, const std::string& bytes, std::wstring& out,
            unsigned long flags = MB_ERR_INVALID_CHARS)
{
    int n = MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (n <= 0)
        return false;
    std::vector<wchar_t> buffer(static_cast<std::size_t>(n));
    int m = MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), buffer.data(), n);
    if (m != n)
        return false;
    out.assign(buffer.data(), static_cast<std::size_t>(m));
    return true;
}

std::string Encode(unsigned cp, const std::wstring& text, bool* usedDefault = nullptr)
{
    int n = WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                usedDefault);
    if (n <= 0)
        return "<fail>";
    std::string buffer(static_cast<std::size_t>(n), '\0');
    int m = WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), buffer.data(), n, nullptr,
                                usedDefault);
    EXPECT_EQ(m, n);
    return buffer;
}

class CodePageTest : public ::testing::Test
{
protected:
    void SetUp() override { savedAcp_ = GetACP(); }
    void TearDown() override { SetACP(savedAcp_); }
    unsigned savedAcp_ = 1252;
};
} // namespace

TEST_F(CodePageTest, DefaultsAndSettableCodePages)
{
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(GetOEMCP(), 437u);
    EXPECT_TRUE(SetACP(CP_UTF8));
    EXPECT_EQ(GetACP(), CP_UTF8);
    EXPECT_FALSE(SetACP(CP_ACP));
    EXPECT_FALSE(SetACP(4242424));
    EXPECT_EQ(GetACP(), CP_UTF8);
    EXPECT_TRUE(IsValidCodePage(1252));
    EXPECT_TRUE(IsValidCodePage(437));
    EXPECT_FALSE(IsValidCodePage(1200));
}

TEST_F(CodePageTest, Windows1252RoundTripsEveryByte)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    std::wstring wide;
    ASSERT_TRUE(Decode(1252, all, wide));
    ASSERT_EQ(wide.size(), all.size());
    EXPECT_EQ(wide[0x80 - 1], L'\x20AC'); // euro sign
    EXPECT_EQ(wide[0x99 - 1], L'\x2122'); // trade mark
    EXPECT_EQ(wide[0xB0 - 1], L'\x00B0'); // degree sign
    EXPECT_EQ(wide[0xBA - 1], L'\x00BA'); // masculine ordinal, the degree sign of wide text
    EXPECT_EQ(Encode(1252, wide), all);
    EXPECT_EQ(Encode(CP_ACP, wide), all);
}

TEST_F(CodePageTest, CharactersACodePageLacksBecomeTheDefaultCharacter)
{
    bool usedDefault = false;
    EXPECT_EQ(Encode(1252,
                     L"a\x4E2D"
                     L"b",
                     &usedDefault),
              "a?b");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(Encode(1252, L"ab", &usedDefault), "ab");
    EXPECT_FALSE(usedDefault);
    char out[4] = {};
    EXPECT_EQ(WideCharToMultiByte(1252, 0, L"\x4E2D", 1, out, 4, "#", nullptr), 1);
    EXPECT_EQ(out[0], '#');
}

TEST_F(CodePageTest, Utf8EncodesEveryPlane)
{
    std::wstring text = L"A\x00B0\x20AC\x10348";
    std::string utf8 = Encode(CP_UTF8, text);
    EXPECT_EQ(utf8, "A\xC2\xB0\xE2\x82\xAC\xF0\x90\x8D\x88");
    std::wstring back;
    ASSERT_TRUE(Decode(CP_UTF8, utf8, back));
    EXPECT_EQ(back, text);
    // A surrogate pair arriving in wide text is one character; a lone
    // surrogate or a value beyond Unicode becomes U+FFFD.
    const wchar_t pair[] = {0xD800, 0xDF48, 0};
    EXPECT_EQ(Encode(CP_UTF8, pair), "\xF0\x90\x8D\x88");
    const wchar_t lone[] = {L'a', 0xDC00, 0x110000, 0};
    EXPECT_EQ(Encode(CP_UTF8, lone), "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(CodePageTest, MalformedUtf8IsRefusedOrReplaced)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::wstring replaced; // without MB_ERR_INVALID_CHARS
    };
    const Case cases[] = {
        {"overlong slash", "\xC0\xAF", L"\xFFFD\xFFFD"},
        {"overlong two-byte", "\xC1\xBF", L"\xFFFD\xFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", L"\xFFFD"},
        {"overlong four-byte", "\xF0\x80\x80\xAF", L"\xFFFD"},
        {"surrogate", "\xED\xA0\x80", L"\xFFFD"},
        {"low surrogate", "\xED\xBF\xBF", L"\xFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", L"\xFFFD"},
        {"byte F5", "\xF5\x80\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"byte FF", "a\xFF", L"a\xFFFD"},
        {"stray continuation", "\x80z",
         L"\xFFFD"
         L"z"},
        {"cut two-byte at end", "a\xC3", L"a\xFFFD"},
        {"cut three-byte at end", "\xE2\x82", L"\xFFFD"},
        {"cut four-byte then ASCII", "\xF0\x90\x8Dz",
         L"\xFFFD"
         L"z"},
        {"cut by zero", std::string("\xE2\x00\x82", 3), std::wstring(L"\xFFFD") + L'\0' + L"\xFFFD"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::wstring out;
        EXPECT_FALSE(Decode(CP_UTF8, c.bytes, out, MB_ERR_INVALID_CHARS));
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.bytes.data(),
                                      static_cast<int>(c.bytes.size()), nullptr, 0),
                  0);
        EXPECT_EQ(GetLastCodePageError(), CODEPAGE_ERROR_NO_UNICODE_TRANSLATION);
        ASSERT_TRUE(Decode(CP_UTF8, c.bytes, out, 0));
        EXPECT_EQ(out, c.replaced);
    }
    // The largest values of each length are accepted.
    std::wstring out;
    EXPECT_TRUE(Decode(CP_UTF8, "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", out));
    EXPECT_EQ(out, std::wstring(L"\x7F\x7FF\xFFFF\x10FFFF"));
}

TEST_F(CodePageTest, SizesTerminatorAndSmallBuffers)
{
    // -1 counts the terminator.
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\x20AC", -1, nullptr, 0), 4);

    // A buffer that is too small gets whole characters only, then a failure.
    char out[8];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a\x20AC", 2, out, 3), 0);
    EXPECT_EQ(GetLastCodePageError(), CODEPAGE_ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 'x');
    wchar_t wide[2] = {L'x', L'x'};
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, wide, 2), 0);
    EXPECT_EQ(GetLastCodePageError(), CODEPAGE_ERROR_INSUFFICIENT_BUFFER);

    // Bad arguments fail without touching anything.
    EXPECT_EQ(MultiByteToWideChar(1252, 0, nullptr, 3, wide, 2), 0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 0, wide, 2), 0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -2, wide, 2), 0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, nullptr, 2), 0);
    EXPECT_EQ(WideCharToMultiByte(1200, 0, L"abc", 3, out, 8), 0);
    EXPECT_EQ(GetLastCodePageError(), CODEPAGE_ERROR_INVALID_PARAMETER);
}

TEST_F(CodePageTest, BoundedConversionKeepsWholeCharacters)
{
    char out[6];
    std::memset(out, 'x', sizeof out);
    // "a€b" in UTF-8 is 5 bytes; room for 3 keeps "a" alone, not half a euro.
    EXPECT_EQ(WideCharToMultiByteBounded(CP_UTF8,
                                         L"a\x20AC"
                                         L"b",
                                         -1, out, 4),
              1);
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(WideCharToMultiByteBounded(CP_UTF8,
                                         L"a\x20AC"
                                         L"b",
                                         -1, out, 6),
              5);
    EXPECT_STREQ(out, "a\xE2\x82\xAC"
                      "b");
    EXPECT_EQ(WideCharToMultiByteBounded(1252, L"abc", -1, out, 1), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(WideCharToMultiByteBounded(1252, L"abc", -1, nullptr, 4), 0);
}

TEST_F(CodePageTest, OtherCodePagesThroughTheSystemConverters)
{
    // The OEM code page of the device: 0xF8 is the degree sign in code page 437.
    std::wstring wide;
    ASSERT_TRUE(Decode(CP_OEMCP, "\xF8", wide));
    EXPECT_EQ(wide, L"\x00B0");
    EXPECT_EQ(Encode(437, L"\x00B0"), "\xF8");

    // A double-byte code page: two bytes make one character, and a lead byte
    // without its second byte is refused.
    if (!IsValidCodePage(936))
        GTEST_SKIP() << "code page 936 is not available";
    ASSERT_TRUE(Decode(936, "a\xD6\xD0", wide));
    EXPECT_EQ(wide, L"a\x4E2D");
    EXPECT_EQ(Encode(936, L"a\x4E2D"), "a\xD6\xD0");
    EXPECT_FALSE(Decode(936, "a\xD6", wide));
    ASSERT_TRUE(Decode(936, "a\xD6", wide, 0));
    EXPECT_EQ(wide, L"a\xFFFD");
    char out[3];
    EXPECT_EQ(WideCharToMultiByteBounded(936, L"a\x4E2D", -1, out, 3), 1);
    EXPECT_STREQ(out, "a");
}
