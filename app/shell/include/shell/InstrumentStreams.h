#pragma once
// Which message streams each instrument controller runs. Screens ask for a
// stream kind (what they want to show); the kinds map to driver message
// types, and a switch stops what is no longer wanted and starts the new
// stream with its callback, interval and restart time.
//
// Kinds: 0 none; 1, 2, 4 positions; 3 satellite information; 5 positions on
// a GNSS receiver and angles on a total station; 6 message type 11.

#include <basekit/Errors.h>
#include <devcore/MessageType.h>

class PositionDriverController;

// The current stream kind of each controller; the main view owns it while it
// exists, and without it the functions below give their fallback values.
struct DriverStreamState
{
    int ts_kind = 0;
    int gps_kind = 0;
};
void SetDriverStreamState(DriverStreamState* state);
DriverStreamState* GetDriverStreamState();

// The driver message type a kind needs on a controller (0 for none).
MessageType StreamKindMessageType(int kind, bool gps);

void SwitchInstrumentStream(PositionDriverController* controller, int kind);
// The recorded kind; -1 without a main view.
int GetInstrumentStreamType(PositionDriverController* controller);
// 20 without a main view.
ErrorID StopAllStreams(PositionDriverController* controller);
ErrorID StopStreamAndPauseComms(PositionDriverController* controller);
ErrorID StreamSingleMessageType(PositionDriverController* controller, MessageType type,
                                MessageType* previousFirst = nullptr);
ErrorID StartSingleStream(PositionDriverController* controller, MessageType type);
// The first type the communicator streams; 0 when none or without a main view.
MessageType GetFirstActiveMessageType(PositionDriverController* controller);
bool StreamsTSAngles(PositionDriverController* controller);
bool StreamsContinuously(PositionDriverController* controller);
