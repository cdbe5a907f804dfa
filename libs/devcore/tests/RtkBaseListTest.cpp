#include "DevcoreTestSupport.h"

#include <devcore/rtk/Caster.h>
#include <devcore/rtk/RtkBase.h>
#include <memory>
#include <platform/SecretStore.h>

namespace
{
class RtkBaseListTest : public ::testing::Test
{
protected:
    void SetUp() override { SecretStore::SetKeyFile(m_folder.File("keys/secret.key")); }
    void TearDown() override { SecretStore::SetKeyFile(""); }
    String Folder() const { return String(m_folder.Path().string().c_str()); }
    std::string ListFile(const char* name) const { return m_folder.File(std::string(name) + ".txt"); }

    ScratchFolder m_folder;
};

std::string Label(RtkBase* base)
{
    char text[300];
    base->GetLabel(text, sizeof text);
    return text;
}

std::string Password(RtkBase* base)
{
    char text[300];
    base->GetPassword(text, sizeof text);
    return text;
}
} // namespace

TEST_F(RtkBaseListTest, ParsesBaseLinesShortAndFull)
{
    RtkBase base(NETWORK_TCPIP_DIRECT);
    bool selected = true;
    ASSERT_EQ(base.Parse("Home;;10.0.0.1 \t;2101\r\n", selected), 0);
    EXPECT_FALSE(selected);
    EXPECT_EQ(Label(&base), "Home");
    char text[64];
    base.GetAddress(text, sizeof text);
    EXPECT_STREQ(text, "10.0.0.1");
    base.GetPort(text, sizeof text);
    EXPECT_STREQ(text, "2101");
    EXPECT_FALSE(base.WantsNMEAGGA());
    EXPECT_EQ(base.CorrectionType(), RTK_TYPE_UNKNOWN);
    EXPECT_EQ(base.GetNetworkSolutionType(), 1);

    ASSERT_EQ(base.Parse("B;555;h;1;u;p;1;1;rtcm v3.0;vrs", selected), 0);
    EXPECT_TRUE(selected);
    EXPECT_TRUE(base.WantsNMEAGGA());
    EXPECT_EQ(base.CorrectionType(), static_cast<RtkType>(39));
    EXPECT_EQ(base.GetNetworkSolutionType(), 2);
    EXPECT_EQ(Password(&base), "p");

    EXPECT_EQ(base.Parse(nullptr, selected), 20);
}

TEST_F(RtkBaseListTest, WritesTheBaseLine)
{
    RtkBase base(NETWORK_TCPIP_DIRECT);
    base.SetLabel("L");
    base.SetAddress(String("host.example"));
    base.Set_Port("2101\r\n");
    char line[512];
    ASSERT_EQ(base.Write(line, sizeof line, true), 0);
    // Type 68 has no text and writes an empty ninth field.
    EXPECT_STREQ(line, "L;;host.example;2101;;;1;0;;Single Base\r\n");
    ASSERT_EQ(base.Write(line, 8, false), 0);
    EXPECT_STREQ(line, "L;;host");

    LocalRTKBase local;
    local.SetLabel("Site");
    local.SetAreaAndStationID(3, 17);
    local.SetCorrectionType(static_cast<RtkType>(58));
    ASSERT_EQ(local.Write(line, sizeof line, false), 0);
    EXPECT_STREQ(line, "Site;;;0;0;RTCM v3.1;3;17\r\n");
}

// Fields longer than 31 characters and fields holding ';', '%', CR or LF
// come back unchanged, and the following fields are still read correctly.
TEST_F(RtkBaseListTest, AwkwardFieldsSurviveSaveAndLoad)
{
    const std::string long_label(40, 'x');
    const char* passwords[] = {"pa;ss", "a-password-that-is-longer-than-31-chars", "100%3B", ""};
    TCPBaseList list;
    for (const char* password : passwords)
    {
        RtkBase* base = list.NewBase();
        base->SetLabel((long_label + password).c_str());
        base->SetUserName("user;name");
        base->SetPassword(password);
        base->SetCorrectionType(static_cast<RtkType>(59));
        ASSERT_TRUE(list.Add(base));
    }
    list.Select(2);
    ASSERT_EQ(list.Save(Folder()), 0);
    EXPECT_FALSE(list.Changed());

    TCPBaseList loaded;
    ASSERT_EQ(loaded.Load(Folder()), 0);
    ASSERT_EQ(loaded.Count(), 4);
    EXPECT_EQ(loaded.SelectedIndex(), 2);
    int i = 0;
    for (RtkBase* base = loaded.FirstRtkBase(); base != nullptr; base = loaded.NextRtkBase(), ++i)
    {
        EXPECT_EQ(Label(base), long_label + passwords[i]);
        EXPECT_EQ(Password(base), passwords[i]);
        char user[64];
        base->GetUserName(user, sizeof user);
        EXPECT_STREQ(user, "user;name");
        EXPECT_EQ(base->CorrectionType(), static_cast<RtkType>(59));
    }
}

TEST_F(RtkBaseListTest, PasswordsAreSealedAtRestAndPlainOnesStillRead)
{
    SpiderBaseList list;
    RtkBase* base = list.NewBase();
    base->SetPassword("s3cret-pw");
    list.Add(base);
    ASSERT_EQ(list.Save(Folder()), 0);
    const std::string stored = ReadBytes(ListFile("spiderbases"));
    EXPECT_EQ(stored.find("s3cret-pw"), std::string::npos);
    EXPECT_NE(stored.find("ZSB1:"), std::string::npos);

    // A list written before passwords were sealed.
    WriteBytes(ListFile("spiderbases"), "Old;;h;1;u;plainpw;1;0;;\r\n");
    SpiderBaseList old;
    ASSERT_EQ(old.Load(Folder()), 0);
    ASSERT_EQ(old.Count(), 1);
    EXPECT_EQ(Password(old.SelectedBase()), "plainpw");
    ASSERT_EQ(old.Save(Folder()), 0);
    EXPECT_EQ(ReadBytes(ListFile("spiderbases")).find("plainpw"), std::string::npos);
}

TEST_F(RtkBaseListTest, LoadReplacesTheListAndSelectsAsFlagged)
{
    WriteBytes(ListFile("tcpbases"), "A;;h;1;;;0;0;;\r\nB;;h;1;;;1;0;;\r\nC;;h;1;;;1;0;;\r\n");
    TCPBaseList list;
    ASSERT_EQ(list.Load(Folder()), 0);
    ASSERT_EQ(list.Load(Folder()), 0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(Label(list.SelectedBase()), "C");
    EXPECT_EQ(list.FindRtkBase("B"), list.Get(1));
    EXPECT_EQ(list.FindRtkBase("b"), nullptr);

    WriteBytes(ListFile("tcpbases"), "A;;h;1\r\nB;;h;1\r\n");
    ASSERT_EQ(list.Load(Folder()), 0);
    EXPECT_EQ(Label(list.SelectedBase()), "A");

    // A missing file leaves the list as it was.
    TCPBaseList other;
    ScratchFolder empty;
    ASSERT_EQ(list.Load(String(empty.Path().string().c_str())), 0);
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(RtkBaseListTest, SaveFailureIsReportedAndKeepsTheChangedFlag)
{
    TCPBaseList list;
    list.Add(list.NewBase());
    const String missing = String(m_folder.File("no/such/folder").c_str());
    EXPECT_EQ(list.Save(missing), 24);
    EXPECT_TRUE(list.Changed());
}

TEST_F(RtkBaseListTest, DynDNSListOffersTheTwoServices)
{
    DynDNSBaseList list;
    ASSERT_EQ(list.Load(Folder()), 0);
    EXPECT_EQ(list.Count(), 2);
    WriteBytes(ListFile("dyndnsbases"), "Mine;;h;1;;;1;0;;\r\n");
    ASSERT_EQ(list.Load(Folder()), 0);
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(RtkBaseListTest, LocalListCopySavedAndLoadedKeepsEverything)
{
    LocalRTKBaseList list;
    for (int i = 0; i < 3; ++i)
    {
        RtkBase* base = list.NewBase();
        base->SetLabel(("S" + std::to_string(i)).c_str());
        base->SetAddress(String("10.1.1.") + String(std::to_string(i).c_str()));
        base->Set_Port("9000");
        base->SetAreaAndStationID(i, 100 + i);
        list.Add(base);
    }
    list.Select(1);
    LocalRTKBaseList copy;
    copy = list;
    ASSERT_EQ(copy.Save(Folder()), 0);
    LocalRTKBaseList loaded;
    ASSERT_EQ(loaded.Load(Folder()), 0);
    ASSERT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded.SelectedIndex(), 1);
    for (int i = 0; i < 3; ++i)
    {
        RtkBase* base = static_cast<RtkBase*>(loaded.Get(i));
        ASSERT_NE(dynamic_cast<LocalRTKBase*>(base), nullptr);
        int area = -1, station = -1;
        base->GetAreaAndStationID(area, station);
        EXPECT_EQ(area, i);
        EXPECT_EQ(station, 100 + i);
        char address[64];
        base->GetAddress(address, sizeof address);
        EXPECT_EQ(std::string(address), "10.1.1." + std::to_string(i));
    }
}

TEST_F(RtkBaseListTest, ListKindsByNetworkType)
{
    struct Case
    {
        NetworkType type;
        bool base;
        const wchar_t* file;
    } cases[] = {{NETWORK_NONE, false, L"nonetworkbases"},
                 {NETWORK_TCPIP_DIRECT, false, L"tcpbases"},
                 {NETWORK_UDPIP_DIRECT, false, L"udpbases"},
                 {NETWORK_NTRIP, false, L"rtkbases"},
                 {NETWORK_RTX, false, L"rtkbases"},
                 {NETWORK_SPIDERNET, false, L"spiderbases"},
                 {NETWORK_DIRECT_DIAL, false, L"directdialbases"},
                 {NETWORK_TCPIP_NETWORK, false, L"tcpnetworkbases"},
                 {NETWORK_UDPIP_NETWORK, false, L"udpetworkbases"},
                 {NETWORK_INTRTK, false, L"localrtkbases"},
                 {NETWORK_DYNDNS, false, L"dyndnsbases"},
                 {NETWORK_KORVANE_CONNECT, true, L"listen_listen_base"},
                 {NETWORK_KORVANE_CONNECT, false, L"listen_listen_rover"}};
    for (const Case& c : cases)
    {
        std::unique_ptr<RtkBaseList> list(GetRTKBaseList(c.type, c.base));
        ASSERT_NE(list, nullptr) << c.type;
        EXPECT_TRUE(list->GetFileName() == String(c.file)) << c.type;
        std::unique_ptr<RtkBase> base(list->NewBase());
        EXPECT_EQ(base->GetNetworkType(), c.type == NETWORK_RTX ? NETWORK_NTRIP : c.type);
    }
    EXPECT_EQ(GetRTKBaseList(NETWORK_TCPIP_SERVER, false), nullptr);

    RtkBaseList plain;
    char text[8] = "x";
    EXPECT_EQ(plain.Label(0, text), 29);
    EXPECT_STREQ(text, "");
}
