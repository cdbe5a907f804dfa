#include "ServiceTestSupport.h"

#include <clocale>
#include <cstdlib>
#include <platform/Locale.h>
#include <platform/Registry.h>

class LocaleTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        Registry::SetStoreFile(std::string());
    }
    static void SetSetting(const wchar_t* name, const std::wstring& text)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, nullptr, 0,
                                  KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static std::wstring Get(LCTYPE type)
    {
        wchar_t buffer[64] = {};
        return GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 64) > 0 ? buffer : L"<fail>";
    }
};

TEST_F(LocaleTest, DefaultsUntilTheUserSetsOtherwise)
{
    struct Case
    {
        LCTYPE type;
        const wchar_t* name;
        const wchar_t* fallback;
        const wchar_t* german;
    } cases[] = {
        {LOCALE_SDECIMAL, L"sDecimal", L".", L","},
        {LOCALE_STHOUSAND, L"sThousand", L",", L"."},
        {LOCALE_SDATE, L"sDate", L"/", L"."},
        {LOCALE_STIME, L"sTime", L":", L":"},
        {LOCALE_SSHORTDATE, L"sShortDate", L"M/d/yyyy", L"dd.MM.yyyy"},
        {LOCALE_SLONGDATE, L"sLongDate", L"dddd, MMMM dd, yyyy", L"dddd, d. MMMM yyyy"},
        {LOCALE_STIMEFORMAT, L"sTimeFormat", L"h:mm:ss tt", L"HH:mm:ss"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.type), c.fallback) << c.name;
    for (const Case& c : cases)
        SetSetting(c.name, c.german);
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.type), c.german) << c.name;

    // An empty setting falls back to the default.
    SetSetting(L"sDecimal", L"");
    EXPECT_EQ(Get(LOCALE_SDECIMAL), L".");

    // The C library still reads numbers with ".".
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    EXPECT_EQ(std::atof("1.5"), 1.5);
}

TEST_F(LocaleTest, BufferSizesAndUnknownItems)
{
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, nullptr, 0), 9);
    wchar_t small[4] = {L'x', 0, 0, 0};
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, small, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(small[0], L'x');
    wchar_t buffer[8];
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 2), 2);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x7777, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}
