#include "surface/SurfaceSupport.h"

#include <gtest/gtest.h>
#include <platform/MessageBox.h>
#include <string>

using namespace zyvant::surface;

TEST(SurfaceSupport, TextProgressAndMessages)
{
    EXPECT_EQ(ScNarrowToWide(nullptr), nullptr);
    wchar_t* empty = ScNarrowToWide("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], L'\0');
    ScFreeText(empty);
    wchar_t* name = ScNarrowToWide("Surface 1");
    EXPECT_STREQ(name, L"Surface 1");
    ScFreeText(name);

    ScResetProgress();
    EXPECT_EQ(ScLastPercent(), -1);
    ScProgressPercent(0);
    EXPECT_EQ(ScLastPercent(), 0);
    ScProgressPercent(41.2);
    EXPECT_EQ(ScLastPercent(), 42);

    MessageBoxScript script;
    script.Answer(IDOK);
    EXPECT_EQ(ScMessageBox(std::wstring(600, L'x').c_str()), 1);
    ASSERT_EQ(script.Calls().size(), 1u);
    EXPECT_EQ(script.Calls()[0].text.size(), 511u);
    EXPECT_EQ(script.Calls()[0].caption, L"Message");
}
