#include <basekit/BufferSearch.h>
#include <cstring>
#include <devcore/UserDefinedDatum.h>

void Initialize(UserDefinedDatum& datum)
{
    std::memset(&datum, 0xFF, sizeof datum);
    safe_strcpy(datum.m_name, "WGS84", sizeof datum.m_name);
    datum.m_reserved[0] = 0.0;
    datum.m_reserved[1] = 0.0;
    datum.m_epoch = 2000.0;
    double* parameters[] = {&datum.m_dx,      &datum.m_dy,        &datum.m_dz,      &datum.m_rx,
                            &datum.m_ry,      &datum.m_rz,        &datum.m_scale,   &datum.m_dx_rate,
                            &datum.m_dy_rate, &datum.m_dz_rate,   &datum.m_rx_rate, &datum.m_ry_rate,
                            &datum.m_rz_rate, &datum.m_scale_rate};
    for (double* p : parameters)
        *p = 0.0;
}
