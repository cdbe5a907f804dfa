#include <core/instruments/TSControllerSettings.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{
std::vector<std::pair<std::string, std::string>> Lines(const VariableList& list)
{
    char* data = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    list.SaveToFile(f);
    std::fclose(f);
    std::string text(data, size);
    std::free(data);
    std::vector<std::pair<std::string, std::string>> lines;
    for (std::size_t start = 0; start < text.size();)
    {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        std::size_t eq = line.find('=');
        lines.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        start = end + 1;
    }
    return lines;
}
} // namespace

TEST(TSControllerSettings, FileAndDatabaseKeys)
{
    TSControllerSettings controller;
    TSSettings ts;
    Initialize(ts);
    VariableList file;
    AddTSControllerCNFVariables(file, controller);
    AddTSSettingsCNFVariables(file, ts);
    auto lines = Lines(file);
    std::map<std::string, std::string> values(lines.begin(), lines.end());
    EXPECT_EQ(lines.size(), 22u + 60u + 44u);
    EXPECT_EQ(values["m_fs_target_name"], "");
    EXPECT_EQ(values["m_fs_target_aperture"], "-1.000000000000000");
    EXPECT_EQ(values["m_fs_target_channel"], "-1");
    EXPECT_EQ(values["forder"], "3");
    EXPECT_EQ(values.count("g_continuous_angle_updates"), 1u);
    for (const char* dbOnly : {"rl_rod_hgt", "ir_rod_hgt", "bk_rl_rod_hgt", "bk_ir_rod_hgt",
                               "use_bs_rh_at_fs", "m_ts_settings.m_dc_nmea_virtual_port_num"})
        EXPECT_EQ(values.count(dbOnly), 0u) << dbOnly;

    VariableList db;
    AddTSControllerDBVariables(db, controller);
    AddTSSettingsDBVariables(db, ts);
    auto dbLines = Lines(db);
    std::map<std::string, std::string> dbValues(dbLines.begin(), dbLines.end());
    EXPECT_EQ(dbLines.size(), dbValues.size()) << "every database key once";
    EXPECT_EQ(dbLines.size(), 22u + 5u + 60u + 43u);
    EXPECT_EQ(dbValues.count("m_min_range"), 0u);
    EXPECT_EQ(dbValues["m_ts_settings.m_dc_nmea_virtual_port_num"], "-1");

    TSControllerSettings robotic;
    TSControllerSettings::InitializeTSControllerSettings(robotic, true);
    EXPECT_EQ(robotic.forder, -1);
}

TEST(TSControllerSettings, FileLinesSetTheirMembers)
{
    TSControllerSettings controller;
    TSSettings ts;
    Initialize(ts);
    VariableList list;
    AddTSControllerCNFVariables(list, controller);
    AddTSSettingsCNFVariables(list, ts);

    // The older name alone sets the member; with both, the later line wins.
    EXPECT_TRUE(list.ParseLine("m_min_range", "2.5"));
    EXPECT_DOUBLE_EQ(ts.m_search_min_range, 2.5);
    EXPECT_TRUE(list.ParseLine("m_search_min_range", "3.5"));
    EXPECT_TRUE(list.ParseLine("m_min_range", "4.5"));
    EXPECT_DOUBLE_EQ(ts.m_search_min_range, 4.5);
    EXPECT_TRUE(list.ParseLine("m_horizontal_range", "0.5"));
    EXPECT_DOUBLE_EQ(ts.m_search_horizontal_range, 0.5);

    // Offset and aperture of a target are separate values.
    EXPECT_TRUE(list.ParseLine("m_fs_target_offset", "-30"));
    EXPECT_DOUBLE_EQ(ts.m_fs_target.m_offset, -30.0);
    EXPECT_DOUBLE_EQ(ts.m_fs_target.m_aperture, -1.0);

    // A long name is cut to its buffer.
    EXPECT_TRUE(list.ParseLine("m_bs_target_name", std::string(10000, 'P').c_str()));
    EXPECT_EQ(std::string(ts.m_bs_target.m_name), std::string(63, 'P'));

    g_continuous_angle_updates = 0;
    EXPECT_TRUE(list.ParseLine("g_continuous_angle_updates", "1"));
    EXPECT_EQ(g_continuous_angle_updates, 1);
    g_continuous_angle_updates = 0;
}
