#include "DevcoreTestSupport.h"

#include <devcore/GPSAntennas.h>
#include <gtest/gtest.h>

namespace
{
const std::string kData = ZYVANT_TEST_DATA;

String DataFile(const char* name)
{
    return String((kData + "/" + name).c_str());
}

GPSAntennaInfo Antenna(const wchar_t* manufacturer, const wchar_t* model, double relative_l1 = 0.0)
{
    GPSAntennaInfo info(manufacturer, model);
    if (relative_l1 != 0.0)
    {
        info.m_has_relative = true;
        info.m_relative_source = L"User";
        info.m_relative_l1 = relative_l1;
    }
    return info;
}

std::vector<std::wstring> Models(const GPSAntennas& antennas)
{
    std::list<GPSAntennaInfo> all;
    antennas.GetAllAntennas(all, true);
    std::vector<std::wstring> models;
    for (const auto& info : all)
        models.push_back(info.m_model.c_str());
    return models;
}

class AntennaDatabaseTest : public ::testing::Test
{
protected:
    ErrorTextCapture m_errors;
    ScratchFolder m_folder;
};
} // namespace

TEST_F(AntennaDatabaseTest, ManufacturersShareEntryIgnoringCase)
{
    GPSAntennas antennas;
    EXPECT_TRUE(antennas.IsEmpty());
    antennas.AddAntenna(Antenna(L"Trimble", L"B"));
    antennas.AddAntenna(Antenna(L"TRIMBLE", L"A"));
    antennas.AddAntenna(Antenna(L"leica", L"C"));

    StringList makers;
    antennas.GetAntennaManufacturers(makers);
    ASSERT_EQ(makers.size(), 2u);
    EXPECT_EQ(makers.front(), String(L"leica"));
    EXPECT_EQ(makers.back(), String(L"Trimble")); // the first spelling stays

    StringList models;
    EXPECT_EQ(antennas.GetAntennaModels(L"trimble", models), 0);
    EXPECT_EQ(models.MakeString(L','), String(L"B,A"));
    EXPECT_EQ(antennas.GetAntennaModels(L"Sokkia", models), 328);
    EXPECT_TRUE(models.empty());

    std::list<GPSAntennaInfo> list;
    StringList wanted(String(L"Sokkia,LEICA"), L',');
    EXPECT_EQ(antennas.GetAntennasByManufacturer(list, wanted, true), 328);
    ASSERT_EQ(list.size(), 1u); // the missing maker does not stop the others
    EXPECT_EQ(list.front().m_model, String(L"C"));
}

TEST_F(AntennaDatabaseTest, LookupsMergeAndRemove)
{
    GPSAntennas antennas;
    GPSAntennaInfo first = Antenna(L"Trimble", L"ZEPHYR", 0.1);
    first.m_description = L"first";
    antennas.AddAntenna(first);

    GPSAntennaInfo found;
    EXPECT_EQ(antennas.GetAntenna(String(L"zephyr"), found), 329); // by model: case-sensitive
    EXPECT_EQ(antennas.GetAntenna(String(L"ZEPHYR"), found), 0);
    EXPECT_EQ(found.m_description, String(L"first"));

    // By record: case-blind, and the argument is reset except its names,
    // alias and extra offset.
    GPSAntennaInfo query(L"TRIMBLE", L"zephyr");
    query.m_alias = L"KEEP";
    query.m_radius = 9.0;
    EXPECT_EQ(antennas.GetAntenna(query), 0);
    EXPECT_EQ(query.m_description, String(L"first"));
    GPSAntennaInfo missing(L"Trimble", L"OTHER");
    missing.m_alias = L"KEEP";
    missing.m_extra_offset = 0.5;
    missing.m_radius = 9.0;
    EXPECT_EQ(antennas.GetAntenna(missing), 329);
    EXPECT_EQ(missing.m_radius, 0.0);
    EXPECT_EQ(missing.m_alias, String(L"KEEP"));
    EXPECT_EQ(missing.m_extra_offset, 0.5);
    GPSAntennaInfo no_maker(L"Nobody", L"X");
    EXPECT_EQ(antennas.GetAntenna(no_maker), 328);

    GPSAntennaInfo replacement = Antenna(L"trimble", L"Zephyr", 0.2);
    antennas.MergeAntenna(replacement);
    EXPECT_EQ(Models(antennas).size(), 1u);
    EXPECT_EQ(antennas.GetAntenna(String(L"Zephyr"), found), 0);
    EXPECT_EQ(found.m_relative_l1, 0.2);

    EXPECT_EQ(antennas.RemoveAntenna(L"Trimble", L"NOPE"), 329);
    EXPECT_EQ(antennas.RemoveAntenna(L"Leica", L"ZEPHYR"), 328);
    EXPECT_EQ(antennas.RemoveAntenna(L"TRIMBLE", L"ZEPHYR"), 0);
    EXPECT_TRUE(antennas.IsEmpty());
}

TEST_F(AntennaDatabaseTest, SortIsStableByMakerThenModel)
{
    GPSAntennas antennas;
    GPSAntennaInfo dup1 = Antenna(L"Trimble", L"M", 0.1), dup2 = Antenna(L"Trimble", L"M", 0.2);
    antennas.AddAntenna(Antenna(L"Trimble", L"b"));
    antennas.AddAntenna(dup1);
    antennas.AddAntenna(Antenna(L"Trimble", L"A"));
    antennas.AddAntenna(dup2);
    EXPECT_EQ(antennas.Sort(), 0);
    std::list<GPSAntennaInfo> all;
    antennas.GetAllAntennas(all, true);
    std::vector<std::wstring> order;
    for (const auto& info : all)
        order.push_back(std::wstring(info.m_model.c_str()) + (info.m_relative_l1 == 0.2 ? L"2" : L""));
    EXPECT_EQ(order, (std::vector<std::wstring>{L"A", L"M", L"M2", L"b"}));
}

TEST_F(AntennaDatabaseTest, NGSFileGivesExpectedRecords)
{
    GPSAntennas antennas;
    ASSERT_EQ(antennas.LoadNGS(DataFile("ngs_relative_sample.txt").c_str(), true), 0);
    std::list<GPSAntennaInfo> all;
    antennas.GetAllAntennas(all, true);
    ASSERT_EQ(all.size(), 3u);

    GPSAntennaInfo trimble;
    ASSERT_EQ(antennas.GetAntenna(String(L"TRMDEMO1.00     NONE"), trimble), 0);
    EXPECT_EQ(trimble.m_manufacturer, String(L"Trimble"));
    EXPECT_EQ(trimble.m_description, String(L"Demonstration geodetic antenna          "));
    EXPECT_TRUE(trimble.m_has_relative);
    EXPECT_FALSE(trimble.m_has_absolute);
    EXPECT_EQ(trimble.m_relative_source, String(L"NGS"));
    EXPECT_NEAR(trimble.m_relative_l1, 0.0662, 1e-12);
    EXPECT_NEAR(trimble.m_relative_l2, 0.0579, 1e-12);
    EXPECT_EQ(trimble.m_radius, 0.0);

    GPSAntennaInfo leica;
    ASSERT_EQ(antennas.GetAntenna(String(L"LEIDEMO200      LEIT"), leica), 0);
    EXPECT_EQ(leica.m_manufacturer, String(L"Leica"));
    EXPECT_NEAR(leica.m_relative_l1, 0.1034, 1e-12);
    EXPECT_NEAR(leica.m_relative_l2, 0.1112, 1e-12);

    GPSAntennaInfo unknown;
    ASSERT_EQ(antennas.GetAntenna(String(L"ZZZPROTO        NONE"), unknown), 0);
    EXPECT_EQ(unknown.m_manufacturer, String(L"ZZZ"));

    // Loaded as absolute values into a database that already holds them:
    // every record is replaced, not added.
    ASSERT_EQ(antennas.LoadNGS(DataFile("ngs_relative_sample.txt").c_str(), false), 0);
    antennas.GetAllAntennas(all, true);
    EXPECT_EQ(all.size(), 3u);
    ASSERT_EQ(antennas.GetAntenna(String(L"TRMDEMO1.00     NONE"), trimble), 0);
    EXPECT_TRUE(trimble.m_has_absolute);
    EXPECT_FALSE(trimble.m_has_relative);
    EXPECT_NEAR(trimble.m_absolute_l1, 0.0662, 1e-12);
}

TEST_F(AntennaDatabaseTest, NGSManufacturerTable)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"3S-02-TSADM     NONE", L"3SNAVIGATION"},
        {L"GUTDEMO", L"DataGrid"},
        {L"SMIDEMO", L"AeroAntenna"},
        {L"THADEMO", L"Ashtech"},
        {L"TPSDEMO", L"Topcon"},
        {L"NONE", L"None"},
        {L"trmlower", L"trm"},
        {L"AB", L"AB"},
    };
    for (const auto& [name, maker] : cases)
        EXPECT_EQ(GPSAntennas::NGSManufacturer(name), String(maker)) << name;
}

TEST_F(AntennaDatabaseTest, NGSDuplicatesAreKeptInEmptyDatabase)
{
    std::string const sample = ReadBytes(kData + "/ngs_relative_sample.txt");
    // The sample's first antenna block repeated at the end.
    std::size_t const first = sample.find("TRMDEMO1.00");
    std::size_t const second = sample.find("LEIDEMO200");
    std::string const twice = sample + sample.substr(first, second - first);
    WriteBytes(m_folder.File("twice.txt"), twice);

    GPSAntennas antennas;
    ASSERT_EQ(antennas.LoadNGS(m_folder.WideFile("twice.txt").c_str(), true), 0);
    EXPECT_EQ(Models(antennas).size(), 4u);
}

// Malformed NGS files: never a crash, never a bogus record.
TEST_F(AntennaDatabaseTest, MalformedNGSFiles)
{
    std::string const long_name(90, 'X');
    const struct
    {
        const char* label;
        std::string content;
        size_t records;
    } cases[] = {
        {"empty", "", 0},
        {"one Elevation line", "Elevation\n" + long_name + "\n   1 2 3\n", 0},
        {"header only", "Elevation\nElevation\n", 0},
        {"short last line", "Elevation\nElevation\nshort\n", 0},
        {"header without offsets", "Elevation\nElevation\n" + long_name + "\n", 0},
        {"offsets not numbers", "Elevation\nElevation\n" + long_name + "\nno numbers here\n", 0},
        {"L2 missing", "Elevation\nElevation\n" + long_name + "\n 1 2 3\n a\n b\n", 0},
        {"L2 not numbers", "Elevation\nElevation\n" + long_name + "\n 1 2 3\n a\n b\n c d e\n", 0},
        {"no line ends", "Elevation Elevation" + long_name, 0},
        {"very long lines", "Elevation\nElevation\n" + std::string(1000, '7') + "\n", 0},
        {"binary",
         std::string("Elevation\nElevation\n\0\0\0\xff\xfe\n", 26) + long_name + "\n1 2 3\n\n\n4 5 6\n", 1},
        {"complete", "Elevation\nElevation\n" + long_name + "\n 1 2 3\n a\n b\n 4 5 6\n", 1},
    };
    for (const auto& c : cases)
    {
        WriteBytes(m_folder.File("ngs.txt"), c.content);
        GPSAntennas antennas;
        EXPECT_EQ(antennas.LoadNGS(m_folder.WideFile("ngs.txt").c_str(), true), 0) << c.label;
        EXPECT_EQ(Models(antennas).size(), c.records) << c.label;
    }
    GPSAntennas antennas;
    EXPECT_EQ(antennas.LoadNGS(m_folder.WideFile("absent.txt").c_str(), true), 92);
    EXPECT_EQ(antennas.LoadNGS(nullptr, true), 90);
}

TEST_F(AntennaDatabaseTest, TextFormLoadsFixture)
{
    GPSAntennas antennas;
    ASSERT_EQ(antennas.Load(DataFile("antennas_legacy.txt").c_str(), false), 0);
    GPSAntennaInfo sokkia;
    // An 7-character model is padded to 16 columns and given the radome NONE.
    ASSERT_EQ(antennas.GetAntenna(String(L"SOKDEMO         NONE"), sokkia), 0);
    EXPECT_EQ(sokkia.m_manufacturer, String(L"Sokkia"));
    EXPECT_EQ(sokkia.m_description, String(L"Relative only"));
    EXPECT_NEAR(sokkia.m_radius, 0.080, 1e-12);
    EXPECT_NEAR(sokkia.m_shmp_offset, 0.03025, 1e-12);
    EXPECT_NEAR(sokkia.m_relative_l1, 0.110, 1e-12);
    EXPECT_TRUE(sokkia.m_has_relative);
    EXPECT_EQ(sokkia.m_relative_source, String(L"Legacy"));

    // The last section ends without a line end and still counts.
    GPSAntennaInfo trimble;
    ASSERT_EQ(antennas.GetAntenna(String(L"TRMDEMO1.00     NONE"), trimble), 0);
    EXPECT_EQ(trimble.m_manufacturer, String(L"Trimble"));
    EXPECT_NEAR(trimble.m_relative_l2, 0.0658, 1e-12);
}

TEST_F(AntennaDatabaseTest, TextFormRoundTripKeepsOnlyRelativeOffsets)
{
    GPSAntennas antennas;
    GPSAntennaInfo info(L"Maker", L"MODEL12345678901 DOME");
    info.m_description = L"Pole antenna";
    info.m_radius = 0.06425;
    info.m_shmp_offset = 0.110;
    info.m_has_absolute = true;
    info.m_absolute_l1 = 0.05;
    info.m_has_relative = true;
    info.m_relative_l1 = 0.0651;
    info.m_relative_l2 = 0.07;
    info.m_alias = L"OTHER";
    info.m_extra_offset = 0.01;
    antennas.AddAntenna(info);
    ASSERT_EQ(antennas.Save(m_folder.WideFile("user.txt").c_str()), 0);

    std::string const text = ReadBytes(m_folder.File("user.txt"));
    EXPECT_EQ(text,
              "[MODEL12345678901 DOME] Maker\nDescription=Pole antenna\nRadius=64.25\nSHMPOffset=110.0\n"
              "L1Offset=65.1\nL2Offset=70.0\n");

    GPSAntennas loaded;
    ASSERT_EQ(loaded.Load(m_folder.WideFile("user.txt").c_str(), true), 0);
    GPSAntennaInfo back;
    ASSERT_EQ(loaded.GetAntenna(String(L"MODEL12345678901 DOME"), back), 0);
    EXPECT_FALSE(back.m_has_absolute);
    EXPECT_TRUE(back.m_alias.IsEmpty());
    EXPECT_EQ(back.m_extra_offset, 0.0);
    EXPECT_EQ(back.m_relative_source, String(L"User"));
    EXPECT_NEAR(back.m_radius, 0.06425, 1e-12);
}

// Malformed sections of the text form: an error with text, the sections
// before it kept.
TEST_F(AntennaDatabaseTest, MalformedTextFiles)
{
    std::string const good = "[GOOD] Maker\nDescription=d\nRadius=1\nSHMPOffset=2\nL1Offset=3\nL2Offset=4\n";
    const struct
    {
        const char* label;
        std::string content;
        ErrorID result;
        size_t kept;
        std::wstring recorded; // one text that must have been recorded
    } cases[] = {
        {"blank line between sections", good + "\n" + good, 327, 1, L"E484 ["},
        {"blank line at end", good + "\n", 327, 1, L"E127 "},
        {"no closing bracket", good + "[BAD Maker\n", 327, 1, L"E127 Model"},
        {"missing key", good + "[BAD] Maker\nDescription=d\nRadius=1\nL1Offset=3\n", 327, 1,
         L"E484 SHMPOffset="},
        {"section cut short", good + "[BAD] Maker\nDescription=d\n", 327, 1, L"E482"},
        {"item missing names the section", "[BAD] Maker\nRadius=1\n", 327, 0,
         L"E483 BAD             NONE|Maker"},
        {"very long line", std::string(5000, 'x'), 327, 0, L"E484 ["},
        {"zero bytes", std::string("[A\0B] M\n", 8), 327, 0, L"E484 Description="},
        {"empty file", "", 0, 0, L""},
    };
    for (const auto& c : cases)
    {
        g_errors->FlushErrors();
        WriteBytes(m_folder.File("bad.txt"), c.content);
        GPSAntennas antennas;
        EXPECT_EQ(antennas.Load(m_folder.WideFile("bad.txt").c_str(), false), c.result) << c.label;
        EXPECT_EQ(Models(antennas).size(), c.kept) << c.label;
        if (!c.recorded.empty())
        {
            EXPECT_TRUE(ErrorTextCapture::Contains(c.recorded)) << c.label;
        }
    }
    GPSAntennas antennas;
    EXPECT_EQ(antennas.Save(nullptr), 90);
    EXPECT_EQ(antennas.Load(nullptr, false), 90);
    EXPECT_EQ(antennas.Load(m_folder.WideFile("absent.txt").c_str(), false), 92);
}

TEST_F(AntennaDatabaseTest, XMLFixtureWithAliasResolution)
{
    GPSAntennas plain;
    ASSERT_EQ(plain.LoadXML(DataFile("antinfo_sample.xml").c_str(), false), 0);
    GPSAntennaInfo dome;
    ASSERT_EQ(plain.GetAntenna(String(L"TRMDEMO1.00     DOME"), dome), 0);
    EXPECT_EQ(dome.m_radius, 0.0); // an alias stands in for the missing geometry
    EXPECT_FALSE(dome.m_has_absolute);
    EXPECT_NEAR(dome.m_extra_offset, 0.002, 1e-12);

    GPSAntennas resolved;
    ASSERT_EQ(resolved.LoadXML(DataFile("antinfo_sample.xml").c_str(), true), 0);
    // "Trimble" and "TRIMBLE" share one entry.
    StringList makers;
    resolved.GetAntennaManufacturers(makers);
    EXPECT_EQ(makers.MakeString(L','), String(L"Sokkia,Trimble"));

    GPSAntennaInfo base;
    ASSERT_EQ(resolved.GetAntenna(String(L"TRMDEMO1.00     NONE"), base), 0);
    EXPECT_EQ(base.m_description, String(L"Demonstration geodetic antenna   "));
    EXPECT_NEAR(base.m_radius, 0.0805, 1e-12);
    EXPECT_NEAR(base.m_shmp_offset, 0.03025, 1e-12);
    EXPECT_NEAR(base.m_absolute_l1, 0.0662, 1e-12);
    EXPECT_NEAR(base.m_relative_l2, 0.0658, 1e-12);

    ASSERT_EQ(resolved.GetAntenna(String(L"TRMDEMO1.00     DOME"), dome), 0);
    EXPECT_NEAR(dome.m_radius, 0.0805, 1e-12);
    EXPECT_TRUE(dome.m_has_absolute);
    EXPECT_EQ(dome.m_absolute_source, String(L"NGS"));
    EXPECT_NEAR(dome.m_absolute_l1, 0.0682, 1e-12); // 66.2 mm + 2 mm extra
    EXPECT_NEAR(dome.m_relative_l1, 0.0870, 1e-12);
    EXPECT_EQ(dome.m_extra_offset, 0.0);

    GPSAntennaInfo sokkia;
    ASSERT_EQ(resolved.GetAntenna(String(L"SOKDEMO         NONE"), sokkia), 0);
    EXPECT_FALSE(sokkia.m_has_absolute);
    EXPECT_EQ(sokkia.m_relative_source, String(L"User"));
}

TEST_F(AntennaDatabaseTest, XMLRoundTripKeepsNonASCIINames)
{
    GPSAntennas antennas;
    GPSAntennaInfo info(L"Géodésie Ærø", L"MÜNCHEN-Ω       NONE");
    info.m_description = L"Antenne für Rover  ";
    info.m_radius = 0.0805;
    info.m_has_absolute = true;
    info.m_absolute_source = L"NGS";
    info.m_absolute_l1 = 0.06425;
    antennas.AddAntenna(info);
    ASSERT_EQ(antennas.SaveXML(m_folder.WideFile("antinfo.xml").c_str()), 0);

    std::string const xml = ReadBytes(m_folder.File("antinfo.xml"));
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", 0), 0u);
    EXPECT_NE(xml.find("<Radius>80.5</Radius>"), std::string::npos);
    EXPECT_NE(xml.find("<L1Offset>64.25</L1Offset>"), std::string::npos);
    EXPECT_EQ(xml.find("<Relative>"), std::string::npos);
    EXPECT_EQ(xml.find("<Alias>"), std::string::npos);

    GPSAntennas loaded;
    ASSERT_EQ(loaded.LoadXML(m_folder.WideFile("antinfo.xml").c_str(), true), 0);
    std::list<GPSAntennaInfo> all;
    loaded.GetAllAntennas(all, true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().m_manufacturer, String(L"Géodésie Ærø"));
    EXPECT_EQ(all.front().m_model, String(L"MÜNCHEN-Ω       NONE"));
    EXPECT_EQ(all.front().m_description, String(L"Antenne für Rover"));
    EXPECT_NEAR(all.front().m_absolute_l1, 0.06425, 1e-12);

    // Saving again replaces the file; the stored name is used without a path.
    ASSERT_EQ(loaded.SaveXML(nullptr), 0);
    EXPECT_EQ(ReadBytes(m_folder.File("antinfo.xml")), xml);
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        EXPECT_EQ(entry.path().filename(), "antinfo.xml"); // no temporary file left
}

TEST_F(AntennaDatabaseTest, XMLInANSIWithoutDeclarationStillReads)
{
    // An older list written in the ANSI code page, without a declaration.
    WriteBytes(m_folder.File("old.xml"),
               "<Antennas><Antenna><Model>M</Model><Manufacturer>Caf\xe9</Manufacturer>"
               "<Description/><Radius>1</Radius><SHMPOffset>2</SHMPOffset></Antenna>"
               "</Antennas>");
    GPSAntennas antennas;
    ASSERT_EQ(antennas.LoadXML(m_folder.WideFile("old.xml").c_str(), false), 0);
    StringList makers;
    antennas.GetAntennaManufacturers(makers);
    ASSERT_EQ(makers.size(), 1u);
    EXPECT_EQ(makers.front(), String(L"Café"));
}

TEST_F(AntennaDatabaseTest, FailedSaveLeavesFileAlone)
{
    GPSAntennas antennas;
    antennas.AddAntenna(Antenna(L"Maker", L"M"));
    std::filesystem::create_directory(m_folder.File("folder.xml"));
    EXPECT_EQ(antennas.SaveXML(m_folder.WideFile("folder.xml").c_str()), 92);
    EXPECT_EQ(antennas.Save(m_folder.WideFile("folder.xml").c_str()), 92);
    EXPECT_EQ(antennas.SaveXML(m_folder.WideFile("missing/antinfo.xml").c_str()), 92);
    EXPECT_EQ(antennas.SaveXML(nullptr), 90);
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E92 " + std::wstring(m_folder.WideFile("folder.xml").c_str())));
}

// Malformed XML: an error with text, the records before a bad one kept.
TEST_F(AntennaDatabaseTest, MalformedXMLFiles)
{
    auto antenna = [](const std::string& inner) { return "<Antenna>" + inner + "</Antenna>"; };
    std::string const names = "<Model>M</Model><Manufacturer>X</Manufacturer><Description>d</Description>";
    std::string const good = antenna("<Model>G</Model><Manufacturer>X</Manufacturer><Description/>"
                                     "<Radius>1</Radius><SHMPOffset>2</SHMPOffset>");
    const struct
    {
        const char* label;
        std::string content;
        ErrorID result;
        size_t kept;
    } cases[] = {
        {"empty file", "", 25, 0},
        {"not XML", "just text", 25, 0},
        {"unclosed", "<Antennas><Antenna>", 25, 0},
        {"wrong root", "<Antenna></Antenna>", 23, 0},
        {"no antennas", "<Antennas/>", 0, 0},
        {"model missing",
         "<Antennas>" + good + antenna("<Manufacturer>X</Manufacturer><Description/>") + "</Antennas>", 327,
         1},
        {"radius missing without alias",
         "<Antennas>" + good + antenna(names + "<SHMPOffset>1</SHMPOffset>") + "</Antennas>", 327, 1},
        {"alias without geometry", "<Antennas>" + antenna(names + "<Alias>G</Alias>") + "</Antennas>", 0, 1},
        {"absolute without source",
         "<Antennas>" +
             antenna(names + "<Radius>1</Radius><SHMPOffset>2</SHMPOffset>"
                             "<Absolute><L1Offset>5</L1Offset></Absolute>") +
             "</Antennas>",
         0, 1},
        {"numbers not numbers",
         "<Antennas>" + antenna(names + "<Radius>abc</Radius><SHMPOffset><b/></SHMPOffset>") + "</Antennas>",
         0, 1},
        {"unknown entity", "<Antennas>&bogus;</Antennas>", 0, 0},
        {"binary", std::string("<Antennas>\0\xff</Antennas>", 22), 25, 0},
    };
    for (const auto& c : cases)
    {
        g_errors->FlushErrors();
        WriteBytes(m_folder.File("bad.xml"), c.content);
        GPSAntennas antennas;
        EXPECT_EQ(antennas.LoadXML(m_folder.WideFile("bad.xml").c_str(), true), c.result) << c.label;
        EXPECT_EQ(Models(antennas).size(), c.kept) << c.label;
    }

    WriteBytes(m_folder.File("nosource.xml"),
               "<Antennas>" +
                   antenna(names + "<Radius>1</Radius><SHMPOffset>2</SHMPOffset>"
                                   "<Absolute><L1Offset>5</L1Offset></Absolute>") +
                   "</Antennas>");
    GPSAntennas antennas;
    ASSERT_EQ(antennas.LoadXML(m_folder.WideFile("nosource.xml").c_str(), false), 0);
    GPSAntennaInfo info;
    ASSERT_EQ(antennas.GetAntenna(String(L"M"), info), 0);
    EXPECT_FALSE(info.m_has_absolute);

    g_errors->FlushErrors();
    EXPECT_EQ(antennas.LoadXML(m_folder.WideFile("absent.xml").c_str(), false), 25);
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E25 " + std::wstring(m_folder.WideFile("absent.xml").c_str())));
    EXPECT_EQ(antennas.LoadXML(nullptr, false), 90);
}
