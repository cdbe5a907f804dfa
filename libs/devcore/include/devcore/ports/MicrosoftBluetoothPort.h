#pragma once
// The port that reaches a Bluetooth device through the machine's own
// Bluetooth stack: an RFCOMM stream socket connected to the device's
// serial-port service (service class 0x1101), with the RFCOMM channel taken
// from the device's service discovery (SDP) answer, as the Bluetooth Serial
// Port Profile describes. Its settings name the device by address, PIN and
// name ("name|n" picks the n-th serial-port record of the device).
//
// Received bytes pass through a 4096-byte queue: a socket read takes what
// the socket holds, the caller gets what it asked for and the rest waits for
// the next read. Every wait inside Receive and ReceiveUntilTimeout is cut
// into slices of at most one second, so a cancel is seen within a second.
//
// The PIN goes to the stack only; it is never written to the debug log or
// the port log.
//
// MicrosoftBluetoothRTKPort is the same port on a correction link: when
// nothing has arrived for 5 seconds it hands its reader a GGA sentence built
// from the receiver's last position, so that a caster that waits for the
// rover's position gets one.
//
// Threads: Open, Close, Send, Receive, ReceiveUntilTimeout, ClearRcvr and
// NoQueue hold the port lock. WaitForReadEvent and PeekReceiveBuffer hold
// none and are called from the one reading thread; AbortReadEvent from any
// thread ends a WaitForReadEvent by closing the port.

#include <atomic>
#include <basekit/CircularQueue.h>
#include <basekit/StringList.h>
#include <cstdint>
#include <devcore/RawPoint.h>
#include <devcore/ports/BluetoothList.h>
#include <devcore/ports/Port.h>
#include <vector>

class GPSDriver;

enum MSBTError
{
    MSBT_OK = 0,
    MSBT_ERR_INIT_WINSOCK = 1,
    MSBT_ERR_SOCKET_INVALID = 2,
    MSBT_ERR_UNABLE_TO_CONNECT = 3,
    MSBT_ERR_NO_DEVICES_FOUND = 4,
};

// The invalid socket handle.
constexpr unsigned int MSBT_INVALID_SOCKET = 0xFFFFFFFFu;

// Device inquiry: the named devices in reach (commas in names become blanks;
// devices without a name are left out). MSBT_ERR_NO_DEVICES_FOUND when none.
MSBTError SearchForMSBTDevices(std::vector<BluetoothDevice>& devices, StatusReport* report,
                               int& socket_error);
// Appends "1", "2" ... for each serial-port record of the device; the count.
int FindServiceNames(uint64_t address, StringList& names);
// Connects an RFCOMM socket to the device's serial-port service; instance
// picks the record ("" or not a number from 1: the first that names a
// channel). The caller has started the stack.
MSBTError OpenMSBluetoothSocket(unsigned int& socket, uint64_t address, const char* pin, const char* instance,
                                int& socket_error, StatusReport* report);
// Closes the socket and waits 500 ms; true at once for an invalid socket.
bool CloseMSBluetoothSocket(unsigned int& socket, int& socket_error);

class MicrosoftBluetoothPort : public Port
{
public:
    static constexpr unsigned kQueueSize = 4096;

    MicrosoftBluetoothPort();
    ~MicrosoftBluetoothPort() override;

    ErrorID WaitForReadEvent() override;
    void AbortReadEvent() override;
    ErrorID Open(StatusReport* report) override;
    ErrorID Close() override;
    ErrorID SetSettings(const PortSettings& settings) override;
    // "address~PIN|name"; the parser's result.
    ErrorID SetSettings(const String& settings) override;
    bool IsOpen() const override;
    // Opens when closed, then runs the link test up to twice.
    ErrorID EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report) override;
    ErrorID Receive(void* buffer, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first, unsigned long gap,
                                StatusReport* report) override;
    // Queued bytes (after taking what the socket holds); without the queue
    // 1 or 0 for readable or not; -1 when closed.
    int PeekReceiveBuffer() override;
    // Reconnects.
    ErrorID ClearErrs() override;
    ErrorID ClearXmit() override;
    ErrorID ClearRcvr() override;
    ErrorID Flush() override;
    ErrorID GetReceiveTimeout(unsigned long& timeout) const override;
    ErrorID GetSendTimeout(unsigned long& timeout) const override;
    ErrorID SetReceiveTimeout(unsigned long total, unsigned long interval, unsigned long multiplier) override;
    ErrorID SetSendTimeout(unsigned long total, unsigned long multiplier) override;
    // True when the stack reports a radio (status 2 to 5).
    bool IsHardwareAvailable() const override;
    bool IsBluetooth() const override;
    // Replaces the list's devices by those in reach; 20 without a list.
    ErrorID SearchForDevices(BluetoothList* list, StatusReport* report) override;
    // Drops the queue for good: reads go straight to the socket.
    void NoQueue() override;

    virtual ErrorID ChangeSettings();
    virtual ErrorID SetQueueSizes(unsigned long input, unsigned long output);
    // Starts the stack's socket services for this port once; 260 on failure.
    virtual ErrorID GuaranteeWSAStarted();
    virtual void PerformWSACleanupIfNeeded();

protected:
    // A debug comment formatted as printf does, under the port's filter.
    void Comment(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Whether the debug log takes raw port data.
    bool RawLogging() const;

private:
    ErrorID AddMSBTError(MSBTError error, int socket_error);
    void RebuildLocalName();
    int recvtimeout(unsigned int socket, char* destination, int count, int timeout_ms);
    int noqueue_recvtimeout(unsigned int socket, char* destination, int count, int timeout_ms);
    int ReadAndFillQueue(unsigned int socket, char* destination, int wanted, int timeout_ms);

    std::atomic<unsigned int> m_socket;
    unsigned char m_queue_storage[kQueueSize];
    unsigned char* m_receive_buffer;
    CircularQueue* m_queue;
    bool m_wsa_started;
    // The stack's error of the last failed socket call.
    int m_last_socket_error;
};

class MicrosoftBluetoothRTKPort : public MicrosoftBluetoothPort
{
public:
    MicrosoftBluetoothRTKPort(GPSDriver* driver, bool generate);
    ~MicrosoftBluetoothRTKPort() override;

    // What the link brings, else a GGA sentence of the last position once
    // 5 s have passed since the last one; 46 when there is nothing.
    ErrorID Receive(void* buffer, unsigned int count, unsigned long timeout, StatusReport* report) override;
    int PeekReceiveBuffer() override;

private:
    MicrosoftBluetoothRTKPort();

    GPSDriver* m_driver;
    GPSRawPoint m_last_raw;
    bool m_generate;
    uint32_t m_last_time;
    uint32_t m_interval;
};
