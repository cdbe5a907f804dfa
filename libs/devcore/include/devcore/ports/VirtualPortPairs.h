#pragma once
// Virtual serial port pairs: two COM ports joined back to back, so that what
// one program writes to one port arrives as input on the other. The NMEA
// output of the data collector reaches other programs through the pair whose
// first port is COM97.
//
// The pairs are made by a virtual serial port driver through its control
// library ("VSPDCTL.DLL" in a folder the caller names, with the entry points
// CreatePair, DeletePair and DeleteAll, each answering 1 on success). On this
// system the driver is the platform's pseudo-terminal pairs; the folder
// names where a hand-held keeps its control library and is not needed here.
//
// Results: 370 when no driver is present, 371 when the driver lacks the entry
// point, 30 with "CreatePairFn Failed", "DeletePairFn Failed" or "DeleteAll
// Failed" when the driver refuses. Nothing is retried.

#include <basekit/Errors.h>
#include <basekit/String.h>

// The control library's entry points; a null entry is a missing one.
struct VirtualPortControl
{
    int (*CreatePair)(const char* first, const char* second) = nullptr;
    int (*DeletePair)(const char* name) = nullptr;
    int (*DeleteAll)() = nullptr;
};

// Finds the control library of a folder; null when there is none.
using VirtualPortControlLoader = const VirtualPortControl* (*)(const String& folder);
// Replaces how the control library is found (hand-helds whose driver is
// reached another way, and tests); null restores the pseudo-terminal driver.
// Returns the loader in use before.
VirtualPortControlLoader SetVirtualPortControlLoader(VirtualPortControlLoader loader);

// Creates the pair, then waits up to 500 ms for COM97 to show among the
// system's ports.
ErrorID CreateVirtualPortPair(const String& first, const String& second, const String& folder);
ErrorID DeleteVirtualPortPair(const String& name, const String& folder);
ErrorID DeleteAllPairs(const String& folder);
ErrorID DeleteVirtualPortPairForNMEALogging(const String& folder);
// Deletes an old COM97 pair (its result ignored), then creates COM97 with
// the partner.
ErrorID CreateVirtualPortPairForNMEALogging(const String& partner, const String& folder);
// Whether the port number is among the system's COM ports.
bool IsPortInUse(int port);
