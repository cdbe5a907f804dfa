#include <cstring>
#include <devcore/StarFireStatus.h>

void Initialize(StarFireStatus& status)
{
    // Not reported: every int -1.
    std::memset(&status, 0xFF, sizeof status);
    status.m_ebno = -1.0;
    status.m_satellite = -1;
    status.m_date1[0] = 0;
    status.m_date2[0] = 0;
    status.m_date3[0] = 0;
    status.m_coverage[0] = 0;
    status.m_value = 0;
    status.m_last_date[0] = 0;
}
