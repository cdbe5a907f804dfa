// Shared text helpers of the screens.
#include "ShellTestSupport.h"

#include <platform/ResourcesModule.h>
#include <shell/InterfaceTexts.h>

class InterfaceTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module_ = LoadResourceModule("zyvres.dll");
        ASSERT_NE(nullptr, module_);
        String::SetDefaultResource(module_);
    }
    void TearDown() override
    {
        String::SetDefaultResource(nullptr);
        UnregisterResourceModule(module_);
    }
    HINSTANCE module_ = nullptr;
};

TEST_F(InterfaceTexts, IndexPrefixesAndLabels)
{
    struct Prefix
    {
        const wchar_t* in;
        int index;
        const wchar_t* rest;
    };
    const Prefix prefixes[] = {{L"3|Point", 3, L"Point"}, {L"14|x|y", 14, L"x|y"}, {L"15|x", -1, L"x"},
                               {L"a|x", -1, L"x"},        {L"7", 7, L""},          {L"", -1, L""}};
    for (const Prefix& p : prefixes)
    {
        String text(p.in);
        EXPECT_EQ(p.index, SplitIndexPrefix(text)) << std::wstring(p.in).size();
        EXPECT_STREQ(p.rest, text.c_str());
    }
    String label(L"POINT_ID");
    FormatLabelText(0, label, true, true, true, false);
    EXPECT_STREQ(L"Point id:", label.c_str());
    label = L"NORTH_ext";
    FormatLabelText(0, label, false, true, false, true);
    EXPECT_STREQ(L"NORTH:", label.c_str());
    label = L"";
    FormatLabelText(0, label, true, true, false, false);
    EXPECT_STREQ(L":", label.c_str());
}

TEST_F(InterfaceTexts, AreasConvertAndStationStepsGiveTheirDecimals)
{
    String out;
    FormatAreaWithUnit(out, 10000.0, 2, 4, 6, true, false);
    EXPECT_STREQ(L"1.00 ha", out.c_str());
    FormatAreaWithUnit(out, 1.0, 3, 5, 0, false, false);
    EXPECT_STREQ(L"1.000", out.c_str());
    EXPECT_EQ(0, StationDecimalsOfStep(20.0, 0));
    EXPECT_EQ(1, StationDecimalsOfStep(0.5, 0));
    EXPECT_EQ(2, StationDecimalsOfStep(0.25, 0));
    EXPECT_EQ(3, StationDecimalsOfStep(0.125, 0));
    HFONT font = nullptr;
    CreateTahomaFont(0, 0, 400, &font, 0);
    EXPECT_EQ(nullptr, font);
    CreateTahomaFont(12, 0, 700, &font, 0);
    EXPECT_NE(nullptr, font);
    DeleteObject(font);
}
