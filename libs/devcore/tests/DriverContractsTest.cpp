// The driver command argument list, the link-test object and the driver
// environment.

#include "FakePositionDriver.h"

#include <devcore/DriverEnvironment.h>
#include <devcore/drivers/DriverPing.h>
#include <gtest/gtest.h>

namespace
{
// Records the list it is given and reads it back in a fixed shape.
class ArgumentEcho : public FakePositionDriver
{
public:
    ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) override
    {
        m_type = type;
        CommandArgumentReader args(list);
        m_pointer = args.Next<int*>();
        m_small = args.Next<short>();
        m_negative = args.Next<long>();
        m_enum = args.Next<MessageType>();
        m_flag = args.Next<bool>();
        m_double = args.Next<double>();
        m_float = args.Next<float>();
        m_past_end_pointer = args.Next<StatusReport*>();
        m_past_end_value = args.Next<unsigned long>();
        return 7;
    }
    CommandType m_type = CMD_NONE;
    int* m_pointer = nullptr;
    short m_small = 0;
    long m_negative = 0;
    MessageType m_enum = MSG_TYPE_ALL;
    bool m_flag = false;
    double m_double = 0;
    float m_float = 0;
    StatusReport* m_past_end_pointer = reinterpret_cast<StatusReport*>(1);
    unsigned long m_past_end_value = 1;
};
} // namespace

TEST(DriverContracts, ProcessCommandCarriesEveryKindOfArgumentInOneWordEach)
{
    auto* driver = new ArgumentEcho;
    int target = 0;
    const ErrorID result = driver->ProcessCommand(CMD_SET_BAUD, &target, static_cast<short>(-3),
                                                  -123456789012L, MSG_TYPE_HEADING, true, -1.0e-300, 2.5f);
    EXPECT_EQ(7, result); // the result comes back unchanged
    EXPECT_EQ(CMD_SET_BAUD, driver->m_type);
    EXPECT_EQ(&target, driver->m_pointer);
    EXPECT_EQ(-3, driver->m_small);
    EXPECT_EQ(-123456789012L, driver->m_negative);
    EXPECT_EQ(MSG_TYPE_HEADING, driver->m_enum);
    EXPECT_TRUE(driver->m_flag);
    EXPECT_EQ(-1.0e-300, driver->m_double); // bit for bit
    EXPECT_EQ(2.5f, driver->m_float);
    // A command that reads past what its caller gave finds zeros.
    EXPECT_EQ(nullptr, driver->m_past_end_pointer);
    EXPECT_EQ(0ul, driver->m_past_end_value);
    driver->Release();
}

TEST(DriverContracts, UnknownCommandValueIsStillDispatched)
{
    auto* driver = new FakePositionDriver;
    EXPECT_EQ(0, driver->ProcessCommand(static_cast<CommandType>(9999), 5));
    EXPECT_EQ(9999, driver->m_last_type.load());
    EXPECT_EQ(5, driver->m_last_first_word.load());
    EXPECT_STREQ("CMD Unknown", GetCommandTypeName(static_cast<CommandType>(9999)));
    driver->Release();
}

TEST(DriverContracts, ArgumentReaderOnNullListReadsZeros)
{
    CommandArgumentReader args(nullptr);
    EXPECT_EQ(0, args.Next<int>());
    EXPECT_EQ(nullptr, args.Next<char*>());
    EXPECT_EQ(nullptr, args.Rest());
}

TEST(DriverPing, WithoutDriverNamesItselfDriverAndFails)
{
    DriverPing ping;
    EXPECT_EQ(String(L"driver"), ping.Name());
    EXPECT_EQ(20, ping.DoPing(nullptr));
    EXPECT_EQ(20, ping.SetBaud(9600));
}

TEST(DriverPing, ForwardsToTheDriver)
{
    auto* driver = new FakePositionDriver;
    DriverPing ping(driver);
    DriverPing copy(ping);
    EXPECT_EQ(String(L"Fake"), copy.Name());
    driver->m_ping_result = 41;
    EXPECT_EQ(41, copy.DoPing(nullptr));
    EXPECT_EQ(0, copy.SetBaud(38400));
    EXPECT_EQ(CMD_SET_BAUD, driver->m_last_type.load());
    EXPECT_EQ(38400, driver->m_last_first_word.load());
    driver->Release();
}

TEST(DriverEnvironment, StartsEmptyAndCopiesAllFour)
{
    DriverEnvironment environment;
    EXPECT_TRUE(environment.ConfigPath().IsEmpty());
    EXPECT_TRUE(environment.DataPath().IsEmpty());
    EXPECT_TRUE(environment.JobName().IsEmpty());
    EXPECT_TRUE(environment.NMEALogPath().IsEmpty());

    environment.SetConfigPath(String(L"/cfg"));
    environment.SetDataPath(String(L"/data"));
    environment.SetJobName(String(L"Job1"));
    environment.SetNMEALogPath(String(L"/logs"));
    DriverEnvironment copy(environment);
    DriverEnvironment assigned;
    assigned = environment;
    for (DriverEnvironment* e : {&copy, &assigned})
    {
        EXPECT_EQ(String(L"/cfg"), e->ConfigPath());
        EXPECT_EQ(String(L"/data"), e->DataPath());
        EXPECT_EQ(String(L"Job1"), e->JobName());
        EXPECT_EQ(String(L"/logs"), e->NMEALogPath());
    }
    // The log path is used as it stands: without a trailing separator the
    // file name runs straight on.
    EXPECT_EQ(String(L"/logsgps.nmea"), environment.NMEALogPath() + String(L"gps.nmea"));
}

TEST(DriverEnvironment, ProcessWideInstanceIsShared)
{
    const String before = g_environment->JobName();
    g_environment->SetJobName(String(L"Shared"));
    EXPECT_EQ(String(L"Shared"), (*g_environment).JobName());
    g_environment->SetJobName(before);
}
