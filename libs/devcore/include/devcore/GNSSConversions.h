#pragma once
// Small conversions between satellite numbers and satellite systems.
//
// Satellite numbers: 1 to 32 GPS; 33 to 99 GLONASS (GLONASS slots are
// numbered from 38); 120 to 160 SBAS; 193 to 200 QZSS; 100 to 119, 161 to 192
// and 201 to 235 BeiDou.

#include <basekit/SatType.h>

// The satellite system of a satellite number; SatNone (logged) for a number
// that belongs to no system.
SatType SatTypeFromPRN(int number);
