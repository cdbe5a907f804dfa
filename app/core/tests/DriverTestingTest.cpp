#include <core/instruments/DriverTesting.h>
#include <gtest/gtest.h>

TEST(DriverTesting, DebugLogFilterMasks)
{
    DebugLogChoice choice;
    EXPECT_EQ(DebugLogFilterMask(choice), 0xE000040Cu | 0x2u | 0x3E0u | 0xE18FF811u);
    choice.log_thread = choice.log_port = choice.log_others = false;
    EXPECT_EQ(DebugLogFilterMask(choice), 0xE000040Cu);
    const struct
    {
        int number;
        unsigned mask;
    } presets[] = {{1, 0x2FFFFFu},   {2, 0xE02FFFFFu}, {3, 0xFFBFFFFFu},
                   {4, 0xE0000000u}, {5, 0xE00FFFFFu}, {7, 7u}};
    for (const auto& preset : presets)
    {
        choice.number = preset.number;
        EXPECT_EQ(DebugLogFilterMask(choice), preset.mask) << preset.number;
    }
}

TEST(DriverTesting, OptionsKeepTheOtherFlagBits)
{
    DriverTestOptions options = DriverTestOptions::FromFlags(5, true, false);
    EXPECT_TRUE(options.list_errors);
    EXPECT_TRUE(options.save_log);
    EXPECT_FALSE(options.not_connected);
    options.not_connected = true;
    options.save_log = false;
    EXPECT_EQ(options.ApplyTo(5u | 0x100u), 1u | 2u | 0x100u);

    const String name = TestReportFileName(L"COM1:", L"Hand held/7", true);
    EXPECT_NE(name.Find(L".html"), -1);
    EXPECT_EQ(name.Find(L":"), -1) << "a legal file name";
    EXPECT_NE(ProposedDebugLogFileName(L"", L"x").Find(L"$default_debug_log.txt"), -1);
    EXPECT_EQ(TestReportTitle(true, L"12/18/26"), String(L"Zyvant Port6.08.11 12/18/26"));
}
