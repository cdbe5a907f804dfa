#include <algorithm>
#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <devcore/CommandType.h>
#include <devcore/NMEASentenceBuilders.h>
#include <devcore/PortBitMaps.h>
#include <devcore/drivers/GPSDriver.h>
#include <devcore/ports/RTKPort.h>

namespace
{
constexpr uint32_t kGGAInterval = 5000;
constexpr uint32_t kMaxCorrectionAge = 2000;
constexpr unsigned long kPollStep = 200;
constexpr unsigned long kPassThruStep = 100;
// Satellites written into a sentence of a position that counts none.
constexpr int kDefaultSatellites = 10;
constexpr ErrorID kNothingToRead = 46;

uint32_t Now()
{
    return static_cast<uint32_t>(Uclock());
}

// Milliseconds between two tick readings, whichever is later.
uint32_t Distance(uint32_t a, uint32_t b)
{
    const uint32_t forward = a - b;
    const uint32_t backward = b - a;
    return std::min(forward, backward);
}

bool IsValid(const GPSRawPoint& raw)
{
    return raw.m_quality != POSITION_QUALITY_NONE;
}

// The base station identifier read as a decimal number; 0 when it holds none.
int BaseStationNumber(const GPSReading& reading)
{
    const size_t length = strnlen(reading.m_base_station_id, sizeof reading.m_base_station_id);
    size_t i = 0;
    while (i < length && reading.m_base_station_id[i] == ' ')
        ++i;
    long value = 0;
    for (; i < length && reading.m_base_station_id[i] >= '0' && reading.m_base_station_id[i] <= '9'; ++i)
    {
        value = value * 10 + (reading.m_base_station_id[i] - '0');
        if (value > INT_MAX / 10)
            break;
    }
    return static_cast<int>(value);
}

void LogText(DebugFilter filter, const char* text)
{
    if (g_debug.exists() && g_debug->IsDebugLoggingOn(filter))
        g_debug->WriteDebugComment(filter, "%s", text);
}

__attribute__((format(printf, 2, 3))) void LogComment(DebugFilter filter, const char* format, ...)
{
    if (!g_debug.exists() || !g_debug->IsDebugLoggingOn(filter))
        return;
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_debug->WriteDebugComment(filter, "%s", line);
}
} // namespace

// ---------------------------------------------------------------------------

RTKPort::RTKPort(LibraryDriverThread* thread, GPSDriver* driver, bool send_gga)
    : Port(L"RTKPort"), m_thread(thread), m_driver(driver), m_send_gga(send_gga), m_last_gga(0),
      m_gga_sent(false), m_gga_interval(kGGAInterval), m_aborted(false)
{
}

RTKPort::~RTKPort() = default;

bool RTKPort::GGADue() const
{
    return !m_gga_sent || Distance(Now(), m_last_gga) > m_gga_interval;
}

ErrorID RTKPort::WaitForReadEvent()
{
    if (m_aborted)
        return kNothingToRead;
    if (!m_send_gga)
    {
        Usleep(kPollStep);
        return kNothingToRead;
    }
    while (!m_aborted)
    {
        if (GGADue())
            break;
        const uint32_t elapsed = Distance(Now(), m_last_gga);
        const uint32_t left = elapsed < m_gga_interval ? m_gga_interval - elapsed : 0;
        Usleep(std::min<unsigned long>(kPollStep, left + 1));
    }
    return 0;
}

void RTKPort::AbortReadEvent()
{
    m_aborted = true;
}

ErrorID RTKPort::Open(StatusReport*)
{
    m_aborted = false;
    return 0;
}

ErrorID RTKPort::Close()
{
    m_send_count = 0;
    m_read_count = 0;
    return 0;
}

ErrorID RTKPort::SetSettings(const PortSettings&)
{
    return 0;
}

ErrorID RTKPort::SetSettings(const String&)
{
    return 0;
}

bool RTKPort::IsOpen() const
{
    return m_driver != nullptr && !m_aborted;
}

ErrorID RTKPort::Receive(void* buffer, unsigned int size, unsigned long, StatusReport*)
{
    m_read_count = 0;
    if (buffer == nullptr || m_driver == nullptr)
        return kNothingToRead;
    if (!m_send_gga || !GGADue())
        return kNothingToRead;

    char* text = static_cast<char*>(buffer);
    if (size != 0)
        text[0] = 0;
    GPSRawPoint raw;
    if (m_driver->GetCachedGPSRaw(&raw) == 0 && (IsValid(raw) || !IsValid(m_last_raw)))
        m_last_raw = raw;
    else
        LogText(DCI_PORT, "RTKPort raw not valid, using m_last_raw!");

    const GPSReading& reading = m_last_raw.m_reading;
    const int satellites = reading.m_sats_used == 0 ? kDefaultSatellites : reading.m_sats_used;
    int length = static_cast<int>(std::min<unsigned int>(size, INT_MAX));
    const ErrorID e = CreateGGAMessage(m_last_raw.m_time, reading.m_latitude, reading.m_longitude,
                                       reading.m_phase_center_elevation, reading.m_hdop, satellites,
                                       reading.m_solution_type, reading.m_correction_age, 0.0,
                                       BaseStationNumber(reading), 'P', text, length);
    if (e != 0)
    {
        // No partial sentence is ever presented as data.
        if (size != 0)
            text[0] = 0;
        return e;
    }
    m_read_count =
        static_cast<uint32_t>(std::clamp(length, 0, static_cast<int>(std::min<unsigned int>(size, INT_MAX))));
    m_last_gga = Now();
    m_gga_sent = true;
    LogComment(INSTRUMENT_PORT, "RTKPort Rcvd %d", static_cast<int>(m_read_count));
    return 0;
}

ErrorID RTKPort::ReceiveUntilTimeout(void* buffer, unsigned int size, unsigned long first, unsigned long,
                                     StatusReport* report)
{
    return Receive(buffer, size, first, report);
}

ErrorID RTKPort::Send(const void* data, unsigned int count, unsigned long, StatusReport*)
{
    m_send_count = 0;
    if (m_driver == nullptr)
    {
        ErrorString(20);
        return ErrorString(8);
    }
    if (data == nullptr && count != 0)
        return ErrorString(20);
    IPort* receiver_port = m_driver->GetPort();
    if (receiver_port != nullptr && !receiver_port->IsOpen())
    {
        LogComment(INSTRUMENT_PORT, "Port closed. RTKPort dumping %d", static_cast<int>(count));
        return 6;
    }
    LogComment(INSTRUMENT_PORT, "RTKPort Sending %d", static_cast<int>(count));
    if (m_driver->SendRTKToRover(static_cast<const unsigned char*>(data), count) != 0)
        return ErrorString(8);
    m_send_count = count;
    return 0;
}

int RTKPort::PeekReceiveBuffer()
{
    return m_send_gga && GGADue() ? 1 : 0;
}

ErrorID RTKPort::ClearErrs()
{
    return 0;
}

ErrorID RTKPort::ClearXmit()
{
    return 0;
}

ErrorID RTKPort::ClearRcvr()
{
    return 0;
}

ErrorID RTKPort::Flush()
{
    return 0;
}

ErrorID RTKPort::GetReceiveTimeout(unsigned long&) const
{
    return 0;
}

ErrorID RTKPort::GetSendTimeout(unsigned long&) const
{
    return 0;
}

ErrorID RTKPort::SetReceiveTimeout(unsigned long, unsigned long, unsigned long)
{
    return 0;
}

ErrorID RTKPort::SetSendTimeout(unsigned long, unsigned long)
{
    return 0;
}

// ---------------------------------------------------------------------------

RTKFromBasePort::RTKFromBasePort(GPSDriver* driver)
    : Port(L"RTKFromBasePort"), m_driver(driver), m_last_send(0), m_aborted(false), m_queued(0),
      m_max_age(kMaxCorrectionAge)
{
    if (m_driver != nullptr)
        m_driver->ProcessCommand(CMD_ASSIGN_RTK_FROM_BASE_PORT, static_cast<RTKFromBasePort*>(this));
}

RTKFromBasePort::~RTKFromBasePort()
{
    if (m_driver != nullptr)
        m_driver->ProcessCommand(CMD_ASSIGN_RTK_FROM_BASE_PORT, static_cast<RTKFromBasePort*>(nullptr));
    CriticalSectionLocker lock(m_lock);
    m_buffer.Clear();
    m_queued = 0;
}

ErrorID RTKFromBasePort::WaitForReadEvent()
{
    while (m_queued == 0 && !m_aborted)
        Usleep(kPollStep);
    if (m_aborted)
    {
        m_aborted = false;
        return kNothingToRead;
    }
    return 0;
}

void RTKFromBasePort::AbortReadEvent()
{
    m_aborted = true;
}

ErrorID RTKFromBasePort::Open(StatusReport*)
{
    CriticalSectionLocker lock(m_lock);
    m_buffer.Clear();
    m_queued = 0;
    m_aborted = false;
    return 0;
}

ErrorID RTKFromBasePort::Close()
{
    CriticalSectionLocker lock(m_lock);
    m_buffer.Clear();
    m_queued = 0;
    m_send_count = 0;
    m_read_count = 0;
    return 0;
}

ErrorID RTKFromBasePort::SetSettings(const PortSettings&)
{
    return 0;
}

ErrorID RTKFromBasePort::SetSettings(const String&)
{
    return 0;
}

bool RTKFromBasePort::IsOpen() const
{
    return m_driver != nullptr && !m_aborted;
}

ErrorID RTKFromBasePort::Send(const void* data, unsigned int count, unsigned long, StatusReport*)
{
    CriticalSectionLocker lock(m_lock);
    m_send_count = 0;
    if (data == nullptr && count != 0)
        return ErrorString(20);
    const uint32_t now = Now();
    const uint32_t age = Distance(now, m_last_send);
    if (age > m_max_age && m_buffer.Size() != 0)
    {
        LogComment(INSTRUMENT_PORT, "RTKFromBasePort::Send data too old (%d ms).  Flushing %d bytes",
                   static_cast<int>(age), static_cast<int>(m_buffer.Size()));
        m_buffer.Clear();
    }
    m_buffer += BinaryBuffer(static_cast<const unsigned char*>(data), count);
    m_queued = m_buffer.Size();
    m_send_count = count;
    m_last_send = now;
    LogComment(INSTRUMENT_PORT, "RTKFromBasePort::Send Added %d. m_buffer.Size() = %d",
               static_cast<int>(count), static_cast<int>(m_buffer.Size()));
    return 0;
}

ErrorID RTKFromBasePort::Receive(void* buffer, unsigned int size, unsigned long, StatusReport*)
{
    CriticalSectionLocker lock(m_lock);
    m_read_count = 0;
    const unsigned int queued = m_buffer.Size();
    if (queued == 0)
        return kNothingToRead;
    if (buffer == nullptr)
        return size == 0 ? 0 : ErrorString(20);
    const unsigned int n = std::min(size, queued);
    std::memcpy(buffer, m_buffer.const_U08_ptr(), n);
    m_read_count = n;
    m_buffer.Assign(m_buffer.const_U08_ptr() + n, queued - n);
    m_queued = m_buffer.Size();
    LogComment(INSTRUMENT_PORT, "RTKFromBasePort Rcvd %d", static_cast<int>(n));
    return 0;
}

ErrorID RTKFromBasePort::ReceiveUntilTimeout(void* buffer, unsigned int size, unsigned long first,
                                             unsigned long, StatusReport* report)
{
    return Receive(buffer, size, first, report);
}

int RTKFromBasePort::PeekReceiveBuffer()
{
    return static_cast<int>(std::min<unsigned int>(m_queued, INT_MAX));
}

ErrorID RTKFromBasePort::ClearErrs()
{
    return 0;
}

ErrorID RTKFromBasePort::ClearXmit()
{
    return 0;
}

ErrorID RTKFromBasePort::ClearRcvr()
{
    return 0;
}

ErrorID RTKFromBasePort::Flush()
{
    return 0;
}

ErrorID RTKFromBasePort::GetReceiveTimeout(unsigned long&) const
{
    return 0;
}

ErrorID RTKFromBasePort::GetSendTimeout(unsigned long&) const
{
    return 0;
}

ErrorID RTKFromBasePort::SetReceiveTimeout(unsigned long, unsigned long, unsigned long)
{
    return 0;
}

ErrorID RTKFromBasePort::SetSendTimeout(unsigned long, unsigned long)
{
    return 0;
}

// ---------------------------------------------------------------------------

RTKPortConnectorThread::RTKPortConnectorThread(IPort* dc_rtk_port, IPort* gps_rtk_port)
    : CEPortConnectorThread(dc_rtk_port, gps_rtk_port, false)
{
}

RTKPortConnectorThread::~RTKPortConnectorThread() = default;

ErrorID RTKPortConnectorThread::InitPassThru(StatusReport* report)
{
    StopStreaming(true);
    if (m_first_port != nullptr && !m_first_port->IsOpen())
        m_first_port->Open(report);
    if (m_second_port != nullptr && !m_second_port->IsOpen())
        m_second_port->Open(report);
    if (m_first_port == nullptr || m_second_port == nullptr)
        return ErrorString(9);
    return 0;
}

ErrorID RTKPortConnectorThread::StopPassThru(StatusReport* report)
{
    StartStreaming(report);
    return 0;
}

ErrorID RTKPortConnectorThread::SendPassThruData(const void* data, unsigned int count, unsigned long timeout,
                                                 StatusReport* report)
{
    if (m_first_port == nullptr)
        return ErrorString(47);
    return m_first_port->Send(data, count, timeout, report);
}

ErrorID RTKPortConnectorThread::PollPassThruData(void* buffer, unsigned int size, unsigned long timeout,
                                                 unsigned int& received, StatusReport* report)
{
    received = 0;
    if (m_first_port == nullptr)
        return ErrorString(47);
    const unsigned long attempts = std::max<unsigned long>(1, timeout / kPassThruStep);
    for (unsigned long attempt = 0; attempt < attempts; ++attempt)
    {
        m_first_port->Receive(buffer, size, 0, report);
        const unsigned int count = m_first_port->GetReadCount();
        if (count != 0)
        {
            received = std::min(count, size);
            return 0;
        }
        UsleepAndCheckForCancel(kPassThruStep, report);
    }
    return ErrorString(7);
}
