#include "DevcoreTestSupport.h"

#include <atomic>
#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <chrono>
#include <cstring>
#include <devcore/ports/BluetoothList.h>
#include <devcore/ports/Com232Port.h>
#include <devcore/ports/GetacLRBluetoothPort.h>
#include <devcore/ports/HC1BluetoothPort.h>
#include <devcore/ports/LBTGpioLibrary.h>
#include <devcore/ports/ParaniBluetoothPort.h>
#include <devcore/ports/PortFactory.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <platform/SerialPort.h>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// A long-range Bluetooth module at the far end of a serial port: the test's
// answer function gets each command line (without its CR) and returns the
// bytes the module sends back. The module's COM name is mapped to a
// pseudo-terminal for the test's life.
class FakeModule
{
public:
    using Answer = std::function<std::string(const std::string&)>;

    FakeModule(const char* com_name, Answer answer) : m_com(com_name), m_answer(std::move(answer))
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_slave = ptsname(m_master);
        termios tio{};
        if (m_master >= 0 && tcgetattr(m_master, &tio) == 0)
        {
            cfmakeraw(&tio);
            tcsetattr(m_master, TCSANOW, &tio);
        }
        SerialPort::MapPortName(m_com, m_slave);
        m_thread = std::thread([this] { Run(); });
    }
    ~FakeModule()
    {
        m_stop = true;
        m_thread.join();
        SerialPort::MapPortName(m_com, "");
        close(m_master);
    }
    std::vector<std::string> Commands()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_commands;
    }
    size_t Count(const std::string& command)
    {
        size_t n = 0;
        for (const auto& c : Commands())
            n += c == command;
        return n;
    }
    // Bytes the module sends unasked (data from the linked device).
    void Push(const std::string& bytes) { Write(bytes); }
    std::string Data()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_line;
    }

private:
    void Write(const std::string& bytes)
    {
        if (!bytes.empty())
            EXPECT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void Run()
    {
        while (!m_stop)
        {
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0 || (p.revents & POLLIN) == 0)
                continue;
            char buffer[256];
            const ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                continue;
            for (ssize_t i = 0; i < n; ++i)
            {
                std::string command;
                {
                    std::lock_guard<std::mutex> lock(m_lock);
                    if (buffer[i] != '\r')
                    {
                        m_line += buffer[i];
                        continue;
                    }
                    command.swap(m_line);
                    m_commands.push_back(command);
                }
                Write(m_answer(command));
            }
        }
    }

    std::string m_com;
    Answer m_answer;
    int m_master = -1;
    std::string m_slave;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<std::string> m_commands;
    std::string m_line;
    std::thread m_thread;
};

class CancelReport : public StatusReport
{
public:
    bool UserCancelled() override { return cancel; }
    bool PulseUserCancelled() override { return cancel; }
    bool ShowProgress(int) override { return cancel; }
    std::atomic<bool> cancel{false};
};

PortSettings BluetoothSettings(uint64_t address, const char* pin)
{
    PortSettings settings;
    Initialize(settings);
    settings.m_bt_address = address;
    std::snprintf(settings.m_bt_pin, sizeof settings.m_bt_pin, "%s", pin);
    std::snprintf(settings.m_bt_name, sizeof settings.m_bt_name, "%s", "RoverOne");
    return settings;
}

// Takes everything the debug log is given.
class CaptureLog : public DebugLog
{
public:
    bool IsDebugLoggingOn(unsigned) const override { return true; }
    ErrorID WriteDebugComment(const char* text, DebugFilter) override
    {
        m_written += text;
        return 0;
    }
    ErrorID WriteDebugLog(const char* label, const void* data, unsigned length, bool) override
    {
        // The bytes alone: a PIN logged a byte at a time must still show.
        (void)label;
        if (data != nullptr)
            m_written.append(static_cast<const char*>(data), length);
        return 0;
    }
    std::string m_written;

protected:
    void CloseFile() override {}
    ErrorID OpenFile() override { return 0; }
    void Write(const void* data, unsigned count) override
    {
        m_written.append(static_cast<const char*>(data), count);
    }
};

// A Parani module that is in command mode at once and links to any address;
// it echoes the PIN command.
std::string ParaniAnswers(const std::string& command)
{
    if (command.rfind("AT+BTKEY=", 0) == 0)
        return command + "\r\nOK\r\n";
    if (command == "AT" || command == "AT+BTCANCEL")
        return "OK\r\n";
    if (command == "AT+BTINFO?")
        return "0001950A0B0C,RoverOne,MODE0,STANDBY\r\nOK\r\n";
    if (command.rfind("ATH", 0) == 0)
        return "OK\r\nDISCONNECT\r\n";
    if (command.rfind("ATD", 0) == 0)
        return "OK\r\nCONNECT " + command.substr(3) + "\r\n";
    return "";
}

} // namespace

TEST(ParaniBluetoothPortTest, LinksTheDeviceOfNewSettingsAndForwardsData)
{
    ErrorTextCapture errors;
    FakeModule module("COM6", ParaniAnswers);
    ParaniBluetoothPort port;
    EXPECT_EQ(port.GetPortCategory(), PORT_CATEGORY_BLUETOOTH);
    // Settings without a device only open the serial port.
    port.SetSettings(BluetoothSettings(0, ""));
    EXPECT_EQ(port.Open(nullptr), 0);
    EXPECT_EQ(module.Count("AT"), 0u);
    EXPECT_FALSE(port.IsOpen()) << "no link yet";

    EXPECT_EQ(std::wstring(port.GetName().c_str()), L"Parani LRBT");
    EXPECT_TRUE(port.IsBluetooth());

    port.SetSettings(BluetoothSettings(0x0001950A0B0Cull, "8642"));
    CaptureLog log;
    g_debug->AssignDebugLog(&log, true);
    const ErrorID opened = port.Open(nullptr);
    g_debug->AssignDebugLog(nullptr, true);
    ASSERT_EQ(opened, 0);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(module.Count("AT+BTKEY=8642"), 1u);
    EXPECT_NE(log.m_written.find("ATD0001950a0b0c"), std::string::npos) << "the traffic is logged";
    EXPECT_EQ(log.m_written.find("8642"), std::string::npos) << "but never the PIN";
    for (const std::wstring& recorded : ErrorTextCapture::Recorded())
        EXPECT_EQ(recorded.find(L"8642"), std::wstring::npos);
    EXPECT_EQ(module.Count("ATD0001950a0b0c"), 1u);

    // Linked: bytes pass straight through the serial port both ways.
    ASSERT_EQ(port.Send("$PING", 5, 1000, nullptr), 0);
    module.Push("$PONG\r\n");
    char buffer[16] = {};
    ASSERT_EQ(port.ReceiveUntilTimeout(buffer, 7, 2000, 200, nullptr), 0);
    EXPECT_EQ(std::string(buffer, port.GetReadCount()), "$PONG\r\n");
    EXPECT_EQ(port.SetReceiveTimeout(5, 5, 5), 0);

    // The same device and PIN again: Open only opens the serial port.
    ASSERT_EQ(port.Close(), 0);
    EXPECT_FALSE(port.IsOpen());
    const size_t dials = module.Count("ATD0001950a0b0c");
    port.SetSettings(BluetoothSettings(0x0001950A0B0Cull, "8642"));
    EXPECT_EQ(port.Open(nullptr), 0);
    EXPECT_EQ(module.Count("ATD0001950a0b0c"), dials + 1) << "once set, every later Open links anew";
}

TEST(ParaniBluetoothPortTest, CommandModeSoftResetsOnErrorsAndRestartsItsLimitOnce)
{
    ErrorTextCapture errors;
    std::atomic<int> at_count{0};
    FakeModule module("COM6",
                      [&](const std::string& command) -> std::string
                      {
                          if (command == "AT")
                              return ++at_count <= 2 ? "ERROR\r\n" : "OK\r\n";
                          if (command == "ATZ")
                              return "OK\r\n";
                          return "";
                      });
    ParaniBluetoothPort port;
    port.OpenSerialPort(nullptr);
    EXPECT_EQ(port.SwitchToCommandMode(nullptr), 0);
    EXPECT_EQ(module.Count("ATZ"), 2u);

    // A module that never answers: 515 after the 2 s limit.
    FakeModule silent("COM6", [](const std::string&) { return std::string(); });
    ParaniBluetoothPort quiet;
    quiet.OpenSerialPort(nullptr);
    EXPECT_EQ(quiet.SwitchToCommandMode(nullptr), 515);
}

TEST(ParaniBluetoothPortTest, SearchAddsTheDevicesTheModuleReports)
{
    ErrorTextCapture errors;
    FakeModule module("COM6",
                      [](const std::string& command) -> std::string
                      {
                          if (command == "AT+BTINQ?")
                              return "0001950A0B0C,RoverOne,1F00\r\nab\r\n0001950A0B0D,Base\r\nOK\r\n";
                          return ParaniAnswers(command);
                      });
    ParaniBluetoothPort port;
    BluetoothList list;
    BluetoothDevice kept{};
    std::strcpy(kept.name, "Kept");
    list.AddDevice(kept);
    EXPECT_EQ(port.SearchForDevices(nullptr, nullptr), 20);
    ASSERT_EQ(port.SearchForDevices(&list, nullptr), 0);
    ASSERT_EQ(list.DeviceCount(), 3u);
    BluetoothDevice found{};
    ASSERT_EQ(list.GetDevice(1, found), 0);
    EXPECT_STREQ(found.name, "RoverOne");
    EXPECT_STREQ(found.user_name, "RoverOne");
    EXPECT_EQ(found.address, 0x0001950A0B0Cull);
    EXPECT_FALSE(found.has_module_address);

    FakeModule refusing("COM6",
                        [](const std::string& command) -> std::string
                        { return command == "AT+BTINQ?" ? "ERROR\r\n" : ParaniAnswers(command); });
    ParaniBluetoothPort other;
    EXPECT_EQ(other.SearchForDevices(&list, nullptr), 471);
}

TEST(GetacLRBluetoothPortTest, WithoutTheHandHeldLibraryThePortHasNoHardware)
{
    ErrorTextCapture errors;
    GetacLRBluetoothPort port(6);
    EXPECT_EQ(std::wstring(port.GetName().c_str()), L"Getac Long Range BT");
    EXPECT_FALSE(port.IsHardwareAvailable());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Open(nullptr), 20);
    BluetoothList list;
    EXPECT_EQ(port.SearchForDevices(&list, nullptr), 20);
    EXPECT_EQ(port.Close(), 0);
}

TEST(GetacLRBluetoothPortTest, NameLinesOfTheInquiryBecomeDevices)
{
    GetacLRBluetoothPort port(1);
    std::vector<BluetoothDevice> devices;
    EXPECT_TRUE(port.ParseAddress("NAME 00:01:95:0a:0b:0c \"RoverOne\"", devices));
    EXPECT_TRUE(port.ParseAddress("NAME 00:01:95:0a:0b:0d \"\"", devices));
    EXPECT_FALSE(port.ParseAddress("NAME nonsense \"X\"", devices));
    EXPECT_FALSE(port.ParseAddress("NAME", devices));
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_STREQ(devices[0].name, "RoverOne");
    EXPECT_STREQ(devices[0].user_name, "RoverOne");
    EXPECT_EQ(devices[0].address, 0x0001950A0B0Cull);
    EXPECT_STREQ(devices[1].name, "00:01:95:0a:0b:0d");
}

namespace
{
// GPIO lines of the hand-held as the HC1 module's power control sees them.
std::map<int, int> g_lines;
std::vector<int> g_reads;
int FakeSet(int line, int value)
{
    g_lines[line] = value;
    return 1;
}
int FakeGet(int line)
{
    g_reads.push_back(line);
    return g_lines.count(line) ? g_lines[line] : LBT_GPIO_LOW;
}
int FakeInit()
{
    return 0;
}
void FakeDeinit() {}

struct FakeGpio
{
    FakeGpio()
    {
        g_lines.clear();
        g_reads.clear();
        LBTGpioEntryPoints entry;
        entry.set_gpio = &FakeSet;
        entry.get_gpio_status = &FakeGet;
        entry.init = &FakeInit;
        entry.deinit = &FakeDeinit;
        InstallLBTGpioEntryPoints(entry);
    }
    ~FakeGpio() { UnloadLBTGpioLibrary(); }
};

std::string HC1Answers(const std::string& command)
{
    if (command == "at+inq")
        return "+INQ:1234,56,abcdef,1F00,7FFF\r\n+INQ:1234,56,abcdef,5A020C,7FFF\r\n"
               "+INQ:2222,33,444444,1F00,7FFF\r\n+INQ:3333,44,555555,1F00,7FFF\r\nOK\r\n";
    if (command == "at+rname?1234,56,abcdef")
        return "+RNAME:RoverOne  \r\nOK\r\n";
    if (command == "at+rname?3333,44,555555")
        return "+RNAME:BaseTwo\r\nOK\r\n";
    if (command == "at+rname?2222,33,444444")
        return "ERROR\r\n";
    if (command == "at+mrad?")
        return "+MRAD:1234,56,abcdef\r\nOK\r\n";
    if (command == "at+state?")
        return "+STATE:INITIALIZED\r\nOK\r\n";
    return "OK\r\n";
}
} // namespace

TEST(HC1BluetoothPortTest, SearchAddsEachDeviceOnceAndDropsThoseWithoutAName)
{
    ErrorTextCapture errors;
    FakeGpio gpio;
    FakeModule module("COM2", HC1Answers);
    HC1BluetoothPort port;
    EXPECT_EQ(std::wstring(port.GetName().c_str()), L"HC1 LRBT");
    BluetoothList list;
    ASSERT_EQ(port.SearchForDevices(&list, nullptr), 0);
    // Powered and in command mode through the GPIO lines.
    EXPECT_EQ(g_lines[1], LBT_GPIO_HIGH);
    EXPECT_EQ(g_lines[4], LBT_GPIO_HIGH);
    EXPECT_EQ(g_lines[3], LBT_GPIO_LOW);
    ASSERT_EQ(list.DeviceCount(), 2u);
    BluetoothDevice device{};
    list.GetDevice(0, device);
    EXPECT_STREQ(device.module_address, "1234,56,abcdef");
    EXPECT_TRUE(device.has_module_address);
    EXPECT_STREQ(device.name, "RoverOne");
    list.GetDevice(1, device);
    EXPECT_STREQ(device.name, "BaseTwo");
}

TEST(HC1BluetoothPortTest, OpenLinksANewDeviceThenEntersDataMode)
{
    ErrorTextCapture errors;
    FakeGpio gpio;
    FakeModule module("COM2", HC1Answers);
    HC1BluetoothPort port;
    PortSettings settings = BluetoothSettings(0, "8642");
    std::snprintf(settings.m_bt_address_text, sizeof settings.m_bt_address_text, "%s", "1234,56,abcdef");
    port.SetSettings(settings);
    ASSERT_EQ(port.Open(nullptr), 0);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(module.Count("at+pswd=8642"), 1u);
    EXPECT_EQ(module.Count("at+bind=1234,56,abcdef"), 1u);
    EXPECT_EQ(module.Count("at+link=1234,56,abcdef"), 1u);
    EXPECT_EQ(module.Count("at+uart=115200,0,0"), 1u);
    // Data mode: both mode lines low.
    EXPECT_EQ(g_lines[4], LBT_GPIO_LOW);
    EXPECT_EQ(g_lines[3], LBT_GPIO_LOW);

    // The module's most recent device was the wanted one: the next Open with
    // the same settings links nothing.
    port.SetSettings(settings);
    ASSERT_EQ(port.Close(), 0);
    EXPECT_EQ(module.Count("at+disc"), 1u);
    ASSERT_EQ(port.Open(nullptr), 0);
    EXPECT_EQ(module.Count("at+link=1234,56,abcdef"), 1u);

    // Switched off, the module is not open even with the serial port open.
    g_lines[1] = LBT_GPIO_LOW;
    EXPECT_FALSE(port.IsOpen());
    g_reads.clear();
    CBT controller(nullptr, nullptr);
    EXPECT_EQ(controller.GetBTMode(), 2);
    EXPECT_EQ(g_reads, std::vector<int>{1}) << "an unpowered module's mode lines are not read";
}

TEST(LBTGpioLibraryTest, PlatformsAndAMachineWithoutTheLibrary)
{
    EXPECT_EQ(LBTPlatformFromDescription("SPRUCE GSM II"), 0);
    EXPECT_EQ(LBTPlatformFromDescription("BEAVER S11WEHH"), 1);
    EXPECT_EQ(LBTPlatformFromDescription("BEAVER S11WEHH "), -1);
    EXPECT_EQ(LBTPlatformFromDescription(nullptr), -1);

    EXPECT_EQ(LoadLBTGpioLibrary(), -1);
    EXPECT_EQ(LBTGetGpioStatus(1), 1);
    EXPECT_EQ(LBTSetGpio(1, LBT_GPIO_HIGH), 0);
    EXPECT_EQ(UnloadLBTGpioLibrary(), -1);
    EXPECT_EQ(LBTGetGpioStatus(1), 1);
}

TEST(PortFactoryTest, CreatesTheLongRangeBluetoothPorts)
{
    ErrorTextCapture errors;
    const struct
    {
        const char* port_class;
        const wchar_t* name;
    } cases[] = {
        {"Parani LRBT", L"Parani LRBT"},
        {"HC1 LRBT", L"HC1 LRBT"},
        {"Getac Long Range BT", L"Getac Long Range BT"},
        {"Getac336 Long Range BT", L"Getac Long Range BT"},
    };
    for (const auto& c : cases)
    {
        PortSettings settings;
        Initialize(settings);
        settings.m_category = PORT_CATEGORY_BLUETOOTH;
        std::snprintf(settings.m_port_class, sizeof settings.m_port_class, "%s", c.port_class);
        IPort* port = nullptr;
        CreatePortAndSetSettings(port, settings);
        ASSERT_NE(port, nullptr) << c.port_class;
        EXPECT_EQ(std::wstring(port->GetName().c_str()), c.name);
        EXPECT_TRUE(port->IsBluetooth());
        DeleteIPort(port);
    }
}
