#pragma once
// The port over the long-range Bluetooth module of Getac hand-helds. The
// module sits on one of the hand-held's serial ports (COM1, or COM6 on the
// 336 model; 115200 baud, 8N1, RTS/CTS) behind an expansion UART that the
// hand-held's hardware library "ExternAPI.dll" switches on and off. It speaks
// a line command language ("SET RESET", "INQUIRY 5 NAME", "CALL <address>
// 1101 RFCOMM"), echoes every command and ends answers with CR LF; once a
// call is connected it passes bytes through, so the data operations go
// straight to the serial port.
//
// Without "ExternAPI.dll" (every machine but such a hand-held) the port has
// no serial port: Open and SearchForDevices answer 20 and the hardware counts
// as absent. The PIN goes to the module only and is masked in the logs.

#include <basekit/CriticalSection.h>
#include <devcore/ports/BluetoothList.h>
#include <devcore/ports/SerialModulePort.h>
#include <devcore/protocols/ModemProtocol.h>
#include <vector>

// The module's command protocol: lines ended by LF, every command echoed.
// A command's answer is one line whose text is not examined.
class GetacModemProtocol : public ModemProtocol
{
public:
    GetacModemProtocol();
    // Sends with echo, then receives one answer line: the receive's result.
    ErrorID SendAndCheckAck(const void* command, unsigned int count, unsigned long timeout,
                            StatusReport* report) override;
    using ModemProtocol::SendAndCheckAck;
    // Sends with echo, then receives one line into the caller's buffer.
    ErrorID SendAndReceive(const void* command, unsigned int count, void* buffer, unsigned int size,
                           unsigned int& received, unsigned long timeout, StatusReport* report) override;
    using ModemProtocol::SendAndReceive;
    // Waits for exactly these bytes (0 when they came).
    ErrorID WaitForSequence(const char* sequence, unsigned int length, unsigned long timeout,
                            StatusReport* report);
};

class GetacLRBluetoothPort : public SerialModulePort
{
public:
    explicit GetacLRBluetoothPort(int com_port);
    ~GetacLRBluetoothPort() override;

    void Release() override;
    String GetName() override;
    String GetLocalName() override;
    String GetRemoteName() override;
    // Sets the module up, calls the device of the settings and waits for the
    // module's "CONNECT" (272 with the module's last line otherwise).
    ErrorID Open(StatusReport* report) override;
    ErrorID Close() override;
    ErrorID SetSettings(const PortSettings& settings) override;
    // The Bluetooth settings text ("address~PIN|name").
    ErrorID SetSettings(const String& settings) override;
    bool IsOpen() const override;
    ErrorID EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report) override;
    ErrorID AcceptNewPort(IPort*& port, unsigned long timeout) override;
    void UseGlobalDebugLog(DebugFilter filter) override;
    int PeekReceiveBuffer() override;
    ErrorID SetReceiveTimeout(unsigned long total, unsigned long interval, unsigned long multiplier) override;
    ErrorID SetSendTimeout(unsigned long total, unsigned long multiplier) override;
    ErrorID GetBaud(unsigned long& baud) override;
    ErrorID SetBaud(unsigned long baud) override;
    bool CheckDSR() const override;
    bool CheckCTS() const override;
    ErrorID SetDTRState(bool on) override;
    bool IsHardwareAvailable() const override;
    bool IsBluetooth() const override;
    // Replaces the list's devices with those the module's inquiry names.
    ErrorID SearchForDevices(BluetoothList* list, StatusReport* report) override;

    virtual ErrorID WaitForConnect(StatusReport* report);
    virtual ErrorID CloseBond(StatusReport* report);
    virtual ErrorID SetCommandMode(StatusReport* report);
    // Reads a "NAME <address> "<name>"" line into a new device; false when
    // the address does not convert.
    virtual bool ParseAddress(const char* text, std::vector<BluetoothDevice>& devices);
    virtual ErrorID GetRawSearchString(std::vector<BluetoothDevice>& devices, StatusReport* report);
    // Logs the RFCOMM channels of the devices' serial-port services.
    virtual ErrorID GetChannels(std::vector<BluetoothDevice>& devices, StatusReport* report);
    virtual ErrorID CloseAndOpenRS232(StatusReport* report);
    virtual ErrorID SetQueueSizes(unsigned long input, unsigned long output);
    virtual ErrorID InitandSetCommandMode(StatusReport* report);

protected:
    void Comment(const char* format, ...) __attribute__((format(printf, 2, 3)));

    DynamicLibrary m_extern_api;
    GetacModemProtocol* m_protocol;
    int m_com_port;
    int (*m_GetExpansionUART)();
    int (*m_SetExpansionUART)(int on);
    bool m_port_opened;
};
