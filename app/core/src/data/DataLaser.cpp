// The laser rangefinder on the hub's laser port: bringing the device into a
// state in which it answers, zeroing the pole encoder of the kind that has
// one, and reading a measurement. Bytes go one at a time with a pause after
// each but the last of a command.

#include <cctype>
#include <chrono>
#include <core/data/Data.h>
#include <core/data/LaserOffset.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/instruments/PositionDriverController.h>
#include <core/job/Job.h>
#include <cstring>
#include <string>
#include <thread>

namespace
{
constexpr auto kBytePause = std::chrono::milliseconds(20);
constexpr int kMaxDiscardedBytes = 350;

void SendBytes(SerialPort& port, const char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        port.Write(bytes + i, 1);
        if (i + 1 < count)
            std::this_thread::sleep_for(kBytePause);
    }
}

// Reads what comes within the first wait and then within the wait between
// bytes; false when nothing came.
bool ReadReply(SerialPort& port, unsigned firstMs, unsigned betweenMs, std::string& reply,
               std::size_t limit = 120)
{
    reply.clear();
    SerialTimeouts timeouts;
    while (reply.size() < limit)
    {
        timeouts.readTotalTimeoutConstant = reply.empty() ? firstMs : betweenMs;
        port.SetTimeouts(timeouts);
        char c = 0;
        std::size_t received = 0;
        if (!port.Read(&c, 1, &received) || received == 0)
            break;
        reply += c;
        if (c == '\n' || c == '\r')
            break;
    }
    return !reply.empty();
}

// Sends a command and waits at most 3000 ms for a reply that begins "$OK".
void SendAndAwaitOK(SerialPort& port, const char* command)
{
    SendBytes(port, command, std::strlen(command));
    const auto start = std::chrono::steady_clock::now();
    std::string reply;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(3000))
    {
        if (ReadReply(port, 100, 100, reply, 8) && reply.rfind("$OK", 0) == 0)
            return;
    }
}
} // namespace

int Data::CompareNoCase(const char* a, const char* b, int length)
{
    std::string x(a ? a : ""), y(b ? b : "");
    x = x.substr(0, static_cast<std::size_t>(std::max(length, 0)));
    y = y.substr(0, static_cast<std::size_t>(std::max(length, 0)));
    for (char& c : x)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : y)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::strcmp(x.c_str(), y.c_str());
}

bool Data::OpenLaserPort()
{
    const Job* job = GetJob();
    const LaserSettings* settings = job ? job->GetLaserSettings() : nullptr;
    if (!settings)
        return false;
    m_laser_port.Close();
    return m_laser_port.Open("COM" + std::to_string(settings->laser_port_num));
}

void Data::EnterLaserExternalMode(SerialPort& port)
{
    Job* job = GetJob();
    LaserSettings* settings = job ? job->GetLaserSettings() : nullptr;
    if (!settings || settings->laser_external_mode)
        return;
    static const char command[] = {0x02, 'E', 'X', 'T', 0x0D};
    SendBytes(port, command, sizeof command);
    std::string reply;
    if (ReadReply(port, 500, 500, reply))
    {
        settings->laser_external_mode = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
}

ErrorID Data::ZeroLaserEncoder(SerialPort* port)
{
    if (!port)
        return 20;
    const Job* job = GetJob();
    const LaserSettings* settings = job ? job->GetLaserSettings() : nullptr;
    const int kind = settings ? settings->laser_type_index : 0;
    if (kind != 4 && !port->IsOpen() && !(port == &m_laser_port && OpenLaserPort()))
        return ErrorString(213, String(port->Name().c_str()).c_str());
    if (kind != 6)
        return 29;
    EnterLaserExternalMode(*port);
    static const char command[] = {0x02, 'P', 'O', 'L', 'E', 'Z', 0x0D};
    SendBytes(*port, command, sizeof command);
    std::string reply;
    if (ReadReply(*port, 1000, 1000, reply))
    {
        while (!reply.empty() && (reply.back() == '\r' || reply.back() == '\n'))
            reply.pop_back();
        if (reply.size() > 1 && reply.compare(1, std::string::npos, "Encoder zeroed") == 0)
            return 0;
    }
    return 1;
}

int Data::PrepareLaser(SerialPort* port)
{
    const Job* job = GetJob();
    if (!port || !job)
        return -4;
    char discard[kMaxDiscardedBytes];
    SerialTimeouts timeouts;
    timeouts.readIntervalTimeout = SerialTimeouts::kReadReturnAtOnce;
    port->SetTimeouts(timeouts);
    std::size_t received = 0;
    port->Read(discard, sizeof discard, &received);
    const LaserSettings* settings = job->GetLaserSettings();
    if (job->use_laser != 1 || !settings)
        return -2;
    switch (settings->laser_type_index)
    {
    case 1:
    {
        static const char command[] = {0x02, 0x0D};
        SendBytes(*port, command, sizeof command);
        break;
    }
    case 8:
        SendBytes(*port, "gi\r\n", 4);
        break;
    case 9:
        SendAndAwaitOK(*port, "$ST\r\n");
        SendAndAwaitOK(*port, "$GO\r\n");
        break;
    case 6:
    {
        EnterLaserExternalMode(*port);
        static const char command[] = {0x06};
        SendBytes(*port, command, sizeof command);
        break;
    }
    default:
        break;
    }
    return 1;
}

int Data::ReadLaser(LaserReading& reading)
{
    if (m_reading_busy)
        return 0;
    m_reading_busy = 1;
    if (!m_laser_offset)
        m_laser_offset = std::make_unique<LaserOffset>(*this);
    const int result = m_laser_offset->ReadLaser(&reading, m_laser_port);
    PositionDriverController* controller =
        DeviceManager::Instance().GetController(InstrumentSelection::Current().IsGNSSMode());
    controller->SetLastResult(result);
    m_reading_busy = 0;
    return controller->GetLastResult();
}

LaserOffset& Data::GetLaserOffset()
{
    if (!m_laser_offset)
        m_laser_offset = std::make_unique<LaserOffset>(*this);
    return *m_laser_offset;
}
