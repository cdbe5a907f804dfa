#pragma once
// Value types of the value fields and read-outs (enTypePrecisionEdit) and
// the formatters of angle-like values: azimuths in the job's orientation,
// quadrant bearings with their letters, zenith and vertical angles, and
// latitudes and longitudes with their hemisphere. 9999999999.0 means no
// value and shows as an empty text.
#include <basekit/PrecisionField.h>
#include <platform/framework/String.h>

// The value types beyond the lengths, slopes and stations that Basekit's
// precision fields name.
constexpr enTypePrecisionEdit TPE_INTEGER = static_cast<enTypePrecisionEdit>(60);
constexpr enTypePrecisionEdit TPE_NUMBER = static_cast<enTypePrecisionEdit>(61);
constexpr enTypePrecisionEdit TPE_LATITUDE = static_cast<enTypePrecisionEdit>(70);
constexpr enTypePrecisionEdit TPE_LONGITUDE = static_cast<enTypePrecisionEdit>(71);

constexpr double kNoValue = 9999999999.0;
constexpr double kMissingCoordinate = 98765432.1;

void FormatValueByType(CString* text, int type, double value, int decimals, int displayOption, int noTrim,
                       char* textOut, double* numberOut, int angleKind, int bearingAxisOption, int axisNames,
                       int referenceMark, int skipOrientation);
void FormatAngleText(CString* text, int type, double value, int decimals, int displayOption, int noTrim,
                     char* textOut, double* numberOut, int asSign, int* codeOut, int hemisphere);
void AngleToShownNumber(int type, double value, int decimals, double* number);

// The pair of angle-orientation switches the program registers at start-up
// (null: none).
void SetAngleOrientationSwitches(int* switches);
void ApplyAngleOrientation(double* angle);
void ApplyOrientationSign(double* value, int which);
