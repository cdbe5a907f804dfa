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

// The same masking over a stream that arrives in pieces (a line reader takes
// one byte per receive): a secret whose command and value come in separate
// pieces is masked all the same. The masker keeps the tail of the current
// line between calls; one masker serves one direction of one port.
class TrafficSecretMasker
{
public:
    // The piece as it may be logged: secret values dropped, "****" (or the
    // mask of their kind) written once in their place.
    std::string Mask(std::string_view piece);

private:
    // The current line so far, lower case, its last few characters only.
    std::string m_line;
    // The secret being dropped (an index of the masking rules), -1 for none.
    int m_rule = -1;
};
