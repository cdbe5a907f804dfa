#pragma once

// The station plus signs of a text (the "+" of 12+34.56 with stations of 100, of 1+234.56 with
// stations of 1000): those followed by exactly as many digits as a station has before a point, an
// operator or the end. Shared by the readers of wide and 8-bit texts so both fold the same signs.

#include <cstddef>

namespace entry
{
// Calls mark(position) for every station plus sign of text; digitsPerStation is 2 or 3.
template <typename Char, typename Mark>
void MarkStationPlusSigns(const Char* text, std::size_t size, int digitsPerStation, Mark&& mark)
{
    long pending = -1;
    int digits = 0;
    long point = -1000;
    auto qualifies = [&](long current)
    {
        return pending >= 0 && digits == digitsPerStation &&
               (pending == current - digits - 1 || pending == point - digits - 1);
    };
    std::size_t i = 0;
    while (i < size)
    {
        const Char c = text[i];
        const long pos = static_cast<long>(i);
        if (c == '+')
        {
            if (pending >= 0 && qualifies(pos))
            {
                mark(static_cast<std::size_t>(pending));
                pending = -1;
                digits = 0;
            }
            else if (pending < 0 || digits != digitsPerStation)
            {
                pending = pos;
                digits = 0;
            }
            else
            {
                pending = -1;
                digits = 0;
            }
        }
        else if (c == '-' || c == '*' || c == '/')
        {
            if (qualifies(pos))
                mark(static_cast<std::size_t>(pending));
            pending = -1;
            digits = 0;
        }
        else if (c == ',')
        {
            pending = -1;
            digits = 0;
        }
        else if (c == '.')
        {
            point = pos;
            ++i;
            while (i < size && text[i] >= '0' && text[i] <= '9')
                ++i;
            continue;
        }
        else if (c >= '0' && c <= '9')
        {
            if (pending >= 0)
                ++digits;
        }
        else
        {
            pending = -1;
            digits = 0;
        }
        ++i;
    }
    if (qualifies(static_cast<long>(size)))
        mark(static_cast<std::size_t>(pending));
}
} // namespace entry
