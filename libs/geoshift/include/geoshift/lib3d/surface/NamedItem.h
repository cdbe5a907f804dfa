#pragma once

// NamedItem: what every Lib3D item carries - a code, a full name, a colour
// and numbered text attributes - as watchable values, exported by name
// through a PropertySet. Also the colour text form: "#" and the colour as a
// little-endian 32-bit number in upper-case hexadecimal (red the lowest
// byte), or a palette number from 0 to 255 when reading.

#include <cstdint>
#include <geoshift/lib3d/surface/PropertySet.h>
#include <geoshift/lib3d/utilities/ObservableValue.h>
#include <geoshift/lib3d/utilities/Palette.h>
#include <geoshift/lib3d/utilities/WideText.h>
#include <map>

namespace Korvane::Lib3D::Surface
{

// The colour of an item whose colour was never chosen.
inline constexpr Colour DefaultColour{253, 255, 254, 255};

class NamedItem
{
public:
    NamedItem();
    // Copies code, full name, colour and attributes; the copies have no
    // observers.
    NamedItem(const NamedItem& other);
    virtual ~NamedItem();
    NamedItem& operator=(const NamedItem&) = delete;

    // Adds the item's properties to set and returns it: with all false only
    // a non-empty code and full name and a colour other than the default;
    // every attribute always.
    virtual PropertySet& ExportProperties(PropertySet& set, bool all);

    ObservableText code;
    ObservableText fullName;
    ObservableColour colour{DefaultColour};
    std::map<uint64_t, WideText> attributes;
};

// The colour as a little-endian 32-bit number (red the lowest byte).
uint32_t ColourToNumber(const Colour& colour) noexcept;
Colour ColourFromNumber(uint32_t number) noexcept;

// "#" followed by the colour number in upper-case hexadecimal.
WideText FormatColour(const Colour& colour);
// "#" and hexadecimal digits, or a palette number 0..255; anything else, the
// empty text included, gives the default colour.
Colour ParseColour(const WideText& text);
// Hexadecimal digits from the start up to the first other character; only
// the last 8 digits count.
uint32_t ParseHex(const wchar_t* text) noexcept;
// Each channel clamped to 0..255.
Colour MakeColour(int red, int green, int blue, int alpha) noexcept;

} // namespace Korvane::Lib3D::Surface
