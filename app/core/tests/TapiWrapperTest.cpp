#include <atomic>
#include <core/instruments/TapiWrapper.h>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// A Hayes modem on the far side of a pseudo-terminal: answers AT commands
// the way it is told to.
class FakeModem
{
public:
    FakeModem()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master_);
        unlockpt(master_);
        slave_ = ptsname(master_);
        thread_ = std::thread([this] { Run(); });
    }
    ~FakeModem()
    {
        stop_ = true;
        thread_.join();
        close(master_);
    }
    const std::string& Device() const { return slave_; }
    // How many ATD commands fail before one connects (-1: none connects).
    std::atomic<int> failing_dials{0};
    std::atomic<int> dial_count{0};
    std::vector<std::string> commands;
    std::mutex lock;

private:
    void Reply(const std::string& text)
    {
        std::string line = "\r\n" + text + "\r\n";
        (void)!write(master_, line.data(), line.size());
    }
    void Run()
    {
        std::string pending;
        while (!stop_)
        {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
                continue;
            char buffer[256];
            ssize_t n = read(master_, buffer, sizeof(buffer));
            if (n <= 0)
                continue;
            pending.append(buffer, static_cast<size_t>(n));
            size_t end;
            while ((end = pending.find('\r')) != std::string::npos)
            {
                std::string command = pending.substr(0, end);
                pending.erase(0, end + 1);
                {
                    std::lock_guard<std::mutex> guard(lock);
                    commands.push_back(command);
                }
                if (command.rfind("ATD", 0) == 0)
                {
                    ++dial_count;
                    const int failing = failing_dials.load();
                    if (failing < 0 || dial_count <= failing)
                        Reply("NO CARRIER");
                    else
                        Reply("CONNECT 9600");
                }
                else if (command.rfind("AT", 0) == 0)
                    Reply("OK");
            }
        }
    }

    int master_ = -1;
    std::string slave_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Waits
{
    std::vector<unsigned long> list;
    int Count(unsigned long ms) const
    {
        int n = 0;
        for (auto w : list)
            n += w == ms;
        return n;
    }
};
} // namespace

TEST(TapiWrapper, DialsWithRetriesAndKeepsTheCall)
{
    FakeModem modem;
    modem.failing_dials = 2;
    TapiWrapper tapi;
    Waits waits;
    tapi.SetWaitFunction([&](unsigned long ms) { waits.list.push_back(ms); });
    tapi.GetConnection().SetModemPort(String(modem.Device().c_str()), 9600);

    ASSERT_EQ(tapi.DialPhone(L"5551234", nullptr), 0);
    EXPECT_EQ(modem.dial_count.load(), 3);
    EXPECT_EQ(waits.Count(3000), 0) << "without a status window there is no redial pause";
    EXPECT_EQ(tapi.GetPortName(), String(modem.Device().c_str()));
    EXPECT_NE(tapi.GetComHandle(), CTapiConnection::kInvalidHandle);
    EXPECT_EQ(tapi.GetTapiStatus(), 0) << "connected";

    // A connected line places no second call.
    EXPECT_EQ(tapi.DialIfNotConnected(L"5551234", nullptr), 0);
    EXPECT_EQ(modem.dial_count.load(), 3);

    EXPECT_EQ(tapi.DisconnectDial(nullptr), 0);
    EXPECT_EQ(tapi.GetComHandle(), CTapiConnection::kInvalidHandle);
    EXPECT_EQ(tapi.GetTapiStatus(), 1) << "idle";
}

TEST(TapiWrapper, FailuresAreReportedNotConnected)
{
    FakeModem modem;
    modem.failing_dials = -1;
    TapiWrapper tapi;
    Waits waits;
    tapi.SetWaitFunction([&](unsigned long ms) { waits.list.push_back(ms); });
    tapi.GetConnection().SetModemPort(String(modem.Device().c_str()), 9600);
    EXPECT_EQ(tapi.DialPhone(L"5551234", nullptr), 282);
    EXPECT_EQ(modem.dial_count.load(), 5);
    EXPECT_EQ(tapi.GetComHandle(), CTapiConnection::kInvalidHandle);

    // A number that would carry a second command never reaches the modem.
    EXPECT_FALSE(CTapiConnection::IsDiallableNumber("555;ATH"));
    EXPECT_FALSE(CTapiConnection::IsDiallableNumber("555\rATZ"));
    EXPECT_FALSE(CTapiConnection::IsDiallableNumber("555;D666"));
    EXPECT_FALSE(CTapiConnection::IsDiallableNumber(""));
    EXPECT_TRUE(CTapiConnection::IsDiallableNumber("+1,555*70#"));
    const int before = modem.dial_count.load();
    EXPECT_EQ(tapi.DialPhone(L"555\rATZ", nullptr), 282);
    EXPECT_EQ(modem.dial_count.load(), before);

    // A line that never opens gives up with 436 after the initialisation time.
    TapiWrapper missing;
    Waits missingWaits;
    missing.SetWaitFunction([&](unsigned long ms) { missingWaits.list.push_back(ms); });
    missing.GetConnection().SetModemPort(L"/nonexistent/modem", 9600);
    EXPECT_EQ(missing.DialPhone(L"5551234", nullptr), 436);
    EXPECT_GE(missingWaits.Count(1000), 30);
}

TEST(TapiWrapper, NoDialUpSourceGivesNoNumber)
{
    const std::string home = "/tmp/zyvant-tapi-" + std::to_string(getpid());
    setenv("ZYVANT_HOME", home.c_str(), 1);
    String number = L"stale";
    GetTapiPhoneNumber(number);
    EXPECT_TRUE(number.IsEmpty());
    unsetenv("ZYVANT_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}
