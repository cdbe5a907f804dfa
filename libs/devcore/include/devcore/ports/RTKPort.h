#pragma once
// Ports that let a GNSS driver take part in an RTK correction relay as if it
// were a port.
//
// RTKPort: the receiver side of a rover's relay. Bytes sent to it go to the
// receiver through the driver (GPSDriver::SendRTKToRover); reading from it
// yields, at most once per GGA interval (5 s), an NMEA 0183 GGA sentence of
// the receiver's current position, which a correction source that needs the
// rover's position (a network caster, a radio modem) receives in return.
// When the receiver has no valid position the last valid one is repeated.
//
// RTKFromBasePort: a base receiver's driver writes the corrections it
// produces into it (Send) and a base server takes them out (Receive). It is
// a byte queue with an age limit: corrections older than 2 s when new ones
// arrive are dropped rather than delivered late. It registers itself with its
// driver (CMD_ASSIGN_RTK_FROM_BASE_PORT) for its whole life.
//
// RTKPortConnectorThread: the relay between the data collector's port to
// the RTK device (first port) and the receiver-side port (second port); while
// the relay is paused the driver talks straight to the RTK device.
//
// Both ports are usable from construction (no device to open). Open clears
// the aborted state and AbortReadEvent sets it, which also makes IsOpen
// false, so a connector's reader leaves its wait; a later Open resumes.
// Receive answers 46 (not recorded) when there is nothing to read now.

#include <atomic>
#include <cstdint>
#include <devcore/RawPoint.h>
#include <devcore/ports/CEPortConnectorThread.h>
#include <devcore/ports/Port.h>
#include <devcore/protocols/BinaryBuffer.h>

class GPSDriver;
class LibraryDriverThread;

class RTKPort : public Port
{
public:
    // send_gga: whether reading yields GGA sentences. Neither the thread
    // (stored only) nor the driver is owned; either may be null.
    RTKPort(LibraryDriverThread* thread, GPSDriver* driver, bool send_gga);
    ~RTKPort() override;

    // 46 at once when aborted; with GGA off, 46 after 200 ms; otherwise 0
    // once the GGA interval has passed since the last sentence (or at once
    // when aborted meanwhile).
    ErrorID WaitForReadEvent() override;
    void AbortReadEvent() override;
    // Clears the aborted state; 0.
    ErrorID Open(StatusReport* report) override;
    // Send and read counts 0; 0.
    ErrorID Close() override;
    ErrorID SetSettings(const PortSettings& settings) override;
    ErrorID SetSettings(const String& settings) override;
    // A driver is set and the port is not aborted.
    bool IsOpen() const override;
    // One GGA sentence when the interval has passed, else 46. The buffer
    // must hold at least 256 bytes; a smaller one gives 235 and no bytes.
    ErrorID Receive(void* buffer, unsigned int size, unsigned long timeout, StatusReport* report) override;
    // Hands the bytes to the receiver: 6 (not recorded, bytes dropped) when
    // the receiver's own port is closed, 8 when they were not delivered.
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID ReceiveUntilTimeout(void* buffer, unsigned int size, unsigned long first, unsigned long gap,
                                StatusReport* report) override;
    // 1 when a sentence is due, else 0.
    int PeekReceiveBuffer() override;
    ErrorID ClearErrs() override;
    ErrorID ClearXmit() override;
    ErrorID ClearRcvr() override;
    ErrorID Flush() override;
    ErrorID GetReceiveTimeout(unsigned long& timeout) const override;
    ErrorID GetSendTimeout(unsigned long& timeout) const override;
    ErrorID SetReceiveTimeout(unsigned long total, unsigned long interval, unsigned long multiplier) override;
    ErrorID SetSendTimeout(unsigned long total, unsigned long multiplier) override;

protected:
    // Whether a GGA sentence is due now.
    bool GGADue() const;

    LibraryDriverThread* m_thread;
    GPSDriver* m_driver;
    GPSRawPoint m_last_raw;
    bool m_send_gga;
    // Uclock of the last sentence handed out; none yet while m_gga_sent is false.
    std::atomic<uint32_t> m_last_gga;
    std::atomic<bool> m_gga_sent;
    uint32_t m_gga_interval;
    std::atomic<bool> m_aborted;

private:
    RTKPort();
};

class RTKFromBasePort : public Port
{
public:
    // Registers with the driver when one is given.
    explicit RTKFromBasePort(GPSDriver* driver);
    // Unregisters from the driver, then frees the queue.
    ~RTKFromBasePort() override;

    // Polls the queue every 200 ms until bytes are queued (0) or the port is
    // aborted (46; the aborted state is cleared).
    ErrorID WaitForReadEvent() override;
    void AbortReadEvent() override;
    // Empties the queue and clears the aborted state; 0.
    ErrorID Open(StatusReport* report) override;
    // Empties the queue; send and read counts 0; 0.
    ErrorID Close() override;
    ErrorID SetSettings(const PortSettings& settings) override;
    ErrorID SetSettings(const String& settings) override;
    bool IsOpen() const override;
    // Takes the oldest queued bytes, at most size; 46 (not recorded) when the
    // queue is empty.
    ErrorID Receive(void* buffer, unsigned int size, unsigned long timeout, StatusReport* report) override;
    // Queues the bytes, first dropping queued bytes older than 2000 ms.
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID ReceiveUntilTimeout(void* buffer, unsigned int size, unsigned long first, unsigned long gap,
                                StatusReport* report) override;
    // The number of queued bytes.
    int PeekReceiveBuffer() override;
    ErrorID ClearErrs() override;
    ErrorID ClearXmit() override;
    ErrorID ClearRcvr() override;
    ErrorID Flush() override;
    ErrorID GetReceiveTimeout(unsigned long& timeout) const override;
    ErrorID GetSendTimeout(unsigned long& timeout) const override;
    ErrorID SetReceiveTimeout(unsigned long total, unsigned long interval, unsigned long multiplier) override;
    ErrorID SetSendTimeout(unsigned long total, unsigned long multiplier) override;

protected:
    GPSDriver* m_driver;
    uint32_t m_last_send;
    std::atomic<bool> m_aborted;
    BinaryBuffer m_buffer;
    // Bytes queued, readable without the port lock.
    std::atomic<unsigned int> m_queued;
    // Age after which queued bytes are stale, milliseconds.
    uint32_t m_max_age;

private:
    RTKFromBasePort();
};

class RTKPortConnectorThread : public CEPortConnectorThread
{
public:
    // A connector of the two ports (both owned) with its debug log off.
    RTKPortConnectorThread(IPort* dc_rtk_port, IPort* gps_rtk_port);
    ~RTKPortConnectorThread() override;
    RTKPortConnectorThread(const RTKPortConnectorThread& other) = default;
    RTKPortConnectorThread& operator=(const RTKPortConnectorThread& other) = default;

    // Up to timeout / 100 attempts (at least one), 100 ms apart, to read from
    // the RTK device; 7 when nothing came, 47 without the port.
    virtual ErrorID PollPassThruData(void* buffer, unsigned int size, unsigned long timeout,
                                     unsigned int& received, StatusReport* report);
    // The RTK device port's Send; 47 without the port.
    virtual ErrorID SendPassThruData(const void* data, unsigned int count, unsigned long timeout,
                                     StatusReport* report);
    // Pauses the relay keeping the ports open and opens any closed port; 9
    // when a port is missing.
    virtual ErrorID InitPassThru(StatusReport* report);
    // Restarts the relay; 0.
    virtual ErrorID StopPassThru(StatusReport* report);

    // The data collector's port to the RTK device and the receiver-side port.
    IPort* GetDC_RTKPort() const { return m_first_port; }
    IPort* GetGPS_RTKPort() const { return m_second_port; }
};
