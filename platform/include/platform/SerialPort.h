// A serial port over POSIX termios.
//
// Ports are opened by the names the program uses ("COM1:", "COM3") or by a
// device path. A "COMn" name maps to /dev/ttyS(n-1) unless a mapping was
// registered for it with MapPortName. Reads and writes follow the usual
// serial time-out model: a total time-out of multiplier x bytes + constant
// milliseconds, and for reads an interval time-out between two bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class SerialParity
{
    None,
    Odd,
    Even,
    Mark,
    Space
};
enum class SerialStopBits
{
    One,
    OnePointFive,
    Two
};

// Line settings of a port. OnePointFive stop bits are sent as two (termios
// knows only one or two).
struct SerialSettings
{
    uint32_t baudRate = 9600;
    uint8_t dataBits = 8; // 5 to 8
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;
    bool parityCheck = false; // check the parity of received bytes
    bool rtsCtsFlow = false;  // hardware handshake
    bool xonXoffOut = false;  // stop sending on XOFF from the peer
    bool xonXoffIn = false;   // send XOFF/XON as the input fills and drains
    bool dtr = true;          // DTR line raised while open
    bool rts = true;          // RTS line raised while open (without handshake)
};

// Time-outs in milliseconds; 0 means "not used". A read with
// readIntervalTimeout = kReadReturnAtOnce and both read totals 0 returns at
// once with the bytes already received.
struct SerialTimeouts
{
    static constexpr uint32_t kReadReturnAtOnce = 0xFFFFFFFFu;
    uint32_t readIntervalTimeout = 0;
    uint32_t readTotalTimeoutMultiplier = 0;
    uint32_t readTotalTimeoutConstant = 0;
    uint32_t writeTotalTimeoutMultiplier = 0;
    uint32_t writeTotalTimeoutConstant = 0;
};

class SerialPort
{
public:
    enum class Access
    {
        Read,
        Write,
        ReadWrite
    };

    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Registers the device that a port name stands for ("COM3" and "COM3:"
    // are the same name); an empty path removes the mapping.
    static void MapPortName(const std::string& name, const std::string& devicePath);
    // The device path for a port name or path.
    static std::string DevicePath(const std::string& name);

    // Opens an existing device for exclusive use; the line settings are left
    // as they are. False with LastError() set on failure.
    bool Open(const std::string& name, Access access = Access::ReadWrite);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Name() const { return m_name; }

    bool GetSettings(SerialSettings& settings);
    bool SetSettings(const SerialSettings& settings);
    bool GetTimeouts(SerialTimeouts& timeouts) const;
    bool SetTimeouts(const SerialTimeouts& timeouts);

    // Writes the bytes within the write time-out; written receives the count
    // sent. False when not everything went out.
    bool Write(const void* data, size_t length, size_t* written = nullptr);
    // Reads up to length bytes within the read time-outs; received receives
    // the count. A time-out with fewer bytes is no failure.
    bool Read(void* data, size_t length, size_t* received);

    // Discards bytes received and not yet read, and/or bytes not yet sent.
    bool Purge(bool input, bool output);
    // Clears the error state left by a failed operation.
    void ClearError();
    // The errno of the last failed operation, 0 when none.
    int LastError() const { return m_lastError; }

private:
    bool Fail(int error);

    int m_fd = -1;
    std::string m_name;
    SerialTimeouts m_timeouts;
    int m_lastError = 0;
};
