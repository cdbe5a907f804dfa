#include <cstring>
#include <devcore/GPSOptions.h>

void Initialize(GPSOptions& options)
{
    std::memset(&options, 0, sizeof options);
    options.m_internal_radios[0] = INTERNAL_RADIO_END;
    options.m_internal_radios2[0] = INTERNAL_RADIO_END;
    options.m_supports_gps = true;
    options.m_rtk_types[0] = RTK_TYPE_END;
    options.m_pos_rates = 15; // 1, 2, 5 and 10 Hz
    options.m_heading = 1;
    options.m_elv_mask_settable = true;
    options.m_audio_types = 1;
    options.m_log_rates = 0x7C0; // 1 to 5 s
    options.m_nmea_msgs = 7;
    options.m_nmea_output_rates = 3;
    options.m_rtk_output_rates = 3;
    options.m_supports_user_defined_commands = true;
}
