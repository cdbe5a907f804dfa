#pragma once
// Cellular network-provider presets: the access point name (APN), user name,
// password, dial string, SIM PIN, SIM PUK and CSD mode with which a modem
// reaches a packet data network.
//
// Three kinds of preset:
// - built-in carriers (2 to 512): their defaults live in the carrier presets
//   file "NetworkProviders.txt" of the driver configuration folder, written
//   with the shipped defaults when it does not exist yet;
// - "User" (1): the file "User.apn", which always holds the last preset
//   written;
// - custom presets (1024 and above): a file named by the preset's APN text
//   followed by ".apn". An APN that holds a path separator or ".." names no
//   file.
// A preset file holds the seven parts one per line in the order above, the
// CSD mode by its settings-file name. Passwords, PINs and PUKs are stored
// sealed (SecretStore of the platform layer) and never logged; plain-text
// lines of older files are still read.

#include <basekit/String.h>
#include <basekit/StringList.h>
#include <cstdint>
#include <devcore/drivers/CSDMode.h>

enum NetworkProvider : int32_t
{
    NETWORK_PROVIDER_USER = 1,
    NETWORK_PROVIDER_CINGULAR = 2,
    NETWORK_PROVIDER_T_MOBILE = 4,
    NETWORK_PROVIDER_MOVISTAR = 8,
    NETWORK_PROVIDER_TELSTRA = 16,
    NETWORK_PROVIDER_ROGERS = 32,
    NETWORK_PROVIDER_ATT_I2GOLD = 64,
    NETWORK_PROVIDER_ATT = 128,
    NETWORK_PROVIDER_ATT_BROADBAND = 256,
    NETWORK_PROVIDER_VERIZON = 512,
    // This and every higher value: a custom preset, named by its APN.
    NETWORK_PROVIDER_CUSTOM = 1024
};

// Sizes of the caller's buffers, terminator included.
constexpr unsigned int NETWORK_APN_SIZE = 64;
constexpr unsigned int NETWORK_USER_SIZE = 64;
constexpr unsigned int NETWORK_PASSWORD_SIZE = 64;
constexpr unsigned int NETWORK_DIAL_SIZE = 32;
constexpr unsigned int NETWORK_PIN_SIZE = 10;
constexpr unsigned int NETWORK_PUK_SIZE = 10;

// The file of the carriers' presets in the configuration folder.
constexpr const char* NETWORK_PROVIDERS_FILE = "NetworkProviders.txt";

// Fills the buffers (sizes above; every output terminated and cut to fit)
// with the provider's preset; for a custom provider apn names the preset on
// entry. All parts are empty and mode unchanged when nothing is found
// (false). A CSD line that names no mode leaves mode unchanged.
bool GetNetworkProviderSettings(NetworkProvider provider, char* apn, char* user, char* password, char* dial,
                                char* pin, char* puk, CSDMode& mode);

// Writes the preset to "User.apn" and, for the User provider and custom
// providers, also to the APN's own preset file. False when apn is empty
// (nothing written) or a file cannot be written.
bool SetNetworkProviderSettings(NetworkProvider provider, const char* apn, const char* user,
                                const char* password, const char* dial, const char* pin, const char* puk,
                                CSDMode mode);

// The carrier whose preset APN a modem's APN contains (checked in the order
// Cingular, T-Mobile, MoviStar, Telstra, Rogers, AT&T I2GOLD, AT&T Broadband;
// Cingular is recognised by the AT&T preset's APN), else Verizon for a dial
// string containing "#777", else User.
NetworkProvider GetNetworkProviderFromServerOrDial(const char* apn, const char* dial);

// The names, without extension, of the directory entries matching a path
// whose last part may hold the wildcards "*" and "?" (letter case ignored);
// false when none matched.
bool GetMatchingFiles(const String& pattern, StringList& names);
