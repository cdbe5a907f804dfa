#pragma once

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

// The process-wide screen metrics, a standard 96-dots-per-inch screen until the device says
// otherwise.
class DisplayMetrics
{
public:
    DisplayMetrics();
    static DisplayMetrics& Instance();

    int32_t GetLogPixelsX() const { return logPixelsX_; }
    int32_t GetLogPixelsY() const { return logPixelsY_; }
    int32_t GetScreenMode() const { return screenMode_; }
    int32_t GetOptionFlag() const { return optionFlag_; }
    int32_t SizeMultiplier() const { return sizeMultiplier_; }
    // n logical pixels at 96 dpi on this screen, rounded to the nearest pixel, sign kept.
    int32_t ScaleX(int32_t n) const;
    int32_t ScaleY(int32_t n) const;
    int32_t ScaleXWithMultiplier(int32_t n) const { return sizeMultiplier_ * ScaleX(n); }

private:
    int32_t sizeMultiplier_ = 1;
    int32_t words_[6] = {};
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    int32_t logPixelsX_ = 96;
    int32_t logPixelsY_ = 96;
    int32_t screenMode_ = 1;
    int32_t optionFlag_ = 0;
    int32_t last_ = -1;
};
