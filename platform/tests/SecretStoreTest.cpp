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

TEST_F(SecretStoreTest, ALostKeyIsNeverReplacedSilently)
{
    std::string sealed;
    ASSERT_TRUE(SecretStore::Protect("caster password", sealed));
    const std::string key = SecretStore::KeyFile();
    std::filesystem::remove(key);
    SecretStore::SetKeyFile(key);

    // Neither opening nor sealing makes a new key while sealed texts exist.
    std::string secret, other;
    EXPECT_FALSE(SecretStore::Unprotect(sealed, secret));
    EXPECT_FALSE(SecretStore::Protect("new", other));
    EXPECT_TRUE(other.empty());
    EXPECT_FALSE(std::filesystem::exists(key));
    EXPECT_TRUE(SecretStore::IsKeyLost());

    // The user agrees to start over.
    ASSERT_TRUE(SecretStore::StartNewKey());
    EXPECT_FALSE(SecretStore::IsKeyLost());
    ASSERT_TRUE(SecretStore::Protect("new", other));
    EXPECT_FALSE(SecretStore::StartNewKey());
    EXPECT_FALSE(SecretStore::Unprotect(sealed, secret));
}

TEST_F(SecretStoreTest, KeyFilesThatOthersCouldReadOrSwapAreRefused)
{
    std::string sealed;
    ASSERT_TRUE(SecretStore::Protect("x", sealed));
    const std::string key = SecretStore::KeyFile();
    std::string secret;

    // Readable by the group, a link to the key, a key of the wrong length.
    ::chmod(key.c_str(), 0640);
    SecretStore::SetKeyFile(key);
    EXPECT_FALSE(SecretStore::Unprotect(sealed, secret));
    EXPECT_FALSE(SecretStore::Protect("y", secret));
    ::chmod(key.c_str(), 0600);

    const std::string link = (m_folder / "link.key").string();
    std::filesystem::create_symlink(key, link);
    SecretStore::SetKeyFile(link);
    EXPECT_FALSE(SecretStore::Unprotect(sealed, secret));

    const std::string shortKey = (m_folder / "short.key").string();
    std::ofstream(shortKey) << "0123456789";
    ::chmod(shortKey.c_str(), 0600);
    SecretStore::SetKeyFile(shortKey);
    EXPECT_FALSE(SecretStore::Protect("y", secret));

    SecretStore::SetKeyFile(key);
    ASSERT_TRUE(SecretStore::Unprotect(sealed, secret));
    EXPECT_EQ(secret, "x");
    // No folder remains around the key file: no stray temporary names.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(key).parent_path()))
        EXPECT_TRUE(entry.path().filename() == "secret.key" || entry.path().filename() == "secret.key.used")
            << entry.path();
}

TEST_F(SecretStoreTest, NoKeyInTheCurrentFolderWithoutAHome)
{
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string savedHome = home ? home : "", savedConfig = config ? config : "";
    ::unsetenv("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    SecretStore::SetKeyFile("");
    std::string sealed;
    EXPECT_EQ(SecretStore::KeyFile(), "");
    EXPECT_FALSE(SecretStore::Protect("x", sealed));
    EXPECT_FALSE(std::filesystem::exists("secret.key"));
    if (home)
        ::setenv("HOME", savedHome.c_str(), 1);
    if (config)
        ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}
