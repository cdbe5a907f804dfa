#pragma once
// What port choices a driver supports, as bit sets of the port option values.

#include <cstdint>

struct PortOptions
{
    int32_t m_categories;    // PortCategory bits
    int32_t m_baud_rates;    // BaudRate bits
    int32_t m_parities;      // Parities bits
    int32_t m_data_bits;     // DataBits bits
    int32_t m_stop_bits;     // StopBits bits
    int32_t m_flow_controls; // FlowControl bits
};

// Every choice cleared.
void Initialize(PortOptions& options);
