#include <core/sidefiles/BlockCodeConversion.h>
#include <gtest/gtest.h>

TEST(BlockCodeConversion, ConvertsEachCodeOncePerFile)
{
    BlockSpecialCodeFlags flags;
    struct Case
    {
        const char* line;
        const char* expected;
        int32_t result;
    } cases[] = {
        {"1,2.5 0.0 -OH(2)", "20,1,2.5 0.0 -OH(2)", 1},
        {"1,2 DH(1) more", "11,1,2 LD", 1},
        {"1,2 -TP", "27,1,2 ,+OH(2)", 1},
        {"5,6 -LF", "26,0,0,+OH(1)", 1},
        {"1,1 +OH(1) x", "21,1,1 /+OH(1)", 1},
        {"1,1 +OH(1)", "1,1 +OH(1)", 0},    // converted once per file
        {"1,1 +OL(1)", "28,1,1 +OL(1)", 1}, // the longer code wins over OL(1)
        {"1,1 plain", "1,1 plain", 0},
    };
    for (const Case& c : cases)
    {
        std::string line = c.line;
        EXPECT_EQ(ConvertBlockSpecialCode(flags, line), c.result) << c.line;
        EXPECT_EQ(line, c.expected) << c.line;
    }
    flags.Clear();
    std::string again = "1,1 +OH(1)";
    EXPECT_EQ(ConvertBlockSpecialCode(flags, again), 1);
}
