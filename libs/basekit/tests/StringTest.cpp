#include <basekit/String.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <platform/CodePage.h>
#include <platform/Resources.h>
#include <string>

namespace
{
// Restores the device's ANSI code page after a test changes it.
class AnsiCodePage
{
public:
    explicit AnsiCodePage(unsigned cp) : saved_(GetACP()) { SetACP(cp); }
    ~AnsiCodePage() { SetACP(saved_); }

private:
    unsigned saved_;
};

// A String subclass that reaches the protected conversions.
class TestString : public String
{
public:
    using String::MultiByteString;
    using String::StartAt;
    using String::String;
    using String::StringToCharUI;
};
} // namespace

TEST(StringTest, EmptyTextIsNeverNull)
{
    String s;
    ASSERT_NE(s.c_str(), nullptr);
    EXPECT_STREQ(s.c_str(), L"");
    EXPECT_EQ(s.Length(), 0u);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_STREQ(s.c_char_str(), "");
    EXPECT_STREQ(s.c_utf8_str(), "");

    String spaces(L"   ");
    spaces.Trim();
    EXPECT_STREQ(spaces.c_str(), L"");
    String text(L"abc");
    text.Erase(0, String::npos);
    EXPECT_STREQ(text.c_str(), L"");

    String null(static_cast<const wchar_t*>(nullptr));
    EXPECT_STREQ(null.c_str(), L"");
    s = static_cast<const wchar_t*>(nullptr);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(StringTest, ConstructionAndAssignment)
{
    EXPECT_STREQ(String(L"abcdef", 3).c_str(), L"abc");
    EXPECT_STREQ(String(L'x').c_str(), L"x");
    EXPECT_STREQ(String("plain").c_str(), L"plain");
    String s;
    s = L'q';
    EXPECT_STREQ(s.c_str(), L"q");
    s = L'\0';
    EXPECT_TRUE(s.IsEmpty());
    s = "narrow";
    EXPECT_STREQ(s.c_str(), L"narrow");
    s.Assign("narrow", 3);
    EXPECT_STREQ(s.c_str(), L"nar");
    s.Assign(static_cast<const char*>(nullptr));
    EXPECT_TRUE(s.IsEmpty());

    // Assigning part of its own text.
    s = L"0123456789";
    s.Assign(s.c_str() + 4, 3);
    EXPECT_STREQ(s.c_str(), L"456");
    s = L"0123456789";
    s = s.c_str() + 2;
    EXPECT_STREQ(s.c_str(), L"23456789");

    String a(L"one"), b(L"two");
    a.Swap(b);
    EXPECT_STREQ(a.c_str(), L"two");
    EXPECT_STREQ(b.c_str(), L"one");
    a = a;
    EXPECT_STREQ(a.c_str(), L"two");
}

TEST(StringTest, EmbeddedZeroSurvivesCopyAssignmentOnly)
{
    String source;
    source.Assign(L"ab\0cd", 5);
    EXPECT_EQ(source.Length(), 2u); // a C string stops at its zero, whatever the count
    // Build a text with a zero inside through the non-const index operator.
    String withZero(L"abXcd");
    withZero[2] = L'\0';
    EXPECT_EQ(withZero.Length(), 5u);

    String copied(withZero);
    EXPECT_EQ(copied.Length(), 2u);
    String assigned;
    assigned = withZero;
    EXPECT_EQ(assigned.Length(), 5u);
    EXPECT_EQ(assigned[4], L'd');
    String viaAssign;
    viaAssign.Assign(withZero);
    EXPECT_EQ(viaAssign.Length(), 5u);
}

TEST(StringTest, AccessOutOfRangeReadsIndexZero)
{
    String s(L"abc");
    EXPECT_EQ(s.At(3), L'a');
    EXPECT_EQ(s.At(1000), L'a');
    EXPECT_EQ(s[1], L'b');
    EXPECT_EQ(s[-1], L'a');
    EXPECT_EQ(s[std::size_t(2)], L'c');
    String empty;
    EXPECT_EQ(empty.At(5), L'\0');
    empty[0] = L'x'; // nothing to change: the text stays empty and terminated
    EXPECT_EQ(empty.Length(), 0u);
    EXPECT_STREQ(empty.c_str(), L"");
    const String& c = s;
    EXPECT_EQ(c[7u], L'a');
}

TEST(StringTest, GrowthKeepsContentAcrossEveryCapacityChange)
{
    String s;
    std::wstring expected;
    for (int i = 0; i < 500; ++i)
    {
        wchar_t c = static_cast<wchar_t>(L'a' + i % 26);
        s.Append(c);
        expected += c;
        ASSERT_EQ(s.Length(), expected.size());
        ASSERT_EQ(std::wstring(s.c_str()), expected);
    }
}

TEST(StringTest, BaseBufferGrowthRule)
{
    Korvane::Lib3D::Math::Buffers::BaseBuffer<wchar_t, 1, 0, 1> buffer;
    unsigned expected[] = {1, 2, 4, 4, 7, 7, 7, 11, 11, 11, 11, 17};
    for (unsigned i = 0; i < sizeof expected / sizeof expected[0]; ++i)
    {
        wchar_t c = L'x';
        buffer.addAll(&c, 1);
        EXPECT_EQ(buffer.getCapacity(), expected[i]) << "after " << i + 1;
        EXPECT_EQ(buffer.begin()[buffer.getSize()], L'\0');
    }
    wchar_t many[40];
    std::wmemset(many, L'y', 40);
    buffer.addAll(many, 40);
    EXPECT_EQ(buffer.getCapacity(), 52u); // a jump takes exactly the new size
    buffer.removeAllIndex(2, 50);
    EXPECT_EQ(buffer.getSize(), 4u);
    EXPECT_EQ(buffer.getCapacity(), 52u); // never shrinks
    buffer.clear(0);
    EXPECT_EQ(buffer.getCapacity(), 0u);
    ASSERT_NE(buffer.begin(), nullptr);
    EXPECT_EQ(buffer.begin()[0], L'\0');

    Korvane::Lib3D::Math::Buffers::BaseBuffer<float, 0, 0, 0> floats;
    EXPECT_EQ(floats.begin(), nullptr);
    float f[3] = {1.f, 2.f, 3.f};
    floats.addAll(f, 3);
    floats.removeLast();
    EXPECT_EQ(floats.getSize(), 2u);
    EXPECT_EQ(floats[1], 2.f);
}

TEST(StringTest, AppendingItselfSurvivesReallocation)
{
    String s(L"abc");
    for (int i = 0; i < 6; ++i)
        s.Append(s.c_str());
    EXPECT_EQ(s.Length(), 3u * 64);
    EXPECT_EQ(s.Right(3), String(L"abc"));
    s = L"xy";
    s += s;
    EXPECT_STREQ(s.c_str(), L"xyxy");
    s.Insert(1, s.c_str());
    EXPECT_STREQ(s.c_str(), L"xxyxyyxy");
    s.Replace(0, 2, s);
    EXPECT_STREQ(s.c_str(), L"xxyxyyxyyxyyxy");
}

TEST(StringTest, ConcatenationAndEditing)
{
    String s(L"ab");
    EXPECT_STREQ((s + L"cd").c_str(), L"abcd");
    EXPECT_STREQ((L"<" + s).c_str(), L"<ab");
    EXPECT_STREQ((s + String(L"!") + L'?').c_str(), L"ab!?");
    s.Append(L'\0');
    EXPECT_STREQ(s.c_str(), L"ab");

    s = L"abcdef";
    EXPECT_STREQ(String(s).Insert(0, L"X").c_str(), L"Xabcdef");
    EXPECT_STREQ(String(s).Insert(6, L'X').c_str(), L"abcdefX");
    EXPECT_STREQ(String(s).Insert(7, L"X").c_str(), L"abcdef"); // beyond the end: unchanged
    EXPECT_STREQ(String(s).Erase(2, 2).c_str(), L"abef");
    EXPECT_STREQ(String(s).Erase(4, 100).c_str(), L"abcd");
    EXPECT_STREQ(String(s).Erase(9, 1).c_str(), L"abcdef");
    EXPECT_STREQ(String(s).Replace(1, 2, L"XYZ").c_str(), L"aXYZdef");
    EXPECT_STREQ(String(s).Replace(4, 100, L"!").c_str(), L"abcd!");
    EXPECT_STREQ(String(s).Replace(7, 1, L"!").c_str(), L"abcdef");
    EXPECT_STREQ(String(L"a.b.c").Replace(L'.', L'/').c_str(), L"a/b/c");
    EXPECT_STREQ(String(L"a.b.c").Remove(L'.').c_str(), L"abc");
    EXPECT_STREQ(String(s).TruncateAt(2).c_str(), L"ab");
    EXPECT_STREQ(String(s).TruncateAt(10).c_str(), L"abcdef");
    TestString t(L"abcdef");
    EXPECT_STREQ(t.StartAt(4).c_str(), L"ef");
    EXPECT_STREQ(t.StartAt(4).c_str(), L"ef");
    EXPECT_STREQ(String(s).Reverse().c_str(), L"fedcba");
    EXPECT_STREQ(String(L"abcde").Reverse().c_str(), L"edcba");
}

TEST(StringTest, LimitShortensWithEllipsis)
{
    EXPECT_STREQ(String(L"abcdefghij").Limit(4).c_str(), L"abc...hij");
    EXPECT_STREQ(String(L"abcdefghij").Limit(8).c_str(), L"abcde...hij");
    EXPECT_STREQ(String(L"abcdefghij").Limit(20).c_str(), L"abcdefghij");
}

TEST(StringTest, TrimAndCase)
{
    EXPECT_STREQ(String(L" \t\r\n a b \x2003\n").Trim().c_str(), L"a b");
    EXPECT_STREQ(String(L"  a ").TrimLeft().c_str(), L"a ");
    EXPECT_STREQ(String(L"  a ").TrimRight().c_str(), L"  a");
    EXPECT_STREQ(String(L"hello world-wide 2nd").MakeUpper(true).c_str(), L"Hello World-Wide 2Nd");
    EXPECT_STREQ(String(L"hello world-wide 2nd").MakeUpper(false).c_str(), L"HELLO WORLD-WIDE 2ND");
    EXPECT_STREQ(String(L"mIXed").MakeUpper(true).c_str(), L"MIXed");
    EXPECT_STREQ(String(L"\x00e9t\x00e9").MakeUpperUI().c_str(), L"\x00c9T\x00c9");
    EXPECT_STREQ(String(L"ABC\x00c9").MakeLower().c_str(), L"abc\x00e9");
}

TEST(StringTest, Extraction)
{
    String s(L"abc");
    EXPECT_STREQ(s.Left(0).c_str(), L"");
    EXPECT_STREQ(s.Left(String::npos).c_str(), L"abc");
    EXPECT_STREQ(s.Right(10).c_str(), L"abc");
    EXPECT_STREQ(s.Right(2).c_str(), L"bc");
    EXPECT_STREQ(s.Right(0).c_str(), L"");
    EXPECT_STREQ(s.Mid(3, 2).c_str(), L"");
    EXPECT_STREQ(s.Mid(1, 0).c_str(), L"");
    EXPECT_STREQ(s.Mid(1).c_str(), L"bc");
    EXPECT_STREQ(s.Mid(1, 1).c_str(), L"b");

    String t(L"a,,b");
    unsigned next = 0;
    EXPECT_STREQ(t.Token(0, L',', next).c_str(), L"a");
    EXPECT_EQ(next, 1u);
    EXPECT_STREQ(t.Token(2, L',', next).c_str(), L"");
    EXPECT_EQ(next, 2u);
    EXPECT_STREQ(t.Token(3, L',', next).c_str(), L"b");
    EXPECT_EQ(next, String::npos);
}

TEST(StringTest, Searching)
{
    String s(L"abcabc");
    EXPECT_EQ(s.Find(L"bc"), 1u);
    EXPECT_EQ(s.Find(L"bc", 2), 4u);
    EXPECT_EQ(s.Find(L"", 3), 3u);
    EXPECT_EQ(s.Find(L"x"), String::npos);
    EXPECT_EQ(s.Find(L"a", 7), String::npos);
    EXPECT_EQ(s.Find(L'c', 3), 5u);
    EXPECT_EQ(s.ReverseFind(L"bc"), 4u);
    EXPECT_EQ(s.ReverseFind(L"bc", 3), 1u);
    EXPECT_EQ(s.ReverseFind(L"", 100), 6u);
    EXPECT_EQ(s.ReverseFind(L'a', 2), 0u);
    EXPECT_EQ(s.FindFirstOf(L"cx"), 2u);
    EXPECT_EQ(s.FindFirstOf(L""), String::npos);
    EXPECT_EQ(s.FindFirstOf(L"a", 6), String::npos);
    EXPECT_EQ(s.FindFirstNotOf(L"ab"), 2u);
    EXPECT_EQ(s.FindFirstNotOf(L"abc"), String::npos);
    EXPECT_EQ(s.FindLastOf(L"a"), 3u);
    EXPECT_EQ(s.FindLastOf(L"a", 2), 0u);
    EXPECT_EQ(s.FindLastOf(L""), String::npos);
    EXPECT_EQ(s.FindLastNotOf(L"c"), 4u);
    EXPECT_EQ(s.FindLastNotOf(L"abc"), String::npos);
    EXPECT_EQ(String().FindLastOf(L"a"), String::npos);
    EXPECT_EQ(String().FindLastNotOf(L"a"), String::npos);
    EXPECT_TRUE(s.Contains(L"ca"));
    EXPECT_FALSE(s.Contains(L"CA"));
    EXPECT_TRUE(s.ContainsNoCase(L"CA"));
    EXPECT_TRUE(s.Contains(L'b'));
}

TEST(StringTest, Comparing)
{
    String s(L"Alpha");
    EXPECT_EQ(s.Compare(L"Alpha"), 0);
    EXPECT_LT(s.Compare(L"Beta"), 0);
    EXPECT_GT(s.Compare(L"Al"), 0);
    EXPECT_EQ(s.Compare(static_cast<const wchar_t*>(nullptr)), 1);
    EXPECT_EQ(s.CompareNoCase(static_cast<const wchar_t*>(nullptr)), 1);
    EXPECT_EQ(s.Compare(2, L"Also"), 0);
    EXPECT_EQ(s.CompareNoCase(L"ALPHA"), 0);
    EXPECT_EQ(s.CompareNoCase(3, L"ALpX"), 0);
    EXPECT_NE(s.CompareNoCase(3, L"alX"), 0);
    EXPECT_LT(s.CompareNoCase(L"alphz"), 0);
    // Ordinal: upper case sorts before lower case.
    EXPECT_LT(String(L"Z").Compare(L"a"), 0);
    EXPECT_TRUE(s.IsSame(L"Alpha"));
    EXPECT_TRUE(s.IsSameNoCase(L"aLPHA"));
    EXPECT_TRUE(s == L"Alpha");
    EXPECT_TRUE(L"Alpha" == s);
    EXPECT_TRUE(s == String(L"Alpha"));
    EXPECT_TRUE(s != L"alpha");
    EXPECT_TRUE(s == "Alpha");
    EXPECT_TRUE(s < String(L"Beta"));
    EXPECT_TRUE(s >= L"Alpha");
    EXPECT_TRUE(String(L"x") == L'x');
    EXPECT_TRUE(String(L"xy") != L'x');
}

TEST(StringTest, ReplaceTextResumesBehindTheInsertion)
{
    EXPECT_STREQ(String(L"banana").Replace(L"a", L"aa", true).c_str(), L"baanaanaa");
    EXPECT_STREQ(String(L"banana").Replace(L"a", L"", false).c_str(), L"bnana");
    EXPECT_STREQ(String(L"banana").Replace(L"", L"x", true).c_str(), L"banana");
    EXPECT_STREQ(String().Replace(L"a", L"b", true).c_str(), L"");
    String s(L"abab");
    s.Replace(s.c_str(), L"x", true); // the old text points into the string itself
    EXPECT_STREQ(s.c_str(), L"x");
}

TEST(StringTest, PrintfUsesWideConventions)
{
    String name(L"Stn\x00BA");
    String s;
    EXPECT_EQ(s.Printf(L"%s=%d", name.c_str(), 42), 7);
    EXPECT_STREQ(s.c_str(), L"Stn\x00BA=42");
    EXPECT_STREQ(String::Format(L"[%S|%hs]", "nar", "row").c_str(), L"[nar|row]");
    EXPECT_STREQ(String::Format(L"%ls", L"wide").c_str(), L"wide");
    EXPECT_STREQ(String::Format(L"%c%C%lc", L'\x00B0', 'b', L'c').c_str(), L"\x00B0"
                                                                           L"bc");
    EXPECT_STREQ(String::Format(L"%5s|%-5s|%.2s", L"ab", L"cd", L"xyz").c_str(), L"   ab|cd   |xy");
    EXPECT_STREQ(String::Format(L"%*d|%-*d|%.*f", 4, 7, 3, 8, 2, 3.14159).c_str(), L"   7|8  |3.14");
    EXPECT_STREQ(
        String::Format(L"%u %ld %x %X %05.1f %e %g", 4000000000u, -5L, 255, 255, 2.25, 1.5, 0.5).c_str(),
        L"4000000000 -5 ff FF 002.2 1.500000e+00 0.5");
    EXPECT_STREQ(String::Format(L"%I64d %lld %lf", 1234567890123LL, -9LL, 1.5).c_str(),
                 L"1234567890123 -9 1.500000");
    EXPECT_STREQ(String::Format(L"100%% %s", static_cast<const wchar_t*>(nullptr)).c_str(), L"100% (null)");
    // A narrow argument is read in the ANSI code page: 0xB0 is the degree sign.
    EXPECT_STREQ(String::Format(L"%S", "45\xB0").c_str(), L"45\x00B0");
    // A stray percent sign stays.
    EXPECT_STREQ(String::Format(L"50%").c_str(), L"50%");
    EXPECT_STREQ(String::Format(L"a%kb %s", L"never read").c_str(), L"a%kb %s");
    // %n never writes through its argument.
    int untouched = 7;
    EXPECT_STREQ(String::Format(L"ab%n", &untouched).c_str(), L"ab");
    EXPECT_EQ(untouched, 7);
    EXPECT_EQ(s.Printf(nullptr), -1);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(StringTest, PrintfNeverCutsALongResult)
{
    String big(std::wstring(10000, L'x').c_str());
    String s;
    EXPECT_EQ(s.Printf(L"<%s>", big.c_str()), 10002);
    EXPECT_EQ(s.Length(), 10002u);
    EXPECT_EQ(s[10001], L'>');
    EXPECT_EQ(String::Format(L"%5000d|%5000d", 1, 2).Length(), 10001u);
    // A width no text could use is refused rather than allocated.
    EXPECT_EQ(s.Printf(L"%2000000000d", 1), -1);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(StringTest, NarrowConversions)
{
    String s(L"45\x00B0 \x20AC");
    EXPECT_STREQ(s.c_char_str(), "45\xB0 \x80");
    EXPECT_STREQ(s.c_utf8_str(), "45\xC2\xB0 \xE2\x82\xAC");
    String chinese(L"\x4E2D");
    EXPECT_STREQ(chinese.c_char_str(), "?");

    // The narrow buffer is reused, so one pointer serves until the next call.
    String t(L"longer text here");
    const char* first = t.c_char_str();
    t = L"short";
    const char* second = t.c_char_str();
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, "short");

    String fromUtf8;
    EXPECT_TRUE(fromUtf8.AssignUTF8("45\xC2\xB0"));
    EXPECT_STREQ(fromUtf8.c_str(), L"45\x00B0");
    EXPECT_FALSE(fromUtf8.AssignUTF8("bad \xC0\xAF"));
    EXPECT_TRUE(fromUtf8.IsEmpty());
    EXPECT_TRUE(fromUtf8.AssignUTF8(nullptr));
    EXPECT_TRUE(fromUtf8.IsEmpty());
}

TEST(StringTest, NarrowConversionWithUtf8AnsiCodePageIsNotCut)
{
    AnsiCodePage utf8(CP_UTF8);
    String s(L"\x00B0\x20AC");
    EXPECT_STREQ(s.c_char_str(), "\xC2\xB0\xE2\x82\xAC");
    EXPECT_STREQ(String("\xC2\xB0").c_str(), L"\x00B0");
    // Invalid bytes in the ANSI code page become U+FFFD, never a read past the end.
    EXPECT_STREQ(String("a\xE2\x82").c_str(), L"a\xFFFD");

    TestString ui(L"\x00B0\x20AC");
    char buffer[4];
    ui.StringToCharUI(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "\xC2\xB0"); // the euro sign does not fit whole
}

TEST(StringTest, StringToCharUIMapsTheDegreeSignForEastAsianCodePages)
{
    TestString s(L"N45\x00BA"
                 L"12");
    char buffer[16];
    s.StringToCharUI(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "N45\xBA"
                         "12");

    String::SetDefaultCurrentCodePage(936);
    s.StringToCharUI(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "N45\xB0"
                         "12");
    s.StringToCharUI(buffer, 3);
    EXPECT_STREQ(buffer, "N4");
    String::SetDefaultCurrentCodePage(437);
}

TEST(StringTest, ResourceTexts)
{
    std::wstring longText(600, L'L');
    const ResourceText texts[] = {{7, L"Point"}, {8, longText.c_str()}};
    HINSTANCE module = RegisterResourceModule(texts, 2);
    HINSTANCE saved = String::GetDefaultResource();

    String::SetDefaultResource(nullptr);
    String s(L"keep?");
    EXPECT_EQ(s.LoadStringW(7u), 0);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(String::FromResource(7).IsEmpty());

    String::SetDefaultResource(module);
    EXPECT_EQ(String::GetDefaultResource(), module);
    EXPECT_EQ(s.LoadStringW(7u), 5);
    EXPECT_STREQ(s.c_str(), L"Point");
    EXPECT_STREQ(String::FromResource(7).c_str(), L"Point");
    EXPECT_STREQ(String(module, 7).c_str(), L"Point");
    EXPECT_EQ(s.LoadStringW(module, 99), 0);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.LoadStringW(module, 8), 511);
    EXPECT_EQ(s.Length(), 511u);
    EXPECT_EQ(String(L"POINT").CompareNoCaseUI(7u), 0);
    EXPECT_EQ(String(L"POINT").CompareNoCaseUI(String(L"point")), 0);

    String::SetDefaultResource(saved);
    UnregisterResourceModule(module);
}

TEST(StringTest, LanguageAndCodePageSettings)
{
    EXPECT_EQ(String::s_current_language_id, 0x0409);
    EXPECT_FALSE(String::s_current_forced_utf8);
    String::SetDefaultCurrentLanguageID(2052, true);
    EXPECT_EQ(String::s_current_language_id, 2052);
    EXPECT_TRUE(String::s_current_forced_utf8);
    String::SetDefaultCurrentLanguageID(0x0409, false);
    EXPECT_EQ(String::s_current_code_page, 437u);
}

TEST(StringTest, ByteEscapes)
{
    const unsigned char bytes[] = {0x41, 0x0A, 0xFF};
    String s;
    s.AssignBinary(bytes, 3, false);
    EXPECT_STREQ(s.c_str(), L"A\\0A\\FF");
    s.AssignBinary(bytes, 2, true);
    EXPECT_STREQ(s.c_str(), L"\\41\\0A");
    const unsigned char backslash[] = {'\\', 'x'};
    s.AssignBinary(backslash, 2, false);
    EXPECT_STREQ(s.c_str(), L"\\x");

    s = L"A\\0A\\ff";
    unsigned char out[10];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(s.GetBinary(out, 10, '\\'), 3u);
    EXPECT_EQ(out[0], 0x41);
    EXPECT_EQ(out[1], 0x0A);
    EXPECT_EQ(out[2], 0xFF);
    EXPECT_EQ(out[3], 0x00);
    EXPECT_EQ(out[4], 0xEE);

    s = L"ab\\4";
    EXPECT_EQ(s.GetBinary(out, 10, '\\'), 4u);
    EXPECT_EQ(out[2], '\\');
    EXPECT_EQ(out[3], '4');
    // A full buffer gets no terminator and nothing beyond max is written.
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(s.GetBinary(out, 2, '\\'), 2u);
    EXPECT_EQ(out[2], 0xEE);
}

TEST(StringTest, NameSafeReplacements)
{
    String s(L"a b$c-(d)");
    s.UrlEncode2();
    EXPECT_STREQ(s.c_str(), L"a_space_b_dollar_c_hyphen__lparen_d_rparen_");
    s.UrlDecode2();
    EXPECT_STREQ(s.c_str(), L"a b$c-(d)");
    s.UrlEncode();
    EXPECT_STREQ(s.c_str(), L"a_space_b$c-(d)");
    s.UrlDecode();
    EXPECT_STREQ(s.c_str(), L"a b$c-(d)");
}

TEST(StringTest, FromStringUIParsesWholeNumbersOnly)
{
    struct LongCase
    {
        const wchar_t* text;
        bool ok;
        long value;
    };
    const LongCase longs[] = {
        {L" 12", true, 12},         {L"-5", true, -5},          {L"+7", true, 7},
        {L"12 ", false, 0},         {L"12a", false, 0},         {L"", false, 0},
        {L"2147483647", false, 0},  {L"-2147483648", false, 0}, {L"2147483646", true, 2147483646},
        {L"99999999999", false, 0}, {L"0x10", false, 0},        {L"   ", false, 0},
        {L"-", false, 0},
    };
    for (const LongCase& c : longs)
    {
        long v = 99;
        EXPECT_EQ(String(c.text).FromStringUI(v), c.ok) << String(c.text).c_utf8_str();
        EXPECT_EQ(v, c.value) << String(c.text).c_utf8_str();
        int i = 99;
        EXPECT_EQ(String(c.text).FromStringUI(i), c.ok);
        EXPECT_EQ(i, static_cast<int>(c.value));
    }

    struct DoubleCase
    {
        const wchar_t* text;
        bool ok;
        double value;
    };
    const DoubleCase doubles[] = {
        {L"1.5", true, 1.5},  {L" -2e3", true, -2000}, {L".5", true, 0.5}, {L"1,5", false, 0},
        {L"1e999", false, 0}, {L"nan", false, 0},      {L"inf", false, 0}, {L"0x1p3", false, 0},
        {L"", false, 0},      {L"1.5 ", false, 0},     {L"1e", false, 0},
    };
    for (const DoubleCase& c : doubles)
    {
        double v = 99;
        EXPECT_EQ(String(c.text).FromStringUI(v), c.ok) << String(c.text).c_utf8_str();
        EXPECT_EQ(v, c.value) << String(c.text).c_utf8_str();
    }
}

TEST(StringTest, FreeConversions)
{
    EXPECT_STREQ(ToString<int>(-12).c_str(), L"-12");
    EXPECT_STREQ(ToString<unsigned int>(4000000000u).c_str(), L"4000000000");
    EXPECT_STREQ(ToString<double>(1.5).c_str(), L"1.500000000000000");
    EXPECT_STREQ(ToString<bool>(true).c_str(), L"True");
    EXPECT_STREQ(ToString<bool>(false).c_str(), L"False");
    EXPECT_STREQ(ToString<String>(String(L"s")).c_str(), L"s");

    EXPECT_EQ(FromString<int>(L"  -42xyz"), -42);
    EXPECT_EQ(FromString<int>(L"abc"), 0);
    EXPECT_EQ(FromString<int>(L"99999999999"), 2147483647);

    EXPECT_TRUE(FromString<bool>(L"yes"));
    EXPECT_TRUE(FromString<bool>(L"True"));
    EXPECT_TRUE(FromString<bool>(L"1"));
    EXPECT_FALSE(FromString<bool>(L"no"));
    EXPECT_FALSE(FromString<bool>(L""));
    EXPECT_FALSE(FromString<bool>(L"0"));

    struct Case
    {
        const wchar_t* text;
        double value; // NaN: no number
    };
    const Case cases[] = {
        {L"12.5e2", 1250},
        {L"-.5", -0.5},
        {L" 7", 7},
        {L"  7", NAN},
        {L"abc", NAN},
        {L"3.25xyz", 3.25},
        {L"+4.", 4},
        {L"12e", 12},
        {L"1.5E-2", 0.015},
        {L"", NAN},
        {L".", 0},
        {L"0.123456789012345678999", 0.12345678901234567},
        {L"99999999999999999999", NAN}, // more than 64 bits
    };
    for (const Case& c : cases)
    {
        double v = FromString<double>(c.text);
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(v)) << String(c.text).c_utf8_str();
        else
            EXPECT_DOUBLE_EQ(v, c.value) << String(c.text).c_utf8_str();
    }
}
