#pragma once
// The port factory, the one place where a port class name ("RS-232",
// "MS Bluetooth", "Socket Port", "Null Port" ...) becomes a port object, and
// the list of the machine's serial ports for the set-up screens.
//
// Serial ports are listed under their COM names ("COM1:"), each a name that
// opens the device it stands for; devices without a COM name of their own
// (USB adapters, USB receivers, Bluetooth serial links) are given the next
// free COM numbers for the life of the process. Friendly names are the
// system's own description of the device ("Bluetooth" for Bluetooth links).

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <devcore/PortSettings.h>
#include <devcore/ports/IPort.h>
#include <list>

// Creates the port that the settings' port class (or, without one, their
// category) names and hands it the settings; the port is not opened. No
// class at all gives 0 and no port; an unknown class gives 9 and no port. A
// failure of SetSettings is returned with the port created.
ErrorID CreatePortAndSetSettings(IPort*& port, const PortSettings& settings);

// The COM ports and their friendly names, in two parallel lists; COM1 to
// COM9 with empty friendly names when the machine lists none. Always 0.
ErrorID GetOSPorts(StringList& names, StringList& friendly_names);
// The COM ports whose friendly name contains name, ignoring case; 1 when the
// lists come out of different lengths.
ErrorID GetOSPortsByName(const String& name, StringList& ports);
// The numbers of the machine's COM ports, ascending (empty when it lists
// none). Always 0.
ErrorID GetOSPorts(std::list<int>& numbers);
