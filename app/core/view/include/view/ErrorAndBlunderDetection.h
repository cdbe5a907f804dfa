#pragma once
// The checks a reading passes before it is stored: a position at all, the
// solution the job requires, precisions, dilution of precision, figure of
// merit and pole tilt within the receiver's tolerances, a total-station shot
// with a distance that is not a repeat, and in hybrid mode the agreement of
// the two instruments. Each answers true when the reading may be stored and
// sets the result: 1 accepted, 0 refused, -2 cancelled or a hybrid mismatch,
// -8 refused by a hybrid solution check, -55 a point write failed during
// store by interval.
#include <basekit/String.h>

class CZyvantView;
class Data;

bool ErrorAndBlunderDetection(CZyvantView* view, bool gnss, int* result, char* note, int noteSize, Data* hub,
                              bool showMessages, bool automatic);
bool GPSErrorAndBlunderDetection(CZyvantView* view, int* result, char* note, int noteSize, Data* hub,
                                 String* message, bool showMessages, bool automatic, bool hybridSecondary);
bool TSErrorAndBlunderDetection(CZyvantView* view, int* result, char* note, int noteSize, Data* hub,
                                bool showMessages, bool automatic, bool hybridSecondary);
