#include <algorithm>
#include <basekit/COMSingleton.h>
#include <basekit/Thread.h>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <devcore/NMEASentenceBuilders.h>
#include <devcore/drivers/GPSDriver.h>
#include <devcore/drivers/PingBase.h>
#include <devcore/ports/MicrosoftBluetoothPort.h>
#include <devcore/ports/PortSettingsClass.h>
#include <new>
#include <platform/BluetoothStack.h>
#include <string>

namespace
{

constexpr uint64_t kAddressMask = 0xFFFFFFFFFFFFull;
// Serial Port Profile service class and the protocol descriptor list.
constexpr uint16_t kSerialPortServiceClass = 0x1101;
constexpr uint16_t kProtocolDescriptorList = 4;
// Nesting deeper than this is not a service record.
constexpr int kMaxSdpDepth = 16;

// ---------------------------------------------------------------------------
// SDP data elements (Bluetooth Core Specification, Vol 3 Part B, 3): a header
// byte of type (high five bits) and size index (low three bits), optional
// length bytes, then the value, all big-endian. Every length is checked
// against the bytes that are there.

enum SdpType
{
    SDP_NIL = 0,
    SDP_UINT = 1,
    SDP_INT = 2,
    SDP_UUID = 3,
    SDP_TEXT = 4,
    SDP_BOOL = 5,
    SDP_SEQUENCE = 6,
    SDP_ALTERNATIVE = 7,
    SDP_URL = 8,
};

struct SdpElement
{
    unsigned type = SDP_NIL;
    const uint8_t* value = nullptr;
    uint32_t size = 0;
    std::vector<SdpElement> children;
};

uint64_t BigEndian(const uint8_t* p, uint32_t n)
{
    uint64_t v = 0;
    for (uint32_t i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Parses one element at data[pos]; pos moves behind it. False for anything
// that does not fit or is not a data element.
bool ParseSdpElement(const uint8_t* data, size_t length, size_t& pos, SdpElement& element, int depth)
{
    if (depth > kMaxSdpDepth || pos >= length)
        return false;
    const uint8_t header = data[pos++];
    element.type = header >> 3;
    const unsigned index = header & 7;
    uint64_t size = 0;
    if (element.type == SDP_NIL)
    {
        if (index != 0)
            return false;
        size = 0;
    }
    else if (index <= 4)
    {
        static const uint32_t kFixed[5] = {1, 2, 4, 8, 16};
        size = kFixed[index];
        // Fixed sizes belong to numbers, UUIDs and booleans only.
        if (element.type == SDP_TEXT || element.type == SDP_SEQUENCE || element.type == SDP_ALTERNATIVE ||
            element.type == SDP_URL)
            return false;
    }
    else
    {
        static const uint32_t kLengthBytes[3] = {1, 2, 4};
        const uint32_t n = kLengthBytes[index - 5];
        if (length - pos < n)
            return false;
        size = BigEndian(data + pos, n);
        pos += n;
    }
    if (element.type > SDP_URL)
        return false;
    if (size > length - pos)
        return false;
    element.value = data + pos;
    element.size = static_cast<uint32_t>(size);
    if (element.type == SDP_SEQUENCE || element.type == SDP_ALTERNATIVE)
    {
        const size_t end = pos + size;
        size_t inner = pos;
        while (inner < end)
        {
            SdpElement child;
            if (!ParseSdpElement(data, end, inner, child, depth + 1))
                return false;
            element.children.push_back(std::move(child));
        }
    }
    pos += size;
    return true;
}

// The records of an SDP answer: a sequence of records, each a sequence of
// attribute id and value pairs. A malformed answer has no records.
std::vector<SdpElement> ParseSdpRecords(const std::vector<uint8_t>& answer)
{
    SdpElement top;
    size_t pos = 0;
    if (answer.empty() || !ParseSdpElement(answer.data(), answer.size(), pos, top, 0) ||
        pos != answer.size() || top.type != SDP_SEQUENCE)
        return {};
    for (const SdpElement& record : top.children)
        if (record.type != SDP_SEQUENCE)
            return {};
    return std::move(top.children);
}

// The value of an attribute of a record, or null.
const SdpElement* SdpAttribute(const SdpElement& record, uint16_t id)
{
    for (size_t i = 0; i + 1 < record.children.size(); i += 2)
    {
        const SdpElement& key = record.children[i];
        if (key.type == SDP_UINT && key.size == 2 && BigEndian(key.value, 2) == id)
            return &record.children[i + 1];
    }
    return nullptr;
}

bool IsRfcommUuid(const SdpElement& element)
{
    static const uint8_t kRfcomm128[16] = {0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x10, 0x00,
                                           0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};
    if (element.type != SDP_UUID)
        return false;
    if (element.size == 2 || element.size == 4)
        return BigEndian(element.value, element.size) == 3;
    return element.size == 16 && std::memcmp(element.value, kRfcomm128, 16) == 0;
}

// The RFCOMM channel that a serial-port record names; false when none.
bool ChannelOfRecord(const SdpElement& record, uint8_t& channel)
{
    const SdpElement* list = SdpAttribute(record, kProtocolDescriptorList);
    if (!list || list->type != SDP_SEQUENCE)
        return false;
    for (const SdpElement& protocol : list->children)
    {
        if (protocol.type != SDP_SEQUENCE)
            continue;
        for (size_t i = 0; i < protocol.children.size(); ++i)
        {
            if (!IsRfcommUuid(protocol.children[i]))
                continue;
            if (i + 1 < protocol.children.size())
            {
                const SdpElement& next = protocol.children[i + 1];
                if ((next.type == SDP_UINT || next.type == SDP_INT) &&
                    (next.size == 1 || next.size == 2 || next.size == 4))
                {
                    channel = static_cast<uint8_t>(next.value[next.size - 1]);
                    return true;
                }
            }
            break;
        }
    }
    return false;
}

std::vector<SdpElement> QuerySerialPortRecords(BluetoothStack& stack, uint64_t address,
                                               std::vector<uint8_t>& answer)
{
    if (stack.ServiceSearch(address, kSerialPortServiceClass, kProtocolDescriptorList,
                            kProtocolDescriptorList, answer) != 0)
        return {};
    return ParseSdpRecords(answer);
}

// The channel of the serial-port service; instance "n" (from 1) picks the
// n-th record (the last when there are fewer).
bool FindRfcommChannel(BluetoothStack& stack, uint64_t address, const char* instance, uint8_t& channel)
{
    std::vector<uint8_t> answer;
    const std::vector<SdpElement> records = QuerySerialPortRecords(stack, address, answer);
    if (records.empty())
        return false;
    long wanted = 0;
    if (instance && *instance)
    {
        char* end = nullptr;
        long value = std::strtol(instance, &end, 10);
        if (end != instance && value >= 1)
            wanted = value;
    }
    if (wanted >= 1)
    {
        const size_t index = std::min(static_cast<size_t>(wanted), records.size()) - 1;
        return ChannelOfRecord(records[index], channel);
    }
    for (const SdpElement& record : records)
        if (ChannelOfRecord(record, channel))
            return true;
    return false;
}

String FieldText(const char* field, size_t size)
{
    std::string copy(field, strnlen(field, size));
    return String(copy.c_str());
}

int ClampTimeout(unsigned long timeout_ms)
{
    return timeout_ms > static_cast<unsigned long>(INT_MAX) ? INT_MAX : static_cast<int>(timeout_ms);
}

bool IsValidRaw(const GPSRawPoint& raw)
{
    return raw.m_quality != POSITION_QUALITY_NONE;
}

} // namespace

// ---------------------------------------------------------------------------
// Free functions

MSBTError SearchForMSBTDevices(std::vector<BluetoothDevice>& devices, StatusReport* report, int& socket_error)
{
    devices.clear();
    BluetoothStack& stack = GetBluetoothStack();
    if (stack.Startup() != 0)
        return MSBT_ERR_INIT_WINSOCK;
    if (report)
        report->PulseUserCancelled();
    std::vector<BluetoothInquiryResult> results;
    int error = stack.Inquiry(results);
    if (error != 0)
    {
        socket_error = error;
        stack.Cleanup();
        return MSBT_ERR_UNABLE_TO_CONNECT;
    }
    for (const BluetoothInquiryResult& result : results)
    {
        BluetoothDevice device;
        std::memset(&device, 0, sizeof device);
        if (!result.name.empty())
        {
            if (report && report->UserCancelled())
                break;
            std::string name = result.name.substr(0, sizeof device.name - 1);
            std::replace(name.begin(), name.end(), ',', ' ');
            std::memcpy(device.name, name.data(), name.size());
            std::memcpy(device.user_name, name.data(), name.size());
        }
        if (result.address != 0)
            device.address = result.address & kAddressMask;
        if (device.name[0] != '\0')
            devices.push_back(device);
    }
    stack.Cleanup();
    return devices.empty() ? MSBT_ERR_NO_DEVICES_FOUND : MSBT_OK;
}

int FindServiceNames(uint64_t address, StringList& names)
{
    BluetoothStack& stack = GetBluetoothStack();
    if (stack.Startup() != 0)
        return 0;
    std::vector<uint8_t> answer;
    const std::vector<SdpElement> records = QuerySerialPortRecords(stack, address & kAddressMask, answer);
    for (size_t i = 0; i < records.size(); ++i)
        names.push_back(String::Format(L"%d", static_cast<int>(i + 1)));
    stack.Cleanup();
    return static_cast<int>(records.size());
}

MSBTError OpenMSBluetoothSocket(unsigned int& socket, uint64_t address, const char* pin, const char* instance,
                                int& socket_error, StatusReport*)
{
    BluetoothStack& stack = GetBluetoothStack();
    int error = 0;
    socket = stack.CreateRfcommSocket(error);
    if (socket == BluetoothStack::kInvalidSocket)
        return MSBT_ERR_SOCKET_INVALID;
    const std::string pin_text = pin ? std::string(pin, strnlen(pin, 32)) : std::string();
    // The stack keeps the PIN for pairing; a stack that cannot is no failure.
    stack.SetPIN(address, pin_text);
    if (!pin_text.empty())
        error = stack.SetSocketPIN(socket, pin_text.substr(0, 16));
    uint8_t channel = 0;
    if (error == 0 && !FindRfcommChannel(stack, address, instance, channel))
        error = EHOSTUNREACH;
    if (error == 0)
        error = stack.Connect(socket, address, channel);
    if (error != 0)
    {
        socket_error = error;
        stack.CloseSocket(socket);
        socket = BluetoothStack::kInvalidSocket;
        return MSBT_ERR_UNABLE_TO_CONNECT;
    }
    return MSBT_OK;
}

bool CloseMSBluetoothSocket(unsigned int& socket, int& socket_error)
{
    if (socket == BluetoothStack::kInvalidSocket)
        return true;
    const int error = GetBluetoothStack().CloseSocket(socket);
    socket = BluetoothStack::kInvalidSocket;
    Usleep(500);
    if (error != 0)
    {
        socket_error = error;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// MicrosoftBluetoothPort

MicrosoftBluetoothPort::MicrosoftBluetoothPort()
    : Port(L"MS Bluetooth"), m_socket(MSBT_INVALID_SOCKET), m_queue_storage{}, m_receive_buffer(nullptr),
      m_queue(nullptr), m_wsa_started(false), m_last_socket_error(0)
{
    m_settings.m_category = PORT_CATEGORY_BLUETOOTH;
    COMSingleton::Instance(0);
    m_receive_buffer = new (std::nothrow) unsigned char[kQueueSize];
    if (m_receive_buffer)
        m_queue = new (std::nothrow) CircularQueue(m_queue_storage, kQueueSize, true);
}

MicrosoftBluetoothPort::~MicrosoftBluetoothPort()
{
    Close();
    delete m_queue;
    m_queue = nullptr;
    delete[] m_receive_buffer;
    m_receive_buffer = nullptr;
    PerformWSACleanupIfNeeded();
}

void MicrosoftBluetoothPort::Comment(const char* format, ...)
{
    if (m_debug_filter == 0 || !g_debug.exists() || !g_debug->IsDebugLoggingOn(m_debug_filter))
        return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    WriteDebugComment(text);
}

bool MicrosoftBluetoothPort::RawLogging() const
{
    return g_debug.exists() && g_debug->IsDebugLoggingOn(RAW_PORT);
}

void MicrosoftBluetoothPort::RebuildLocalName()
{
    String name = FieldText(m_settings.m_bt_name, sizeof m_settings.m_bt_name);
    if (name.IsEmpty())
        BluetoothList::ConvertBtAddressToStr(m_settings.m_bt_address & kAddressMask, name);
    m_local_name = String(L"MS Bluetooth ") + name;
}

ErrorID MicrosoftBluetoothPort::AddMSBTError(MSBTError error, int socket_error)
{
    switch (error)
    {
    case MSBT_OK:
        return 0;
    case MSBT_ERR_INIT_WINSOCK:
        Comment("MSBT_ERR_INIT_WINSOCK");
        return ErrorString(475);
    case MSBT_ERR_SOCKET_INVALID:
        Comment("MSBT_ERR_SOCKET_INVALID (%d)", socket_error);
        return ErrorString(263);
    case MSBT_ERR_UNABLE_TO_CONNECT:
        Comment("MSBT_ERR_UNABLE_TO_CONNECT_d (%d)", socket_error);
        return ErrorString(265, socket_error);
    case MSBT_ERR_NO_DEVICES_FOUND:
        Comment("MSBT_ERR_NO_DEVICES_FOUND");
        AddLastOSError();
        return ErrorString(48);
    default:
        Comment("AddMSBTError error (%d) not recognized", static_cast<int>(error));
        return ErrorString(263);
    }
}

ErrorID MicrosoftBluetoothPort::SetSettings(const PortSettings& settings)
{
    CriticalSectionLocker hold(m_lock);
    m_settings = settings;
    RebuildLocalName();
    return 0;
}

ErrorID MicrosoftBluetoothPort::SetSettings(const String& settings)
{
    CriticalSectionLocker hold(m_lock);
    std::memset(m_settings.m_bt_name, 0, sizeof m_settings.m_bt_name);
    std::memset(m_settings.m_bt_pin, 0, sizeof m_settings.m_bt_pin);
    std::memset(m_settings.m_bt_address_text, 0, sizeof m_settings.m_bt_address_text);
    m_settings.m_bt_address_text_set = false;
    m_settings.m_bt_address = 0;
    uint64_t address = 0;
    String pin;
    String name;
    const ErrorID result = ParseBluetoothSettings(settings, address, pin, name);
    m_settings.m_bt_address = result == 0 ? address & kAddressMask : 0;
    CopyToBluetoothField(m_settings.m_bt_pin, 32, pin);
    CopyToBluetoothField(m_settings.m_bt_name, 64, name);
    RebuildLocalName();
    return result;
}

ErrorID MicrosoftBluetoothPort::ChangeSettings()
{
    return 0;
}

ErrorID MicrosoftBluetoothPort::SetQueueSizes(unsigned long, unsigned long)
{
    return 0;
}

ErrorID MicrosoftBluetoothPort::GuaranteeWSAStarted()
{
    if (m_wsa_started)
        return 0;
    const int error = GetBluetoothStack().Startup();
    if (error != 0)
    {
        Comment("WSAStartup failed!! (unable to init winsock) %d", error);
        return ErrorString(260);
    }
    m_wsa_started = true;
    return 0;
}

void MicrosoftBluetoothPort::PerformWSACleanupIfNeeded()
{
    if (m_wsa_started)
    {
        GetBluetoothStack().Cleanup();
        m_wsa_started = false;
    }
}

bool MicrosoftBluetoothPort::IsOpen() const
{
    return m_socket.load() != MSBT_INVALID_SOCKET;
}

bool MicrosoftBluetoothPort::IsHardwareAvailable() const
{
    int status = 0;
    if (!GetBluetoothStack().GetHardwareStatus(status))
        return false;
    return status >= 2 && status <= 5;
}

bool MicrosoftBluetoothPort::IsBluetooth() const
{
    return true;
}

ErrorID MicrosoftBluetoothPort::Open(StatusReport* report)
{
    g_errors->FlushErrors();
    if (report)
    {
        report->ShowProgress(70);
        if (report->PulseUserCancelled())
            return ErrorString(234);
    }
    CriticalSectionLocker hold(m_lock);
    Comment("MSBTPort::Open");
    ErrorID e = GuaranteeWSAStarted();
    if (e != 0)
        return e;
    const uint64_t address = m_settings.m_bt_address & kAddressMask;
    if (address == 0)
    {
        if (report)
            report->PulseUserCancelled();
        Comment("MSBT device not found");
        return ErrorString(48);
    }
    Close();
    const String instance = ExtractSPP_service_instanceFromCombinedName(
        FieldText(m_settings.m_bt_name, sizeof m_settings.m_bt_name));
    String address_text;
    BluetoothList::ConvertBtAddressToStr(address, address_text);
    // The PIN goes to the stack only.
    Comment("Calling OpenMSBluetoothSocket with %s SPP_service %s",
            std::string(address_text.c_char_str()).c_str(), std::string(instance.c_char_str()).c_str());
    const std::string pin(m_settings.m_bt_pin, strnlen(m_settings.m_bt_pin, sizeof m_settings.m_bt_pin));
    const std::string instance_text = instance.c_char_str();
    unsigned int socket = MSBT_INVALID_SOCKET;
    int socket_error = 0;
    const MSBTError result =
        OpenMSBluetoothSocket(socket, address, pin.c_str(), instance_text.c_str(), socket_error, report);
    if (result != MSBT_OK)
        return AddMSBTError(result, socket_error);
    m_socket = socket;
    // The port is open even when its traffic log cannot be made: that failure
    // is recorded and logged, and Open still reports the open port.
    if (OpenLog(false) != 0)
        Comment("Error: the port log could not be created");
    return 0;
}

ErrorID MicrosoftBluetoothPort::Close()
{
    CriticalSectionLocker hold(m_lock);
    CloseLog();
    unsigned int socket = m_socket.load();
    if (socket == MSBT_INVALID_SOCKET)
        return 0;
    Comment("MicrosoftBluetoothPort::Close");
    ErrorID result = 0;
    // Shutting down first wakes a reader waiting on the socket.
    const int error = GetBluetoothStack().Shutdown(socket);
    if (error != 0)
    {
        Comment("MicrosoftBluetoothPort::Close shutdown error");
        result = ErrorString(268, error);
    }
    ClearRcvr();
    m_socket = MSBT_INVALID_SOCKET;
    int close_error = 0;
    if (!CloseMSBluetoothSocket(socket, close_error))
    {
        Comment("CloseMSBluetoothSocket error %d", close_error);
        result = ErrorString(268, close_error);
    }
    return result;
}

ErrorID MicrosoftBluetoothPort::ClearErrs()
{
    Close();
    return Open(nullptr);
}

ErrorID MicrosoftBluetoothPort::ClearXmit()
{
    return 0;
}

ErrorID MicrosoftBluetoothPort::Flush()
{
    return 0;
}

ErrorID MicrosoftBluetoothPort::GetReceiveTimeout(unsigned long& timeout) const
{
    timeout = 0;
    return 0;
}

ErrorID MicrosoftBluetoothPort::GetSendTimeout(unsigned long& timeout) const
{
    timeout = 0;
    return 0;
}

ErrorID MicrosoftBluetoothPort::SetReceiveTimeout(unsigned long, unsigned long, unsigned long)
{
    return 0;
}

ErrorID MicrosoftBluetoothPort::SetSendTimeout(unsigned long, unsigned long)
{
    return 0;
}

ErrorID MicrosoftBluetoothPort::EstablishLink(unsigned long* const, PingBase& ping, StatusReport* report)
{
    if (!IsOpen())
    {
        ErrorID e = Open(report);
        if (e != 0)
            return e;
    }
    for (int attempt = 0;; ++attempt)
    {
        ErrorID e = ping.DoPing(report);
        if (e == 0)
            break;
        ErrorID cancelled = e;
        if ((report && CheckUserCancelled(report, cancelled)) || attempt >= 1)
            return e;
    }
    g_errors->FlushErrors();
    return 0;
}

ErrorID MicrosoftBluetoothPort::SearchForDevices(BluetoothList* list, StatusReport* report)
{
    if (!list)
        return ErrorString(20);
    if (IsOpen())
        Close();
    std::vector<BluetoothDevice> devices;
    int socket_error = 0;
    const MSBTError result = SearchForMSBTDevices(devices, report, socket_error);
    if (result != MSBT_OK)
        return AddMSBTError(result, socket_error);
    list->Assign(devices);
    return 0;
}

void MicrosoftBluetoothPort::NoQueue()
{
    CriticalSectionLocker hold(m_lock);
    delete m_queue;
    m_queue = nullptr;
    delete[] m_receive_buffer;
    m_receive_buffer = nullptr;
}

int MicrosoftBluetoothPort::noqueue_recvtimeout(unsigned int socket, char* destination, int count,
                                                int timeout_ms)
{
    BluetoothStack& stack = GetBluetoothStack();
    int error = 0;
    const int ready = stack.WaitReadable(socket, timeout_ms, error);
    if (ready < 0)
    {
        m_last_socket_error = error;
        Comment("MicrosoftBluetoothPort::noqueue_recvtimeout select error!!");
        return -1;
    }
    if (ready == 0)
        return 0;
    const long n = stack.Receive(socket, destination, static_cast<unsigned long>(count), error);
    if (n < 0)
    {
        m_last_socket_error = error;
        return -1;
    }
    if (n > 0 && RawLogging())
        WriteDebugLog("BT recv noqueue", destination, static_cast<unsigned int>(n), false);
    return static_cast<int>(n);
}

int MicrosoftBluetoothPort::ReadAndFillQueue(unsigned int socket, char* destination, int wanted,
                                             int timeout_ms)
{
    if (!m_queue || !m_receive_buffer)
        return -1;
    BluetoothStack& stack = GetBluetoothStack();
    const unsigned capacity = m_queue->GetAvailableMemory();
    int error = 0;
    const int ready = stack.WaitReadable(socket, 0, error);
    Comment(
        "MicrosoftBluetoothPort::ReadAndFillQueue first select: %d, len: %ld, timeout_ms: %d, capacity: %ld",
        ready, static_cast<long>(wanted), timeout_ms, static_cast<long>(capacity));
    if (ready < 0)
    {
        m_last_socket_error = error;
        Comment("Socket Error on first select in ReadAndFillQueue: %d", error);
        return -1;
    }
    int delivered = 0;
    if (ready > 0)
    {
        unsigned limit = capacity;
        if (capacity > kQueueSize)
        {
            Comment("Error: Capacity = %ld !!", static_cast<long>(capacity));
            limit = kQueueSize - 1;
        }
        const long n = stack.Receive(socket, m_receive_buffer, limit, error);
        if (n < 0)
        {
            Comment("MicrosoftBluetoothPort::ReadAndFillQueue first recv bytes_read < 0 !! Code = %d", error);
            return 0;
        }
        if (n > 0 && RawLogging())
            WriteDebugLog("BT recv1", m_receive_buffer, static_cast<unsigned int>(n), false);
        if (n >= wanted)
        {
            if (destination && wanted > 0)
                std::memcpy(destination, m_receive_buffer, static_cast<size_t>(wanted));
            m_queue->Write(m_receive_buffer + wanted, static_cast<unsigned>(n - wanted));
            Comment("Bytes Read %d, Saved to queue: %d", static_cast<int>(n), static_cast<int>(n - wanted));
            return wanted;
        }
        if (destination && n > 0)
            std::memcpy(destination, m_receive_buffer, static_cast<size_t>(n));
        delivered = static_cast<int>(n);
        if (timeout_ms == 0)
            return delivered;
        Comment("Bytes Read %d.  None saved to Queue, Second Read Required", delivered);
    }
    if (!destination || wanted == 0)
        return delivered;

    const int second = stack.WaitReadable(socket, timeout_ms, error);
    if (second == 0)
        return delivered;
    if (second < 0)
    {
        m_last_socket_error = error;
        Comment("Socket Error on second select in ReadAndFillQueue: %d", error);
        return -1;
    }
    const unsigned still_wanted = static_cast<unsigned>(wanted - delivered);
    const unsigned limit = std::min(std::max(m_queue->GetAvailableMemory(), still_wanted), kQueueSize);
    const long n = stack.Receive(socket, m_receive_buffer, limit, error);
    if (n < 0)
    {
        m_last_socket_error = error;
        Comment("MicrosoftBluetoothPort recv Error!! Code = %d", error);
        return -1;
    }
    if (n == 0)
        Comment("MicrosoftBluetoothPort::ReadAndFillQueue second select:%d, new_bytes_read: %d", second, 0);
    else if (RawLogging())
        WriteDebugLog("BT recv2", m_receive_buffer, static_cast<unsigned int>(n), false);
    const unsigned copied = std::min(still_wanted, static_cast<unsigned>(n));
    std::memcpy(destination + delivered, m_receive_buffer, copied);
    const unsigned rest = static_cast<unsigned>(n) - copied;
    if (rest > 0)
        m_queue->Write(m_receive_buffer + copied, rest);
    Comment("New Bytes Read %d, Saved to queue: %d", static_cast<int>(n), static_cast<int>(rest));
    return static_cast<int>(std::min<long>(wanted, delivered + n));
}

int MicrosoftBluetoothPort::recvtimeout(unsigned int socket, char* destination, int count, int timeout_ms)
{
    if (!m_queue)
        return noqueue_recvtimeout(socket, destination, count, timeout_ms);
    const unsigned queued = m_queue->GetAvailableData();
    if (queued >= static_cast<unsigned>(count))
        return static_cast<int>(m_queue->Read(reinterpret_cast<unsigned char*>(destination), count));
    const int taken = static_cast<int>(m_queue->Read(reinterpret_cast<unsigned char*>(destination), queued));
    const int more = ReadAndFillQueue(socket, destination + taken, count - taken, timeout_ms);
    return more < 0 ? more : taken + more;
}

ErrorID MicrosoftBluetoothPort::Receive(void* buffer, unsigned int count, unsigned long timeout,
                                        StatusReport* report)
{
    CriticalSectionLocker hold(m_lock);
    const unsigned int socket = m_socket.load();
    if (socket == MSBT_INVALID_SOCKET)
        return ErrorString(263);
    m_read_count = 0;
    if (count == 0)
        return 0;
    if (count > static_cast<unsigned>(INT_MAX))
        count = INT_MAX;
    char* bytes = static_cast<char*>(buffer);
    const uint32_t start = static_cast<uint32_t>(Uclock());
    unsigned int total = 0;
    for (;;)
    {
        ErrorID cancelled = 0;
        if (report && CheckUserCancelled(report, cancelled))
            return cancelled;
        const unsigned long elapsed = static_cast<uint32_t>(Uclock()) - start;
        const unsigned long left = timeout > elapsed ? timeout - elapsed : 0;
        const int n = recvtimeout(socket, bytes + total, static_cast<int>(count - total),
                                  ClampTimeout(std::min(1000ul, left)));
        if (n < 0)
        {
            const int error = m_last_socket_error;
            Comment("MicrosoftBluetoothPort::Receive recvtimeout SOCKET_ERROR");
            Close();
            return ErrorString(262, error);
        }
        total += static_cast<unsigned int>(n);
        if (total >= count || timeout == 0 || static_cast<uint32_t>(Uclock()) - start >= timeout)
            break;
    }
    m_read_count = total;
    if (total < count)
        bytes[total] = 0;
    if (!RawLogging())
        WriteDebugLog("Rcvd", bytes, total, false);
    WriteLog(bytes, total);
    if (total < count && timeout != 0)
        return ErrorString(26, total, count);
    return 0;
}

ErrorID MicrosoftBluetoothPort::ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first,
                                                    unsigned long gap, StatusReport* report)
{
    CriticalSectionLocker hold(m_lock);
    m_read_count = 0;
    const unsigned int socket = m_socket.load();
    if (socket == MSBT_INVALID_SOCKET)
    {
        Comment("Error: MicrosoftBluetoothPort::ReceiveUntilTimeout () INVALID_SOCKET");
        return 263;
    }
    if (count == 0)
        return 0;
    if (count > static_cast<unsigned>(INT_MAX))
        count = INT_MAX;
    char* bytes = static_cast<char*>(buffer);
    unsigned long running = first;
    uint32_t timer = static_cast<uint32_t>(Uclock());
    unsigned int total = 0;
    for (;;)
    {
        ErrorID cancelled = 0;
        if (report && CheckUserCancelled(report, cancelled))
            return cancelled;
        const unsigned long elapsed = static_cast<uint32_t>(Uclock()) - timer;
        const unsigned long left = running > elapsed ? running - elapsed : 0;
        const int n = recvtimeout(socket, bytes + total, static_cast<int>(count - total),
                                  ClampTimeout(std::min(1000ul, left)));
        if (n < 0)
        {
            const int error = m_last_socket_error;
            Comment("MicrosoftBluetoothPort::Receive recvtimeout SOCKET_ERROR");
            Close();
            return ErrorString(262, error);
        }
        if (n > 0)
        {
            total += static_cast<unsigned int>(n);
            running = gap;
            timer = static_cast<uint32_t>(Uclock());
        }
        if (total >= count || running == 0 || static_cast<uint32_t>(Uclock()) - timer >= running)
            break;
    }
    if (!RawLogging())
        WriteDebugLog("Rcvd Until Timeout", bytes, total, false);
    WriteLog(bytes, total);
    m_read_count = total;
    if (total < count)
        bytes[total] = 0;
    if (total == 0 && first != 0)
    {
        Comment("MicrosoftBluetoothPort::ReceiveUntilTimeout no data");
        return ErrorString(41);
    }
    return 0;
}

ErrorID MicrosoftBluetoothPort::Send(const void* data, unsigned int count, unsigned long timeout,
                                     StatusReport* report)
{
    CriticalSectionLocker hold(m_lock);
    if (report && report->PulseUserCancelled())
        return ErrorString(234);
    const unsigned int socket = m_socket.load();
    if (socket == MSBT_INVALID_SOCKET)
        return ErrorString(263);
    m_send_count = 0;
    BluetoothStack& stack = GetBluetoothStack();
    int error = 0;
    const int ready = stack.WaitWritable(socket, ClampTimeout(timeout), error);
    if (ready == 0)
        return ErrorString(4);
    if (ready < 0)
    {
        Comment("MicrosoftBluetoothPort::Send select SOCKET_ERROR");
        Close();
        return ErrorString(261, error);
    }
    const long sent = stack.Send(socket, data, count, error);
    if (sent < 0)
    {
        Comment("MicrosoftBluetoothPort::Send send SOCKET_ERROR");
        Close();
        return ErrorString(261, error);
    }
    m_send_count = static_cast<uint32_t>(sent);
    WriteDebugLog("Sent", data, m_send_count, false);
    return m_send_count == count ? 0 : ErrorString(8);
}

int MicrosoftBluetoothPort::PeekReceiveBuffer()
{
    const unsigned int socket = m_socket.load();
    if (socket == MSBT_INVALID_SOCKET)
        return -1;
    if (m_queue)
    {
        ReadAndFillQueue(socket, nullptr, 0, 0);
        return static_cast<int>(m_queue->GetAvailableData());
    }
    int error = 0;
    const int ready = GetBluetoothStack().WaitReadable(socket, 0, error);
    if (ready < 0)
    {
        Comment("MicrosoftBluetoothPort::PeekReceiveBuffer select SOCKET_ERROR = %d", error);
        Close();
        return -1;
    }
    return ready > 0 ? 1 : 0;
}

ErrorID MicrosoftBluetoothPort::WaitForReadEvent()
{
    const unsigned int socket = m_socket.load();
    if (socket == MSBT_INVALID_SOCKET)
    {
        Comment("MicrosoftBluetoothPort::WaitForReadEvent INVALID_SOCKET sleeping for 500 ms");
        Usleep(500);
        return 263;
    }
    if (m_queue && m_queue->GetAvailableData() > 0)
        return 0;
    for (;;)
    {
        // Waited for in slices, so that a close from another thread is seen
        // even by a wait that the close did not wake.
        int error = 0;
        const int ready = GetBluetoothStack().WaitReadable(socket, 500, error);
        if (ready > 0 && m_socket.load() == socket)
            return 0;
        if (ready < 0 || m_socket.load() != socket)
        {
            Comment("MicrosoftBluetoothPort::WaitForReadEvent SOCKET_ERROR sleeping for 500 ms");
            Usleep(500);
            return 263;
        }
    }
}

void MicrosoftBluetoothPort::AbortReadEvent()
{
    if (m_socket.load() == MSBT_INVALID_SOCKET)
        return;
    Comment("SocketPort::AbortReadEvent calling close");
    Close();
    Comment("SocketPort::AbortReadEvent done");
}

ErrorID MicrosoftBluetoothPort::ClearRcvr()
{
    CriticalSectionLocker hold(m_lock);
    if (m_queue)
        m_queue->Flush();
    PCStopWatch watch;
    int total = 0;
    const unsigned int socket = m_socket.load();
    if (socket != MSBT_INVALID_SOCKET)
    {
        char scratch[1024];
        int n = 0;
        do
        {
            n = noqueue_recvtimeout(socket, scratch, sizeof scratch, 5);
            if (n > 0)
                total += n;
        } while (n == static_cast<int>(sizeof scratch) && watch.Time() < 50);
    }
    if (m_queue)
        m_queue->Flush();
    Comment("ClearRcvr duration: %u, read: %d", static_cast<unsigned>(watch.Time()), total);
    return 0;
}

// ---------------------------------------------------------------------------
// MicrosoftBluetoothRTKPort

MicrosoftBluetoothRTKPort::MicrosoftBluetoothRTKPort(GPSDriver* driver, bool generate)
    : m_driver(driver), m_generate(generate), m_last_time(0), m_interval(5000)
{
}

MicrosoftBluetoothRTKPort::~MicrosoftBluetoothRTKPort() = default;

int MicrosoftBluetoothRTKPort::PeekReceiveBuffer()
{
    const int base = MicrosoftBluetoothPort::PeekReceiveBuffer();
    if (base != 0)
        return base;
    return static_cast<uint32_t>(Uclock()) - m_last_time > m_interval ? 1 : 0;
}

ErrorID MicrosoftBluetoothRTKPort::Receive(void* buffer, unsigned int count, unsigned long timeout,
                                           StatusReport* report)
{
    if (MicrosoftBluetoothPort::PeekReceiveBuffer() != 0)
        return MicrosoftBluetoothPort::Receive(buffer, count, timeout, report);
    m_read_count = 0;
    if (!buffer)
        return 46;
    const uint32_t now = static_cast<uint32_t>(Uclock());
    if (now - m_last_time > m_interval && m_generate)
    {
        char* text = static_cast<char*>(buffer);
        if (count > 0)
            text[0] = '\0';
        GPSRawPoint raw;
        if (m_driver)
            m_driver->GetCachedGPSRaw(&raw);
        if (IsValidRaw(raw) || !IsValidRaw(m_last_raw))
            m_last_raw = raw;
        else
            Comment("RTKPort raw not valid, using m_last_raw!");
        const GPSReading& reading = m_last_raw.m_reading;
        char station[sizeof reading.m_base_station_id + 1] = {};
        std::memcpy(station, reading.m_base_station_id, sizeof reading.m_base_station_id);
        const int station_id = static_cast<int>(std::strtol(station, nullptr, 10));
        int length = count > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(count);
        const ErrorID e = CreateGGAMessage(m_last_raw.m_time, reading.m_latitude, reading.m_longitude,
                                           reading.m_raw_elevation, reading.m_hdop, reading.m_sats_used,
                                           reading.m_solution_type, reading.m_correction_age, 0.0, station_id,
                                           'P', text, length);
        if (e != 0)
            return 46;
        m_last_time = now;
        m_read_count = static_cast<uint32_t>(length);
        Comment("RTKPort Rcvd %d", length);
        return 0;
    }
    return 46;
}
