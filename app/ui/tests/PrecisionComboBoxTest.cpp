// The value-history combo box: the history file read into an ascending list
// of at most 50 values, new values appended with the oldest dropped, and
// the line-width bars of the drop list.
#include "UiTestSupport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <platform/harness/ScreenHarness.h>
#include <sstream>
#include <ui/controls/QXCorePrecisionComboBox.h>
#include <ui/framework/CSimpleDialog.h>
#include <vector>

namespace
{
class HistoryCombo : public QXCorePrecisionComboBox
{
public:
    BOOL GetValue(double* value, int* empty) override
    {
        *value = current;
        *empty = 0;
        return TRUE;
    }
    void SetValue(double value) override { shown.push_back(value); }
    void FormatValue(double value, CString& out) override
    {
        wchar_t text[64];
        std::swprintf(text, 64, L"%.3f", value);
        out = text;
    }
    double current = 0;
    std::vector<double> shown;
};

class HistoryScreen : public CSimpleDialog
{
public:
    HistoryScreen() : CSimpleDialog(3130, nullptr) { AddControlObject(1030, &combo); }
    HistoryCombo combo;
};

class PrecisionComboBoxTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        folder_ = std::filesystem::temp_directory_path() /
                  ("app-ui-history-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        file_ = (folder_ / "Heights.his").string();
        ASSERT_TRUE(harness.OpenModeless(screen, 3130));
        screen.combo.Setup(&screen, 0, 32, 3, "Height", 1, -1);
        screen.combo.m_history_path = CString(std::wstring(file_.begin(), file_.end()));
    }
    void TearDown() override
    {
        screen.DestroyWindow();
        harness.RunUntilIdle();
        std::filesystem::remove_all(folder_);
        UiResourcesTest::TearDown();
    }
    void WriteLines(int count, double first, double step)
    {
        std::ofstream out(file_);
        for (int i = 0; i < count; ++i)
            out << first + i * step << "\n";
    }
    std::vector<std::string> Lines() const
    {
        std::ifstream in(file_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::filesystem::path folder_;
    std::string file_;
    ScreenHarness harness;
    HistoryScreen screen;
};

TEST_F(PrecisionComboBoxTest, HistoryListIsAscendingAndHoldsAtMostFifty)
{
    WriteLines(70, 200, -1); // 200, 199, ... descending in the file
    screen.combo.LoadHistory();
    EXPECT_EQ(screen.combo.GetCount(), 50);
    CString first, last;
    screen.combo.GetLBText(0, first);
    screen.combo.GetLBText(49, last);
    EXPECT_EQ(first.str(), L"151.000");
    EXPECT_EQ(last.str(), L"200.000");
    EXPECT_EQ(screen.combo.m_selected, 0); // no default: the first value is taken
    ASSERT_FALSE(screen.combo.shown.empty());
    EXPECT_EQ(screen.combo.shown.back(), 151.0);

    // A current value goes first and takes one of the fifty places.
    screen.combo.m_current_value = 0.5;
    screen.combo.LoadHistory();
    EXPECT_EQ(screen.combo.GetCount(), 50);
    screen.combo.GetLBText(0, first);
    EXPECT_EQ(first.str(), L"0.500");
    screen.combo.GetLBText(49, last);
    EXPECT_EQ(last.str(), L"200.000");
}

TEST_F(PrecisionComboBoxTest, DuplicatesWithinTheToleranceAreKeptOnce)
{
    {
        std::ofstream out(file_);
        out << "1.0\n1.00004\n 2.5 \n1.002\ngarbage\n";
    }
    screen.combo.m_default_value = 2.5;
    screen.combo.LoadHistory();
    const std::list<double> expected{1.0, 2.5, 1.002, 0.0};
    EXPECT_EQ(screen.combo.HistoryValues(), expected);
    EXPECT_EQ(screen.combo.GetCurSel(), 3); // the default's item: 0, 1, 1.002, 2.5
    EXPECT_EQ(screen.combo.shown.back(), 2.5);
}

TEST_F(PrecisionComboBoxTest, SavingAppendsAndDropsTheOldestOnlyWhenFull)
{
    WriteLines(50, 1, 1);
    screen.combo.LoadHistory();
    screen.combo.current = 25.00004; // already there within the tolerance
    const auto before = Lines();
    EXPECT_TRUE(screen.combo.SaveHistory());
    EXPECT_EQ(Lines(), before);

    screen.combo.current = 77.25;
    EXPECT_TRUE(screen.combo.SaveHistory());
    const auto after = Lines();
    ASSERT_EQ(after.size(), 50u);
    EXPECT_EQ(after.front(), "2.00000000000000");
    EXPECT_EQ(after.back(), "77.25000000000000");

    // A folder where the file should be: the write fails and says so.
    std::filesystem::remove(file_);
    std::filesystem::create_directories(file_);
    screen.combo.current = 5000;
    EXPECT_FALSE(screen.combo.SaveHistory());
}

TEST_F(PrecisionComboBoxTest, WholeNumbersAreComparedExactly)
{
    screen.combo.Setup(&screen, 0, 60, 0, nullptr, 1, -1);
    {
        std::ofstream out(file_);
        out << "3\n3\n12\n7\n";
    }
    int foundWhole = 0;
    screen.combo.FindInHistoryFile(12, &foundWhole, 0, nullptr);
    EXPECT_EQ(foundWhole, 1);
    screen.combo.FindInHistoryFile(13, &foundWhole, 0, nullptr);
    EXPECT_EQ(foundWhole, 0);
    screen.combo.LoadHistory();
    const std::list<double> expected{3, 12, 7};
    EXPECT_EQ(screen.combo.HistoryValues(), expected);
    int whole = 7;
    EXPECT_EQ(screen.combo.FindItem(nullptr, &whole), 1);
}

TEST(ComboBoxDropListTest, LineWidthBarsAreCentredAndAtLeastOnePixel)
{
    const RECT bar{2, 2, 30, 18};
    struct Case
    {
        double thickness;
        int top, bottom;
    };
    const Case cases[] = {{3.0, 9, 12}, {0.2, 10, 11}, {-98765432.1, 10, 11}, {40.0, 2, 18}};
    for (const auto& c : cases)
    {
        const RECT r = QXCoreComboBoxDropList::BarRect(bar, c.thickness);
        EXPECT_EQ(r.top, c.top) << c.thickness;
        EXPECT_EQ(r.bottom, c.bottom) << c.thickness;
        EXPECT_EQ(r.left, 2);
        EXPECT_EQ(r.right, 30);
    }
}
} // namespace
