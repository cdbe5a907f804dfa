#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <chrono>
#include <core/instruments/CTapiConnection.h>
#include <cstring>
#include <platform/SerialDevice.h>
#include <platform/SerialPort.h>
#include <thread>

namespace
{
constexpr unsigned long kCommandTimeout = 3000;
constexpr unsigned long kCallTimeout = 60000;

std::string Narrow(const wchar_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out.push_back(*text < 128 ? static_cast<char>(*text) : '?');
    return out;
}
} // namespace

CTapiConnection::CTapiConnection() : m_device(std::make_unique<SerialDevice>()) {}

CTapiConnection::~CTapiConnection()
{
    ShutdownTAPI();
}

void CTapiConnection::SetModemPort(const String& device, unsigned long baud)
{
    m_device_name = device;
    m_baud = baud ? baud : 9600;
}

bool CTapiConnection::IsDiallableNumber(const std::string& number)
{
    if (number.empty() || number.size() > 40)
        return false;
    for (char c : number)
    {
        if ((c >= '0' && c <= '9') || (c != 0 && std::strchr("*#+,ABCDPTW!@ ", c) != nullptr))
            continue;
        return false;
    }
    return true;
}

int CTapiConnection::Create(StatusReport* report)
{
    m_report = report;
    m_created = !m_device_name.IsEmpty();
    return m_created ? 1 : 0;
}

linedevcaps* CTapiConnection::GetDeviceLine(unsigned long* device_id, linedevcaps* caps, StatusReport*)
{
    if (!m_created)
        return nullptr;
    if (device_id)
        *device_id = 0;
    auto* result = new linedevcaps();
    if (caps)
        *caps = *result;
    return result;
}

long CTapiConnection::OpenLine(unsigned long, StatusReport*)
{
    if (!m_created)
        return -1;
    if (!m_device->IsOpen())
    {
        if (!m_device->Open(m_device_name.c_char_str()))
            return -1;
        SerialControlBlock block;
        m_device->GetControlBlock(block);
        block.baudRate = static_cast<uint32_t>(m_baud);
        m_device->SetControlBlock(block);
        SerialTimeouts timeouts;
        timeouts.readTotalTimeoutConstant = 100;
        timeouts.writeTotalTimeoutConstant = 1000;
        m_device->SetTimeouts(timeouts);
        m_pending.clear();
        m_ringing = false;
    }
    if (!SendCommand("AT") || WaitForResult(kCommandTimeout, {"OK", "ERROR"}) != "OK")
    {
        m_device->Close();
        return -1;
    }
    return 0;
}

bool CTapiConnection::SendCommand(const std::string& command)
{
    if (!m_device->IsOpen())
        return false;
    std::string line = command + "\r";
    size_t written = 0;
    return m_device->Write(line.data(), line.size(), &written) && written == line.size();
}

bool CTapiConnection::ReadLine(std::string& line, unsigned long timeout_ms)
{
    const unsigned long start = Uclock();
    for (;;)
    {
        auto end = m_pending.find_first_of("\r\n");
        while (end == 0)
        {
            m_pending.erase(0, 1);
            end = m_pending.find_first_of("\r\n");
        }
        if (end != std::string::npos)
        {
            line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            if (line == "RING")
                m_ringing = true;
            return true;
        }
        if (Uclock() - start > timeout_ms || !m_device->IsOpen())
            return false;
        char buffer[64];
        size_t received = 0;
        if (!m_device->Read(buffer, sizeof(buffer), &received))
            return false;
        m_pending.append(buffer, received);
        // A modem that never ends its line cannot grow the buffer without end.
        if (m_pending.size() > 4096)
            m_pending.erase(0, m_pending.size() - 4096);
    }
}

std::string CTapiConnection::WaitForResult(unsigned long timeout_ms,
                                           std::initializer_list<const char*> finals)
{
    const unsigned long start = Uclock();
    std::string line;
    while (Uclock() - start <= timeout_ms)
    {
        if (!ReadLine(line, timeout_ms - (Uclock() - start)))
            break;
        for (const char* final : finals)
            if (line.rfind(final, 0) == 0)
                return final;
        for (const char* failure : {"NO CARRIER", "BUSY", "NO DIALTONE", "NO ANSWER", "ERROR"})
            if (line.rfind(failure, 0) == 0)
                return line;
    }
    return {};
}

int CTapiConnection::DialCall(const wchar_t* number, StatusReport*)
{
    const std::string digits = Narrow(number);
    if (!IsDiallableNumber(digits))
    {
        g_debug->WriteDebugComment(static_cast<DebugFilter>(1), "CTapiConnection::DialCall refused number");
        return 0;
    }
    if (!SendCommand("ATD" + digits))
        return 0;
    m_connected = WaitForResult(kCallTimeout, {"CONNECT"}) == "CONNECT";
    return m_connected ? 1 : 0;
}

int CTapiConnection::CheckDialResult()
{
    return 0;
}

int CTapiConnection::HangupCall(bool, StatusReport*)
{
    if (!m_device->IsOpen())
        return 0;
    if (m_connected)
    {
        // The escape sequence needs a second of silence on either side.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        size_t written = 0;
        m_device->Write("+++", 3, &written);
        WaitForResult(1500, {"OK"});
    }
    m_connected = false;
    m_ringing = false;
    if (!SendCommand("ATH"))
        return 0;
    return WaitForResult(kCommandTimeout, {"OK"}) == "OK" ? 1 : 0;
}

void CTapiConnection::ShutdownTAPI()
{
    if (m_device)
        m_device->Close();
    m_connected = false;
    m_ringing = false;
    m_created = false;
    m_pending.clear();
}

int CTapiConnection::AnswerLine(StatusReport*)
{
    if (!SendCommand("ATA"))
        return 0;
    m_connected = WaitForResult(kCallTimeout, {"CONNECT"}) == "CONNECT";
    m_ringing = false;
    return m_connected ? 1 : 0;
}

int CTapiConnection::IsCallOnLine()
{
    if (!m_ringing && m_device->IsOpen() && !m_connected)
    {
        std::string line;
        while (ReadLine(line, 0))
        {
        }
    }
    return m_ringing ? 1 : 0;
}

long CTapiConnection::SetNumRings(unsigned rings)
{
    if (!SendCommand("ATS0=" + std::to_string(rings)))
        return -1;
    return WaitForResult(kCommandTimeout, {"OK"}) == "OK" ? 0 : -1;
}

intptr_t CTapiConnection::GetComHandle() const
{
    return m_connected && m_device->IsOpen() ? static_cast<intptr_t>(m_device->Handle()) : kInvalidHandle;
}

void CTapiConnection::GetPortName(String& name) const
{
    name = m_connected ? m_device_name : String();
}

int CTapiConnection::GetTapiStatus() const
{
    if (m_connected)
        return 1;
    return m_device->IsOpen() ? 2 : 0;
}
