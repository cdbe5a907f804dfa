#include "ServiceTestSupport.h"

#include <cstring>
#include <platform/Folders.h>
#include <platform/Registry.h>
#include <sys/wait.h>
#include <unistd.h>

class RegistryTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        Registry::SetStoreFile(std::string());
    }

    static LONG SetText(HKEY root, const wchar_t* path, const wchar_t* name, const std::string& text)
    {
        HKEY key = nullptr;
        LONG status = RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
        if (status != ERROR_SUCCESS)
            return status;
        status = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1));
        RegCloseKey(key);
        return status;
    }

    static std::string GetText(HKEY root, const wchar_t* path, const wchar_t* name, LONG* status = nullptr)
    {
        HKEY key = nullptr;
        LONG result = RegOpenKeyExW(root, path, 0, KEY_READ, &key);
        std::string text;
        if (result == ERROR_SUCCESS)
        {
            char buffer[256] = {};
            DWORD size = sizeof(buffer) - 1;
            DWORD type = 0;
            result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
            if (result == ERROR_SUCCESS)
                text = buffer;
            RegCloseKey(key);
        }
        if (status)
            *status = result;
        return text;
    }
};

TEST_F(RegistryTest, ValuesRoundTripAndPersistInTheConfigurationFolder)
{
    EXPECT_EQ(Registry::StoreFile(), Home("config/registry.dat"));

    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Korvane Software\\Zyvant\\6.0", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);

    const DWORD dword = 0x12345678;
    const BYTE colours[8] = {1, 2, 3, 0, 0xC0, 0x80, 0x40, 0};
    const wchar_t wide[] = L"Gr\u00fcn";
    ASSERT_EQ(RegSetValueExW(key, L"DumpEnabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dword), 4),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, L"SysColor", 0, REG_BINARY, colours, sizeof(colours)), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, L"Name with spaces %", 0, REG_SZ, reinterpret_cast<const BYTE*>(wide),
                            sizeof(wide)),
              ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);

    // A fresh read of the file (another store path, then back) finds it all,
    // with key and value names matched without regard to case.
    Registry::SetStoreFile(Home("other.dat"));
    Registry::SetStoreFile(std::string());
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\korvane software\\zyvant\\6.0", 0, KEY_READ, &key),
        ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueExW(key, L"sysCOLOR", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, sizeof(colours));
    BYTE small[4] = {9, 9, 9, 9};
    size = sizeof(small);
    EXPECT_EQ(RegQueryValueExW(key, L"SysColor", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof(colours));
    EXPECT_EQ(small[0], 9);
    BYTE read[16] = {};
    size = sizeof(read);
    ASSERT_EQ(RegQueryValueExW(key, L"SysColor", nullptr, &type, read, &size), ERROR_SUCCESS);
    EXPECT_EQ(0, std::memcmp(read, colours, sizeof(colours)));
    DWORD readDword = 0;
    size = 4;
    ASSERT_EQ(
        RegQueryValueExW(key, L"dumpenabled", nullptr, &type, reinterpret_cast<BYTE*>(&readDword), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(readDword, dword);
    wchar_t text[16] = {};
    size = sizeof(text);
    ASSERT_EQ(
        RegQueryValueExW(key, L"NAME WITH SPACES %", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(text, wide);

    EXPECT_EQ(RegDeleteValueW(key, L"SysColor"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key, L"SysColor"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExW(key, L"SysColor", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);

    // The roots are separate, and a missing key is not created by opening.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Korvane Software", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\GWE", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(reinterpret_cast<HKEY>(0x42), L"x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, EightBitTextIsStoredAsItsBytes)
{
    ASSERT_EQ(SetText(HKEY_LOCAL_MACHINE, L"Software\\A", L"PATH", "/opt/zyvant/"), ERROR_SUCCESS);
    EXPECT_EQ(GetText(HKEY_LOCAL_MACHINE, L"Software\\A", L"PATH"), "/opt/zyvant/");
    LONG status = 0;
    EXPECT_EQ(GetText(HKEY_LOCAL_MACHINE, L"Software\\A", L"LANG", &status), "");
    EXPECT_EQ(status, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, AnotherProcessSeesChangesAndNoneAreLost)
{
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, L"K", L"parent", "1"), ERROR_SUCCESS);
    // The child writes through its own copy of the store; the parent then
    // writes too, and both values must be there.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(SetText(HKEY_CURRENT_USER, L"K", L"child", "2") == ERROR_SUCCESS ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, L"K", L"child"), "2");
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, L"K", L"parent", "3"), ERROR_SUCCESS);
    Registry::SetStoreFile(std::string());
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, L"K", L"child"), "2");
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, L"K", L"parent"), "3");
}

TEST_F(RegistryTest, DamagedStoreIsRefusedAndRebuiltFromWhatStillReads)
{
    ASSERT_EQ(SetText(HKEY_LOCAL_MACHINE, L"A", L"first", "one"), ERROR_SUCCESS);
    ASSERT_EQ(SetText(HKEY_LOCAL_MACHINE, L"B", L"second", "two"), ERROR_SUCCESS);
    const std::string path = Registry::StoreFile();
    const std::string good = ReadFile(path);
    EXPECT_FALSE(Registry::LastLoadDamaged());

    struct Damage
    {
        const char* what;
        std::string content;
        bool firstSurvives;
        bool secondSurvives;
    };
    std::string flipped = good;
    flipped[flipped.find("second") + 1] ^= 1; // the second record's checksum fails
    const Damage damages[] = {
        {"cut short", good.substr(0, good.size() - 5), true, false},
        {"bit flip", flipped, true, false},
        {"foreign",
         "\x7f"
         "ELF\x02\x01\x01 binary junk\n",
         false, false},
        {"empty", "", false, false},
        {"huge", good + std::string(17 * 1024 * 1024, 'x'), true, true},
    };
    for (const Damage& damage : damages)
    {
        WriteFile(path, damage.content);
        Registry::SetStoreFile(std::string());
        EXPECT_TRUE(Registry::LastLoadDamaged()) << damage.what;
        LONG status = 0;
        EXPECT_EQ(GetText(HKEY_LOCAL_MACHINE, L"A", L"first", &status), damage.firstSurvives ? "one" : "")
            << damage.what;
        EXPECT_EQ(GetText(HKEY_LOCAL_MACHINE, L"B", L"second", &status), damage.secondSurvives ? "two" : "")
            << damage.what;
        // The damaged file is kept aside and the store is whole again.
        EXPECT_EQ(ReadFile(Home("config/registry.damaged")), damage.content) << damage.what;
        ASSERT_EQ(SetText(HKEY_LOCAL_MACHINE, L"C", L"third", "3"), ERROR_SUCCESS) << damage.what;
        Registry::SetStoreFile(std::string());
        EXPECT_FALSE(Registry::LastLoadDamaged()) << damage.what;
        EXPECT_EQ(GetText(HKEY_LOCAL_MACHINE, L"C", L"third"), "3") << damage.what;
    }
}

TEST_F(RegistryTest, AFailedWriteIsReportedAndChangesNothing)
{
    ASSERT_EQ(SetText(HKEY_CURRENT_USER, L"K", L"v", "old"), ERROR_SUCCESS);
    if (::geteuid() == 0)
    {
        // Root writes into read-only folders; a store below a file cannot be
        // written by anyone.
        WriteFile(Home("blocker"), "x");
        Registry::SetStoreFile(Home("blocker/registry.dat"));
        EXPECT_EQ(SetText(HKEY_CURRENT_USER, L"K", L"v", "new"), ERROR_CANTWRITE);
        EXPECT_EQ(GetText(HKEY_CURRENT_USER, L"K", L"v"), "");
        return;
    }
    ::chmod(Home("config").c_str(), 0500);
    EXPECT_EQ(SetText(HKEY_CURRENT_USER, L"K", L"v", "new"), ERROR_CANTWRITE);
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, L"K", L"v"), "old");
    ::chmod(Home("config").c_str(), 0700);
}

TEST_F(RegistryTest, ProfileStringsLiveUnderTheApplicationKey)
{
    // No profile before the registry key is set.
    EXPECT_EQ(GetProfileString(L"S", L"E", L"dflt"), L"dflt");
    EXPECT_FALSE(WriteProfileString(L"S", L"E", L"x"));

    SetRegistryKey(L"KorvaneZyvant", L"Zyvant");
    EXPECT_TRUE(WriteProfileString(L"Korvane_Zyvant Section", L"Current_Language", L"DEU"));
    EXPECT_TRUE(WriteProfileString(L"Korvane_Zyvant Section", L"Other", L"x"));
    EXPECT_EQ(GetProfileString(L"Korvane_Zyvant Section", L"Current_Language", L""), L"DEU");

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\KorvaneZyvant\\Zyvant\\Korvane_Zyvant Section", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExW(key, L"Current_Language", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    RegCloseKey(key);

    EXPECT_TRUE(WriteProfileString(L"Korvane_Zyvant Section", L"Current_Language", nullptr));
    EXPECT_EQ(GetProfileString(L"Korvane_Zyvant Section", L"Current_Language", L"ENU"), L"ENU");
    EXPECT_TRUE(WriteProfileString(L"Korvane_Zyvant Section", nullptr, nullptr));
    EXPECT_EQ(GetProfileString(L"Korvane_Zyvant Section", L"Other"), L"");
    SetRegistryKey(L"", L"");
}
