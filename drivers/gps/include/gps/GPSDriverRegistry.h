#pragma once
// The receiver drivers of the GPS library, by make and model, as the
// program's driver factory finds them. Each entry names the constructor of
// one model class; a dispatch-protocol driver makes its own protocol and
// takes none, a plain NMEA model takes the protocol its creator made (and
// then owns it). A created driver is destroyed through its Release.

#include <devcore/drivers/DoDynObjectInfo.h>
#include <string>
#include <vector>

class IPositionDriver;
class IProtocol;

typedef IPositionDriver* (*GPSDriverConstructor)(const DoDynObjectInfo& info, IProtocol* protocol);

struct GPSDriverRegistration
{
    std::string make;
    std::string model;
    GPSDriverConstructor create = nullptr;
    // Whether the constructor takes the creator's protocol.
    bool takes_protocol = false;
};

// Every model of the library, in a fixed order.
const std::vector<GPSDriverRegistration>& RegisteredGPSDrivers();
// The entry of make and model (compared case-blind), or null.
const GPSDriverRegistration* FindGPSDriver(const std::string& make, const std::string& model);
// Creates the driver of make and model; null when none is registered. A
// dispatch driver releases a protocol given to it, since it makes its own.
IPositionDriver* CreateGPSDriver(const std::string& make, const std::string& model,
                                 const DoDynObjectInfo& info, IProtocol* protocol);
