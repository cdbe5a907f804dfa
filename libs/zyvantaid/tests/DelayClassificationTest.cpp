#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>
#include <zyvantaid/DelayClassification.h>

namespace
{
// An output record as the blunder test leaves it for the classification, with
// used fixed measurements at the given seconds after a first time.
struct Period
{
    BlunderOutput2015 output{};
    std::vector<BlunderObservationResult2015> results;

    Period(float pdop, int fixedCount, std::vector<int> offsets, float reliability = 0.05f,
           int redundancy = 9)
    {
        const int32_t first = 500000000;
        int32_t previous = first;
        for (int offset : offsets)
        {
            BlunderObservationResult2015 r{};
            r.time = first + offset;
            r.delay = r.time - previous;
            previous = r.time;
            results.push_back(r);
        }
        output.results = results.data();
        output.meanPdop = pdop;
        output.fixedCount = static_cast<uint8_t>(fixedCount);
        output.firstTime = first;
        output.lastTime = offsets.empty() ? first : first + offsets.back();
        output.span = output.lastTime - output.firstTime;
        output.reliabilityNorth = reliability;
        output.reliabilityEast = reliability;
        output.redundancy = static_cast<int16_t>(redundancy);
    }
    int Classify() { return ClassifyDelayAndSignificance(output, static_cast<int>(results.size())); }
};

TEST(DelayClassificationTest, RequiredDelaysFromPdopAndCount)
{
    const struct
    {
        float pdop;
        int fixed;
        int required1, required2;
    } cases[] = {
        {1.0f, 2, 112, 94},  {0.5f, 1, 112, 94},  {8.0f, 2, 1800, 1518}, {12.0f, 3, 1800, 1518},
        {1.0f, 5, 125, 105}, {1.0f, 6, 138, 116}, {1.0f, 7, 143, 120},   {1.0f, 20, 143, 120},
        {1.2f, 1, 125, 94},  {2.0f, 1, 502, 414}, {3.0f, 2, 1340, 1141},
    };
    for (const auto& c : cases)
    {
        Period p(c.pdop, c.fixed, {0, 4000}, 0.6f);
        p.Classify();
        EXPECT_EQ(p.output.requiredDelay1, c.required1) << c.pdop << " " << c.fixed;
        EXPECT_EQ(p.output.requiredDelay2, c.required2) << c.pdop << " " << c.fixed;
    }
}

TEST(DelayClassificationTest, StatusWordAndResult)
{
    const struct
    {
        const char* name;
        float pdop;
        int fixed;
        std::vector<int> offsets;
        float reliability;
        int redundancy;
        uint16_t status;
        int result;
        int threshold1, threshold2;
    } cases[] = {
        // Horizontal reliability 0.6 m: h = 0.72 > 0.25, nothing cleared.
        {"poor reliability", 1.0f, 4, {0, 600, 1200}, 0.6f, 9, 0xFCC0, 0, 28, 23},
        // Fewer than two used fixed measurements.
        {"one fixed", 1.0f, 1, {0}, 0.05f, 9, 0xFCC0, 2, 112, 94},
        {"one fixed, PDOP 1.5", 1.5f, 1, {0}, 0.05f, 9, 0xFCC0, 2, 79, 61},
        // Span below the second required delay, badly spread.
        {"short span", 1.0f, 4, {0, 20, 40, 60}, 0.05f, 9, 0xB400, 2, 28, 23},
        // ... and well spread.
        {"short span, spaced", 1.0f, 4, {0, 30, 60, 90}, 0.05f, 9, 0x9000, 2, 28, 23},
        // Long span, good PDOP, enough redundancy: the first level is reached.
        {"first level", 1.0f, 4, {0, 200, 400, 600}, 0.05f, 9, 0x300, 1, 112, 94},
        {"low redundancy", 1.0f, 2, {0, 600}, 0.05f, 2, 0xA00, 3, 28, 23},
        // Reliability between 0.1 and 0.5 m over a long span.
        {"medium reliability", 1.0f, 3, {0, 300, 600}, 0.2f, 9, 0x1E80, 3, 28, 23},
    };
    for (const auto& c : cases)
    {
        Period p(c.pdop, c.fixed, c.offsets, c.reliability, c.redundancy);
        EXPECT_EQ(p.Classify(), c.result) << c.name;
        EXPECT_EQ(p.output.status, c.status) << c.name;
        EXPECT_EQ(p.output.delayThreshold1, c.threshold1) << c.name;
        EXPECT_EQ(p.output.delayThreshold2, c.threshold2) << c.name;
    }
}

TEST(DelayClassificationTest, SignificanceFigures)
{
    const struct
    {
        const char* name;
        float pdop;
        int fixed;
        std::vector<int> offsets;
        int32_t significance1, significance2;
    } cases[] = {
        // 30 minutes at PDOP 1: table value 253, logarithm 8.702288, 5e8,
        // limited to 2e6 without the first level, then halved as equal.
        {"last column", 1.0f, 1, {0, 1800}, 1000000, 2000000},
        {"beyond the last column", 1.0f, 1, {0, 7200}, 1000000, 2000000},
        // Bilinear between rows 0 and 1 (PDOP 1.2) and columns 1 and 2 (45 s).
        {"interpolated", 1.2f, 1, {0, 45}, 30000, 80000},
        // The first level reached: both raised to 3e6 at least, the second
        // doubled when equal.
        {"first level", 1.0f, 4, {0, 200, 400, 600}, 60000000, 120000000},
        {"short span", 1.0f, 4, {0, 20, 40, 60}, 60000, 100000},
    };
    for (const auto& c : cases)
    {
        Period p(c.pdop, c.fixed, c.offsets);
        p.Classify();
        EXPECT_EQ(p.output.significance1, c.significance1) << c.name;
        EXPECT_EQ(p.output.significance2, c.significance2) << c.name;
    }
}

TEST(DelayClassificationTest, TimesOutOfOrderStayInTheTables)
{
    // A later measurement dated before the first: negative span and delays.
    Period p(1.0f, 4, {0, -50, -100, -200});
    EXPECT_EQ(p.Classify(), 2);
    EXPECT_GT(p.output.significance1, 0);
}

TEST(DelayClassificationTest, SpacedObservation)
{
    Period p(1.0f, 4, {0, 30, 60, 90});
    const int32_t t0 = p.output.firstTime;
    EXPECT_TRUE(HasSpacedObservation(t0, 28, 62, 4, p.output));
    EXPECT_FALSE(HasSpacedObservation(t0, 31, 59, 4, p.output));
    // The second search starts at the first match.
    EXPECT_FALSE(HasSpacedObservation(t0, 60, 40, 4, p.output));
    // Measurements that are not used fixed ones (delay -1) do not count.
    p.results[1].delay = -1;
    EXPECT_FALSE(HasSpacedObservation(t0, 28, 40, 4, p.output));
    EXPECT_FALSE(HasSpacedObservation(t0, 0, 100, 0, p.output));
}

TEST(DelayClassificationTest, LeadingDigitValue)
{
    const struct
    {
        double x;
        int32_t value;
    } cases[] = {{8.702288, 500000000}, {0.0, 1},          {0.30103, 1},       {0.31, 2},
                 {2.96, 900},           {4.824788, 60000}, {5.154788, 100000}, {12.0, INT32_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(LeadingDigitValue(c.x), c.value) << c.x;
}

TEST(DelayClassificationTest, Interpolation)
{
    EXPECT_FLOAT_EQ(InterpolateLinear(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(InterpolateBilinear(0, 10, 100, 110, 0.5f, 0.5f), 55.0f);
}
} // namespace
