#pragma once
// What a radio or modem driver offers beyond IDriver: a configuration
// session. StartSession takes the connection to the device and reads the
// device's settings into the driver; the commands then read and change that
// copy; EndSession writes it back to the device when asked to and drops the
// connection.

#include <devcore/drivers/IDriver.h>

class IConnection;

class IRadioDriver : public IDriver
{
public:
    IRadioDriver() = default;
    IRadioDriver(const IRadioDriver&) = default;
    IRadioDriver& operator=(const IRadioDriver&) = default;

    // Opens the connection when needed, hands it to the driver and reads the
    // device's settings.
    virtual ErrorID StartSession(IConnection* connection, StatusReport* report) = 0;
    // Writes the settings to the device when apply is set, leaves the
    // device's configuration mode and drops the connection.
    virtual ErrorID EndSession(bool apply, StatusReport* report) = 0;

protected:
    ~IRadioDriver() = default;
};
