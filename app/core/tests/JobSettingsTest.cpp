#include <cmath>
#include <core/job/IniValueReaders.h>
#include <core/job/Job.h>
#include <core/job/SettingsLineWriter.h>
#include <core/points/CrdFile.h>
#include <core/util/TextHelpers.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <platform/Folders.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> ValuesOf(const std::string& text, const std::string& key)
{
    std::vector<std::string> values;
    for (const std::string& line : Lines(text))
        if (line.rfind(key + "=", 0) == 0)
            values.push_back(line.substr(key.size() + 1));
    return values;
}

class JobSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-jobsettings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        ASSERT_TRUE(Folders::EnsureFolders());
        ForgetJobSettingsWorkingCopy();
    }
    void TearDown() override
    {
        ForgetJobSettingsWorkingCopy();
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
    }
    std::string IniCopy() const { return Folders::SystemFolder() + "/$zyvant$.ini"; }
    std::string home_;
};
} // namespace

TEST(IniValueReaders, ReadersFallBackToTheirDefaults)
{
    EXPECT_EQ(ReadIniInt("-0", 7, -5, 5), 0);
    EXPECT_EQ(ReadIniInt("5-3", 7, -5, 5), 5);
    EXPECT_EQ(ReadIniInt("", 7, -5, 5), 0);
    EXPECT_EQ(ReadIniInt("12a", 7, 0, 100), 7);
    EXPECT_EQ(ReadIniInt("9", 7, 0, 5), 7);
    // Only the first twelve characters count.
    EXPECT_EQ(ReadIniInt("12345678901234", 7, 0, 999999999999L), 123456789012L);
    EXPECT_DOUBLE_EQ(ReadIniDouble(".5", 9.0, 0.0, 1.0), 0.5);
    EXPECT_DOUBLE_EQ(ReadIniDouble("1,5", 9.0, 0.0, 10.0), 9.0);
    EXPECT_DOUBLE_EQ(ReadIniDouble("1e5", 9.0, 0.0, 1e9), 9.0);
    EXPECT_EQ(ReadIniBool("01", 7), 1);
    EXPECT_EQ(ReadIniBool("2", 7), 7);
    EXPECT_EQ(ReadIniFlag("", 7), 0);
    EXPECT_EQ(ReadIniFlag("1abc", 7), 1);
    EXPECT_EQ(ReadIniFlag("x", 7), 0);
    EXPECT_EQ(ReadIniFlag("7", 5), 5);
    EXPECT_EQ(ReadIniFlag("\xe9", 5), 5);
    EXPECT_EQ(ReadIniChar("", 'x'), 0);
    EXPECT_EQ(ReadIniChar("\xe9", 'x'), 'x');
    EXPECT_EQ(ReadIniCharInSet("2", "012", 3, '0'), '2');
    EXPECT_EQ(ReadIniCharInSet("5", "012", 3, '0'), '0');
}

TEST(IniValueReaders, IntInListMatchesWholeItemsOnly)
{
    EXPECT_EQ(ReadIniIntInList("2", 9, "1,2,5"), 2);
    EXPECT_EQ(ReadIniIntInList("1", 9, "11,2"), 9);
    EXPECT_EQ(ReadIniIntInList("1", 9, "2,11"), 9);
    EXPECT_EQ(ReadIniIntInList("11", 9, "2,11"), 11);
    EXPECT_EQ(ReadIniIntInList("4", 9, ""), 9);
    EXPECT_EQ(ReadIniIntInList("4", 9, nullptr), 9);
    EXPECT_EQ(ReadIniIntInList("-1", 9, "0,-1"), -1);
}

TEST(IniValueReaders, PathsNeedAnExistingFolderAndAllowedBytes)
{
    char pattern[] = "/tmp/zyvant-inipath-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, "%s/caf\xe9.crd", folder.c_str());
    EXPECT_EQ(IsValidIniPath(buffer, sizeof buffer, 0, 0), 1);
    std::snprintf(buffer, sizeof buffer, "%s/\xa9.crd", folder.c_str());
    EXPECT_EQ(IsValidIniPath(buffer, sizeof buffer, 0, 0), 0);
    std::snprintf(buffer, sizeof buffer, "%s/missing/a.crd", folder.c_str());
    EXPECT_EQ(IsValidIniPath(buffer, sizeof buffer, 0, 0), 0);
    std::snprintf(buffer, sizeof buffer, "codes.fcl");
    EXPECT_EQ(IsValidIniPath(buffer, sizeof buffer, 1, 0), 1);
    std::snprintf(buffer, sizeof buffer, "%s/a.crd", folder.c_str());
    EXPECT_EQ(IsValidIniPath(buffer, 8, 0, 0), 0);
    EXPECT_EQ(IsAllowedPathByte(233), 1);
    EXPECT_EQ(IsAllowedPathByte(169), 0);
    EXPECT_EQ(IsAllowedPathByte(65), 0);
    std::filesystem::remove_all(folder);
}

TEST_F(JobSettingsTest, NewJobWithoutSettingsFilesHasTheFactoryValues)
{
    Job job;
    EXPECT_STREQ(job.GetJobName(), "NewJob");
    EXPECT_EQ(std::string(job.GetCoordinateFilePath()), Folders::DataRoot() + "/NewJob.crd");
    EXPECT_EQ(job.GetKindMark(), '2');
    EXPECT_EQ(job.gps_search_auto_localization, 1);
    EXPECT_EQ(job.use_single_btclick_store_cols, 5);
    EXPECT_STREQ(job.loff_prefix, nullptr);
    EXPECT_EQ(job.zone83, 49);
    EXPECT_EQ(job.GetLaserSettings(), nullptr);
    EXPECT_NE(job.GetDepthSounderSettings(), nullptr);

    // The constructor normalises the program settings at once, into the working copy only.
    const std::string ini = ReadAll(IniCopy());
    EXPECT_FALSE(std::filesystem::exists(Folders::DataRoot() + "/zyvant.ini"));
    EXPECT_EQ(ValuesOf(ini, "stake_diff"), std::vector<std::string>{"0.0305"});
    EXPECT_EQ(ValuesOf(ini, "m_min_solution_type"), std::vector<std::string>{"Fixed"});
    EXPECT_EQ(ValuesOf(ini, "pntno2"), std::vector<std::string>{"1"});
    EXPECT_EQ(ValuesOf(ini, "start_desc"), std::vector<std::string>{"Start"});
    EXPECT_EQ(ValuesOf(ini, "expdxfopt"), std::vector<std::string>{"o"});
    EXPECT_EQ(ValuesOf(ini, "m_tile_image_map_wmts_layer.tileMatrix"),
              std::vector<std::string>{"GoogleMapsCompatible"});
    EXPECT_EQ(ValuesOf(ini, "g_inst_type").size(), 1u);
    EXPECT_EQ(ini.find("g_inst_type= mode="), ini.find("g_inst_type="));
    EXPECT_TRUE(ValuesOf(ini, "previous_job_name").empty());
    EXPECT_TRUE(ValuesOf(ini, "controlfile").empty());
    EXPECT_EQ(ValuesOf(ini, "intervalpnt2_desc"), std::vector<std::string>{""});
}

TEST_F(JobSettingsTest, ConditionalLinesOfTheProgramSettings)
{
    Job job;
    struct Case
    {
        int reuse;
        int kind;
        std::string value;
        bool namesWritten;
    };
    SetHeapString(&job.flctpt, "/x/pt.txt", true);
    for (const Case& c : {Case{0, 101, "0", false}, Case{1, 101, "-101", true}, Case{1, -5, "-5", true},
                          Case{2, 101, "-11111", true}})
    {
        job.use_last_cutsheets = c.reuse;
        job.cutsheet_kind = c.kind;
        const std::string text = FormatProgramSettings(job, 0);
        EXPECT_EQ(ValuesOf(text, "cutsheet_type"), std::vector<std::string>{c.value}) << c.reuse;
        EXPECT_EQ(ValuesOf(text, "flctpt").size(), c.namesWritten ? 1u : 0u) << c.reuse;
    }

    job.use_depth = 1;
    job.EnsureDepthSounderSettings()->depth_type_index = 6;
    job.use_laser = 2;
    job.EnsureLaserSettings();
    job.m_mp_obstructions = {{1.0, 2.0}, {3.0, 4.0}, {5.0, 6.0}};
    job.uAllowNumAutoCodes = ' ';
    job.m_dc_internet_ras_sel = String(std::string(80, 'a').c_str());
    job.store_slope_cut_grd_only = 1;
    const std::string text = FormatProgramSettings(job, 0);
    EXPECT_EQ(ValuesOf(text, "use_depth"), std::vector<std::string>{"0"});
    EXPECT_EQ(ValuesOf(text, "depth_type_index"), std::vector<std::string>{"6"});
    EXPECT_TRUE(ValuesOf(text, "laser_type_index").empty());
    EXPECT_EQ(ValuesOf(text, "m_mp_obstructions"),
              (std::vector<std::string>{"1.000000000000,2.000000000000", "3.000000000000,4.000000000000",
                                        "5.000000000000,6.000000000000"}));
    EXPECT_EQ(ValuesOf(text, "uAllowNumAutoCodes"), std::vector<std::string>{"0"});
    EXPECT_EQ(ValuesOf(text, "m_dc_internet_ras_sel"), std::vector<std::string>{std::string(63, 'a')});
    EXPECT_EQ(ValuesOf(text, "store_slope_cut_grd_only"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(ValuesOf(text, "store_slope_crd").size(), 1u);
}

TEST_F(JobSettingsTest, ProgramSettingsSurviveARestart)
{
    {
        Job job;
        job.is_metric = 1;
        job.stake_diff = 0.0125;
        job.AngleUnit = 4;
        job.uShowTextViewBtns = '2';
        job.m_mp_obstructions = {{0.5, 1.25}};
        job.m_tile_image_map_wms_url = String("https://tiles.example/wms");
        SetHeapString(&job.clfil, (Folders::DataRoot() + "/road.cl").c_str(), true);
        job.use_laser = 1;
        job.EnsureLaserSettings()->laser_hgt = 1.75;
        job.m_gps_combined_scale_factor.SetCombinedFactor(0.99996);
        job.zone83 = 12;
        job.SetNextPointId("1017");
        job.SetPointIdIncrement(5);
        write_ini(&job, 1, 0);
    }
    RestoreSettingsFromTemp(1);
    ASSERT_TRUE(std::filesystem::exists(Folders::DataRoot() + "/zyvant.ini"));
    ASSERT_FALSE(std::filesystem::exists(IniCopy()));

    Job job;
    EXPECT_EQ(job.is_metric, 1);
    EXPECT_DOUBLE_EQ(job.stake_diff, 0.0125);
    EXPECT_EQ(job.AngleUnit, 4);
    EXPECT_EQ(job.uShowTextViewBtns, '2');
    ASSERT_EQ(job.m_mp_obstructions.size(), 1u);
    EXPECT_DOUBLE_EQ(job.m_mp_obstructions[0].y, 1.25);
    EXPECT_EQ(job.m_tile_image_map_wms_url, String("https://tiles.example/wms"));
    EXPECT_EQ(std::string(job.clfil), Folders::DataRoot() + "/road.cl");
    ASSERT_NE(job.GetLaserSettings(), nullptr);
    EXPECT_DOUBLE_EQ(job.GetLaserSettings()->laser_hgt, 1.75);
    EXPECT_NE(job.GetLightBarSettings(), nullptr);
    EXPECT_DOUBLE_EQ(job.m_gps_combined_scale_factor.GetCombinedFactor(), 0.99996);
    EXPECT_EQ(job.zone83, 12);
    // The next point id and its step live in the coordinate file.
    EXPECT_STREQ(job.GetCrdFile().GetNextName().GetNameChars(), "1017");
    EXPECT_EQ(job.GetCrdFile().GetIncrement(), 5);
}

TEST_F(JobSettingsTest, DamagedProgramSettingsGiveDefaultsAndCannotForgeLines)
{
    // A 100,000-character value whose tail looks like a key line, unknown and repeated keys, a
    // line without "=", and values the readers refuse.
    std::string content = "AngleUnit=1\nAngleUnit=3\nunknown_key=5\nno equals sign\n";
    content += "last_used_symbol=" + std::string(100000, 'x') + "stake_diff=7.5\n";
    content += "codefile=../../outside.fcl\nDistanceUnit=11\nnDigitsTxtElev=42\n";
    content += std::string(100000, 'k') + "=1\n";
    WriteAll(Folders::DataRoot() + "/zyvant.ini", content);

    Job job;
    EXPECT_EQ(job.AngleUnit, 0);
    EXPECT_DOUBLE_EQ(job.stake_diff, 0.03048);
    EXPECT_EQ(job.DistanceUnit, 1);
    EXPECT_EQ(job.nDigitsTxtElev, 2);
    EXPECT_EQ(job.codefile, nullptr);
    ASSERT_NE(job.last_used_symbol, nullptr);
    EXPECT_EQ(std::strlen(job.last_used_symbol), 1023u);
}

TEST_F(JobSettingsTest, WrittenTextsCannotAddLines)
{
    Job job;
    SetHeapString(&job.previous_job_name, "old\nstake_diff=9", true);
    const std::string text = FormatProgramSettings(job, 0);
    EXPECT_EQ(ValuesOf(text, "previous_job_name"), std::vector<std::string>{"old"});
    EXPECT_EQ(ValuesOf(text, "stake_diff").size(), 1u);
}

TEST_F(JobSettingsTest, JobSettingsFileRoundTrip)
{
    const std::string crd = Folders::DataRoot() + "/Road1.crd";
    {
        Job job;
        job.SetCoordinateFilePath(crd.c_str());
        job.is_metric = 1;
        CopyCut(job.m_job_info.start_date, 100, "Start Date: 01-02-2026");
        job.m_job_info.occupied_pt.SetNameChars("OCC");
        job.m_job_info.backsight_pt.SetNameChars("BS");
        job.m_job_info.backsight_azi = 45.3015;
        job.m_job_info.has_f2_zenith_angle = true;
        job.m_job_info.f2_zenith_angle = 270.0;
        job.cutsheet_kind = 110;
        job.m_ang_points_list.resize(3);
        job.m_ang_points_list[0].SetNameChars("1");
        job.m_ang_points_list[1].SetNameChars("2");
        job.m_ang_points_list[2].SetNameChars("10");
        job.last_optstr.SetNameChars("OCC");
        CopyCut(job.m_base_info.base_id, sizeof job.m_base_info.base_id, "BASE 1\nforged=1");
        job.m_base_info.base_lat_rad = 0.7;
        write_inf_file(&job);

        const std::string text = ReadAll(Folders::SystemFolder() + "/$Road1$.inf");
        const std::vector<std::string> lines = Lines(text);
        ASSERT_GT(lines.size(), 12u);
        EXPECT_EQ(lines[0], "Start Date: 01-02-2026");
        EXPECT_EQ(lines[4], "Occupied Pt:OCC");
        EXPECT_EQ(lines[6], "Backsight Azi:45.3015");
        EXPECT_EQ(lines[7], "Metric");
        EXPECT_EQ(lines[8], "cl_file_offsetstakeout=");
        EXPECT_EQ(lines[11], "F1 Zenith Angle:0.0000");
        EXPECT_EQ(lines[12], "F2 Zenith Angle:270.0000");
        EXPECT_EQ(lines[13], "");
        EXPECT_EQ(lines[14].rfind("job_info_baseinfo= base_lat_rad=0.700000000000 ", 0), 0u);
        EXPECT_NE(lines[14].find("base_id=BASE"), std::string::npos);
        EXPECT_EQ(ValuesOf(text, "forged").size(), 0u);
        EXPECT_EQ(ValuesOf(text, "cutsheet_type"), std::vector<std::string>{"-110"});
        EXPECT_EQ(ValuesOf(text, "m_ang_points_list"), std::vector<std::string>{"1,2,10,"});
        EXPECT_EQ(ValuesOf(text, "e-dif_Auto-recalibrated"), std::vector<std::string>{"1"});
        EXPECT_EQ(ValuesOf(text, "cutsheet_type").size(), 1u);
    }
    RestoreSettingsFromTemp(2);
    ASSERT_TRUE(std::filesystem::exists(Folders::DataRoot() + "/Road1.inf"));

    Job job;
    job.SetCoordinateFilePath(crd.c_str());
    read_inf_file(&job, 0);
    EXPECT_STREQ(job.m_job_info.occupied_pt.GetNameChars(), "OCC");
    EXPECT_DOUBLE_EQ(job.m_job_info.backsight_azi, 45.3015);
    EXPECT_TRUE(job.m_job_info.has_f2_zenith_angle);
    EXPECT_FALSE(job.m_job_info.has_f1_slope_distance);
    EXPECT_EQ(job.cutsheet_kind, 110);
    ASSERT_EQ(job.m_ang_points_list.size(), 3u);
    EXPECT_STREQ(job.m_ang_points_list[2].GetNameChars(), "10");
    EXPECT_STREQ(job.last_optstr.GetNameChars(), "OCC");
    EXPECT_DOUBLE_EQ(job.m_base_info.base_lat_rad, 0.7);
    EXPECT_STREQ(job.m_base_info.base_id, "BASE");
}

TEST_F(JobSettingsTest, SwitchingJobsPutsTheWorkingCopyBack)
{
    Job job;
    job.SetCoordinateFilePath((Folders::DataRoot() + "/A.crd").c_str());
    write_inf_file(&job);
    const std::string copyA = Folders::SystemFolder() + "/$A$.inf";
    ASSERT_TRUE(std::filesystem::exists(copyA));
    const std::string marker = Folders::SystemFolder() + "/$infinf$.ini";
    EXPECT_EQ(ReadAll(marker), Folders::DataRoot() + "/A.inf\n");

    job.SetCoordinateFilePath((Folders::DataRoot() + "/B.crd").c_str());
    write_inf_file(&job);
    EXPECT_FALSE(std::filesystem::exists(copyA));
    EXPECT_TRUE(std::filesystem::exists(Folders::DataRoot() + "/A.inf"));
    EXPECT_TRUE(std::filesystem::exists(Folders::SystemFolder() + "/$B$.inf"));
    EXPECT_EQ(ReadAll(marker), Folders::DataRoot() + "/B.inf\n");

    job.is_metric = 3;
    write_inf_file(&job);
    const std::vector<std::string> lines = Lines(ReadAll(Folders::SystemFolder() + "/$B$.inf"));
    EXPECT_EQ(lines[7], "cl_file_offsetstakeout=");
}

TEST_F(JobSettingsTest, TruncatedJobSettingsKeepTheReadHeader)
{
    const std::string crd = Folders::DataRoot() + "/Short.crd";
    const std::string full = "Start Date: a\nStart Time: b\nLast Modified Date: c\nLast Modified Time: d\n"
                             "Occupied Pt:7\nBacksight Pt:8\nBacksight Azi:12.5\nUS Feet\n\nDistanceUnit=2\n";
    for (std::size_t length = 0; length <= full.size(); ++length)
    {
        WriteAll(Folders::DataRoot() + "/Short.inf", full.substr(0, length));
        ForgetJobSettingsWorkingCopy();
        std::filesystem::remove(Folders::SystemFolder() + "/$infinf$.ini");
        Job job;
        job.SetCoordinateFilePath(crd.c_str());
        read_inf_file(&job, 0);
        if (length == full.size())
        {
            EXPECT_STREQ(job.m_job_info.backsight_pt.GetNameChars(), "8");
            EXPECT_EQ(job.is_metric, 0);
            EXPECT_EQ(job.DistanceUnit, 2);
        }
    }
}

TEST(JobHeader, BaseLineIsSizedToItsContent)
{
    BaseInfo base;
    base.base_lat_rad = -0.123456789012;
    base.base_long_rad = 2.5;
    base.base_elev_m = 1234.5678;
    base.base_id_increment = 3;
    CopyCut(base.base_id, sizeof base.base_id, std::string(31, 'B').c_str());
    char small[93];
    EXPECT_EQ(base.Format(small, sizeof small), 0);
    EXPECT_STREQ(small, "");
    char line[256];
    ASSERT_EQ(base.Format(line, sizeof line), 1);
    BaseInfo read;
    ASSERT_EQ(read.Parse(line), 1);
    EXPECT_DOUBLE_EQ(read.base_lat_rad, -0.123456789012);
    EXPECT_EQ(read.base_id_increment, 3);
    EXPECT_EQ(std::string(read.base_id), std::string(31, 'B'));
    EXPECT_EQ(read.Parse(" base_lat_rad=1 base_long_rad=2"), 0);
    EXPECT_TRUE(base.IdDiffers("C"));
    EXPECT_FALSE(base.IdDiffers("BB"));
    EXPECT_FALSE(base.IdDiffers(""));

    JobInfo info;
    info.SetBacksightObservation(1.0, 2.0, -1.0, 98765432.1, 5.0, 0.0);
    EXPECT_FALSE(info.has_f1_slope_distance);
    EXPECT_FALSE(info.has_f2_horizontal_angle);
    EXPECT_FALSE(info.has_f2_zenith_angle);
    info.SetBacksightObservation(1.0, 2.0, 10.0, 180.0, 270.0, 10.0);
    EXPECT_TRUE(info.has_f1_slope_distance && info.has_f2_horizontal_angle && info.has_f2_zenith_angle &&
                info.has_f2_slope_distance);
    info.DropOptionalObservations(false);
    EXPECT_TRUE(info.has_f1_slope_distance);
    EXPECT_FALSE(info.has_f2_zenith_angle);
}

TEST_F(JobSettingsTest, ScreenAccessors)
{
    Job job;
    struct GisCase
    {
        int useeglpnt, promptgis, promptgisbeg;
        char attribute;
        int force, atStart, expected;
    } cases[] = {
        {0, 0, 1, '0', 0, 0, 2}, {0, 0, 0, '1', 0, 0, 3}, {0, 0, 0, '1', 0, 1, 0}, {0, 0, 0, '3', 0, 1, 1},
        {3, 1, 0, '0', 0, 0, 1}, {3, 2, 0, '0', 0, 0, 0}, {3, 2, 0, '0', 1, 0, 2}, {3, 2, 0, '2', 0, 0, 2},
        {3, 0, 0, '2', 0, 0, 0}, {4, 0, 0, '2', 0, 0, 1},
    };
    for (const GisCase& c : cases)
    {
        job.useeglpnt = c.useeglpnt;
        job.promptgis = c.promptgis;
        job.promptgisbeg = c.promptgisbeg;
        job.chGISAttribute = c.attribute;
        EXPECT_EQ(job.GetGisPromptMode(c.force, c.atStart), c.expected)
            << c.useeglpnt << " " << c.promptgis << " " << c.attribute;
    }

    int prompt = 5;
    EXPECT_EQ(job.SetStoreDirectionMark(1, &prompt, false), 1);
    EXPECT_EQ(job.GetStoreDirectionMark(), '+');
    EXPECT_EQ(job.SetStoreDirectionMark(-55, &prompt, true), 0);
    EXPECT_EQ(job.GetStoreDirectionMark(), '-');

    char unit[8];
    job.is_metric = 2;
    job.GetUnitAbbreviation(unit, sizeof unit);
    EXPECT_STREQ(unit, "ift");
    job.GetUnitAbbreviation(unit, 3);
    EXPECT_STREQ(unit, "");

    job.setup_points[0].SetNameChars("1");
    job.setup_points[2].SetNameChars("2");
    job.RememberLastOccupied();
    job.RememberLastBacksight();
    EXPECT_FALSE(job.IsSetupChanged(nullptr, nullptr));
    PointId other;
    other.SetNameChars("3");
    EXPECT_TRUE(job.IsSetupChanged(&other, &job.setup_points[0]));

    job.is_north_azi = 0;
    EXPECT_DOUBLE_EQ(job.ToNorthAzimuth(90.0, true), 270.0);
    EXPECT_EQ(job.GetAzimuthModeByReference(), 11);
    job.uForceHigherVersionDxf = 1;
    EXPECT_EQ(job.GetDxfLayerOption(), 1);
}

TEST_F(JobSettingsTest, CoordinateFilePathsFromOutsideAreChecked)
{
    Job job;
    const std::string good = Folders::DataRoot() + "/Road7.crdb";
    EXPECT_TRUE(job.SetCoordinateFilePath(good.c_str(), 1024));
    EXPECT_STREQ(job.GetJobName(), "Road7");
    for (const std::string& bad : {Folders::DataRoot() + "/notes.txt", Folders::DataRoot() + "/missing/A.crd",
                                   std::string("relative.crd"), Folders::DataRoot() + "/\xa9.crd"})
    {
        EXPECT_FALSE(job.SetCoordinateFilePath(bad.c_str(), 1024)) << bad;
    }
    EXPECT_FALSE(job.SetCoordinateFilePath(good.c_str(), 10));
    EXPECT_EQ(std::string(job.GetCoordinateFilePath()), good);
}

TEST_F(JobSettingsTest, JobIsSavedClosedAndReopened)
{
    const std::string crd = Folders::DataRoot() + "/Site.crd";
    {
        Job job;
        ASSERT_TRUE(job.SetCoordinateFilePath(crd.c_str(), 1024));
        job.is_metric = 1;
        job.DistanceUnit = 0;
        job.is_sp27 = 2;
        job.CurrentZone = 13;
        job.ApplyProjectionParameters();
        job.m_job_info.occupied_pt.SetNameChars("100");
        write_ini(&job, 0, 0);
    }
    RestoreSettingsFromTemp(0);
    const std::string ini = ReadAll(Folders::DataRoot() + "/zyvant.ini");
    const std::string inf = ReadAll(Folders::DataRoot() + "/Site.inf");
    ASSERT_FALSE(inf.empty());
    ForgetJobSettingsWorkingCopy();

    Job job(CurrentJobKind);
    EXPECT_EQ(job.GetKindMark(), '0');
    EXPECT_STREQ(job.GetJobName(), "Site");
    EXPECT_STREQ(job.m_job_info.occupied_pt.GetNameChars(), "100");
    EXPECT_STREQ(job.crdsys_name, "UTM/WGS84");
    double north = 0, east = 0, elevation = 0;
    ASSERT_EQ(job.lat_to_sp(40.0, -105.0, 100.0, &north, &east, &elevation), 1);
    EXPECT_NEAR(north, 4427757.2187, 0.001);

    // Writing the unchanged job again gives the same files, byte for byte.
    write_ini(&job, 0, 0);
    RestoreSettingsFromTemp(0);
    EXPECT_EQ(ReadAll(Folders::DataRoot() + "/zyvant.ini"), ini);
    EXPECT_EQ(ReadAll(Folders::DataRoot() + "/Site.inf"), inf);
}

TEST_F(JobSettingsTest, QuadrantBearings)
{
    Job job;
    char text[32];
    String wide;
    struct Case
    {
        double degrees;
        int form;
        const char* expected;
    } cases[] = {
        {0.0, 0, "Due North"},
        {90.0, 0, "Due East"},
        {90.0, 1,
         "N90\xb0"
         "00'00\"E"},
        {45.5, 0,
         "N45\xb0"
         "30'00\"E"},
        {135.0, 0,
         "S45\xb0"
         "00'00\"E"},
        {200.25, 0,
         "S20\xb0"
         "15'00\"W"},
        {359.99999, 0,
         "N0\xb0"
         "00'00\"W"},
    };
    for (const Case& c : cases)
    {
        job.FormatBearingText(c.degrees * M_PI / 180.0, text, sizeof text, wide, c.form);
        EXPECT_STREQ(text, c.expected) << c.degrees;
    }
}

TEST_F(JobSettingsTest, UnreadableProgramSettingsAreNotRewritten)
{
    // A settings "file" that opens but cannot be read (here a folder of that name).
    std::filesystem::create_directory(IniCopy());
    Job job;
    EXPECT_EQ(job.m_settings_read_failed, 1);
    EXPECT_TRUE(std::filesystem::is_directory(IniCopy()));
    EXPECT_DOUBLE_EQ(job.stake_diff, 0.03048);
}
