#include <geoshift/lib3d/surface/NamedItem.h>
#include <geoshift/lib3d/utilities/NumberParse.h>

namespace Korvane::Lib3D::Surface
{

NamedItem::NamedItem() = default;

NamedItem::NamedItem(const NamedItem& other)
    : code(other.code), fullName(other.fullName), colour(other.colour), attributes(other.attributes)
{
}

NamedItem::~NamedItem() = default;

PropertySet& NamedItem::ExportProperties(PropertySet& set, bool all)
{
    if (all || !code.Get().IsEmpty())
        set.AddText(WideText("code"), &code);
    if (all || !fullName.Get().IsEmpty())
        set.AddText(WideText("full_name"), &fullName);
    if (all || colour.Get() != DefaultColour)
        set.AddColour(WideText("color"), &colour);
    for (auto& [key, text] : attributes)
        set.AddAttribute(key, &text);
    return set;
}

uint32_t ColourToNumber(const Colour& colour) noexcept
{
    return uint32_t(colour.red) | uint32_t(colour.green) << 8 | uint32_t(colour.blue) << 16 |
           uint32_t(colour.alpha) << 24;
}

Colour ColourFromNumber(uint32_t number) noexcept
{
    return Colour{uint8_t(number), uint8_t(number >> 8), uint8_t(number >> 16), uint8_t(number >> 24)};
}

WideText FormatColour(const Colour& colour)
{
    char text[16];
    Utilities::FormatNarrow(text, sizeof text, "#%X", unsigned(ColourToNumber(colour)));
    return WideText(text);
}

uint32_t ParseHex(const wchar_t* text) noexcept
{
    uint32_t value = 0;
    if (text == nullptr)
        return value;
    for (; *text != 0; ++text)
    {
        const wchar_t c = *text;
        uint32_t digit;
        if (c >= L'0' && c <= L'9')
            digit = uint32_t(c - L'0');
        else if (c >= L'A' && c <= L'F')
            digit = uint32_t(c - L'A' + 10);
        else if (c >= L'a' && c <= L'f')
            digit = uint32_t(c - L'a' + 10);
        else
            break;
        value = (value << 4) | digit;
    }
    return value;
}

Colour ParseColour(const WideText& text)
{
    if (text.IsEmpty())
        return DefaultColour;
    if (text[0] == L'#')
        return ColourFromNumber(ParseHex(text.Data() + 1));
    if (text.Length() > 3 || !text.IsNumeric())
        return DefaultColour;
    const uint64_t n = Utilities::ParseUnsigned64(text);
    if (n > 255)
        return DefaultColour;
    return ColourPalette[n];
}

Colour MakeColour(int red, int green, int blue, int alpha) noexcept
{
    auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return Colour{clamp(red), clamp(green), clamp(blue), clamp(alpha)};
}

} // namespace Korvane::Lib3D::Surface
