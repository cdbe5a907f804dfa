// The plain NMEA receiver models and the registry through which the program's
// driver factory creates every model of the library.

#include "GPSTestSupport.h"

#include <devcore/drivers/IPositionDriver.h>
#include <gps/GPSDriverRegistry.h>
#include <gps/dispatch/NMEADriver.h>

using namespace gps_test;

namespace
{
DoDynObjectInfo Info()
{
    DoDynObjectInfo info;
    info.name = L"Model";
    return info;
}
} // namespace

TEST(NMEAModels, CommandsPortsAndAntennas)
{
    NMEADriver plain(Info(), nullptr);
    SIMComSIM68Driver sim68(Info(), nullptr);
    QMiniM3Driver qmini(Info(), nullptr);
    EmlidReach reach(Info(), nullptr);
    EmlidRS2 rs2(Info(), nullptr);
    MarxActUni uni(Info(), nullptr);
    NMEADriverWithHeading heading(Info(), nullptr);

    EXPECT_FALSE(plain.AcceptsCommand(CMD_RESET));
    EXPECT_EQ(NMEABase(Info(), nullptr).AcceptsCommand(CMD_RESET), sim68.AcceptsCommand(CMD_RESET));
    EXPECT_TRUE(qmini.AcceptsCommand(CMD_GET_COM_OPTIONS));
    EXPECT_TRUE(qmini.AcceptsCommand(CMD_GET_INTERNAL_ANTENNA));
    EXPECT_FALSE(qmini.AcceptsCommand(CMD_POWER_ON));
    EXPECT_TRUE(reach.AcceptsCommand(CMD_SEND_RTK_TO_ROVER));
    EXPECT_FALSE(reach.AcceptsCommand(CMD_POWER_OFF));

    EXPECT_EQ(PORT_COM3, qmini.m_com_defaults.m_port);
    EXPECT_EQ(BAUD_19200, qmini.m_com_defaults.m_baud);
    EXPECT_EQ(BAUD_19200, qmini.m_com_options.m_baud_rates);
    EXPECT_EQ(INTERNAL_RADIO_END, qmini.m_rover_options.m_internal_radios[0]);
    EXPECT_TRUE(qmini.m_gps_settings.m_internal_antenna);

    EXPECT_EQ(0, reach.m_base_options.m_rtk_ports) << "not offered as a base";
    EXPECT_EQ(PORT_DATA, reach.m_rover_options.m_rtk_ports);
    EXPECT_EQ(String(L"Reach RS"), reach.m_internal_antenna_model);
    EXPECT_EQ(String(L"Reach RS2"), rs2.m_internal_antenna_model);
    EXPECT_EQ(String(L"MarXact"), uni.m_internal_antenna_manufacturer);
    EXPECT_EQ(2, heading.m_rover_options.m_heading);
    g_errors->FlushErrors();
}

TEST(GPSDriverRegistry, CreatesEveryRegisteredModel)
{
    ASSERT_FALSE(RegisteredGPSDrivers().empty());
    for (const GPSDriverRegistration& entry : RegisteredGPSDrivers())
    {
        SCOPED_TRACE(entry.make + " " + entry.model);
        EXPECT_EQ(&entry, FindGPSDriver(entry.make, entry.model));
        IPositionDriver* driver = CreateGPSDriver(entry.make, entry.model, Info(), nullptr);
        ASSERT_NE(nullptr, driver);
        EXPECT_TRUE(driver->IsGPS());
        driver->Release();
    }
    EXPECT_NE(nullptr, FindGPSDriver("emlid", "emlidrs2")) << "case-blind";
    EXPECT_EQ(nullptr, CreateGPSDriver("Nobody", "Nothing", Info(), nullptr));
    g_errors->FlushErrors();
}
