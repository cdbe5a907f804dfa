#include <cstring>
#include <devcore/SatOnOffStatus.h>

void Initialize(SatOnOffStatus& status)
{
    std::memset(&status, 0, sizeof status);
    status.m_gps_mask = 0xFFFFFFFFu;
    status.m_glonass_mask = 0xFFFFFFFFu;
    status.m_glonass_base = 37;
    status.m_galileo_mask = 0xFFFFFFFFu;
    status.m_galileo_base = 70;
    status.m_other_mask = 0xFFFFFFFFu;
    status.m_other_base = 119;
    status.m_beidou_mask = 0xFFFFFFFFu;
    status.m_beidou_base = 160;
    status.m_qzss_mask = 0;
    status.m_qzss_base = 192;
}
