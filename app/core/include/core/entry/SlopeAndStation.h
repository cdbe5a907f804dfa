#pragma once

// Slope texts (percentages, ratios of horizontal to vertical, angles) read as the slope angle in
// radians, and station texts whose station plus signs (12+34.56, 1+234.56) are folded away before
// the text is evaluated as an expression.

#include <basekit/String.h>
#include <string>

// Field kinds: 40 a plain number is a ratio, 41 a percentage, 42 an angle in the field's unit.
// 0 read, 2 a "+" not in front, 3 a "-" not in front, 4 a bad ratio, 5 not a number, 6 an angle term
// that is not a number, 7 an angle out of range. Errors span the whole text.
int SlopeTextToAngle(String& text, int fieldKind, double& angle, int& errorStart, int& errorLength,
                     int unitCode);
// Field kinds: 50 stations of 100, 51 stations of 1000, anything else no folding.
void FoldStationPlusSigns(String& text, int fieldKind, int unitCode);
void RemoveDegreeSigns(String& text);

namespace entry
{
int SlopeTextToAngle(std::wstring& text, int fieldKind, double& angle, int& errorStart, int& errorLength,
                     int unitCode);
void FoldStationPlusSigns(std::wstring& text, int fieldKind, int unitCode);
} // namespace entry
