#include "DevcoreTestSupport.h"

#include <basekit/DebugLog.h>
#include <cstring>
#include <devcore/DriverEnvironment.h>
#include <devcore/drivers/NetworkProviderPresets.h>
#include <platform/SecretStore.h>

namespace
{
// A configuration folder and a key file of its own for each test.
class NetworkProviderPresetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedConfig = g_environment->ConfigPath();
        g_environment->SetConfigPath(String((m_folder.File("config") + "/").c_str()));
        std::filesystem::create_directories(m_folder.File("config"));
        SecretStore::SetKeyFile(m_folder.File("keys/secret.key"));
    }
    void TearDown() override
    {
        g_environment->SetConfigPath(m_savedConfig);
        SecretStore::SetKeyFile("");
    }
    std::string Config(const std::string& name) const { return m_folder.File("config/" + name); }

    struct Preset
    {
        char apn[64] = {}, user[64] = {}, password[64] = {}, dial[32] = {}, pin[10] = {}, puk[10] = {};
        CSDMode mode = CSD_MODE_ISDN_V120;
        bool found = false;
    };
    static Preset Get(NetworkProvider provider, const char* name = "")
    {
        Preset p;
        std::strcpy(p.apn, name);
        p.found =
            GetNetworkProviderSettings(provider, p.apn, p.user, p.password, p.dial, p.pin, p.puk, p.mode);
        return p;
    }

    ScratchFolder m_folder;
    String m_savedConfig;
};
} // namespace

TEST_F(NetworkProviderPresetsTest, CarrierPresetsComeFromTheirFileWithSealedPasswords)
{
    const Preset verizon = Get(NETWORK_PROVIDER_VERIZON);
    EXPECT_TRUE(verizon.found);
    EXPECT_STREQ(verizon.apn, "");
    EXPECT_STREQ(verizon.dial, "#777");
    EXPECT_EQ(verizon.mode, CSD_MODE_ISDN_V120); // not part of a carrier preset

    // The defaults were written once, with the passwords sealed.
    const std::string carriers = ReadBytes(Config(NETWORK_PROVIDERS_FILE));
    EXPECT_NE(carriers.find("128.user=WAP@CINGULARGPRS.COM"), std::string::npos);
    EXPECT_EQ(carriers.find("PELTORAX7"), std::string::npos);
    EXPECT_EQ(carriers.find("=zun"), std::string::npos);

    const Preset cingular = Get(NETWORK_PROVIDER_CINGULAR);
    EXPECT_TRUE(cingular.found);
    EXPECT_STREQ(cingular.password, "PELTORAX7");
    EXPECT_STREQ(cingular.dial, "*99***1#");
    const Preset tmobile = Get(NETWORK_PROVIDER_T_MOBILE);
    EXPECT_STREQ(tmobile.user, tmobile.password);
    EXPECT_STREQ(tmobile.password, "quarvel");
    EXPECT_STREQ(Get(NETWORK_PROVIDER_ROGERS).password, "zun");
    EXPECT_STRNE(Get(NETWORK_PROVIDER_ATT).apn, cingular.apn);
    EXPECT_STREQ(Get(NETWORK_PROVIDER_ATT_BROADBAND).dial, "");

    // A changed carrier file is what counts.
    std::string edited = carriers;
    edited.replace(edited.find("512.dial=#777"), 13, "512.dial=#778");
    WriteBytes(Config(NETWORK_PROVIDERS_FILE), edited);
    EXPECT_STREQ(Get(NETWORK_PROVIDER_VERIZON).dial, "#778");
}

TEST_F(NetworkProviderPresetsTest, UserAndCustomPresetFiles)
{
    ASSERT_TRUE(SetNetworkProviderSettings(NETWORK_PROVIDER_CUSTOM, "my.carrier", "me", "s3cret", "*99#",
                                           "1234", "87654321", CSD_MODE_V34_9600));
    const std::string stored = ReadBytes(Config("my.carrier.apn"));
    EXPECT_EQ(stored, ReadBytes(Config("User.apn")));
    EXPECT_EQ(stored.rfind("my.carrier\nme\n", 0), 0u);
    EXPECT_NE(stored.find("\n*99#\n"), std::string::npos);
    EXPECT_NE(stored.find("\nV.34_9600baud\n"), std::string::npos);
    for (const char* secret : {"s3cret", "1234", "87654321"})
        EXPECT_EQ(stored.find(secret), std::string::npos) << secret;

    Preset custom = Get(static_cast<NetworkProvider>(2048), "my.carrier");
    EXPECT_TRUE(custom.found);
    EXPECT_STREQ(custom.user, "me");
    EXPECT_STREQ(custom.password, "s3cret");
    EXPECT_STREQ(custom.pin, "1234");
    EXPECT_STREQ(custom.puk, "87654321");
    EXPECT_EQ(custom.mode, CSD_MODE_V34_9600);
    EXPECT_TRUE(Get(NETWORK_PROVIDER_USER).found);
    EXPECT_FALSE(Get(NETWORK_PROVIDER_CUSTOM, "").found);
    EXPECT_FALSE(Get(NETWORK_PROVIDER_CUSTOM, "missing").found);

    // A carrier preset written goes to the User preset only.
    ASSERT_TRUE(SetNetworkProviderSettings(NETWORK_PROVIDER_T_MOBILE, "tm.apn", "", "", "*99***1#", "", "",
                                           CSD_MODE_ANALOG));
    EXPECT_FALSE(std::filesystem::exists(Config("tm.apn.apn")));
    EXPECT_STREQ(Get(NETWORK_PROVIDER_USER).apn, "tm.apn");
    EXPECT_FALSE(
        SetNetworkProviderSettings(NETWORK_PROVIDER_USER, "", "u", "p", "", "", "", CSD_MODE_ANALOG));

    // A folder that does not exist: reported, not shown as written.
    g_environment->SetConfigPath(String((m_folder.File("nowhere") + "/").c_str()));
    EXPECT_FALSE(SetNetworkProviderSettings(NETWORK_PROVIDER_USER, "x", "", "", "", "", "", CSD_MODE_ANALOG));
}

TEST_F(NetworkProviderPresetsTest, PlainAndPartialFilesAreRead)
{
    struct Case
    {
        std::string content;
        const char* apn;
        const char* password;
        const char* dial;
        CSDMode mode;
    };
    const Case cases[] = {
        {"apn.one\nuser\npass  \n", "apn.one", "pass", "", CSD_MODE_ISDN_V120}, // three lines: mode stays
        {"a\nb\nc\nd\ne\nf\nv.34_9600BAUD\r\n", "a", "c", "d", CSD_MODE_V34_9600},
        {"a\nb\nc\nd\ne\nf\nno such mode\n", "a", "c", "d", CSD_MODE_ISDN_V120},
        {"ZSB1:not-a-box\n", "ZSB1:not-a-box", "", "", CSD_MODE_ISDN_V120},
        {"a\nb\nZSB1:AAAA\n", "a", "", "", CSD_MODE_ISDN_V120}, // sealed line that does not open
        {std::string(100, 'x') + "\n\n\n" + std::string(50, '9') + "\n", "", "", "", CSD_MODE_ISDN_V120},
    };
    for (const Case& c : cases)
    {
        WriteBytes(Config("User.apn"), c.content);
        const Preset p = Get(NETWORK_PROVIDER_USER);
        EXPECT_TRUE(p.found) << c.content;
        if (c.apn[0] != '\0')
        {
            EXPECT_STREQ(p.apn, c.apn);
            EXPECT_STREQ(p.password, c.password);
            EXPECT_STREQ(p.dial, c.dial);
        }
        else
        {
            EXPECT_EQ(std::strlen(p.apn), 63u); // cut to fit
            EXPECT_EQ(std::strlen(p.dial), 31u);
        }
        EXPECT_EQ(p.mode, c.mode) << c.content;
    }
    WriteBytes(Config("User.apn"), "");
    EXPECT_FALSE(Get(NETWORK_PROVIDER_USER).found);
}

TEST_F(NetworkProviderPresetsTest, PresetNamesStayInsideTheFolder)
{
    for (const char* name : {"../escape", "a/b", "a\\b", "..", "/etc/passwd"})
    {
        EXPECT_FALSE(
            SetNetworkProviderSettings(NETWORK_PROVIDER_CUSTOM, name, "", "pw", "", "", "", CSD_MODE_ANALOG))
            << name;
        EXPECT_FALSE(Get(NETWORK_PROVIDER_CUSTOM, name).found) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("escape.apn")));
    EXPECT_FALSE(std::filesystem::exists(Config("a")));
}

TEST_F(NetworkProviderPresetsTest, SecretsNeverReachTheDebugLog)
{
    const std::string log = m_folder.File("debug.txt");
    ASSERT_EQ(
        g_debug->TurnDebugLoggingOn(String(log.c_str()), true, true, false, false, false, 0xFFFFFFFFu, false),
        0);
    SetNetworkProviderSettings(NETWORK_PROVIDER_USER, "log.apn", "loguser", "Pw-Secret", "*99#", "4321",
                               "99887766", CSD_MODE_ANALOG);
    Get(NETWORK_PROVIDER_USER);
    Get(NETWORK_PROVIDER_CINGULAR);
    g_debug->TurnDebugLoggingOff();
    const std::string text = ReadBytes(log);
    EXPECT_NE(text.find("loguser"), std::string::npos); // the log was written
    for (const char* secret : {"Pw-Secret", "4321", "99887766", "PELTORAX7"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

TEST_F(NetworkProviderPresetsTest, ProviderFromAPNOrDialString)
{
    struct Case
    {
        const char* apn;
        const char* dial;
        NetworkProvider provider;
    };
    const Case cases[] = {
        {"some.other.apn", "*99***1#", NETWORK_PROVIDER_USER},
        {"proxy", "", NETWORK_PROVIDER_CINGULAR}, // the AT&T preset reads as Cingular
        {"isp.cingular", "", NETWORK_PROVIDER_USER},
        {"internet2.voicestream.com", "", NETWORK_PROVIDER_T_MOBILE},
        {"my.internet.com.au", "", NETWORK_PROVIDER_ROGERS},
        {"broadband", "", NETWORK_PROVIDER_ATT_BROADBAND},
        {"BROADBAND", "", NETWORK_PROVIDER_USER}, // case-sensitive
        {"", "#777", NETWORK_PROVIDER_VERIZON},
        {nullptr, nullptr, NETWORK_PROVIDER_USER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNetworkProviderFromServerOrDial(c.apn, c.dial), c.provider) << (c.apn ? c.apn : "null");
}

TEST_F(NetworkProviderPresetsTest, MatchingFilesWithoutExtension)
{
    WriteBytes(Config("Rogers.apn"), "x\n");
    WriteBytes(Config("my.carrier.apn"), "x\n");
    WriteBytes(Config("notes.txt"), "x\n");
    WriteBytes(Config(".apn"), "x\n");
    StringList names;
    ASSERT_TRUE(GetMatchingFiles(String((Config("") + "*.apn").c_str()), names));
    EXPECT_EQ(names, (StringList(std::list<String>{L".apn", L"Rogers", L"my.carrier"})));
    EXPECT_FALSE(GetMatchingFiles(String((Config("") + "*.none").c_str()), names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(GetMatchingFiles(String((m_folder.File("missing") + "/*.apn").c_str()), names));
}
