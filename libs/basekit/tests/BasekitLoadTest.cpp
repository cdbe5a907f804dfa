#include <basekit/StringList.h>
#include <gtest/gtest.h>
#include <platform/CodePage.h>

namespace
{
// Read while this test program is being initialised, right after the library
// was loaded and before any test changed the code pages.
const unsigned kCodePageAtLoad = GetLoadTimeCodePage();
const unsigned kOemCodePageAtLoad = GetOEMCP();
const unsigned kLanguageAtLoad = GetUserDefaultUILanguage();
} // namespace

TEST(BasekitLoad, CodePageIsTheOemCodePageChosenAtLoad)
{
    const unsigned expected =
        kOemCodePageAtLoad == 437 && kLanguageAtLoad == 2052 ? 936u : kOemCodePageAtLoad;
    EXPECT_EQ(kCodePageAtLoad, expected);
    EXPECT_EQ(kOemCodePageAtLoad, 437u);
}
