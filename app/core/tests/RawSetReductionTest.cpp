#include <cmath>
#include <core/raw/RawDataProcessor.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Reduces the sets of a raw file written from the lines; the report text comes back.
class RawSetReductionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-sets-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
    }
    void TearDown() override
    {
        RawRecord::FreeList(taken_);
        std::filesystem::remove_all(home_);
    }
    std::string Reduce(const std::string& lines, int mode, double angleTolerance = 30.0,
                       bool balanceForeBack = false)
    {
        {
            std::ofstream out(home_ + "/S.rw5", std::ios::binary);
            out << lines;
        }
        processor_.SetRawFile(home_ + "/S.rw5");
        EXPECT_EQ(processor_.ProcessRawFile(0, false, false, nullptr), 1);
        list_ = processor_.ProcessingList();
        std::FILE* report = std::tmpfile();
        taken_ = processor_.ReduceDirectReverseSets(list_, mode, 1, balanceForeBack, true, 0, angleTolerance,
                                                    1.0, report);
        std::string text;
        std::rewind(report);
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, report))
            text += buffer;
        std::fclose(report);
        return text;
    }
    std::vector<const RawObservation*> Observations() const
    {
        std::vector<const RawObservation*> out;
        for (const RawRecord* r = list_; r; r = r->m_Next)
            if (r->m_Observation)
                out.push_back(r->m_Observation.get());
        return out;
    }
    std::string home_;
    RawDataProcessor processor_;
    RawRecord* list_ = nullptr;
    RawRecord* taken_ = nullptr;
};

TEST_F(RawSetReductionTest, ForesightFacesAlignAndWarnBeyondTolerance)
{
    const std::string lines = "FD,OP1,FP2,AR45.3000,ZE90.0000,SD10.000000,--a\n"
                              "FR,OP1,FP2,AR225.3010,ZE270.0000,SD10.002000,--a\n";
    std::string report = Reduce(lines, 0, 5.0);
    EXPECT_NE(report.find("Warning: Pt 2 direct-reverse Foresight Hz angles more than 5.0 seconds different"),
              std::string::npos)
        << report;
    auto obs = Observations();
    ASSERT_EQ(obs.size(), 1u); // the reverse face is taken out
    EXPECT_NEAR(obs[0]->m_Horizontal, 45.3005, 1e-9);
    EXPECT_NEAR(obs[0]->m_Distance, 10.001, 1e-9);
    EXPECT_EQ(obs[0]->m_FD, 0);
    ASSERT_NE(taken_, nullptr);
    EXPECT_EQ(taken_->m_Observation->m_FR, 1);

    RawRecord::FreeList(taken_);
    taken_ = nullptr;
    report = Reduce(lines, 0, 30.0);
    EXPECT_EQ(report, ""); // within tolerance: silent outside the listing modes
}

TEST_F(RawSetReductionTest, FacesAcrossNorthAndVerticalIndexError)
{
    Reduce("FD,OP1,FP2,AR359.5950,VA2.0000,SD10.000000,--a\n"
           "FR,OP1,FP2,AR180.0020,VA178.0000,SD10.000000,--a\n",
           0);
    auto obs = Observations();
    ASSERT_EQ(obs.size(), 1u);
    EXPECT_NEAR(obs[0]->m_Horizontal, 0.0005, 1e-9);
    EXPECT_NEAR(obs[0]->m_Vertical, 2.0, 1e-9);

    RawRecord::FreeList(taken_);
    taken_ = nullptr;
    Reduce("FD,OP1,FP2,AR10.0000,ZE88.0000,SD10.000000,--a\n"
           "FR,OP1,FP2,AR190.0000,ZE272.0000,SD10.000000,--a\n",
           0);
    obs = Observations();
    ASSERT_EQ(obs.size(), 1u);
    EXPECT_NEAR(obs[0]->m_VerticalAsRead, 88.0, 1e-9);
}

TEST_F(RawSetReductionTest, FullSetGivesTheTurnedAngle)
{
    const std::string report = Reduce("BK,OP1,BP3,BS0.0000,BC0.0000\n"
                                      "BD,OP1,FP3,AR0.0000,ZE90.0000,SD20.000000,--bs\n"
                                      "BR,OP1,FP3,AR180.0000,ZE270.0000,SD20.000000,--bs\n"
                                      "FD,OP1,FP2,AR90.0000,ZE90.0000,SD10.000000,--fs\n"
                                      "FR,OP1,FP2,AR270.0010,ZE270.0000,SD10.000000,--fs\n",
                                      6);
    const RawObservation* fd = nullptr;
    for (const RawObservation* o : Observations())
        if (o->m_ToId == "2")
            fd = o;
    ASSERT_NE(fd, nullptr);
    EXPECT_NEAR(fd->m_Horizontal, 90.0005, 1e-9);
    EXPECT_EQ(fd->m_HorizontalType, 7); // angle right
    EXPECT_NE(report.find("Observations\n"), std::string::npos);
    EXPECT_NE(report.find("Means\nHorzAngle  HZ Diff. FS Diff. BK Diff."), std::string::npos) << report;
}

TEST_F(RawSetReductionTest, IncompleteAndSingleFaces)
{
    std::string report = Reduce("FR,OP1,FP2,AR225.3010,ZE270.0000,SD10.000000,--a\n"
                                "SS,OP1,FP9,AR1.0000,ZE90.0000,SD1.000000,--x\n",
                                0);
    EXPECT_EQ(report, "\nError: incomplete direct-reverse set\n");
    ASSERT_EQ(Observations().size(), 1u);
    EXPECT_EQ(Observations()[0]->m_ToId, "9");

    RawRecord::FreeList(taken_);
    taken_ = nullptr;
    report = Reduce("FD,OP1,FP2,AR45.0000,ZE90.0000,SD10.000000,--a\n", 6);
    EXPECT_EQ(report, "");
    ASSERT_EQ(Observations().size(), 1u);
    EXPECT_EQ(Observations()[0]->m_FD, 0); // an ordinary observation now
}

TEST_F(RawSetReductionTest, RepeatedSetsAreAveraged)
{
    const std::string report = Reduce("FD,OP1,FP2,AR45.0000,VA1.0000,SD10.000000,--a\n"
                                      "FR,OP1,FP2,AR225.0000,VA179.0000,SD10.000000,--a\n"
                                      "FD,OP1,FP2,AR45.0020,VA-1.0000,SD10.002000,--a\n"
                                      "FR,OP1,FP2,AR225.0020,VA181.0000,SD10.002000,--a\n",
                                      6);
    auto obs = Observations();
    ASSERT_EQ(obs.size(), 1u);
    EXPECT_NEAR(obs[0]->m_Horizontal, 45.0010, 1e-9);
    EXPECT_NEAR(obs[0]->m_Distance, 10.001, 1e-9);
    // The signed mean of +1 and -1 degrees: a line that crosses the horizon stays level.
    EXPECT_NEAR(obs[0]->m_Vertical, 0.0, 1e-9);
    EXPECT_NE(report.find("Reduced Sets\n"), std::string::npos) << report;
    int taken = 0;
    for (RawRecord* r = taken_; r; r = r->m_Next)
        ++taken;
    EXPECT_EQ(taken, 3); // both reverse faces and the first set's direct face
}
} // namespace
