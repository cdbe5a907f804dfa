#include <basekit/Thread.h>
#include <cstring>
#include <devcore/drivers/NoUIStatusReport.h>
#include <devcore/drivers/PingBase.h>
#include <devcore/ports/Port.h>
#include <devcore/ports/TrafficMasking.h>
#include <platform/Files.h>
#include <string>
#include <string_view>

namespace
{
// The time the port and the instrument get to settle after a rate change.
constexpr unsigned long kBaudSettleMs = 200;
// The rate assumed for a port that cannot tell its own.
constexpr unsigned long kDefaultBaud = 9600;
// Header of a port log written with size markers.
constexpr char kSizesHeader[] = "PORT LOG:SIZES***";
constexpr size_t kSizesHeaderLength = sizeof kSizesHeader - 1;

// Shows text on the report where the report can show text; true when the user
// cancelled (the cancel is recorded as 234).
bool ShowStatusCancelled(StatusReport* report, const String& text)
{
    if (report == nullptr)
        return false;
    ErrorID e = 0;
    if (auto* status = dynamic_cast<NoUIStatusReport*>(report))
    {
        if (status->ShowStatus(text))
        {
            ErrorString(234);
            return true;
        }
        return false;
    }
    return CheckUserCancelled(report, e);
}

bool AnsweredAtOnce(ErrorID r, bool first_tries)
{
    return r == 0 || r == 45 || r == 432 || r == 513 || (first_tries && r == 523);
}
} // namespace

Port::Port()
    : m_log_file_name(L"port.log"), m_logging_on(false), m_log_sizes(false), m_log_file(nullptr),
      m_debug_filter(INSTRUMENT_PORT), m_send_count(0), m_read_count(0)
{
    Initialize(m_settings);
}

Port::Port(const String& name) : Port()
{
    m_name = name;
    m_local_name = name;
    std::memset(m_settings.m_port_class, 0, sizeof m_settings.m_port_class);
    std::strncpy(m_settings.m_port_class, name.c_char_str(), sizeof m_settings.m_port_class - 1);
}

Port::~Port()
{
    CloseLog();
}

void Port::Release()
{
    delete this;
}

PortCategory Port::GetPortCategory()
{
    return m_settings.m_category;
}

String Port::GetName()
{
    return m_name;
}

String Port::GetLocalName()
{
    return m_local_name;
}

String Port::GetRemoteName()
{
    return m_remote_name;
}

ErrorID Port::SetSettings(const String&)
{
    return 0;
}

const PortSettings& Port::GetCurrentSettings()
{
    return m_settings;
}

ErrorID Port::EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report)
{
    if (!IsOpen())
        return ErrorString(6);
    if (ShowStatusCancelled(report, String::Format(L"Connecting to %ls\n", ping.Name().c_str())))
        return 234;

    unsigned long start = kDefaultBaud;
    {
        unsigned long current = 0;
        if (GetBaud(current) == 0)
            start = current;
    }

    ErrorID e = 0;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const ErrorID r = ping.DoPing(report);
        if (AnsweredAtOnce(r, true))
            return r;
        if (CheckUserCancelled(report, e))
            return e;
    }

    bool found = false;
    for (const unsigned long* rate = bauds; rate != nullptr && *rate != 0 && !found; ++rate)
    {
        if (*rate == start)
            continue;
        e = SetBaud(*rate);
        Usleep(kBaudSettleMs);
        if (ShowStatusCancelled(report, String::Format(L"Searching at %ld baud", static_cast<long>(*rate))))
        {
            SetBaud(start);
            return 234;
        }
        if (e == 29 || e == 45)
        {
            g_errors->FlushErrors();
            continue;
        }
        if (e != 0)
        {
            SetBaud(start);
            return ErrorString(63);
        }
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            if (ClearRcvr() != 0)
            {
                SetBaud(start);
                return ErrorString(63);
            }
            const ErrorID r = ping.DoPing(report);
            if (r == 0)
            {
                found = true;
                break;
            }
            if (AnsweredAtOnce(r, false))
                return r;
            ErrorID cancelled = 0;
            if (CheckUserCancelled(report, cancelled))
            {
                SetBaud(start);
                return cancelled;
            }
        }
    }

    if (!found)
    {
        SetBaud(start);
        return ErrorString(63);
    }

    g_errors->FlushErrors();
    ShowStatusCancelled(report, String(L"\n"));
    const ErrorID r = ping.SetBaud(start);
    if (r == 29 || r == 45)
        return 0;
    if (r != 0)
        return r;
    Usleep(kBaudSettleMs);
    e = SetBaud(start);
    if (e != 0)
        return e;
    return ping.DoPing(report);
}

ErrorID Port::AcceptNewPort(IPort*&, unsigned long)
{
    return ErrorString(29);
}

ErrorID Port::ReceiveExact(void* buffer, unsigned int count, unsigned long timeout, unsigned long gap,
                           StatusReport* report)
{
    const PCStopWatch watch(Uclock());
    m_read_count = 0;
    if (count == 0)
        return 0;
    if (buffer == nullptr)
        return ErrorString(20);
    unsigned int got = 0;
    unsigned long remaining = timeout;
    ErrorID result = 0;
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    do
    {
        result = ReceiveUntilTimeout(bytes + got, count - got, remaining, gap, report);
        // A port never delivers more than it was asked for; trusting it would
        // carry the next read past the buffer.
        const unsigned int delivered = GetReadCount();
        got += delivered < count - got ? delivered : count - got;
        if (result != 0 && result != 41)
            break;
        const unsigned long elapsed = watch.Time();
        remaining = elapsed < timeout ? timeout - elapsed : 0;
    } while (remaining != 0 && got < count);

    m_read_count = got;
    if (got < count)
        result = ErrorString(26, got, count);
    else if (result == 41)
        result = 0;

    if (result != 0 && g_debug->IsDebugLoggingOn(INSTRUMENT_PORT))
    {
        char text[160];
        std::snprintf(text, sizeof text, "Error (%d): Port::ReceiveExact %d of %d in %u/%u ms",
                      static_cast<int>(result), static_cast<int>(got), static_cast<int>(count),
                      static_cast<unsigned>(watch.Time()), static_cast<unsigned>(timeout));
        WriteDebugComment(text);
    }
    return result;
}

unsigned int Port::GetSendCount() const
{
    return m_send_count;
}

unsigned int Port::GetReadCount() const
{
    return m_read_count;
}

void Port::UseGlobalDebugLog(DebugFilter filter)
{
    m_debug_filter = filter;
}

int Port::PeekReceiveBuffer()
{
    return -1;
}

ErrorID Port::BreakXmit(unsigned long)
{
    return ErrorString(29);
}

ErrorID Port::GetBaud(unsigned long&)
{
    return ErrorString(29);
}

ErrorID Port::SetBaud(unsigned long)
{
    return ErrorString(29);
}

bool Port::CheckDSR() const
{
    return false;
}

bool Port::CheckCTS() const
{
    return false;
}

ErrorID Port::SetDTRState(bool)
{
    return ErrorString(29);
}

bool Port::IsHardwareAvailable() const
{
    return true;
}

bool Port::IsBluetooth() const
{
    return false;
}

ErrorID Port::SearchForDevices(BluetoothList*, StatusReport*)
{
    return ErrorString(29);
}

void Port::NoQueue() {}

std::string Port::LocalNameText() const
{
    // The narrow form is made on a copy: the name's own narrow buffer would
    // be shared by every thread that writes through this port.
    const String name = m_local_name;
    return name.c_char_str();
}

ErrorID Port::WriteDebugComment(const char* text)
{
    if (m_debug_filter == 0 || !g_debug.exists() || !g_debug->IsDebugLoggingOn(m_debug_filter))
        return 0;
    std::string line = LocalNameText();
    line += ' ';
    line += text != nullptr ? text : "";
    g_debug->WriteDebugComment(m_debug_filter, "%s", line.c_str());
    return 0;
}

ErrorID Port::WriteDebugLog(const char* label, const void* data, unsigned int count, bool cacheable)
{
    if (m_debug_filter == 0 || !g_debug.exists() || !g_debug->IsDebugLoggingOn(m_debug_filter))
        return 0;
    std::string line = LocalNameText();
    line += ' ';
    line += label != nullptr ? label : "";
    if (data == nullptr)
        return g_debug->WriteDebugLog(line.c_str(), data, count, cacheable);
    // Traffic may carry credentials (NTRIP log-ins, SIM PINs echoed by a modem).
    std::string masked;
    {
        std::lock_guard<std::mutex> mask_lock(m_mask_lock);
        masked = m_debug_maskers[label != nullptr ? label : ""].Mask(
            std::string_view(static_cast<const char*>(data), count));
    }
    return g_debug->WriteDebugLog(line.c_str(), masked.data(), static_cast<unsigned int>(masked.size()),
                                  cacheable);
}

ErrorID Port::TurnLoggingOn(const String& path, bool sizes)
{
    m_logging_on = true;
    m_log_file_name = path;
    return OpenLog(sizes);
}

ErrorID Port::OpenLog(bool sizes)
{
    if (!m_logging_on)
        return 0;
    m_log_sizes = sizes;
    if (m_log_file != nullptr)
        CloseLog();
    const std::wstring_view name(m_log_file_name.c_str(), m_log_file_name.Length());
    m_log_file = Files::Open(Files::ToSystemPath(name), "wb");
    if (m_log_file == nullptr)
    {
        AddLastOSError();
        return ErrorString(25, m_log_file_name);
    }
    if (m_log_sizes && std::fwrite(kSizesHeader, 1, kSizesHeaderLength, m_log_file) != kSizesHeaderLength)
    {
        AddLastOSError();
        return ErrorString(8);
    }
    return 0;
}

ErrorID Port::CloseLog()
{
    if (m_log_file != nullptr)
    {
        std::fclose(m_log_file);
        m_log_file = nullptr;
    }
    return 0;
}

ErrorID Port::WriteLog(const void* data, unsigned int count)
{
    if (!m_logging_on)
        return 0;
    if (m_log_file == nullptr)
        return ErrorString(6);
    if (data == nullptr)
        return ErrorString(20);
    if (m_log_paused)
        return 0;
    // Received traffic may carry credentials (a modem echoes the SIM PIN command).
    std::string masked;
    {
        std::lock_guard<std::mutex> mask_lock(m_mask_lock);
        masked = m_log_masker.Mask(std::string_view(static_cast<const char*>(data), count));
    }
    data = masked.data();
    count = static_cast<unsigned int>(masked.size());
    bool ok = true;
    if (m_log_sizes)
    {
        const unsigned char size[2] = {static_cast<unsigned char>(count & 0xFF),
                                       static_cast<unsigned char>((count >> 8) & 0xFF)};
        ok = std::fwrite(size, 1, 2, m_log_file) == 2;
        ok = ok && std::fwrite(data, 1, count, m_log_file) == count;
        ok = ok && std::fwrite(size, 1, 2, m_log_file) == 2;
    }
    else
        ok = std::fwrite(data, 1, count, m_log_file) == count;
    if (!ok)
    {
        AddLastOSError();
        return ErrorString(24);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// QuietPort

QuietPort::QuietPort(IPort* port) : m_port(port), m_previous_filter(INSTRUMENT_PORT), m_was_paused(false)
{
    if (m_port == nullptr)
        return;
    if (Port* base = dynamic_cast<Port*>(m_port))
    {
        m_previous_filter = base->GetDebugFilter();
        m_was_paused = base->TrafficLogPaused();
        base->PauseTrafficLog(true);
    }
    m_port->UseGlobalDebugLog(static_cast<DebugFilter>(0));
}

QuietPort::~QuietPort()
{
    if (m_port == nullptr)
        return;
    m_port->UseGlobalDebugLog(m_previous_filter);
    if (Port* base = dynamic_cast<Port*>(m_port))
        base->PauseTrafficLog(m_was_paused);
}
