#pragma once

// Values as text, in fixed formats. The marker of an unset value (NaN for
// floating point, all bits set for unsigned numbers) gives the empty text, so
// that an unset value and a set one can be told apart; tuples join their
// components with "," (a NaN component leaves its piece empty).

#include <cstdint>
#include <geoshift/lib3d/utilities/BinaryAngle.h>
#include <geoshift/lib3d/utilities/WideText.h>

namespace Korvane::Lib3D::Utilities
{

WideText FormatFloatWith(float value, const wchar_t* format);
WideText FormatDoubleWith(double value, const wchar_t* format);
WideText FormatUnsignedWith(uint32_t value, const wchar_t* format);
WideText FormatUnsigned64With(uint64_t value, const wchar_t* format);

WideText FormatFloat(float value);   // "%.4f"
WideText FormatDouble(double value); // "%.8f"
WideText FormatUnsigned(uint32_t value);
WideText FormatUnsigned64(uint64_t value);
WideText FormatBool(bool value); // "T" or "F"
// The angle in radians, as FormatFloat.
WideText FormatAngle(BinaryAngle angle);
// text followed by FormatDouble(value).
WideText AppendDouble(const WideText& text, double value);
WideText FormatPoint2(double x, double y);
WideText FormatPoint3(double x, double y, double z);
WideText FormatAngle3(BinaryAngle a, BinaryAngle b, BinaryAngle c);

} // namespace Korvane::Lib3D::Utilities
