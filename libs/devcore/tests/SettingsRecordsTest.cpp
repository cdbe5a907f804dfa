#include <cmath>
#include <cstring>
#include <devcore/GPSOptions.h>
#include <devcore/GPSSettings.h>
#include <devcore/INSSettings.h>
#include <devcore/LBandInfo.h>
#include <devcore/OmniStarStatus.h>
#include <devcore/PortOptions.h>
#include <devcore/RadioStatusStructure.h>
#include <devcore/StarFireStatus.h>
#include <devcore/TSOptions.h>
#include <devcore/TSSettings.h>
#include <devcore/TypedElevation.h>
#include <devcore/TypedVector.h>
#include <devcore/UserDefinedDatum.h>
#include <gtest/gtest.h>

namespace
{
// Fills a record with a pattern, so that a default left unset shows.
template <class T> void Dirty(T& record)
{
    std::memset(static_cast<void*>(&record), 0xA5, sizeof record);
}

template <class T> bool AllBytes(const T& record, unsigned char value)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i)
        if (p[i] != value)
            return false;
    return true;
}

void ExpectPortDefaults(const PortSettings& port, int32_t name, int32_t baud)
{
    EXPECT_EQ(port.m_category, PORT_CATEGORY_SERIAL);
    EXPECT_STREQ(port.m_port_class, "RS-232");
    EXPECT_EQ(static_cast<int32_t>(port.m_port), name);
    EXPECT_EQ(port.m_baud, baud);
    EXPECT_EQ(port.m_parity, PARITY_NONE);
    EXPECT_EQ(port.m_data_bits, DATA_BITS_8);
    EXPECT_EQ(port.m_stop_bits, STOP_BITS_1);
    EXPECT_EQ(port.m_flow_control, FLOW_CONTROL_NONE);
    EXPECT_STREQ(port.m_host, "");
    EXPECT_EQ(port.m_ip_port, 0u);
    EXPECT_STREQ(port.m_bt_name, "");
    EXPECT_STREQ(port.m_bt_pin, "");
    EXPECT_STREQ(port.m_bt_address_text, "");
    EXPECT_FALSE(port.m_bt_address_text_set);
    EXPECT_EQ(port.m_bt_address, 0u);
    EXPECT_STREQ(port.m_port_text, "");
}

void ExpectTargetDefaults(const TSTarget& target)
{
    EXPECT_STREQ(target.m_name, "");
    EXPECT_EQ(target.m_type, 0);
    EXPECT_EQ(target.m_id, 0);
    EXPECT_EQ(target.m_offset, 0.0);
    EXPECT_EQ(target.m_aperture, -1.0);
    EXPECT_EQ(target.m_channel, -1);
    EXPECT_EQ(target.m_min_channel, -1);
    EXPECT_EQ(target.m_max_channel, -1);
}
} // namespace

TEST(SettingsRecordsTest, PortSettingsDefaultToCom1At9600)
{
    PortSettings port;
    Dirty(port);
    Initialize(port);
    ExpectPortDefaults(port, static_cast<int32_t>(0x80000001u), BAUD_9600);
    EXPECT_EQ(GetPortNamesINIString(port.m_port), String("COM1"));
}

TEST(SettingsRecordsTest, GPSSettingsDefaults)
{
    GPSSettings gps;
    Dirty(gps);
    Initialize(gps);

    ExpectPortDefaults(gps.m_rtk_port, PORT_B, BAUD_115200);
    ExpectPortDefaults(gps.m_dc_to_rtk_device_port, PORT_NONE, BAUD_9600);
    ExpectPortDefaults(gps.m_dc_to_receiver_rtk_port, PORT_NONE, BAUD_9600);
    ExpectPortDefaults(gps.m_aux_port, PORT_COM2, BAUD_115200);
    ExpectPortDefaults(gps.m_rcvr_nmea_port, PORT_NONE, BAUD_9600);
    ExpectPortDefaults(gps.m_dc_nmea_port, PORT_NONE, BAUD_9600);

    EXPECT_STREQ(gps.m_station_id, "");
    EXPECT_EQ(gps.rtk_network, NETWORK_NONE);
    EXPECT_EQ(gps.network_solution_type, 1);
    EXPECT_EQ(gps.m_network_type_backup_rtk, NETWORK_NONE);
    EXPECT_EQ(gps.m_network_type_duplicate_rtk, NETWORK_NONE);
    EXPECT_EQ(gps.m_network_type_bridge_rtk, NETWORK_NONE);
    EXPECT_EQ(gps.m_reserved_values[0], 1.0);
    EXPECT_EQ(gps.m_reserved_values[1], 1.0);
    EXPECT_EQ(gps.m_reserved_values[2], 10.0);
    EXPECT_EQ(gps.m_reserved_values[3], 10.0);
    EXPECT_EQ(gps.m_nmea_talkerIDNum, 0);
    EXPECT_EQ(gps.m_pos_rate, POS_RATE_1HZ);
    EXPECT_EQ(gps.m_rtk_type, RTK_RTCM_RTK);
    EXPECT_DOUBLE_EQ(gps.m_elv_mask, 10.0 * M_PI / 180.0);
    EXPECT_EQ(gps.m_dgps, DGPS_NONE);
    EXPECT_EQ(gps.m_ambiguity, AMBIGUITY_99_9);
    EXPECT_EQ(gps.m_select_base_type, 1);
    EXPECT_EQ(gps.m_rtk_calculation, RTK_CALCULATION_EXTRAPOLATE);
    EXPECT_EQ(gps.m_option_word1, 4);
    EXPECT_EQ(gps.m_multipath, MULTIPATH_NONE);
    EXPECT_EQ(gps.m_dynamics, DYNAMICS_WALKING);
    EXPECT_EQ(gps.m_option_word2, 4096);
    EXPECT_EQ(gps.m_option_word3, 4096);
    EXPECT_EQ(gps.m_option_word4, 1);
    for (uint8_t b : gps.m_reserved_bytes)
        EXPECT_EQ(b, 0);
    EXPECT_EQ(gps.dgps_max_age, 5);
    EXPECT_EQ(gps.m_omnistar_kHz, 15578450);
    for (int i = 0; i < NMEA_MSG_COUNT; ++i)
    {
        EXPECT_EQ(gps.m_rcvr_nmea_output[i], NMEA_RATE_OFF);
        EXPECT_EQ(gps.m_dc_nmea_output[i], NMEA_RATE_OFF);
    }
    EXPECT_EQ(gps.m_dc_nmea_virtual_port_num, -1);
    EXPECT_STREQ(gps.m_dc_nmea_file, "");
    EXPECT_EQ(gps.m_manual_elv_val, 0.0);
    EXPECT_EQ(gps.m_gps_environment, 0);
    EXPECT_EQ(gps.m_rtk_output_rate, 1);
    EXPECT_EQ(gps.m_rcvr_source_datum, SOURCE_DATUM_NONE);
    EXPECT_EQ(gps.m_sfopt, 4);
    EXPECT_EQ(gps.m_ruviv_bases, 1);
    EXPECT_EQ(gps.m_starfire_rapid_recovery_fom_val, 15.0);
    EXPECT_EQ(gps.m_base_glonass_bias, 0.0);
    EXPECT_EQ(gps.m_audio_mode, 1);
    EXPECT_EQ(gps.m_rtk_multibase_id, 0);
    EXPECT_EQ(gps.m_option_word5, 9);

    // Exactly these switches are on.
    bool GPSSettings::*const on[] = {&GPSSettings::m_use_any_base, &GPSSettings::m_glonass,
                                     &GPSSettings::m_use_galileo,  &GPSSettings::m_use_beidou,
                                     &GPSSettings::m_use_gps_sats, &GPSSettings::m_starfire_rapid_recovery};
    bool GPSSettings::*const off[] = {&GPSSettings::m_reserved_flag,
                                      &GPSSettings::m_output_nmea,
                                      &GPSSettings::m_output_nmea_backup_rtk,
                                      &GPSSettings::m_internal_antenna,
                                      &GPSSettings::m_log_gps,
                                      &GPSSettings::m_send_user_defined_commands,
                                      &GPSSettings::m_coop_tracking,
                                      &GPSSettings::m_vectors,
                                      &GPSSettings::m_use_sbas,
                                      &GPSSettings::m_use_lband,
                                      &GPSSettings::m_use_qzss,
                                      &GPSSettings::m_virtualantenna,
                                      &GPSSettings::m_enableportsbf,
                                      &GPSSettings::m_rcvr_datum_shift,
                                      &GPSSettings::m_rcvr_local_coords,
                                      &GPSSettings::m_use_manual_elv_hold,
                                      &GPSSettings::m_log_projection,
                                      &GPSSettings::m_xRTK,
                                      &GPSSettings::m_use_SureFix,
                                      &GPSSettings::m_use_safe_mode,
                                      &GPSSettings::m_use_starfire_automatic,
                                      &GPSSettings::m_use_rtk_extend,
                                      &GPSSettings::m_use_IMU_sensors,
                                      &GPSSettings::m_transmit_delay,
                                      &GPSSettings::m_autobase,
                                      &GPSSettings::m_allow_wifi,
                                      &GPSSettings::m_mute_receiver,
                                      &GPSSettings::m_save_configuration,
                                      &GPSSettings::m_use_rtk_bridge,
                                      &GPSSettings::m_use_backup_rtk,
                                      &GPSSettings::m_output_duplicate_rtk,
                                      &GPSSettings::m_nmea_use_extended_precision};
    for (auto field : on)
        EXPECT_TRUE(gps.*field);
    for (auto field : off)
        EXPECT_FALSE(gps.*field);
}

TEST(SettingsRecordsTest, TSSettingsDefaults)
{
    TSSettings ts;
    Dirty(ts);
    Initialize(ts);
    ExpectTargetDefaults(ts.m_fs_target);
    ExpectTargetDefaults(ts.m_bs_target);
    ExpectPortDefaults(ts.m_dc_nmea_port, PORT_NONE, BAUD_9600);
    EXPECT_EQ(ts.m_dc_nmea_virtual_port_num, -1);
    EXPECT_STREQ(ts.m_dc_nmea_file, "");
    for (NMEAOutputRate rate : ts.m_dc_nmea_output)
        EXPECT_EQ(rate, NMEA_RATE_OFF);

    // Everything else is zero: compare with a zeroed record that carries
    // only the defaults above.
    TSSettings expected;
    std::memset(static_cast<void*>(&expected), 0, sizeof expected);
    expected.m_fs_target = ts.m_fs_target;
    expected.m_bs_target = ts.m_bs_target;
    expected.m_dc_nmea_port = ts.m_dc_nmea_port;
    expected.m_dc_nmea_virtual_port_num = -1;
    EXPECT_EQ(std::memcmp(&expected, &ts, sizeof ts), 0);
}

TEST(SettingsRecordsTest, TSTargetDefaults)
{
    TSTarget target;
    Dirty(target);
    Initialize(target);
    ExpectTargetDefaults(target);
}

TEST(SettingsRecordsTest, GPSOptionsStartWithEmptyLists)
{
    GPSOptions options;
    Dirty(options);
    Initialize(options);
    EXPECT_EQ(options.m_internal_radios[0], INTERNAL_RADIO_END);
    EXPECT_EQ(options.m_internal_radios2[0], INTERNAL_RADIO_END);
    EXPECT_EQ(options.m_rtk_types[0], RTK_TYPE_END);
    EXPECT_EQ(options.m_internal_radios[1], 0);
    EXPECT_TRUE(options.m_supports_gps);
    EXPECT_FALSE(options.m_supports_glonass);
    EXPECT_EQ(options.m_pos_rates, 15);
    EXPECT_EQ(options.m_heading, 1);
    EXPECT_TRUE(options.m_elv_mask_settable);
    EXPECT_EQ(options.m_audio_types, 1);
    EXPECT_EQ(options.m_log_rates, 0x7C0);
    EXPECT_EQ(options.m_nmea_msgs, 7);
    EXPECT_EQ(options.m_nmea_output_rates, 3);
    EXPECT_EQ(options.m_rtk_output_rates, 3);
    EXPECT_TRUE(options.m_supports_user_defined_commands);
    EXPECT_FALSE(options.m_supports_tilt);
    EXPECT_EQ(options.m_baud_rates, 0);
}

TEST(SettingsRecordsTest, ZeroedRecords)
{
    TSOptions ts;
    Dirty(ts);
    Initialize(ts);
    EXPECT_TRUE(AllBytes(ts, 0));
    PortOptions port;
    Dirty(port);
    Initialize(port);
    EXPECT_TRUE(AllBytes(port, 0));
    LBandInfo lband;
    Dirty(lband);
    Initialize(lband);
    EXPECT_TRUE(AllBytes(lband, 0));
    OmniStarStatus omni;
    Dirty(omni);
    Initialize(omni);
    EXPECT_TRUE(AllBytes(omni, 0));
}

TEST(SettingsRecordsTest, StatusRecordsStartUnreported)
{
    StarFireStatus starfire;
    Dirty(starfire);
    Initialize(starfire);
    EXPECT_EQ(starfire.m_flags1, -1);
    EXPECT_EQ(starfire.m_flags2, -1);
    EXPECT_EQ(starfire.m_flags3, -1);
    EXPECT_EQ(starfire.m_satellite, -1);
    EXPECT_EQ(starfire.m_record_count, -1);
    EXPECT_EQ(starfire.m_ebno, -1.0);
    EXPECT_EQ(starfire.m_value, 0);
    for (const char* text :
         {starfire.m_date1, starfire.m_date2, starfire.m_date3, starfire.m_coverage, starfire.m_last_date})
        EXPECT_EQ(text[0], 0);

    RadioStatusStructure radio;
    Dirty(radio);
    Initialize(radio);
    EXPECT_EQ(radio.m_status, -1);
    EXPECT_STREQ(radio.m_text, "");

    UserDefinedDatum datum;
    Dirty(datum);
    Initialize(datum);
    EXPECT_STREQ(datum.m_name, "WGS84");
    EXPECT_EQ(datum.m_reserved[0], 0.0);
    EXPECT_EQ(datum.m_reserved[1], 0.0);
    EXPECT_EQ(datum.m_epoch, 2000.0);
    for (double value : {datum.m_dx, datum.m_dy, datum.m_dz, datum.m_rx, datum.m_ry, datum.m_rz,
                         datum.m_scale, datum.m_dx_rate, datum.m_dy_rate, datum.m_dz_rate, datum.m_rx_rate,
                         datum.m_ry_rate, datum.m_rz_rate, datum.m_scale_rate})
        EXPECT_EQ(value, 0.0);
}

TEST(SettingsRecordsTest, OffsetsAndTypedValues)
{
    INSSettings ins;
    Dirty(ins);
    InitializeINSSettings(ins);
    for (double value : {ins.m_antenna1_x, ins.m_antenna1_y, ins.m_antenna1_z, ins.m_antenna2_x,
                         ins.m_antenna2_y, ins.m_antenna2_z})
        EXPECT_EQ(value, 0.0);
    EXPECT_EQ(ins.m_std_dev, 0.02);

    TypedElevation elevation;
    Dirty(elevation);
    InitializeTypedElevation(elevation);
    EXPECT_EQ(elevation.value, 0.0);
    EXPECT_EQ(elevation.type, 0x40001);

    TypedVector vector;
    Dirty(vector);
    InitializeTypedVector(vector);
    EXPECT_EQ(vector.x, 0.0);
    EXPECT_EQ(vector.y, 0.0);
    EXPECT_EQ(vector.z, 0.0);
    EXPECT_EQ(vector.type, 0x40001);
}
