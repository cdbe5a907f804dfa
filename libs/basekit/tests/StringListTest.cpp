#include <basekit/StringList.h>
#include <gtest/gtest.h>
#include <vector>

namespace
{
std::vector<std::wstring> Elements(const StringList& list)
{
    std::vector<std::wstring> out;
    for (const String& s : list)
        out.emplace_back(s.c_str());
    return out;
}
} // namespace

TEST(StringListTest, SplitsOnSingleSeparatorsAndJoinsBack)
{
    struct Case
    {
        const wchar_t* text;
        std::vector<std::wstring> fields;
    };
    const Case cases[] = {
        {L"a,,b", {L"a", L"", L"b"}}, {L"a,", {L"a", L""}}, {L"", {L""}},
        {L",", {L"", L""}},           {L"one", {L"one"}},
    };
    for (const Case& c : cases)
    {
        StringList list(String(c.text), L',');
        EXPECT_EQ(Elements(list), c.fields) << String(c.text).c_utf8_str();
        EXPECT_STREQ(list.MakeString(L',').c_str(), c.text);
    }
    EXPECT_STREQ(StringList().MakeString(L',').c_str(), L"");
}

TEST(StringListTest, LookupCopyAndRemoval)
{
    StringList list(String(L"x,X,y,x"), L',');
    EXPECT_EQ(list.FindIndex(L"y"), 2u);
    EXPECT_EQ(list.FindIndex(String(L"X")), 1u);
    EXPECT_EQ(list.FindIndex(L"z"), StringList::npos);
    EXPECT_TRUE(list.Contains(L"X"));
    EXPECT_FALSE(list.Contains(String(L"Y")));

    String out(L"unchanged");
    EXPECT_FALSE(list.GetString(4, out));
    EXPECT_FALSE(list.GetString(StringList::npos, out));
    EXPECT_STREQ(out.c_str(), L"unchanged");
    EXPECT_TRUE(list.GetString(3, out));
    EXPECT_STREQ(out.c_str(), L"x");

    StringList copy(list);
    std::list<String> plain(list.begin(), list.end());
    StringList fromPlain(plain);
    StringList assigned;
    assigned = plain;
    EXPECT_EQ(Elements(copy), Elements(list));
    EXPECT_EQ(Elements(fromPlain), Elements(list));
    EXPECT_EQ(Elements(assigned), Elements(list));
    assigned = assigned;
    EXPECT_EQ(Elements(assigned), Elements(list));

    StringList remove(String(L"x"), L',');
    list.RemoveStrings(remove);
    EXPECT_EQ(Elements(list), (std::vector<std::wstring>{L"X", L"y"}));
    // A list emptied by itself.
    copy.RemoveStrings(copy);
    EXPECT_TRUE(copy.empty());
}

TEST(StringListTest, GetFieldCountsFieldsAndReturnsPositions)
{
    struct Case
    {
        const wchar_t* text;
        unsigned index;
        const wchar_t* field;
        unsigned result;
    };
    const Case cases[] = {
        {L"a,b,c", 1, L"b", 4}, {L"a,b,c", 2, L"c", 4},         {L"a,b,c", 3, L"", String::npos},
        {L"abc", 0, L"abc", 0}, {L"abc", 1, L"", String::npos}, {L"a,", 1, L"", 2},
        {L"", 0, L"", 0},       {L"a,b", 0, L"a", 2},
    };
    for (const Case& c : cases)
    {
        String field(L"stale");
        EXPECT_EQ(GetField(String(c.text), L',', c.index, field), c.result) << String(c.text).c_utf8_str();
        EXPECT_STREQ(field.c_str(), c.field);
    }
}

TEST(StringListTest, InputByLineKeepsItsSeparator)
{
    InputByLine lines;
    EXPECT_EQ(lines.m_separator, L'\n');
    InputByLine semicolons(L';');
    semicolons.Assign(L"a;b");
    InputByLine copy(semicolons);
    EXPECT_EQ(copy.m_separator, L';');
    EXPECT_STREQ(copy.c_str(), L"a;b");
    lines = copy;
    EXPECT_EQ(lines.m_separator, L';');
    EXPECT_STREQ(lines.c_str(), L"a;b");
}

TEST(StringListTest, CountedPointersShareOneArray)
{
    counted_str_ptr<char> empty;
    EXPECT_EQ(empty.get(), nullptr);
    counted_str_ptr<char> a = ConvertCharToChar("abcdef", 3);
    EXPECT_STREQ(a.get(), "abc");
    {
        counted_str_ptr<char> b(a);
        counted_str_ptr<char> c;
        c = b;
        EXPECT_EQ(a.use_count(), 3);
        EXPECT_EQ(c.get(), a.get());
        c = c;
        EXPECT_EQ(a.use_count(), 3);
    }
    EXPECT_EQ(a.use_count(), 1);
    a = empty;
    EXPECT_EQ(a.get(), nullptr);
}
