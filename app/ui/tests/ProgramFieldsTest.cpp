// The screens' field classes: the user's separators, the direction pair,
// input errors shown over the screen, and the numeric combo's edit part.
#include "UiTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <platform/MessageBox.h>
#include <platform/Registry.h>
#include <platform/controls/Button.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/controls/CPointIDEdit.h>
#include <ui/controls/CPrecisionComboBox.h>
#include <ui/controls/CPrecisionEdit.h>
#include <ui/controls/QXValidateEditAux.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class ProgramFieldsTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        home_ = std::filesystem::temp_directory_path() / ("app-ui-fields-" + std::to_string(getpid()));
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        std::filesystem::create_directories(home_ / "config");
        Registry::SetStoreFile(std::string());
    }
    void TearDown() override
    {
        Registry::SetStoreFile(std::string());
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
        UiResourcesTest::TearDown();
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
    std::filesystem::path home_;
};

TEST_F(ProgramFieldsTest, FieldsTakeTheUsersSeparators)
{
    {
        CPrecisionEdit english;
        EXPECT_EQ(english.m_nSeparatorsDiffer, 0);
        EXPECT_STREQ(english.m_decimalSymbol.GetString(), L".");
        EXPECT_STREQ(english.m_exemptIds.GetString(), L"5004,5005");
        QXValidateEditAux dates;
        EXPECT_STREQ(dates.m_date_separator.GetString(), L"/");
    }
    SetSetting(L"sDecimal", L",");
    SetSetting(L"sThousand", L".");
    SetSetting(L"sDate", L".");
    CPrecisionEdit german;
    EXPECT_EQ(german.m_nSeparatorsDiffer, 1);
    EXPECT_STREQ(german.m_decimalSymbol.GetString(), L",");
    EXPECT_STREQ(german.m_thousandsSymbol.GetString(), L".");
    QXValidateEditAux dates;
    EXPECT_STREQ(dates.m_date_separator.GetString(), L".");
    EXPECT_EQ(dates.m_nSeparatorsRead, 1);
    CPointIDEdit name;
    EXPECT_STREQ(name.m_exemptIds.GetString(), L"5004,5005");
}

class DirectionScreen : public CSimpleDialog
{
public:
    DirectionScreen() : CSimpleDialog(3182, nullptr) {}
};

TEST_F(ProgramFieldsTest, DirectionPairFollowsTheChoiceAndTheValueType)
{
    ScreenHarness harness;
    DirectionScreen screen;
    ASSERT_TRUE(harness.OpenModeless(screen, 3182));
    CPrecisionEdit field;
    EXPECT_EQ(field.GetRequiredDirection(), -1); // never linked
    field.SetDirectionChoice(1);
    CWnd* left = screen.GetDlgItem(1011);
    CWnd* right = screen.GetDlgItem(1012);
    field.LinkDirectionButtons(left, right);
    field.SetDirectionChoice(2);
    EXPECT_EQ(left->SendMessage(BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(right->SendMessage(BM_GETCHECK), BST_CHECKED);
    field.m_valueType = 70;
    EXPECT_EQ(field.GetRequiredDirection(), 1);
    field.SetDirectionChoice(1);
    EXPECT_EQ(left->SendMessage(BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(right->SendMessage(BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(field.GetRequiredDirection(), -1);
    field.m_valueType = 10;
    EXPECT_EQ(field.GetRequiredDirection(), 2);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(ProgramFieldsTest, InputErrorIsShownAndTheFaultySelected)
{
    ScreenHarness harness;
    DirectionScreen screen;
    ASSERT_TRUE(harness.OpenModeless(screen, 3182));
    CPrecisionEdit field;
    ASSERT_TRUE(field.SubclassDlgItem(1014, &screen));
    field.SetWindowText(L"12x34");
    harness.MessageBoxes().Answer(IDOK);
    field.m_reporter.ShowError(FALSE, &screen, &field, L"Not a number", L"", 2, 3);
    ASSERT_EQ(harness.MessageBoxes().Calls().size(), 1u);
    const MessageBoxCall& call = harness.MessageBoxes().Calls()[0];
    EXPECT_EQ(call.text, L"Not a number");
    EXPECT_EQ(call.owner, screen.m_hWnd);
    EXPECT_EQ(call.type & MB_ICONEXCLAMATION, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_FALSE(FieldErrorReporter::IsShowingError());
    EXPECT_EQ(::GetFocus(), field.m_hWnd);
    DWORD start = 0, end = 0;
    field.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 3u);
    field.UnsubclassWindow();
    screen.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
