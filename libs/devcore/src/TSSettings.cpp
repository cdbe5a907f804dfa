#include <cstring>
#include <devcore/TSSettings.h>

void Initialize(TSSettings& settings)
{
    std::memset(&settings, 0, sizeof settings);
    Initialize(settings.m_fs_target);
    Initialize(settings.m_bs_target);
    Initialize(settings.m_dc_nmea_port);
    settings.m_dc_nmea_port.m_port = PORT_NONE;
    settings.m_dc_nmea_virtual_port_num = -1;
}
