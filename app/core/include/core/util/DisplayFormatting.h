#pragma once

#include <core/util/DisplayMetrics.h>

// Turning stored lengths, stations, slopes, plain numbers, directions and durations into the texts
// that screens, reports and files show, in the user's units. The unset value 9999999999.0 always
// shows as the empty text. 8-bit copies hold at most 99 characters.

#include <basekit/String.h>
#include <cstdint>

// The process-wide copies of the job's unit system ("is_metric": 0 US survey feet, 1 metres,
// 2 international feet) and station format ("sta_format"), kept up to date by the job's setters.
void SetDisplayUnitSystem(int isMetric);
int DisplayUnitSystem();
void SetDisplayStationFormat(int staFormat);
int DisplayStationFormat();

int FormatDistanceValue(String& out, double value, int precision, int displayUnit, bool keepZeros,
                        char* narrow, bool unitLabel, int* labelLength);
int FormatStationValue(String& out, double value, int precision, int stationFormat, int displayUnit,
                       bool keepZeros, char* narrow, bool unitLabel);
String FormatStationText(int precision, double value, int distanceType, String& out, int stationType,
                         int displayUnit);
void FormatSlopeValue(String& out, int slopeKind, double slopeRadians, int precision, int angleOption,
                      bool keepZeros, bool noSuffix, char* narrow);
void FormatPlainNumber(String& out, double value, int decimals, bool keepZeros, char* narrow,
                       const double* scientificThreshold);
// A direction as a clock position ("3:00" a quarter turn clockwise from the reference).
String FormatClockDirection(String& out, double direction, char* narrow, int referenceKind,
                            int entryAzimuthReference = 1);
void FormatDuration(String& out, long minutes, long seconds);
int FormatShortDistanceLabel(String& out, double length, double floor, bool coarse, bool blankTiny,
                             bool millimetres);
void FormatInchesOrCentimetres(String& out, double centimetres, int unitSystem);
void RoundStationValue(double& value, int stationFormat, int precision);
String FormatFixedDecimals(String& out, double value, int decimals);
void TrimTrailingZeros(char* text);

