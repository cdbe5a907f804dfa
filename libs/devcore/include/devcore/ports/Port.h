#pragma once
// The common base of every concrete port: names, the byte counters of the
// last operation, the current settings record, the port lock, the optional
// traffic log of received bytes and the debug output prefixed with the
// port's local name. It also implements the two operations every port
// shares, reading an exact number of bytes and searching for the
// instrument's baud rate with a link test, through the virtual operations
// only, so that each derived port inherits them.
//
// The traffic log ("port.log" unless named otherwise) holds the received
// bytes in arrival order. In size mode it starts with the 17 bytes
// "PORT LOG:SIZES***" and each record is framed by its length as a 16-bit
// little-endian number before and after the bytes, so the file can be
// walked forwards and backwards. Sent bytes are never logged, so nothing
// typed for the instrument (such as a Bluetooth PIN) reaches the log.

#include <atomic>
#include <basekit/CriticalSection.h>
#include <cstdint>
#include <cstdio>
#include <devcore/ports/IPort.h>
#include <devcore/ports/TrafficMasking.h>
#include <map>
#include <mutex>
#include <string>

class Port : public IPort
{
public:
    Port();
    // name is both the port name and the local name; its first 31
    // characters become the settings' port class.
    explicit Port(const String& name);
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    void Release() override;
    PortCategory GetPortCategory() override;
    String GetName() override;
    String GetLocalName() override;
    String GetRemoteName() override;
    ErrorID WaitForReadEvent() override = 0;
    void AbortReadEvent() override = 0;
    ErrorID Open(StatusReport* report) override = 0;
    ErrorID Close() override = 0;
    ErrorID SetSettings(const PortSettings& settings) override = 0;
    // Changes nothing and returns 0.
    ErrorID SetSettings(const String& settings) override;
    const PortSettings& GetCurrentSettings() override;
    bool IsOpen() const override = 0;
    // Baud-rate search: pings at the current rate, then at each rate of the
    // list, and finally asks the instrument to return to the starting rate.
    ErrorID EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report) override;
    ErrorID AcceptNewPort(IPort*& port, unsigned long timeout) override;
    ErrorID Receive(void* buffer, unsigned int count, unsigned long timeout,
                    StatusReport* report) override = 0;
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout,
                 StatusReport* report) override = 0;
    // Repeats ReceiveUntilTimeout until count bytes are in or the time-out
    // is spent; fewer bytes give 26.
    ErrorID ReceiveExact(void* buffer, unsigned int count, unsigned long timeout, unsigned long gap,
                         StatusReport* report) override;
    ErrorID ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first, unsigned long gap,
                                StatusReport* report) override = 0;
    unsigned int GetSendCount() const override;
    unsigned int GetReadCount() const override;
    void UseGlobalDebugLog(DebugFilter filter) override;
    int PeekReceiveBuffer() override;
    ErrorID BreakXmit(unsigned long duration) override;
    ErrorID ClearErrs() override = 0;
    ErrorID ClearXmit() override = 0;
    ErrorID ClearRcvr() override = 0;
    ErrorID Flush() override = 0;
    ErrorID GetReceiveTimeout(unsigned long& timeout) const override = 0;
    ErrorID GetSendTimeout(unsigned long& timeout) const override = 0;
    ErrorID SetReceiveTimeout(unsigned long total, unsigned long interval,
                              unsigned long multiplier) override = 0;
    ErrorID SetSendTimeout(unsigned long total, unsigned long multiplier) override = 0;
    ErrorID GetBaud(unsigned long& baud) override;
    ErrorID SetBaud(unsigned long baud) override;
    bool CheckDSR() const override;
    bool CheckCTS() const override;
    ErrorID SetDTRState(bool on) override;
    bool IsHardwareAvailable() const override;
    bool IsBluetooth() const override;
    ErrorID SearchForDevices(BluetoothList* list, StatusReport* report) override;
    void NoQueue() override;

    // Closes the port log.
    virtual ~Port();
    // Writes the local name, a blank and text (never used as a format) to
    // the debug log under the port's filter.
    virtual ErrorID WriteDebugComment(const char* text);
    // Writes the bytes to the debug log, labelled with the local name and
    // label, under the port's filter.
    virtual ErrorID WriteDebugLog(const char* label, const void* data, unsigned int count, bool cacheable);
    // Switches the port log on (it stays on) into path and creates it.
    virtual ErrorID TurnLoggingOn(const String& path, bool sizes);
    // The filter of the port's debug output (0: none).
    DebugFilter GetDebugFilter() const { return m_debug_filter; }
    // While paused, received bytes do not reach the port log: a secret
    // exchange (a PIN the device may echo) runs paused.
    void PauseTrafficLog(bool paused) { m_log_paused = paused; }
    bool TrafficLogPaused() const { return m_log_paused; }

protected:
    // Creates the port log afresh while logging is on.
    virtual ErrorID OpenLog(bool sizes);
    virtual ErrorID CloseLog();
    // Appends one record of received bytes while logging is on.
    virtual ErrorID WriteLog(const void* data, unsigned int count);

    // The local name as 8-bit text, the prefix of the port's debug output.
    std::string LocalNameText() const;

    // Taken by the derived ports around their input and output.
    CriticalSection m_lock;
    String m_name;
    String m_local_name;
    String m_remote_name;
    String m_log_file_name;
    bool m_logging_on;
    bool m_log_sizes;
    FILE* m_log_file;
    DebugFilter m_debug_filter;
    uint32_t m_send_count;
    uint32_t m_read_count;
    PortSettings m_settings;

private:
    // Secrets are masked over the stream, not per receive: a line reader
    // takes one byte at a time. One masker for the port log, one per label
    // of the debug output.
    std::mutex m_mask_lock;
    TrafficSecretMasker m_log_masker;
    std::map<std::string, TrafficSecretMasker> m_debug_maskers;
    std::atomic<bool> m_log_paused{false};
};

// Keeps a secret exchange out of a port's logs for its lifetime: the port's
// debug output is off and its traffic log paused, and both return to what
// they were before.
class QuietPort
{
public:
    explicit QuietPort(IPort* port);
    ~QuietPort();
    QuietPort(const QuietPort&) = delete;
    QuietPort& operator=(const QuietPort&) = delete;

private:
    IPort* m_port;
    DebugFilter m_previous_filter;
    bool m_was_paused;
};
