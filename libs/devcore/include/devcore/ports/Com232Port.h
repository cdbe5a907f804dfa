#pragma once
// The serial (COM) port: every cable link to an instrument, and every link
// the system presents as a numbered COM port (virtual serial ports of
// Bluetooth stacks, internal receivers and radios).
//
// The line parameters are held twice: as the numbers and texts below, which
// ChangeSettings writes to the device, and as the bit-encoded fields of the
// port's PortSettings record, which the rest of the system reads.
//
// Time-out model: each single device read is bounded (at most 1000 ms plus
// 1 ms per byte) so that a cancel through the status report is seen at least
// once a second; longer waits are repeated reads. Open applies a send
// time-out of 200 ms plus 10 ms per byte and a read time-out of 1000 ms plus
// 1 ms per byte.
//
// Threads: Open, Close, Receive, ReceiveUntilTimeout, Send, ClearRcvr and the
// SetSettings forms hold the port lock. WaitForReadEvent holds none, so that
// a reader thread can block in it while others send; AbortReadEvent from
// another thread (or Close) ends the wait.

#include <atomic>
#include <cstdint>
#include <devcore/ports/Port.h>
#include <platform/SerialDevice.h>

class Com232Port : public Port
{
public:
    // Closed, 57600 baud, 8 data bits, no parity, 1 stop bit, no flow
    // control, DTR and RTS on.
    Com232Port();
    ~Com232Port() override;

    // Adopts a device descriptor opened by someone else (passed as a
    // pointer-sized value); Open then uses it and Close leaves it open.
    void SetHandle(void* handle);

    ErrorID WaitForReadEvent() override;
    void AbortReadEvent() override;
    ErrorID Open(StatusReport* report) override;
    ErrorID Close() override;
    ErrorID SetSettings(const PortSettings& settings) override;
    // "port,baud,parity,data bits,stop bits[,flow control]"; the port is a
    // number, "COM n" or a device name. 40 for fewer than five fields, and
    // then nothing changes.
    ErrorID SetSettings(const String& settings) override;
    bool IsOpen() const override;
    // Reads exactly count bytes within the time-out (0: one read of what is
    // waiting). 26 for a short read, 41 for none, unless the read time-out
    // in force is 0.
    ErrorID Receive(void* buffer, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first, unsigned long gap,
                                StatusReport* report) override;
    int PeekReceiveBuffer() override;
    ErrorID BreakXmit(unsigned long duration) override;
    ErrorID ClearErrs() override;
    ErrorID ClearXmit() override;
    ErrorID ClearRcvr() override;
    ErrorID Flush() override;
    ErrorID GetReceiveTimeout(unsigned long& timeout) const override;
    ErrorID GetSendTimeout(unsigned long& timeout) const override;
    // total 0xFFFFFFFE, or the total already applied, changes nothing;
    // 0 makes a read return at once; 0xFFFFFFFF waits up to 30 s.
    ErrorID SetReceiveTimeout(unsigned long total, unsigned long interval, unsigned long multiplier) override;
    // total 0xFFFFFFFE changes nothing; 0xFFFFFFFF means no write time-out.
    ErrorID SetSendTimeout(unsigned long total, unsigned long multiplier) override;
    ErrorID GetBaud(unsigned long& baud) override;
    // 110 to 256000 bits per second; 10 outside and nothing changes.
    ErrorID SetBaud(unsigned long baud) override;
    bool CheckDSR() const override;
    bool CheckCTS() const override;
    ErrorID SetDTRState(bool on) override;

    virtual ErrorID SetSettings(int port, int baud, Parities parity, int data_bits, StopBits stop_bits,
                                FlowControl flow_control);
    virtual bool CheckDTR() const;
    virtual bool CheckRTS() const;
    virtual ErrorID SetRTSState(bool on);
    // Writes the line parameters to the device.
    virtual ErrorID ChangeSettings();
    virtual ErrorID SetQueueSizes(unsigned long input, unsigned long output);
    virtual void AssignParityStopFlow(Parities parity, StopBits stop_bits, FlowControl flow_control);
    // Brings the record's bit-encoded fields in line with the members.
    virtual void SetPortSettingsFromOtherSettings();
    // Whether ClearRcvr may purge the device; without it the input is read
    // away instead.
    virtual bool IsPurgeCommSupported() const;
    // The local name becomes "COM<n>".
    virtual void SetLocalName(int n);

protected:
    explicit Com232Port(const String& name);

    // The device; closed when not open.
    mutable SerialDevice m_handle;
    uint32_t m_baud;
    int32_t m_data_bits;
    String m_parity;
    String m_stop_bits;
    String m_flow_control;
    bool m_is_set_handle;
    uint32_t m_dtr_control;
    uint32_t m_rts_control;
    // The total read time-out last applied; all bits set when none is.
    std::atomic<uint32_t> m_receive_timeout;

    // A port comment formatted as printf does, written only while the debug
    // log is on for the port's filter.
    void Comment(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    String DeviceName() const;
};

// Ignores Close: the device stays open for the life of the object. A failed
// send closes and reopens the device once and sends again.
class AlwaysOpenCOMPort : public Com232Port
{
public:
    AlwaysOpenCOMPort();
    ~AlwaysOpenCOMPort() override;
    ErrorID Open(StatusReport* report) override;
    ErrorID Close() override;
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report) override;
};

// A virtual COM port, possibly of a Bluetooth stack; a Bluetooth one is never
// purged.
class VirtualCOMPort : public Com232Port
{
public:
    explicit VirtualCOMPort(bool bluetooth);
    ~VirtualCOMPort() override;
    bool IsBluetooth() const override;
    bool IsPurgeCommSupported() const override;

private:
    bool m_bluetooth;
};

// The receiver's port that is never purged.
class LeicaRX1250GPSPort : public Com232Port
{
public:
    LeicaRX1250GPSPort();
    ~LeicaRX1250GPSPort() override;
    bool IsPurgeCommSupported() const override;
};

// A new serial port with default settings, not open; null when memory runs out.
IPort* NewCom232Port();
// Releases the port and clears the pointer.
void DeleteIPort(IPort*& port);
