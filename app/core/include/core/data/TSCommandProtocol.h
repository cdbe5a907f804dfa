#pragma once
// Small services of the total-station side of the hub: angles between packed
// degrees-minutes-seconds and the job's angle units, the value of a GSI data
// word (the Geo Serial Interface word format: the unit digit at index 5, the
// signed value from index 6), and the text command protocol of the remote
// control routines: the command, its three-digit decimal XOR checksum and ETX,
// answered by ACK (6) or NAK (21).

class TSDriverController;

// Angle units: 0 packed DMS (dd.mmss), 1 gons, 2 seconds of arc, 3 radians,
// 4 decimal degrees, any other value mils.
double PackedDMSToUnitAngle(double angle, int unit);
double UnitAngleToPackedDMS(double angle, int unit);
double ConvertAngleUnits(double angle, int fromUnit, int toUnit);

// The word's value: lengths in the job's distance unit (unitKind as the job's
// "is_metric"), angles packed DMS. With tenfold, values in unit '1' are ten
// times larger. 0 for a word shorter than seven characters.
double DecodeGSIWordValue(const char* word, bool tenfold, int unitKind);

// The XOR of all characters; 0 for an empty text.
int XorChecksum(const char* text);
// The frame sent for a command: the text, its checksum ("%03d") and ETX.
void BuildChecksummedFrame(const char* text, char* frame, unsigned size);
// Clears what the instrument sent before and sends the frame; SendLine's
// result.
int SendChecksummedCommand(const char* text, TSDriverController& controller);
// 1 ACK, -1 NAK, -2 the instrument did not answer in time, 0 nothing usable
// within the reads. Mode 1 does not wait: 1 at once.
int WaitForAckOrNak(TSDriverController& controller, int mode, int reads);
// The answer of the last try; 0 for a text longer than 100 characters.
int SendCommandWithRetries(const char* text, TSDriverController& controller, int tries, int mode);

// Whether the total-station controller takes the laser pointer and the
// auto-focus commands.
bool AcceptsLaserPointer();
bool AcceptsAutoFocus();
