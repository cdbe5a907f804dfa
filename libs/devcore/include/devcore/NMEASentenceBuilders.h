#pragma once
// Builders of NMEA 0183 output sentences: positions passed on to a data
// logger or a second program, navigation sentences toward a waypoint, and
// satellite status. Each builder formats one sentence type (GSV and GSA one or
// more sentences) into the caller's buffer, ending every sentence with "*",
// the two upper-case hexadecimal digits of the NMEA 0183 XOR checksum, CR and
// LF. They keep no state and allocate nothing.
//
// Inputs: angles in radians, speeds in km/h (written in knots, and in km/h
// where the sentence has such a field), cross-track errors and distances in
// metres (written in nautical miles, or in kilometres where the sentence asks
// for them), times as KorvaneTime (written as UTC). Latitudes and longitudes
// are written as ddmm.mmmmmmmm and dddmm.mmmmmmmm (one decimal more in the
// extended GGA); with this survey precision GGA, RMC, RMB and BWC sentences run
// longer than the 82 characters that NMEA 0183 sets for general equipment.
//
// Every builder returns 0, or 235 (recorded on the error stack) when the
// buffer is shorter than the builder's minimum or too short for the sentence;
// the buffer then holds no sentence. GGA, extended GGA and GLL replace length
// with the length of the sentence.

#include <basekit/Errors.h>
#include <basekit/KorvaneTime.h>
#include <basekit/VisibleSat.h>
#include <devcore/GPSOptionTexts.h>

ErrorID CreateGGAMessage(const KorvaneTime& time, double latitude, double longitude, double height,
                         double hdop, int satellitesUsed, GPSSolutionType solution, double correctionAge,
                         double separation, int referenceStationId, char talker, char* buffer, int& length);
ErrorID CreateExtendedGGAMessage(const KorvaneTime& time, double latitude, double longitude, double height,
                                 double hdop, int satellitesUsed, GPSSolutionType solution,
                                 double correctionAge, double separation, int referenceStationId, char talker,
                                 char* buffer, int& length);
ErrorID CreateGLLMessage(const KorvaneTime& time, double latitude, double longitude, GPSSolutionType solution,
                         char talker, char* buffer, int& length);
// LLQ, or LLK when llk is true: local grid coordinates.
ErrorID CreateLLQMessage(bool llk, const KorvaneTime& time, double easting, double northing, double height,
                         int satellites, GPSSolutionType solution, double positionQuality, char* buffer,
                         int length);
ErrorID CreateVTGMessage(double course, double magneticVariation, double speed, GPSSolutionType solution,
                         char talker, char* buffer, int length);
ErrorID CreateRMCMessage(const KorvaneTime& time, double latitude, double longitude, double speed,
                         double course, double magneticVariation, GPSSolutionType solution, char talker,
                         char* buffer, int length);
// Date and time with the local zone of the device.
ErrorID CreateZDAMessage(const KorvaneTime& time, char talker, char* buffer, int length);
ErrorID CreateAPAMessage(const char* waypointId, double crossTrackError, double bearing, char* buffer,
                         int length);
ErrorID CreateAPBMessage(const char* waypointId, double crossTrackError, double bearingOriginToDestination,
                         double bearingPresentToDestination, GPSSolutionType solution, char* buffer,
                         int length);
// A waypoint at latitude and longitude both exactly 0 gives the sentence with
// the time only.
ErrorID CreateBWCMessage(const KorvaneTime& time, const char* waypointId, double waypointLatitude,
                         double waypointLongitude, double bearing, double magneticVariation, double distance,
                         GPSSolutionType solution, char* buffer, int length);
// "P90" for PZ-90.02, "W84" for everything else.
ErrorID CreateDTMMessage(SourceDatumType datum, char* buffer, int length);
ErrorID CreateRMAMessage(double latitude, double longitude, double speed, double course,
                         double magneticVariation, GPSSolutionType solution, char* buffer, int length);
ErrorID CreateRMBMessage(const char* destinationId, double destinationLatitude, double destinationLongitude,
                         double crossTrackError, double closingSpeed, double bearingToDestination,
                         double rangeToDestination, GPSSolutionType solution, char* buffer, int length);
ErrorID CreateRTEMessage(const char* waypointId, char* buffer, int length);
ErrorID CreateSTNMessage(int talkerNumber, char* buffer, int length);
ErrorID CreateWCVMessage(const char* waypointId, double closingSpeed, GPSSolutionType solution, char* buffer,
                         int length);
ErrorID CreateWNCMessage(const char* waypointId, double distance, char* buffer, int length);
ErrorID CreateWPLMessage(const char* waypointId, double latitude, double longitude, char* buffer, int length);
ErrorID CreateXTEMessage(double crossTrackError, GPSSolutionType solution, char* buffer, int length);
ErrorID CreateZTGMessage(const char* waypointId, const KorvaneTime& time, unsigned long secondsToGo,
                         char* buffer, int length);

// Satellites in view: the GPS sentences (talker GP), then the GLONASS
// sentences (talker GL), four satellites to a sentence. Satellites without a
// valid number are not listed and not counted. When a system's sentences do
// not all fit, the last ones are left off and the totals announced are those
// of the sentences written; 235 when fewer than 256 bytes are left for the
// GLONASS sentences (the GPS sentences then stay).
ErrorID CreateGSVMessage(const VisibleSatList& satellites, char* buffer, int length);
// Satellites used in the solution, twelve to a sentence, with the list's
// dilutions of precision. The fix is 1 without a fix, else 2 when a
// two-dimensional fix is allowed and the two heights agree within 0.01, else 3.
ErrorID CreateGSAMessage(bool fix, bool twoDimensionalAllowed, double firstHeight, double secondHeight,
                         const VisibleSatList& satellites, char* buffer, int length);

// Appends the XOR checksum of the bytes between "$" and "*" as "%.2X" and CR
// LF to a sentence that begins with "$" and ends with "*"; the buffer must
// have room for four more bytes and the terminating zero. Anything else is
// left unchanged and gives false.
bool AppendNMEAChecksumCRLF(char* sentence);

// The second letter of the talker for the satellites used: 'N' when any is of
// a system other than GPS and GLONASS or when both are used, 'L' for GLONASS
// only, 'P' otherwise (an empty list included).
char VisibleSatListToTalkerID(const VisibleSatList& satellites);
