#include <cstring>
#include <devcore/CommandType.h>
#include <gtest/gtest.h>
#include <set>
#include <string>

TEST(CommandTypeTest, NamesAtAnchors)
{
    struct Case
    {
        int32_t value;
        const char* name;
    };
    const Case cases[] = {
        {-1, "CMD_NONE"},
        {0, "CMD_POWER_ON"},
        {34, "CMD_GET_INSTRUMENT_INFO"},
        {36, "CMD_GET_SESSION_ID"},
        {51, "CMD_SET_GPS_SETTINGS"},
        {180, "CMD_SET_BAUD"},
        {218, "CMD_SET_TS_SETTINGS"},
        {253, "CMD_CONNECT_IP"},
        {272, "CMD_CONNECT_DYN_DNS"},
        {480, "CMD_SET_INTERNAL_RADIO_IP_ADDRESS"},
        {481, "CMD_last_command"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GetCommandTypeName(static_cast<CommandType>(c.value)), c.name) << c.value;
}

TEST(CommandTypeTest, NumberingMatchesTheSharedValues)
{
    EXPECT_EQ(CMD_NONE, -1);
    EXPECT_EQ(CMD_POWER_ON, 0);
    EXPECT_EQ(CMD_GET_INSTRUMENT_INFO, 34);
    EXPECT_EQ(CMD_GET_SESSION_ID, 36);
    EXPECT_EQ(CMD_GET_GPS_BASE_OPTIONS, 53);
    EXPECT_EQ(CMD_SET_BAUD, 180);
    EXPECT_EQ(CMD_GET_TS_OPTIONS, 216);
    EXPECT_EQ(CMD_CONNECT_IP, 253);
    EXPECT_EQ(CMD_START_NTRIP_STREAM, 262);
    EXPECT_EQ(CMD_GET_SOURCETABLE, 268);
    EXPECT_EQ(CMD_CONNECT_DYN_DNS, 272);
    EXPECT_EQ(CMD_GET_LBAND_INFO, 386);
    EXPECT_EQ(CMD_SET_INTERNAL_RADIO_IP_ADDRESS, 480);
    EXPECT_EQ(CMD_last_command, 481);
}

TEST(CommandTypeTest, ValuesOutsideTheNumberingAreUnknown)
{
    for (int32_t value : {482, -2, 0x7FFFFFFF, INT32_MIN})
        EXPECT_STREQ(GetCommandTypeName(static_cast<CommandType>(value)), "CMD Unknown") << value;
}

TEST(CommandTypeTest, EveryValueHasItsOwnName)
{
    std::set<std::string> names;
    for (int32_t value = CMD_NONE; value <= CMD_last_command; ++value)
    {
        const char* name = GetCommandTypeName(static_cast<CommandType>(value));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::strncmp(name, "CMD_", 4), 0) << value;
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
    }
    EXPECT_EQ(names.size(), 483u);
}
