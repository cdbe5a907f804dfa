#include <ui/utility/NumericHelpers.h>

int IsBelowNegativeTolerance(double x, double t)
{
    const double bound = -t;
    return x < bound ? 1 : 0;
}

int IsAboveTolerance(double x, double t)
{
    return x > t ? 1 : 0;
}

int IsNearZero(double x, double t)
{
    const double low = -t;
    return (x < low || x > t) ? 0 : 1;
}

int IsLessBeyondTolerance(double x, double y, double t)
{
    const double bound = y - t;
    return x < bound ? 1 : 0;
}

int IsGreaterBeyondTolerance(double x, double y, double t)
{
    const double bound = y + t;
    return x > bound ? 1 : 0;
}

int IsNearlyEqual(double x, double y, double t)
{
    const double low = y - t;
    const double high = y + t;
    return (x < low || x > high) ? 0 : 1;
}

uint32_t AbsDiff(uint32_t a, uint32_t b)
{
    return b < a ? a - b : b - a;
}

int32_t ClampToShort(int32_t a)
{
    return a < 0x8000 ? a : 0x7FFF;
}

int32_t RoundToTens(int32_t a)
{
    const int64_t magnitude = a < 0 ? -static_cast<int64_t>(a) : a;
    const int64_t rounded = (magnitude + 9) / 10 * 10;
    return static_cast<int32_t>(a < 0 ? -rounded : rounded);
}

uint32_t NthSetBit(uint32_t mask, int n)
{
    if (n == 0)
        return 1;
    int seen = 0;
    for (int bit = 0; bit < 32; ++bit)
    {
        const uint32_t value = 1u << bit;
        if ((mask & value) != 0 && ++seen == n)
            return value;
    }
    return 0;
}

int IsByteRangeValue(uint32_t v)
{
    return (v - 1u) < 255u ? 1 : 0;
}

unsigned ReadByteFlag(const void* p)
{
    return *static_cast<const unsigned char*>(p);
}

int IsByteFlagClear(const void* p)
{
    return *static_cast<const unsigned char*>(p) == 0 ? 1 : 0;
}

unsigned ReadSecondByte(const void* p)
{
    return static_cast<const unsigned char*>(p)[1];
}
