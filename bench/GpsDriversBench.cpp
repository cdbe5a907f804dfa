// The GPS library's drivers: a command round trip over a serial pair to a
// receiver that answers at once, the parse path of a 20 Hz stream of NMEA
// sentences and NovAtel binary logs (reported as the share of one core that
// one second of that stream takes), an internal modem's Initialize on a
// responsive receiver, and a registration on a running dispatch thread.
#include <atomic>
#include <basekit/Errors.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <devcore/drivers/IRadioDriver.h>
#include <devcore/ports/Com232Port.h>
#include <devcore/ports/DirectConnection.h>
#include <devcore/ports/IPort.h>
#include <devcore/protocols/DispatchThread.h>
#include <devcore/protocols/MessageDescription.h>
#include <gps/dispatch/NMEADispatchDriver.h>
#include <gps/v2/V2GPSDriver.h>
#include <platform/PseudoTerminalPairs.h>
#include <platform/SerialPort.h>
#include <string>
#include <thread>

namespace
{
std::string Sentence(const std::string& body)
{
    unsigned char sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

// A V2 receiver on the far end of a serial pair that answers every query.
class AnsweringReceiver
{
public:
    AnsweringReceiver()
    {
        m_ok = CreatePseudoTerminalPair("COM90", "COM91") && m_port.Open("COM91");
        SerialTimeouts timeouts;
        timeouts.readIntervalTimeout = SerialTimeouts::kReadReturnAtOnce;
        timeouts.readTotalTimeoutConstant = 5;
        m_port.SetTimeouts(timeouts);
        m_thread = std::thread(
            [this]
            {
                std::string pending;
                while (!m_stop)
                {
                    char buffer[256];
                    size_t received = 0;
                    if (!m_port.Read(buffer, sizeof buffer, &received) || received == 0)
                        continue;
                    pending.append(buffer, received);
                    size_t end;
                    while ((end = pending.find('\n')) != std::string::npos)
                    {
                        const std::string line = pending.substr(0, end);
                        pending.erase(0, end + 1);
                        std::string answer;
                        if (line.rfind("$CCIQ,POW", 0) == 0)
                            answer = Sentence("CCIR,POW,0,true,80,55");
                        else if (line.rfind("$CCIQ,SETTINGS,", 0) == 0)
                            answer =
                                Sentence("CCIR,SETTINGS,0," + line.substr(15, line.find('\r') - 15) + ",x");
                        if (!answer.empty())
                            m_port.Write(answer.data(), answer.size());
                    }
                }
            });
    }
    ~AnsweringReceiver()
    {
        m_stop = true;
        m_thread.join();
        m_port.Close();
        DeletePseudoTerminalPair("COM90");
    }
    bool Ok() const { return m_ok; }

private:
    bool m_ok = false;
    SerialPort m_port;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

V2GPS::V2GPSDriver* ConnectedV2()
{
    DoDynObjectInfo info;
    auto* driver = new V2GPS::V2GPSDriver(info);
    Com232Port* serial = new Com232Port();
    DirectConnection* direct = new DirectConnection();
    direct->Assign(serial, true);
    IConnection* connection = direct;
    driver->Assign(connection);
    driver->GetPort()->SetSettings(String(L"COM90,115200,None,8,1"));
    driver->GetPort()->Open(nullptr);
    return driver;
}

void BM_CommandRoundTripOverASerialPair(benchmark::State& state)
{
    AnsweringReceiver receiver;
    if (!receiver.Ok())
    {
        state.SkipWithError("no serial pair");
        return;
    }
    V2GPS::V2GPSDriver* driver = ConnectedV2();
    for (auto _ : state)
    {
        BatteryStatus battery;
        if (driver->GetBatteryStatus(&battery, nullptr) != 0)
            state.SkipWithError("no answer");
    }
    driver->Release();
    g_errors->FlushErrors();
}
BENCHMARK(BM_CommandRoundTripOverASerialPair)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ModemInitializeOnAResponsiveReceiver(benchmark::State& state)
{
    AnsweringReceiver receiver;
    if (!receiver.Ok())
    {
        state.SkipWithError("no serial pair");
        return;
    }
    V2GPS::V2GPSDriver* driver = ConnectedV2();
    IRadioDriver* modem = nullptr;
    driver->CreateInternalRadio(modem, static_cast<InternalRadio>(10));
    for (auto _ : state)
        modem->StartSession(nullptr, nullptr);
    modem->Release();
    driver->Release();
    g_errors->FlushErrors();
}
BENCHMARK(BM_ModemInitializeOnAResponsiveReceiver)->Unit(benchmark::kMillisecond)->UseRealTime();

bool Ignore(void*, const ParsedMessage&)
{
    return true;
}

// A callback registered and unregistered on a dispatch thread that is busy
// with its read cycles, as every command does with its reply.
void BM_DispatchRegistrationRoundTrip(benchmark::State& state)
{
    AnsweringReceiver receiver;
    if (!receiver.Ok())
    {
        state.SkipWithError("no serial pair");
        return;
    }
    Com232Port* serial = new Com232Port();
    DirectConnection* direct = new DirectConnection();
    direct->Assign(serial, true);
    IConnection* connection = direct;
    serial->SetSettings(String(L"COM90,115200,None,8,1"));
    serial->Open(nullptr);
    {
        DispatchThread thread(connection);
        thread.ResumeUsingConnection();
        MessageDescription nmea;
        ConfigureNMEAMessage(nmea);
        for (auto _ : state)
        {
            const unsigned long id = thread.RegisterCallbackMessage(nmea, nullptr, &Ignore);
            if (id == 0 || thread.UnRegisterMessage(id) != 0)
                state.SkipWithError("registration failed");
        }
        thread.StopUsingConnection();
    }
    connection->Release();
    g_errors->FlushErrors();
}
BENCHMARK(BM_DispatchRegistrationRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One second of a 20 Hz receiver at 115200 baud: per epoch a GGA, a GSA, three
// GSV and a NovAtel binary log, framed and parsed as the dispatch thread
// does. The counter "core_share_percent" is the share of one core this
// second of data takes.
void BM_TwentyHertzStreamParsePath(benchmark::State& state)
{
    std::string second;
    for (int epoch = 0; epoch < 20; ++epoch)
    {
        char gga[160];
        std::snprintf(gga, sizeof gga,
                      "GNGGA,1200%02d.%02d,4717.11399,N,00833.91590,E,4,12,0.8,499.6,M,48.0,M,1.0,0001",
                      epoch / 20, epoch * 5);
        second += Sentence(gga);
        second += Sentence("GNGSA,A,3,02,05,13,15,18,30,,,,,,,2.31,1.32,1.90");
        second += Sentence("GPGSV,3,1,09,02,13,037,29,05,58,297,41,07,11,100,,13,61,071,42");
        second += Sentence("GPGSV,3,2,09,15,34,234,35,18,13,318,29,20,07,159,,24,06,319,");
        second += Sentence("GPGSV,3,3,09,30,43,159,43");
        MessageDescription novatel;
        const unsigned char id[] = {42, 0};
        ConfigureNovatelBinaryMessage(novatel, BinaryBuffer(id, 2));
        const BinaryBuffer log = novatel.CreateMessage(BinaryBuffer(id, 2), BinaryBuffer(72));
        second.append(log.c_char_str(), log.Size());
    }
    DoDynObjectInfo info;
    auto* driver = new NMEADispatchDriver(info);
    MessageDescription nmea;
    ConfigureNMEAMessage(nmea);
    MessageDescription novatel;
    ConfigureNovatelBinaryMessage(novatel, BinaryBuffer());
    const auto* bytes = reinterpret_cast<const unsigned char*>(second.data());
    double seconds = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        size_t position = 0;
        while (position < second.size())
        {
            ParsedMessage message(0ul);
            const unsigned int left = static_cast<unsigned>(second.size() - position);
            if (nmea.ValidateMessage(bytes + position, left, message) == 0)
                ParseMessageCallback(driver, message);
            else if (novatel.ValidateMessage(bytes + position, left, message) != 0)
            {
                ++position;
                continue;
            }
            position += message.Size();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["core_share_percent"] = 100.0 * seconds / static_cast<double>(state.iterations());
    state.counters["bytes_per_second_of_stream"] = static_cast<double>(second.size());
    driver->Release();
}
BENCHMARK(BM_TwentyHertzStreamParsePath)->Unit(benchmark::kMicrosecond);
} // namespace
