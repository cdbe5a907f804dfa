#pragma once
// Small records the main frame keeps for the map screen and the stakeout
// options: the five cut-sheet format lists with their files, and the
// five-digit flag numbers of the storing and stakeout options.
#include <array>
#include <string>
#include <vector>

// One field of a cut-sheet format: shown or not, its name and its text.
struct CutSheetFormatField
{
    int on = 0;
    std::string name;
    std::string text;
};
using CutSheetFormatList = std::vector<CutSheetFormatField>;

// Cut-sheet kinds 0 to 4 (points, centre lines, slopes, grids, stations);
// any other kind means kind 2.
int NormalizeCutSheetKind(int kind);
// The kind's file in the data folder ("cutptfm.stg", ...).
std::string CutSheetFormatFileName(const std::string& dataFolder, int kind);
// The file's text: "name,text,1" (or 0) a line, fields with an empty name or
// text left out. A separator or line break inside a name or text becomes a
// space, so a field can never split into more fields or lines.
std::string FormatCutSheetFormatList(const CutSheetFormatList& list);
// Replaces the kind's file whole; false when the list is empty or the file
// cannot be written (the old file then stays).
bool WriteCutSheetFormatFile(const std::string& path, const CutSheetFormatList& list);
CutSheetFormatList CopyCutSheetFormatList(const CutSheetFormatList& list, int count);

// Five on/off digits of a number ("%05ld", position 0 leftmost).
bool GetDigitFlag(int position, long number);
long SetDigitFlag(int position, bool on, long number);
bool CheckDigitFlagCombination(int type, long number);

// The line a·x + b·y + c = 0 through two points.
struct LineCoefficients
{
    double a = 0, b = 0, c = 0;
};
LineCoefficients LineThroughPoints(double x1, double y1, double x2, double y2);
