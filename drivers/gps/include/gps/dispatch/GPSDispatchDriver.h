#pragma once
// The base of the GNSS receiver drivers that read their receiver through a
// message-dispatch protocol instead of polling the port.
//
// The driver owns a DispatchProtocol whose thread frames the received bytes
// by the registered message descriptions and calls ParseMessageCallback for
// each frame. The concrete driver's ParseMessage updates the current reading
// and marks the message type parsed in m_message_tracker; with a message
// callback set, the lowest ready type becomes a SensorMessage at once and is
// pushed to the callback (which owns it); otherwise the driver thread polls
// GetStreamMessage, which never waits. A data callback receives every
// received chunk as text, for a receiver command console.
//
// Lock rule. m_lock (PositionDriver's) is the driver's command lock: commands,
// stream starts and stops and link searches hold it, and the sentence parsers
// of GPSDriver take it to update the current reading. The dispatch thread
// never waits for it: when a command holds the lock (typically while waiting
// for its own reply, which only the dispatch thread can frame), the frame is
// queued and parsed as soon as the lock is free, by the next frame that
// finds it free, by the next poll or by the next copy of the current data. A
// lock held only for a moment (a copy of the data) is waited for briefly
// instead. A command's reply therefore never waits
// behind a parser, and no frame is lost while a command runs. The queue is
// bounded; when a command runs so long that it fills, the oldest frames go.
// GetMessageW waits for data without the lock, and parses what was queued
// meanwhile when its caller holds the lock.

#include <basekit/DebugLog.h>
#include <basekit/String.h>
#include <deque>
#include <devcore/drivers/GPSDriver.h>
#include <devcore/protocols/ParsedMessage.h>
#include <gps/dispatch/MessageTypeTracker.h>
#include <mutex>

class SensorMessage;
class DispatchProtocol;

typedef void (*DataCallback)(const String& data);
typedef void (*SensorMessageCallback)(SensorMessage* message);

// Debug class of the driver texts.
constexpr DebugFilter GPS_DRIVER_LOG = DRIVER;

class GPSDispatchDriver : public GPSDriver
{
public:
    explicit GPSDispatchDriver(const DoDynObjectInfo& info);
    ~GPSDispatchDriver() override;

    void Release() override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) override;
    ErrorID GetStreamMessage(SensorMessage*& message, unsigned long timeout, bool dont_wait_on_empty,
                             MessageType type, StatusReport* report) override;
    ErrorID GetMessageW(MessageType type, SensorMessage*& message, unsigned long timeout,
                        StatusReport* report) override;
    ErrorID PollPassThruData(void* buffer, unsigned int room, unsigned long timeout,
                             StatusReport* report) override;
    // Copies of the current data, with the frames that waited for the lock
    // parsed first.
    ErrorID GetCachedGPSRaw(GPSRawPoint* out) override;
    ErrorID GetCachedVisibleSatList(VisibleSatList* out) override;

    // True when a message of the ready type (any ready type for MSG_TYPE_ALL)
    // was created into message.
    virtual bool CreateMessage(MessageType type, SensorMessage*& message);
    // Parses one framed message; true when it was recognised.
    virtual bool ParseMessage(const ParsedMessage& message) = 0;
    virtual ErrorID RegisterDataCallback(unsigned long* id, DataCallback callback);
    virtual ErrorID SetMessageCallback(SensorMessageCallback callback);
    virtual ErrorID UnRegisterCallback(unsigned long id);

    // Runs one framed message through the parse path (ParseMessageCallback's
    // work), deferring it when the command lock is held elsewhere.
    bool HandleFramedMessage(const ParsedMessage& message);
    // Parses the frames that waited for the command lock; the caller may hold
    // it.
    void ParseDeferredMessages();
    // Hands one received chunk to the data callback (DispatchToDataCallback's
    // work).
    bool HandleDataChunk(const ParsedMessage& chunk) { return CallDataCallback(chunk); }

    MessageTypeTracker m_message_tracker;
    DataCallback m_data_callback = nullptr;
    SensorMessageCallback m_message_callback = nullptr;
    // Tick of the last battery query; the concrete PingBattery refreshes it.
    uint32_t m_last_battery_ping = 0;

protected:
    bool CallDataCallback(const ParsedMessage& message);
    bool CallMessageCallback(SensorMessage* message);
    bool HasMessageCallback() const { return m_message_callback != nullptr; }
    bool StreamAlreadyStarted(MessageType type);
    // The driver's protocol as the dispatch protocol it is (null once
    // released).
    DispatchProtocol* Dispatch() const;

private:
    // Parses one frame and pushes the lowest ready type; the caller holds
    // m_lock.
    bool ParseAndPush(const ParsedMessage& message);

    static constexpr size_t kDeferredLimit = 256;
    std::mutex m_deferred_lock;
    std::deque<ParsedMessage> m_deferred;
};

// The protocol callbacks; context is the driver.
bool ParseMessageCallback(void* context, const ParsedMessage& message);
bool DispatchToDataCallback(void* context, const ParsedMessage& message);

// Number of set bits of the word.
unsigned int CountSetBits(uint32_t word);
