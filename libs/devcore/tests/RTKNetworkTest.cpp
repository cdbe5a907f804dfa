#include "DevcoreTestSupport.h"

#include <devcore/CommandType.h>
#include <devcore/drivers/IRadioDriver.h>
#include <devcore/rtk/NTRIPNetwork.h>
#include <devcore/rtk/RTKNetwork.h>
#include <devcore/rtk/RtkBase.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A radio or modem driver that records the commands a network gives it, each
// as its number and the arguments written out ("253 2 host 2101").
class RecordingRadio : public IRadioDriver
{
public:
    void Release() override {}
    ErrorID Assign(IConnection*&) override { return 0; }
    ErrorID EstablishLink(StatusReport*) override { return 0; }
    ErrorID Ping(StatusReport*) override { return 0; }
    String GetName() override { return String(L"RecordingRadio"); }
    String GetType() override { return String(L"Radio"); }
    ErrorID Initialize(StatusReport*) override { return 0; }
    bool AcceptsCommand(CommandType type) override
    {
        return type == CMD_START_SPIDER_STREAM && spider_stream;
    }
    ErrorID StartSession(IConnection*, StatusReport*) override { return 0; }
    ErrorID EndSession(bool, StatusReport*) override { return 0; }
    ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) override
    {
        CommandArgumentReader args(list);
        std::string line = std::to_string(static_cast<int>(type));
        auto text = [&] { line += std::string(" ") + args.Next<const char*>(); };
        auto number = [&] { line += " " + std::to_string(args.Next<int>()); };
        switch (type)
        {
        case CMD_CONNECT_IP:
            number(), text(), number();
            break;
        case CMD_CONNECT_DIAL:
            text();
            break;
        case CMD_START_SPIDER_STREAM:
            text(), number(), text(), text();
            break;
        case CMD_CONNECT_LOCAL_RTK:
            number(), text(), number(), number(), number();
            break;
        case CMD_CONNECT_DYN_DNS:
            text(), text(), number(), text(), text();
            break;
        default:
            break;
        }
        commands.push_back(line);
        return answer;
    }
    ErrorID Send(const void* data, unsigned int length, unsigned long, StatusReport*) override
    {
        sent.emplace_back(static_cast<const char*>(data), length);
        return 0;
    }
    ErrorID Receive(void*, unsigned int, unsigned int& received, unsigned long, StatusReport*) override
    {
        received = 0;
        return 41;
    }
    ErrorID GetPassThruData(void*, unsigned int, unsigned int& received, unsigned long,
                            StatusReport*) override
    {
        received = 0;
        return 0;
    }
    ErrorID SendPassThruData(const void*, unsigned int, unsigned long, StatusReport*) override { return 0; }
    ErrorID InitPassThru(StatusReport*) override { return 0; }
    ErrorID StopPassThru(StatusReport*) override { return 0; }
    ErrorID ClearPassThru() override { return 0; }

    bool spider_stream = false;
    ErrorID answer = 0;
    std::vector<std::string> commands;
    std::vector<std::string> sent;
};

struct NetworkDeleter
{
    void operator()(IRTKNetwork* network) const
    {
        if (network != nullptr)
            network->Release();
    }
};
using NetworkPtr = std::unique_ptr<IRTKNetwork, NetworkDeleter>;

NetworkPtr Make(NetworkType type, RecordingRadio& radio, const ScratchFolder& folder, bool base = false)
{
    IRTKNetwork* network = nullptr;
    EXPECT_EQ(CreateRTKNetwork(network, type, &radio, String(folder.Path().string().c_str()), 0, base), 0);
    return NetworkPtr(network);
}

std::unique_ptr<RtkBase> Base(NetworkType type, const char* address, const char* port)
{
    auto base = std::make_unique<RtkBase>(type);
    base->SetLabel("Yard");
    base->SetAddress(String(address));
    base->Set_Port(port);
    return base;
}

} // namespace

TEST(RTKNetworkTest, CreationChecksRadioAndType)
{
    ErrorTextCapture errors;
    RecordingRadio radio;
    IRTKNetwork* network = reinterpret_cast<IRTKNetwork*>(1);
    EXPECT_EQ(CreateRTKNetwork(network, NETWORK_TCPIP_SERVER, &radio, String(L""), 0, false), 32);
    EXPECT_EQ(network, nullptr);
    EXPECT_EQ(CreateRTKNetwork(network, static_cast<NetworkType>(256), nullptr, String(L""), 0, false), 20)
        << "the radio is checked before the type";
    for (NetworkType type : {NETWORK_NONE, NETWORK_PHONE_SERVER, NETWORK_ATLAS})
    {
        EXPECT_EQ(CreateRTKNetwork(network, type, &radio, String(L""), 0, false), 32);
        EXPECT_EQ(network, nullptr);
    }

    ScratchFolder folder;
    NetworkPtr ntrip = Make(NETWORK_NTRIP, radio, folder, true);
    ASSERT_NE(dynamic_cast<NTRIPNetwork*>(ntrip.get()), nullptr);
    EXPECT_TRUE(ntrip->IsBase());
    NetworkPtr rtx = Make(NETWORK_RTX, radio, folder);
    EXPECT_NE(dynamic_cast<RTXNetwork*>(rtx.get()), nullptr);
    EXPECT_FALSE(rtx->IsBase());
}

TEST(RTKNetworkTest, IPConnectReadsAddressAndPort)
{
    ErrorTextCapture errors;
    ScratchFolder folder;
    RecordingRadio radio;
    NetworkPtr tcp = Make(NETWORK_TCPIP_DIRECT, radio, folder);

    // No list file: no current base.
    EXPECT_EQ(tcp->Connect(nullptr, nullptr), 20);

    const struct
    {
        const char* address;
        const char* port;
        ErrorID result;
        const char* command;
    } cases[] = {
        {"caster.example", "abc", 488, nullptr},
        {"caster.example", "0", 488, nullptr},
        {"", "2101", 488, nullptr},
        {"caster.example", "2101 ", 0, "253 2 caster.example 2101"},
    };
    for (const auto& c : cases)
    {
        radio.commands.clear();
        auto base = Base(NETWORK_TCPIP_DIRECT, c.address, c.port);
        EXPECT_EQ(tcp->Connect(base.get(), nullptr), c.result) << c.address << ":" << c.port;
        if (c.command != nullptr)
            EXPECT_EQ(radio.commands, std::vector<std::string>{c.command});
        else
            EXPECT_TRUE(radio.commands.empty());
    }

    // A record of another kind of network is refused; the driver's own
    // answer comes back unchanged.
    auto udp_base = Base(NETWORK_UDPIP_DIRECT, "caster.example", "2101");
    EXPECT_EQ(tcp->Connect(udp_base.get(), nullptr), 32);
    radio.answer = 265;
    auto base = Base(NETWORK_TCPIP_DIRECT, "caster.example", "2101");
    EXPECT_EQ(tcp->Connect(base.get(), nullptr), 265);

    // The selected record of the list file.
    radio.answer = 0;
    radio.commands.clear();
    TCPBaseList list;
    list.Add(Base(NETWORK_TCPIP_DIRECT, "10.1.1.9", "5000").release());
    ASSERT_EQ(list.Save(String(folder.Path().string().c_str())), 0);
    NetworkPtr fresh = Make(NETWORK_TCPIP_DIRECT, radio, folder);
    EXPECT_EQ(fresh->Connect(nullptr, nullptr), 0);
    EXPECT_EQ(radio.commands, std::vector<std::string>{"253 2 10.1.1.9 5000"});
}

TEST(RTKNetworkTest, DisconnectMatchesTheKindOfLink)
{
    ErrorTextCapture errors;
    ScratchFolder folder;
    RecordingRadio radio;
    Make(NETWORK_DIRECT_DIAL, radio, folder)->Disconnect();
    Make(NETWORK_UDPIP_NETWORK, radio, folder)->Disconnect();
    Make(NETWORK_INTRTK, radio, folder)->Disconnect();
    EXPECT_EQ(radio.commands, (std::vector<std::string>{"256", "255", "255"}));
}

TEST(RTKNetworkTest, SpiderAccountStreamsOrLogsIn)
{
    ErrorTextCapture errors;
    ScratchFolder folder;
    RecordingRadio radio;
    NetworkPtr spider = Make(NETWORK_SPIDERNET, radio, folder);
    auto base = Base(NETWORK_SPIDERNET, "spider.example", "8500");

    // No account: connect only.
    ASSERT_EQ(spider->Connect(base.get(), nullptr), 0);
    EXPECT_EQ(radio.commands, std::vector<std::string>{"253 16 spider.example 8500"});
    EXPECT_TRUE(radio.sent.empty());

    // With an account the log-in sentence follows, with its checksum.
    base->SetUserName("bob");
    base->SetPassword("pw");
    ASSERT_EQ(spider->Connect(base.get(), nullptr), 0);
    ASSERT_EQ(radio.sent.size(), 1u);
    EXPECT_EQ(radio.sent[0], MakeGPUIDSentence("bob", "pw"));
    // XOR of "GPUID,bob,pw," computed by hand.
    EXPECT_EQ(MakeGPUIDSentence("bob", "pw"), "$GPUID,bob,pw,*0B");

    // A driver that streams Spider data itself gets the account.
    radio.commands.clear();
    radio.spider_stream = true;
    ASSERT_EQ(spider->Connect(base.get(), nullptr), 0);
    EXPECT_EQ(radio.commands, std::vector<std::string>{"263 spider.example 8500 bob pw"});
    auto tcp_base = Base(NETWORK_TCPIP_DIRECT, "x", "1");
    EXPECT_EQ(spider->Connect(tcp_base.get(), nullptr), 32);
}

TEST(RTKNetworkTest, DialLocalRTKAndDynamicDNSPassTheirFields)
{
    ErrorTextCapture errors;
    ScratchFolder folder;
    RecordingRadio radio;

    RtkBase dial(NETWORK_DIRECT_DIAL);
    dial.SetPhone("5551234");
    ASSERT_EQ(Make(NETWORK_DIRECT_DIAL, radio, folder)->Connect(&dial, nullptr), 0);

    LocalRTKBase local;
    local.SetAddress(String(L"10.0.0.7"));
    local.Set_Port("9000");
    local.SetAreaAndStationID(3, 12);
    ASSERT_EQ(Make(NETWORK_INTRTK, radio, folder)->Connect(&local, nullptr), 0);

    auto dyn = Base(NETWORK_DYNDNS, "base.dyn.example", "2102");
    dyn->SetLabel("DynDNS");
    dyn->SetUserName("u");
    dyn->SetPassword("p");
    ASSERT_EQ(Make(NETWORK_DYNDNS, radio, folder)->Connect(dyn.get(), nullptr), 0);

    EXPECT_EQ(radio.commands, (std::vector<std::string>{"254 5551234", "271 2048 10.0.0.7 9000 3 12",
                                                        "272 DynDNS base.dyn.example 2102 u p"}));
}

TEST(RTKNetworkTest, KorvaneConnectListFollowsTheBaseFlag)
{
    ErrorTextCapture errors;
    ScratchFolder folder;
    const String path(folder.Path().string().c_str());
    KCBaseList bases;
    bases.Add(Base(NETWORK_KORVANE_CONNECT, "base.kc.example", "7000").release());
    ASSERT_EQ(bases.Save(path), 0);

    RecordingRadio radio;
    NetworkPtr as_base = Make(NETWORK_KORVANE_CONNECT, radio, folder, true);
    ASSERT_NE(as_base->GetCurrentBase(), nullptr);
    EXPECT_EQ(as_base->Connect(nullptr, nullptr), 0);
    EXPECT_EQ(radio.commands, std::vector<std::string>{"253 8192 base.kc.example 7000"});

    NetworkPtr as_rover = Make(NETWORK_KORVANE_CONNECT, radio, folder, false);
    EXPECT_EQ(as_rover->GetCurrentBase(), nullptr) << "a rover reads its own list";
}
