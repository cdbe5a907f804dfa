#pragma once
// The link test of a driver: pings through the driver's Ping and changes the
// instrument's baud rate through its CMD_SET_BAUD command. A driver builds one
// on itself inside its EstablishLink and hands it to the protocol's link
// search. The driver is not owned and may be null: then every ping fails with
// 20 and the name is "driver".

#include <devcore/drivers/IDriver.h>
#include <devcore/drivers/PingBase.h>

class DriverPing : public PingBase
{
public:
    DriverPing();
    explicit DriverPing(IDriver* driver);
    DriverPing(const DriverPing& other);
    DriverPing& operator=(const DriverPing& other);
    ~DriverPing() override;

    ErrorID DoPing(StatusReport* report) override;
    ErrorID SetBaud(unsigned long baud) override;
    String Name() override;

private:
    IDriver* m_driver;
};
