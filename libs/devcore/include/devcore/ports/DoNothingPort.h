#pragma once
// The port that stands in where a driver needs a port object but no bytes
// are to flow ("Null Port"): it is always open, every operation succeeds,
// no byte moves and no buffer or out-argument is written.

#include <devcore/ports/Port.h>

class DoNothingPort : public Port
{
public:
    DoNothingPort();
    ~DoNothingPort() override;

    ErrorID WaitForReadEvent() override;
    void AbortReadEvent() override;
    ErrorID Open(StatusReport* report) override;
    ErrorID Close() override;
    ErrorID SetSettings(const PortSettings& settings) override;
    ErrorID SetSettings(const String& settings) override;
    bool IsOpen() const override;
    ErrorID EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report) override;
    ErrorID Receive(void* buffer, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID Send(const void* data, unsigned int count, unsigned long timeout, StatusReport* report) override;
    ErrorID ReceiveExact(void* buffer, unsigned int count, unsigned long timeout, unsigned long gap,
                         StatusReport* report) override;
    ErrorID ReceiveUntilTimeout(void* buffer, unsigned int count, unsigned long first, unsigned long gap,
                                StatusReport* report) override;
    unsigned int GetSendCount() const override;
    unsigned int GetReadCount() const override;
    int PeekReceiveBuffer() override;
    ErrorID ClearErrs() override;
    ErrorID ClearXmit() override;
    ErrorID ClearRcvr() override;
    ErrorID Flush() override;
    ErrorID GetReceiveTimeout(unsigned long& timeout) const override;
    ErrorID GetSendTimeout(unsigned long& timeout) const override;
    ErrorID SetReceiveTimeout(unsigned long total, unsigned long interval, unsigned long multiplier) override;
    ErrorID SetSendTimeout(unsigned long total, unsigned long multiplier) override;
};
