#include <core/instruments/GPSControllerSettings.h>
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
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        std::size_t eq = line.find('=');
        lines.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        start = end + 1;
    }
    return lines;
}

std::map<std::string, std::string> AsMap(const std::vector<std::pair<std::string, std::string>>& lines)
{
    std::map<std::string, std::string> m;
    for (auto& [k, v] : lines)
        m.emplace(k, v);
    return m;
}
} // namespace

TEST(GPSControllerSettings, FileKeysOfADefaultRecord)
{
    GPSControllerSettings controller;
    GPSSettings receiver;
    Initialize(receiver);
    VariableList list;
    AddGPSControllerCNFVariables(list, controller);
    AddGPSSettingsCNFVariables(list, receiver);
    auto lines = Lines(list);
    auto values = AsMap(lines);
    EXPECT_EQ(lines.size(), values.size()) << "every key once";
    EXPECT_EQ(lines.size(), 49u + 14u + 57u + 11u);

    EXPECT_EQ(values["m_tcp_server_port"], "2101");
    EXPECT_EQ(values["tol_incline"], "0.261799387799149");
    EXPECT_EQ(values["m_gps_settings.m_elv_mask"], "0.174532925199433");
    EXPECT_EQ(values["m_gps_settings.m_omnistar_kHz"], "15578450");
    EXPECT_EQ(values["rport"], "1024");
    EXPECT_EQ(values["m_radio_baud_value"], "1024");
    EXPECT_EQ(values["use_any_base"], "true");
    EXPECT_EQ(lines[49].first, "ant_name");
    EXPECT_EQ(lines[49].second, "None");
    EXPECT_EQ(lines[62].first, "m_antenna->m_offset_type");
    EXPECT_EQ(lines[62].second, "1");
    EXPECT_EQ(values.count("gps_controller_settings.m_antenna"), 0u);

    // What the file holds reads back into a fresh pair of records.
    GPSControllerSettings c2;
    GPSSettings r2;
    Initialize(r2);
    c2.m_tcp_server_port = 0;
    r2.m_output_nmea = true;
    VariableList in;
    AddGPSControllerCNFVariables(in, c2);
    AddGPSSettingsCNFVariables(in, r2);
    std::strcpy(receiver.m_station_id, "BASE7");
    receiver.m_output_nmea = false;
    receiver.m_network_type_duplicate_rtk = NETWORK_NTRIP;
    for (auto& [k, v] : Lines(list))
        EXPECT_TRUE(in.ParseLine(k.c_str(), v.c_str())) << k;
    EXPECT_EQ(c2.m_tcp_server_port, 2101);
    EXPECT_STREQ(r2.m_station_id, "BASE7");
    EXPECT_FALSE(r2.m_output_nmea); // "bGPSRover_SendGGA" is that member
    EXPECT_EQ(r2.m_network_type_duplicate_rtk, NETWORK_NTRIP);
    EXPECT_EQ(r2.m_network_type_backup_rtk, receiver.m_network_type_backup_rtk);
    EXPECT_EQ(r2.m_rtk_port.m_port, receiver.m_rtk_port.m_port);
}

TEST(GPSControllerSettings, DatabaseKeysOfADefaultRecord)
{
    GPSControllerSettings controller;
    GPSSettings receiver;
    Initialize(receiver);
    VariableList list;
    AddGPSControllerDBVariables(list, controller);
    AddGPSSettingsDBVariables(list, receiver);
    auto lines = Lines(list);
    auto values = AsMap(lines);
    EXPECT_EQ(lines.size(), values.size());
    EXPECT_EQ(lines.size(), 49u + 1u + 57u + 17u);
    EXPECT_EQ(lines[49].first, "gps_controller_settings.m_antenna");
    EXPECT_EQ(values.count("rport"), 0u);
    EXPECT_EQ(values.count("m_gps_settings.m_rtk_port"), 1u);
    EXPECT_EQ(values.count("m_gps_settings.m_network_type_duplicate_rtk"), 1u);
    EXPECT_EQ(values["m_gps_settings.m_dc_nmea_virtual_port_num"], "-1");

    // The antenna as one value comes back whole.
    GPSControllerSettings c2;
    c2.m_antenna.m_description = String(L"changed");
    c2.m_antenna.m_height = 2.0;
    controller.m_antenna.m_height = 1.25;
    controller.m_antenna.m_description = String(L"Pole antenna");
    VariableList in;
    AddGPSControllerDBVariables(in, c2);
    for (auto& [k, v] : Lines(list))
        in.ParseLine(k.c_str(), v.c_str());
    EXPECT_DOUBLE_EQ(c2.m_antenna.m_height, 1.25);
    EXPECT_STREQ(c2.m_antenna.m_description.c_str(), L"Pole antenna");
}
