#pragma once

// Helpers of the program's unit-aware value fields (precision fields): the field kind chosen from a
// job setting, lengths between the job's main unit (US survey feet, international feet, metres)
// and the display units of a field (inches, centimetres, kilometres, statute and nautical miles,
// millimetres, yards, decimetres, Gunter's chains and links, feet-inches-fractions), distances,
// angles and slopes as text with their unit marks, rounding and zero trimming of value texts,
// packed dd.mmss input, localised hemisphere letters and locale separator keys.
//
// Length factors follow the published definitions: US survey foot 1200/3937 m, international foot
// 0.3048 m, statute mile 5280 ft, nautical mile 1852 m, chain 66 ft, link 0.66 ft (7.92 in).
// Functions run on the user-interface thread and keep no state of their own.

#include <basekit/String.h>
#include <cstdint>

typedef struct HWND__* HWND;

// The value kind of a precision field.
enum enTypePrecisionEdit : int32_t
{
    TPE_AZIMUTH_NORTH = 10,
    TPE_AZIMUTH_SOUTH = 11,
    TPE_BEARING = 12,
    TPE_AZIMUTH_WEST = 13,
    TPE_AZIMUTH_EAST = 14,
    TPE_ZENITH_ANGLE = 21,
    TPE_VERTICAL_ANGLE = 22,
    TPE_DIST_USFEET = 30,
    TPE_DIST_INTLFEET = 31,
    TPE_DIST_METRES = 32,
    TPE_SLOPE_RATIO = 40,
    TPE_SLOPE_PERCENT = 41,
    TPE_SLOPE_ANGLE = 42,
    TPE_STATION_0 = 50,
    TPE_STATION_1 = 51,
    TPE_STATION_2 = 52,
};

// Unit mark kinds of GetStringSuffixUnits (0..13 user-interface texts, 28 the degree sign,
// 29 "%", 30 none).
enum units : int32_t
{
};

// Field kinds from job settings.
enTypePrecisionEdit SetDistanceTypeSpecialControl(int unit);
enTypePrecisionEdit SetStationTypeSpecialControl(int option);
enTypePrecisionEdit SetSlopeTypeSpecialControl(int option);
enTypePrecisionEdit SetVerticalAngleTypeSpecialControl(int option);
enTypePrecisionEdit SetHorizontalAngleTypeSpecialControl(int option);
// Display unit of a line-width field: 4 (centimetres) for metres, else 3 (inches).
int SetDistanceDisplayTypeSpecialControlWidth(int unit);
// code when it is 1..9 or 12..14, otherwise 0.
int SetDisplayUnitHelperOpt(int code);
int IsAngleHorizontalTypeGeneric(enTypePrecisionEdit kind);
int GetAngleHorizontalTypeGeneric(enTypePrecisionEdit kind);

// Lengths between the main unit of main_type (30, 31, 32) and a display code; other main types
// and codes leave the value unchanged.
double BasicUnitConversion(int main_type, int code, double value);
double BasicUnitConversionToMainUnit(int main_type, int code, double value);
double FromPlineWidth(int unit, double width);
double ToPlineWidth(int unit, double width);
// Main-unit codes 0 US survey feet, 1 metres, 2 international feet.
double ConvertValueFromMainUnits(double value, int from_unit, int to_unit);
double ProcessSavedXYZPoint(double value, int unit, int, int saved_unit, int valid);
void ProcessReSavedXYZPoint(double& value, int unit, int, int saved_unit, int valid);

// A length as text in display code `code` (2: feet, inches and 1/2^decimals of an inch).
// *negative_zero (when given) is set to 1 when a negative value shows as zero; values above
// *exponent_above (when given) are written in exponent notation.
void ConvertDst(int decimals, double value, int main_type, String& out, int code,
                int* negative_zero = nullptr, double* exponent_above = nullptr);
// An angle as text: style 0 degrees-minutes-seconds, 1 grads, 2 arc-seconds, 3 radians,
// 4 decimal degrees, 5 mils.
void Rad2DDMMSS(int decimals, double radians, String& out, int style);
// A slope as text: style ')' percent, '(' ratio n:1, anything else the angle in angle_style.
void ConvertSlp(int decimals, double angle, String& out, int style, int angle_style, int bare);
// out = text, without the minus sign of a value that shows as zero.
void EliminateWrongDistanceStringOutput(char* text, int mode, String& out);
// value rounded to `decimals` places (1..8, 9..12 unless extended), at most six decimals kept
// unless extended with 7 or 8.
double GetRoundDseconds(int decimals, double value, int extended);
// Writes value with `decimals` places into out; 0 (and an empty out) when it does not fit `size`.
int PreciseRoundValue(double value, int decimals, char* out, unsigned size);
// Removes trailing zeros of the decimal part, keeping unit suffixes and marks; mode 1 for bearings
// ending in E or W. Returns 1 when the text changed.
int TrimZerosAngleStringOk(String& text, int mode);
// Zeros before the first significant digit of a value text with a decimal point.
int CountZerosFromValueString(const String& text);
void GetStringSuffixUnits(String& out, units kind);
void AddUnitsToDistAndStaAsLabels(String& label, int unit, int code, int fallback, int forced_unit,
                                  int forced_code);

// Packed dd.mmss (or grads when `grads` is set) to radians.
double Ddmmss_Grad2Rad(double value, int grads);
// Puts E, W, N or S in place of the language's hemisphere letter at the end or start of text.
void RepairLLStringForTranslationsCases(String& text);

// How the helpers reach a field's edit box. The user-interface layer installs it at start-up;
// without it ProcessDecThoCharacters handles nothing.
struct EditBoxAccess
{
    bool (*GetSelection)(HWND edit, unsigned& start, unsigned& end);
    bool (*SetText)(HWND edit, const String& text);
    bool (*SetSelection)(HWND edit, unsigned start, unsigned end);
};
void SetEditBoxAccess(const EditBoxAccess* access);

// A typed locale decimal or thousands character replaced by "." or "," at the selection of the
// edit box whose current text is `text` (updated to the new text). Returns 1 when handled.
int ProcessDecThoCharacters(HWND edit, String& text, unsigned typed, const String& decimal_char,
                            const String& thousands_char, int enabled);
