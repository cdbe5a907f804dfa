#include <algorithm>
#include <cmath>
#include <cstdint>
#include <zyvantaid/DelayClassification.h>

namespace
{
// PDOP levels (PDOP x 1000) and the required delays in seconds at them.
constexpr float kLevel1[8] = {1000, 1412, 1714, 1949, 2196, 2463, 3433, 8000};
constexpr float kDelay1[8] = {112, 139, 205, 386, 948, 1120, 1518, 1800};
constexpr float kLevel2[6] = {1412, 1714, 1949, 2463, 3433, 8000};
constexpr float kDelay2[6] = {94, 193, 366, 858, 1370, 1518};

// Significance as base-10 logarithms coded in a byte (0.0275 c + 1.744788),
// one row per PDOP level, one column per half minute of delay (0 to 30 min).
constexpr uint8_t kSignificance1[8][61] = {
    {57,  100, 112, 144, 182, 208, 209, 210, 210, 211, 212, 213, 214, 214, 215, 216, 217, 218, 219, 219, 220,
     221, 222, 223, 223, 224, 225, 226, 227, 228, 228, 229, 230, 231, 232, 233, 233, 234, 235, 236, 237, 237,
     238, 239, 240, 241, 242, 242, 243, 244, 245, 246, 246, 247, 248, 249, 250, 251, 251, 252, 253},
    {52,  91,  98,  113, 143, 188, 201, 202, 202, 203, 204, 204, 205, 205, 206, 207, 207, 208, 208, 209, 210,
     210, 211, 211, 212, 212, 213, 214, 214, 215, 215, 216, 217, 217, 218, 218, 219, 220, 220, 221, 221, 222,
     222, 223, 224, 224, 225, 225, 226, 227, 227, 228, 228, 229, 229, 230, 231, 231, 232, 232, 233},
    {40,  70,  85,  94,  102, 115, 137, 182, 194, 195, 195, 196, 197, 197, 198, 198, 199, 199, 200, 200, 201,
     202, 202, 203, 203, 204, 204, 205, 205, 206, 206, 207, 208, 208, 209, 209, 210, 210, 211, 211, 212, 213,
     213, 214, 214, 215, 215, 216, 216, 217, 217, 218, 219, 219, 220, 220, 221, 221, 222, 222, 223},
    {31,  48,  55,  60,  65,  69,  74,  78,  82,  86,  91,  96,  101, 106, 111, 115, 128, 144, 160, 176, 187,
     188, 188, 189, 189, 190, 190, 191, 192, 192, 193, 193, 194, 194, 195, 195, 196, 196, 197, 198, 198, 199,
     199, 200, 200, 201, 201, 202, 202, 203, 204, 204, 205, 205, 206, 206, 207, 207, 208, 208, 209},
    {21,  27,  31,  34,  36,  39,  42,  44,  48,  51,  54,  57,  60,  64,  67,  70,  71,  72,  73,  75,  76,
     77,  78,  81,  85,  89,  92,  96,  104, 112, 127, 155, 183, 183, 184, 185, 185, 186, 186, 187, 188, 188,
     189, 190, 190, 191, 192, 192, 193, 194, 194, 195, 196, 196, 197, 198, 198, 199, 199, 200, 201},
    {12,  21,  23,  25,  28,  30,  33,  35,  37,  39,  41,  43,  45,  47,  48,  50,  52,  53,  53,  54,  55,
     56,  57,  58,  58,  59,  61,  63,  65,  67,  69,  71,  81,  93,  104, 116, 134, 162, 180, 180, 181, 181,
     182, 182, 182, 183, 183, 184, 184, 184, 185, 185, 185, 186, 186, 187, 187, 187, 188, 188, 189},
    {5,  11, 13, 15,  18,  20,  23,  25,  27,  30,  32,  34,  36,  37,  38,  40,  41,  42,  44, 45, 46,
     47, 47, 48, 49,  50,  51,  51,  52,  53,  54,  55,  56,  58,  60,  63,  65,  68,  70,  73, 77, 82,
     86, 91, 95, 100, 112, 124, 137, 150, 164, 174, 175, 176, 176, 177, 178, 178, 179, 179, 180},
    {0,  2,  4,  6,  8,  10, 11, 13, 15, 17,  19,  21,  23,  24,  25,  25,  26,  27,  28, 29, 30,
     30, 31, 32, 33, 34, 35, 35, 36, 37, 38,  39,  40,  42,  43,  45,  47,  49,  50,  52, 54, 56,
     58, 59, 61, 67, 72, 78, 83, 89, 94, 100, 105, 113, 122, 130, 139, 147, 155, 164, 173},
};
constexpr uint8_t kSignificance2[6][61] = {
    {64,  109, 124, 167, 197, 208, 209, 209, 210, 210, 211, 212, 212, 213, 214, 214, 215, 215, 216, 217, 217,
     218, 218, 219, 220, 220, 221, 221, 222, 223, 223, 224, 225, 225, 226, 226, 227, 228, 228, 229, 229, 230,
     231, 231, 232, 232, 233, 234, 234, 235, 236, 236, 237, 237, 238, 239, 239, 240, 240, 241, 242},
    {52,  84,  92,  100, 108, 126, 151, 201, 203, 204, 204, 205, 205, 206, 207, 207, 208, 208, 209, 209, 210,
     211, 211, 212, 212, 213, 213, 214, 215, 215, 216, 216, 217, 217, 218, 219, 219, 220, 220, 221, 221, 222,
     223, 223, 224, 224, 225, 225, 226, 227, 227, 228, 228, 229, 229, 230, 231, 231, 232, 232, 233},
    {43,  54,  60,  65,  71,  76,  81,  88,  95,  105, 126, 147, 168, 185, 196, 198, 199, 199, 200, 201, 201,
     202, 202, 203, 203, 204, 204, 205, 206, 206, 207, 207, 208, 208, 209, 210, 210, 211, 211, 212, 212, 213,
     213, 214, 215, 215, 216, 216, 217, 217, 218, 218, 219, 220, 220, 221, 221, 222, 222, 223, 223},
    {24,  28,  31,  35,  38,  41,  45,  48,  51,  55,  59,  62,  66,  70,  73,  77,  81,  84,  88,  92,  95,
     100, 105, 109, 114, 119, 123, 139, 160, 180, 196, 196, 196, 197, 197, 198, 198, 199, 199, 200, 200, 201,
     201, 201, 202, 202, 203, 203, 204, 204, 205, 205, 206, 206, 206, 207, 207, 208, 208, 209, 209},
    {17,  19,  22,  25,  29,  32,  35,  38,  42,  45,  48,  51,  54,  56,  58,  60,  62,  64,  67,  70,  73,
     75,  78,  81,  84,  86,  89,  92,  94,  97,  100, 103, 105, 108, 111, 113, 116, 119, 122, 124, 127, 130,
     135, 139, 144, 160, 178, 184, 184, 185, 185, 186, 186, 187, 187, 188, 188, 189, 189, 190, 190},
    {12, 11, 13, 15,  18,  20,  23,  25,  27,  30,  32,  34,  36,  37,  38,  40,  41,  42,  44, 45, 46,
     47, 47, 48, 49,  50,  51,  51,  52,  53,  54,  55,  56,  58,  60,  63,  65,  68,  70,  73, 77, 82,
     86, 91, 95, 100, 112, 124, 137, 150, 164, 174, 175, 176, 176, 177, 178, 178, 179, 179, 180},
};

constexpr int kLastStep = 60;

// Required delay at PDOP level l from a knot table, and the row (knot) below l:
// -1 below the first knot, the last index at or above the last knot.
int16_t RequiredDelay(float l, const float* level, const float* delay, int knots, int& row)
{
    if (l <= level[0])
    {
        row = -1;
        return static_cast<int16_t>(delay[0]);
    }
    if (l >= level[knots - 1])
    {
        row = knots - 1;
        return static_cast<int16_t>(delay[knots - 1]);
    }
    int k = 0;
    for (int i = 0; i < knots - 1; ++i)
        if (l > level[i])
            k = i;
    row = k;
    const float fraction = (l - level[k]) / (level[k + 1] - level[k]);
    return static_cast<int16_t>(delay[k] + (delay[k + 1] - delay[k]) * fraction);
}

// Value of one table row at delay step s, interpolated with t towards s + 1.
float RowValue(const uint8_t* row, int s, float t)
{
    if (s >= kLastStep)
        return row[kLastStep];
    return InterpolateLinear(row[s], row[s + 1], t);
}

// Table value for the PDOP level l with its row (from RequiredDelay) at step s.
float TableValue(const uint8_t (*table)[61], int rows, const float* level, float l, int row, int s, float t)
{
    if (row < 0)
        return RowValue(table[0], s, t);
    if (row >= rows - 1)
        return RowValue(table[rows - 1], s, t);
    const float u = (l - level[row]) / (level[row + 1] - level[row]);
    if (s >= kLastStep)
        return InterpolateLinear(table[row][kLastStep], table[row + 1][kLastStep], u);
    return InterpolateBilinear(table[row][s], table[row][s + 1], table[row + 1][s], table[row + 1][s + 1], t,
                               u);
}

void ClearBit(uint16_t& word, uint16_t bit)
{
    word = static_cast<uint16_t>(word & ~bit);
}
} // namespace

float InterpolateLinear(float a, float b, float t)
{
    return a + (b - a) * t;
}

float InterpolateBilinear(float a0, float a1, float b0, float b1, float t, float u)
{
    const float p = a0 + (a1 - a0) * t;
    const float q = b0 + (b1 - b0) * t;
    return p + (q - p) * u;
}

int32_t LeadingDigitValue(double x)
{
    if (!std::isfinite(x))
        return 0;
    const double whole = std::floor(x);
    const double r = x - whole;
    int digit = 1;
    if (r > 0.95424251)
        digit = 9;
    else if (r > 0.90308999)
        digit = 8;
    else if (r > 0.84509804)
        digit = 7;
    else if (r > 0.77815125)
        digit = 6;
    else if (r > 0.69897)
        digit = 5;
    else if (r > 0.60205999)
        digit = 4;
    else if (r > 0.47712125)
        digit = 3;
    else if (r > 0.30103)
        digit = 2;
    const double value = digit * std::pow(10.0, whole);
    // A logarithm beyond the range of the result is limited to it.
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

bool HasSpacedObservation(int32_t firstTime, int b, int c, int count, const BlunderOutput2015& output)
{
    if (output.results == nullptr)
        return false;
    const int64_t earliest = static_cast<int64_t>(firstTime) + b;
    const int64_t latest = static_cast<int64_t>(firstTime) + c;
    int i = 0;
    for (; i < count; ++i)
        if (output.results[i].delay >= 0 && output.results[i].time >= earliest)
            break;
    if (i >= count)
        return false;
    for (int j = i; j < count; ++j)
        if (output.results[j].delay > 0 && output.results[j].time <= latest)
            return true;
    return false;
}

int ClassifyDelayAndSignificance(BlunderOutput2015& output, int count)
{
    const float m = output.meanPdop;
    const int o = output.fixedCount;
    const int32_t v = output.span;
    auto spaced = [&](int x) { return HasSpacedObservation(output.firstTime, x, v - x, count, output); };

    uint16_t status = 0;
    const float l = m * 1000.0f;
    int k1, k2;
    const int16_t y1 = RequiredDelay(l, kLevel1, kDelay1, 8, k1);
    const int16_t y2 = RequiredDelay(l, kLevel2, kDelay2, 6, k2);

    float f = 1.0f;
    if (o == 5)
        f = 1.12f;
    else if (o == 6)
        f = 1.24f;
    else if (o >= 7)
        f = 1.28f;
    const int U = static_cast<int16_t>(y1 * f);
    const int W = static_cast<int16_t>(y2 * f);
    output.requiredDelay1 = static_cast<int16_t>(U);
    output.requiredDelay2 = static_cast<int16_t>(W);
    output.delayThreshold1 = static_cast<int16_t>(U / 4);
    output.delayThreshold2 = static_cast<int16_t>(W / 4);
    auto thresholds = [&](int first, int second)
    {
        output.delayThreshold1 = static_cast<int16_t>(first);
        output.delayThreshold2 = static_cast<int16_t>(second);
    };
    status = 0xFCC0;
    int32_t D = v;
    float h = -999.0f;

    if (o < 2)
    {
        if (static_cast<double>(m) < 1.4)
            thresholds(U, W);
        else if (static_cast<double>(m) < 1.7)
            thresholds(U / 2, W / 2);
    }
    else
    {
        h = output.reliabilityNorth * output.reliabilityNorth +
            output.reliabilityEast * output.reliabilityEast;
        if (h <= 0.25f)
        {
            if (v < W)
            {
                D = static_cast<int32_t>(static_cast<float>(v) / f);
                if (h < 0.25f)
                    ClearBit(status, 0x40);
                if (static_cast<double>(h) < 0.01)
                    ClearBit(status, 0x80);
                if (o > 3)
                    ClearBit(status, 0x800);
                if (o > 2)
                    ClearBit(status, 0x4000);
                if (spaced(U / 4))
                    ClearBit(status, 0x400);
                if (spaced(W / 4))
                    ClearBit(status, 0x2000);
            }
            else
            {
                status = 0;
                if (static_cast<double>(h) >= 0.01)
                    status = (o < 4 ? 0xE80 : 0x680) | 0x1000;
                else if (v < U)
                    status = static_cast<uint16_t>((o < 4 ? 0xC00 : 0x400) + 0x1000 +
                                                   (spaced(W / 4) ? 0x200 : 0x2000));
                else if (static_cast<double>(m) < 1.4)
                {
                    if (output.redundancy > 2)
                    {
                        status = 0x100;
                        thresholds(U, W);
                    }
                    else
                        status = v > 2 * U ? 0xA00 : 0x4800;
                }
                else if (static_cast<double>(m) < 1.7)
                {
                    if (o == 2)
                    {
                        if (v > 2 * U)
                            status = 0xA00;
                        else
                        {
                            thresholds(U / 2, W / 2);
                            status = 0x4800;
                        }
                    }
                    else if (v > 2 * U || spaced(U / 4))
                        status = 0x100;
                    else
                    {
                        output.delayThreshold2 = static_cast<int16_t>(W / 6);
                        status = spaced(W / 6) ? 0x600 : 0x2400;
                    }
                }
                else if (o <= 3)
                {
                    output.delayThreshold1 = static_cast<int16_t>(U / 3);
                    if (v > 2 * U && spaced(U / 3))
                        status = 0x100;
                    else if (o == 3 && (spaced(W / 4) || v > 2 * W))
                        status = 0xE00;
                    else
                        status = 0x6C00;
                }
                else if (v > 2 * U && spaced(U / 6))
                {
                    thresholds(U / 6, W / 6);
                    status = 0x100;
                }
                else if (spaced(U / 4))
                    status = 0x100;
                else
                {
                    output.delayThreshold2 = static_cast<int16_t>(W / 6);
                    status = (spaced(W / 6) || v > 2 * W) ? 0x600 : 0x2400;
                }
            }
        }
    }

    // Significance figures. A negative delay (measurement times out of order)
    // reads the first column.
    int s = 0;
    float t = 0.0f;
    if (D > 0)
    {
        s = std::min(D / 30, kLastStep);
        if (s < kLastStep)
            t = static_cast<float>(D - 30 * s) * 0.0333333f;
    }
    const float c = TableValue(kSignificance1, 8, kLevel1, l, k1, s, t);
    const float e = TableValue(kSignificance2, 6, kLevel2, l, k2, s, t);
    const float a = 0.0275f * c + 1.744788f;
    const float b = 0.0275f * e + 1.744788f;
    int32_t significance1 = LeadingDigitValue(a);
    int32_t significance2 = LeadingDigitValue(a > b ? a : b);

    if (status & 0x100)
        status |= 0x200;
    const bool first = (status & 0x100) != 0;
    const bool second = (status & 0x200) != 0;
    if (first && significance1 < 3000000)
        significance1 = 3000000;
    else if (!first && significance1 >= 3000000)
        significance1 = 2000000;
    if (second && significance2 < 3000000)
        significance2 = 3000000;
    else if (!second && significance2 >= 3000000)
        significance2 = 2000000;
    if (first && second && significance1 == significance2)
        significance2 *= 2;
    else if (!first && !second && significance1 == significance2)
        significance1 /= 2;

    output.status = status;
    output.significance1 = significance1;
    output.significance2 = significance2;

    if (first)
        return 1;
    if (second)
        return 3;
    return h > 0.25f ? 0 : 2;
}
