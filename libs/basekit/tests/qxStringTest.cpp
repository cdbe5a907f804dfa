#include <basekit/qxString.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// The allocated capacity, probed through StartAt (null past the buffer).
unsigned Capacity(const qxString& s)
{
    unsigned n = 0;
    while (s.StartAt(n))
        ++n;
    return n;
}

class CountingString : public qxString
{
public:
    using qxString::operator=;
    int changes = 0;

protected:
    void OnChange() override { ++changes; }
};
} // namespace

TEST(qxString, DefaultIsEmptyWithoutBuffer)
{
    qxString s;
    const qxString& c = s;
    EXPECT_STREQ(c.Get(), "");
    EXPECT_EQ(c.getLength(), 0u);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.StartAt(0), nullptr);
    EXPECT_STREQ(static_cast<const char*>(s), "");
    EXPECT_STREQ(s.Get(), ""); // the non-const form allocates
    EXPECT_EQ(Capacity(s), 6u);
    EXPECT_STREQ(qxString(nullptr).Get(), "");
}

TEST(qxString, BufferSizing)
{
    struct Case
    {
        const char* text;
        unsigned capacity;
    } cases[] = {{"", 6}, {"12345678", 14}, {"123456789", 13}, {"123456789012345678901234567890", 41}};
    for (const Case& c : cases)
    {
        qxString s;
        s = c.text;
        EXPECT_EQ(Capacity(s), c.capacity) << c.text;
        EXPECT_EQ(s.getLength(), strlen(c.text));
    }
    // A buffer is reused while the text fits and never shrinks.
    qxString s("123456789012345678901234567890");
    s = "ab";
    EXPECT_EQ(Capacity(s), 41u);
    EXPECT_EQ(s, "ab");
}

TEST(qxString, CopiesOwnTheirBuffers)
{
    qxString a("original");
    qxString b(a);
    qxString c;
    c = a;
    EXPECT_NE(a.StartAt(0), b.StartAt(0));
    EXPECT_NE(a.StartAt(0), c.StartAt(0));
    a[0] = 'O';
    a += " changed";
    EXPECT_EQ(a, "Original changed");
    EXPECT_EQ(b, "original");
    EXPECT_EQ(c, "original");
    {
        qxString d(a);
    } // destroying a copy leaves the original intact
    EXPECT_EQ(a, "Original changed");
    c = c;
    EXPECT_EQ(c, "original");
}

TEST(qxString, AssignsFromOwnBuffer)
{
    qxString s("hello world");
    s = s.Get() + 6;
    EXPECT_EQ(s, "world");
    EXPECT_EQ(s.getLength(), 5u);
    s += s;
    EXPECT_EQ(s, "worldworld");
    s += s.Get() + 5;
    EXPECT_EQ(s, "worldworldworld");
    EXPECT_TRUE(s.Insert(5, s));
    EXPECT_EQ(s, "worldworldworldworldworldworld");
}

TEST(qxString, AssignsValues)
{
    qxString s;
    s = 'x';
    EXPECT_EQ(s, "x");
    s = '\0';
    EXPECT_EQ(s, "");
    s = 42;
    EXPECT_EQ(s, "42");
    s = -5L;
    EXPECT_EQ(s, "-5");
    s = 0.1;
    EXPECT_EQ(s, "0.100000");
    s = 1.5;
    EXPECT_EQ(s, "1.500000");
    s = L"caf\u00e9";
    EXPECT_EQ(s, "caf\xe9"); // the ANSI code page
    EXPECT_EQ(s.getLength(), 4u);
    s = static_cast<const wchar_t*>(nullptr);
    EXPECT_EQ(s, "");
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s, "");
}

TEST(qxString, DirectWritesKeepReadsInsideTheBuffer)
{
    qxString s("abcdefgh"); // capacity 14
    s[3] = 0;
    EXPECT_EQ(s.getLength(), 3u);
    EXPECT_EQ(s, "abc");
    qxString full("abcdefghijklm"); // 13 characters, capacity 18
    const unsigned cap = Capacity(full);
    for (unsigned i = 0; i < cap; ++i)
        full[static_cast<int>(i)] = 'x';
    EXPECT_EQ(full.getLength(), cap - 1); // the last byte stays a terminator
    EXPECT_EQ(strlen(full.Get()), cap - 1);
    // Out of range gives the first character.
    qxString t("abc");
    t[-1] = 'z';
    t[1000] = 'y';
    EXPECT_EQ(t, "ybc");
    qxString u;
    u[5] = 'q';
    EXPECT_EQ(u.getLength(), 0u);
}

TEST(qxString, OnChangeIsCalledBeforeChanges)
{
    CountingString s;
    s = "abc";
    s += "d";
    s.makeUpper();
    s.TruncateAt(100000); // out of range: no change, no call
    const int before = s.changes;
    EXPECT_EQ(before, 3);
    s[1] = 'x';
    s.trimRight();
    EXPECT_EQ(s.changes, before + 2);
}

TEST(qxString, Comparison)
{
    qxString a("abc"), b("abd"), upper("ABC");
    EXPECT_TRUE(a == "abc");
    EXPECT_FALSE(a == static_cast<const char*>(nullptr));
    EXPECT_TRUE(a != b);
    EXPECT_LT(a.compare(b), 0);
    EXPECT_TRUE(a < b);
    EXPECT_EQ(a.compareNoCase(upper), 0);
    EXPECT_TRUE(qxString() == qxString(""));
}

TEST(qxString, Trimming)
{
    qxString s(" \t\r\nabc \n\v\f");
    s.trimLeft();
    EXPECT_EQ(s, "abc \n\v\f");
    s.trimRight();
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(s.getLength(), 3u);

    struct Case
    {
        const char* in;
        const char* out;
    } zeros[] = {{"12.500", "12.5"}, {"3.000", "3"}, {"0.000", "0"}, {"10", "1"}, {".000", "."}, {"000", ""}};
    for (const Case& c : zeros)
    {
        qxString z(c.in);
        z.RemoveTrailingZeros();
        EXPECT_EQ(z, c.out) << c.in;
        EXPECT_EQ(z.getLength(), strlen(c.out));
    }

    qxString t("abcdef");
    t.TruncateAt(3);
    EXPECT_EQ(t, "abc");
    EXPECT_EQ(t.getLength(), 3u);
    t.TruncateAt(5);
    EXPECT_EQ(t, "abc");
}

TEST(qxString, CaseAndInsert)
{
    qxString s("aZ\xe9!");
    s.makeUpper();
    EXPECT_EQ(s, "AZ\xe9!");
    s.makeLower();
    EXPECT_EQ(s, "az\xe9!");

    qxString cd("cd");
    EXPECT_TRUE(cd.Insert(0, "ab"));
    EXPECT_EQ(cd, "abcd");
    EXPECT_TRUE(cd.Insert(4, "e"));
    EXPECT_EQ(cd, "abcde");
    qxString two("cd");
    EXPECT_FALSE(two.Insert(3, "x"));
    EXPECT_EQ(two, "cd");
}

TEST(qxString, SetDouble)
{
    qxString s;
    s.SetDouble(2.5, 3, true);
    EXPECT_EQ(s, "2.5");
    s.SetDouble(100.0, 0, true);
    EXPECT_EQ(s, "100");
    s.SetDouble(2.5, 3, false);
    EXPECT_EQ(s, "2.500");
    s.SetDouble(-1.5, 2, true);
    EXPECT_EQ(s, "-1.5");
    s.SetDouble(7.6, -2, false);
    EXPECT_EQ(s, "8");
}

TEST(qxString, Substrings)
{
    const qxString s("abcdef");
    EXPECT_EQ(s.left(2), "ab");
    EXPECT_EQ(s.left(10), "abcdef");
    EXPECT_EQ(s.right(2), "ef");
    EXPECT_EQ(s.right(6), "abcdef");
    EXPECT_EQ(s.mid(2, 3), "cde");
    EXPECT_EQ(s.mid(4, 10), "ef");
    EXPECT_EQ(s.mid(6, 1), "");
    EXPECT_EQ(s.SubStr(-2, 1), "ab");
    EXPECT_EQ(s.SubStr(4, 100), "ef");
    EXPECT_EQ(s.SubStr(3, 2), "");
    EXPECT_EQ(s.GetReverseString(), "fedcba");
    EXPECT_EQ(qxString().GetReverseString(), "");
    EXPECT_EQ(qxString("aaa").Replace("aa", "b"), "ba");
    EXPECT_EQ(qxString("a.b.c").Replace(".", "::"), "a::b::c");
    EXPECT_EQ(qxString("abc").Replace("", "x"), "abc");
}

TEST(qxString, Search)
{
    const qxString s("abcabc"); // capacity 12
    EXPECT_EQ(s.Find("bc", 0), 1);
    EXPECT_EQ(s.Find("bc", 2), 4);
    EXPECT_EQ(s.Find("x", 0), -1);
    EXPECT_EQ(s.Find("", 6), 6);
    // Past the text, even inside the buffer, nothing is searched.
    EXPECT_EQ(s.Find("", 7), -1);
    EXPECT_EQ(s.Find("a", 100), -1);
    EXPECT_EQ(s.Find(nullptr, 0), -1);
    EXPECT_EQ(qxString().Find("a", 0), -1);
    EXPECT_EQ(s.reverseFind('a'), 3);
    EXPECT_EQ(s.reverseFind('z'), -1);
}

TEST(qxString, ToLong)
{
    struct Case
    {
        const char* text;
        long base;
        bool ok;
        long value;
    } cases[] = {{"12", 10, true, 12},
                 {"12a", 10, false, 0},
                 {"ff", 16, true, 255},
                 {"", 10, false, 0},
                 {"0", 10, true, 0},
                 {"000", 10, true, 0},
                 {"-0", 10, false, 0},
                 {"+0", 10, false, 0},
                 {"0x0", 16, false, 0},
                 {"-42", 10, true, -42},
                 {" 7", 10, true, 7},
                 {"7 ", 10, false, 0},
                 // Out of range is refused rather than clamped.
                 {"99999999999999999999", 10, false, 0},
                 {"-99999999999999999999", 10, false, 0}};
    for (const Case& c : cases)
    {
        long out = 1234;
        EXPECT_EQ(qxString(c.text).ToLong(out, c.base), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 1234) << c.text;
    }
}

TEST(qxString, ToDouble)
{
    double out = 0;
    EXPECT_TRUE(qxString(" 2.5").ToDouble(out));
    EXPECT_EQ(out, 2.5);
    EXPECT_FALSE(qxString("2.5 ").ToDouble(out));
    EXPECT_FALSE(qxString("1e400").ToDouble(out));
    EXPECT_TRUE(qxString("-1e400").ToDouble(out));
    EXPECT_TRUE(std::isinf(out) && out < 0);
    EXPECT_FALSE(qxString("").ToDouble(out));
    EXPECT_FALSE(qxString("abc").ToDouble(out));
}

TEST(qxString, PrintfUsesSqliteConversions)
{
    qxString s;
    EXPECT_EQ(s.Printf("%q", "it's"), 1);
    EXPECT_EQ(s, "it''s");
    s.Printf("%Q", static_cast<const char*>(nullptr));
    EXPECT_EQ(s, "NULL");
    s.Printf("%Q", "o'k");
    EXPECT_EQ(s, "'o''k'");
    s.Printf("%q", static_cast<const char*>(nullptr));
    EXPECT_EQ(s, "(NULL)");
    s.Printf("%-4d|%05.1f|%x|%s|%lld|%c%%", 7, 3.14159, 255, "txt", 1234567890123LL, 'z');
    EXPECT_EQ(s, "7   |003.1|ff|txt|1234567890123|z%");
    s.Printf("%s and %s", s.Get(), "more"); // an argument from the string itself
    EXPECT_EQ(s, "7   |003.1|ff|txt|1234567890123|z% and more");
    EXPECT_EQ(s.Printf(nullptr), 0);
}

namespace
{
std::vector<std::string> g_printed;
void Capture(const char* text)
{
    g_printed.push_back(text);
}
} // namespace

TEST(qxString, StandalonePrintf)
{
    StdPrintfPtr = nullptr;
    EXPECT_EQ(stdalone_printf("nobody listens %d", 1), 1);
    StdPrintfPtr = &Capture;
    g_printed.clear();
    EXPECT_EQ(stdalone_printf("value %d %q", 5, "a'b"), 1);
    StdPrintfPtr = nullptr;
    ASSERT_EQ(g_printed.size(), 1u);
    EXPECT_EQ(g_printed[0], "value 5 a''b");
}

TEST(SafeStrTok, SplitsOnRunsOfDelimiters)
{
    SafeStrTok tok("a,,b", ",");
    char out[8];
    EXPECT_STREQ(tok.First(out, sizeof out), "a");
    EXPECT_STREQ(tok.RestString(), ",b");
    EXPECT_STREQ(tok.Next(out, sizeof out), "b");
    EXPECT_EQ(tok.Next(out, sizeof out), nullptr);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(tok.RestString(), nullptr);
    // First starts again.
    EXPECT_STREQ(tok.First(out, sizeof out), "a");

    SafeStrTok other(" x;y z", " ");
    EXPECT_STREQ(other.First(out, sizeof out), "x;y");
    EXPECT_STREQ(other.Next(out, sizeof out, ";"), "z");

    SafeStrTok onlyDelimiters(",,,", ",");
    EXPECT_EQ(onlyDelimiters.First(out, sizeof out), nullptr);
}

TEST(SafeStrTok, LongTokensAreCut)
{
    SafeStrTok tok("abcdef", ",");
    char out[3];
    EXPECT_STREQ(tok.First(out, sizeof out), "ab");
    EXPECT_EQ(tok.Next(out, sizeof out), nullptr);

    // A token that exactly fills the buffer does not end the splitting.
    SafeStrTok exact("ab,cd", ",");
    EXPECT_STREQ(exact.First(out, sizeof out), "ab");
    EXPECT_STREQ(exact.Next(out, sizeof out), "cd");
    EXPECT_EQ(exact.Next(out, sizeof out), nullptr);

    EXPECT_EQ(exact.First(nullptr, 3), nullptr);
    EXPECT_EQ(exact.First(out, 0), nullptr);
}

TEST(SafeStrTok, CopiesOwnTheirTexts)
{
    char out[8];
    auto* original = new SafeStrTok("a b c", " ");
    original->First(out, sizeof out);
    SafeStrTok copy(*original);
    SafeStrTok assigned("x", ",");
    assigned = *original;
    delete original; // the copies must not use its buffers
    EXPECT_STREQ(copy.Next(out, sizeof out), "b");
    EXPECT_STREQ(copy.Next(out, sizeof out), "c");
    EXPECT_STREQ(assigned.Next(out, sizeof out), "b");
    EXPECT_STREQ(assigned.First(out, sizeof out), "a");
    assigned = assigned;
    EXPECT_STREQ(assigned.Next(out, sizeof out), "b");
}
