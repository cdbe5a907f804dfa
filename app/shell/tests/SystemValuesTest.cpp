// The installation facts start-up reads from the system: storage cards, the
// desktop colour and the user's separators.
#include "ShellTestSupport.h"

#include <filesystem>
#include <platform/Folders.h>
#include <platform/Registry.h>
#include <shell/ProgramFolders.h>

namespace
{
void WriteText(HKEY root, const wchar_t* path, const wchar_t* name, const std::wstring& text)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}
} // namespace

using SystemValues = ShellHome;

TEST_F(SystemValues, SeparatorsComeFromTheUsersLocaleOrTheDefaults)
{
    std::wstring a, b;
    bool changed = true;
    GetLocaleNumberSeparators(a, b, changed);
    EXPECT_EQ(a, L".");
    EXPECT_EQ(b, L",");
    EXPECT_FALSE(changed);

    const wchar_t* international = L"Control Panel\\International";
    WriteText(HKEY_CURRENT_USER, international, L"sDecimal", L",");
    WriteText(HKEY_CURRENT_USER, international, L"sThousand", L".");
    GetLocaleNumberSeparators(a, b, changed);
    EXPECT_EQ(a, L",");
    EXPECT_EQ(b, L".");
    EXPECT_TRUE(changed);

    WriteText(HKEY_CURRENT_USER, international, L"sDate", L"-");
    GetLocaleDateTimeSeparators(a, b, changed);
    EXPECT_EQ(a, L"-");
    EXPECT_EQ(b, L":");
    EXPECT_TRUE(changed);
}

TEST_F(SystemValues, DesktopColourIsTheSecondEntryOfTheColourTable)
{
    unsigned char rgb[3] = {};
    EXPECT_FALSE(ReadDesktopColour(rgb));

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"System\\GWE", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const BYTE table[8] = {1, 2, 3, 0, 0x3A, 0x6E, 0xA5, 0};
    RegSetValueExW(key, L"SysColor", 0, REG_BINARY, table, sizeof table);
    RegCloseKey(key);
    ASSERT_TRUE(ReadDesktopColour(rgb));
    EXPECT_EQ(rgb[0], 0x3A);
    EXPECT_EQ(rgb[1], 0x6E);
    EXPECT_EQ(rgb[2], 0xA5);
}

TEST_F(SystemValues, OrdinaryFoldersAreNotStorageCards)
{
    std::filesystem::create_directories(std::filesystem::path(Folders::DataRoot()) / "Data");
    EXPECT_EQ(FindStorageCardFolder(), L"");
}
