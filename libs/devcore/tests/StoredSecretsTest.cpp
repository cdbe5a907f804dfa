// Bluetooth PINs and network passwords in the files of the program: stored
// sealed, read back, and never saved over while their key is lost.
#include "DevcoreTestSupport.h"

#include <cstring>
#include <devcore/DriverEnvironment.h>
#include <devcore/drivers/NetworkProviderPresets.h>
#include <devcore/ports/BluetoothList.h>
#include <devcore/ports/PortSettingsClass.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <platform/SecretStore.h>

namespace
{
class StoredSecretsTest : public ::testing::Test
{
protected:
    void SetUp() override { SecretStore::SetKeyFile(m_folder.File("keys/secret.key")); }
    void TearDown() override { SecretStore::SetKeyFile(""); }
    // The key file disappears (a restored backup without it, a new device).
    void LoseKey()
    {
        std::filesystem::remove(m_folder.File("keys/secret.key"));
        SecretStore::SetKeyFile(m_folder.File("keys/secret.key"));
    }
    ScratchFolder m_folder;
};
} // namespace

TEST_F(StoredSecretsTest, PortSettingsLineCarriesTheBluetoothPinSealed)
{
    for (const char* port_class : {"MS Bluetooth", "HC1 LRBT"})
    {
        PortSettings s{};
        Initialize(s);
        s.m_category = PORT_CATEGORY_BLUETOOTH;
        std::strcpy(s.m_port_class, port_class);
        s.m_bt_address = 73588229205ull;
        std::strcpy(s.m_bt_pin, "8642");
        std::strcpy(s.m_bt_name, std::string(PORT_SETTINGS_BT_NAME_LENGTH - 1, 'n').c_str());
        std::strcpy(s.m_bt_address_text, "00:11:22:33:44:55");
        s.m_bt_address_text_set = true;
        const String line = PortSettingsClass(s).GetIniString();
        const std::string narrow = line.c_char_str();
        EXPECT_EQ(narrow.find("8642"), std::string::npos) << narrow;
        EXPECT_NE(narrow.find("~ZSB1:"), std::string::npos) << narrow;

        PortSettingsClass read;
        ASSERT_TRUE(read.ParseIni(line)) << narrow;
        EXPECT_STREQ(read.Get().m_bt_pin, "8642");
        EXPECT_EQ(read.Get().m_bt_address, 73588229205ull);
        EXPECT_STREQ(read.Get().m_bt_name, s.m_bt_name);
    }
    // Lines written before PINs were sealed are still read.
    PortSettingsClass old;
    ASSERT_TRUE(old.ParseIni(L"Bluetooth,MS Bluetooth,73588229205~1234|GNSS"));
    EXPECT_STREQ(old.Get().m_bt_pin, "1234");
}

TEST_F(StoredSecretsTest, LostKeyKeepsTheStoredSecretsUnchanged)
{
    BluetoothList list;
    list.AddDevice(L"Rover", L"rover", L"4321", L"aa:bb:cc:dd:ee:ff");
    const String folder(m_folder.Path().c_str());
    ASSERT_EQ(list.Save(folder), 0);
    const std::string before = ReadBytes(m_folder.File("btconfig.txt"));

    LoseKey();
    BluetoothList reread;
    reread.Load(folder);
    ASSERT_EQ(reread.DeviceCount(), 1u);
    // Saving the list whose PIN could not be opened would store an empty PIN.
    EXPECT_NE(reread.Save(folder), 0);
    EXPECT_EQ(ReadBytes(m_folder.File("btconfig.txt")), before);
    EXPECT_TRUE(SecretStore::IsKeyLost());

    // The same for the user's network preset.
    const String saved = g_environment->ConfigPath();
    g_environment->SetConfigPath(String((m_folder.File("config") + "/").c_str()));
    std::filesystem::create_directories(m_folder.File("config"));
    SecretStore::SetKeyFile(m_folder.File("keys2/secret.key"));
    ASSERT_TRUE(SetNetworkProviderSettings(NETWORK_PROVIDER_USER, "field.example", "crew", "pa55", "*99#",
                                           "1357", "", CSD_MODE_ANALOG));
    const std::string preset = ReadBytes(m_folder.File("config/User.apn"));
    std::filesystem::remove(m_folder.File("keys2/secret.key"));
    SecretStore::SetKeyFile(m_folder.File("keys2/secret.key"));
    char apn[64] = "field.example", user[64] = {}, password[64] = {}, dial[32] = {}, pin[10] = {},
         puk[10] = {};
    CSDMode mode = CSD_MODE_ANALOG;
    GetNetworkProviderSettings(NETWORK_PROVIDER_USER, apn, user, password, dial, pin, puk, mode);
    EXPECT_STREQ(password, "");
    EXPECT_FALSE(
        SetNetworkProviderSettings(NETWORK_PROVIDER_USER, apn, user, password, dial, pin, puk, mode));
    EXPECT_EQ(ReadBytes(m_folder.File("config/User.apn")), preset);
    g_environment->SetConfigPath(saved);

    // Once the user has been told and starts over, saving works again.
    SecretStore::SetKeyFile(m_folder.File("keys/secret.key"));
    ASSERT_TRUE(SecretStore::StartNewKey());
    EXPECT_EQ(reread.Save(folder), 0);
}
