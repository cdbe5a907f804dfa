#include <algorithm>
#include <basekit/DebugLog.h>
#include <basekit/StringList.h>
#include <basekit/Thread.h>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <devcore/PortBitMaps.h>
#include <devcore/ports/Com232Port.h>
#include <new>
#include <string>

namespace
{

constexpr uint32_t kNotApplied = 0xFFFFFFFFu;
constexpr unsigned long kNoChange = 0xFFFFFFFEul;
constexpr unsigned long kInfinite = 0xFFFFFFFFul;
// The longest single device read, so that a cancel is seen once a second.
constexpr unsigned long kMaxSingleRead = 1000;
// A read of "infinite" time-out still ends after this long.
constexpr uint32_t kInfiniteReadConstant = 30000;
constexpr unsigned long kDrainMs = 500;
constexpr unsigned kDrainChunk = 1024;
constexpr unsigned long kMinBreakMs = 10;

uint32_t Clamp32(unsigned long value)
{
    return value > 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

// Milliseconds since start on the wrapping tick.
uint32_t Elapsed(uint32_t start)
{
    return static_cast<uint32_t>(Uclock()) - start;
}

// The system's text of an errno value.
String OSErrorText(int error)
{
    errno = error;
    String text;
    GetLastOSErrorString(text, nullptr);
    return text;
}

// A decimal number as a C conversion reads it: blanks, digits up to the first
// other character; 0 without digits; saturating.
long ReadDecimal(const String& text)
{
    const wchar_t* p = text.c_str();
    while (*p == L' ' || *p == L'\t')
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-')
        negative = *p++ == L'-';
    long value = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p)
        value = value > 100000000L ? value : value * 10 + (*p - L'0');
    return negative ? -value : value;
}

void CopyToField(char* field, size_t size, const String& text)
{
    const char* narrow = text.c_char_str();
    size_t n = narrow ? std::strlen(narrow) : 0;
    n = std::min(n, size - 1);
    if (n)
        std::memcpy(field, narrow, n);
    field[n] = '\0';
}

SerialLineControl LineControl(uint32_t value)
{
    switch (value & 3)
    {
    case 0:
        return SerialLineControl::Off;
    case 2:
        return SerialLineControl::Handshake;
    default:
        return SerialLineControl::On;
    }
}

// The device's present time-outs; 6 when the port is not open, 12 when they
// cannot be read.
ErrorID ReadTimeouts(bool open, SerialDevice& device, SerialTimeouts& timeouts)
{
    if (!open)
        return ErrorString(6);
    if (!device.GetTimeouts(timeouts))
        return ErrorString(12);
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------

Com232Port::Com232Port() : Com232Port(L"RS-232") {}

Com232Port::Com232Port(const String& name)
    : Port(name), m_baud(57600), m_data_bits(8), m_parity(L"None"), m_stop_bits(L"1"),
      m_flow_control(L"None"), m_is_set_handle(false), m_dtr_control(1), m_rts_control(1),
      m_receive_timeout(kNotApplied)
{
    m_settings.m_category = PORT_CATEGORY_SERIAL;
    Comment("Com232Port::Com232Port");
}

Com232Port::~Com232Port()
{
    Com232Port::Close();
    Comment("Com232Port::~Com232Port");
}

void Com232Port::Comment(const char* format, ...)
{
    if (m_debug_filter == 0 || !g_debug.exists() || !g_debug->IsDebugLoggingOn(m_debug_filter))
        return;
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    WriteDebugComment(line);
}

void Com232Port::SetHandle(void* handle)
{
    Comment("SetHandle called");
    m_is_set_handle = true;
    m_handle.Attach(static_cast<int>(reinterpret_cast<intptr_t>(handle)));
}

bool Com232Port::IsOpen() const
{
    return m_handle.IsOpen();
}

// The device name of the hand-held: COM1: for the first nine ports, the
// $device\ name space for longer names, always ending in ":".
String Com232Port::DeviceName() const
{
    String path = m_local_name;
    if (path.Length() > 4 && (path[0u] == L'C' || path[0u] == L'c'))
        path.Insert(0, L"$device\\");
    if (path.IsEmpty() || path[path.Length() - 1] != L':')
        path += L':';
    return path;
}

ErrorID Com232Port::Open(StatusReport*)
{
    CriticalSectionLocker lock(m_lock);
    Comment("Com232Port::Open");
    if (IsOpen())
        Com232Port::Close();

    const String path = DeviceName();
    Comment("%s", path.c_char_str());
    if (m_is_set_handle)
    {
        Comment("m_is_set_handle is TRUE");
        if (m_handle.IsOpen())
            Comment("CreateFile bypassed because SetHandle was called");
    }
    if (!m_handle.IsOpen() && !m_handle.Open(path.c_char_str()))
    {
        const String text = OSErrorText(m_handle.LastError());
        ErrorString(30, text);
        Comment("Com232Port::Open %s", text.c_char_str());
        return ErrorString(25, m_local_name);
    }

    ErrorID e = ChangeSettings();
    if (e == 0)
        e = SetSendTimeout(200, 10);
    if (e == 0)
        e = SetReceiveTimeout(kMaxSingleRead, 0, 1);
    // The port is open even when its traffic log cannot be made: that failure
    // is recorded and logged, and Open still reports the open port.
    if (e == 0 && OpenLog(false) != 0)
        Comment("Error: the port log could not be created");
    return e;
}

ErrorID Com232Port::Close()
{
    CriticalSectionLocker lock(m_lock);
    Comment("Com232Port::Close");
    CloseLog();
    if (IsOpen())
    {
        // A device handed in by SetHandle belongs to its owner and stays open.
        if (!m_handle.IsAttached())
            m_handle.Close();
        m_send_count = 0;
        m_read_count = 0;
    }
    m_receive_timeout = kNotApplied;
    return 0;
}

ErrorID Com232Port::SetSettings(const String& settings)
{
    // All fields are read before anything changes, so a malformed text
    // leaves the port as it was.
    unsigned next = 0;
    const String port = settings.Token(0, L',', next);
    if (next == String::npos)
        return ErrorString(40, settings);
    const String baud = settings.Token(next + 1, L',', next);
    if (next == String::npos)
        return ErrorString(40, settings);
    const String parity = settings.Token(next + 1, L',', next);
    if (next == String::npos)
        return ErrorString(40, settings);
    const String bits = settings.Token(next + 1, L',', next);
    if (next == String::npos)
        return ErrorString(40, settings);
    const String stop = settings.Token(next + 1, L',', next);
    const bool has_flow = next != String::npos;
    const String flow = has_flow ? settings.Token(next + 1, L',', next) : String();

    CriticalSectionLocker lock(m_lock);
    if (port.Length() > 0 && port[0u] >= L'0' && port[0u] <= L'9')
    {
        const long n = ReadDecimal(port);
        SetLocalName(static_cast<int>(n));
        m_settings.m_port = GetPortNamesFromInt(static_cast<int>(n));
    }
    else if (port.Contains(L"COM "))
    {
        String local = port;
        local.Remove(L' ');
        m_local_name = local;
        m_settings.m_port = GetPortNamesFromInt(static_cast<int>(ReadDecimal(port.Mid(3))));
    }
    else
    {
        // A device name rather than a numbered COM port.
        m_local_name = port;
        m_settings.m_port = PORT_INTERNAL;
    }
    CopyToField(m_settings.m_port_text, sizeof m_settings.m_port_text, m_local_name);

    m_baud = Clamp32(static_cast<unsigned long>(std::max(0L, ReadDecimal(baud))));
    m_parity = parity;
    m_data_bits = static_cast<int32_t>(ReadDecimal(bits));
    m_stop_bits = stop;
    if (has_flow)
        m_flow_control = flow;
    SetPortSettingsFromOtherSettings();
    return IsOpen() ? ChangeSettings() : 0;
}

ErrorID Com232Port::SetSettings(const PortSettings& settings)
{
    CriticalSectionLocker lock(m_lock);
    m_settings = settings;
    const int number = MapComBitEncodedIntToComNum(static_cast<uint32_t>(settings.m_port));
    if (number == -1)
    {
        const size_t n = strnlen(settings.m_port_text, sizeof settings.m_port_text);
        m_local_name = String(std::string(settings.m_port_text, n).c_str());
    }
    else
        SetLocalName(number);
    m_baud = Clamp32(MapBaudBitEncodedIntToBaudNum(static_cast<uint32_t>(settings.m_baud)));
    m_data_bits = MapDataBitsBitEncodedIntToDataBitsNum(static_cast<uint32_t>(settings.m_data_bits));
    AssignParityStopFlow(settings.m_parity, settings.m_stop_bits, settings.m_flow_control);
    return IsOpen() ? ChangeSettings() : 0;
}

ErrorID Com232Port::SetSettings(int port, int baud, Parities parity, int data_bits, StopBits stop_bits,
                                FlowControl flow_control)
{
    CriticalSectionLocker lock(m_lock);
    SetLocalName(port);
    m_settings.m_port = GetPortNamesFromInt(port);
    CopyToField(m_settings.m_port_text, sizeof m_settings.m_port_text, m_local_name);
    m_baud = static_cast<uint32_t>(std::max(0, baud));
    m_settings.m_baud = static_cast<BaudRate>(MapBaudNumToBaudBitEncodedInt(m_baud));
    m_data_bits = data_bits;
    m_settings.m_data_bits = static_cast<DataBits>(MapDataBitsNumToDataBitsBitEncodedInt(data_bits));
    AssignParityStopFlow(parity, stop_bits, flow_control);
    m_settings.m_parity = parity;
    m_settings.m_stop_bits = stop_bits;
    m_settings.m_flow_control = flow_control;
    return IsOpen() ? ChangeSettings() : 0;
}

void Com232Port::AssignParityStopFlow(Parities parity, StopBits stop_bits, FlowControl flow_control)
{
    m_stop_bits = stop_bits == STOP_BITS_2 ? L"2" : stop_bits == STOP_BITS_1_5 ? L"1.5" : L"1";
    switch (parity)
    {
    case PARITY_EVEN:
        m_parity = L"Even";
        break;
    case PARITY_ODD:
        m_parity = L"Odd";
        break;
    case PARITY_MARK:
        m_parity = L"Mark";
        break;
    case PARITY_SPACE:
        m_parity = L"Space";
        break;
    default:
        m_parity = L"None";
        break;
    }
    switch (flow_control)
    {
    case FLOW_CONTROL_XON_XOFF:
        m_flow_control = L"Xon/Xoff";
        break;
    case FLOW_CONTROL_RTS_CTS:
        m_flow_control = L"Rts/Cts";
        break;
    case FLOW_CONTROL_DSR_DTR:
        m_flow_control = L"Dsr/Dtr";
        break;
    default:
        m_flow_control = L"None";
        break;
    }
}

void Com232Port::SetPortSettingsFromOtherSettings()
{
    m_settings.m_baud = static_cast<BaudRate>(MapBaudNumToBaudBitEncodedInt(m_baud));
    m_settings.m_data_bits = static_cast<DataBits>(MapDataBitsNumToDataBitsBitEncodedInt(m_data_bits));
    m_settings.m_parity = m_parity == L"Even"    ? PARITY_EVEN
                          : m_parity == L"Odd"   ? PARITY_ODD
                          : m_parity == L"Mark"  ? PARITY_MARK
                          : m_parity == L"Space" ? PARITY_SPACE
                                                 : PARITY_NONE;
    m_settings.m_stop_bits = m_stop_bits == L"2"     ? STOP_BITS_2
                             : m_stop_bits == L"1.5" ? STOP_BITS_1_5
                                                     : STOP_BITS_1;
    m_settings.m_flow_control = m_flow_control == L"Xon/Xoff"  ? FLOW_CONTROL_XON_XOFF
                                : m_flow_control == L"Rts/Cts" ? FLOW_CONTROL_RTS_CTS
                                : m_flow_control == L"Dsr/Dtr" ? FLOW_CONTROL_DSR_DTR
                                                               : FLOW_CONTROL_NONE;
}

void Com232Port::SetLocalName(int n)
{
    m_local_name = String::Format(L"COM%d", n);
}

ErrorID Com232Port::ChangeSettings()
{
    if (g_debug.exists() && g_debug->IsDebugLoggingOn(0xFFFFF))
    {
        const std::string local = m_local_name.c_char_str();
        const std::string flow = m_flow_control.c_char_str();
        const std::string parity = m_parity.c_char_str();
        const std::string stop = m_stop_bits.c_char_str();
        g_debug->WriteDebugComment(
            m_debug_filter, "Com232Port::ChangeSettings port=%s baud=%d flow=%s parity=%s bits=%d stop=%s",
            local.c_str(), static_cast<int>(m_baud), flow.c_str(), parity.c_str(),
            static_cast<int>(m_data_bits), stop.c_str());
    }
    if (!IsOpen())
        return ErrorString(6);
    SerialControlBlock block;
    if (!m_handle.GetControlBlock(block))
        return ErrorString(10);

    // No handshake unless the flow control below asks for one; the output
    // lines as last set; parity checked on input.
    block.outxCtsFlow = false;
    block.outxDsrFlow = false;
    block.outX = false;
    block.inX = false;
    block.dtrControl = LineControl(m_dtr_control);
    block.rtsControl = LineControl(m_rts_control);
    block.parityCheck = true;

    block.baudRate = m_baud;
    // An out-of-range count is left for the device to refuse.
    block.byteSize = m_data_bits >= 5 && m_data_bits <= 8 ? static_cast<uint8_t>(m_data_bits) : 0;
    block.parity = m_parity == L"Even"    ? SerialParity::Even
                   : m_parity == L"Odd"   ? SerialParity::Odd
                   : m_parity == L"Mark"  ? SerialParity::Mark
                   : m_parity == L"Space" ? SerialParity::Space
                                          : SerialParity::None;
    block.stopBits = m_stop_bits == L"2"     ? SerialStopBits::Two
                     : m_stop_bits == L"1.5" ? SerialStopBits::OnePointFive
                                             : SerialStopBits::One;
    if (m_flow_control == L"Xon/Xoff")
    {
        block.outX = true;
        block.inX = true;
    }
    else if (m_flow_control == L"Rts/Cts")
    {
        block.outxCtsFlow = true;
        block.rtsControl = SerialLineControl::Handshake;
    }
    else if (m_flow_control == L"Dsr/Dtr")
    {
        block.outxDsrFlow = true;
        block.dtrControl = SerialLineControl::Handshake;
    }

    if (!m_handle.SetControlBlock(block))
    {
        ErrorString(30, L"SetCommState failed");
        return ErrorString(10);
    }
    return 0;
}

ErrorID Com232Port::SetReceiveTimeout(unsigned long total, unsigned long interval, unsigned long multiplier)
{
    if (total == kNoChange || Clamp32(total) == m_receive_timeout)
        return 0;
    SerialTimeouts timeouts;
    if (ErrorID const e = ReadTimeouts(IsOpen(), m_handle, timeouts))
        return e;
    if (total == 0)
    {
        Comment("SetReceiveTimeout timeout=0");
        // A read returns at once with what is waiting.
        timeouts.readIntervalTimeout = SerialTimeouts::kReadReturnAtOnce;
        timeouts.readTotalTimeoutMultiplier = 0;
        timeouts.readTotalTimeoutConstant = 0;
    }
    else if (total >= kInfinite)
    {
        Comment("SetReceiveTimeout timeout=INFINITE");
        timeouts.readTotalTimeoutConstant = kInfiniteReadConstant;
        timeouts.readIntervalTimeout = 0;
        timeouts.readTotalTimeoutMultiplier = Clamp32(multiplier);
    }
    else
    {
        timeouts.readIntervalTimeout = Clamp32(interval);
        timeouts.readTotalTimeoutConstant = Clamp32(total);
        timeouts.readTotalTimeoutMultiplier = Clamp32(multiplier);
    }
    if (!m_handle.SetTimeouts(timeouts))
        return ErrorString(13);
    m_receive_timeout = Clamp32(total);
    return 0;
}

ErrorID Com232Port::SetSendTimeout(unsigned long total, unsigned long multiplier)
{
    if (total == kNoChange)
        return 0;
    SerialTimeouts timeouts;
    if (ErrorID const e = ReadTimeouts(IsOpen(), m_handle, timeouts))
        return e;
    if (total >= kInfinite)
    {
        timeouts.writeTotalTimeoutConstant = 0;
        timeouts.writeTotalTimeoutMultiplier = 0;
    }
    else
    {
        timeouts.writeTotalTimeoutConstant = Clamp32(total);
        timeouts.writeTotalTimeoutMultiplier = Clamp32(multiplier);
    }
    if (!m_handle.SetTimeouts(timeouts))
        return ErrorString(13);
    return 0;
}

ErrorID Com232Port::GetReceiveTimeout(unsigned long& timeout) const
{
    SerialTimeouts timeouts;
    if (ErrorID const e = ReadTimeouts(IsOpen(), m_handle, timeouts))
        return e;
    timeout = timeouts.readTotalTimeoutConstant;
    return 0;
}

ErrorID Com232Port::GetSendTimeout(unsigned long& timeout) const
{
    SerialTimeouts timeouts;
    if (ErrorID const e = ReadTimeouts(IsOpen(), m_handle, timeouts))
        return e;
    timeout = timeouts.writeTotalTimeoutConstant;
    return 0;
}

ErrorID Com232Port::Receive(void* buffer, unsigned int count, unsigned long timeout, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    m_read_count = 0;
    if (!IsOpen())
        return ErrorString(6);
    if (buffer == nullptr && count != 0)
        return ErrorString(20);
    auto* bytes = static_cast<unsigned char*>(buffer);

    ErrorID result = SetReceiveTimeout(std::min(timeout, kMaxSingleRead), 0, 1);
    const uint32_t start = static_cast<uint32_t>(Uclock());
    bool failed = false;
    do
    {
        if (report != nullptr && report->UserCancelled())
            return ErrorString(234);
        size_t got = 0;
        const bool ok = m_handle.Read(bytes + m_read_count, count - m_read_count, &got);
        m_read_count += static_cast<uint32_t>(got);
        if (!ok)
        {
            failed = true;
            break;
        }
    } while (m_read_count < count && timeout != 0 && Elapsed(start) < timeout);

    if (failed)
    {
        ClearErrs();
        result = ErrorString(7);
        WriteDebugLog("Rcvd Failed", bytes, m_read_count, true);
    }
    else
        WriteDebugLog("Rcvd", bytes, m_read_count, true);
    WriteLog(bytes, m_read_count);

    if (m_read_count == count)
        return 0;
    if (m_receive_timeout != 0)
    {
        Comment("Com232Port::Receive: not enough chars");
        return m_read_count > 0 ? ErrorString(26, m_read_count, count) : ErrorString(41);
    }
    return result;
}

ErrorID Com232Port::ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first,
                                        unsigned long gap, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    m_read_count = 0;
    if (!IsOpen())
        return ErrorString(6);
    if (buffer == nullptr && count != 0)
        return ErrorString(20);
    auto* bytes = static_cast<unsigned char*>(buffer);

    ErrorID result = SetReceiveTimeout(std::min(first, kMaxSingleRead), gap, 1);
    unsigned long window = first;
    uint32_t start = static_cast<uint32_t>(Uclock());
    bool failed = false;
    do
    {
        if (report != nullptr && report->UserCancelled())
            return ErrorString(234);
        size_t got = 0;
        const bool ok = m_handle.Read(bytes + m_read_count, count - m_read_count, &got);
        m_read_count += static_cast<uint32_t>(got);
        if (!ok)
        {
            ClearErrs();
            result = ErrorString(7);
            WriteDebugLog("Rcvd Failed", bytes, m_read_count, true);
            failed = true;
            break;
        }
        if (m_read_count >= count || first == 0)
            break;
        // After the first bytes the line only has the gap time-out to fall
        // silent.
        if (m_read_count > 0 && window != gap)
        {
            SetReceiveTimeout(std::min(gap, kMaxSingleRead), 0, 1);
            window = gap;
        }
        if (got > 0)
            start = static_cast<uint32_t>(Uclock());
    } while (m_read_count < count && window != 0 && Elapsed(start) < window);

    if (!failed)
        WriteDebugLog("Rcvd", bytes, m_read_count, true);
    WriteLog(bytes, m_read_count);
    if (m_read_count < count)
        bytes[m_read_count] = 0;
    if (m_read_count == count)
        return 0;
    if (m_receive_timeout != 0 && m_read_count == 0)
    {
        Comment("Com232Port::ReceiveUntilTimeout no data");
        return ErrorString(41);
    }
    return result;
}

ErrorID Com232Port::Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    m_send_count = 0;
    if (report != nullptr && report->PulseUserCancelled())
        return ErrorString(234);
    if (!IsOpen())
        return ErrorString(6);
    if (data == nullptr && count != 0)
        return ErrorString(20);
    ErrorID e = SetSendTimeout(timeout, 10);
    if (e != 0)
        return e;
    size_t written = 0;
    if (!m_handle.Write(data, count, &written))
    {
        ClearErrs();
        Comment("ERR_WRITING_PORT");
        return ErrorString(8);
    }
    m_send_count = static_cast<uint32_t>(written);
    WriteDebugLog("Sent", data, m_send_count, false);
    return written == count ? 0 : ErrorString(8);
}

ErrorID Com232Port::ClearRcvr()
{
    CriticalSectionLocker lock(m_lock);
    if (!IsOpen())
        return ErrorString(6);
    Comment("Com232Port::ClearRcvr");
    if (IsPurgeCommSupported())
    {
        if (!m_handle.Purge(true, false))
        {
            const String text = OSErrorText(m_handle.LastError());
            Comment("PurgeComm failed. OS Error String: (%s)", text.c_char_str());
            ErrorString(30, String::Format(L"PurgeComm failed. OS Error String: (%s)", text.c_str()));
            return ErrorString(17);
        }
        return 0;
    }
    // Without purging, read away what is waiting, for half a second at most.
    unsigned char scratch[kDrainChunk];
    const uint32_t start = static_cast<uint32_t>(Uclock());
    do
    {
        if (Receive(scratch, sizeof scratch, 0, nullptr) != 0)
            break;
    } while (m_read_count > 0 && Elapsed(start) < kDrainMs);
    return 0;
}

int Com232Port::PeekReceiveBuffer()
{
    size_t queued = 0;
    if (!IsOpen() || !m_handle.ClearError(&queued))
        return -1;
    return static_cast<int>(std::min<size_t>(queued, 0x7FFFFFFF));
}

ErrorID Com232Port::BreakXmit(unsigned long duration)
{
    if (!IsOpen())
        return ErrorString(6);
    if (!m_handle.SetBreak(true))
        return ErrorString(19);
    Usleep(std::max(duration, kMinBreakMs));
    if (!m_handle.SetBreak(false))
        return ErrorString(19);
    return 0;
}

ErrorID Com232Port::ClearErrs()
{
    if (!IsOpen())
        return ErrorString(6);
    return m_handle.ClearError(nullptr) ? 0 : ErrorString(15);
}

ErrorID Com232Port::ClearXmit()
{
    if (!IsOpen())
        return ErrorString(6);
    return m_handle.Purge(false, true) ? 0 : ErrorString(16);
}

ErrorID Com232Port::Flush()
{
    if (!IsOpen())
        return ErrorString(6);
    return m_handle.Drain() ? 0 : ErrorString(18);
}

ErrorID Com232Port::SetQueueSizes(unsigned long input, unsigned long output)
{
    if (!m_handle.SetQueueSizes(input, output))
    {
        errno = m_handle.LastError();
        AddLastOSError();
        return ErrorString(11);
    }
    return 0;
}

ErrorID Com232Port::GetBaud(unsigned long& baud)
{
    if (!IsOpen())
        return ErrorString(6);
    SerialControlBlock block;
    if (!m_handle.GetControlBlock(block))
        return ErrorString(10);
    baud = block.baudRate;
    return 0;
}

ErrorID Com232Port::SetBaud(unsigned long baud)
{
    if (baud < 110 || baud > 256000)
        return ErrorString(10);
    m_baud = static_cast<uint32_t>(baud);
    if (!IsOpen())
        return ErrorString(6);
    SerialControlBlock block;
    if (!m_handle.GetControlBlock(block))
        return ErrorString(10);
    block.baudRate = static_cast<uint32_t>(baud);
    if (!m_handle.SetControlBlock(block))
        return ErrorString(10);
    Comment("Com232Port::SetBaud baud=%d", static_cast<int>(baud));
    return 0;
}

bool Com232Port::CheckDSR() const
{
    bool cts = false, dsr = false;
    return IsOpen() && m_handle.GetModemStatus(cts, dsr) && dsr;
}

bool Com232Port::CheckCTS() const
{
    bool cts = false, dsr = false;
    return IsOpen() && m_handle.GetModemStatus(cts, dsr) && cts;
}

bool Com232Port::CheckDTR() const
{
    SerialControlBlock block;
    return IsOpen() && m_handle.GetControlBlock(block) && block.dtrControl != SerialLineControl::Off;
}

bool Com232Port::CheckRTS() const
{
    SerialControlBlock block;
    return IsOpen() && m_handle.GetControlBlock(block) && block.rtsControl != SerialLineControl::Off;
}

ErrorID Com232Port::SetDTRState(bool on)
{
    if (!IsOpen())
        return ErrorString(6);
    if (!m_handle.SetDTR(on))
        return ErrorString(343, L"DTR pin on");
    m_dtr_control = on ? 1 : 0;
    return 0;
}

ErrorID Com232Port::SetRTSState(bool on)
{
    if (!IsOpen())
        return ErrorString(6);
    if (!m_handle.SetRTS(on))
        return ErrorString(343, L"RTS pin on");
    m_rts_control = on ? 1 : 0;
    return 0;
}

bool Com232Port::IsPurgeCommSupported() const
{
    return true;
}

ErrorID Com232Port::WaitForReadEvent()
{
    ErrorID result = 0;
    LogFunctionEntryExit scope(EXTRA_TIMING, "Com232Port::WaitForReadEvent", &result);
    if (!IsOpen())
    {
        Comment("Com232Port::WaitForReadEvent INVALID_HANDLE_VALUE sleeping for 500 ms");
        Usleep(500);
        result = ErrorString(20);
        return result;
    }
    if (m_handle.WaitForInput() != SerialDevice::WaitResult::Input)
    {
        Comment("Com232Port::WaitForReadEvent Cancelled");
        result = 377;
    }
    return result;
}

void Com232Port::AbortReadEvent()
{
    LogFunctionEntryExit scope(EXTRA_TIMING, "Com232Port::AbortReadEvent");
    if (IsOpen())
        m_handle.AbortWait();
}

// ---------------------------------------------------------------------------

AlwaysOpenCOMPort::AlwaysOpenCOMPort() : Com232Port(L"Always Open COM") {}

AlwaysOpenCOMPort::~AlwaysOpenCOMPort()
{
    Com232Port::Close();
}

ErrorID AlwaysOpenCOMPort::Open(StatusReport* report)
{
    if (IsOpen())
        return 0;
    return Com232Port::Open(report);
}

ErrorID AlwaysOpenCOMPort::Close()
{
    return 0;
}

ErrorID AlwaysOpenCOMPort::Send(const void* data, unsigned int count, unsigned long timeout,
                                StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    ErrorID e = Com232Port::Send(data, count, timeout, report);
    if (e == 0 || e == 234)
        return e;
    Comment("AlwaysOpenCOMPort::Send closing and opening port");
    Com232Port::Close();
    if (Com232Port::Open(report) != 0)
        return e;
    return Com232Port::Send(data, count, timeout, report);
}

// ---------------------------------------------------------------------------

VirtualCOMPort::VirtualCOMPort(bool bluetooth) : Com232Port(L"Virtual COM"), m_bluetooth(bluetooth) {}

VirtualCOMPort::~VirtualCOMPort() = default;

bool VirtualCOMPort::IsBluetooth() const
{
    return m_bluetooth;
}

bool VirtualCOMPort::IsPurgeCommSupported() const
{
    return !m_bluetooth;
}

// ---------------------------------------------------------------------------

LeicaRX1250GPSPort::LeicaRX1250GPSPort() : Com232Port(L"RX1250 COM") {}

LeicaRX1250GPSPort::~LeicaRX1250GPSPort() = default;

bool LeicaRX1250GPSPort::IsPurgeCommSupported() const
{
    return false;
}

// ---------------------------------------------------------------------------

IPort* NewCom232Port()
{
    return new (std::nothrow) Com232Port();
}

void DeleteIPort(IPort*& port)
{
    if (port != nullptr)
        port->Release();
    port = nullptr;
}
