#pragma once
// Creates every instrument driver the program runs from a make code and a
// model index. The model table says which protocol and driver class a model
// uses; the classes themselves are constructed through creators that each
// driver library registers when it is linked in. A model whose driver library
// is not part of the build has no creator and gives no driver, exactly as a
// model without a driver does.

#include <basekit/String.h>
#include <cstdint>
#include <devcore/drivers/DoDynObjectInfo.h>
#include <devcore/drivers/IPositionDriver.h>
#include <devcore/protocols/IProtocol.h>

// Makes a protocol object from its constructor argument (a name, a number or
// nothing, as the model table gives it as text).
using ProtocolCreator = IProtocol* (*)(const String& argument);
// Makes a driver; protocol is null for drivers that take the creation record
// only. The driver owns the protocol from then on.
using DriverCreator = IPositionDriver* (*)(const DoDynObjectInfo& info, IProtocol* protocol);

// Registration by class name as the model table names it. A later
// registration of a name replaces the earlier one; false for an empty name or
// a null creator.
bool RegisterProtocolClass(const char* name, ProtocolCreator creator);
bool RegisterDriverClass(const char* name, DriverCreator creator);
bool IsDriverClassRegistered(const char* name);

// A new driver for the make and model, idle (no port, no thread), or null when
// the make or model has no driver, its class is not in this build, or an
// object cannot be made. The caller frees it with Release().
IPositionDriver* CreatePositionDriver(int32_t make, uint32_t model);

// The name of the hand-held's built-in GNSS module from the registry, empty
// when it is not recorded.
String GetJuniperBuiltInGPS();
// True when the built-in module is a u-blox one.
bool IsBuiltInGNSSUBlox();
