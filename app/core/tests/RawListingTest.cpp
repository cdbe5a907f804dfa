#include <cmath>
#include <core/raw/RawDataProcessor.h>
#include <core/raw/RawRecord.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace
{
std::string Written(const RawDataProcessor& processor)
{
    std::FILE* file = std::tmpfile();
    processor.WriteListingHeading(file);
    std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    return text;
}
} // namespace

TEST(RawListingTest, HeadingByVerticalAdjustmentReportSwitchAndExport)
{
    RawDataProcessor p;
    EXPECT_EQ(Written(p),
              "Point Horizontal Slope    Northing    Easting\nNo.   Angle      Dist\nDescription\n\n");
    p.m_VertErrAdj = 1;
    EXPECT_EQ(Written(p).substr(0, 13), "Point Horizon");
    EXPECT_NE(Written(p).find("Elev\nNo.   Angle      Angle    Dist     HT    HT\nDescription\n\n"),
              std::string::npos);
    p.m_ReportEnabled = false;
    EXPECT_EQ(Written(p), "");

    std::FILE* exported = std::tmpfile();
    p.m_ExportStream = exported;
    p.m_VertErrAdj = 0;
    EXPECT_EQ(Written(p), "");
    std::rewind(exported);
    char line[128] = {};
    ASSERT_NE(std::fgets(line, sizeof line, exported), nullptr);
    EXPECT_STREQ(line, "Point No.:,Horizontal Angle:,Slope Dist:,Northing:,Easting:,Description\n");
    std::fclose(exported);
}

TEST(RawListingTest, DirectionsBecomeAzimuthsFromNorth)
{
    struct Case
    {
        double direction;
        int format;
        const char* text;
    } cases[] = {
        {0.0, 1, "90.0000"},                     // grid east
        {M_PI, 1, "270.0000"},                   // grid west
        {-M_PI / 2.0, 1, "180.0000"},            // grid south
        {M_PI / 2.0, 1, "0.0000"},               // north is a full turn, written as 0
        {M_PI / 2.0 + 1e-9, 1, "0.0000"},        // rounds to a full turn
        {M_PI / 2.0 - M_PI / 4.0, 2, "50.0000"}, // north-east in gons
    };
    for (const Case& c : cases)
    {
        std::string text;
        RawDataProcessor::FormatDirectionAsAzimuth(c.direction, text, c.format);
        EXPECT_EQ(text, c.text) << c.direction;
    }
}

TEST(RawListingTest, PointIdListsTellWhereAnIdIsAlready)
{
    RawDataProcessor p;
    RawPosition position;
    position.m_PointId = "CP1";
    EXPECT_EQ(p.AddToPointIdList(nullptr, &position, 0), 0);
    EXPECT_EQ(p.AddToPointIdList("b7", nullptr, 1), 0);
    EXPECT_EQ(p.AddToPointIdList("cp1", nullptr, 1), 1);
    EXPECT_EQ(p.AddToPointIdList("B7", &position, 0), 2);
    EXPECT_EQ(p.AddToPointIdList(nullptr, nullptr, 0), 0);
    EXPECT_EQ(p.AddToPointIdList("X", nullptr, 0), 0);
    ASSERT_EQ(p.m_FirstPointIds.size(), 2u);
    EXPECT_EQ(p.m_FirstPointIds.front(), "X");
    EXPECT_EQ(p.m_SecondPointIds.size(), 1u);
}

TEST(RawListingTest, FileNotesAndTiltOffsetsReadBack)
{
    char pattern[] = "/tmp/zyvant-rawlisting-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/J.rw5";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("JB,NMJ,DT01-01-2026,TM10:00:00\n"
               "--Geoid Separation File: g2012a.bin\n"
               "--Localization File: site.dat\n"
               "--Geoid Separation File: None\n"
               "SP,PN1,N 100.0000,E 200.0000,EL10.0000,--\n"
               "--GSAL,TEL0.0100,TNL-0.0200,TZL0.0030\n"
               "--GSAL,TEL0.0500\n"
               "SP,PN2,N 1.0000,E 2.0000,EL3.0000,--\n",
               f);
    std::fclose(f);
    RawDataProcessor p;
    p.SetRawFile(path);
    p.ProcessRawFile(0, false, false, nullptr);

    std::string name = "x";
    bool found = false;
    EXPECT_EQ(p.ReadGeoidNote(name, found), 1);
    EXPECT_TRUE(found);
    EXPECT_EQ(name, ""); // the last note says "None"
    EXPECT_EQ(p.ReadLocalizationNote(name, found), 1);
    EXPECT_EQ(name, "site.dat");

    const RawRecord* sp = p.ProcessingList();
    while (sp && !sp->m_StorePoint)
        sp = sp->m_Next;
    ASSERT_NE(sp, nullptr);
    double e = 200.0, n = 100.0, z = 10.0, de = 0, dn = 0, dz = 0;
    EXPECT_TRUE(RawDataProcessor::ReadTiltOffsets(sp, e, n, z, de, dn, dz));
    // The later note overrides the east offset and keeps the others.
    EXPECT_DOUBLE_EQ(de, 0.05);
    EXPECT_DOUBLE_EQ(dn, -0.02);
    EXPECT_DOUBLE_EQ(dz, 0.003);
    EXPECT_DOUBLE_EQ(e, 200.05);
    EXPECT_FALSE(RawDataProcessor::ReadTiltOffsets(nullptr, e, n, z, de, dn, dz));
    std::remove(path.c_str());
    rmdir(pattern);
}
