// PseudoTerminalPairs: two serial ports joined back to back inside this
// machine, the virtual serial port pairs of the hand-held. Whatever a program
// writes to one port arrives as input on the other.
//
// A pair is two pseudo-terminals whose master sides a relay thread joins;
// the slave sides are the two ports, registered under the pair's port names
// ("COM97") with SerialPort::MapPortName, so they open like any serial port.
// Line settings are the opener's own and do not slow the relay down. Bytes
// that the far end does not read are kept in its input queue until that is
// full; then, as on a serial line without a reader, further bytes are lost.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Whether this machine can make pseudo-terminals at all.
bool PseudoTerminalPairsAvailable();

// Creates a pair of the two port names (neither may be in a pair already,
// nor the two equal). False when it cannot be made.
bool CreatePseudoTerminalPair(const std::string& first, const std::string& second);
// Deletes the pair that holds the port; false when there is none.
bool DeletePseudoTerminalPair(const std::string& name);
// Deletes every pair; true.
bool DeleteAllPseudoTerminalPairs();

// The ports of the existing pairs with their device paths, in order of
// creation (first port, then second, of each pair).
std::vector<std::pair<std::string, std::string>> ListPseudoTerminalPairPorts();
