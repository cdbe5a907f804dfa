#include "DevcoreTestSupport.h"

#include <cerrno>
#include <devcore/ports/BluetoothList.h>
#include <devcore/ports/Com232Port.h>
#include <devcore/ports/MicrosoftBluetoothPort.h>
#include <devcore/ports/PortFactory.h>
#include <platform/BluetoothStack.h>
#include <platform/SerialPortList.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

constexpr uint64_t kAddress = 0xAABBCCDDEEFFull;

// One serial-port record whose protocol descriptor list names RFCOMM
// channel ch: L2CAP, then RFCOMM with an 8-bit channel.
std::vector<uint8_t> Record(uint8_t ch)
{
    return {0x35, 0x11, 0x09, 0x00, 0x04, 0x35, 0x0C, 0x35, 0x03, 0x19,
            0x01, 0x00, 0x35, 0x05, 0x19, 0x00, 0x03, 0x08, ch};
}

std::vector<uint8_t> Answer(std::initializer_list<uint8_t> channels)
{
    std::vector<uint8_t> body;
    for (uint8_t ch : channels)
    {
        auto r = Record(ch);
        body.insert(body.end(), r.begin(), r.end());
    }
    std::vector<uint8_t> answer = {0x35, static_cast<uint8_t>(body.size())};
    answer.insert(answer.end(), body.begin(), body.end());
    return answer;
}

struct StackFixture : ::testing::Test
{
    ScriptedBluetoothStack stack;
    void SetUp() override { SetBluetoothStack(&stack); }
    void TearDown() override { SetBluetoothStack(nullptr); }
};

} // namespace

TEST(BluetoothListTest, AddressForms)
{
    for (const wchar_t* text :
         {L"AA:BB:CC:DD:EE:FF", L"aa.bb.cc.dd.ee.ff", L"aabbccddeeff", L"aabb,cc,ddeeff"})
    {
        uint64_t address = 0;
        EXPECT_TRUE(BluetoothList::ConvertStrToBtAddress(text, address)) << text;
        EXPECT_EQ(address, 187723572702975ull) << text;
    }
    String text;
    BluetoothList::ConvertBtAddressToStr(kAddress, text);
    EXPECT_EQ(text, String(L"aa:bb:cc:dd:ee:ff"));
    BluetoothList::ConvertBtAddressToSimpleStr(kAddress, text);
    EXPECT_EQ(text, String(L"aabbccddeeff"));
    uint64_t untouched = 7;
    EXPECT_FALSE(BluetoothList::ConvertStrToBtAddress(L"00:00:00:00:00:00", untouched));
    untouched = 7;
    EXPECT_FALSE(BluetoothList::ConvertStrToBtAddress(L"aabbccddeef", untouched));
    EXPECT_EQ(untouched, 7u);
    String settings;
    EXPECT_TRUE(BluetoothList::ConvertNameAddrPINToBtSettings(L"", L"1234", L"00:11:22:33:44:55", settings));
    EXPECT_EQ(settings, String(L"73588229205~1234"));
    EXPECT_TRUE(BluetoothList::ConvertNameAddrPINToBtSettings(L"Rover", L"", L"00:11:22:33:44:55", settings));
    EXPECT_EQ(settings, String(L"73588229205~|Rover"));
}

TEST(BluetoothListTest, FileRoundTripMergeAndMalformedLines)
{
    ErrorTextCapture capture;
    ScratchFolder folder;
    const std::string sep(1, '\x02');
    WriteBytes(folder.File("btconfig.txt"), "First" + sep + "u1" + sep + "aa:bb:cc:dd:ee:ff" + sep +
                                                "0000\n\n" + "Second" + sep + "u2" + sep +
                                                "aa:bb:cc:dd:ee:ff" + sep + "1111\r\n" +
                                                "garbage without separator\n" + "Bin\x01" + sep + "x\n");
    BluetoothList list;
    EXPECT_EQ(list.Load(String(folder.Path().c_str())), 40);
    EXPECT_TRUE(list.IsLoaded());
    ASSERT_EQ(list.DeviceCount(), 1u);
    String name, user, pin, address, module;
    bool has_module = true;
    ASSERT_EQ(list.GetDevice(0, name, user, pin, address, module, has_module), 0);
    EXPECT_EQ(name, String(L"First"));
    EXPECT_EQ(user, String(L"u2"));
    EXPECT_EQ(pin, String(L"1111"));
    EXPECT_EQ(list.GetDevice(1, name, user, pin, address, module, has_module), 65);

    ASSERT_EQ(list.Save(String(folder.Path().c_str())), 0);
    // The PIN is stored sealed, never in the clear.
    const std::string saved = ReadBytes(folder.File("btconfig.txt"));
    EXPECT_EQ(saved.rfind("First" + sep + "u2" + sep + "aa:bb:cc:dd:ee:ff" + sep + "ZSB1:", 0), 0u) << saved;
    EXPECT_EQ(saved.find("1111"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    BluetoothList again;
    EXPECT_EQ(again.Load(String(folder.Path().c_str())), 0);
    ASSERT_EQ(again.DeviceCount(), 1u);
    ASSERT_EQ(again.GetDevice(0, name, user, pin, address, module, has_module), 0);
    EXPECT_EQ(pin, String(L"1111"));
    EXPECT_EQ(list.Save(String((folder.Path() / "missing").c_str())), 25);
    BluetoothList none;
    EXPECT_EQ(none.Load(String((folder.Path() / "missing").c_str())), 0);
    EXPECT_TRUE(none.IsLoaded());
}

TEST_F(StackFixture, SearchOpenReceiveAndPin)
{
    ErrorTextCapture capture;
    ScriptedBluetoothStack::Device device;
    device.address = kAddress;
    device.name = "Rover,One";
    device.sdp_answer = Answer({5, 7});
    device.channel = 7;
    device.pin = "4321";
    stack.AddDevice(device);
    stack.AddDevice({0x1122, "", {}, 0, 1, ""});

    MicrosoftBluetoothPort port;
    EXPECT_TRUE(port.IsHardwareAvailable());
    BluetoothList list;
    ASSERT_EQ(port.SearchForDevices(&list, nullptr), 0);
    ASSERT_EQ(list.DeviceCount(), 1u);
    BluetoothDevice found;
    list.GetDevice(0, found);
    EXPECT_STREQ(found.name, "Rover One");
    StringList names;
    EXPECT_EQ(FindServiceNames(kAddress, names), 2);

    EXPECT_EQ(port.SetSettings(String(L"187723572702975~4321|Rover|2")), 0);
    ASSERT_EQ(port.Open(nullptr), 0);
    EXPECT_EQ(stack.LastConnectChannel(), 7);
    EXPECT_EQ(stack.LastSocketPIN(), "4321");
    int peer = stack.TakePeer(kAddress);
    ASSERT_GE(peer, 0);
    ASSERT_EQ(::write(peer, "abcdef", 6), 6);
    char buffer[8] = {};
    ASSERT_EQ(port.Receive(buffer, 2, 1000, nullptr), 0);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    EXPECT_EQ(port.PeekReceiveBuffer(), 4);
    ASSERT_EQ(port.Receive(buffer, 4, 1000, nullptr), 0);
    EXPECT_EQ(std::string(buffer, 4), "cdef");
    EXPECT_EQ(port.Receive(buffer, 4, 50, nullptr), 26);
    ASSERT_EQ(port.Send("xy", 2, 100, nullptr), 0);
    char echo[2];
    ASSERT_EQ(::read(peer, echo, 2), 2);
    EXPECT_EQ(port.Close(), 0);
    EXPECT_FALSE(port.IsOpen());
    ::close(peer);

    // Wrong PIN, no address, unknown instance record without channel.
    port.SetSettings(String(L"187723572702975~9999"));
    EXPECT_EQ(port.Open(nullptr), 265);
    port.SetSettings(String(L"0~1"));
    EXPECT_EQ(port.Open(nullptr), 48);
}

TEST_F(StackFixture, MalformedServiceAnswersGiveNoChannel)
{
    // A well-formed record whose protocol list ends at L2CAP names no
    // channel; the others are cut or malformed data elements.
    const std::vector<uint8_t> l2cap_only = {0x35, 0x0C, 0x35, 0x0A, 0x09, 0x00, 0x04,
                                             0x35, 0x05, 0x35, 0x03, 0x19, 0x01, 0x00};
    std::vector<uint8_t> cut_channel = Answer({5});
    cut_channel.pop_back();
    std::vector<std::vector<uint8_t>> cases = {{},
                                               {0x35},
                                               {0x35, 0x40, 0x35},
                                               {0x36, 0xFF, 0xFF},
                                               {0x09, 0x00, 0x04},
                                               {0x35, 0x02, 0x35, 0x05},
                                               l2cap_only,
                                               cut_channel};
    srand(7);
    for (int i = 0; i < 200; ++i)
    {
        std::vector<uint8_t> random(rand() % 40);
        for (auto& b : random)
            b = static_cast<uint8_t>(rand());
        cases.push_back(random);
    }
    ASSERT_EQ(stack.Startup(), 0);
    uint64_t address = 1;
    for (const auto& answer : cases)
    {
        SCOPED_TRACE(address);
        ScriptedBluetoothStack::Device device;
        device.address = address;
        device.name = "x";
        device.sdp_answer = answer;
        device.channel = 3;
        stack.AddDevice(device);

        // No answer yields a channel: opening is refused before any
        // connect, and the service list names only what was read.
        const int connects = stack.ConnectCount();
        unsigned int socket = MSBT_INVALID_SOCKET;
        int socket_error = 0;
        EXPECT_EQ(OpenMSBluetoothSocket(socket, address, "", "", socket_error, nullptr),
                  MSBT_ERR_UNABLE_TO_CONNECT);
        EXPECT_EQ(socket_error, EHOSTUNREACH);
        EXPECT_EQ(socket, MSBT_INVALID_SOCKET);
        EXPECT_EQ(stack.ConnectCount(), connects);
        StringList names;
        const int count = FindServiceNames(address, names);
        EXPECT_EQ(static_cast<size_t>(count), names.size());
        ++address;
    }
    stack.Cleanup();

    // The same device with a whole answer connects on its channel.
    ScriptedBluetoothStack::Device good;
    good.address = address;
    good.name = "x";
    good.sdp_answer = Answer({3});
    good.channel = 3;
    stack.AddDevice(good);
    ASSERT_EQ(stack.Startup(), 0);
    unsigned int socket = MSBT_INVALID_SOCKET;
    int socket_error = 0;
    EXPECT_EQ(OpenMSBluetoothSocket(socket, address, "", "", socket_error, nullptr), MSBT_OK);
    EXPECT_EQ(stack.LastConnectChannel(), 3);
    CloseMSBluetoothSocket(socket, socket_error);
    stack.Cleanup();
}

TEST(PortFactoryTest, ClassesAndFallback)
{
    ErrorTextCapture capture;
    PortSettings settings;
    Initialize(settings);
    IPort* port = nullptr;
    settings.m_category = PORT_CATEGORY_NOT_SET;
    settings.m_port_class[0] = '\0';
    EXPECT_EQ(CreatePortAndSetSettings(port, settings), 0);
    EXPECT_EQ(port, nullptr);
    std::strcpy(settings.m_port_class, "USB");
    settings.m_category = PORT_CATEGORY_BLUETOOTH;
    EXPECT_EQ(CreatePortAndSetSettings(port, settings), 9);
    EXPECT_EQ(port, nullptr);
    std::strcpy(settings.m_port_class, "MS Bluetooth");
    EXPECT_EQ(CreatePortAndSetSettings(port, settings), 0);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->GetName(), String(L"MS Bluetooth"));
    DeleteIPort(port);

    ScratchFolder folder;
    std::filesystem::create_directories(folder.Path() / "sys");
    std::filesystem::create_directories(folder.Path() / "dev");
    SetSerialDeviceFolders(folder.File("sys"), folder.File("dev"));
    StringList names, friendly;
    GetOSPorts(names, friendly);
    EXPECT_EQ(names.size(), 9u);
    EXPECT_EQ(names.front(), String(L"COM1"));
    std::list<int> numbers;
    GetOSPorts(numbers);
    EXPECT_TRUE(numbers.empty());

    std::filesystem::create_directories(folder.Path() / "sys" / "rfcomm0");
    WriteBytes(folder.File("dev/rfcomm0"), "");
    StringList ports;
    EXPECT_EQ(GetOSPortsByName(L"bluetooth", ports), 0);
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports.front().Left(3), String(L"COM"));
    SetSerialDeviceFolders("", "");
}
