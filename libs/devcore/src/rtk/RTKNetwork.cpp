#include <basekit/DebugLog.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <devcore/CommandType.h>
#include <devcore/drivers/IRadioDriver.h>
#include <devcore/drivers/NoUIStatusReport.h>
#include <devcore/rtk/NTRIPNetwork.h>
#include <devcore/rtk/RTKNetwork.h>
#include <devcore/rtk/RtkBase.h>
#include <new>

namespace
{
// Buffer sizes of the record fields as the networks read them (the text
// plus its end).
constexpr int kAddressSize = 128;
constexpr int kPortSize = 16;
constexpr int kLabelSize = 32;
constexpr int kDynDNSTextSize = 127;
constexpr int kAccountSize = 31;

void ShowStatusText(StatusReport* report, const std::string& text)
{
    if (auto* shown = dynamic_cast<NoUIStatusReport*>(report))
    {
        String wide;
        wide.AssignUTF8(text.c_str());
        shown->ShowStatus(wide);
    }
}

std::string Field(RtkBase* base, ErrorID (RtkBase::*get)(char*, int), int size)
{
    std::string buffer(static_cast<size_t>(size), '\0');
    (base->*get)(buffer.data(), size);
    return std::string(buffer.c_str());
}

int PortNumber(const std::string& text)
{
    return std::atoi(text.c_str());
}
} // namespace

// ---- IRTKNetwork -----------------------------------------------------------

ErrorID IRTKNetwork::SetAsBase()
{
    m_base = true;
    return 0;
}

ErrorID IRTKNetwork::SetAsRover()
{
    m_base = false;
    return 0;
}

// ---- IPNetwork -------------------------------------------------------------

IPNetwork::IPNetwork(NetworkType type, const String& folder)
    : m_network_type(type), m_radio(nullptr), m_base_list(nullptr), m_folder(folder)
{
}

IPNetwork::~IPNetwork()
{
    delete m_base_list;
}

void IPNetwork::Release()
{
    delete this;
}

ErrorID IPNetwork::Assign(IRadioDriver* radio)
{
    m_radio = radio;
    return radio == nullptr ? ErrorString(20) : 0;
}

RtkBase* IPNetwork::GetCurrentBase()
{
    if (m_base_list == nullptr)
    {
        m_base_list = NewBaseList();
        if (m_base_list == nullptr)
            return nullptr;
        m_base_list->Load(m_folder);
    }
    return m_base_list->SelectedBase();
}

ErrorID IPNetwork::FindBase(RtkBase*& base)
{
    if (m_radio == nullptr)
        return ErrorString(20);
    if (base != nullptr)
        return base->GetNetworkType() == m_network_type ? 0 : ErrorString(32);
    base = GetCurrentBase();
    return base != nullptr ? 0 : ErrorString(20);
}

void IPNetwork::SetStatusDuringConnection(RtkBase* base, StatusReport* report)
{
    if (report == nullptr || base == nullptr)
        return;
    ShowStatusText(report, Field(base, &RtkBase::GetAddress, kAddressSize) + ":" +
                               Field(base, &RtkBase::GetPort, kPortSize) + "\n");
}

ErrorID IPNetwork::IPConnect(RtkBase* base, StatusReport* report)
{
    ErrorID e = FindBase(base);
    if (e != 0)
        return e;
    const std::string address = Field(base, &RtkBase::GetAddress, kAddressSize);
    if (address.empty())
        return ErrorString(488);
    const int port = PortNumber(Field(base, &RtkBase::GetPort, kPortSize));
    if (port == 0)
        return ErrorString(488);
    SetStatusDuringConnection(base, report);
    return m_radio->ProcessCommand(CMD_CONNECT_IP, m_network_type, address.c_str(), port, report);
}

ErrorID IPNetwork::Connect(RtkBase* base, StatusReport* report)
{
    return IPConnect(base, report);
}

ErrorID IPNetwork::Disconnect()
{
    if (m_radio == nullptr)
        return ErrorString(20);
    return m_radio->ProcessCommand(CMD_DISCONNECT_IP, static_cast<StatusReport*>(nullptr));
}

// ---- The plain IP networks -------------------------------------------------

TCPDirectNetwork::TCPDirectNetwork(const String& folder) : IPNetwork(NETWORK_TCPIP_DIRECT, folder) {}
RtkBaseList* TCPDirectNetwork::NewBaseList()
{
    return new (std::nothrow) TCPBaseList();
}

UDPDirectNetwork::UDPDirectNetwork(const String& folder) : IPNetwork(NETWORK_UDPIP_DIRECT, folder) {}
RtkBaseList* UDPDirectNetwork::NewBaseList()
{
    return new (std::nothrow) UDPBaseList();
}

TCPNetworkNetwork::TCPNetworkNetwork(const String& folder) : IPNetwork(NETWORK_TCPIP_NETWORK, folder) {}
RtkBaseList* TCPNetworkNetwork::NewBaseList()
{
    return new (std::nothrow) TCPNetworkBaseList();
}

UDPNetworkNetwork::UDPNetworkNetwork(const String& folder) : IPNetwork(NETWORK_UDPIP_NETWORK, folder) {}
RtkBaseList* UDPNetworkNetwork::NewBaseList()
{
    return new (std::nothrow) UDPNetworkBaseList();
}

// ---- SpiderNetwork ---------------------------------------------------------

std::string MakeGPUIDSentence(const char* user, const char* password)
{
    std::string sentence = "$GPUID,";
    sentence += user != nullptr ? user : "";
    sentence += ",";
    sentence += password != nullptr ? password : "";
    sentence += ",*";
    unsigned char sum = 0;
    for (size_t i = 1; i + 1 < sentence.size(); ++i)
        sum = static_cast<unsigned char>(sum ^ static_cast<unsigned char>(sentence[i]));
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(sum));
    return sentence + digits;
}

SpiderNetwork::SpiderNetwork(const String& folder) : IPNetwork(NETWORK_SPIDERNET, folder) {}

RtkBaseList* SpiderNetwork::NewBaseList()
{
    return new (std::nothrow) SpiderBaseList();
}

ErrorID SpiderNetwork::SendGPUID(const char* user, const char* password)
{
    if (m_radio == nullptr)
        return ErrorString(20);
    const std::string sentence = MakeGPUIDSentence(user, password);
    return m_radio->Send(sentence.data(), static_cast<unsigned>(sentence.size()), 500, nullptr);
}

ErrorID SpiderNetwork::Connect(RtkBase* base, StatusReport* report)
{
    if (m_radio == nullptr)
        return ErrorString(20);
    if (m_radio->AcceptsCommand(CMD_START_SPIDER_STREAM))
    {
        if (base != nullptr && base->GetNetworkType() != NETWORK_SPIDERNET)
            return ErrorString(32);
        if (base == nullptr)
            base = GetCurrentBase();
        if (base == nullptr && m_base_list != nullptr)
            base = m_base_list->SelectedBase();
        if (base == nullptr)
            return ErrorString(20);
        const std::string address = Field(base, &RtkBase::GetAddress, kAddressSize);
        const std::string user = Field(base, &RtkBase::GetUserName, kAccountSize);
        const std::string password = Field(base, &RtkBase::GetPassword, kAccountSize);
        const int port = PortNumber(Field(base, &RtkBase::GetPort, kPortSize));
        return m_radio->ProcessCommand(CMD_START_SPIDER_STREAM, address.c_str(), port, user.c_str(),
                                       password.c_str(), report);
    }
    ErrorID e = IPConnect(base, report);
    if (e != 0)
        return e;
    if (base == nullptr)
        base = m_base_list != nullptr ? m_base_list->SelectedBase() : nullptr;
    if (base == nullptr)
        return ErrorString(20);
    const std::string user = Field(base, &RtkBase::GetUserName, kAccountSize);
    const std::string password = Field(base, &RtkBase::GetPassword, kAccountSize);
    if (user.empty() && password.empty())
        return 0;
    return SendGPUID(user.c_str(), password.c_str());
}

// ---- DirectDialNetwork -----------------------------------------------------

DirectDialNetwork::DirectDialNetwork(const String& folder) : IPNetwork(NETWORK_DIRECT_DIAL, folder) {}

RtkBaseList* DirectDialNetwork::NewBaseList()
{
    return new (std::nothrow) DirectDialBaseList();
}

ErrorID DirectDialNetwork::Connect(RtkBase* base, StatusReport* report)
{
    ErrorID e = FindBase(base);
    if (e != 0)
        return e;
    const std::string number = Field(base, &RtkBase::GetPhone, kAddressSize);
    if (report != nullptr)
        ShowStatusText(report, Field(base, &RtkBase::GetLabel, kLabelSize) + ": " + number);
    return m_radio->ProcessCommand(CMD_CONNECT_DIAL, number.c_str(), report);
}

ErrorID DirectDialNetwork::Disconnect()
{
    if (m_radio == nullptr)
        return ErrorString(20);
    return m_radio->ProcessCommand(CMD_DISCONNECT_DIAL, static_cast<StatusReport*>(nullptr));
}

// ---- LocalRTKNetwork -------------------------------------------------------

LocalRTKNetwork::LocalRTKNetwork(const String& folder) : IPNetwork(NETWORK_INTRTK, folder) {}

RtkBaseList* LocalRTKNetwork::NewBaseList()
{
    return new (std::nothrow) LocalRTKBaseList();
}

ErrorID LocalRTKNetwork::Connect(RtkBase* base, StatusReport* report)
{
    ErrorID e = FindBase(base);
    if (e != 0)
        return e;
    const std::string address = Field(base, &RtkBase::GetAddress, kAddressSize);
    const std::string port_text = Field(base, &RtkBase::GetPort, kPortSize);
    int area = 0;
    int station = 0;
    base->GetAreaAndStationID(area, station);
    if (report != nullptr)
        ShowStatusText(report, address + ":" + port_text + "\n");
    return m_radio->ProcessCommand(CMD_CONNECT_LOCAL_RTK, NETWORK_INTRTK, address.c_str(),
                                   PortNumber(port_text), area, station, report);
}

// ---- DynDNSNetwork ---------------------------------------------------------

DynDNSNetwork::DynDNSNetwork(const String& folder) : IPNetwork(NETWORK_DYNDNS, folder) {}

RtkBaseList* DynDNSNetwork::NewBaseList()
{
    return new (std::nothrow) DynDNSBaseList();
}

ErrorID DynDNSNetwork::Connect(RtkBase* base, StatusReport* report)
{
    ErrorID e = FindBase(base);
    if (e != 0)
        return e;
    const std::string label = Field(base, &RtkBase::GetLabel, kDynDNSTextSize);
    const std::string address = Field(base, &RtkBase::GetAddress, kAddressSize);
    const std::string port_text = Field(base, &RtkBase::GetPort, kPortSize);
    const std::string user = Field(base, &RtkBase::GetUserName, kDynDNSTextSize);
    const std::string password = Field(base, &RtkBase::GetPassword, kDynDNSTextSize);
    if (report != nullptr)
        ShowStatusText(report, address + ":" + port_text + "\n");
    return m_radio->ProcessCommand(CMD_CONNECT_DYN_DNS, label.c_str(), address.c_str(), PortNumber(port_text),
                                   user.c_str(), password.c_str(), report);
}

// ---- KorvaneConnectNetwork -------------------------------------------------

KorvaneConnectNetwork::KorvaneConnectNetwork(const String& folder)
    : IPNetwork(NETWORK_KORVANE_CONNECT, folder)
{
}

RtkBaseList* KorvaneConnectNetwork::NewBaseList()
{
    if (m_base)
        return new (std::nothrow) KCBaseList();
    return new (std::nothrow) KCRoverList();
}

void KorvaneConnectNetwork::SetStatusDuringConnection(RtkBase* base, StatusReport* report)
{
    if (report == nullptr || base == nullptr)
        return;
    ShowStatusText(report, "Opening port " + Field(base, &RtkBase::GetPort, kPortSize) + "\n");
}

// ---- CreateRTKNetwork ------------------------------------------------------

ErrorID CreateRTKNetwork(IRTKNetwork*& network, NetworkType type, IRadioDriver* radio, const String& folder,
                         unsigned long extra_wait, bool base)
{
    network = nullptr;
    if (radio == nullptr)
        return ErrorString(20);
    IRTKNetwork* made = nullptr;
    switch (type)
    {
    case NETWORK_TCPIP_DIRECT:
        made = new (std::nothrow) TCPDirectNetwork(folder);
        break;
    case NETWORK_UDPIP_DIRECT:
        made = new (std::nothrow) UDPDirectNetwork(folder);
        break;
    case NETWORK_NTRIP:
        made = new (std::nothrow) NTRIPNetwork(folder, extra_wait);
        break;
    case NETWORK_SPIDERNET:
        made = new (std::nothrow) SpiderNetwork(folder);
        break;
    case NETWORK_DIRECT_DIAL:
        made = new (std::nothrow) DirectDialNetwork(folder);
        break;
    case NETWORK_TCPIP_NETWORK:
        made = new (std::nothrow) TCPNetworkNetwork(folder);
        break;
    case NETWORK_UDPIP_NETWORK:
        made = new (std::nothrow) UDPNetworkNetwork(folder);
        break;
    case NETWORK_RTX:
        made = new (std::nothrow) RTXNetwork(folder, extra_wait);
        break;
    case NETWORK_INTRTK:
        made = new (std::nothrow) LocalRTKNetwork(folder);
        break;
    case NETWORK_DYNDNS:
        made = new (std::nothrow) DynDNSNetwork(folder);
        break;
    case NETWORK_KORVANE_CONNECT:
        made = new (std::nothrow) KorvaneConnectNetwork(folder);
        break;
    default:
        return ErrorString(32);
    }
    if (made == nullptr)
        return ErrorString(20);
    if (base)
        made->SetAsBase();
    else
        made->SetAsRover();
    if (made->Assign(radio) != 0)
    {
        made->Release();
        return ErrorString(77);
    }
    network = made;
    return 0;
}
