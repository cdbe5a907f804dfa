#pragma once
// Radios that need little or no configuration of their own:
// - GenericInternalRadio: a radio inside a GNSS receiver, reached through the
//   receiver driver's internal-radio channel commands;
// - DoNothingRadio: a radio that needs no configuration at all;
// - NoConfigureRadio: the same with fixed serial settings;
// - FixedBaudInternalRadio: the same on one port at one baud rate;
// - FirmwareInternalRadio: the base of radios configured through the
//   receiver's own firmware commands on the receiver's protocol.

#include <devcore/drivers/RadioDriver.h>

class IPositionDriver;
class IPort;

class GenericInternalRadio : public RadioDriver
{
public:
    // receiver: the driver of the receiver holding the radio; not owned.
    explicit GenericInternalRadio(IPositionDriver* receiver);

    ErrorID StartSession(IConnection* connection, StatusReport* report) override;
    ErrorID Initialize(StatusReport* report) override;
    ErrorID DoEndSession(bool apply, StatusReport* report) override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) override;

private:
    IPositionDriver* m_receiver;
    int32_t m_highest_channel;
};

class DoNothingRadio : public RadioDriver
{
public:
    DoNothingRadio();

    using RadioDriver::StartSession;
    ErrorID StartSession(IConnection* connection, StatusReport* report) override;
    // A session on a port: nothing to configure.
    virtual ErrorID StartSession(IPort* port, StatusReport* report);
    ErrorID Initialize(StatusReport* report) override;
    ErrorID DoEndSession(bool apply, StatusReport* report) override;
    bool AcceptsCommand(CommandType type) override;
};

class NoConfigureRadio : public DoNothingRadio
{
public:
    NoConfigureRadio(BaudRate baud, Parities parity, DataBits data_bits, StopBits stop_bits);
};

class FixedBaudInternalRadio : public DoNothingRadio
{
public:
    FixedBaudInternalRadio(PortNames port, BaudRate baud);

    bool AcceptsCommand(CommandType type) override;

private:
    PortNames m_port;
};

class FirmwareInternalRadio : public RadioDriver
{
public:
    // protocol: the receiver's protocol; used, never released.
    explicit FirmwareInternalRadio(IProtocol* protocol);
    ~FirmwareInternalRadio() override;

    ErrorID StartSession(IConnection* connection, StatusReport* report) override;
    // Only DoEndSession: the receiver's connection stays.
    ErrorID EndSession(bool apply, StatusReport* report) override;
};
