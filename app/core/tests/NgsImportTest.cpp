#include <algorithm>
#include <cmath>
#include <core/raw/NgsImport.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
struct Stored
{
    std::string id, description;
    double east, north, elevation;
};

// Services that answer from tables and record what the import stored.
struct FakeServices
{
    std::vector<Stored> stored;
    std::vector<std::string> asked;
    std::vector<std::string> rawWritten;
    std::vector<std::string> refusedIds;
    bool transformFails = false;
    std::vector<std::string> noAnswerYes; // designations the user answers No to
    std::vector<std::string> noHeight;    // PIDs without a readable datasheet height
    int storeResult = 1;

    NgsImportServices Make()
    {
        NgsImportServices s;
        s.m_InsideZone = [](double, double) { return true; };
        s.m_Ask = [this](const NgsStation& st, bool)
        {
            asked.push_back(st.m_Designation);
            return std::find(noAnswerYes.begin(), noAnswerYes.end(), st.m_Designation) == noAnswerYes.end();
        };
        s.m_FetchHeight = [this](const NgsStation& st, double& height, bool& found)
        {
            if (std::find(noHeight.begin(), noHeight.end(), st.m_Pid) != noHeight.end())
                found = false;
            else
                height = 100.0;
        };
        s.m_NoHeight = [](const NgsStation&) {};
        s.m_Transform = [this](double, double, double h, double& e, double& n, double& z)
        {
            if (transformFails)
                return false;
            e = 1000.0;
            n = 2000.0;
            z = h;
            return true;
        };
        s.m_TransformFailed = [](const NgsStation&) {};
        s.m_ValidateId = [this](const std::string& id)
        { return std::find(refusedIds.begin(), refusedIds.end(), id) == refusedIds.end(); };
        s.m_Store = [this](CrdPoint& p)
        {
            if (storeResult == 1)
                stored.push_back(
                    {p.GetNameChars(), p.GetDescChars(), p.GetEast(), p.GetNorth(), p.GetElevation()});
            return storeResult;
        };
        s.m_WriteRaw = [this](const CrdPoint& p) { rawWritten.push_back(p.GetNameChars()); };
        s.m_NextId = [](const std::string& id) { return std::to_string(std::stoi(id) + 1); };
        return s;
    }
};

NgsImportState State(std::vector<bool> checked)
{
    NgsImportState state;
    state.m_StationLines = {"AA1001,ONE,N390512.34567,W0771234.56789,PUB",
                            "AA1002,TWO,N390000.0,W0770000.0,NOPUB", "AA1003,THREE,N390000.0,W0770000.0,PUB"};
    state.m_Checked = std::move(checked);
    state.m_NextPointId = "100";
    state.m_PublishedMarker = "PUB";
    state.m_DistanceUnit = 1;
    return state;
}
} // namespace

TEST(NgsImportTest, StoresAgreedStationsUnderSuccessiveIds)
{
    FakeServices f;
    f.noAnswerYes = {"ONE"};
    f.noHeight = {"AA1003"};
    NgsImportState state = State({true, true, true});
    EXPECT_EQ(ImportSelectedNgsStations(state, f.Make()), NgsImportEnd::Close);
    ASSERT_EQ(f.stored.size(), 2u);
    // The first station was declined: the second takes the first id.
    EXPECT_EQ(f.stored[0].id, "100");
    EXPECT_EQ(f.stored[0].description, "TWO");
    EXPECT_EQ(f.stored[1].id, "101");
    EXPECT_EQ(f.rawWritten, (std::vector<std::string>{"100", "101"}));
    EXPECT_EQ(state.m_NextPointId, "102");
    EXPECT_TRUE(state.m_PointsAdded);
}

TEST(NgsImportTest, StationWithoutHeightNeverTakesThePreviousOne)
{
    FakeServices f;
    f.noHeight = {"AA1003"};
    NgsImportState state = State({true, false, true});
    state.m_DistanceUnit = 0;
    ASSERT_EQ(ImportSelectedNgsStations(state, f.Make()), NgsImportEnd::Close);
    ASSERT_EQ(f.stored.size(), 2u);
    EXPECT_NEAR(f.stored[0].elevation, 100.0 * 3937.0 / 1200.0, 1e-9);
    EXPECT_NEAR(f.stored[0].east, 1000.0 * 3937.0 / 1200.0, 1e-9);
    EXPECT_DOUBLE_EQ(f.stored[1].elevation, 0.0);
}

TEST(NgsImportTest, FailedTransformationStoresNothing)
{
    FakeServices f;
    f.transformFails = true;
    NgsImportState state = State({true, true, false});
    EXPECT_EQ(ImportSelectedNgsStations(state, f.Make()), NgsImportEnd::Close);
    EXPECT_TRUE(f.stored.empty());
    EXPECT_FALSE(state.m_PointsAdded);
    EXPECT_EQ(state.m_NextPointId, "100");
}

TEST(NgsImportTest, EndsEarlyOnRefusedIdFailedStoreOrNothingChecked)
{
    FakeServices f;
    f.refusedIds = {"101"};
    NgsImportState state = State({true, true, true});
    EXPECT_EQ(ImportSelectedNgsStations(state, f.Make()), NgsImportEnd::StayOpen);
    EXPECT_EQ(f.stored.size(), 1u);

    FakeServices failing;
    failing.storeResult = 0;
    NgsImportState second = State({true, true, true});
    EXPECT_EQ(ImportSelectedNgsStations(second, failing.Make()), NgsImportEnd::Close);
    EXPECT_EQ(failing.asked.size(), 1u); // stops after the station whose store failed
    EXPECT_EQ(second.m_NextPointId, "101");

    FakeServices none;
    NgsImportState third = State({false, false, false});
    EXPECT_EQ(ImportSelectedNgsStations(third, none.Make()), NgsImportEnd::NothingChecked);
    EXPECT_TRUE(none.asked.empty());
}

#include <filesystem>

namespace
{
// The datasheet service is not in this build: an earlier sheet serves only when the user agrees.
TEST(NgsImportTest, FetchedHeightComesFromAnEarlierSheetOnlyWhenAgreed)
{
    char pattern[] = "/tmp/zyvant-ngsfetch-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string list = folder + "/stations.txt";
    std::filesystem::copy_file(std::string(ZYVANT_TEST_DATA) + "/ngs/TT1234.htm", folder + "/TT1234.htm");

    double height = -1.0;
    bool found = true;
    FetchNgsStationHeight(list, "TT1234", height, found, [] { return false; });
    EXPECT_FALSE(found);
    EXPECT_EQ(height, -1.0);

    found = true;
    FetchNgsStationHeight(list, "TT1234", height, found, [] { return true; });
    EXPECT_TRUE(found);
    EXPECT_NEAR(height, 85.204, 1e-9);

    found = true;
    FetchNgsStationHeight(list, "TT5678", height, found, [] { return true; }); // no earlier sheet
    EXPECT_FALSE(found);
    found = true;
    FetchNgsStationHeight(list, "../TT1234", height, found, [] { return true; }); // not a PID
    EXPECT_FALSE(found);
    std::filesystem::remove_all(folder);
}
} // namespace
