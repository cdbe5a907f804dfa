#include <arpa/inet.h>
#include <chrono>
#include <core/instruments/CorrectionRelays.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/GPSDriverController.h>
#include <devcore/PortBitMaps.h>
#include <devcore/ports/CEPortConnectorThread.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <netinet/in.h>
#include <platform/SerialPort.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

class ScopedHome
{
public:
    ScopedHome()
    {
        path_ = std::filesystem::temp_directory_path() / ("zyvant-relay-" + std::to_string(getpid()));
        std::filesystem::create_directories(path_);
        setenv("ZYVANT_HOME", path_.c_str(), 1);
    }
    ~ScopedHome()
    {
        unsetenv("ZYVANT_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    std::filesystem::path path_;
};

int FreePort()
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t n = sizeof(a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

int Listen(int port)
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || listen(s, 4) != 0)
    {
        close(s);
        return -1;
    }
    return s;
}

std::vector<unsigned char> Sample()
{
    std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/corrections.rtcm3", std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Ends the caster the test started, also when an assertion ends the test early.
struct ChildGuard
{
    pid_t pid = -1;
    ~ChildGuard()
    {
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

bool HaveStr2str()
{
    return access("/usr/bin/str2str", X_OK) == 0 || access("/usr/local/bin/str2str", X_OK) == 0;
}
} // namespace

// Corrections from a caster reach the receiver's port through the relay byte
// for byte. The caster is rtklib's str2str when it is installed (a TCP
// server fed by the test), else a TCP server of the test itself.
TEST(CorrectionRelay, CorrectionsReachTheReceiverUnchanged)
{
    ScopedHome home;
    const std::vector<unsigned char> sample = Sample();
    ASSERT_GT(sample.size(), 100u);

    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    grantpt(master);
    unlockpt(master);
    SerialPort::MapPortName("COM7", ptsname(master));

    GPSDriverController* gnss = DeviceManager::Instance().GetGPSController();
    ControllerSettings selection;
    selection.instrument_type = MAKE_GNSS_SIMULATION;
    ASSERT_EQ(gnss->Select(selection), 0);
    GPSControllerSettings controllerSettings = gnss->GetGPSControllerSettings();
    controllerSettings.rtk_device = RADIO_DC_INTERNET;
    gnss->ApplyGPSControllerSettings(controllerSettings);
    GPSSettings& settings = gnss->GetGPSSettings();
    settings.m_dc_to_receiver_rtk_port.m_port = static_cast<PortNames>(MapComNumToComBitEncodedInt(7));
    settings.m_dc_to_receiver_rtk_port.m_baud = static_cast<BaudRate>(MapBaudNumToBaudBitEncodedInt(115200));

    ASSERT_EQ(CreateDCInternetRelayIfNeeded(nullptr, nullptr, nullptr), 0);
    CEPortConnectorThread* relay = GetDCInternetRelay(nullptr, nullptr);
    ASSERT_NE(relay, nullptr);

    const int casterPort = FreePort();
    ChildGuard caster;
    int source = -1;
    int ownCaster = -1;
    if (HaveStr2str())
    {
        const int inputPort = FreePort();
        int input = Listen(inputPort);
        ASSERT_GE(input, 0);
        std::string in = "tcpcli://127.0.0.1:" + std::to_string(inputPort);
        std::string out = "tcpsvr://:" + std::to_string(casterPort);
        const char* argv[] = {"str2str", "-in", in.c_str(), "-out", out.c_str(), nullptr};
        ASSERT_EQ(posix_spawnp(&caster.pid, "str2str", nullptr, nullptr, const_cast<char**>(argv), environ),
                  0);
        pollfd p{input, POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 10000), 1) << "str2str connects to its input";
        source = accept(input, nullptr, nullptr);
        close(input);
    }
    else
        ownCaster = Listen(casterPort);

    ASSERT_EQ(relay->SetIPSecondPort(L"127.0.0.1", static_cast<unsigned short>(casterPort)), 0);
    ErrorID started = -1;
    for (auto end = Clock::now() + std::chrono::seconds(10); started != 0 && Clock::now() < end;)
    {
        started = relay->StartStreaming(nullptr);
        if (started != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(started, 0);
    if (ownCaster >= 0)
    {
        source = accept(ownCaster, nullptr, nullptr);
        close(ownCaster);
    }
    ASSERT_GE(source, 0);

    // Until the receiver sees the first byte the caster may not count the
    // relay among its clients yet: fill with zero bytes, which no RTCM 3
    // frame starts with, then send the sample.
    std::vector<unsigned char> received;
    auto readSome = [&](int timeoutMs)
    {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) == 1)
        {
            unsigned char buffer[4096];
            ssize_t n = read(master, buffer, sizeof(buffer));
            if (n > 0)
                received.insert(received.end(), buffer, buffer + n);
        }
    };
    const unsigned char zero = 0;
    for (auto end = Clock::now() + std::chrono::seconds(10); received.empty() && Clock::now() < end;)
    {
        ASSERT_EQ(write(source, &zero, 1), 1);
        readSome(50);
    }
    ASSERT_FALSE(received.empty());
    ASSERT_EQ(write(source, sample.data(), sample.size()), static_cast<ssize_t>(sample.size()));
    auto payload = [&]
    {
        size_t first = 0;
        while (first < received.size() && received[first] == 0)
            ++first;
        return std::vector<unsigned char>(received.begin() + static_cast<long>(first), received.end());
    };
    for (auto end = Clock::now() + std::chrono::seconds(10);
         payload().size() < sample.size() && Clock::now() < end;)
        readSome(100);
    EXPECT_EQ(payload(), sample);
    EXPECT_NE(GetGPSDriverCommunicator()->GetStatusTracker().GetLastCorrectionTime(), 0u)
        << "every transfer stamps the tracker";

    EndDCInternetRelay();
    EXPECT_FALSE(DCInternetRelayExists());
    close(source);
    close(master);
    SerialPort::MapPortName("COM7", "");
    DeviceManager::Release();
}

TEST(CorrectionRelay, NothingToRelayLeavesNoRelay)
{
    ScopedHome home;
    EXPECT_EQ(CreateDCInternetRelayIfNeeded(nullptr, nullptr, nullptr), 494) << "no receiver";
    GPSDriverController* gnss = DeviceManager::Instance().GetGPSController();
    ControllerSettings selection;
    selection.instrument_type = MAKE_GNSS_SIMULATION;
    ASSERT_EQ(gnss->Select(selection), 0);
    GPSControllerSettings controllerSettings = gnss->GetGPSControllerSettings();
    controllerSettings.rtk_device = RADIO_INTERNAL;
    gnss->ApplyGPSControllerSettings(controllerSettings);
    EXPECT_EQ(CreateDCInternetRelayIfNeeded(nullptr, nullptr, nullptr), 46);
    EXPECT_FALSE(DCInternetRelayExists());
    EXPECT_EQ(ConnectDCInternetRelay(nullptr, nullptr, nullptr), 0) << "46 is not an error for the callers";

    // A receiver port that will not open leaves no relay behind.
    controllerSettings.rtk_device = RADIO_DC_INTERNET;
    gnss->ApplyGPSControllerSettings(controllerSettings);
    SerialPort::MapPortName("COM7", "/nonexistent/tty-zyvant");
    gnss->GetGPSSettings().m_dc_to_receiver_rtk_port.m_port =
        static_cast<PortNames>(MapComNumToComBitEncodedInt(7));
    EXPECT_NE(ConnectDCInternetRelay(nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(DCInternetRelayExists());
    SerialPort::MapPortName("COM7", "");
    DeviceManager::Release();
}
