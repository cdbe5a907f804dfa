#include <cmath>
#include <core/raw/Triangulation.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class TriangulationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-triangulation-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZYVANT_HOME", home_.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
    }
    std::string WriteRaw(const std::string& text)
    {
        const std::string path = home_ + "/J.rw5";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    TriangulationPointLookup Lookup()
    {
        return [this](const std::string& id, CrdPoint& point)
        {
            const auto it = known_.find(id);
            if (it == known_.end())
                return false;
            point = CrdPoint{};
            point.SetNameChars(id.c_str());
            point.SetCoordinates(it->second[0], it->second[1], it->second[2]);
            return true;
        };
    }
    std::string home_;
    std::map<std::string, std::array<double, 3>> known_{
        {"ST1", {1000.0, 1000.0, 10.0}}, {"ST2", {1100.0, 1000.0, 10.0}}, {"BS1", {1000.0, 1100.0, 0.0}}};
};

const char* kHeader = "JB,NMJ,DT01-01-2026,TM10:00:00\nMO,AD0,UN2,SF1.00000000,EC0,EO0.0,AU0\n";
} // namespace

TEST_F(TriangulationTest, CandidatesNeedAngleOnlyShotsFromTwoStations)
{
    const std::string raw =
        WriteRaw(std::string(kHeader) + "SS,OPST1,FPP7,AR45.0000,ZE90.0000,SD0.0000,--\n"
                                        "SS,OPA1,FPP8,AR45.0000,ZE90.0000,SD0.0000,--\n"
                                        "SS,OPST12,FPP7,AR45.0000,ZE90.0000,SD0.0000,--\n"
                                        "SS,OPST1,FPP7,AR46.0000,ZE90.0000,SD0.0000,--\n"
                                        "SS,OP1,FPP8,AR45.0000,ZE90.0000,SD0.0000,--\n"
                                        "SS,OPST1,FPP9,AR45.0000,ZE90.0000,SD0.0000,--\n"
                                        "SS,OPST2,FPP9,AR45.0000,ZE90.0000,SD12.0000,--\n"
                                        "SS,OPST2,FPP7,AR45.0000,ZE90.0000,SD0.0000,--\n");
    std::vector<std::string> list;
    ASSERT_EQ(BuildTriangulationList(raw, list), 2);
    EXPECT_EQ(list[0], "P7 (From: ST1, ST12, ST2)");
    EXPECT_EQ(list[1], "P8 (From: A1, 1)");
}

TEST_F(TriangulationTest, CollectsBothFacesAndSkipsUnusableShots)
{
    // ST1 backsights BS1 (north) with circle 0; ST2 has no coordinates for its backsight but is a
    // second setup, so its shots without a known backsight are left out; P7 is north-east of ST1.
    const std::string raw =
        WriteRaw(std::string(kHeader) + "BK,OPST1,BPBS1,BS0.0000,BC10.0000\n"
                                        "SS,OPST1,FPP7,AR55.0000,ZE90.0000,SD0.0000,--TREE\n"
                                        "SS,OPST1,FPP7,AR235.0000,ZE270.0000,SD0.0000,--\n"
                                        "BR,OPST1,FPBS1,AR190.0000,ZE270.0000,SD0.0000,--\n"
                                        "SS,OPX,FPP7,AR1.0000,ZE90.0000,SD0.0000,--\n"
                                        "BK,OPST2,BPST1,BS270.0000,BC0.0000\n"
                                        "BD,OPST2,FPST1,AR30.0000,ZE90.0000,SD0.0000,--\n"
                                        "SS,OPST2,FPp7,AR345.0000,ZE85.3000,SD141.4214,--\n"
                                        "SS,OPST2,FPP7,AR1.0000,ZE275.0000,SD0.0000,--\n"
                                        "BK,OPST2,BPQQ,BS0.0000,BC0.0000\n"
                                        "SS,OPST2,FPP7,AR1.0000,ZE90.0000,SD0.0000,--\n");
    TriangulationData data;
    PrepareTriangulationData(data, "P7 (From: ST1, ST2)", 1);
    int solverCount = -1;
    TriangulationErrors errors;
    errors.m_AnglePointing = 3.0;
    errors.m_AngleReading = 4.0;
    errors.m_DistancePpm = 2.0;
    const int result = CollectTriangulationObservations(raw, data, 0.9996, errors, Lookup(),
                                                        [&](TriangulationData& d)
                                                        {
                                                            solverCount = d.m_Count;
                                                            return 0;
                                                        });
    ASSERT_EQ(result, 0);
    ASSERT_EQ(solverCount, 3);
    EXPECT_DOUBLE_EQ(data.m_ScaleFactor, 0.9996);
    EXPECT_STREQ(data.m_Target.GetDescChars(), "TREE");
    // Face 1 against the BK circle; face 2 against the BR that follows it; ST2 against its BD.
    EXPECT_NEAR(data.m_Directions[0], 45.0, 1e-9);
    EXPECT_NEAR(data.m_Directions[1], 45.0, 1e-9);
    EXPECT_NEAR(data.m_Zeniths[1], 90.0, 1e-9);
    EXPECT_NEAR(data.m_Directions[2], 315.0, 1e-9);
    EXPECT_NEAR(data.m_Zeniths[2], 85.5, 1e-9);
    EXPECT_DOUBLE_EQ(data.m_Distances[2], 141.4214);
    EXPECT_NEAR(data.m_DistanceErrors[2], 0.01 + 2.0e-6 * 141.4214, 1e-12);
    EXPECT_DOUBLE_EQ(data.m_AngleErrors[0], 5.0);
    EXPECT_STREQ(data.m_Stations[2].GetNameChars(), "ST2");
    EXPECT_STREQ(data.m_Backsights[2].GetNameChars(), "ST1");
    EXPECT_DOUBLE_EQ(data.m_Distances[3], kTriangulationNoValue);
}

TEST_F(TriangulationTest, SingleSetupMakesSubstituteBacksightAndTooFewIsReported)
{
    const std::string raw =
        WriteRaw(std::string(kHeader) + "BK,OPST1,BPNONE,BS90.0000,BC0.0000\n"
                                        "SS,OPST1,FPP7,AR10.0000,ZE90.0000,SD0.0000,--\n"
                                        "SS,OPST1,FPP7,AR10.0000,ZE90.0000,SD0.0000,--\n");
    TriangulationData data;
    PrepareTriangulationData(data, "P7 (From: ST1, ST2)", 1);
    ASSERT_EQ(
        CollectTriangulationObservations(raw, data, 1.0, {}, Lookup(), [](TriangulationData&) { return 0; }),
        0);
    EXPECT_NEAR(data.m_Backsights[0].GetEast(), 2000.0, 1e-9);
    EXPECT_NEAR(data.m_Backsights[0].GetNorth(), 1000.0, 1e-9);

    const std::string one =
        WriteRaw(std::string(kHeader) + "BK,OPST1,BPBS1,BS0.0000,BC0.0000\n"
                                        "SS,OPST1,FPP7,AR10.0000,ZE90.0000,SD0.0000,--\n");
    EXPECT_EQ(
        CollectTriangulationObservations(one, data, 1.0, {}, Lookup(), [](TriangulationData&) { return 0; }),
        kTriangulationTooFewObservations);
}

TEST_F(TriangulationTest, FiftyObservationsAtMost)
{
    std::string text = std::string(kHeader) + "BK,OPST1,BPBS1,BS0.0000,BC0.0000\n";
    for (int i = 0; i < 60; ++i)
        text += "SS,OPST1,FPP7,AR10.0000,ZE90.0000,SD0.0000,--\n";
    TriangulationData data;
    PrepareTriangulationData(data, "P7 (From: ST1, ST2)", 1);
    EXPECT_EQ(CollectTriangulationObservations(WriteRaw(text), data, 1.0, {}, Lookup(),
                                               [](TriangulationData& d)
                                               { return d.m_Count == 50 ? 0 : 520; }),
              0);
}

TEST_F(TriangulationTest, AcceptedPointIsStoredWithItsRawTextOrNotAtAll)
{
    EXPECT_EQ(TriangulationPendingFilePath("C:\\jobs\\J.crd", "/data"), "C:/jobs/triangulation_$append.txt");
    EXPECT_EQ(TriangulationPendingFilePath("J.crd", "/data"), "/data/triangulation_$append.txt");

    CrdPoint point;
    point.SetNameChars("P7");
    point.SetDescChars("TREE, OAK");
    point.SetCoordinates(1050.0, 1050.12345, 9.5);
    const std::string pending = home_ + "/triangulation_$append.txt";
    int stored = 0;
    ASSERT_EQ(StoreTriangulatedPoint(pending, point, [&](const CrdPoint&) { return ++stored > 0; }), ERR_OK);
    const std::string expected =
        "\n--Triangulation: Point P7\nSP,PNP7,N 1050.1235,E 1050.0000,EL9.5000,--TREE, OAK";
    EXPECT_EQ(Read(pending), expected);

    // A failed store takes the raw text back.
    EXPECT_NE(StoreTriangulatedPoint(pending, point, [](const CrdPoint&) { return false; }), ERR_OK);
    EXPECT_EQ(Read(pending), expected);

    // A pending file that cannot be written stores nothing.
    stored = 0;
    EXPECT_NE(StoreTriangulatedPoint(home_ + "/missing/t.txt", point,
                                     [&](const CrdPoint&) { return ++stored > 0; }),
              ERR_OK);
    EXPECT_EQ(stored, 0);
}

TEST_F(TriangulationTest, ReportListsResultAndEveryObservation)
{
    TriangulationData data;
    PrepareTriangulationData(data, "P7 (From: ST1, ST2)", 1);
    data.m_Target.SetCoordinates(1050.0, 1050.12345, 9.5);
    data.m_StdDevEast = 0.002;
    data.m_AngularRms = 1.25;
    data.m_Count = 2;
    data.m_Stations[0].SetNameChars("ST1");
    data.m_Backsights[0].SetNameChars("BS1");
    data.m_AngularResiduals[0] = -1.26;
    data.m_Stations[1].SetNameChars("ST2");
    data.m_Backsights[1].SetNameChars("ST1");
    const std::vector<std::string> lines = TriangulationReportLines(data);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[2], "X\t1050.0000\t0.0020");
    EXPECT_EQ(lines[3], "Y\t1050.1235\t0.0000");
    EXPECT_EQ(lines[4], "Z\t9.5000\t");
    EXPECT_EQ(lines[8], "\t1.2500\"\t0.0000\t0.0000");
    EXPECT_EQ(lines[12], "\tST1\tBS1\t-1.3\"\t0.0000\t0.0000");
    EXPECT_EQ(lines[13].substr(0, 9), "\tST2\tST1\t");
}

TEST_F(TriangulationTest, RunComputesSelectedEntriesAndStoresAcceptedOnes)
{
    const std::vector<std::string> entries = {"P1 (From: A, B)", "P2 (From: A, B)", "P3 (From: A, B)"};
    std::vector<std::string> messages;
    std::vector<std::string> reports;
    std::vector<std::string> stored;
    TriangulationRunServices s;
    s.m_Collect = [](TriangulationData& d)
    {
        const std::string id = d.m_Target.GetNameChars();
        d.m_Target.SetCoordinates(1.0, 2.0, 3.0);
        return id == "P2" ? 520 : 0;
    };
    s.m_Message = [&](const std::string& text) { messages.push_back(text); };
    s.m_ShowReport = [&](const std::string& entry, const std::vector<std::string>&)
    {
        reports.push_back(entry);
        return entry[1] != '3'; // the user cancels the third
    };
    s.m_Store = [&](const CrdPoint& p)
    {
        stored.push_back(p.GetNameChars());
        return true;
    };
    const std::string pending = home_ + "/triangulation_$append.txt";
    EXPECT_EQ(RunTriangulation(entries, {}, true, pending, s), 1);
    EXPECT_EQ(stored, (std::vector<std::string>{"P1"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("P2 (From: A, B): ", 0), 0u);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(Read(pending).find("P3"), std::string::npos);

    stored.clear();
    EXPECT_EQ(RunTriangulation(entries, {false, false, true}, false, pending, s), 0);
    EXPECT_TRUE(stored.empty());
}

namespace
{
CrdPoint At(const char* id, double east, double north, double elevation)
{
    CrdPoint p;
    p.SetNameChars(id);
    p.SetCoordinates(east, north, elevation);
    return p;
}

// Two stations sighting a target at (50, 50, 101) with their backsights due north.
TEST(TriangulationSolve, IntersectsDirectionsAndCarriesTheHeight)
{
    TriangulationData data;
    PrepareTriangulationData(data, "T (From: S1, S2)", 1);
    const double stations[2][3] = {{0.0, 0.0, 100.0}, {100.0, 0.0, 100.2}};
    const double directions[2] = {45.0, 315.0};
    for (int i = 0; i < 2; ++i)
    {
        data.m_Stations[i] = At("S", stations[i][0], stations[i][1], stations[i][2]);
        data.m_Backsights[i] = At("B", stations[i][0], stations[i][1] + 100.0, 0.0);
        data.m_Directions[i] = directions[i];
        data.m_InstrumentHeights[i] = 1.5;
        data.m_RodHeights[i] = 2.0;
        const double horizontal = std::hypot(50.0, 50.0);
        const double rise = 101.0 + 2.0 - (stations[i][2] + 1.5);
        data.m_Zeniths[i] = std::atan2(horizontal, rise) * 180.0 / M_PI;
    }
    data.m_Count = 2;
    ASSERT_EQ(SolveTriangulation(data), 0);
    EXPECT_NEAR(data.m_Target.GetEast(), 50.0, 1e-4);
    EXPECT_NEAR(data.m_Target.GetNorth(), 50.0, 1e-4);
    EXPECT_NEAR(data.m_Target.GetElevation(), 101.0, 1e-6);
    EXPECT_NEAR(data.m_ElevationRms, 0.0, 1e-6);

    data.m_Count = 1;
    EXPECT_EQ(SolveTriangulation(data), kTriangulationTooFewObservations);
    data.m_Count = 2;
    data.m_Directions[1] = 45.0; // parallel rays
    EXPECT_EQ(SolveTriangulation(data), 520);
}
} // namespace
