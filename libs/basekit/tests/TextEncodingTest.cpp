#include <basekit/Scrambler.h>
#include <basekit/TextEncoding.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
// A heap copy sized exactly to the bytes and their terminator, so that any
// read past the end is caught by the address sanitizer.
std::unique_ptr<char[]> Exact(const std::string& bytes)
{
    std::unique_ptr<char[]> p(new char[bytes.size() + 1]);
    memcpy(p.get(), bytes.data(), bytes.size());
    p[bytes.size()] = 0;
    return p;
}
} // namespace

TEST(Utf8, DecodesWellFormedAndRejectsMalformedSequences)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        int length;
        unsigned code;
    } cases[] = {
        {"ascii", "A", 1, 'A'},
        {"terminator", "", 1, 0},
        {"two bytes", "\xC3\xA9", 2, 0xE9},
        {"three bytes", "\xE2\x82\xAC", 3, 0x20AC},
        {"four bytes", "\xF0\x9F\x98\x80", 4, 0x1F600},
        {"last before surrogates", "\xED\x9F\xBF", 3, 0xD7FF},
        {"first after surrogates", "\xEE\x80\x80", 3, 0xE000},
        {"highest", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        // Complete sequences that encode no character.
        {"surrogate", "\xED\xA0\x80", 3, '?'},
        {"low surrogate", "\xED\xBF\xBF", 3, '?'},
        {"overlong NUL", "\xC0\x80", 2, '?'},
        {"overlong slash", "\xC0\xAF", 2, '?'},
        {"overlong three", "\xE0\x80\xAF", 3, '?'},
        {"overlong four", "\xF0\x80\x80\xAF", 4, '?'},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 4, '?'},
        {"far above", "\xF7\xBF\xBF\xBF", 4, '?'},
        // Bytes that start no sequence are taken alone with their own value.
        {"stray continuation", "\x80", 1, 0x80},
        {"not continued", "\xC3\x41", 1, 0xC3},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", 1, 0xF8},
        {"FF", "\xFF", 1, 0xFF},
        // Sequences cut short by the end of the text.
        {"cut two", "\xC3", 1, 0xC3},
        {"cut three", "\xE2\x82", 1, 0xE2},
        {"cut four", "\xF0\x9F\x98", 1, 0xF0},
        {"cut by ascii",
         "\xF0\x9F"
         "A",
         1, 0xF0},
    };
    for (const Case& c : cases)
    {
        auto text = Exact(c.bytes);
        unsigned code = 12345;
        EXPECT_EQ(UTF8_to_Unicode(text.get(), &code), c.length) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        // Walking the whole text stays inside it.
        UTF8_strlen(text.get());
        wchar_t out[8];
        UTF8_strcpy(text.get(), out, 8);
    }
    unsigned code = 0;
    EXPECT_EQ(UTF8_to_Unicode(nullptr, &code), 0);
    EXPECT_EQ(UTF8_to_Unicode("a", nullptr), 0);
}

TEST(Utf8, LengthAndCopy)
{
    EXPECT_EQ(UTF8_strlen("a\xC3\xA9\xE2\x82\xAC"), 3u);
    EXPECT_EQ(UTF8_strlen("\xC0\x80x"), 2u); // an overlong NUL does not end the text
    EXPECT_EQ(UTF8_strlen(nullptr), 0u);

    wchar_t out[8];
    bool cut = true;
    EXPECT_EQ(UTF8_strcpy("a\xC3\xA9\xF0\x9F\x98\x80", out, 8, &cut), 3u);
    EXPECT_FALSE(cut);
    EXPECT_EQ(out[0], L'a');
    EXPECT_EQ(out[1], static_cast<wchar_t>(0xE9));
    EXPECT_EQ(out[2], static_cast<wchar_t>(0x1F600));
    EXPECT_EQ(out[3], 0);

    wchar_t small[3];
    EXPECT_EQ(UTF8_strcpy("abcdef", small, 3, &cut), 2u);
    EXPECT_TRUE(cut);
    EXPECT_STREQ(small, L"ab");
    EXPECT_EQ(UTF8_strcpy(nullptr, small, 3), 0u);
    EXPECT_STREQ(small, L"");
    EXPECT_EQ(UTF8_strcpy("a", nullptr, 3), 0u);
}

TEST(TextEncoding, CodePageConversions)
{
    EXPECT_EQ(ASCIItoUTF8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(ASCIItoUTF8(nullptr), "");
    EXPECT_EQ(ASCIItoUTF8(""), "");
    EXPECT_EQ(Utf8toAnsi("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
    EXPECT_EQ(Utf8toAnsi("\xE4\xB8\xAD"), "?"); // not in the code page
    EXPECT_EQ(Utf8toAnsi(nullptr), "");
    EXPECT_EQ(UnicodeToUtf8(L"\u20ACuro", -1), "\xE2\x82\xACuro");
    EXPECT_EQ(UnicodeToUtf8(L"\u20ACuro", 1), "\xE2\x82\xAC");
    EXPECT_EQ(UnicodeToUtf8(L"\U0001F600", -1), "\xF0\x9F\x98\x80");
    EXPECT_EQ(UnicodeToUtf8(nullptr, -1), "");
    EXPECT_EQ(UnicodeToUtf8(L"abc", 0), "");
}

TEST(TextEncoding, XmlEscaping)
{
    qxString s("a<b & it's");
    EncodeXMLStr(s);
    EXPECT_EQ(s, "a&lt;b &amp; it&apos;s");
    DecodeXMLStr(s);
    EXPECT_EQ(s, "a<b & it's");

    qxString all("\"x\" > y\r\nz\n");
    EncodeXMLStr(all);
    EXPECT_EQ(all, "&quot;x&quot; &gt; y&#13;z\n");
    DecodeXMLStr(all);
    EXPECT_EQ(all, "\"x\" > y\r\nz\n");

    qxString once("&amp;lt;");
    DecodeXMLStr(once);
    EXPECT_EQ(once, "&lt;");

    // Texts that look like entities survive a round trip unchanged.
    for (const char* text : {"&#13;", "&amp;", "&lt;&#13;&gt;", "a\r\nb"})
    {
        qxString t(text);
        EncodeXMLStr(t);
        DecodeXMLStr(t);
        EXPECT_EQ(t, text);
    }
}

TEST(Scrambler, RoundTripsAndHasTheExpectedShape)
{
    const char* texts[] = {"", "a", "ntrip.example.net:2101", "Header-Line: value; with \"quotes\" and \xE9",
                           "0123456789012345678901234567890123456789"};
    for (const char* text : texts)
    {
        qxString hex;
        ProcessString1(text, hex);
        const size_t digits = hex.getLength();
        const size_t length = strlen(text);
        ASSERT_EQ(digits % 2, 0u);
        const size_t m = digits / 2 - length - 2;
        EXPECT_GE(m, 1u) << text;
        EXPECT_LE(m, 5u) << text;
        EXPECT_EQ(hex.right(2), "00");
        for (const char* p = hex.Get(); *p; ++p)
            EXPECT_TRUE((*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'F'));
        EXPECT_EQ(hex.Find(text[0] ? text : "\x01", 0), -1) << "plain text shows through";

        qxString back("stale");
        EXPECT_TRUE(ProcessString2(hex, back));
        EXPECT_EQ(back, text);

        qxString random;
        ProcessString3(text, random);
        EXPECT_EQ(random.getLength() % 2, 0u);
        EXPECT_GE(random.getLength(), 2 * (length + 3));
        EXPECT_LE(random.getLength(), 2 * (length + 7));
        EXPECT_EQ(random.right(2), "00");
    }
}

TEST(Scrambler, MalformedInputFailsClearly)
{
    qxString hex;
    ProcessString1("secret-ish", hex);
    std::string lower(hex.Get());
    for (char& c : lower)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));

    const std::string cases[] = {
        "", "0", "ABC", "ZZ", "0000", lower, std::string(hex.Get()) + "0", std::string(hex.Get()).substr(2)};
    for (const std::string& c : cases)
    {
        auto text = Exact(c);
        qxString out("stale");
        EXPECT_FALSE(ProcessString2(text.get(), out)) << c;
        EXPECT_EQ(out, "") << c;
    }
    qxString out("stale");
    EXPECT_FALSE(ProcessString2(nullptr, out));
    EXPECT_EQ(out, "");
}
