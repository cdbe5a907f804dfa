#pragma once

// The kinds of messages and message streams that drivers deliver. A driver's
// stream requests name one kind, or MSG_TYPE_ALL for every stream; each
// message carries its kind. The numbers are shared with every driver library,
// so a value never changes meaning; kinds not named here travel as their
// number.

#include <cstdint>

enum MessageType : int32_t
{
    MSG_TYPE_ALL = 1,                // only in stream requests, never carried by a message
    MSG_TYPE_POSITION = 2,           // a GNSS position or a total-station measurement
    MSG_TYPE_ANGLES = 3,             // a total-station measurement of angles only
    MSG_TYPE_SAT_INFO = 4,           // satellites in view
    MSG_TYPE_FORECAST = 6,           // almanac or ephemeris of a satellite
    MSG_TYPE_HEADING = 7,            // heading, pitch and roll
    MSG_TYPE_POSITION_ALTERNATE = 9, // a GNSS position of the alternate kind
    MSG_TYPE_PROJECTION = 28,        // a coordinate system received from a receiver
    MSG_TYPE_CALIBRATION = 35,       // a tilt sensor sample
};
