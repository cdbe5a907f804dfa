#include "DevcoreTestSupport.h"

#include <cstring>
#include <devcore/rtk/Caster.h>
#include <memory>
#include <platform/SecretStore.h>
#include <random>

namespace
{
class CasterListTest : public ::testing::Test
{
protected:
    void SetUp() override { SecretStore::SetKeyFile(m_folder.File("keys/secret.key")); }
    void TearDown() override { SecretStore::SetKeyFile(""); }
    String Folder() const { return String(m_folder.Path().string().c_str()); }

    ScratchFolder m_folder;
};

template <class Record> std::string Text(Record* record, ErrorID (Record::*get)(char*, int))
{
    char text[300];
    (record->*get)(text, sizeof text);
    return text;
}

// A copy of the real source table in the fixtures, as received (comment
// header kept: its lines carry neither CAS nor STR records).
std::string SourceTableFixture()
{
    return std::string(ZYVANT_TEST_DATA) + "/ntrip/ntrip_sourcetable.log";
}
} // namespace

TEST_F(CasterListTest, CorrectionTypeFromFormatText)
{
    const std::pair<const char*, int> cases[] = {
        {"RTCM 3.1", 58}, {"RTCM3", 39}, {"RTCM 2.3", 38}, {"RTCM", 16}, {"RTCM 3.2", 59}, {"CMRx", 62},
        {"CMR+", 15},     {"CMR", 12},   {"RTCA", 17},     {"NCT", 51},  {"RAW", 68},      {"rtcm 3", 68}};
    for (const auto& [format, type] : cases)
        EXPECT_EQ(NTRIPBase::CorrectionTypeFromFormat(format), type) << format;
}

TEST_F(CasterListTest, MountPointRecord)
{
    NTRIPBase point;
    bool selected = true;
    EXPECT_EQ(point.Parse("CAS;x", selected), 33);
    EXPECT_EQ(point.Parse(nullptr, selected), 20);
    ASSERT_EQ(
        point.Parse("STR;MP1;Id;RTCM 3.1;1004(1);2;GPS;Net;AUSTRALIA;-33.5;151.25;1;0;Gen;none;B;Y;9600;"
                    "misc\r\n",
                    selected),
        0);
    EXPECT_FALSE(selected);
    EXPECT_EQ(point.CorrectionType(), 58);
    EXPECT_EQ(point.GetAuthentication(), 'B');
    EXPECT_TRUE(point.HasFee());
    EXPECT_TRUE(point.WantsNMEAGGA());
    EXPECT_TRUE(point.GetPosition() == String(L"33.50S 151.25E AUS"));
    EXPECT_TRUE(point.GetType() == String(L"GPS L1L2 Gen Net"));
    EXPECT_EQ(Text(&point, &NTRIPBase::GetLabel), "MP1");

    double lat = 0.0, lon = 5.0;
    EXPECT_FALSE(point.GetLatLon(lat, lon));
    lat = 1.0;
    EXPECT_TRUE(point.GetLatLon(lat, lon));
    EXPECT_DOUBLE_EQ(lat, -33.5);

    char line[512];
    ASSERT_EQ(point.Write(line, sizeof line, true), 0);
    EXPECT_STREQ(line,
                 "STR;MP1;Id;RTCM 3.1;1004(1);2;GPS;Net;AUS;-33.50;151.25;1;0;Gen;none;B;Y;9600;misc;;;;1;"
                 "Single Base\r\n");
    NTRIPBase back;
    ASSERT_EQ(back.Parse(line, selected), 0);
    EXPECT_TRUE(selected);
    EXPECT_TRUE(back.HasFee());

    // Credentials of a mount point are those of its caster.
    Caster caster;
    caster.SetUserName("cu");
    point.SetCaster(&caster);
    EXPECT_EQ(Text(&point, &NTRIPBase::GetUserName), "cu");
}

TEST_F(CasterListTest, CasterRecord)
{
    Caster caster;
    bool selected = true;
    EXPECT_EQ(caster.Parse("CAS;;2101;x", selected, false), 40);
    EXPECT_EQ(caster.Parse("CAS;host", selected, false), 40);
    EXPECT_EQ(caster.Parse("STR;x", selected, false), 33);
    ASSERT_EQ(
        caster.Parse("CAS;host.example;2101;Id;Op;1;DEU;52.48;13.30;fallback;Lab;u;p;1\r\n", selected, false),
        0);
    EXPECT_TRUE(selected);
    EXPECT_TRUE(caster.RequiresNMEA());
    EXPECT_EQ(Text(&caster, &Caster::GetLabel), "Lab");
    EXPECT_EQ(Text(&caster, &Caster::GetMisc), "fallback");
    EXPECT_TRUE(caster.GetPosition() == String(L"52.48N 13.30E Id, DEU"));
    caster.SetLabel("");
    EXPECT_EQ(Text(&caster, &Caster::GetLabel), "host.example");
}

TEST_F(CasterListTest, MissingFileGivesTheInformationCaster)
{
    CasterList list;
    EXPECT_EQ(list.Load(Folder(), String(L"caster"), String(L"txt"), true, nullptr), 25);
    ASSERT_EQ(list.Load(Folder(), String(L"caster"), String(L"txt"), false, nullptr), 0);
    ASSERT_EQ(list.Count(), 1);
    Caster* caster = list.SelectedCaster();
    ASSERT_NE(caster, nullptr);
    EXPECT_EQ(Text(caster, &Caster::GetLabel), "NtripInfoCaster");
    EXPECT_EQ(Text(caster, &Caster::GetHostPort), "2101");
    EXPECT_TRUE(std::filesystem::exists(m_folder.File("caster.txt")));
    EXPECT_FALSE(list.Changed());
}

TEST_F(CasterListTest, SaveAndLoadKeepCastersMountPointsAndSecrets)
{
    CasterList list;
    for (int i = 0; i < 2; ++i)
    {
        Caster* caster = new Caster();
        caster->SetHost(String(("caster" + std::to_string(i) + ".example").c_str()));
        caster->SetHostPort("2101");
        caster->SetLabel(("My;Caster " + std::to_string(i)).c_str());
        caster->SetUserName("user");
        caster->SetPassword(("secret;password-longer-than-thirty-one-" + std::to_string(i)).c_str());
        for (int j = 0; j < 3; ++j)
        {
            NTRIPBase* point = new NTRIPBase();
            point->SetMountpoint(("MP" + std::to_string(j)).c_str());
            point->SetCaster(caster);
            caster->MountPoints().Add(point);
        }
        caster->MountPoints().Select(2);
        list.Add(caster);
    }
    list.Select(1);
    ASSERT_EQ(list.Save(Folder(), String(L"caster"), String(L"txt")), 0);
    EXPECT_EQ(ReadBytes(m_folder.File("caster.txt")).find("secret"), std::string::npos);

    CasterList loaded;
    ASSERT_EQ(loaded.Load(Folder(), String(L"caster"), String(L"txt"), false, nullptr), 0);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.SelectedIndex(), 1);
    for (int i = 0; i < 2; ++i)
    {
        Caster* caster = static_cast<Caster*>(loaded.Get(i));
        EXPECT_EQ(Text(caster, &Caster::GetLabel), "My;Caster " + std::to_string(i));
        EXPECT_EQ(Text(caster, &Caster::GetUserName), "user");
        EXPECT_EQ(Text(caster, &Caster::GetPassword),
                  "secret;password-longer-than-thirty-one-" + std::to_string(i));
        ASSERT_EQ(caster->MountPoints().Count(), 3);
        EXPECT_EQ(caster->MountPoints().SelectedIndex(), 2);
        EXPECT_EQ(static_cast<NTRIPBase*>(caster->MountPoints().Get(0))->GetCaster(), caster);
    }

    // RTX keeps a file of its own.
    RTXCasterList rtx;
    ASSERT_EQ(rtx.Save(Folder(), String(L"caster"), String(L"txt")), 0);
    EXPECT_TRUE(std::filesystem::exists(m_folder.File("rtxcaster.txt")));
}

TEST_F(CasterListTest, MergeKeepsLabelsAndCredentials)
{
    CasterList list;
    Caster* existing = new Caster();
    existing->SetHost(String("h"));
    existing->SetHostPort("2101");
    existing->SetLabel("Mine");
    existing->SetUserName("u");
    existing->SetPassword("p");
    NTRIPBase* point = new NTRIPBase();
    point->SetMountpoint("MP");
    point->SetLabel("My MP");
    point->SetCaster(existing);
    existing->MountPoints().Add(point);
    list.Add(existing);

    Caster* incoming = new Caster();
    bool selected = false;
    ASSERT_EQ(incoming->Parse("CAS;h;2101;NewId;NewOp;0;DEU;1.00;2.00;x", selected, true), 0);
    EXPECT_EQ(list.Merge(incoming), existing);
    EXPECT_EQ(Text(existing, &Caster::GetLabel), "Mine");
    EXPECT_EQ(Text(existing, &Caster::GetPassword), "p");
    EXPECT_EQ(Text(existing, &Caster::GetIdentifier), "NewId");
    EXPECT_EQ(existing->MountPoints().Count(), 1);

    // A downloaded table merged into the owner: CAS lines skipped, the
    // known mount point keeps its label, new ones arrive without one.
    WriteBytes(m_folder.File("tmp_sourcetable.txt"),
               "CAS;other;2101;a;b;0;DEU;0;0;x\r\nSTR;MP;Id2;RTCM 3.2;;2;GPS;N;DEU;1;2;0;0;G;none;N;N;0;m\r\n"
               "STR;NEW;Id3;CMR+;;2;GPS;N;DEU;1;2;0;0;G;none;B;N;0;m\r\n");
    list.SetUnchanged();
    ASSERT_EQ(list.Load(Folder(), String(L"tmp_sourcetable"), String(L"txt"), true, existing), 0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.Changed());
    NTRIPBaseList& points = existing->MountPoints();
    ASSERT_EQ(points.Count(), 2);
    NTRIPBase* merged = static_cast<NTRIPBase*>(points.Get(0));
    EXPECT_EQ(Text(merged, &NTRIPBase::GetLabel), "My MP");
    EXPECT_EQ(merged->OwnUserName(), "u");
    EXPECT_EQ(merged->OwnPassword(), "p");
    EXPECT_EQ(merged->CorrectionType(), 59);
    EXPECT_EQ(Text(static_cast<NTRIPBase*>(points.Get(1)), &NTRIPBase::GetLabel), "NEW");
}

TEST_F(CasterListTest, CasterLineWithoutHostDropsItsStreams)
{
    WriteBytes(m_folder.File("caster.txt"),
               "STR;Orphan;;;;2\r\nCAS;;2101;x\r\nSTR;A;;;;2\r\nCAS;h;2101;x;y;0;;0;0;;L;;;1\r\n"
               "STR;B;;;;2\r\n");
    CasterList list;
    ASSERT_EQ(list.Load(Folder(), String(L"caster"), String(L"txt"), false, nullptr), 0);
    ASSERT_EQ(list.Count(), 1);
    ASSERT_EQ(list.SelectedCaster()->MountPoints().Count(), 1);
    EXPECT_EQ(static_cast<NTRIPBase*>(list.SelectedCaster()->MountPoints().Get(0))->Mountpoint(), "B");
}

// The source table of a real caster, as received with its HTTP header.
TEST_F(CasterListTest, ReadsARealSourceTable)
{
    const std::string table = ReadBytes(SourceTableFixture());
    ASSERT_FALSE(table.empty());
    WriteBytes(m_folder.File("tmp_sourcetable.txt"), table);

    CasterList list;
    Caster* owner = new Caster();
    owner->SetHost(String("www.sapos-ntrip.de"));
    owner->SetHostPort("2101");
    list.Add(owner);
    ASSERT_EQ(list.Load(Folder(), String(L"tmp_sourcetable"), String(L"txt"), true, owner), 0);
    NTRIPBaseList& points = owner->MountPoints();
    ASSERT_EQ(points.Count(), 4);
    NTRIPBase* vrs = points.FindNTRIPBase("VRS_3_2G");
    ASSERT_NE(vrs, nullptr);
    EXPECT_EQ(vrs->CorrectionType(), 58);
    EXPECT_EQ(vrs->GetAuthentication(), 'B');
    EXPECT_TRUE(vrs->HasFee());
    EXPECT_TRUE(vrs->WantsNMEAGGA());
    EXPECT_TRUE(vrs->GetPosition() == String(L"52.48N 13.30E DEU"));
    NTRIPBase* eps = points.FindNTRIPBase("EPS");
    ASSERT_NE(eps, nullptr);
    EXPECT_EQ(eps->CorrectionType(), 38);

    // The same file read as a caster file gives its CAS records.
    WriteBytes(m_folder.File("sapos.txt"), table);
    CasterList casters;
    ASSERT_EQ(casters.Load(Folder(), String(L"sapos"), String(L"txt"), true, nullptr), 0);
    EXPECT_EQ(casters.Count(), 14);
}

// Random lines never break the record readers, and a file of random lines
// loads without a fault.
TEST_F(CasterListTest, RandomLinesAreReadSafely)
{
    std::mt19937 random(20261217);
    const char alphabet[] = "STRCAS;;;%%3B0D1-.\r\n \t\xd3\xff\x80Yy";
    std::string file;
    for (int i = 0; i < 2000; ++i)
    {
        std::string line = i % 3 == 0 ? "STR;" : (i % 3 == 1 ? "CAS;" : "");
        const int length = static_cast<int>(random() % 700);
        for (int k = 0; k < length; ++k)
            line += alphabet[random() % (sizeof alphabet - 1)];
        bool selected = false;
        NTRIPBase point;
        point.Parse(line.c_str(), selected);
        Caster caster;
        caster.Parse(line.c_str(), selected, i % 2 == 0);
        LocalRTKBase local;
        local.Parse(line.c_str(), selected);
        char out[512];
        EXPECT_EQ(point.Write(out, sizeof out, selected), 0);
        EXPECT_LT(std::strlen(out), sizeof out);
        file += line + "\r\n";
    }
    WriteBytes(m_folder.File("caster.txt"), file);
    CasterList list;
    EXPECT_EQ(list.Load(Folder(), String(L"caster"), String(L"txt"), false, nullptr), 0);
    EXPECT_EQ(list.Save(Folder(), String(L"caster"), String(L"txt")), 0);
}
