#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <platform/SecretStore.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class SecretStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ("secretstore_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        SecretStore::SetKeyFile((m_folder / "nested" / "secret.key").string());
    }
    void TearDown() override
    {
        SecretStore::SetKeyFile("");
        std::filesystem::remove_all(m_folder);
    }
    std::filesystem::path m_folder;
};
} // namespace

TEST_F(SecretStoreTest, SealsAndOpensUnderAPrivateKey)
{
    std::string sealed;
    ASSERT_TRUE(SecretStore::Protect("PIN 1234", sealed));
    EXPECT_TRUE(SecretStore::IsProtected(sealed));
    EXPECT_EQ(sealed.find("1234"), std::string::npos);
    EXPECT_EQ(sealed.find('\n'), std::string::npos);

    struct stat info
    {
    };
    ASSERT_EQ(::stat(SecretStore::KeyFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);

    std::string again;
    ASSERT_TRUE(SecretStore::Protect("PIN 1234", again));
    EXPECT_NE(again, sealed); // a fresh nonce each time

    std::string secret;
    ASSERT_TRUE(SecretStore::Unprotect(sealed, secret));
    EXPECT_EQ(secret, "PIN 1234");
    ASSERT_TRUE(SecretStore::Protect("", sealed));
    ASSERT_TRUE(SecretStore::Unprotect(sealed, secret));
    EXPECT_EQ(secret, "");

    // The key is read back from its file by a later user.
    ASSERT_TRUE(SecretStore::Protect("kept", sealed));
    SecretStore::SetKeyFile(SecretStore::KeyFile());
    ASSERT_TRUE(SecretStore::Unprotect(sealed, secret));
    EXPECT_EQ(secret, "kept");
}

TEST_F(SecretStoreTest, RefusesChangedForeignAndPlainTexts)
{
    std::string sealed;
    ASSERT_TRUE(SecretStore::Protect("password", sealed));
    std::string secret = "x";

    std::string changed = sealed;
    changed[changed.size() - 3] = changed[changed.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(SecretStore::Unprotect(changed, secret));
    EXPECT_TRUE(secret.empty());
    for (const char* text : {"password", "ZSB1:", "ZSB1:%%%", "ZSB1:AAAA", ""})
        EXPECT_FALSE(SecretStore::Unprotect(text, secret)) << text;

    SecretStore::SetKeyFile((m_folder / "other.key").string());
    EXPECT_FALSE(SecretStore::Unprotect(sealed, secret));

    SecretStore::SetKeyFile("/proc/no-such-folder/secret.key");
    EXPECT_FALSE(SecretStore::Protect("password", sealed));
    EXPECT_TRUE(sealed.empty());
}
