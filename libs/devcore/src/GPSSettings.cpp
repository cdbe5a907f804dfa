#include <cstring>
#include <devcore/GPSSettings.h>

namespace
{
void InitializePort(PortSettings& port, PortNames name)
{
    Initialize(port);
    port.m_port = name;
}
} // namespace

void Initialize(GPSSettings& settings)
{
    std::memset(&settings, 0, sizeof settings);
    settings.m_use_any_base = true;

    InitializePort(settings.m_rtk_port, PORT_B);
    settings.m_rtk_port.m_baud = BAUD_115200;
    InitializePort(settings.m_dc_to_rtk_device_port, PORT_NONE);
    InitializePort(settings.m_dc_to_receiver_rtk_port, PORT_NONE);
    InitializePort(settings.m_aux_port, PORT_COM2);
    settings.m_aux_port.m_baud = BAUD_115200;

    settings.rtk_network = NETWORK_NONE;
    settings.network_solution_type = 1;
    settings.m_network_type_backup_rtk = NETWORK_NONE;
    settings.m_network_type_duplicate_rtk = NETWORK_NONE;
    settings.m_network_type_bridge_rtk = NETWORK_NONE;
    settings.m_reserved_values[0] = 1.0;
    settings.m_reserved_values[1] = 1.0;
    settings.m_reserved_values[2] = 10.0;
    settings.m_reserved_values[3] = 10.0;

    settings.m_pos_rate = POS_RATE_1HZ;
    settings.m_rtk_type = RTK_RTCM_RTK;
    settings.m_elv_mask = 0.17453292519943295; // 10 degrees
    settings.m_dgps = DGPS_NONE;
    settings.m_ambiguity = AMBIGUITY_99_9;
    settings.m_select_base_type = 1;
    settings.m_rtk_calculation = RTK_CALCULATION_EXTRAPOLATE;
    settings.m_option_word1 = 4;
    settings.m_multipath = MULTIPATH_NONE;
    settings.m_dynamics = DYNAMICS_WALKING;
    settings.m_option_word2 = 4096;
    settings.m_option_word3 = 4096;
    settings.m_option_word4 = 1;

    settings.dgps_max_age = 5;
    settings.m_omnistar_kHz = 15578450; // 1557.8450 MHz
    settings.m_glonass = true;
    settings.m_use_galileo = true;
    settings.m_use_beidou = true;
    settings.m_use_gps_sats = true;

    InitializePort(settings.m_rcvr_nmea_port, PORT_NONE);
    InitializePort(settings.m_dc_nmea_port, PORT_NONE);
    settings.m_dc_nmea_virtual_port_num = -1;

    settings.m_rtk_output_rate = 1;
    settings.m_rcvr_source_datum = SOURCE_DATUM_NONE;
    settings.m_sfopt = 4;
    settings.m_ruviv_bases = 1;
    settings.m_starfire_rapid_recovery = true;
    settings.m_starfire_rapid_recovery_fom_val = 15.0;
    settings.m_audio_mode = 1;
    settings.m_option_word5 = 9;
}
