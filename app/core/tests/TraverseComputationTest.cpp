#include <array>
#include <cmath>
#include <core/raw/RawDataProcessor.h>
#include <core/raw/TraverseComputation.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

struct Fixture
{
    std::map<std::string, std::array<double, 3>> points;
    TraverseComputation t;
    RawDataProcessor p;
    fs::path file = fs::temp_directory_path() /
                    ("zyvant-trav-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".rw5");
    explicit Fixture(const std::string& raw)
    {
        std::ofstream(file, std::ios::binary) << raw;
        p.SetRawFile(file.string());
        p.ProcessRawFile(0, false, false, nullptr);
        t.m_LookUpPoint = [this](const std::string& id, double& e, double& n, double& z)
        {
            auto it = points.find(id);
            if (it == points.end())
                return false;
            e = it->second[0];
            n = it->second[1];
            z = it->second[2];
            return true;
        };
        t.m_StorePoint = [this](const std::string& id, double e, double n, double z)
        {
            points[id] = {e, n, z};
            return true;
        };
    }
    ~Fixture() { fs::remove(file); }
};

// A square loop A-B-C-D-A of 100 m sides, turned by angles right from a north backsight; the
// leg B-C is measured 3 cm long, so the loop misses A by 3 cm to the south.
const char* kLoop = "SP,PNA,N 1000.0000,E 1000.0000,EL100.0000,--start\n"
                    "LS,HI1.5000,HR1.5000\n"
                    "BK,OPA,BP,BS0.0000,BC0.0000\n"
                    "TR,OPA,FPB,AR90.0000,ZE90.0000,SD100.0000,--\n"
                    "SS,OPB,FPS1,AR45.0000,ZE90.0000,SD10.0000,--side\n"
                    "TR,OPB,FPC,AR270.0000,ZE90.0000,SD100.0300,--\n"
                    "TR,OPC,FPD,AR270.0000,ZE90.0000,SD100.0000,--\n"
                    "TR,OPD,FPA,AR270.0000,ZE89.5900,SD100.0000,--\n";

TEST(TraverseComputationTest, LoopClosureAndCompassAdjustment)
{
    Fixture f(kLoop);
    ASSERT_EQ(f.t.ComputeForward(f.p.ProcessingList()), ERR_OK);
    EXPECT_NEAR(f.points["B"][0], 1100.0, 1e-9);
    EXPECT_NEAR(f.points["B"][1], 1000.0, 1e-9);
    EXPECT_NEAR(f.points["C"][1], 899.97, 1e-9);
    // Side shot from B, 45° right of the backsight to A (west): north-west.
    EXPECT_NEAR(f.points["S1"][0], 1100.0 - 10.0 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(f.points["S1"][1], 1000.0 + 10.0 / std::sqrt(2.0), 1e-9);

    TraverseClosure closure;
    ASSERT_EQ(f.t.ComputeClosure("A", "A", 1000.0, 1000.0, 100.0, closure), ERR_OK);
    EXPECT_EQ(closure.m_Legs, 4);
    EXPECT_NEAR(closure.m_EastError, 0.0, 1e-6);
    // The last leg rises by one minute of arc: it is shorter in plan and ends higher.
    const double lastH = 100.0 * std::cos(1.0 / 60.0 * M_PI / 180.0);
    const double northError = -0.03 - (100.0 - lastH);
    EXPECT_NEAR(closure.m_NorthError, northError, 1e-9);
    EXPECT_NEAR(closure.m_ElevationError, 100.0 * std::sin(1.0 / 60.0 * M_PI / 180.0), 1e-9);
    EXPECT_NEAR(closure.m_SlopeLength, 400.03, 1e-9);

    std::vector<AdjustedTraversePoint> adjusted;
    ASSERT_EQ(f.t.Adjust(TraverseRule::Compass, closure, true, adjusted), ERR_OK);
    ASSERT_EQ(adjusted.size(), 4u);
    EXPECT_NEAR(f.points["A"][0], 1000.0, 1e-9);
    EXPECT_NEAR(f.points["A"][1], 1000.0, 1e-9);
    EXPECT_NEAR(f.points["A"][2], 100.0, 1e-9);
    // C has taken its share of the northing correction by the lengths as reduced.
    EXPECT_NEAR(f.points["C"][1], 899.97 - northError * 200.03 / (300.03 + lastH), 1e-9);
}

TEST(TraverseComputationTest, RecordsThatCannotBeComputedStopTheRun)
{
    struct Case
    {
        const char* raw;
        ErrorID expected;
    } cases[] = {
        {"BK,OPA,BPB,BS,BC0\n", kErrRawOccupiedMissing},
        {"SP,PNA,N 0,E 0,EL0,--\nBK,OPA,BPA,BS,BC0\n", kErrRawBacksightSame},
        {"SP,PNA,N 0,E 0,EL0,--\nBK,OPA,BPB,BS,BC0\n", kErrRawBacksightMissing},
        {"TR,OPX,FPB,AZ0,ZE90,SD1,--\n", kErrRawStationMissing},
        {"SP,PNA,N 0,E 0,EL0,--\nTR,OPA,FPB,AR0,ZE90,SD1,--\n", kErrRawNoBacksight},
    };
    for (const Case& c : cases)
    {
        Fixture f(c.raw);
        EXPECT_EQ(f.t.ComputeForward(f.p.ProcessingList()), c.expected) << c.raw;
        // A later walk passes over the record and says why, and goes on to the next.
        Fixture g(std::string(c.raw) + "SP,PNZ,N 5,E 6,EL7,--\n");
        std::vector<ErrorID> passed;
        g.t.m_PassOver = [&passed](ErrorID code, const std::string&) { passed.push_back(code); };
        EXPECT_EQ(g.t.ComputeForward(g.p.ProcessingList()), ERR_OK) << c.raw;
        EXPECT_EQ(passed, std::vector<ErrorID>{c.expected}) << c.raw;
        EXPECT_EQ(g.points.count("Z"), 1u) << c.raw;
    }
    Fixture f(kLoop);
    ASSERT_EQ(f.t.ComputeForward(f.p.ProcessingList()), ERR_OK);
    TraverseClosure closure;
    EXPECT_EQ(f.t.ComputeClosure("A", "Q", 0, 0, 0, closure), kErrRawNoClosure);
}
} // namespace
