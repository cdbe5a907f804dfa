#pragma once
// A port ("Pass Thru Port") whose bytes travel through another driver to a
// device behind that driver's instrument, such as a radio or receiver
// reached through the instrument that is physically connected. The port
// operations map onto the driver's pass-through operations. The driver is
// not owned.

#include <atomic>
#include <devcore/ports/Port.h>

class IDriver;

class PassThruPort : public Port
{
public:
    PassThruPort();
    // Closes the pass-through.
    ~PassThruPort() override;

    ErrorID WaitForReadEvent() override;
    void AbortReadEvent() override;
    ErrorID Open(StatusReport* report) override;
    ErrorID Close() override;
    ErrorID SetSettings(const PortSettings& settings) override;
    ErrorID SetSettings(const String& settings) override;
    bool IsOpen() const override;
    ErrorID Receive(void* buffer, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report) override;
    // Reads what the driver passes within first; gap is not used.
    ErrorID ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first, unsigned long gap,
                                StatusReport* report) override;
    ErrorID ClearErrs() override;
    ErrorID ClearXmit() override;
    ErrorID ClearRcvr() override;
    ErrorID Flush() override;
    ErrorID GetReceiveTimeout(unsigned long& timeout) const override;
    ErrorID GetSendTimeout(unsigned long& timeout) const override;
    ErrorID SetReceiveTimeout(unsigned long total, unsigned long interval, unsigned long multiplier) override;
    ErrorID SetSendTimeout(unsigned long total, unsigned long multiplier) override;

    // Binds the port to driver; null gives 20.
    virtual ErrorID Assign(IDriver* driver);

protected:
    IDriver* m_driver;
    // Read by IsOpen from any thread.
    std::atomic<bool> m_open;
};
