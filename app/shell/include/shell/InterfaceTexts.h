#pragma once
// Small shared functions for screens: texts by resource id, the program's
// Tahoma fonts, areas formatted for display and label clean-up.
#include <basekit/PrecisionField.h>
#include <basekit/String.h>
#include <platform/GdiText.h>
#include <string>
#include <vector>

class CWnd;
class CFixedStatic;
class Job;

// The large layout's text; screens here are always large.
void LoadStringForScreen(String& out, unsigned largeId, unsigned smallId);
void SelectTextForScreen(String& out, const char* largeText, const char* smallText);
void LoadTextOrEmpty(String& out, unsigned id);
// A font of face Tahoma, height and width scaled to the display; nothing
// when *font already holds one or the height is 0 or less.
void CreateTahomaFont(int height, int width, int weight, HFONT* font, int heightOverride);
// "n|rest": n (0 to 14) with text keeping rest; -1 when there is no such number.
int SplitIndexPrefix(String& text);
// Area unit codes 1 US square feet, 2 square feet, 3 square yards, 4 square
// metres, 5 acres, 6 hectares, 7 square miles; shownUnit 0 keeps the stored unit.
void FormatAreaWithUnit(String& out, double area, int decimals, int storedUnit, int shownUnit, bool withLabel,
                        bool secondLabelSet);
double AreaUnitSquareMetres(int unit);
// The decimals a station rounded to this step is shown with.
int StationDecimalsOfStep(double step, int distanceUnitSetting);
// Label cleanup: cut at "_" or turn "_" into blanks, capitalise, add ":".
void FormatLabelText(unsigned id, String& text, bool capitalise, bool colon, bool underscoreToBlank,
                     bool cutAtUnderscore);
// One entry per id from first to end - 1: the text without a trailing ":" and ",".
std::vector<std::string> BuildTextList(unsigned firstId, unsigned endId);

// The large layout's format text applied to the two texts.
void FormatForScreen(String& out, unsigned largeFormatId, unsigned smallFormatId, const String& first,
                     const String& second);
// The format text applied to the text of textId (empty for 0).
void FormatWithText(String& out, unsigned formatId, int unused, unsigned textId);
// Shows the unit suffix of a value field in a label right of it: an existing
// label is re-texted and widened, otherwise a new one (id = field id + 10000)
// is made and added to labels. widths, when given, keeps the field widths the
// labels were placed for.
void AddUnitLabel(UINT fieldId, units kind, CWnd* dialog, std::vector<CFixedStatic*>* labels, bool comboOnly,
                  CFixedStatic* existing, int unused, std::vector<int>* widths = nullptr, int index = -1);
// The value rounded to the step (unless keepExact) and shown as a station
// with as many decimals as the step has.
void FormatStationRounded(bool keepExact, char* narrow, double step, double value, int stationFormat,
                          int displayUnit, bool keepZeros, bool unitLabel, String& out);
// A distance followed by a marker: 1 "...", 2 "___", 3 ">>>", others "!!!".
// narrow, when given, holds 99 bytes.
void FormatDistanceMarked(int markerKind, String& out, double distance, int precision, int displayUnit,
                          bool keepZeros, bool unitLabel, char* narrow);
// The format id's text applied to the value text, cut before its first ":".
void FormatLabelValue(String& out, const String& value, unsigned formatId);
// The precision statistic kind of the current GNSS reading; 0 without a hub.
int CurrentPrecisionKind();
// The horizontal and vertical precision labels of the current statistic kind.
void LoadPrecisionLabel(String& out, bool vertical);
// The names of the horizontal and vertical statistic of the current kind.
void GetHErrorLabel(String& out);
void GetZErrorLabel(String& out);
// Label and value texts of a GNSS precision pair (lengths in metres).
void FormatPrecisionPair(double horizontal, double vertical, String& horizontalText, String& verticalText,
                         const Job* job, bool, bool);
// Both precision labels without their ":" (upper-cased on request) formatted
// with the format id's text, value and integer into 8-bit buffers.
void FormatPrecisionPairNarrow(unsigned formatId, double horizontal, int horizontalCount, double vertical,
                               int verticalCount, char* horizontalOut, std::size_t horizontalSize,
                               char* verticalOut, std::size_t verticalSize, bool upperCase);
