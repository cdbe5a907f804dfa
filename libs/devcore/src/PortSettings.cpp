#include <basekit/BufferSearch.h>
#include <cstring>
#include <devcore/PortSettings.h>

void Initialize(PortSettings& settings)
{
    std::memset(&settings, 0, sizeof settings);
    settings.m_category = PORT_CATEGORY_SERIAL;
    safe_strcpy(settings.m_port_class, "RS-232", sizeof settings.m_port_class);
    // COM 1 in the numbered form: the numbered-port bit and the number.
    settings.m_port = static_cast<PortNames>(static_cast<int32_t>(PORT_COM_NUMBERED) | 1);
    settings.m_baud = BAUD_9600;
    settings.m_parity = PARITY_NONE;
    settings.m_data_bits = DATA_BITS_8;
    settings.m_stop_bits = STOP_BITS_1;
    settings.m_flow_control = FLOW_CONTROL_NONE;
}
