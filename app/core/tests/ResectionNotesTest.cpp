#include <core/raw/ResectionNotes.h>
#include <gtest/gtest.h>
#include <string>

namespace
{
ResectionResult ThreePoints()
{
    ResectionResult r;
    r.m_PointCount = 3;
    const char* ids[] = {"10", "11", "12"};
    for (int i = 0; i < 3; ++i)
    {
        ResectionPointResult& p = r.m_Points[i];
        p.m_Id = ids[i];
        p.m_Description = "CP";
        p.m_Direct = {90.5, 90.0, 100.0};
        p.m_RodHeight = 1.5;
        p.m_DistanceResidual = 0.001;
        p.m_ElevationResidual = -0.002;
        p.m_AngularResidual = 2.34;
    }
    r.m_Points[1].m_HasReverse = true;
    r.m_Points[1].m_Reverse = {270.5, 270.0, 100.0002};
    r.m_Points[2].m_XYNotUsed = 1;
    r.m_Points[2].m_ZNotUsed = 1;
    r.m_Closure = 12.0;
    r.m_StdDevNorth = 0.003;
    r.m_StdDevEast = 0.004;
    r.m_DistanceRms = 0.005;
    r.m_AngularRms = 3.25;
    r.m_ElevationRms = 0.006;
    return r;
}

ResectionStation Station()
{
    return {"ST1", "RES", 5000.0, 1000.0, 100.0, 1.55};
}
} // namespace

TEST(ResectionNotesTest, ThreePointsWriteStatisticsAndEveryPoint)
{
    const std::string notes = FormatResectionNotes(ThreePoints(), Station(), true, false);
    const std::string expected = "\n--Resection:HI1.550,PNST1,N 5000.0000,E 1000.0000,EL100.0000,--RES"
                                 "\n--Points Used:10,11"
                                 "\n--StDev:N0.0030,E0.0040"
                                 "\n--Dist RMS:0.0050"
                                 "\n--Ang RMS(Sec):3.2500"
                                 "\n--Elev RMS:0.0060"
                                 "\n--Reading 1(D):FP10,AR90.3000,ZE90.0000,SD100.0000--CP,HR1.500"
                                 "\n--Residuals:Dist 0.0010,Ang(sec) N/A,Elv -0.0020"
                                 "\n--Used XY: Yes, Used Z: Yes"
                                 "\n--Reading 2(D):FP11,AR90.3000,ZE90.0000,SD100.0000--CP,HR1.500"
                                 "\n--Reading 2(R):FP11,AR270.3000,ZE270.0000,SD100.0002--CP,HR1.500"
                                 "\n--Residuals:Dist 0.0010,Ang(sec) 2.3,Elv -0.0020"
                                 "\n--Used XY: Yes, Used Z: Yes"
                                 "\n--Reading 3(D):FP12,AR90.3000,ZE90.0000,SD100.0000--CP,HR1.500"
                                 "\n--Residuals:Dist 0.0010,Ang(sec) 2.3,Elv -0.0020"
                                 "\n--Used XY: No, Used Z: No";
    EXPECT_EQ(notes, expected);
}

TEST(ResectionNotesTest, TwoPointsWithClosureAndGnssMode)
{
    ResectionResult r = ThreePoints();
    r.m_PointCount = 2;
    const std::string notes = FormatResectionNotes(r, Station(), false, false);
    EXPECT_EQ(notes.find("--Resection"), std::string::npos);
    EXPECT_EQ(notes.rfind("\n--Points Used:10,11\n--Closure:12\n--Reading 1(D)", 0), 0u);
    EXPECT_EQ(notes.find("StDev"), std::string::npos);

    r.m_Closure = 0.0;
    EXPECT_NE(FormatResectionNotes(r, Station(), false, false).find("\n--StDev:"), std::string::npos);
}

TEST(ResectionNotesTest, NamesCannotForgeFieldsOrRecords)
{
    ResectionResult r = ThreePoints();
    r.m_Points[0].m_Id = "A,B\nSP";
    const std::string notes = FormatResectionNotes(r, Station(), true, false);
    EXPECT_EQ(notes.find("\nSP"), std::string::npos);
    EXPECT_NE(notes.find("FPA B SP,AR"), std::string::npos);
}
