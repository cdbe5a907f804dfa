// BluetoothStack: the machine's Bluetooth stack as the port layer uses it.
//
// It offers what a port needs to reach a device's serial-port service over
// RFCOMM: the stack's hardware status, a device inquiry with names, the
// service discovery (SDP) answer of a device for one service class, the
// PIN for a device, and stream sockets connected to an RFCOMM channel.
//
// Sockets are file descriptors; the socket operations (wait, send, receive,
// shut down, close) are plain POSIX calls shared by every stack. Error codes
// are errno values.
//
// Hardware status values: 0 unidentified radio, 1 no radio, 2 initialising,
// 3 running, 4 shut down, 5 error. A status of 2 and above means that a radio
// is present.
//
// Three stacks exist: the system stack of this machine, on Linux's own
// Bluetooth (BlueZ), which reports no radio when the kernel has no Bluetooth
// support or no adapter; a scripted stack for tests, which plays devices whose answers the
// test sets and connects sockets to socket pairs whose far end the test holds;
// and whichever stack a test installs with SetBluetoothStack.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// One device seen by an inquiry.
struct BluetoothInquiryResult
{
    uint64_t address = 0;
    std::string name;
};

class BluetoothStack
{
public:
    static constexpr unsigned kInvalidSocket = 0xFFFFFFFFu;

    virtual ~BluetoothStack();

    // False when the machine has no stack at all (status untouched).
    virtual bool GetHardwareStatus(int& status) = 0;
    // Starts the stack's socket services for one user; 0 or an error code.
    // Every successful Startup is paired with a Cleanup.
    virtual int Startup() = 0;
    virtual void Cleanup() = 0;
    // Devices in reach; 0 or an error code.
    virtual int Inquiry(std::vector<BluetoothInquiryResult>& devices) = 0;
    // The raw SDP service-search-attribute answer of the device for the
    // 16-bit service class uuid and the attribute range; 0 or an error code.
    virtual int ServiceSearch(uint64_t address, uint16_t uuid, uint16_t first_attribute,
                              uint16_t last_attribute, std::vector<uint8_t>& answer) = 0;
    // Hands the PIN of a device to the stack; false when the stack cannot
    // keep PINs.
    virtual bool SetPIN(uint64_t address, const std::string& pin) = 0;
    // A new RFCOMM stream socket, or kInvalidSocket with error set.
    virtual unsigned CreateRfcommSocket(int& error) = 0;
    // Sets the PIN on a socket before it connects; 0 or an error code.
    virtual int SetSocketPIN(unsigned socket, const std::string& pin) = 0;
    // Connects the socket to the device's RFCOMM channel; 0 or an error code.
    virtual int Connect(unsigned socket, uint64_t address, uint8_t channel) = 0;

    // Waits up to timeout_ms (negative: no limit) for the socket to become
    // readable (writable): 1 ready, 0 time-out, -1 failure with error set.
    virtual int WaitReadable(unsigned socket, int timeout_ms, int& error);
    virtual int WaitWritable(unsigned socket, int timeout_ms, int& error);
    // One receive or send call: bytes moved, 0 for a closed connection on
    // receive, -1 with error set on failure.
    virtual long Receive(unsigned socket, void* buffer, unsigned long count, int& error);
    virtual long Send(unsigned socket, const void* data, unsigned long count, int& error);
    // Shuts both directions down; 0 or an error code.
    virtual int Shutdown(unsigned socket);
    // Closes the socket; 0 or an error code.
    virtual int CloseSocket(unsigned socket);
};

// The stack of this machine, on BlueZ: the first adapter the kernel lists
// (hci_get_route) runs inquiries (about ten seconds) and name requests, SDP
// searches go to the device's SDP server and come back as the raw sequence of
// records, and sockets are the kernel's RFCOMM stream sockets. Without an
// adapter, status is 1 (no radio), and inquiry, service search and connect
// fail with ENODEV; without kernel support, sockets fail with its error.
// Pairing belongs to the system's Bluetooth agent: SetPIN answers false
// (the stack keeps no PINs), and SetSocketPIN asks the kernel for an
// authenticated, encrypted link, so a device that needs a PIN is reached only
// once the system has paired with it; the PIN itself is never logged.
class SystemBluetoothStack : public BluetoothStack
{
public:
    bool GetHardwareStatus(int& status) override;
    int Startup() override;
    void Cleanup() override;
    int Inquiry(std::vector<BluetoothInquiryResult>& devices) override;
    int ServiceSearch(uint64_t address, uint16_t uuid, uint16_t first_attribute, uint16_t last_attribute,
                      std::vector<uint8_t>& answer) override;
    bool SetPIN(uint64_t address, const std::string& pin) override;
    unsigned CreateRfcommSocket(int& error) override;
    int SetSocketPIN(unsigned socket, const std::string& pin) override;
    int Connect(unsigned socket, uint64_t address, uint8_t channel) override;
};

// A stack played from a script, for tests. Each scripted device answers the
// inquiry with its name, service discovery with its SDP answer (or an error),
// and accepts a connection on its channel when the PIN matches; a connected
// socket is one end of a socket pair whose other end TakePeer hands out.
class ScriptedBluetoothStack : public BluetoothStack
{
public:
    struct Device
    {
        uint64_t address = 0;
        std::string name;
        std::vector<uint8_t> sdp_answer;
        int sdp_error = 0;   // non-zero: service discovery fails with it
        uint8_t channel = 1; // the channel that accepts connections
        std::string pin;     // required PIN; empty accepts any
    };

    ScriptedBluetoothStack();
    ~ScriptedBluetoothStack() override;

    // Script.
    void AddDevice(const Device& device);
    // -1: no stack at all.
    void SetHardwareStatus(int status);
    void SetStartupError(int error);
    void SetInquiryError(int error);
    void SetSocketError(int error);

    // What the port did.
    int StartupCount() const;
    int CleanupCount() const;
    // The PIN last handed to the stack (SetPIN) and to a socket.
    std::string StackPIN(uint64_t address) const;
    std::string LastSocketPIN() const;
    uint8_t LastConnectChannel() const;
    int ConnectCount() const;
    // The far end of the last connected socket to the address (the test owns
    // it and closes it); -1 when there is none.
    int TakePeer(uint64_t address);

    bool GetHardwareStatus(int& status) override;
    int Startup() override;
    void Cleanup() override;
    int Inquiry(std::vector<BluetoothInquiryResult>& devices) override;
    int ServiceSearch(uint64_t address, uint16_t uuid, uint16_t first_attribute, uint16_t last_attribute,
                      std::vector<uint8_t>& answer) override;
    bool SetPIN(uint64_t address, const std::string& pin) override;
    unsigned CreateRfcommSocket(int& error) override;
    int SetSocketPIN(unsigned socket, const std::string& pin) override;
    int Connect(unsigned socket, uint64_t address, uint8_t channel) override;
    int CloseSocket(unsigned socket) override;

private:
    const Device* Find(uint64_t address) const;

    mutable std::mutex m_lock;
    std::vector<Device> m_devices;
    int m_status = 3;
    int m_startup_error = 0;
    int m_inquiry_error = 0;
    int m_socket_error = 0;
    int m_startups = 0;
    int m_cleanups = 0;
    int m_connects = 0;
    uint8_t m_last_channel = 0;
    std::map<uint64_t, std::string> m_stack_pins;
    std::map<unsigned, std::string> m_socket_pins;
    std::string m_last_socket_pin;
    // Near end -> far end of the pair made for each open socket.
    std::map<unsigned, int> m_pairs;
    std::map<uint64_t, int> m_peers;
};

// The stack in use: the installed one, else the system stack.
BluetoothStack& GetBluetoothStack();
// Installs a stack (the caller keeps it alive while installed); null puts the
// system stack back.
void SetBluetoothStack(BluetoothStack* stack);
