// SerialPortList: the serial devices of this machine, for the port lists of
// the set-up screens.
//
// The kernel lists every tty in /sys/class/tty; the serial ones are the
// on-board UARTs (ttyS*, listed only when the kernel found a UART behind them,
// that is when their "type" is not 0), USB serial adapters (ttyUSB*), USB
// modems and receivers of the communication class (ttyACM*) and bound
// Bluetooth serial links (rfcomm*). A device is listed only when its node
// exists in /dev.
//
// Friendly names come from what the system knows of the device: the USB
// device's manufacturer and product strings for USB devices, "Bluetooth" for
// Bluetooth links, nothing for on-board UARTs.
#pragma once

#include <string>
#include <vector>

struct SerialDeviceInfo
{
    std::string path;          // "/dev/ttyUSB0"
    std::string friendly_name; // "FTDI FT232R USB UART"; may be empty
    bool bluetooth = false;
};

// The devices in order: ttyS, ttyUSB, ttyACM, rfcomm, each by number.
std::vector<SerialDeviceInfo> ListSerialDevices(const std::string& sys_class_tty, const std::string& dev);
// The same in the folders in use: /sys/class/tty and /dev unless replaced.
std::vector<SerialDeviceInfo> ListSerialDevices();
// Replaces the folders that ListSerialDevices() reads (tests build their own
// trees); empty texts put the system's folders back.
void SetSerialDeviceFolders(const std::string& sys_class_tty, const std::string& dev);
