#pragma once
// The port of the simulated instruments: a "Null Port" under a direct
// connection, made on first need, so that the worker thread finds an open
// port without any hardware.

#include <devcore/drivers/PositionDriver.h>

class IPort;

// Offers only the null port, without baud rates.
void SetNullPortOptions(PositionDriver& driver);

// The driver's port. Without a protocol the driver gets a text protocol;
// without a port its connection (a new direct connection when it has none)
// gets a null port that it owns.
IPort* GetSimulatedPort(PositionDriver& driver);
