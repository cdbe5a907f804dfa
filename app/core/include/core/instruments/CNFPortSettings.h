#pragma once
// An instrument's communication port as an instrument configuration file
// (".cnf") holds it: eight plain keys instead of the port's whole settings
// record. A record of all zero bytes means that no port line was read.

#include <core/instruments/VariableList.h>
#include <cstdint>
#include <devcore/PortSettings.h>

struct CNFPortSettings
{
    int32_t comport = 0;
    int32_t baud_index = 0;
    int32_t parity_index = 0;
    int32_t stopbit_index = 0;
    int32_t charlen_index = 0;
    char bluetooth_address[64] = {};
    int32_t serialport_type = 0;
    int32_t connection_type = 0;

    // True when any field holds something other than zero.
    bool IsSet() const;
};

// A new list (the caller frees it) bound to the record's fields in file order.
VariableList* BuildCNFPortList(CNFPortSettings& settings);

CNFPortSettings PortSettingsToCNFPort(const PortSettings& settings);
// Starts from the port defaults, so what the file does not hold keeps them.
PortSettings CNFPortToPortSettings(const CNFPortSettings& cnf);
