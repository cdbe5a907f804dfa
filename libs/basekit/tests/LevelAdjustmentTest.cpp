// The run computation and the misclosure distribution, checked against a least-squares
// adjustment of the same sights set up and solved here from the normal equations.

#include <basekit/LevelList.h>
#include <basekit/LevelsAdjustment.h>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double U = kLevelUnknown;

// One observed sight of a single levelling line: a backsight from a new set-up on `point`,
// or a foresight on `point` from the current set-up. `v` is the vertical difference from the
// instrument to the rod's zero point; `weight` the inverse of its variance.
struct Sight
{
    bool plus;
    std::string point;
    double v;
    double weight;
};

// Least-squares heights of every set-up and foresight point, with the two benchmarks fixed.
// Unknowns are "HI<k>" for set-up k and the foresight point names.
std::map<std::string, double> LeastSquares(const std::map<std::string, double>& known,
                                           const std::vector<Sight>& sights)
{
    std::map<std::string, int> index;
    std::vector<std::string> names;
    auto unknown = [&](const std::string& name)
    {
        if (known.count(name) != 0)
            return -1;
        if (index.count(name) == 0)
        {
            index[name] = static_cast<int>(names.size());
            names.push_back(name);
        }
        return index[name];
    };

    // Rows: x_to - x_from = observed.
    struct Row
    {
        std::string from, to;
        double observed, weight;
    };
    std::vector<Row> rows;
    int setup = 0;
    for (const Sight& s : sights)
    {
        if (s.plus)
        {
            ++setup;
            rows.push_back({s.point, "HI" + std::to_string(setup), -s.v, s.weight});
        }
        else
            rows.push_back({"HI" + std::to_string(setup), s.point, s.v, s.weight});
    }
    for (const Row& r : rows)
    {
        unknown(r.from);
        unknown(r.to);
    }

    const size_t n = names.size();
    std::vector<std::vector<double>> N(n, std::vector<double>(n, 0.0));
    std::vector<double> t(n, 0.0);
    for (const Row& r : rows)
    {
        const int i = unknown(r.from), j = unknown(r.to);
        double l = r.observed;
        if (i < 0)
            l += known.at(r.from);
        if (j < 0)
            l -= known.at(r.to);
        // Row a: +1 at j, -1 at i.
        if (j >= 0)
        {
            N[j][j] += r.weight;
            t[j] += r.weight * l;
        }
        if (i >= 0)
        {
            N[i][i] += r.weight;
            t[i] -= r.weight * l;
        }
        if (i >= 0 && j >= 0)
        {
            N[i][j] -= r.weight;
            N[j][i] -= r.weight;
        }
    }
    // Gaussian elimination with partial pivoting.
    for (size_t c = 0; c < n; ++c)
    {
        size_t p = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(N[r][c]) > std::fabs(N[p][c]))
                p = r;
        std::swap(N[c], N[p]);
        std::swap(t[c], t[p]);
        for (size_t r = c + 1; r < n; ++r)
        {
            const double f = N[r][c] / N[c][c];
            for (size_t k = c; k < n; ++k)
                N[r][k] -= f * N[c][k];
            t[r] -= f * t[c];
        }
    }
    std::vector<double> x(n, 0.0);
    for (size_t c = n; c-- > 0;)
    {
        double sum = t[c];
        for (size_t k = c + 1; k < n; ++k)
            sum -= N[c][k] * x[k];
        x[c] = sum / N[c][c];
    }
    std::map<std::string, double> result;
    for (size_t k = 0; k < n; ++k)
        result[names[k]] = x[k];
    return result;
}

// The adjusted heights the list holds for its sights, in record order: the adjusted HI of
// each backsight and the adjusted elevation of each foresight (taken from each run's last
// record, the one that carries the run's results).
std::vector<double> AdjustedSights(LevelList& list)
{
    std::vector<double> values;
    list.Compute();
    for (list.setTop(); list.GetCurrentRec() != nullptr; list.setNext())
    {
        const LEVELS_RAWREC* rec = list.GetCurrentRec();
        if ((rec->type == LEV_BS || rec->type == LEV_FS) && rec->shot.elev != U)
            values.push_back(rec->shot.adjElev);
    }
    return values;
}

std::vector<double> Expected(const std::map<std::string, double>& solution,
                             const std::map<std::string, double>& known, const std::vector<Sight>& sights)
{
    std::vector<double> values;
    int setup = 0;
    for (const Sight& s : sights)
    {
        if (s.plus)
            values.push_back(solution.at("HI" + std::to_string(++setup)));
        else
            values.push_back(known.count(s.point) ? known.at(s.point) : solution.at(s.point));
    }
    return values;
}

ReadingList& Digital(ReadingList& list, double staff, double distance)
{
    list.Clear();
    list.AddDigitalLevelReading(staff, distance, 0);
    return list;
}

struct DigitalSight
{
    bool plus;
    const char* point;
    double staff;
    double distance;
};

// BM1 (100.000) to BM2 (100.080) through two turning points, with a side shot.
const std::vector<DigitalSight> kDigitalLoop = {
    {true, "BM1", 1.5, 30.0},   {false, "TP1", 0.8, 35.0}, {true, "TP1", 1.2, 40.0},
    {false, "S1", 2.0, 10.0},   {false, "TP2", 0.5, 45.0}, {true, "TP2", 0.9, 25.0},
    {false, "BM2", 2.25, 28.0},
};

void BuildDigital(LevelList& list, double distanceScale)
{
    ReadingList r;
    for (const DigitalSight& s : kDigitalLoop)
    {
        const double d = s.distance * distanceScale;
        if (std::string(s.point) == "BM1")
            list.AddBMPlus("BM1", "", 0.0, 100.0, Digital(r, s.staff, d));
        else if (std::string(s.point) == "BM2")
            list.AddBMMinus("BM2", "", 0.0, 100.08, Digital(r, s.staff, d));
        else if (s.plus)
            list.AddTPPlus(s.point, "", 0.0, Digital(r, s.staff, d));
        else
            list.AddSSMinus(s.point, "", 0.0, Digital(r, s.staff, d));
    }
}

std::vector<Sight> DigitalSights(bool weighted)
{
    std::vector<Sight> sights;
    for (const DigitalSight& s : kDigitalLoop)
        sights.push_back({s.plus, s.point, -s.staff, weighted ? 1.0 / s.distance : 1.0});
    return sights;
}
} // namespace

TEST(LevelAdjustmentTest, DistanceWeightedLoopMatchesLeastSquares)
{
    LevelList list;
    BuildDigital(list, 1.0);
    // Adding computes only the new records; the loop is measured by a full computation.
    EXPECT_EQ(0, list.GetNumTurns());
    list.Compute();
    EXPECT_NEAR(0.03, list.GetClosure(), 1e-12);
    EXPECT_NEAR(100.05, list.GetLastTPElev(), 1e-12);
    EXPECT_NEAR(30.0 + 40.0 + 25.0, list.GetBShdist(), 1e-12);
    EXPECT_NEAR(35.0 + 45.0 + 28.0, list.GetFShdist(), 1e-12); // the side shot is not in the loop
    EXPECT_EQ(6, list.GetNumTurns());
    LevelsAdjustment adjustment(&list);
    EXPECT_TRUE(adjustment.PerformAdjustment());

    const std::map<std::string, double> known = {{"BM1", 100.0}, {"BM2", 100.08}};
    const std::vector<Sight> sights = DigitalSights(true);
    const std::map<std::string, double> solution = LeastSquares(known, sights);
    const std::vector<double> expected = Expected(solution, known, sights);
    const std::vector<double> actual = AdjustedSights(list);
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-9) << "sight " << i;

    double adjusted = 0.0;
    ASSERT_TRUE(list.GetPtList()->GetAdjZ("TP2", adjusted));
    EXPECT_NEAR(solution.at("TP2"), adjusted, 1e-9);
    ASSERT_TRUE(list.GetPtList()->GetAdjZ("S1", adjusted));
    EXPECT_NEAR(solution.at("S1"), adjusted, 1e-9);
}

TEST(LevelAdjustmentTest, WithoutDistancesEverySightWeighsTheSame)
{
    LevelList list;
    BuildDigital(list, 0.0);
    list.Compute();
    EXPECT_EQ(0.0, list.GetBShdist() + list.GetFShdist());
    EXPECT_EQ(6, list.GetNumTurns());

    const std::map<std::string, double> known = {{"BM1", 100.0}, {"BM2", 100.08}};
    const std::vector<Sight> sights = DigitalSights(false);
    const std::vector<double> expected = Expected(LeastSquares(known, sights), known, sights);
    const std::vector<double> actual = AdjustedSights(list);
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-9) << "sight " << i;
}

// Total-station sights: face pairs and a changed rod height.
TEST(LevelAdjustmentTest, TrigonometricLoopMatchesLeastSquares)
{
    struct Pointing
    {
        double zenith, distance;
    };
    struct TrigSight
    {
        bool plus;
        const char* point;
        double rod;
        std::vector<Pointing> pointings;
    };
    const std::vector<TrigSight> loop = {
        {true, "BM1", 1.8, {{1.5600, 40.112}, {2 * kPi - 1.5604, 40.114}}},
        {false, "TP1", 1.8, {{1.5800, 52.300}, {2 * kPi - 1.5802, 52.296}}},
        {true, "TP1", 2.0, {{1.5500, 33.010}}},
        {false, "BM2", 2.0, {{1.5900, 47.800}, {2 * kPi - 1.5898, 47.806}}},
    };
    LevelList list;
    ReadingList r;
    std::vector<Sight> sights;
    for (const TrigSight& s : loop)
    {
        r.Clear();
        double zsum = 0, ssum = 0;
        for (const Pointing& p : s.pointings)
        {
            r.AddTrigReading(p.distance, p.zenith, 0.0, 0);
            zsum += p.zenith > kPi ? 2 * kPi - p.zenith : p.zenith;
            ssum += p.distance;
        }
        const double z = zsum / s.pointings.size(), d = ssum / s.pointings.size();
        sights.push_back({s.plus, s.point, d * std::cos(z) - s.rod, 1.0 / (d * std::sin(z))});
        const std::string point = s.point;
        if (point == "BM1")
            list.AddBMPlus("BM1", "", s.rod, 250.0, r);
        else if (point == "BM2")
            list.AddBMMinus("BM2", "", s.rod, 249.5, r);
        else if (s.plus)
            list.AddTPPlus(s.point, "", s.rod, r);
        else
            list.AddTPMinus(s.point, "", s.rod, r);
    }
    const std::map<std::string, double> known = {{"BM1", 250.0}, {"BM2", 249.5}};
    const std::vector<double> expected = Expected(LeastSquares(known, sights), known, sights);
    const std::vector<double> actual = AdjustedSights(list);
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-9) << "sight " << i;
    EXPECT_DOUBLE_EQ(2.0, list.GetLastRodHt());
    // The closing foresight lands on the closing benchmark.
    EXPECT_NEAR(249.5, actual.back(), 1e-9);
}

TEST(LevelAdjustmentTest, RunsWithoutAClosedLoop)
{
    ReadingList r;
    {
        SCOPED_TRACE("only an opening benchmark and backsights");
        LevelList list;
        list.AddBMPlus("BM1", "", 0.0, 10.0, Digital(r, 1.0, 20.0));
        EXPECT_EQ(U, list.GetClosure());
        EXPECT_DOUBLE_EQ(11.0, list.GetLastHIElev());
        LevelsAdjustment adjustment(&list);
        EXPECT_FALSE(adjustment.PerformAdjustment());
        LevelList empty;
        LevelsAdjustment none(&empty);
        EXPECT_FALSE(none.PerformAdjustment());
    }
    {
        SCOPED_TRACE("a foresight before any backsight computes nothing");
        LevelList list;
        list.AddTPMinus("P1", "", 0.0, Digital(r, 1.0, 20.0));
        EXPECT_EQ(U, list.GetLastTPElev());
        EXPECT_EQ(U, list.getRec(0)->shot.elev);
    }
    {
        SCOPED_TRACE("a backsight on an unknown point keeps the previous HI");
        LevelList list;
        list.AddBMPlus("BM1", "", 0.0, 10.0, Digital(r, 1.0, 20.0));
        list.AddTPPlus("NOWHERE", "", 0.0, Digital(r, 3.0, 20.0));
        list.AddTPMinus("P1", "", 0.0, Digital(r, 0.5, 20.0));
        EXPECT_DOUBLE_EQ(10.5, list.GetLastTPElev());
    }
}

TEST(LevelAdjustmentTest, ClosureAndRunDetails)
{
    ReadingList r;
    {
        SCOPED_TRACE("a closure of exactly 0 leaves the computed heights");
        LevelList list;
        list.AddBMPlus("BM1", "", 0.0, 10.0, Digital(r, 1.5, 20.0));
        list.AddBMMinus("BM2", "", 0.0, 10.25, Digital(r, 1.25, 20.0));
        list.Compute();
        EXPECT_EQ(0.0, list.GetClosure());
        const LEVELS_RAWREC* fs = list.getRec(3);
        ASSERT_EQ(LEV_FS, fs->type);
        EXPECT_EQ(fs->shot.elev, fs->shot.adjElev);
    }
    {
        SCOPED_TRACE("a side shot after the closing foresight changes the closure");
        LevelList list;
        list.AddBMPlus("BM1", "", 0.0, 10.0, Digital(r, 1.5, 20.0));
        list.AddBMMinus("BM2", "", 0.0, 10.25, Digital(r, 1.25, 20.0));
        list.AddSSMinus("SS9", "", 0.0, Digital(r, 2.0, 5.0));
        EXPECT_DOUBLE_EQ(10.25 - 9.5, list.GetClosure());
    }
    {
        SCOPED_TRACE("three readings on one foresight: only the last record carries the run");
        LevelList list;
        list.AddBMPlus("BM1", "", 0.0, 10.0, Digital(r, 1.5, 20.0));
        r.Clear();
        r.AddDigitalLevelReading(1.24, 20.0, 0);
        r.AddDigitalLevelReading(1.25, 20.2, 0);
        r.AddDigitalLevelReading(1.26, 20.4, 0);
        list.AddBMMinus("BM2", "", 0.0, 10.26, r);
        list.Compute();
        const int first = 3;
        for (int i = first; i < first + 2; ++i)
        {
            EXPECT_EQ(U, list.getRec(i)->shot.vertDiff);
            EXPECT_EQ(0, list.getRec(i)->shot.inLoop);
        }
        const LEVELS_RAWREC* last = list.getRec(first + 2);
        EXPECT_NEAR(-1.25, last->shot.vertDiff, 1e-12);
        EXPECT_NEAR(20.2, last->shot.horizDist, 1e-12);
        EXPECT_NEAR(10.25, last->shot.elev, 1e-12);
        EXPECT_EQ(1, last->shot.inLoop);
        EXPECT_NEAR(10.26, last->shot.adjElev, 1e-12);
        EXPECT_NEAR(10.25, list.getRec(first + 3)->bm.compElev, 1e-12);
    }
}

// A record handed out for writing marks the run stale; the next getter recomputes it.
TEST(LevelAdjustmentTest, EditedRecordsAreRecomputed)
{
    ReadingList r;
    LevelList list;
    list.AddBMPlus("BM1", "", 0.0, 10.0, Digital(r, 1.5, 20.0));
    list.AddTPMinus("P1", "", 0.0, Digital(r, 0.5, 20.0));
    EXPECT_DOUBLE_EQ(11.0, list.GetLastTPElev());
    LEVELS_RAWREC* bm = list.getRec(1);
    ASSERT_EQ(LEV_BM, bm->type);
    bm->bm.elev = 20.0;
    EXPECT_DOUBLE_EQ(21.0, list.GetLastTPElev());
    list.getRec(1)->active = 0; // without its benchmark the run has no height
    EXPECT_EQ(U, list.GetLastHIElev());
    EXPECT_EQ(U, list.GetStartBMElev());
}
