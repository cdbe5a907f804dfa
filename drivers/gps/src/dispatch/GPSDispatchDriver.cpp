#include <atomic>
#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/Thread.h>
#include <devcore/GNSSConversions.h>
#include <devcore/PositionMessage.h>
#include <devcore/SensorMessage.h>
#include <devcore/ports/IPort.h>
#include <devcore/protocols/DispatchProtocol.h>
#include <devcore/protocols/MessageDescriptionBySize.h>
#include <gps/dispatch/GPSDispatchDriver.h>

namespace
{
constexpr MessageType kLogType = static_cast<MessageType>(20);
constexpr unsigned long kBatteryInterval = 300000;

// The position rate at the last stream start, shared by every dispatch driver
// of the process; read and written only under the starting driver's lock.
std::atomic<int32_t> g_started_pos_rate{-1};

void Log(const char* format, int value)
{
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, format, value);
}

void Log(const char* text)
{
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, "%s", text);
}
} // namespace

unsigned int CountSetBits(uint32_t word)
{
    word = word - ((word >> 1) & 0x55555555u);
    word = (word & 0x33333333u) + ((word >> 2) & 0x33333333u);
    return (((word + (word >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24;
}

GPSDispatchDriver::GPSDispatchDriver(const DoDynObjectInfo& info)
    : GPSDriver(info, new DispatchProtocol(nullptr, String(L"DispatchProtocol")))
{
}

GPSDispatchDriver::~GPSDispatchDriver() = default;

DispatchProtocol* GPSDispatchDriver::Dispatch() const
{
    return dynamic_cast<DispatchProtocol*>(m_protocol);
}

void GPSDispatchDriver::Release()
{
    if (m_protocol != nullptr)
    {
        // Stops the dispatch thread first, so that no callback runs on a
        // driver that is going away.
        m_protocol->Release();
        m_protocol = nullptr;
    }
    GPSDriver::Release();
}

bool GPSDispatchDriver::AcceptsCommand(CommandType type)
{
    switch (type)
    {
    case CMD_REGISTER_DATA_CALLBACK:
    case CMD_SET_MESSAGE_CALLBACK:
    case CMD_UNREGISTER_CALLBACK:
        return true;
    default:
        return GPSDriver::AcceptsCommand(type);
    }
}

ErrorID GPSDispatchDriver::DoProcessCommand(CommandType type, const CommandArgument* list)
{
    CommandArgumentReader args(list);
    switch (type)
    {
    case CMD_REGISTER_DATA_CALLBACK:
    {
        auto* id = args.Next<unsigned long*>();
        auto callback = reinterpret_cast<DataCallback>(args.Next<CommandArgument>());
        if (id == nullptr || callback == nullptr)
            return ErrorString(20);
        return RegisterDataCallback(id, callback);
    }
    case CMD_SET_MESSAGE_CALLBACK:
    {
        auto callback = reinterpret_cast<SensorMessageCallback>(args.Next<CommandArgument>());
        if (callback == nullptr)
            return ErrorString(20);
        return SetMessageCallback(callback);
    }
    case CMD_UNREGISTER_CALLBACK:
        return UnRegisterCallback(args.Next<unsigned long>());
    default:
        return GPSDriver::DoProcessCommand(type, list);
    }
}

ErrorID GPSDispatchDriver::RegisterDataCallback(unsigned long* id, DataCallback callback)
{
    if (m_protocol == nullptr)
        return ErrorString(20);
    m_data_callback = callback;
    if (callback == nullptr)
        return 0;
    MessageDescriptionByTime chunk(512, 0);
    const unsigned long registration =
        m_protocol->RegisterCallbackMessage(chunk, this, &DispatchToDataCallback);
    if (registration == 0)
        return ErrorString(453);
    if (id != nullptr)
        *id = registration;
    return 0;
}

ErrorID GPSDispatchDriver::SetMessageCallback(SensorMessageCallback callback)
{
    if (m_protocol == nullptr)
        return ErrorString(20);
    m_message_callback = callback;
    return 0;
}

ErrorID GPSDispatchDriver::UnRegisterCallback(unsigned long id)
{
    if (m_protocol == nullptr)
        return ErrorString(20);
    return m_protocol->UnRegisterMessage(id);
}

ErrorID GPSDispatchDriver::PollPassThruData(void*, unsigned int, unsigned long, StatusReport*)
{
    return 0;
}

bool GPSDispatchDriver::CreateMessage(MessageType type, SensorMessage*& message)
{
    CriticalSectionLocker lock(m_lock);
    const MessageType ready = m_message_tracker.MessageIsReady(type);
    message = nullptr;
    switch (static_cast<int>(ready))
    {
    case 0:
        return false;
    case MSG_TYPE_POSITION:
        Log("new GPSPositionMessage");
        message = new (std::nothrow) GPSPositionMessage(m_cached_raw, m_name, false);
        break;
    case MSG_TYPE_SAT_INFO:
        Log("new SatInfoMessage");
        message = new (std::nothrow) SatInfoMessage(m_visible_sats, m_name);
        break;
    case 20:
        Log("new LogMessage");
        message = new (std::nothrow) LogMessage(kLogType, nullptr, 0, m_name);
        break;
    case MSG_TYPE_PROJECTION:
    {
        Log("new ProjectionMessage");
        if (!m_rtcm3_parser)
            m_rtcm3_parser = std::make_unique<RTCM3Parser>();
        if (!m_projection)
            m_projection = std::make_unique<ProjectionParameters>();
        const unsigned int used = m_rtcm3_parser->GetMessagesUsed();
        const unsigned int ignored = m_rtcm3_parser->ReportMessagesIgnored();
        message = new (std::nothrow)
            ProjectionMessage(*m_projection, used, ignored, m_rtcm3_parser->ProjectionChanged());
        break;
    }
    default:
        Log("GPSDispatchDriver::CreateMessage ignoring type %d!!", static_cast<int>(ready));
        return false;
    }
    if (message == nullptr)
        return false;
    m_message_tracker.SetMessageCreated(ready);
    return true;
}

ErrorID GPSDispatchDriver::GetStreamMessage(SensorMessage*& message, unsigned long, bool, MessageType type,
                                            StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    message = nullptr;
    if (AcceptsCommand(CMD_DISPLAY_BATTERY_LEVEL_WARNING))
    {
        const uint32_t now = static_cast<uint32_t>(Uclock());
        const uint32_t since =
            now >= m_last_battery_ping ? now - m_last_battery_ping : m_last_battery_ping - now;
        if (since > kBatteryInterval)
            PingBattery();
    }
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in GPSDispatchDriver::GetStreamMessage");
    if (report != nullptr && report->PulseUserCancelled())
        return 234;
    // Frames that arrived while a command held the lock.
    ParseDeferredMessages();
    if (CreateMessage(type, message))
    {
        Log("GPSDispatchDriver::GetStreamMessage returning type %d",
            static_cast<int>(message->GetMessageType()));
        return 0;
    }
    const unsigned long period = PosRateInterval();
    const unsigned long elapsed = m_message_tracker.ElapsedSince(type);
    if (elapsed <= 2 * period)
        return 0;
    Log("GPSDispatchDriver::GetStreamMessage ERR_TIMEOUT elapsed = %d", static_cast<int>(elapsed));
    return 4;
}

ErrorID GPSDispatchDriver::GetMessageW(MessageType type, SensorMessage*& message, unsigned long timeout,
                                       StatusReport* report)
{
    message = nullptr;
    ErrorID result = GetStreamMessage(message, timeout, false, type, report);
    if (result != 4)
        return result;
    {
        CriticalSectionLocker lock(m_lock);
        if (ErrorID e = StartStream(type, nullptr))
            return e;
    }
    // The wait holds no lock of ours, so the dispatch thread parses what comes
    // meanwhile; when the caller holds the lock, the queued frames are parsed
    // here.
    PCStopWatch watch(Uclock());
    while (watch.TimeLessThan(2000))
    {
        if (m_lock.TryLock())
        {
            ParseDeferredMessages();
            m_lock.Unlock();
        }
        if (m_message_tracker.MessageIsReady(type) != 0)
            break;
        if (report != nullptr && report->PulseUserCancelled())
            return ErrorString(234);
        Usleep(250);
    }
    result = GetStreamMessage(message, timeout, false, type, report);
    {
        CriticalSectionLocker lock(m_lock);
        StopStream(MSG_TYPE_ALL, nullptr);
    }
    return result;
}

bool GPSDispatchDriver::StreamAlreadyStarted(MessageType type)
{
    const int32_t rate = static_cast<int32_t>(m_gps_settings.m_pos_rate);
    if (g_started_pos_rate.load() == rate && m_message_tracker.ElapsedSince(type) < 2000)
    {
        Log("StartStream already started");
        return true;
    }
    g_started_pos_rate.store(rate);
    return false;
}

bool GPSDispatchDriver::CallDataCallback(const ParsedMessage& message)
{
    DataCallback callback = m_data_callback;
    if (callback == nullptr)
        return false;
    callback(String(*message.MessagePtr()));
    return true;
}

bool GPSDispatchDriver::CallMessageCallback(SensorMessage* message)
{
    SensorMessageCallback callback = m_message_callback;
    if (callback == nullptr)
        return false;
    callback(message);
    return true;
}

bool GPSDispatchDriver::ParseAndPush(const ParsedMessage& message)
{
    if (!ParseMessage(message))
        return false;
    if (HasMessageCallback())
    {
        SensorMessage* created = nullptr;
        if (CreateMessage(MSG_TYPE_ALL, created))
        {
            Log("GPSDispatchDriver::GetStreamMessage returning type %d",
                static_cast<int>(created->GetMessageType()));
            if (!CallMessageCallback(created))
                created->Release();
        }
    }
    return true;
}

void GPSDispatchDriver::ParseDeferredMessages()
{
    for (;;)
    {
        ParsedMessage next;
        {
            std::lock_guard<std::mutex> guard(m_deferred_lock);
            if (m_deferred.empty())
                return;
            next = m_deferred.front();
            m_deferred.pop_front();
        }
        ParseAndPush(next);
    }
}

ErrorID GPSDispatchDriver::GetCachedGPSRaw(GPSRawPoint* out)
{
    CriticalSectionLocker lock(m_lock);
    ParseDeferredMessages();
    return GPSDriver::GetCachedGPSRaw(out);
}

ErrorID GPSDispatchDriver::GetCachedVisibleSatList(VisibleSatList* out)
{
    CriticalSectionLocker lock(m_lock);
    ParseDeferredMessages();
    return GPSDriver::GetCachedVisibleSatList(out);
}

bool GPSDispatchDriver::HandleFramedMessage(const ParsedMessage& message)
{
    bool locked = m_lock.TryLock();
    // A holder that only copies data lets go within a moment; a command that
    // waits for its reply does not, and its frames are queued.
    for (int attempt = 0; !locked && attempt < 10; ++attempt)
    {
        Usleep(1);
        locked = m_lock.TryLock();
    }
    if (!locked)
    {
        std::lock_guard<std::mutex> guard(m_deferred_lock);
        if (m_deferred.size() >= kDeferredLimit)
            m_deferred.pop_front();
        m_deferred.push_back(message);
        return true;
    }
    ParseDeferredMessages();
    const bool parsed = ParseAndPush(message);
    m_lock.Unlock();
    return parsed;
}

bool ParseMessageCallback(void* context, const ParsedMessage& message)
{
    if (context == nullptr)
    {
        Log("ParseMessageCallback null pointer!!");
        return false;
    }
    return static_cast<GPSDispatchDriver*>(context)->HandleFramedMessage(message);
}

bool DispatchToDataCallback(void* context, const ParsedMessage& message)
{
    if (context == nullptr)
    {
        Log("DispatchToDataCallback null pointer!!");
        return false;
    }
    return static_cast<GPSDispatchDriver*>(context)->HandleDataChunk(message);
}
