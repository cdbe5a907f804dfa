#include "NMEAFields.h"

#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <cstring>
#include <devcore/PositionMessage.h>
#include <devcore/SensorMessage.h>
#include <devcore/drivers/DriverPing.h>
#include <devcore/drivers/NMEABase.h>
#include <devcore/ports/IPort.h>
#include <devcore/protocols/IProtocol.h>
#include <new>

namespace
{
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr unsigned long kNoTimeLimit = 0xFFFFFFFFul;
// Satellites not refreshed for this long leave the list before it is handed
// out.
constexpr uint32_t kSatelliteMaxAgeMs = 7000;
constexpr uint32_t kSatInfoIntervalMs = 5000;
constexpr uint32_t kForecastIntervalMs = 10000;
// 1200 to 115200 baud.
constexpr int32_t kOfferedBaudRates = 2012;

// The current tick as a pending stamp; 0 is kept for "nothing pending".
uint32_t Stamp()
{
    const uint32_t now = static_cast<uint32_t>(Uclock());
    return now != 0 ? now : 1;
}

uint32_t Elapsed(uint32_t from, uint32_t to)
{
    return to >= from ? to - from : from - to;
}

// A pending stamp is fresh when it came after the caller began waiting, or
// shortly (less than two intervals) before.
bool IsFresh(uint32_t stamp, unsigned long start, uint32_t interval)
{
    if (stamp == 0 || interval == 0)
        return false;
    const uint32_t begin = static_cast<uint32_t>(start);
    if (stamp > begin)
        return true;
    return static_cast<double>(begin - stamp) < 2.0 * interval;
}

bool CodeIs(const char* sentence, const char* code)
{
    return std::memcmp(sentence + 3, code, 3) == 0;
}
} // namespace

NMEABase::NMEABase(const DoDynObjectInfo& info, IProtocol* protocol) : GPSDriver(info, protocol)
{
    // An NMEA receiver reports no precision until it sends GST: zero rather
    // than "not reported".
    m_cached_raw.m_reading.m_horizontal_precision = 0.0;
    m_cached_raw.m_reading.m_vertical_precision = 0.0;
    m_cached_raw.m_reading.m_word_after_counts = 0;
    m_com_options.m_baud_rates = kOfferedBaudRates;
}

NMEABase::~NMEABase() = default;

ErrorID NMEABase::PowerOn()
{
    return 0;
}

ErrorID NMEABase::PowerOff()
{
    return 0;
}

ErrorID NMEABase::Reset(StatusReport*)
{
    return 0;
}

ErrorID NMEABase::SetAsRover(StatusReport*)
{
    return 0;
}

ErrorID NMEABase::SetBaud(unsigned long)
{
    return 29;
}

bool NMEABase::AcceptsCommand(CommandType type)
{
    switch (type)
    {
    case CMD_POWER_ON:
    case CMD_POWER_OFF:
    case CMD_RESET:
    case CMD_START_FORECAST_STREAM:
        return false;
    case CMD_SET_AS_ROVER:
    case CMD_GET_BASE_POSITION_FROM_ROVER:
        return true;
    default:
        return GPSDriver::AcceptsCommand(type);
    }
}

ErrorID NMEABase::EstablishLink(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in NMEABase::EstablishLink");
    DriverPing ping(this);
    unsigned long bauds[] = {115200, 57600, 38400, 19200, 9600, 4800, 2400, 1200, 600, 300, 0};
    return m_protocol->EstablishLink(bauds, ping, report);
}

ErrorID NMEABase::Ping(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in NMEABase::Ping");
    unsigned char buffer[512];
    unsigned int received = 0;
    return m_protocol->Receive(buffer, sizeof buffer, received, m_default_timeout, report);
}

ErrorID NMEABase::StartStream(MessageType type, StatusReport*)
{
    CriticalSectionLocker lock(m_lock);
    const uint32_t position_interval = PosRateInterval();
    if (type == MSG_TYPE_POSITION || type == MSG_TYPE_ALL)
        m_position_interval = position_interval;
    if (type == MSG_TYPE_SAT_INFO || type == MSG_TYPE_ALL)
        m_satinfo_interval = kSatInfoIntervalMs;
    if (type == MSG_TYPE_FORECAST || type == MSG_TYPE_ALL)
        m_forecast_interval = kForecastIntervalMs;
    if (type == MSG_TYPE_HEADING || type == MSG_TYPE_ALL)
        m_heading_interval = position_interval;
    return 0;
}

ErrorID NMEABase::StopStream(MessageType type, StatusReport*)
{
    CriticalSectionLocker lock(m_lock);
    if (type == MSG_TYPE_POSITION || type == MSG_TYPE_ALL)
        m_position_interval = 0;
    if (type == MSG_TYPE_SAT_INFO || type == MSG_TYPE_ALL)
        m_satinfo_interval = 0;
    if (type == MSG_TYPE_FORECAST || type == MSG_TYPE_ALL)
        m_forecast_interval = 0;
    if (type == MSG_TYPE_HEADING || type == MSG_TYPE_ALL)
        m_heading_interval = 0;
    return 0;
}

bool NMEABase::CreateMessage(MessageType type, unsigned long start, SensorMessage*& message)
{
    CriticalSectionLocker lock(m_lock);
    const bool all = type == MSG_TYPE_ALL;
    if (g_debug->IsDebugLoggingOn(DRIVER))
        g_debug->WriteDebugComment(
            DRIVER, "NMEABase::CreateMessage type %d position %u satinfo %u heading %u",
            static_cast<int>(type), m_unsent_position, m_unsent_satinfo, m_unsent_heading);
    if ((all || type == MSG_TYPE_POSITION) && IsFresh(m_unsent_position, start, m_position_interval))
    {
        m_unsent_position = 0;
        CreatePositionMessage(message);
        return message != nullptr;
    }
    if ((all || type == MSG_TYPE_SAT_INFO) && IsFresh(m_unsent_satinfo, start, m_satinfo_interval))
    {
        m_unsent_satinfo = 0;
        m_visible_sats.RemoveOldSats(kSatelliteMaxAgeMs);
        message = new (std::nothrow) SatInfoMessage(m_visible_sats, m_name);
        return message != nullptr;
    }
    if ((all || type == MSG_TYPE_HEADING) && IsFresh(m_unsent_heading, start, m_heading_interval))
    {
        m_unsent_heading = 0;
        message =
            new (std::nothrow) HeadingMessage(m_heading * kDegreesToRadians, m_pitch * kDegreesToRadians,
                                              m_roll * kDegreesToRadians, true, m_name, true);
        return message != nullptr;
    }
    if (m_unsent_position == 0 && m_unsent_satinfo == 0 && g_debug->IsDebugLoggingOn(DRIVER))
        g_debug->WriteDebugComment(DRIVER,
                                   "NMEABase::CreateMessage - No new data available.  Message not created.");
    return false;
}

void NMEABase::CreatePositionMessage(SensorMessage*& message)
{
    CriticalSectionLocker lock(m_lock);
    message = new (std::nothrow) GPSPositionMessage(m_cached_raw, m_name, false);
}

bool NMEABase::ParseMessage(const char* sentence, unsigned int length)
{
    if (sentence == nullptr || length < 6 || length > MAX_SENTENCE_LENGTH)
        return false;
    // The parsers read up to the sentence's terminating zero: give them a
    // terminated copy, so that nothing past length is ever read.
    char text[MAX_SENTENCE_LENGTH + 1];
    std::memcpy(text, sentence, length);
    text[length] = '\0';

    CriticalSectionLocker lock(m_lock);
    if (CodeIs(text, "GGA"))
    {
        ParseGGA(text);
        m_last_gga_tick = m_unsent_position = Stamp();
        return true;
    }
    if (CodeIs(text, "GSA"))
    {
        ParseDOP(text);
        m_last_gsa_tick = Stamp();
        return true;
    }
    if (CodeIs(text, "GST"))
    {
        ParseRMS(text);
        m_last_gst_tick = Stamp();
        return true;
    }
    if (CodeIs(text, "ZDA"))
    {
        ParseUTC(text);
        return true;
    }
    if (std::strstr(text, "GSV") != nullptr)
    {
        if (ParseSAT(text, true, true))
            m_unsent_satinfo = m_last_gsv_tick = Stamp();
        return true;
    }
    if (std::memcmp(text + 1, "PTNL", 4) == 0)
    {
        if (std::strlen(text) >= 9 && std::memcmp(text + 6, "BPQ", 3) == 0)
        {
            ParsePTNL_BPQ(text);
            return true;
        }
        return false;
    }
    if (CodeIs(text, "XXX"))
    {
        ParseGPXXX(text);
        return true;
    }
    if (CodeIs(text, "GGK") || CodeIs(text, "LLK"))
    {
        ParseGDOPFromGGKorLLK(text);
        return true;
    }
    if (CodeIs(text, "GGQ") || CodeIs(text, "LLQ"))
    {
        Parse_errh_FromGGQorLLQ(text);
        return true;
    }
    if (CodeIs(text, "HDT"))
    {
        if (ParseHDT(text))
            m_unsent_heading = Stamp();
        return true;
    }
    return false;
}

bool NMEABase::ParseHDT(const char* sentence)
{
    CriticalSectionLocker lock(m_lock);
    NMEAField f[2];
    SplitNMEAFields(NMEASentenceAt(sentence, 7), f, 2);
    m_heading = NMEAFieldDouble(f[1]);
    return true;
}

bool NMEABase::ParseGPXXX(const char* sentence)
{
    CriticalSectionLocker lock(m_lock);
    NMEAField f[6];
    SplitNMEAFields(NMEASentenceAt(sentence, 7), f, 6);
    if (f[1].present)
        f[1].CopyTo(m_serial_number, sizeof m_serial_number);
    if (f[5].present)
        f[5].CopyTo(m_firmware_version, sizeof m_firmware_version);
    return true;
}

ErrorID NMEABase::GetStreamMessage(SensorMessage*& message, unsigned long timeout, bool dont_wait_on_empty,
                                   MessageType type, StatusReport* report)
{
    ErrorID result = 0;
    LogFunctionEntryExit scope(DRIVER_THREAD, "NMEABase::GetStreamMessage", &result);
    message = nullptr;
    if (m_protocol == nullptr)
        return result = ErrorString(21, L"m_protocol in NMEABase::GetStreamMessage");

    const uint32_t start = static_cast<uint32_t>(Uclock());
    while (result != 234)
    {
        CriticalSectionLocker lock(m_lock);
        if (CreateMessage(type, start, message))
        {
            if (g_debug->IsDebugLoggingOn(DRIVER))
                g_debug->WriteDebugComment(DRIVER,
                                           "NMEABase::GetStreamMessage CreatingMessage type %d after %d ms.",
                                           static_cast<int>(message->GetMessageType()),
                                           static_cast<int>(Elapsed(start, static_cast<uint32_t>(Uclock()))));
            return result = 0;
        }
        if (timeout != kNoTimeLimit && Elapsed(start, static_cast<uint32_t>(Uclock())) > timeout)
        {
            if (g_debug->IsDebugLoggingOn(DRIVER))
                g_debug->WriteDebugComment(DRIVER, "GetStreamMessage timed out with no message");
            return result = 4;
        }
        IPort* port = GetPort();
        const int waiting = port != nullptr ? port->PeekReceiveBuffer() : -1;
        if (waiting <= 0 && dont_wait_on_empty)
            return result = 34;

        // One byte more than a sentence may fill keeps the copy terminated.
        unsigned char buffer[MAX_SENTENCE_LENGTH + 1];
        unsigned int received = 0;
        result = m_protocol->Receive(buffer, MAX_SENTENCE_LENGTH, received, timeout, report);
        if (result == 0)
        {
            received = std::min(received, MAX_SENTENCE_LENGTH);
            buffer[received] = 0;
            ParseMessage(reinterpret_cast<const char*>(buffer), received);
        }
        else if (result == 4)
            break;
        else if (result == 6)
            // A closed port answers at once: waiting without a limit would
            // spin here for ever.
            break;
    }
    if (g_debug->IsDebugLoggingOn(DRIVER))
        g_debug->WriteDebugComment(DRIVER, "NMEABase::GetStreamMessage exiting error = %d.", result);
    return result;
}

ErrorID NMEABase::GetMessageW(MessageType type, SensorMessage*& message, unsigned long timeout,
                              StatusReport* report)
{
    message = nullptr;
    if (type == MSG_TYPE_ALL)
        return ErrorString(39);
    CriticalSectionLocker lock(m_lock);
    if (m_protocol != nullptr)
        m_protocol->ClearRcvr();
    StartStream(type, report);
    const uint32_t start = static_cast<uint32_t>(Uclock());
    ErrorID result = 0;
    for (;;)
    {
        if (timeout != kNoTimeLimit && Elapsed(start, static_cast<uint32_t>(Uclock())) > timeout)
        {
            result = 4;
            break;
        }
        SensorMessage* received = nullptr;
        result = GetStreamMessage(received, timeout, false, type, report);
        if (result != 0)
        {
            if (received != nullptr)
                received->Release();
            break;
        }
        if (received == nullptr)
            continue;
        if (received->GetMessageType() != type)
        {
            received->Release();
            continue;
        }
        message = received;
        break;
    }
    StopStream(type, report);
    return result;
}
