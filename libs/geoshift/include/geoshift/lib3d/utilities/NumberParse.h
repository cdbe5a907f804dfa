#pragma once

// Numbers and small value tuples read from text with the library's own
// decimal grammar: an optional sign (or one blank), digits, an optional
// fraction of which the first 17 digits count, an optional exponent. A text
// without a number gives a quiet NaN (all ones for unsigned numbers); nothing
// throws. The texts written by NumberFormat.h read back with these.

#include <cstdint>
#include <geoshift/lib3d/utilities/BinaryAngle.h>
#include <geoshift/lib3d/utilities/GrowArray.h>
#include <geoshift/lib3d/utilities/Vec3.h>
#include <geoshift/lib3d/utilities/WideText.h>

namespace Korvane::Lib3D::Utilities
{

// A list that owns its texts.
class WideTextList : public GrowArray<WideText>
{
public:
    explicit WideTextList(uint32_t initialCapacity = 0) : GrowArray<WideText>(initialCapacity) {}
};

// Decimal digits at text; all ones when there is none or the number does not
// fit in 64 bits (the out arguments are then left alone). With maxDigits, at
// most that many digits count: further digits are skipped; otherwise the
// number of digits read is stored back. end receives where reading stopped.
uint64_t ParseUnsigned64(const char* text, const char** end = nullptr, int32_t* maxDigits = nullptr);
uint64_t ParseUnsigned64(const wchar_t* text, const wchar_t** end = nullptr, int32_t* maxDigits = nullptr);
uint64_t ParseUnsigned64(const WideText& text);

// Reads a number into value (NaN when there is none) and returns where
// reading stopped. allowDecimalComma also takes ',' followed by a digit as the
// decimal mark.
const char* ParseDouble(const char* text, double& value, bool allowDecimalComma);
const wchar_t* ParseDouble(const wchar_t* text, double& value, bool allowDecimalComma);
const wchar_t* ParseFloat(const wchar_t* text, float& value, bool allowDecimalComma);

// True when the text starts with 1, T, t, Y or y.
bool ParseBool(const WideText& text);
// Radians as a binary angle; the empty text gives 0.
BinaryAngle ParseAngle(const WideText& text);

// Appends the non-empty pieces between separators (an empty text gives one
// empty piece).
void SplitText(const WideText& text, wchar_t separator, WideTextList& pieces);
WideTextList SplitText(const WideText& text, wchar_t separator);

// Comma-separated tuples; missing components are NaN (points) or 0 (angles),
// extra pieces are ignored.
Vec3 ParsePoint3(const WideText& text);
Vec2 ParsePoint2(const WideText& text);
Short3 ParseAngle3(const WideText& text);

} // namespace Korvane::Lib3D::Utilities
