#include "core/util/SystemUtilities.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <platform/Registry.h>
#include <platform/Sync.h>
#include <platform/controls/CommonControls.h>
#include <string>
#include <tiltwise/InclineSensor_MagneticAdjust.h>
#include <unistd.h>

namespace
{
class RegistryValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("zyvant-core-reg-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        Registry::SetStoreFile((dir_ / "registry.dat").string());
        HKEY key = nullptr;
        DWORD disposition = 0;
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        &disposition);
        RegCloseKey(key);
    }
    void TearDown() override
    {
        Registry::SetStoreFile("");
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};
} // namespace

TEST_F(RegistryValuesTest, TextValuesRoundTrip)
{
    EXPECT_EQ(SetRegistryString(1, "Software\\Zyvant\\Paths", "Data", "C:\\Jobs"), 0);
    char buffer[64];
    EXPECT_EQ(GetRegistryString(1, "Software\\Zyvant\\Paths", "Data", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "C:\\Jobs");
    EXPECT_EQ(SetRegistryString(1, "Software\\Zyvant\\Paths", "Ten", "0123456789"), 0);
    char small[4];
    EXPECT_EQ(GetRegistryString(1, "Software\\Zyvant\\Paths", "Ten", small, sizeof small), 0);
    EXPECT_STREQ(small, "012");
    const std::string longText(300, 'x');
    EXPECT_EQ(SetRegistryString(1, "Software\\Zyvant", "Long", longText.c_str()), 0);
    EXPECT_EQ(GetRegistryString(1, "Software\\Zyvant", "Long", buffer, sizeof buffer), 1012);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(DeleteRegistryValue(1, "Software\\Zyvant\\Paths", "Data"), 0);
    EXPECT_EQ(GetRegistryString(1, "Software\\Zyvant\\Paths", "Data", buffer, sizeof buffer), 1012);
    EXPECT_EQ(DeleteRegistryValue(1, "Software\\Zyvant\\Paths", "Data"), 1013);

    EXPECT_EQ(SetRegistryString(1, "Software", "", "x"), 13);
    EXPECT_EQ(GetRegistryString(1, "Software", "a", nullptr, 4), 13);
    EXPECT_EQ(SetRegistryString(2, "Software", "a", "x"), 1011);
    EXPECT_EQ(GetRegistryString(2, "Software", "a", buffer, 4), 1011);
    EXPECT_EQ(DeleteRegistryValue(2, "Software", "a"), 1011);
    EXPECT_EQ(EnsureRegistryKeyPath(1, "NoSuchRoot\\Deeper"), 1011);
    EXPECT_EQ(EnsureRegistryKeyPath(1, ""), 0);
}

TEST(LocalDateTime, TextsAndReordering)
{
    LocalDateTime when;
    EXPECT_EQ(when.year + when.month + when.unixSeconds, 0);
    when.year = 2024;
    when.month = 3;
    when.day = 5;
    when.hour = 7;
    when.minute = 8;
    when.second = 9;
    char date[32], time[32];
    EXPECT_EQ(FormatDateTimeTextsOf(when, date, time, false), 8);
    EXPECT_STREQ(date, "03-05-2024");
    EXPECT_STREQ(time, "07:08:09");
    FormatDateTimeTextsOf(when, date, time, true);
    EXPECT_STREQ(date, "3/5/2024");
    EXPECT_STREQ(time, "7:8:9");
    EXPECT_EQ(FormatDateTimeTextsOf(when, date, nullptr, false), 10);

    struct Case
    {
        char separator;
        int order;
        const char* out;
    } cases[] = {
        {'/', 1, "2024/03/05"}, {'/', 2, "05/03/2024"}, {'/', 0, "03/05/2024"}, {'-', 0, "03-05-2024"}};
    for (const Case& c : cases)
    {
        char text[] = "03-05-2024";
        char out[64];
        ReorderDateText(text, out, c.separator, c.order);
        EXPECT_STREQ(out, c.out);
    }
    LocalDateTime now;
    now.SetNow();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
}

TEST(SystemUtilities, ColoursAndButtons)
{
    EXPECT_EQ(LightenColour(RGB(0, 0, 0), 0.5), RGB(127, 127, 127));
    EXPECT_EQ(LightenColour(RGB(10, 20, 30), 0.0), RGB(10, 20, 30));
    EXPECT_EQ(LightenColour(RGB(10, 20, 30), 1.5), RGB(10, 20, 30));
    EXPECT_EQ(GetButtonKind(nullptr), -1);
    EXPECT_FALSE(IsWindowOfClass(nullptr, "Dialog"));
}

TEST(SystemUtilities, RunProcessAndWaitNeverUsesAShell)
{
    unsigned long code = 77;
    EXPECT_EQ(RunProcessAndWait(L"", L"", 0, &code), 2);
    EXPECT_EQ(code, 77u);
    EXPECT_EQ(RunProcessAndWait(L"/no/such/program", L"", 0, &code), 1);
    EXPECT_EQ(RunProcessAndWait(L"/bin/sh", L"-c \"exit 3\"", 0, &code), 0);
    EXPECT_EQ(code, 3u);
    // Shell syntax in the command line reaches the program as plain arguments.
    const auto marker =
        std::filesystem::temp_directory_path() / ("zyvant-core-run-" + std::to_string(::getpid()));
    std::filesystem::remove(marker);
    const std::string line = "hello; touch " + marker.string();
    EXPECT_EQ(RunProcessAndWait(L"/bin/echo", std::wstring(line.begin(), line.end()), 0, &code), 0);
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(SystemUtilities, PumpReturnsAtOnceOnAnEmptyQueueAndTakesCancel)
{
    OperationCancelFlag() = 0;
    PumpMessagesCheckCancel(nullptr, true);
    EXPECT_EQ(OperationCancelFlag().load(), 0);
    PostThreadMessageW(CurrentThreadId(), kMessageCancelRequest, 0, 0);
    PumpMessagesCheckCancel(nullptr, true);
    EXPECT_EQ(OperationCancelFlag().load(), 1);
    PostThreadMessageW(CurrentThreadId(), kMessageCancelRequest, 0, 0);
    PumpMessagesCheckCancel(nullptr, true);
    EXPECT_EQ(OperationCancelFlag().load(), 1);
    MSG msg{};
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)); // consumed
    OperationCancelFlag() = 0;
}

TEST(SystemUtilities, GradientAndSwappedControls)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 255, 10);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    FillGradientRect(dc, 0, 0, 255, 10, RGB(0, 0, 0), RGB(255, 0, 0), false);
    EXPECT_EQ(GetPixel(dc, 0, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 254, 5), RGB(254, 0, 0));
    EXPECT_EQ(GetPixel(dc, 100, 5), RGB(100, 0, 0));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    RegisterControlClasses();
    HWND dialog =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    HWND a = CreateWindowExW(0, L"STATIC", L"a", WS_CHILD, 10, 10, 50, 20, dialog,
                             reinterpret_cast<HMENU>(101), nullptr, nullptr);
    HWND b = CreateWindowExW(0, L"STATIC", L"b", WS_CHILD, 10, 100, 80, 30, dialog,
                             reinterpret_cast<HMENU>(102), nullptr, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SwapDlgItemPositions(dialog, 101, 102, "first", nullptr), 1);
    RECT ra{}, rb{};
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    EXPECT_EQ(ra.top, 100);
    EXPECT_EQ(ra.right - ra.left, 50);
    EXPECT_EQ(rb.top, 10);
    EXPECT_EQ(rb.right - rb.left, 80);
    wchar_t text[16] = {};
    GetWindowTextW(a, text, 16);
    EXPECT_STREQ(text, L"first");
    GetWindowTextW(b, text, 16);
    EXPECT_STREQ(text, L"b");
    EXPECT_EQ(SwapDlgItemPositions(dialog, 101, 999, nullptr, nullptr), 0);
    EXPECT_TRUE(IsWindowOfClass(a, "static"));
    DestroyWindow(dialog);
}

TEST(SystemUtilities, MagnetometerForwarders)
{
    CInclineSensor_MagneticAdjust adjustment;
    PoseSensorData sample{};
    MagneticAdjustHorizontalAdd(&adjustment, &sample);
    PoseSensorData back{};
    EXPECT_NE(adjustment.Horizontal_Get(0, back), 0);
    MagneticAdjustHorizontalClear(&adjustment);
    EXPECT_EQ(adjustment.Horizontal_Get(0, back), 0);
    MagneticAdjustHorizontalClear(nullptr);
}
