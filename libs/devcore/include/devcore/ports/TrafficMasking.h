// Masking of secrets in instrument and network traffic before it reaches the
// debug log or a port traffic log.
#pragma once

#include <string>
#include <string_view>

// A copy of traffic in which the values of credentials are replaced by "****":
// HTTP "Authorization:" header values (any case), the user and password fields
// of "$GPUID," sentences, and the values of the modem commands that carry a
// SIM PIN, PUK or password ("AT+CPIN=", "AT+CPWD=", "AT+CLCK=", any case) and
// of the long-range Bluetooth module commands that carry a device PIN
// ("AT+BTKEY=", "AT+PSWD=", "SET BT AUTH * ", any case).
// Everything else is copied unchanged, binary bytes included.
std::string MaskTrafficSecrets(std::string_view traffic);
