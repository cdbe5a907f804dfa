#pragma once
// Reading of the satellite sentences of NMEA 0183 (v2.3 to v4.11) into a
// satellite list: GSV (satellites in view: number, elevation, azimuth and
// signal-to-noise ratio, four satellites per sentence) and GSA (the
// satellites used in the solution and the dilution of precision).
//
// The satellite system of a sentence comes from its talker (GP GPS, GL
// GLONASS, GA Galileo, GB/BD BeiDou) or, in GSA, from the NMEA 4.10 system
// identifier; a mixed talker (GN) lets the satellite numbers decide. A
// satellite's signal-to-noise ratio goes into the first two signal entries
// of its record (signalToNoise[0] and [1]) and whether it is above 0 into
// the first two channel-status entries (1 or 0).
//
// Neither function takes a lock: the caller holds the lock of the list.

#include <basekit/VisibleSat.h>
#include <devcore/protocols/BinaryBuffer.h>

// Merges one zero-terminated GSV sentence ("$GPGSV,...*hh") into the list.
// Satellites with elevation and azimuth both 0 or a number of 0 or less are
// skipped. With applyMask each merged satellite's use becomes 4 below the
// elevation mask (radians), 1 when its ratio is above 0 and 0 otherwise;
// without it the use stays. With convertToPRN NMEA numbers become satellite
// numbers (PRNFromNMEASVID). True when the sentence is the last of its group;
// false also for a sentence without "*" (nothing merged).
bool ParseGSV(const unsigned char* sentence, VisibleSatList& list, double elevationMask, bool applyMask,
              bool convertToPRN);

// Reads one GSA sentence: with markUsed every satellite it names is found or
// added and marked used (1); stores PDOP, HDOP and VDOP in the list. With
// beidouAsType9 the NMEA system identifier 4 stands for SatType 9 instead of
// BeiDou. True when the three dilution values were read; false (dilution
// values unchanged) when the sentence ends before them.
bool ParseGSA(const BinaryBuffer& sentence, VisibleSatList& list, bool markUsed, bool convertToPRN,
              bool beidouAsType9);
