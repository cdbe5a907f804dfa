// The calculator's conversion page: choices remembered between uses, the
// groups they show, and conversions that keep sign and quadrant.
#include "UiTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <platform/controls/Button.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/calculator/CPropertySheetCECalc.h>
#include <ui/calculator/CalcAux.h>

namespace
{
class CalculatorTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        home_ = std::filesystem::temp_directory_path() / ("app-ui-calc-" + std::to_string(getpid()));
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        std::filesystem::create_directories(home_ / "data");
        ASSERT_TRUE(harness_.OpenModeless(sheet_, 3190));
    }
    void TearDown() override
    {
        sheet_.DestroyWindow();
        harness_.RunUntilIdle();
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
        UiResourcesTest::TearDown();
    }
    std::filesystem::path home_;
    ScreenHarness harness_;
    CPropertySheetCECalc sheet_{3190, nullptr};
};

TEST_F(CalculatorTest, ConversionsKeepSignAndQuadrant)
{
    CalcAux page(3192);
    ASSERT_TRUE(page.Create(3192, &sheet_));
    // The fields' set-up keeps the commands that take the focus without a commit.
    EXPECT_STREQ(page.m_distance.m_exemptIds.GetString(), L"5004,5005");
    struct Case
    {
        double azimuthDegrees, east, north;
    };
    for (const Case& c : {Case{225.0, -7.0710678, -7.0710678}, Case{120.0, 8.6602540, -5.0},
                          Case{0.0, 0.0, 10.0}, Case{300.0, -8.6602540, 5.0}})
    {
        page.m_distance.SetValue(10.0, 0);
        page.m_direction.SetValue(c.azimuthDegrees * std::numbers::pi / 180.0, 0);
        page.PolarToRectangular(CalcAux::kDistanceId);
        double east = 0, north = 0;
        bool empty = false;
        page.m_east.GetValue(&east, &empty);
        page.m_north.GetValue(&north, &empty);
        EXPECT_NEAR(east, c.east, 1e-3) << c.azimuthDegrees;
        EXPECT_NEAR(north, c.north, 1e-3) << c.azimuthDegrees;

        page.m_distance.SetValue(1.0, 0);
        page.RectangularToPolar(CalcAux::kEastId);
        double distance = 0, azimuth = 0;
        page.m_distance.GetValue(&distance, &empty);
        page.m_direction.GetValue(&azimuth, &empty);
        EXPECT_NEAR(distance, 10.0, 1e-3) << c.azimuthDegrees;
        EXPECT_NEAR(azimuth * 180.0 / std::numbers::pi, c.azimuthDegrees, 1e-3) << c.azimuthDegrees;
    }
    // A zero vector has no direction: its east component is cleared.
    page.m_east.SetValue(0.0, 0);
    page.m_north.SetValue(0.0, 0);
    page.m_distance.SetValue(3.0, 0);
    page.RectangularToPolar(CalcAux::kEastId);
    double distance = 0;
    bool empty = false;
    page.m_distance.GetValue(&distance, &empty);
    EXPECT_DOUBLE_EQ(distance, 3.0);
    page.DestroyWindow();
}

TEST_F(CalculatorTest, ChoiceAndBoxesAreRememberedAndShowTheirGroups)
{
    {
        CalcAux page(3192);
        ASSERT_TRUE(page.Create(3192, &sheet_));
        EXPECT_EQ(page.GetChoice(), 0); // nothing saved, nothing checked
        page.SelectChoice(3);
        page.CheckDlgButton(1118, BST_CHECKED);
        page.UpdateGroupA();
        EXPECT_TRUE(page.GetDlgItem(1006)->IsWindowVisible());
        page.SelectChoice(2);
        page.UpdateGroupA();
        EXPECT_FALSE(page.GetDlgItem(1006)->IsWindowVisible());
        page.UpdateGroupB();
        EXPECT_TRUE(page.GetDlgItem(1089)->IsWindowVisible());
        page.SelectChoice(3);
        page.UpdateGroupB();
        EXPECT_FALSE(page.GetDlgItem(1089)->IsWindowVisible());
        page.DestroyWindow(); // saves the state
    }
    CalcAux again(3192);
    ASSERT_TRUE(again.Create(3192, &sheet_));
    EXPECT_EQ(again.GetChoice(), 3);
    EXPECT_EQ(again.IsDlgButtonChecked(1118), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(again.IsDlgButtonChecked(1116), static_cast<UINT>(BST_UNCHECKED));
    again.DestroyWindow();

    EXPECT_EQ(sheet_.SetStartPage(0), 0);
    sheet_.m_pages.push_back(&again);
    EXPECT_EQ(sheet_.SetStartPage(0), 1);
    EXPECT_EQ(sheet_.SetStartPage(1), 0);
}
} // namespace
