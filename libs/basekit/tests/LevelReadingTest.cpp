#include <basekit/LevelsShot.h>
#include <basekit/ReadingList.h>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double U = kLevelUnknown;

struct In
{
    bool trig;
    double a; // zenith or staff reading
    double b; // slope distance or horizontal distance
    int deleted;
};

struct StatsCase
{
    std::string name;
    std::vector<In> readings;
    int result;
    double meanV, meanH, maxV, minV, sd;
};

void Fill(ReadingList& list, const std::vector<In>& readings)
{
    for (const In& r : readings)
    {
        if (r.trig)
            list.AddTrigReading(r.b, r.a, 0.0, r.deleted);
        else
            list.AddDigitalLevelReading(r.a, r.b, r.deleted);
    }
}

// Standard deviation over N face terms as the statistics define it.
double Spread(const std::vector<double>& terms, double mean)
{
    double sum = 0.0;
    for (double t : terms)
        sum += t * t;
    const double n = static_cast<double>(terms.size());
    const double v = (sum - mean * mean * n) / n;
    return v > 0.0 ? std::sqrt(v) : 0.0;
}

std::vector<StatsCase> Cases()
{
    std::vector<StatsCase> cases;
    {
        const double w = 100.0 * std::cos(1.5);
        cases.push_back(
            {"one face-one reading", {{true, 1.5, 100.0, 0}}, 1, w, 100.0 * std::sin(1.5), w, w, 0.0});
    }
    {
        // Face one and face two of one pointing: the mean zenith (face two reduced) and the mean
        // distance form one sample; each face is one spread term.
        const double z1 = 1.5, z2 = 1.502, s1 = 100.0, s2 = 100.004;
        const double zm = (z1 + z2) / 2, sm = (s1 + s2) / 2;
        const double v = sm * std::cos(zm);
        const double w1 = s1 * std::cos(z1), w2 = s2 * std::cos(z2);
        cases.push_back({"face one and face two",
                         {{true, z1, s1, 0}, {true, 2 * kPi - z2, s2, 0}},
                         1,
                         v,
                         sm * std::sin(zm),
                         std::max(w1, w2),
                         std::min(w1, w2),
                         Spread({w1, w2}, v)});
    }
    {
        const double v1 = 100.0 * std::cos(1.5), v2 = 101.0 * std::cos(1.52);
        const double v = (v1 + v2) / 2;
        cases.push_back({"two face-one readings are two samples",
                         {{true, 1.5, 100.0, 0}, {true, 1.52, 101.0, 0}},
                         1,
                         v,
                         (100.0 * std::sin(1.5) + 101.0 * std::sin(1.52)) / 2,
                         std::max(v1, v2),
                         std::min(v1, v2),
                         Spread({v1, v2}, v)});
    }
    {
        // F1(z1,s1) F2(z2,s2) F2(z3,s3): the second sample has zenith z3 and distance (s1+s3)/2,
        // because the face-one distance is still held.
        const double z1 = 1.5, s1 = 100.0, z2 = 1.502, s2 = 100.004, z3 = 1.504, s3 = 100.01;
        const double zm = (z1 + z2) / 2, sm = (s1 + s2) / 2, sm2 = (s1 + s3) / 2;
        const double a = sm * std::cos(zm), b = sm2 * std::cos(z3);
        const double w1 = s1 * std::cos(z1), w2 = s2 * std::cos(z2), w3 = s3 * std::cos(z3);
        cases.push_back({"a second face two pairs with the held face-one distance",
                         {{true, z1, s1, 0}, {true, 2 * kPi - z2, s2, 0}, {true, 2 * kPi - z3, s3, 0}},
                         1,
                         (a + b) / 2,
                         (sm * std::sin(zm) + sm2 * std::sin(z3)) / 2,
                         std::max({w1, w2, w3}),
                         std::min({w1, w2, w3}),
                         Spread({w1, w2, w3}, (a + b) / 2)});
    }
    {
        // A face-two reading without distance: left out of the mean distance, its spread term
        // uses the face-one distance.
        const double z1 = 1.5, z2 = 1.503, s1 = 50.0;
        const double zm = (z1 + z2) / 2;
        const double v = s1 * std::cos(zm);
        const double w1 = s1 * std::cos(z1), w2 = s1 * std::cos(z2);
        cases.push_back({"face two without slope distance",
                         {{true, z1, s1, 0}, {true, 2 * kPi - z2, U, 0}},
                         1,
                         v,
                         s1 * std::sin(zm),
                         std::max(w1, w2),
                         std::min(w1, w2),
                         Spread({w1, w2}, v)});
    }
    {
        const double v = -(1.234 + 1.236) / 2;
        cases.push_back({"digital-level readings, a deleted one ignored",
                         {{false, 1.234, 30.0, 0}, {false, 9.0, 99.0, 1}, {false, 1.236, 31.0, 0}},
                         1,
                         v,
                         30.5,
                         -1.234,
                         -1.236,
                         Spread({-1.234, -1.236}, v)});
    }
    cases.push_back({"all deleted", {{true, 1.5, 100.0, 1}, {false, 1.2, 30.0, 1}}, 0, 0, 0, 0, 0, 0});
    cases.push_back({"no zenith and no distance", {{true, U, U, 0}}, 0, 0, 0, 0, 0, 0});
    return cases;
}
} // namespace

TEST(LevelReadingTest, StatisticsMatchAnIndependentReduction)
{
    for (const StatsCase& c : Cases())
    {
        SCOPED_TRACE(c.name);
        ReadingList list;
        Fill(list, c.readings);
        double meanV = -1, meanH = -1, maxV = -1, minV = -1, sd = -1;
        ASSERT_EQ(c.result, list.GetStatistics(meanV, meanH, maxV, minV, sd));
        EXPECT_NEAR(c.meanV, meanV, 1e-9);
        EXPECT_NEAR(c.meanH, meanH, 1e-9);
        EXPECT_NEAR(c.maxV, maxV, 1e-9);
        EXPECT_NEAR(c.minV, minV, 1e-9);
        EXPECT_NEAR(c.sd, sd, 1e-9);
        EXPECT_FALSE(std::isnan(sd));
    }
}

TEST(LevelReadingTest, VerticalOfOneReading)
{
    ReadingList list;
    list.AddTrigReading(U, 1.5, 0.0, 0); // no earlier distance
    list.AddTrigReading(80.0, 1.4, 0.0, 0);
    list.AddTrigReading(U, 1.6, 0.0, 0); // takes 80 from the reading before
    list.AddDigitalLevelReading(1.25, 40.0, 1);

    double v = 0.0;
    EXPECT_FALSE(list.VDiffAtIndex(0, v));
    ASSERT_TRUE(list.VDiffAtIndex(1, v));
    EXPECT_DOUBLE_EQ(80.0 * std::cos(1.4), v);
    ASSERT_TRUE(list.VDiffAtIndex(2, v));
    EXPECT_DOUBLE_EQ(80.0 * std::cos(1.6), v);
    ASSERT_TRUE(list.VDiffAtIndex(3, v)); // deleted readings still answer
    EXPECT_DOUBLE_EQ(-1.25, v);
    EXPECT_FALSE(list.VDiffAtIndex(4, v));
    EXPECT_EQ(4u, list.Count());
    EXPECT_EQ(3u, list.UndeletedCount());

    // The last undeleted reading is the third: distance from the one before it.
    double sd = 0, za = 0, vert = 0, hd = 7.0;
    int isTrig = -1;
    ASSERT_TRUE(list.GetLastReadingInfo(sd, za, vert, hd, isTrig));
    EXPECT_EQ(1, isTrig);
    EXPECT_DOUBLE_EQ(80.0, sd);
    EXPECT_DOUBLE_EQ(1.6, za);
    EXPECT_DOUBLE_EQ(80.0 * std::cos(1.6), vert);
    EXPECT_DOUBLE_EQ(7.0, hd);

    // A digital-level reading gives the staff reading itself, not negated.
    list.GetPointer(3)->SetAsNotDeleted();
    ASSERT_TRUE(list.GetLastReadingInfo(sd, za, vert, hd, isTrig));
    EXPECT_EQ(0, isTrig);
    EXPECT_DOUBLE_EQ(1.25, vert);
    EXPECT_DOUBLE_EQ(40.0, hd);

    ReadingList empty;
    EXPECT_FALSE(empty.GetLastReadingInfo(sd, za, vert, hd, isTrig));
}

TEST(LevelReadingTest, CopiesAndShots)
{
    ReadingList list;
    list.AddTrigReading(12.5, 1.55, 0.3, 1);
    list.AddDigitalLevelReading(1.1, 22.0, 0);
    EXPECT_EQ(0, list.Add(static_cast<Reading*>(nullptr)));
    EXPECT_EQ(0, list.Add(static_cast<const LevelsShot*>(nullptr)));

    ReadingList copy;
    copy.AddDigitalLevelReading(5.0, 5.0, 0);
    copy.Copy(list);
    ASSERT_EQ(2u, copy.Count());
    const TrigReading* t = dynamic_cast<const TrigReading*>(copy.GetPointer(0));
    ASSERT_NE(nullptr, t);
    EXPECT_TRUE(t->IsDeleted());
    EXPECT_DOUBLE_EQ(1.55, t->GetZa());
    EXPECT_DOUBLE_EQ(12.5, t->GetSd());
    EXPECT_DOUBLE_EQ(0.3, t->GetHa());

    // A shot takes a reading's kind and pair; the other pair becomes unknown.
    LevelsShot shot;
    shot.Init(LEVEL_SHOT_TRIG);
    shot.Copy(*copy.GetPointer(1));
    EXPECT_TRUE(shot.IsDigitalLevelShotType());
    double a = 0, b = 0;
    EXPECT_FALSE(shot.GetTrigData(a, b));
    EXPECT_FALSE(shot.SetTrigData(1.0, 2.0));
    ASSERT_TRUE(shot.GetDigitalLevelData(a, b));
    EXPECT_DOUBLE_EQ(1.1, a);
    EXPECT_DOUBLE_EQ(22.0, b);
    EXPECT_EQ(U, shot.zenith);
    EXPECT_EQ(U, shot.slopeDist);

    EXPECT_EQ(1, copy.Add(&shot));
    const LevelReading* l = dynamic_cast<const LevelReading*>(copy.GetPointer(2));
    ASSERT_NE(nullptr, l);
    EXPECT_FALSE(l->IsDeleted());
    EXPECT_DOUBLE_EQ(22.0, l->GetHd());

    copy.Clear();
    EXPECT_EQ(0u, copy.Count());
    EXPECT_EQ(nullptr, copy.GetPointer(0));
}

TEST(LevelReadingTest, CalcElevation)
{
    EXPECT_DOUBLE_EQ(100.0 + 1.5 - 0.2, ReadingList::CalcElevation(100.0, 1.5, 0.2, 1));
    EXPECT_DOUBLE_EQ(100.0 - 1.5 + 0.2, ReadingList::CalcElevation(100.0, 1.5, 0.2, 0));
}
