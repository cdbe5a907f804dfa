#pragma once
// Small conversions shared by the GNSS drivers and screens: position rates
// and NMEA output rates to physical values, position-quality names, satellite
// numbers to satellite systems, and the direction in which a tilted pole
// leans.
//
// Satellite numbers: 1 to 32 GPS; 33 to 99 GLONASS (GLONASS slots are
// numbered from 38); 120 to 160 SBAS; 193 to 200 QZSS; 100 to 119, 161 to 192
// and 201 to 235 BeiDou. NMEA 0183 satellite identifiers (NMEA 0183 v3/v4,
// GSV and GSA sentences) put SBAS at 33 to 64 and GLONASS at 65 to 96; they
// are moved into the ranges above by PRNFromNMEASVID.

#include <basekit/SatType.h>
#include <basekit/String.h>
#include <cstdint>
#include <devcore/GPSOptionTexts.h>
#include <devcore/OptionTextStore.h>
#include <devcore/PositionQuality.h>

// The quality bits of a receiver's solution-quality options.
enum QualityOptions : int32_t
{
    QUALITY_OPTION_LOW = 1,
    QUALITY_OPTION_MEDIUM = 2,
    QUALITY_OPTION_MEDIUM_SW = 4,
    QUALITY_OPTION_HIGH = 8,
};

// 1, 2, 5, 10, 25 or 20 Hz; 1 for a value outside the enumeration.
int PosRateToHertz(PosRate rate);
// The rate of 2, 5, 10, 20 or 25 Hz; 1 Hz for every other value.
PosRate HertzToPosRate(int hertz);
// The interval between two sentences; 0 for "off" and "Immediate", 1.0 for a
// value outside the enumeration.
double NMEAOutputRateToSeconds(NMEAOutputRate rate);

// Low, Medium, Medium SW or High for the single quality bits; None otherwise.
PositionQuality PositionQualityBitsToEnum(QualityOptions bits);
// A fresh map of the six quality names ("None", "Low", "Medium", "Medium SW",
// "High", "PNT-I"); the display and settings names are the same.
OptionStringMap GetPositionQualityStringMap(bool ui);
// The quality's name; empty for a value outside the map.
String GetPositionQualityString(PositionQuality quality, bool ui);
String GetPositionQualityUIString(PositionQuality quality);
String GetPositionQualityINIString(PositionQuality quality);
// The quality whose name equals the text ignoring case; High when none does.
PositionQuality GetPositionQualityFromString(const String& text, bool ui);

// NMEA identifiers 33 to 64 (SBAS) become 120 to 151, 65 to 96 (GLONASS)
// become 38 to 69; every other number stays.
int PRNFromNMEASVID(int id);
// The satellite system of an NMEA satellite identifier.
SatType SatTypeFromNMEASVID(int id);
// The satellite system of a satellite number; SatNone (logged) for a number
// that belongs to no system.
SatType SatTypeFromPRN(int number);

// The direction, clockwise from north in [0, 2 pi), in which a pole of the
// given length leans when its tilt sensor reads the two tilt angles and the
// sensor faces the heading (all angles in radians). The tilts are resolved
// into the sensor's x (east) and y (north) offsets, rotated by the heading
// into north and east offsets, and the azimuth of that offset is returned.
double CalcOrientationFromHeading(double length, double xTilt, double yTilt, double heading);
