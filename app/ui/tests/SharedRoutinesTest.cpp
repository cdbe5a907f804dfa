// The screens' shared small routines: bounded text building, thousands
// separators, area units and the tolerance of point values.
#include "UiTestSupport.h"

#include <cstring>
#include <platform/framework/String.h>
#include <ui/utility/SharedRoutines.h>

namespace
{
TEST(SharedRoutinesTest, BoundedTextBuilding)
{
    char buffer[10] = "x";
    EXPECT_EQ(ConcatIfFits(buffer, 10, "efghi", "abcd"), 5);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(ConcatIfFits(buffer, 10, "efg", "abcd"), 7);
    EXPECT_STREQ(buffer, "abcdefg");

    char list[12] = "";
    AppendWithSeparator("one", ", ", list, sizeof(list));
    AppendWithSeparator("two", ", ", list, sizeof(list));
    AppendWithSeparator("three", ", ", list, sizeof(list)); // would not fit
    EXPECT_STREQ(list, "one, two");

    char replaced[16];
    ReplaceAll("a-b-c", "-", "--", replaced, sizeof(replaced));
    EXPECT_STREQ(replaced, "a--b--c");
    ReplaceAll("a-b-c-d-e-f-g-h", "-", "+++", replaced, 8);
    EXPECT_EQ(std::strlen(replaced), 7u);

    char cut[4];
    CopyTruncated(cut, "abcdef", 3);
    EXPECT_STREQ(cut, "abc");

    struct Case
    {
        const char* text;
        std::size_t capacity;
        const char* result;
    };
    for (const Case& c :
         {Case{"   1234567", 16, " 1,234,567"}, Case{"1234", 16, "1,234"}, Case{"1234", 5, "1234"},
          Case{"12", 16, "12"}, Case{"ab 1000000 cd", 32, "ab 1,000,000 cd"}})
    {
        char text[32];
        std::strcpy(text, c.text);
        InsertThousandsSeparators(text, c.capacity);
        EXPECT_STREQ(text, c.result) << c.text;
    }

    char latin[16] = "Grüße";
    EXPECT_TRUE(MarkNonAsciiBytes(latin, true));
    EXPECT_STREQ(latin, "Grüße");
    EXPECT_TRUE(MarkNonAsciiBytes(latin, false));
    EXPECT_EQ(std::strchr(latin, '\xC3'), nullptr);
    char other[16] = "Straße";
    ReplaceNonAsciiText(other, sizeof(other), "STREET");
    EXPECT_STREQ(other, "STREET");
    EXPECT_TRUE(StartsWithAnyPrefix("PT100", {"CP", "PT"}));
    EXPECT_FALSE(StartsWithAnyPrefix("", {""}));
}

TEST(SharedRoutinesTest, NumbersAndTables)
{
    EXPECT_DOUBLE_EQ(ConvertArea(1.0, 5, 6), 4046.879046879047 * 0.0001);
    EXPECT_DOUBLE_EQ(ConvertArea(2.0, 4, 0), 2.0);
    const double a = 10.0, b = 10.0005, c = 10.01;
    EXPECT_EQ(ComparePointsByValue(&a, &b), 0);
    EXPECT_EQ(ComparePointsByValue(&c, &a), 1);
    EXPECT_EQ(ComparePointsByValue(&a, &c), -1);
    EXPECT_EQ(GetPointIdMaxLength(0), 9);
    EXPECT_EQ(GetPointIdMaxLength(2), 255);
    EXPECT_EQ(GetPointTextMaxLength(1), 31);
    EXPECT_EQ(GetKindTextId(3), 10719);
    EXPECT_EQ(GetKindTextId(15), 0);
    CString region;
    GetRegionCode(region, 9);
    EXPECT_STREQ(region.GetString(), L"NA");
    GetRegionCode(region, 3);
    EXPECT_STREQ(region.GetString(), L"USER");
    EXPECT_TRUE(IsWaitWindowTemplate(179));
    EXPECT_FALSE(IsWaitWindowTemplate(8000));
    const double halfTurn = 3.141592653589793;
    EXPECT_DOUBLE_EQ(RadiansToDegrees(&halfTurn), 180.0);
    EXPECT_DOUBLE_EQ(DoubleFromWords(&c), 10.01);
}
} // namespace
