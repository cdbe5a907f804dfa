#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <cstdint>
#include <devcore/PortBitMaps.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// A debug log that keeps the comments written to it.
class CapturingLog : public DebugLog
{
public:
    CapturingLog() { m_on = true; }
    ErrorID WriteDebugComment(const char* text, DebugFilter filter) override
    {
        comments.push_back(text);
        filters.push_back(filter);
        return 0;
    }
    std::vector<std::string> comments;
    std::vector<DebugFilter> filters;

protected:
    void CloseFile() override {}
    ErrorID OpenFile() override { return 0; }
    void Write(const void*, unsigned) override {}
};

class PortBitMapsLogTest : public ::testing::Test
{
protected:
    void SetUp() override { g_debug->AssignDebugLog(&m_log, true); }
    void TearDown() override { g_debug->AssignDebugLog(nullptr, true); }
    CapturingLog m_log;
};

// Answers "cancelled" from the given call on (0: never) and counts the calls.
class CountingReport : public StatusReport
{
public:
    explicit CountingReport(int cancel_at) : m_cancelAt(cancel_at) {}
    bool UserCancelled() override { return false; }
    bool PulseUserCancelled() override
    {
        ++pulses;
        return m_cancelAt != 0 && pulses >= m_cancelAt;
    }
    bool ShowProgress(int) override { return false; }
    int pulses = 0;

private:
    int m_cancelAt;
};

TEST(PortBitMaps, BitToIndexAndBack)
{
    struct Case
    {
        unsigned int value;
        int index;
    };
    const Case cases[] = {{0, -1},           {1, 0},   {2, 1}, {3, 1}, {0x100, 8}, {0x8000, 15},
                          {0x80000000u, 31}, {0x90, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(BitToIndex(c.value), c.index) << c.value;
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(BitToIndex(IndexToBit(i)), i);
}

TEST_F(PortBitMapsLogTest, IndexToBitOutOfRangeGivesZeroAndLogs)
{
    EXPECT_EQ(IndexToBit(0), 1u);
    EXPECT_EQ(IndexToBit(31), 0x80000000u);
    EXPECT_TRUE(m_log.comments.empty());
    EXPECT_EQ(IndexToBit(32), 0u);
    EXPECT_EQ(IndexToBit(-1), 0u);
    ASSERT_EQ(m_log.comments.size(), 2u);
    EXPECT_EQ(m_log.comments[0], "IndexToBit overflow index = 32!!");
    EXPECT_EQ(m_log.comments[1], "IndexToBit overflow index = -1!!");
    EXPECT_EQ(m_log.filters[0], NOT_SPECIFIED);
}

TEST(PortBitMaps, SelectedBitIndexCountsAllowedChoicesBelowTheSelection)
{
    EXPECT_EQ(SelectedBitIndex(0b1011, 0b1000), 2);
    EXPECT_EQ(SelectedBitIndex(0b1011, 0b0001), 0);
    EXPECT_EQ(SelectedBitIndex(0b1011, 0b0100), -1);
    EXPECT_EQ(SelectedBitIndex(0b1011, 0), -1);
    EXPECT_EQ(SelectedBitIndex(0xFFFFFFFFu, 0x80000000u), 31);
    EXPECT_EQ(SelectedBitIndexWithDefault(0b1011, 0b0100, 7), 7);
    EXPECT_EQ(SelectedBitIndexWithDefault(0b1011, 0b0010, 7), 1);
}

TEST_F(PortBitMapsLogTest, IndexToSubsetIndexShiftsByTheFirstChoice)
{
    // Choices start at bit 1: index 2 is bit 3, the third allowed choice.
    EXPECT_EQ(IndexToSubsetIndex(0b1011, 0b0010, 2), 2);
    EXPECT_EQ(IndexToSubsetIndex(0b1011, 0b0001, 0), 0);
    // No first choice: nothing is selected.
    EXPECT_EQ(IndexToSubsetIndex(0b1011, 0, 0), -1);
    EXPECT_EQ(IndexToSubsetIndex(0b1011, 1, 40), -1);
}

TEST_F(PortBitMapsLogTest, ComPortNumbersBothWays)
{
    struct Case
    {
        unsigned int port;
        int number;
    };
    const Case to_number[] = {
        {0x8000000Cu, 12}, {0x8000012Cu, 44}, {0, 0},       {1, 1},         {4, 3},
        {256, 9},          {512, 0},          {0x4000, 5},  {0x8000000, 0}, {0x80000, 1},
        {0x40000, 2},      {0x200000, 3},     {0x8000, -1}, {0x10000, -1},  {0x400000, -1},
    };
    for (const Case& c : to_number)
        EXPECT_EQ(MapComBitEncodedIntToComNum(c.port), c.number) << std::hex << c.port;

    EXPECT_EQ(MapComNumToComBitEncodedInt(1), 1u);
    EXPECT_EQ(MapComNumToComBitEncodedInt(9), 256u);
    EXPECT_EQ(MapComNumToComBitEncodedInt(10), 0x8000000Au);
    EXPECT_EQ(GetPortNamesFromInt(12), static_cast<PortNames>(0x8000000C));
    EXPECT_TRUE(m_log.comments.empty());
    EXPECT_EQ(MapComNumToComBitEncodedInt(0), 0u);
    EXPECT_EQ(MapComNumToComBitEncodedInt(-5), 0u);
    ASSERT_EQ(m_log.comments.size(), 2u);
    EXPECT_EQ(m_log.comments[0], "IndexToBit overflow index = -1!!");
}

TEST(PortBitMaps, PortNameAsString)
{
    struct Case
    {
        uint32_t port;
        const wchar_t* text;
    };
    const Case cases[] = {
        {2048, L"C"}, {512, L"A"},     {0x4000, L"F"},      {4, L"3"},        {0x8000, L"Internal"},
        {0, L"0"},    {0x80000, L"1"}, {0x8000000C, L"12"}, {0x10000, L"-1"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetPortNameAsString(static_cast<PortNames>(c.port), true), String(c.text)) << c.port;
        EXPECT_EQ(GetPortNameAsString(static_cast<PortNames>(c.port), false), String(c.text)) << c.port;
    }
}

TEST(PortBitMaps, BaudRatesBothWays)
{
    struct Case
    {
        unsigned int bit;
        unsigned long rate;
    };
    const Case cases[] = {
        {1, 300},    {2, 600},     {4, 1200},      {8, 2400},       {16, 4800},     {32, 7600},
        {64, 9600},  {128, 19200}, {256, 38400},   {512, 57600},    {1024, 115200}, {2048, 230400},
        {4096, 150}, {8192, 8000}, {16384, 16000}, {32768, 460800}, {65536, 14400}, {131072, 28800},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(MapBaudBitEncodedIntToBaudNum(c.bit), c.rate);
        EXPECT_EQ(MapBaudNumToBaudBitEncodedInt(c.rate), c.bit);
    }
    EXPECT_EQ(MapBaudNumToBaudBitEncodedInt(7200), 64u);
    EXPECT_EQ(MapBaudNumToBaudBitEncodedInt(0), 64u);
    EXPECT_EQ(MapBaudBitEncodedIntToBaudNum(3), 9600u);
    EXPECT_EQ(MapBaudBitEncodedIntToBaudNum(0), 9600u);
}

TEST(PortBitMaps, DataBitsParityAndStopBits)
{
    EXPECT_EQ(MapDataBitsNumToDataBitsBitEncodedInt(7), 1u);
    EXPECT_EQ(MapDataBitsNumToDataBitsBitEncodedInt(8), 2u);
    EXPECT_EQ(MapDataBitsNumToDataBitsBitEncodedInt(5), 2u);
    EXPECT_EQ(MapDataBitsBitEncodedIntToDataBitsNum(1), 7);
    EXPECT_EQ(MapDataBitsBitEncodedIntToDataBitsNum(2), 8);
    EXPECT_EQ(MapDataBitsBitEncodedIntToDataBitsNum(0), 8);

    EXPECT_EQ(MapParityBitEncodedIntToParityEnum(1), PARITY_NONE);
    EXPECT_EQ(MapParityBitEncodedIntToParityEnum(2), PARITY_EVEN);
    EXPECT_EQ(MapParityBitEncodedIntToParityEnum(4), PARITY_ODD);
    EXPECT_EQ(MapParityBitEncodedIntToParityEnum(8), PARITY_MARK);
    EXPECT_EQ(MapParityBitEncodedIntToParityEnum(16), PARITY_SPACE);
    EXPECT_EQ(MapParityBitEncodedIntToParityEnum(0), PARITY_NONE);
    EXPECT_EQ(MapParityBitEncodedIntToParityEnum(64), PARITY_NONE);

    EXPECT_EQ(MapStopBitsBitEncodedIntToStopBitsEnum(1), STOP_BITS_1);
    EXPECT_EQ(MapStopBitsBitEncodedIntToStopBitsEnum(2), STOP_BITS_2);
    EXPECT_EQ(MapStopBitsBitEncodedIntToStopBitsEnum(4), STOP_BITS_1_5);
    EXPECT_EQ(MapStopBitsBitEncodedIntToStopBitsEnum(8), STOP_BITS_1);
    EXPECT_DOUBLE_EQ(GetStopValue(STOP_BITS_1), 1.0);
    EXPECT_DOUBLE_EQ(GetStopValue(STOP_BITS_2), 2.0);
    EXPECT_DOUBLE_EQ(GetStopValue(STOP_BITS_1_5), 1.5);
    EXPECT_DOUBLE_EQ(GetStopValue(static_cast<StopBits>(3)), 1.0);
}

TEST(PortBitMaps, IGSRecieverNames)
{
    const char* const names[] = {"AUTOMATIC", "ASHTECH", "NOV",      "TRIMBLE", "SEPT",  "TPS",   "JPS",
                                 "SOK",       "LEICA",   "MAGELLAN", "NAV",     "OTHER", "MANUAL"};
    // Bits 1 to 4096 in table order; LEICA and MAGELLAN are 512 and 256.
    const int bits[] = {1, 2, 4, 8, 16, 32, 64, 128, 512, 256, 1024, 2048, 4096};
    for (size_t i = 0; i < std::size(bits); ++i)
        EXPECT_STREQ(GetIGSRecieverName(static_cast<IGSRecieverName>(bits[i])), names[i]);
    EXPECT_STREQ(GetIGSRecieverName(static_cast<IGSRecieverName>(0)), "UNKNOWN");
    EXPECT_STREQ(GetIGSRecieverName(static_cast<IGSRecieverName>(3)), "UNKNOWN");
    EXPECT_STREQ(GetIGSRecieverName(static_cast<IGSRecieverName>(8192)), "UNKNOWN");
}

TEST(PortBitMaps, SleepAsksTheReportEveryHalfSecond)
{
    CountingReport quiet(0);
    EXPECT_FALSE(UsleepAndCheckForCancel(1200, &quiet));
    EXPECT_EQ(quiet.pulses, 3);

    CountingReport short_wait(0);
    EXPECT_FALSE(UsleepAndCheckForCancel(0, &short_wait));
    EXPECT_EQ(short_wait.pulses, 1);

    // A cancel on the second question ends the wait there.
    CountingReport cancelling(2);
    EXPECT_TRUE(UsleepAndCheckForCancel(1200, &cancelling));
    EXPECT_EQ(cancelling.pulses, 2);

    EXPECT_FALSE(UsleepAndCheckForCancel(1, nullptr));
}

} // namespace
