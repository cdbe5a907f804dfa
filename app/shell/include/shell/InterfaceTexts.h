#pragma once
// Small shared functions for screens: texts by resource id, the program's
// Tahoma fonts, areas formatted for display and label clean-up.
#include <basekit/String.h>
#include <platform/GdiText.h>
#include <string>
#include <vector>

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
