#include <core/instruments/DCInternetConnection.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <platform/SecretStore.h>
#include <sstream>
#include <unistd.h>

namespace
{
class PhonebookHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home_ = std::filesystem::temp_directory_path() / ("zyvant-phonebook-" + std::to_string(getpid()));
        std::filesystem::create_directories(home_);
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        keyFile_ = SecretStore::KeyFile();
        SecretStore::SetKeyFile((home_ / "secret.key").string());
    }
    void TearDown() override
    {
        SecretStore::SetKeyFile(keyFile_);
        unsetenv("ZYVANT_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    static std::string FileText()
    {
        std::ifstream in(DCInternetConnection::PhonebookPath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path home_;
    std::string keyFile_;
};
} // namespace

TEST_F(PhonebookHome, PasswordsAreSealedAndKeptBehindTheMask)
{
    DCInternetConnection connection;
    DialUpEntry entry{L"5551234", L"surveyor", L"s3cret-pass", L"Office", L"Modem on COM2"};
    ASSERT_EQ(connection.WritePhonebookEntry(entry), 0);
    EXPECT_EQ(FileText().find("s3cret-pass"), std::string::npos) << "never stored in the clear";

    DialUpEntry read;
    read.EntryName = L"Office";
    ASSERT_EQ(connection.ReadPhonebookEntry(read), 0);
    EXPECT_EQ(read.PhoneNumber, String(L"5551234"));
    EXPECT_EQ(read.UserName, String(L"surveyor"));
    EXPECT_EQ(read.Password, String(DCInternetConnection::kPasswordMask));

    // The screen writes back the mask with the same user: the password stays.
    const std::string sealedBefore = FileText();
    read.PhoneNumber = L"5559999";
    ASSERT_EQ(connection.WritePhonebookEntry(read), 0);
    const std::string sealedAfter = FileText();
    EXPECT_NE(sealedAfter.find("5559999"), std::string::npos);
    EXPECT_EQ(sealedAfter.substr(sealedAfter.rfind('\t')), sealedBefore.substr(sealedBefore.rfind('\t')));
    EXPECT_EQ(sealedAfter.find("********"), std::string::npos);

    std::vector<PhonebookEntryName> names;
    uint32_t count = 0;
    ASSERT_EQ(connection.ListPhonebookEntries(names, count), 0);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(names[0].name, String(L"Office"));
    bool modem = false;
    EXPECT_EQ(connection.IsModemEntry(L"Office", modem), 0);
    EXPECT_TRUE(modem);

    EXPECT_EQ(connection.DeletePhonebookEntry(L"Office"), 0);
    EXPECT_EQ(connection.DeletePhonebookEntry(L"Office"), 48);
    EXPECT_EQ(connection.ReadPhonebookEntry(read), 388);
}

TEST_F(PhonebookHome, BadEntriesAreRefusedAndTheNoEntryNameDoesNothing)
{
    DCInternetConnection connection;
    // Text that would split a stored line is refused; nothing is written.
    EXPECT_EQ(connection.WritePhonebookEntry({L"1", L"u", L"p", L"Bad\tName", L""}), 389);
    EXPECT_EQ(connection.WritePhonebookEntry({L"1\n2", L"u", L"p", L"Name", L""}), 359);
    EXPECT_EQ(connection.WritePhonebookEntry({L"1", L"u", L"p", String(std::wstring(21, L'x').c_str()), L""}),
              389);
    EXPECT_FALSE(std::filesystem::exists(DCInternetConnection::PhonebookPath()));

    DialUpEntry none{L"1", L"u", L"p", DCInternetConnection::kNoEntryName, L""};
    EXPECT_EQ(connection.WritePhonebookEntry(none), 0);
    EXPECT_EQ(connection.ReadPhonebookEntry(none), 0);
    EXPECT_TRUE(none.PhoneNumber.IsEmpty());
    EXPECT_EQ(connection.DeletePhonebookEntry(DCInternetConnection::kNoEntryName), 0);
    EXPECT_FALSE(std::filesystem::exists(DCInternetConnection::PhonebookPath()));
}

TEST_F(PhonebookHome, ConnectionFollowsTheInterfaceAddresses)
{
    DCInternetConnection connection;
    String text = L"unchanged";
    const bool address = connection.HasNetworkAddress();
    EXPECT_EQ(connection.GetLocalAddressText(text), address);
    if (!address)
    {
        EXPECT_EQ(text, String(L"unchanged"));
        EXPECT_EQ(connection.StartConnection(), 63);
        EXPECT_FALSE(connection.IsConnected());
    }
    else
    {
        EXPECT_EQ(connection.StartConnection(), 0);
        EXPECT_TRUE(connection.IsConnected());
    }
    EXPECT_EQ(connection.Disconnect(), 0);
}
