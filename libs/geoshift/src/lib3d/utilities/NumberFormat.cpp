#include <geoshift/lib3d/utilities/NumberFormat.h>

namespace Korvane::Lib3D::Utilities
{

namespace
{

// Enough for any double with 8 decimals (about 320 characters).
constexpr size_t FormatBufferSize = 512;

template <typename T> WideText FormatWith(T value, const wchar_t* format)
{
    wchar_t buffer[FormatBufferSize];
    buffer[0] = 0;
    if (format != nullptr)
        FormatWide(buffer, FormatBufferSize, format, value);
    return WideText(static_cast<const wchar_t*>(buffer));
}

WideText Join(std::initializer_list<WideText> pieces)
{
    WideText result;
    bool first = true;
    for (const WideText& piece : pieces)
    {
        if (!first)
            result.Append(WideText(L",", 1));
        result.Append(piece);
        first = false;
    }
    return result;
}

} // namespace

WideText FormatFloatWith(float value, const wchar_t* format)
{
    if (value != value)
        return WideText();
    return FormatWith(double(value), format);
}

WideText FormatDoubleWith(double value, const wchar_t* format)
{
    if (value != value)
        return WideText();
    return FormatWith(value, format);
}

WideText FormatUnsignedWith(uint32_t value, const wchar_t* format)
{
    if (value == UINT32_MAX)
        return WideText();
    return FormatWith(value, format);
}

WideText FormatUnsigned64With(uint64_t value, const wchar_t* format)
{
    if (value == UINT64_MAX)
        return WideText();
    return FormatWith(static_cast<unsigned long long>(value), format);
}

WideText FormatFloat(float value)
{
    return FormatFloatWith(value, L"%.4f");
}

WideText FormatDouble(double value)
{
    return FormatDoubleWith(value, L"%.8f");
}

WideText FormatUnsigned(uint32_t value)
{
    return FormatUnsignedWith(value, L"%u");
}

WideText FormatUnsigned64(uint64_t value)
{
    return FormatUnsigned64With(value, L"%llu");
}

WideText FormatBool(bool value)
{
    return WideText(value ? L"T" : L"F", 1);
}

WideText FormatAngle(BinaryAngle angle)
{
    return FormatFloat(angle.ToRadians());
}

WideText AppendDouble(const WideText& text, double value)
{
    return text + FormatDouble(value);
}

WideText FormatPoint2(double x, double y)
{
    return Join({FormatDouble(x), FormatDouble(y)});
}

WideText FormatPoint3(double x, double y, double z)
{
    return Join({FormatDouble(x), FormatDouble(y), FormatDouble(z)});
}

WideText FormatAngle3(BinaryAngle a, BinaryAngle b, BinaryAngle c)
{
    return Join({FormatAngle(a), FormatAngle(b), FormatAngle(c)});
}

} // namespace Korvane::Lib3D::Utilities
