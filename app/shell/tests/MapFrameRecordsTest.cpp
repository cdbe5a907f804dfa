// Cut-sheet format files and flag numbers.
#include "ShellTestSupport.h"

#include <shell/MapFrameRecords.h>

using MapFrameRecords = ShellHome;

TEST_F(MapFrameRecords, CutSheetFormatFilesHoldOneFieldPerLineThatNoTextCanSplit)
{
    CutSheetFormatList list = {
        {1, "Cut", "C"}, {0, "Fill", "F"}, {1, "", "empty name"}, {1, "Note", "a,b\nStation,X,1"}};
    EXPECT_EQ("Cut,C,1\nFill,F,0\nNote,a b Station X 1,1\n", FormatCutSheetFormatList(list));
    std::string path = CutSheetFormatFileName(home_ + "/", 3);
    EXPECT_EQ(home_ + "/cutgrdfm.stg", path);
    EXPECT_EQ(home_ + "/cutslfm.stg", CutSheetFormatFileName(home_ + "/", 9));
    ASSERT_TRUE(WriteCutSheetFormatFile(path, list));
    EXPECT_FALSE(WriteCutSheetFormatFile(path, {})) << "an empty list writes nothing";
    EXPECT_FALSE(WriteCutSheetFormatFile(home_ + "/none/x.stg", list));
    EXPECT_EQ(2u, CopyCutSheetFormatList(list, 2).size());
    EXPECT_TRUE(CopyCutSheetFormatList(list, 0).empty());
}

TEST(FlagNumbers, DigitsAndCombinations)
{
    EXPECT_TRUE(GetDigitFlag(0, 10000));
    EXPECT_FALSE(GetDigitFlag(4, 10000));
    EXPECT_EQ(1, SetDigitFlag(4, true, 0));
    EXPECT_EQ(0, SetDigitFlag(0, false, 10000));
    EXPECT_EQ(11010, SetDigitFlag(1, true, 10010));
    struct Case
    {
        int type;
        long number;
        bool result;
    };
    const Case cases[] = {{0, 1000, true}, {0, 11000, false}, {1, 10000, true}, {2, 100, false},
                          {2, 1, true},    {2, 10000, true},  {3, 10, false},   {3, 100, true},
                          {4, 10, true},   {4, 1, false},     {4, 10001, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.result, CheckDigitFlagCombination(c.type, c.number)) << c.type << " " << c.number;
    LineCoefficients line = LineThroughPoints(0, 0, 2, 2);
    EXPECT_DOUBLE_EQ(0.0, line.a * 1 + line.b * 1 + line.c);
}
