#pragma once

// The four entry operations of the program's unit-aware fields. Each evaluates the typed text as a
// small expression in the field's unit (point references, degree-minute-second notation, bearings,
// unit suffixes, feet and inches, stations, "+", "-", "*" and "/") and returns the value in the
// program's internal unit: radians for angles and slopes, a number in the field's distance unit for
// distances. An empty text gives the unset value without an error; a failure shows one message
// through the field's reporter (unless silent), selects the offending part, sets the error flags
// and gives the unset value 9999999999.0.

#include "core/entry/PointReferences.h"

#include <basekit/String.h>

constexpr double kEntryUnsetValue = 9999999999.0;

// What value entry needs of a unit-aware field: its error reporter.
class EntryErrorReporter
{
public:
    virtual ~EntryErrorReporter() = default;
    // Selection end -1 selects the whole text.
    virtual void ReportEntryError(int reporterCode, void* reporterArgument, const String& message,
                                  const String& caption, int selectionStart, int selectionEnd) = 0;
};

double ParseAngleEntry(void* reporterArgument, EntryErrorReporter* field, const String& text, int* errorFlag,
                       bool bearing, PointLookup* primary, PointLookup* secondary, int distanceUnit,
                       int isNorthAzi, int unitCode, int azimuthReference, bool silent, int reporterCode,
                       int* quadrantHint, int latLongType, int* hemisphereOut, int hemisphereIn,
                       int* secondErrorFlag);
double ParseVerticalAngleEntry(void* reporterArgument, EntryErrorReporter* field, const String& text,
                               int* errorFlag, PointLookup* primary, PointLookup* secondary, int distanceUnit,
                               int unitCode, int zenith, bool silent, int reporterCode, int* secondErrorFlag);
double ParseSlopeEntry(void* reporterArgument, EntryErrorReporter* field, const String& text, int* errorFlag,
                       int slopeType, bool silent, int reporterCode, int distanceUnit, int unitCode,
                       PointLookup* primary, PointLookup* secondary, int* secondErrorFlag);
double ParseDistanceEntry(void* reporterArgument, EntryErrorReporter* field, const String& text,
                          int* errorFlag, int distanceType, bool silent, int distanceReferenceMode,
                          int reporterCode, bool station, PointLookup* primary, PointLookup* secondary,
                          int distanceUnit, int unitCode, int* secondErrorFlag, int stationType);

// The same readings with every text rewritten stage by stage (point references, packing, bearing
// and angle terms, unit terms, products and quotients, the signed sum). The operations above give
// exactly their results and errors, reading the common shapes of typed values in one pass instead.
double ParseAngleEntryStaged(void* reporterArgument, EntryErrorReporter* field, const String& text,
                             int* errorFlag, bool bearing, PointLookup* primary, PointLookup* secondary,
                             int distanceUnit, int isNorthAzi, int unitCode, int azimuthReference,
                             bool silent, int reporterCode, int* quadrantHint, int latLongType,
                             int* hemisphereOut, int hemisphereIn, int* secondErrorFlag);
double ParseDistanceEntryStaged(void* reporterArgument, EntryErrorReporter* field, const String& text,
                                int* errorFlag, int distanceType, bool silent, int distanceReferenceMode,
                                int reporterCode, bool station, PointLookup* primary, PointLookup* secondary,
                                int distanceUnit, int unitCode, int* secondErrorFlag, int stationType);
