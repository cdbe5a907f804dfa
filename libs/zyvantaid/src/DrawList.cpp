#include <cmath>
#include <cstdio>
#include <cstring>
#include <zyvantaid/DrawList.h>

namespace
{
// Coordinates and elevations beyond this magnitude are the missing value.
constexpr double kMissing = 98765432.1;

// Copies text into a label field of the given size when it fits.
template <size_t N> void SetLabel(char (&label)[N], const char* text, size_t length)
{
    if (length < N)
    {
        std::memcpy(label, text, length);
        label[length] = '\0';
    }
}

template <size_t N> void SetLabel(char (&label)[N], const char* text)
{
    SetLabel(label, text, std::strlen(text));
}
} // namespace

extern "C"
{
    void ProcessNewDrawlistNode(DrawList* node, int threeDecimals, int keepZeros, int checkId)
    {
        if (node == nullptr)
            return;

        node->screenX = -1;
        node->screenY = -1;
        node->labelKind = (node->description != nullptr && node->description[0] != '\0') ? 8 : 2;

        const bool three = threeDecimals == 1;
        SetLabel(node->elevationLabel, three ? "0.000" : "0.00");
        SetLabel(node->decimalLabel, three ? "000" : "00");
        SetLabel(node->wholeLabel, "0");

        if (checkId != 0 && node->pointId != nullptr && std::strpbrk(node->pointId, ",-") != nullptr)
            node->displayState = 3;

        if (std::fabs(node->z) > kMissing)
            node->z = 0.0;

        if (std::fabs(node->x) > kMissing || std::fabs(node->y) > kMissing)
        {
            node->displayState = 3;
            if (keepZeros == 0)
                SetLabel(node->elevationLabel, "0");
            return;
        }

        char text[64];
        const int written = std::snprintf(text, sizeof text, three ? "%.3lf" : "%.2lf", node->z);
        if (written < 0 || static_cast<size_t>(written) >= sizeof text)
            return;
        const size_t length = static_cast<size_t>(written);
        if (length <= (three ? 20u : 19u))
            SetLabel(node->elevationLabel, text, length);

        const char* point = std::strchr(text, '.');
        const size_t whole = point != nullptr ? static_cast<size_t>(point - text) : length;
        if (whole <= 16)
            SetLabel(node->wholeLabel, text, whole);
        if (point != nullptr)
        {
            const size_t decimals = length - whole - 1;
            if (decimals <= (three ? 3u : 2u))
                SetLabel(node->decimalLabel, point + 1, decimals);
        }

        if (keepZeros == 0 && std::strchr(node->elevationLabel, '.') != nullptr)
        {
            size_t n = std::strlen(node->elevationLabel);
            while (n > 0 && node->elevationLabel[n - 1] == '0')
                node->elevationLabel[--n] = '\0';
            if (n > 0 && node->elevationLabel[n - 1] == '.')
                node->elevationLabel[--n] = '\0';
        }
    }
}
