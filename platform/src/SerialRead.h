// The read of a serial line under the time-out rules of SerialTimeouts, shared
// by the debug log's serial port and the instrument serial device.
#pragma once

#include <cstddef>
#include <platform/SerialPort.h>

// Reads up to length bytes from the open descriptor fd, as the time-outs say:
// at once, within a total time, or until a gap between bytes. received (when
// given) follows the bytes read so far. Returns 0 when the read ended normally
// (all bytes, a time-out, or a hang-up after some bytes) and the system error
// number otherwise.
int ReadWithTimeouts(int fd, void* data, size_t length, const SerialTimeouts& t, size_t* received);
