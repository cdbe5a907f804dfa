#pragma once
// The port option enumerations (category, port name, baud rate, data bits,
// stop bits, parity, flow control) with their display and settings texts.
//
// Each enumeration has a list getter (display list for ui true, settings list
// for ui false), Get<Enumeration>UIString / Get<Enumeration>INIString (empty
// text for a value without an entry) and Get<Enumeration>FromString (case-blind
// whole-text match, lowest value first; the enumeration's default when nothing
// matches). Port names add three encodings on top of their list entries:
// numbered COM ports (bit 31 plus the number in the low 8 bits), CAN ports with
// a channel (a CAN bit plus the channel in the low 8 bits) and Network CAN.

#include <cstdint>
#include <devcore/OptionTextStore.h>

enum PortCategory : int32_t
{
    PORT_CATEGORY_SERIAL = 1,
    PORT_CATEGORY_BLUETOOTH = 2,
    PORT_CATEGORY_USB = 4,
    PORT_CATEGORY_SOCKET = 8,
    PORT_CATEGORY_FILE = 16,
    PORT_CATEGORY_CAN = 32,
    PORT_CATEGORY_DIGITAL_IO = 64,
    PORT_CATEGORY_INTERNAL = 128,
    PORT_CATEGORY_RADIO = 256,
    PORT_CATEGORY_RADIO_BLUETOOTH = 512,
    PORT_CATEGORY_RC_ONLY_BLUETOOTH = 1024,
    PORT_CATEGORY_RC_ONLY_CABLE = 2048,
    PORT_CATEGORY_Y_CABLE = 4096,
    PORT_CATEGORY_DO_NOTHING = 8192,
    PORT_CATEGORY_VIRTUAL_COM = 16384,
    PORT_CATEGORY_CALLBACK = 32768,
    PORT_CATEGORY_NOT_SET = 0x40000000
};

enum PortNames : int32_t
{
    PORT_NONE = 0,
    PORT_COM1 = 1,
    PORT_COM2 = 2,
    PORT_COM3 = 4,
    PORT_COM4 = 8,
    PORT_COM5 = 16,
    PORT_COM6 = 32,
    PORT_COM7 = 64,
    PORT_COM8 = 128,
    PORT_COM9 = 256,
    PORT_A = 512,
    PORT_B = 1024,
    PORT_C = 2048,
    PORT_D = 4096,
    PORT_E = 8192,
    PORT_F = 16384,
    PORT_INTERNAL = 0x8000,
    PORT_BLUETOOTH = 0x10000,
    PORT_USB = 0x20000,
    PORT_CLIPON = 0x40000,
    PORT_1_SERIAL = 0x80000,
    PORT_H = 0x100000,
    PORT_3_BLUETOOTH = 0x200000,
    PORT_DIGITAL_IO = 0x400000,
    PORT_CAN_232 = 0x800000,
    PORT_BUILTIN_CAN = 0x1000000,
    PORT_NETWORK_CAN = 0x1000058,
    PORT_PEAK_CAN = 0x2000000,
    PORT_IXXAT_CAN = 0x4000000,
    PORT_DATA = 0x8000000,
    PORT_XCOM2 = 0x10000000,
    PORT_XCOM3 = 0x20000000,
    // Numbered COM port: this bit plus the port number in the low 8 bits.
    PORT_COM_NUMBERED = static_cast<int32_t>(0x80000000u)
};

enum BaudRate : int32_t
{
    BAUD_300 = 1,
    BAUD_600 = 2,
    BAUD_1200 = 4,
    BAUD_2400 = 8,
    BAUD_4800 = 16,
    BAUD_7600 = 32,
    BAUD_9600 = 64,
    BAUD_19200 = 128,
    BAUD_38400 = 256,
    BAUD_57600 = 512,
    BAUD_115200 = 1024,
    BAUD_230400 = 2048,
    BAUD_150 = 4096,
    BAUD_8000 = 8192,
    BAUD_16000 = 16384,
    BAUD_460800 = 32768,
    BAUD_14400 = 65536,
    BAUD_28800 = 131072
};

enum DataBits : int32_t
{
    DATA_BITS_7 = 1,
    DATA_BITS_8 = 2
};

enum StopBits : int32_t
{
    STOP_BITS_1 = 1,
    STOP_BITS_2 = 2,
    STOP_BITS_1_5 = 4
};

enum Parities : int32_t
{
    PARITY_NONE = 1,
    PARITY_EVEN = 2,
    PARITY_ODD = 4,
    PARITY_MARK = 8,
    PARITY_SPACE = 16
};

enum FlowControl : int32_t
{
    FLOW_CONTROL_NONE = 1,
    FLOW_CONTROL_XON_XOFF = 2,
    FLOW_CONTROL_RTS_CTS = 4,
    FLOW_CONTROL_DSR_DTR = 8
};

OptionStringMap& GetPortCategoryStringMap(bool ui);
String GetPortCategoryUIString(PortCategory value);
String GetPortCategoryINIString(PortCategory value);
PortCategory GetPortCategoryFromString(const String& text, bool ui);
// True for the three Bluetooth categories (2, 512, 1024).
bool IsBluetooth(PortCategory category);

OptionStringMap& GetPortNamesStringMap(bool ui);
String GetPortNamesUIString(PortNames value);
String GetPortNamesINIString(PortNames value);
PortNames GetPortNamesFromString(const String& text, bool ui);

OptionStringMap& GetBaudRateStringMap(bool ui);
String GetBaudRateUIString(BaudRate value);
String GetBaudRateINIString(BaudRate value);
BaudRate GetBaudRateFromString(const String& text, bool ui);

OptionStringMap& GetDataBitsStringMap(bool ui);
String GetDataBitsUIString(DataBits value);
String GetDataBitsINIString(DataBits value);
DataBits GetDataBitsFromString(const String& text, bool ui);

OptionStringMap& GetStopBitsStringMap(bool ui);
String GetStopBitsUIString(StopBits value);
String GetStopUIString(StopBits value);
String GetStopBitsINIString(StopBits value);
StopBits GetStopBitsFromString(const String& text, bool ui);

OptionStringMap& GetParitiesStringMap(bool ui);
String GetParitiesUIString(Parities value);
String GetParitiesINIString(Parities value);
Parities GetParitiesFromString(const String& text, bool ui);

OptionStringMap& GetFlowControlStringMap(bool ui);
String GetFlowControlUIString(FlowControl value);
String GetFlowControlINIString(FlowControl value);
FlowControl GetFlowControlFromString(const String& text, bool ui);
