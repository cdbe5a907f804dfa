#include <geoshift/lib3d/utilities/WideText.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Korvane::Lib3D::Utilities;

namespace
{
std::wstring Str(const WideText& t)
{
    return std::wstring(t.Data(), t.Length());
}
} // namespace

TEST(Lib3DTextTest, EmptyTextOwnsNoBlockAndIsTerminated)
{
    WideText empty;
    EXPECT_EQ(empty.Capacity(), 0u);
    EXPECT_EQ(empty.Data()[0], L'\0');
    WideText fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(fromNull.Length(), 0u);
    EXPECT_EQ(fromNull.Capacity(), 0u);
    WideText fromEmpty("");
    EXPECT_EQ(fromEmpty.Capacity(), 0u);
    NarrowText narrowNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(narrowNull.Data()[0], '\0');
}

TEST(Lib3DTextTest, AppendingOneCharacterGrowsByHalfPlusOne)
{
    WideText text;
    std::vector<uint32_t> capacities;
    const wchar_t c = L'x';
    for (int i = 0; i < 7; ++i)
    {
        text.WriteAt(&c, text.Length(), 1);
        capacities.push_back(text.Capacity());
        EXPECT_EQ(text.Data()[text.Length()], L'\0');
    }
    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 4, 4, 7, 7, 7}));
    EXPECT_EQ(Str(text), L"xxxxxxx");
}

TEST(Lib3DTextTest, AssignmentCopiesExactlyAndReleasesOnEmpty)
{
    WideText a(L"hello");
    WideText b;
    b = a;
    EXPECT_EQ(b.Capacity(), 5u);
    EXPECT_TRUE(b == a);
    EXPECT_NE(b.Data(), a.Data());

    const wchar_t* before = b.Data();
    b = b; // same data: nothing happens
    EXPECT_EQ(b.Data(), before);
    EXPECT_EQ(Str(b), L"hello");

    b = WideText();
    EXPECT_EQ(b.Capacity(), 0u);
    EXPECT_EQ(b.Length(), 0u);
}

TEST(Lib3DTextTest, WriteAtJoinMidAndOverlappingSource)
{
    WideText text(L"abcdef");
    text.WriteAt(L"XY", 2, 2);
    EXPECT_EQ(Str(text), L"abXYef");
    text.WriteAt(L"123", 5, 3); // extends from inside
    EXPECT_EQ(Str(text), L"abXYe123");
    // A source inside the text survives the reallocation that appending it
    // causes.
    WideText self(L"abc");
    self.WriteAt(self.Data(), self.Length(), self.Length());
    EXPECT_EQ(Str(self), L"abcabc");
    EXPECT_THROW(text.WriteAt(L"z", text.Length() + 1, 1), std::out_of_range);

    WideText joined = WideText(L"ab") + WideText(L"cd");
    EXPECT_EQ(Str(joined), L"abcd");
    EXPECT_EQ(joined.Capacity(), 4u);
    EXPECT_EQ(Str(joined + L"e"), L"abcde");
    EXPECT_EQ(Str(joined.Mid(1, 3)), L"bc");
    EXPECT_EQ(Str(joined.Mid(3, 99)), L"d"); // clamped to the end
    EXPECT_EQ(joined.Mid(3, 1).Length(), 0u);
}

TEST(Lib3DTextTest, ComparisonsAndKeyOrder)
{
    EXPECT_TRUE(WideText(L"ABC").EqualsNoCase(WideText(L"abc")));
    EXPECT_FALSE(WideText(L"ABC").EqualsNoCase(WideText(L"abcd")));
    EXPECT_TRUE(WideText().EqualsNoCase(WideText()));
    EXPECT_FALSE(WideText(L"abc") == WideText(L"abd"));

    WideTextKeyLess less;
    EXPECT_TRUE(less(WideText(L"grd"), WideText(L"grdx"))); // prefix first
    EXPECT_FALSE(less(WideText(L"grdx"), WideText(L"grd")));
    EXPECT_TRUE(less(WideText(L"b"), WideText(L"a"))); // greater character first
    EXPECT_FALSE(less(WideText(L"a"), WideText(L"b")));
    EXPECT_FALSE(less(WideText(L".GRD"), WideText(L".grd"))); // case-equivalent keys
    EXPECT_FALSE(less(WideText(L".grd"), WideText(L".GRD")));
}

TEST(Lib3DTextTest, IsNumericAndReverse)
{
    struct Case
    {
        const wchar_t* text;
        bool numeric;
    } cases[] = {{L"", false},      {L"123", true},  {L"-1.5", true},
                 {L"1-.-2.", true}, {L"1e5", false}, {L" 1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(WideText(c.text).IsNumeric(), c.numeric) << std::wstring(c.text).size();

    WideText odd(L"abcde");
    odd.Reverse();
    EXPECT_EQ(Str(odd), L"edcba");
    WideText even(L"ab");
    even.Reverse();
    EXPECT_EQ(Str(even), L"ba");
}

TEST(Lib3DTextTest, ConversionsAndHash)
{
    WideText wide(L"gr\u00e9d\u4e2d");
    NarrowText narrow = wide.ToNarrow();
    ASSERT_EQ(narrow.Length(), 5u);
    EXPECT_EQ(static_cast<unsigned char>(narrow[2]), 0xE9);
    EXPECT_EQ(narrow[4], '?'); // not representable in one byte
    EXPECT_EQ(narrow.Data()[5], '\0');
    EXPECT_EQ(Str(narrow.ToWide()), L"gr\u00e9d?");
    EXPECT_EQ(Str(WideText("abc")), L"abc");

    EXPECT_EQ(NarrowText().Hash64(), 5381u);
    EXPECT_EQ(NarrowText("abc").Hash64(), 193485963u);
    // Bytes above 0x7F count as negative.
    const char accented[] = {'\xE9', 0};
    EXPECT_EQ(NarrowText(accented).Hash64(), 5381u * 33u - 23u);
    EXPECT_NE(NarrowText(accented).Hash64(), 5381u * 33u + 233u);
}

TEST(Lib3DTextTest, SizedConversionsAndFormattingStayInTheirBuffers)
{
    char narrow[4];
    EXPECT_EQ(WideToNarrowChars(L"abcdef", narrow, sizeof narrow), 4u);
    EXPECT_STREQ(narrow, "abc");
    EXPECT_EQ(WideToNarrowChars(nullptr, narrow, sizeof narrow), 0u);
    EXPECT_EQ(WideToNarrowChars(L"", narrow, sizeof narrow), 0u);
    wchar_t wide[3];
    EXPECT_EQ(NarrowToWideChars("xyz", wide, 3), 3u);
    EXPECT_EQ(std::wstring(wide), L"xy");

    wchar_t small[6];
    FormatWide(small, 6, L"%d-%ls", 12345, L"long tail");
    EXPECT_EQ(small[5], L'\0');
    char bytes[5];
    EXPECT_EQ(FormatNarrow(bytes, sizeof bytes, "#%X", 0xFFFEFFFDu), 4);
    EXPECT_STREQ(bytes, "#FFF");
    EXPECT_EQ(FormatNarrow(bytes, sizeof bytes, "%d", 42), 2);
    EXPECT_STREQ(bytes, "42");
}
