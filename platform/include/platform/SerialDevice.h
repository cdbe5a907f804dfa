// A serial device over POSIX termios for instrument links: line settings as
// one control block, the read and write time-out model of SerialPort, input
// and output purging, the modem lines (DTR, RTS, CTS, DSR), line breaks, and
// a wait for input that another thread can abort.
//
// Names are mapped to devices as SerialPort maps them (SerialPort::MapPortName,
// "COMn" otherwise /dev/ttyS(n-1)); the hand-held's "$device\COM12:" form and a
// trailing ":" are accepted. Any rate the driver takes is set (standard rates
// and others alike, through the kernel's arbitrary-rate interface).
//
// Threads: Read, Write, Open and Close are serialised by the caller. The
// other operations may run on other threads at the same time; WaitForInput is
// meant for a reader thread, and Close first wakes such a waiter and waits
// until it has left.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <platform/SerialPort.h>
#include <string>

// How a modem output line is driven.
enum class SerialLineControl : uint8_t
{
    Off = 0,
    On = 1,
    // Driven by the handshake (RTS only: RTS/CTS flow control).
    Handshake = 2
};

// The line settings of a device.
struct SerialControlBlock
{
    uint32_t baudRate = 9600;
    uint8_t byteSize = 8; // 5 to 8
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One; // 1.5 is sent as 2
    bool parityCheck = false;                      // check the parity of received bytes
    bool outxCtsFlow = false;                      // send only while CTS is raised
    // Send only while DSR is raised. termios has no DSR handshake: the flag
    // is kept but the line is not watched.
    bool outxDsrFlow = false;
    bool outX = false; // stop sending on XOFF from the peer
    bool inX = false;  // send XOFF/XON as the input fills and drains
    SerialLineControl dtrControl = SerialLineControl::On;
    SerialLineControl rtsControl = SerialLineControl::On;
};

class SerialDevice
{
public:
    enum class WaitResult
    {
        Input,   // bytes are waiting
        Aborted, // AbortWait was called
        Failed   // no device, or the line hung up or failed
    };

    SerialDevice();
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    // The device path for a port name, a "$device\" name or a path.
    static std::string DevicePath(const std::string& name);

    // Opens an existing device for exclusive use in raw mode. False with
    // LastError() set on failure.
    bool Open(const std::string& name);
    // Uses a descriptor opened by someone else (switched to non-blocking
    // mode, as every descriptor here); Close leaves it open.
    bool Attach(int descriptor);
    void Close();
    bool IsOpen() const { return m_fd.load() >= 0; }
    bool IsAttached() const { return m_attached; }
    // The descriptor, -1 when closed.
    int Handle() const { return m_fd.load(); }

    bool GetControlBlock(SerialControlBlock& block);
    bool SetControlBlock(const SerialControlBlock& block);
    bool GetTimeouts(SerialTimeouts& timeouts) const;
    bool SetTimeouts(const SerialTimeouts& timeouts);

    // Reads up to length bytes within the read time-outs; a time-out with
    // fewer bytes is no failure. Fails when the line hung up before any byte.
    bool Read(void* data, size_t length, size_t* received);
    // Writes within the write time-out; a time-out with fewer bytes written
    // is no failure (written tells). Fails on a line error.
    bool Write(const void* data, size_t length, size_t* written);

    // Discards bytes received and not read, and/or bytes not yet sent.
    bool Purge(bool input, bool output);
    // Clears the line's error state; queued receives the bytes waiting.
    bool ClearError(size_t* queued);
    // Waits until everything written has left the device.
    bool Drain();
    // The kernel sizes its queues itself: accepted on an open device.
    bool SetQueueSizes(size_t input, size_t output);

    bool GetModemStatus(bool& cts, bool& dsr);
    bool SetDTR(bool on);
    bool SetRTS(bool on);
    bool SetBreak(bool on);

    // Blocks until bytes are waiting, the line fails or AbortWait is called.
    // An abort given while nobody waits ends the next wait, so that a reader
    // thread that is about to wait is never missed.
    WaitResult WaitForInput();
    void AbortWait();

    // The errno of the last failed operation, 0 when none.
    int LastError() const { return m_lastError; }

private:
    bool Fail(int error);
    bool ApplyLines(SerialLineControl dtr, SerialLineControl rts, bool handshake);
    void DrainAbortPipe();

    std::atomic<int> m_fd{-1};
    bool m_attached = false;
    SerialTimeouts m_timeouts;
    // The output lines as last set; pseudo-terminals cannot report them.
    SerialLineControl m_dtr = SerialLineControl::On;
    SerialLineControl m_rts = SerialLineControl::On;
    bool m_dsrFlow = false;
    std::atomic<int> m_lastError{0};

    // Guards the descriptor's life against the queries and the waiter.
    mutable std::mutex m_state;
    std::condition_variable m_waiterLeft;
    int m_waiters = 0;
    int m_abortPipe[2] = {-1, -1};
};
