#pragma once
// A port whose bytes travel through a serial port of the hand-held to a
// module (the long-range Bluetooth modules): every data operation goes to
// that serial port, and fails with error 20 while there is none. The module's
// line is fixed, so changing the time-outs changes nothing.

#include <devcore/ports/Port.h>

class SerialModulePort : public Port
{
public:
    explicit SerialModulePort(const String& name);

    ErrorID WaitForReadEvent() override;
    void AbortReadEvent() override;
    ErrorID Receive(void* buffer, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID ReceiveExact(void* buffer, unsigned int count, unsigned long timeout, unsigned long gap,
                         StatusReport* report) override;
    ErrorID ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first, unsigned long gap,
                                StatusReport* report) override;
    unsigned int GetSendCount() const override;
    unsigned int GetReadCount() const override;
    int PeekReceiveBuffer() override;
    ErrorID BreakXmit(unsigned long duration) override;
    ErrorID ClearErrs() override;
    ErrorID ClearXmit() override;
    ErrorID ClearRcvr() override;
    ErrorID Flush() override;
    ErrorID GetReceiveTimeout(unsigned long& timeout) const override;
    ErrorID GetSendTimeout(unsigned long& timeout) const override;
    ErrorID SetReceiveTimeout(unsigned long total, unsigned long interval, unsigned long multiplier) override;
    ErrorID SetSendTimeout(unsigned long total, unsigned long multiplier) override;
    bool IsBluetooth() const override;

    // Applies the settings record held by the serial port again.
    virtual ErrorID ChangeSettings();

protected:
    IPort* m_serial_port;
};
