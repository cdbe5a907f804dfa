#include <basekit/CStringHelpers.h>
#include <basekit/qxString.h>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
// Takes ownership of a heap text from the helpers.
std::string Take(char* s)
{
    std::string out = s ? s : "<null>";
    StrFree(s);
    return out;
}
} // namespace

TEST(CString, HeapTexts)
{
    char* s = StrCopy(nullptr, "abc");
    EXPECT_STREQ(s, "abc");
    s = StrCopy(s, s + 1); // a source inside the old text
    EXPECT_STREQ(s, "bc");
    s = StrConcat(s, "de");
    EXPECT_STREQ(s, "bcde");
    s = StrConcat(s, nullptr);
    EXPECT_STREQ(s, "bcde");
    EXPECT_EQ(Take(s), "bcde");
    EXPECT_EQ(Take(StrConcat(nullptr, "x")), "x");
    EXPECT_EQ(Take(StrCopy(nullptr, nullptr)), "");
    EXPECT_EQ(Take(Join("x=", 1.5, "m")), "x=1.50000000000000m");
    EXPECT_EQ(Take(JoinStr("a", nullptr, "c")), "ac");
    EXPECT_EQ(Take(MatchChar("say \"hi there\" now", 4)), "hi there");
    EXPECT_EQ(Take(MatchChar("'open", 0)), "open");
    EXPECT_EQ(Take(MatchChar("abc", 10)), "");
    StrFree(nullptr);
}

TEST(CString, Words)
{
    EXPECT_EQ(Take(GetNthWord("a,b,c", ",", 1)), "a");
    EXPECT_EQ(Take(GetNthWord("a,b,c", ",", 2)), "b");
    EXPECT_EQ(Take(GetNthWord("a,b,c", ",", 3)), "c");
    EXPECT_EQ(Take(GetNthWord("a,b,c", ",", 4)), "");
    EXPECT_EQ(Take(GetNthWord("a,b,c", ",", 5)), "");
    EXPECT_EQ(Take(GetNthWord("a,b,c", ",", 0)), "");
    // A delimiter of several characters is not part of the word.
    EXPECT_EQ(Take(GetNthWord("one::two::three", "::", 2)), "two");
    EXPECT_EQ(Take(GetNthWord("one::two::three", "::", 3)), "three");

    EXPECT_EQ(FindNth("a,b,c", ",", 2), 3u);
    EXPECT_EQ(FindNth("a,b,c", ",", 3), 5u);
    EXPECT_EQ(FindNth("a::b::c", "::", 1), 2u);
    EXPECT_EQ(FindNth("", ",", 1), 0u);
    EXPECT_EQ(FindNth("a,b", ",", 0), static_cast<unsigned>(-1));
    EXPECT_EQ(CountMatch("aaaa", "aa"), 2);
    EXPECT_EQ(CountMatch("", "a"), 0);
    EXPECT_EQ(CountMatch("abc", ""), 0);

    EXPECT_EQ(FindWord("PT  CP   fence", "cp", ' '), 1);
    EXPECT_EQ(FindWordPos("PT  CP   fence", "FENCE", ' '), 3);
    EXPECT_EQ(FindWordPos("PT CP", "C", ' '), 0);
    EXPECT_EQ(FindWord(nullptr, "x", ' '), 0);
}

TEST(CString, Tokens)
{
    char text[] = "-12 34";
    EXPECT_EQ(Take(GetFirstToken(text, " -")), "-12");
    EXPECT_STREQ(text, " 34");
    char whole[] = "abc";
    EXPECT_EQ(Take(GetFirstToken(whole, ",")), "abc");
    EXPECT_STREQ(whole, "");
    char empty[] = "";
    EXPECT_EQ(Take(GetFirstToken(empty, ",")), "");

    char list[] = "a,b,c";
    EXPECT_EQ(Take(GetLastToken(list, ",")), "c");
    EXPECT_STREQ(list, "a,b,");
    char none[] = "abc";
    EXPECT_EQ(Take(GetLastToken(none, ",")), "abc");
    EXPECT_STREQ(none, "");
}

TEST(CString, StrippingInPlace)
{
    char a[] = " a b c ";
    strip_spaces(a);
    EXPECT_STREQ(a, "abc");
    std::string longText(322, ' ');
    strip_token(longText.data(), ' ');
    EXPECT_EQ(strlen(longText.c_str()), 322u);

    char xx[] = "xx";
    strip_token_trail(xx, 'x');
    EXPECT_STREQ(xx, "xx");
    char ax[] = "axx";
    strip_token_trail(ax, 'x');
    EXPECT_STREQ(ax, "a");

    char tail[] = "line\r\n\n";
    StripTail(tail);
    EXPECT_STREQ(tail, "line");

    char mode1[] = " \t a b \t\r\n";
    StripXtras(mode1, 1);
    EXPECT_STREQ(mode1, "a b");
    char mode0[] = " \ta b\t \r\n";
    StripXtras(mode0, 0);
    EXPECT_STREQ(mode0, "\ta b\t");
    qxString q(" x \r\n");
    StripXtras(q, 0);
    EXPECT_EQ(q, "x");
    EXPECT_EQ(q.getLength(), 1u);

    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {{"007", "7"}, {"0.5", ".5"}, {"000", "0"}, {" 0012 ", "12"}, {"", ""}};
    for (const Case& c : cases)
    {
        char buf[16];
        strcpy(buf, c.in);
        EXPECT_STREQ(StripX(buf), c.out) << c.in;
    }
}

TEST(CString, BoundedWritersNeverOverrun)
{
    char small[6];
    EXPECT_TRUE(trimleft(small, sizeof small, "   abc"));
    EXPECT_STREQ(small, "abc");
    EXPECT_FALSE(trimleft(small, sizeof small, " abcdefgh"));
    EXPECT_STREQ(small, "abcde");

    EXPECT_TRUE(part_buf("abcdef", 1, 3, small, sizeof small));
    EXPECT_STREQ(small, "bcd");
    EXPECT_TRUE(part_buf("abc", 2, 5, small, sizeof small)); // past the end copies NULs
    EXPECT_STREQ(small, "c");
    EXPECT_TRUE(part_buf("abc", 3, 1, small, sizeof small));
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(part_buf("abcdefghij", 0, 9, small, sizeof small));
    EXPECT_STREQ(small, "abcde");

    char grow[12] = "a-b-c";
    EXPECT_TRUE(StrReplace(grow, sizeof grow, "-", "--", 1));
    EXPECT_STREQ(grow, "a--b--c");
    // A result that would not fit leaves the text as it was.
    EXPECT_FALSE(StrReplace(grow, sizeof grow, "-", "<->", 1));
    EXPECT_STREQ(grow, "a--b--c");
    EXPECT_TRUE(StrReplace(grow, sizeof grow, "B", "x", 0));
    EXPECT_STREQ(grow, "a--x--c");
    EXPECT_TRUE(StrReplace(grow, sizeof grow, "B", "y", 1));
    EXPECT_STREQ(grow, "a--x--c");
    EXPECT_TRUE(StrReplace(grow, sizeof grow, "", "y", 1));

    char number[14] = "1234567.891";
    EXPECT_TRUE(AddNumberCommas(number, sizeof number));
    EXPECT_STREQ(number, "1,234,567.891");
    char tight[6] = "12345";
    EXPECT_FALSE(AddNumberCommas(tight, sizeof tight));
    EXPECT_STREQ(tight, "12345");

    char zeros[8];
    EXPECT_TRUE(StripEndZeros(zeros, sizeof zeros, 12.5, 3));
    EXPECT_STREQ(zeros, "12.5");
    EXPECT_TRUE(StripEndZeros(zeros, sizeof zeros, 12.0, 3));
    EXPECT_STREQ(zeros, "12");
    EXPECT_TRUE(StripEndZeros(zeros, sizeof zeros, 120.0, 0));
    EXPECT_STREQ(zeros, "120");
    EXPECT_FALSE(StripEndZeros(zeros, sizeof zeros, 1e300, 2));
    EXPECT_STREQ(zeros, "120");
    char wide[40];
    EXPECT_TRUE(StripEndZeros(wide, sizeof wide, 0.1, 20)); // at most 14 decimals
    EXPECT_STREQ(wide, "0.1");
}

TEST(CString, QxStringForms)
{
    qxString s("a.b.c");
    QxStrReplace(s, ".", "<dot>", 1);
    EXPECT_EQ(s, "a<dot>b<dot>c");
    QxStrReplace(s, "<DOT>", "", 0);
    EXPECT_EQ(s, "abc");
    QxStrReplace(s, nullptr, "x", 1);
    EXPECT_EQ(s, "abc");

    struct Case
    {
        const char* in;
        const char* out;
    } commas[] = {{"1234567.891", "1,234,567.891"},
                  {"-1234", "-1,234"},
                  {"123456", "123,456"},
                  {"999", "999"},
                  {"1000", "1,000"},
                  {"x12 34567", "x12 34567"},
                  {"", ""}};
    for (const Case& c : commas)
    {
        qxString n(c.in);
        AddNumberCommas(n);
        EXPECT_EQ(n, c.out) << c.in;
    }

    qxString out;
    ftoa(12.5, out, 3);
    EXPECT_EQ(out, "12.5");
    ftoa(12.0, out, 3);
    EXPECT_EQ(out, "12.");
    ftoa(12.0, out, 0);
    EXPECT_EQ(out, "12");

    qxString mixed("aB\xe9");
    convert_to_upper(mixed);
    EXPECT_EQ(mixed, "AB\xe9");
    convert_to_lower(mixed);
    EXPECT_EQ(mixed, "ab\xe9");
}

TEST(CString, CaseBlindSearchAndCompare)
{
    char hay[] = "Station PT10 Code";
    EXPECT_EQ(stristr(hay, "pt10"), hay + 8);
    EXPECT_EQ(stristr(hay, "zz"), nullptr);
    EXPECT_EQ(stristr(nullptr, "a"), nullptr);
    const char* abc = "abc";
    EXPECT_EQ(stristr_const(abc, ""), abc);
    EXPECT_EQ(stristr_const(abc, "BC"), abc + 1);
    EXPECT_EQ(strstri(hay, "CODE"), hay + 13);

    // strstri looks at the first 4094 characters only.
    std::string big(5000, 'a');
    big += "needle";
    EXPECT_EQ(strstri(big.data(), "NEEDLE"), nullptr);
    EXPECT_EQ(stristr(big.data(), "NEEDLE"), big.data() + 5000);

    EXPECT_EQ(stricmp("abc", "ABC"), 0);
    EXPECT_LT(stricmp("abc", "abd"), 0);
    EXPECT_GT(stricmp("b", "A"), 0);
    EXPECT_EQ(stricmp(nullptr, nullptr), 0);
    EXPECT_EQ(stricmp(nullptr, ""), -1);
    EXPECT_EQ(stricmp("", nullptr), 1);
    EXPECT_EQ(my_strncmpi("abcX", "ABCy", 3), 0);
    EXPECT_NE(my_strncmpi("abcX", "ABCy", 4), 0);
}

TEST(CString, NaturalOrderOfNames)
{
    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {{"P9", "P10", -1},  {"P10", "p10", 0}, {"A", "AB", -1},     {"12a", "12b", -1},
                 {"1.5", "1.25", 1}, {"2", "10", -1},   {"1.25", "1.5", -1}, {"", "", 0},
                 {"B", "a", 1},      {"100", "99", 1},  {"PT7x", "PT7", 1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(compare_names(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(compare_names(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(CString, WildcardMatch)
{
    struct Case
    {
        const char* s;
        const char* pattern;
        int caseSensitive;
        int expected;
    } cases[] = {
        {"PT123", "PT###", 0, MATCH_FOUND},
        {"pt123", "PT*", 0, MATCH_FOUND},
        {"pt123", "PT*", 1, MATCH_NOT_FOUND},
        {"abc", "ab*bc", 1, MATCH_NOT_FOUND},
        {"", "*", 1, MATCH_FOUND},
        {"", "", 1, MATCH_FOUND},
        {"x", "", 1, MATCH_NOT_FOUND},
        {"", "a", 1, MATCH_NOT_FOUND},
        {"abc", "a?c", 1, MATCH_FOUND},
        {"abc", "a?", 1, MATCH_NOT_FOUND},
        {"a1", "@#", 1, MATCH_FOUND},
        {"11", "@#", 1, MATCH_NOT_FOUND},
        {"a-1", "a.#", 1, MATCH_FOUND},
        {"ab1", "a.#", 1, MATCH_NOT_FOUND},
        {"fence12east", "fence*east", 1, MATCH_FOUND},
        {"fence12eastx", "fence*east", 1, MATCH_NOT_FOUND},
        {"a1b22c", "*#b*c", 1, MATCH_FOUND},
        {"abcbc", "ab*bc", 1, MATCH_FOUND},
        {"xyz", "*y*", 1, MATCH_FOUND},
        {"xz", "*y*", 1, MATCH_NOT_FOUND},
        {"abc", "**", 1, MATCH_FOUND},
        {"CP-7", "cp-#", 0, MATCH_FOUND},
    };
    for (const Case& c : cases)
        EXPECT_EQ(match(c.s, c.pattern, c.caseSensitive), c.expected) << c.s << " ~ " << c.pattern;
}

TEST(CString, AsciiSniffing)
{
    EXPECT_EQ(is_ascii("plain text\t\r\n"), 1);
    EXPECT_EQ(is_ascii("caf\xe9"), 0);
    EXPECT_EQ(is_ascii("bell\a"), 0);

    const std::string path = std::string(testing::TempDir()) + "ascii_sniff" + std::to_string(getpid());
    auto writeWith = [&](size_t at)
    {
        std::string content(13000, 'a');
        content[5] = '\0';
        content[at] = '\xe9';
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(content.data(), 1, content.size(), f);
        fclose(f);
    };
    writeWith(12199);
    EXPECT_EQ(is_ascii_file(path.c_str()), 0);
    writeWith(12200); // beyond the 100 blocks of 122 bytes that are read
    EXPECT_EQ(is_ascii_file(path.c_str()), 1);
    remove(path.c_str());
    EXPECT_EQ(is_ascii_file(path.c_str()), 0);
}
