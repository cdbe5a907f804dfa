#include <bluetooth/bluetooth.h>
#include <bluetooth/hci.h>
#include <bluetooth/hci_lib.h>
#include <bluetooth/rfcomm.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <platform/BluetoothStack.h>
#include <platform/DebugOutput.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Inquiry length in units of 1.28 s, and the longest wait for a name.
constexpr int kInquiryUnits = 8;
constexpr int kMaxResponses = 255;
constexpr int kNameTimeoutMs = 10000;
// The largest SDP answer accepted from a device.
constexpr size_t kMaxSdpAnswer = 64 * 1024;

bdaddr_t ToBdaddr(uint64_t address)
{
    bdaddr_t result{};
    for (int i = 0; i < 6; ++i)
        result.b[i] = static_cast<uint8_t>((address >> (8 * i)) & 0xFF);
    return result;
}

uint64_t FromBdaddr(const bdaddr_t& address)
{
    uint64_t result = 0;
    for (int i = 0; i < 6; ++i)
        result |= static_cast<uint64_t>(address.b[i]) << (8 * i);
    return result;
}

// The first adapter, or -1.
int FirstAdapter()
{
    return hci_get_route(nullptr);
}

// A data element sequence header for a body of the given length.
void AppendSequenceHeader(std::vector<uint8_t>& out, size_t length)
{
    if (length <= 0xFF)
    {
        out.push_back(0x35);
        out.push_back(static_cast<uint8_t>(length));
    }
    else if (length <= 0xFFFF)
    {
        out.push_back(0x36);
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(length));
    }
    else
    {
        out.push_back(0x37);
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(length >> shift));
    }
}
} // namespace

bool SystemBluetoothStack::GetHardwareStatus(int& status)
{
    const int adapter = FirstAdapter();
    if (adapter < 0)
    {
        status = 1;
        return true;
    }
    hci_dev_info info{};
    if (hci_devinfo(adapter, &info) != 0)
    {
        status = 5;
        return true;
    }
    if (hci_test_bit(HCI_UP, &info.flags))
        status = hci_test_bit(HCI_INIT, &info.flags) ? 2 : 3;
    else
        status = 4;
    return true;
}

int SystemBluetoothStack::Startup()
{
    return 0;
}

void SystemBluetoothStack::Cleanup() {}

int SystemBluetoothStack::Inquiry(std::vector<BluetoothInquiryResult>& devices)
{
    devices.clear();
    const int adapter = FirstAdapter();
    if (adapter < 0)
        return ENODEV;
    const int sock = hci_open_dev(adapter);
    if (sock < 0)
        return errno != 0 ? errno : ENODEV;
    inquiry_info* found = nullptr;
    const int count = hci_inquiry(adapter, kInquiryUnits, kMaxResponses, nullptr, &found, IREQ_CACHE_FLUSH);
    if (count < 0)
    {
        const int error = errno != 0 ? errno : EIO;
        ::close(sock);
        return error;
    }
    for (int i = 0; i < count; ++i)
    {
        BluetoothInquiryResult device;
        device.address = FromBdaddr(found[i].bdaddr);
        char name[249] = {};
        if (hci_read_remote_name(sock, &found[i].bdaddr, sizeof(name) - 1, name, kNameTimeoutMs) == 0)
            device.name.assign(name, strnlen(name, sizeof(name) - 1));
        devices.push_back(device);
    }
    bt_free(found);
    ::close(sock);
    return 0;
}

int SystemBluetoothStack::ServiceSearch(uint64_t address, uint16_t uuid, uint16_t first_attribute,
                                        uint16_t last_attribute, std::vector<uint8_t>& answer)
{
    answer.clear();
    if (FirstAdapter() < 0)
        return ENODEV;
    bdaddr_t any{};
    bdaddr_t target = ToBdaddr(address);
    sdp_session_t* session = sdp_connect(&any, &target, SDP_RETRY_IF_BUSY);
    if (session == nullptr)
        return errno != 0 ? errno : EHOSTUNREACH;

    uuid_t service;
    sdp_uuid16_create(&service, uuid);
    sdp_list_t* search = sdp_list_append(nullptr, &service);
    uint32_t range = (static_cast<uint32_t>(first_attribute) << 16) | last_attribute;
    sdp_list_t* attributes = sdp_list_append(nullptr, &range);
    sdp_list_t* records = nullptr;
    int error = 0;
    if (sdp_service_search_attr_req(session, search, SDP_ATTR_REQ_RANGE, attributes, &records) != 0)
        error = errno != 0 ? errno : EIO;

    // Each record goes back as the device sent it: a sequence of attribute
    // id and value pairs, all inside one sequence.
    std::vector<uint8_t> body;
    for (sdp_list_t* item = records; item != nullptr; item = item->next)
    {
        auto* record = static_cast<sdp_record_t*>(item->data);
        sdp_buf_t pdu{};
        if (error == 0 && sdp_gen_record_pdu(record, &pdu) == 0)
        {
            if (body.size() + pdu.data_size > kMaxSdpAnswer)
                error = EMSGSIZE;
            else
                body.insert(body.end(), pdu.data, pdu.data + pdu.data_size);
        }
        std::free(pdu.data);
        sdp_record_free(record);
    }
    sdp_list_free(records, nullptr);
    sdp_list_free(search, nullptr);
    sdp_list_free(attributes, nullptr);
    sdp_close(session);
    if (error != 0)
        return error;
    AppendSequenceHeader(answer, body.size());
    answer.insert(answer.end(), body.begin(), body.end());
    return 0;
}

bool SystemBluetoothStack::SetPIN(uint64_t, const std::string&)
{
    return false;
}

unsigned SystemBluetoothStack::CreateRfcommSocket(int& error)
{
    const int sock = ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, BTPROTO_RFCOMM);
    if (sock < 0)
    {
        error = errno;
        return kInvalidSocket;
    }
    return static_cast<unsigned>(sock);
}

int SystemBluetoothStack::SetSocketPIN(unsigned socket, const std::string& pin)
{
    if (pin.empty())
        return 0;
    int mode = RFCOMM_LM_AUTH | RFCOMM_LM_ENCRYPT;
    if (::setsockopt(static_cast<int>(socket), SOL_RFCOMM, RFCOMM_LM, &mode, sizeof(mode)) != 0)
        return errno;
    OutputDebugText(
        "SystemBluetoothStack::SetSocketPIN the link is authenticated through the system's pairing\n");
    return 0;
}

int SystemBluetoothStack::Connect(unsigned socket, uint64_t address, uint8_t channel)
{
    if (FirstAdapter() < 0)
        return ENODEV;
    sockaddr_rc target{};
    target.rc_family = AF_BLUETOOTH;
    target.rc_bdaddr = ToBdaddr(address);
    target.rc_channel = channel;
    if (::connect(static_cast<int>(socket), reinterpret_cast<sockaddr*>(&target), sizeof(target)) == 0)
        return 0;
    return errno;
}
