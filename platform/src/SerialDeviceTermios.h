// Terminal attributes through the kernel's termios2 interface, which also
// carries rates that are not in the standard list. Kept apart from
// <termios.h>, whose declarations clash with the kernel's; every attribute
// write of SerialDevice goes through here, so the C library never sees a
// line that runs at such a rate.
#pragma once

#include <platform/SerialDevice.h>

// Binary mode (bytes pass unchanged, nulls included), receiver on, modem
// status ignored, reads of at least one byte; the rest is left as it is.
bool MakeLineRaw(int fd);
// Raw mode plus the line settings of block. False with errno set.
bool WriteLineSettings(int fd, const SerialControlBlock& block);
// Fills the line fields of block (rate, byte size, parity, stop bits, parity
// check, handshakes); the modem line controls are left to the caller.
bool ReadLineSettings(int fd, SerialControlBlock& block);
