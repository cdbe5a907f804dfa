#include <zyvantaid/DrawColours.h>

namespace
{
constexpr uint32_t kWhite = 0x00FFFFFFu;

struct Factors
{
    double value;
    double r;
    double g;
    double b;
};

// The value and the three factors of a colour number; false for numbers outside
// the palette.
bool PaletteFactors(unsigned int number, Factors& f)
{
    switch (number)
    {
    case 1:
        f = {1.0, 1.0, 0.0, 0.0};
        return true;
    case 2:
        f = {1.0, 1.0, 1.0, 0.0};
        return true;
    case 3:
        f = {1.0, 0.0, 1.0, 0.0};
        return true;
    case 4:
        f = {1.0, 0.0, 1.0, 1.0};
        return true;
    case 5:
        f = {1.0, 0.0, 0.0, 1.0};
        return true;
    case 6:
        f = {1.0, 1.0, 0.0, 1.0};
        return true;
    case 7:
    case 8:
    case 9:
        f = {1.0, 1.0, 1.0, 1.0};
        return true;
    default:
        break;
    }
    if (number >= 10 && number <= 249)
    {
        static constexpr double kValues[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
        const unsigned int hue = (number - 10) / 10;
        const unsigned int shade = number % 10;
        const double s = (shade % 2 == 0) ? 1.0 : 0.5;
        const double p = hue * 0.25;
        const int sector = static_cast<int>(p);
        const double fr = p - sector;
        f.value = kValues[shade / 2];
        switch (sector)
        {
        case 0:
            f.r = 1.0;
            f.g = 1.0 - (1.0 - fr) * s;
            f.b = 1.0 - s;
            break;
        case 1:
            f.r = 1.0 - fr * s;
            f.g = 1.0;
            f.b = 1.0 - s;
            break;
        case 2:
            f.r = 1.0 - s;
            f.g = 1.0;
            f.b = 1.0 - (1.0 - fr) * s;
            break;
        case 3:
            f.r = 1.0 - s;
            f.g = 1.0 - fr * s;
            f.b = 1.0;
            break;
        case 4:
            f.r = 1.0 - (1.0 - fr) * s;
            f.g = 1.0 - s;
            f.b = 1.0;
            break;
        default:
            f.r = 1.0;
            f.g = 1.0 - s;
            f.b = 1.0 - fr * s;
            break;
        }
        return true;
    }
    if (number >= 250 && number <= 255)
    {
        f = {0.33 + 0.134 * (number - 250), 1.0, 1.0, 1.0};
        return true;
    }
    return false;
}

uint32_t Component(double value, double factor)
{
    return static_cast<uint32_t>(value * factor * 255.0);
}
} // namespace

extern "C"
{
    uint32_t ColorToRGBCE(unsigned int number)
    {
        Factors f{};
        if (!PaletteFactors(number, f))
            return kWhite;
        const uint32_t r = Component(f.value, f.r);
        const uint32_t g = Component(f.value, f.g);
        const uint32_t b = Component(f.value, f.b);
        return r | (g << 8) | (b << 16);
    }

    unsigned int RGBToColorCE(uint32_t rgb)
    {
        constexpr double kScale = 1.0 / 255.0;
        const double r = (rgb & 0xFFu) * kScale;
        const double g = ((rgb >> 8) & 0xFFu) * kScale;
        const double b = ((rgb >> 16) & 0xFFu) * kScale;

        const bool grey = (rgb & 0xFFu) == ((rgb >> 8) & 0xFFu) && (rgb & 0xFFu) == ((rgb >> 16) & 0xFFu);
        const unsigned int first = grey ? 250 : 1;

        unsigned int best = first;
        double bestDistance = 1000.0;
        for (unsigned int number = first; number <= 255; ++number)
        {
            const uint32_t c = ColorToRGBCE(number);
            const double dr = (c & 0xFFu) * kScale - r;
            const double dg = ((c >> 8) & 0xFFu) * kScale - g;
            const double db = ((c >> 16) & 0xFFu) * kScale - b;
            const double distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = number;
                if (distance == 0.0)
                    break;
            }
        }
        return best == 255 ? 7 : best;
    }
}
