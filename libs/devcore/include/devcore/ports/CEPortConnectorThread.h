#pragma once
// Port connectors: bytes copied between two open ports, in both directions,
// with no driver in between (pass-through links, relays of a receiver's data
// to an internet socket, relays of RTK corrections).
//
// OneWayPortThread is one direction: a thread that waits for data on its
// first port, reads at most 4096 bytes at a time and writes them to its
// second port, and that reports the state of the flow through a callback:
// with the first copied block, then at most once per callback interval while
// data keep flowing, and once when the flow breaks down (status 0).
//
// Status bits handed to the callback: 1 the receive on the first port
// succeeded in this cycle, 2 bytes were received and handed to the second
// port (always with 1), 4 the first port is open.
//
// CEPortConnectorThread owns two ports and a OneWayPortThread for each
// direction; it also gives direct access to the second port, which may be an
// IP socket whose host and port can be changed.
//
// Threads: each OneWayPortThread runs a thread of its own; the two directions
// of a connector run at the same time, so a port's receive and send may be
// called from two threads at once (the ports serialise themselves). Stopping
// releases a pending wait on the first port (AbortReadEvent), and a loop that
// does not acknowledge in time gets its first port closed; an object is
// never freed while its thread still runs. Callbacks run on the copying
// thread and must not block.

#include <atomic>
#include <basekit/Errors.h>
#include <basekit/String.h>
#include <basekit/Thread.h>
#include <cstdint>
#include <memory>

class IPort;
class SyncEvent;

// A flow report: (status bits, the bytes of the latest block, their count).
// The same function type as a driver's PortDataCallback.
typedef void (*PortConnectorCallback)(unsigned int status, const unsigned char* data, unsigned int count);

class OneWayPortThread : public Thread
{
public:
    // Status bits passed to the callback.
    static constexpr unsigned int STATUS_RECEIVED = 1;
    static constexpr unsigned int STATUS_COPIED = 2;
    static constexpr unsigned int STATUS_PORT_OPEN = 4;

    // Neither port is owned.
    OneWayPortThread(IPort* first, IPort* second);
    // Stops streaming and the thread (see StopStreaming).
    ~OneWayPortThread() override;
    OneWayPortThread(const OneWayPortThread&) = delete;
    OneWayPortThread& operator=(const OneWayPortThread&) = delete;

    // Opens both ports where they are not open, starts the thread when it
    // does not run and asks for copying. 21 for a missing port; an open
    // failure is returned unchanged and no thread is created.
    ErrorID StartStreaming(StatusReport* report);
    // Ends copying and the thread. True when nothing had to be waited for or
    // the loop acknowledged the stop within 2100 ms.
    bool StopStreaming();
    // Whether the copying loop runs.
    virtual bool IsRunning();
    IPort* GetFirstPort() const { return m_first_port; }
    IPort* GetSecondPort() const { return m_second_port; }
    // The flow report and its least interval in milliseconds; callback may
    // be null. Set before StartStreaming.
    void SetReceiveCallback(PortConnectorCallback callback, unsigned long interval);
    // The Uclock time of the last copy to the second port.
    uint32_t GetLastActive() const { return m_last_active.load(); }

protected:
    void Entry() override;

private:
    // Joins the thread in steps, aborting the first port's wait between
    // them, until it has ended; the first step logs its outcome.
    void JoinThread(unsigned long first_wait, bool log_outcome);

    std::atomic<uint32_t> m_last_active;
    IPort* m_first_port;
    IPort* m_second_port;
    std::atomic<bool> m_active;
    std::atomic<bool> m_streaming;
    PortConnectorCallback m_receive_callback;
    // Acknowledges a stop request; exists once StopStreaming has run.
    std::unique_ptr<SyncEvent> m_stop_event;
    std::atomic<bool> m_stop_event_exists;
    unsigned long m_callback_interval;
    // Whether a thread was created and has not been joined yet.
    bool m_thread_created;
};

class CEPortConnectorThread
{
public:
    // Owns both ports. With log and both ports given, the debug log is turned
    // on into "\<first port's local name>_log.txt" with every filter up to
    // 0xFFFFF, and the ports' comments get the filters 256 and 512.
    CEPortConnectorThread(IPort* first, IPort* second, bool log);
    // Destroys both threads, then releases the first and the second port.
    virtual ~CEPortConnectorThread();
    // A copy shares the ports and threads of its source: only one of the two
    // may ever be destroyed.
    CEPortConnectorThread(const CEPortConnectorThread& other) = default;
    CEPortConnectorThread& operator=(const CEPortConnectorThread& other) = default;

    // True unless an existing one-way thread reports that it is not running.
    virtual bool IsRunning();

    // Creates the missing one-way threads and starts them; the failure of the
    // first-to-second direction is returned.
    ErrorID StartStreaming(StatusReport* report);
    // Destroys both threads; unless keep_ports_open, closes both ports.
    void StopStreaming(bool keep_ports_open);
    // Flow reports of the first-to-second and second-to-first directions,
    // handed to the threads that StartStreaming creates next.
    void SetFirstPortCallback(PortConnectorCallback callback, unsigned long interval);
    void SetSecondPortCallback(PortConnectorCallback callback, unsigned long interval);

    IPort* GetFirstPort() const { return m_first_port; }
    IPort* GetSecondPort() const { return m_second_port; }
    // Milliseconds since the later last copy of the two directions; 0 while
    // the threads do not exist.
    unsigned long GetTimeInactive();

    // Direct access to the second port; 21 without one.
    ErrorID OpenSecondPort(StatusReport* report);
    // Opens the second port first when needed (a failure there gives 283).
    ErrorID SendSecondPort(const void* data, unsigned int count, unsigned long timeout);
    ErrorID ReceiveSecondPort(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                              StatusReport* report);
    // Closes the second port, a SocketPort, and gives it a new host and port.
    ErrorID SetIPSecondPort(const String& host, unsigned short port);
    ErrorID GetIPSecondPort(String& host, unsigned short& port);

protected:
    IPort* m_first_port;
    IPort* m_second_port;
    OneWayPortThread* m_first_to_second;
    OneWayPortThread* m_second_to_first;
    PortConnectorCallback m_first_port_callback;
    PortConnectorCallback m_second_port_callback;
    unsigned long m_first_port_interval;
    unsigned long m_second_port_interval;
};
