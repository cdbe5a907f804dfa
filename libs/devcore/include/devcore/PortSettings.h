#pragma once
// The settings of one instrument connection, exchanged in memory between the
// driver libraries and the main program as one plain record: kind and class
// of port, which port, the serial parameters, the host of a socket port and
// the Bluetooth device. Field order and widths are part of that exchange.
//
// The Bluetooth PIN is a secret: code that logs a record masks it.

#include <cstdint>
#include <devcore/PortOptionTexts.h>

struct PortSettings
{
    PortCategory m_category;
    // Name of the port implementation; empty means that the category decides.
    char m_port_class[32];
    PortNames m_port;
    BaudRate m_baud;
    Parities m_parity;
    DataBits m_data_bits;
    StopBits m_stop_bits;
    FlowControl m_flow_control;
    // Host name or IPv4 address of a socket port.
    char m_host[128];
    uint32_t m_ip_port;
    // Name of the paired device; at most PORT_SETTINGS_BT_NAME_LENGTH - 1
    // characters are stored.
    char m_bt_name[128];
    char m_bt_pin[32];
    // Address of the device reached through a long-range Bluetooth module.
    char m_bt_address_text[64];
    bool m_bt_address_text_set;
    // The paired device's 48-bit address, first address byte most significant.
    uint64_t m_bt_address;
    // Device or file path of USB, file and other ports, and the literal port
    // name when it is not a COM name.
    char m_port_text[260];
};

// Bound (with the terminator) of the Bluetooth name copied into m_bt_name.
constexpr unsigned PORT_SETTINGS_BT_NAME_LENGTH = 64;

// Serial port COM 1, 9600 baud, no parity, 8 data bits, 1 stop bit, no flow
// control, port class "RS-232"; everything else empty or zero.
void Initialize(PortSettings& settings);
