#pragma once
// The Satlab and HiTarget receiver models. A model changes no protocol: it
// names itself, names its built-in antenna and states its tilt sensor. The
// iRTK5 is never put into NovAtel command mode.

#include <gps/satlab/SatlabGPSDriver.h>

namespace SatlabGPS
{
class SatlabSL800GPSDriver : public SatlabGPSDriver
{
public:
    explicit SatlabSL800GPSDriver(const DoDynObjectInfo& info);
    ~SatlabSL800GPSDriver() override;
};

class SatlabSL900GPSDriver : public SatlabGPSDriver
{
public:
    explicit SatlabSL900GPSDriver(const DoDynObjectInfo& info);
    ~SatlabSL900GPSDriver() override;
};

class SatlabSL700GPSDriver : public SatlabSL900GPSDriver
{
public:
    explicit SatlabSL700GPSDriver(const DoDynObjectInfo& info);
    ~SatlabSL700GPSDriver() override;
};

class HiTargetiRTK5Driver : public SatlabGPSDriver
{
public:
    explicit HiTargetiRTK5Driver(const DoDynObjectInfo& info);
    ~HiTargetiRTK5Driver() override;
    ErrorID StartStream(MessageType type, StatusReport* report) override;
    ErrorID KickstartDriver(StatusReport* report) override;
};
} // namespace SatlabGPS
