#pragma once

// Drawing colour numbers and screen colours.
//
// Map layers, entities and exchanged drawings name their colours by number, 1 to
// 255, in the layout of the DXF colour index: seven named colours (red, yellow,
// green, cyan, blue, magenta, white), a hue wheel of 24 hues in steps of 15
// degrees with five brightness levels at full and half saturation (numbers 10 to
// 249), and six greys (250 to 255). The palette is computed from that layout with
// the standard hue-saturation-value conversion, not stored.
//
// Screen colours are 32-bit colour references: red in the low byte, green in the
// second, blue in the third, the top byte 0.

#include <cstdint>

extern "C"
{
    // The colour reference of colour number 1 to 255; white for 0 and for numbers
    // above 255.
    uint32_t ColorToRGBCE(unsigned int number);

    // The colour number nearest to a colour reference (its top byte is ignored), by
    // the squared distance of the three components; ties keep the lower number.
    // Greys are matched against the grey numbers only. White gives 7.
    unsigned int RGBToColorCE(uint32_t rgb);
}
