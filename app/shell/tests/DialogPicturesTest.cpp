// Functions that add to a dialog's controls: the unit label right of a value
// field, the pictures of bitmap and icon statics, and the file notice text.
#include "ShellTestSupport.h"

#include <core/util/DisplayMetrics.h>
#include <platform/MessageBox.h>
#include <platform/ResourcesModule.h>
#include <platform/Sync.h>
#include <platform/Window.h>
#include <platform/controls/Button.h>
#include <platform/controls/CommonControls.h>
#include <platform/controls/Static.h>
#include <platform/framework/WinApp.h>
#include <platform/framework/Wnd.h>
#include <shell/InterfaceTexts.h>
#include <shell/StaticImages.h>
#include <shell/TimedNoticeDlg.h>
#include <ui/controls/CFixedStatic.h>

class DialogPictures : public ShellHome
{
protected:
    void SetUp() override
    {
        ShellHome::SetUp();
        module_ = LoadResourceModule("zyvres.dll");
        ASSERT_NE(nullptr, module_);
        AfxSetResourceHandle(module_);
        String::SetDefaultResource(module_);
        SetUserInterfaceThread(CurrentThreadId());
        RegisterControlClasses();
        dialog_ = CreateWindowExW(0, L"STATIC", L"dialog", WS_POPUP | WS_VISIBLE, 0, 0, 480, 800, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, dialog_);
    }
    void TearDown() override
    {
        DestroyWindow(dialog_);
        String::SetDefaultResource(nullptr);
        AfxSetResourceHandle(nullptr);
        UnregisterResourceModule(module_);
        ShellHome::TearDown();
    }
    HWND Child(const wchar_t* cls, DWORD style, int id, int x, int width)
    {
        return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, x, 40, width, 20, dialog_,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    }
    HINSTANCE module_ = nullptr;
    HWND dialog_ = nullptr;
};

TEST_F(DialogPictures, UnitLabelStandsRightOfItsFieldAndIsReusedLater)
{
    HWND field = Child(L"static", SS_LEFT, 1100, 10, 100);
    Child(L"button", 0, 1101, 10, 100);
    CWnd* dialog = CWnd::FromHandle(dialog_);
    std::vector<CFixedStatic*> labels;
    std::vector<int> widths;

    // No such field, a field of the wrong kind, no suffix: nothing is made.
    AddUnitLabel(1999, static_cast<units>(29), dialog, &labels, false, nullptr, 0, &widths);
    AddUnitLabel(1101, static_cast<units>(29), dialog, &labels, false, nullptr, 0, &widths);
    AddUnitLabel(1100, static_cast<units>(29), dialog, &labels, true, nullptr, 0, &widths);
    AddUnitLabel(1100, static_cast<units>(30), dialog, &labels, false, nullptr, 0, &widths);
    EXPECT_TRUE(labels.empty());
    EXPECT_TRUE(widths.empty());

    AddUnitLabel(1100, static_cast<units>(29), dialog, &labels, false, nullptr, 0, &widths);
    ASSERT_EQ(1u, labels.size());
    HWND label = ::GetDlgItem(dialog_, 11100);
    ASSERT_EQ(labels[0]->m_hWnd, label);
    CString text;
    labels[0]->GetText(text);
    EXPECT_STREQ(L"%", static_cast<const wchar_t*>(text));
    const int s = DisplayMetrics::Instance().Unit();
    RECT fieldRect{}, labelRect{};
    GetWindowRect(field, &fieldRect);
    GetWindowRect(label, &labelRect);
    EXPECT_EQ(fieldRect.right + 2 * s, labelRect.left);
    EXPECT_EQ((fieldRect.top + fieldRect.bottom) / 2 - (labelRect.bottom - labelRect.top) / 2, labelRect.top);
    EXPECT_EQ((std::vector<int>{100, 0}), widths);

    // The same label takes a longer suffix and widens from its left edge.
    AddUnitLabel(1100, static_cast<units>(28), dialog, &labels, false, labels[0], 0, &widths, 0);
    EXPECT_EQ(1u, labels.size());
    RECT again{};
    GetWindowRect(label, &again);
    EXPECT_EQ(labelRect.left, again.left);
    EXPECT_EQ(again.right - again.left, widths[1]);
    for (CFixedStatic* l : labels)
    {
        l->DestroyWindow();
        delete l;
    }
}

TEST_F(DialogPictures, IconsGoOnlyIntoIconStatics)
{
    HWND icon = Child(L"static", SS_ICON, 1027, 10, 40);
    HWND text = Child(L"static", SS_LEFT, 1028, 60, 40);
    std::vector<HICON> icons;
    LoadStaticIcons(CWnd::FromHandle(dialog_), {{1027, 128}, {1028, 128}, {1029, 128}, {1027, 64999}}, icons);
    ASSERT_EQ(1u, icons.size());
    EXPECT_EQ(reinterpret_cast<LRESULT>(icons[0]), ::SendMessageW(icon, STM_GETIMAGE, IMAGE_ICON, 0));
    EXPECT_EQ(0, ::SendMessageW(text, STM_GETIMAGE, IMAGE_ICON, 0));
    for (HICON i : icons)
        DestroyIcon(i);

    std::vector<HBITMAP> bitmaps;
    LoadStaticBitmaps(CWnd::FromHandle(dialog_), {{1027, 128}, {1028, 128}}, bitmaps);
    EXPECT_TRUE(bitmaps.empty());
}

TEST_F(DialogPictures, FileNoticeNamesTheFileWithoutFolderOrExtension)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"/home/crew/Data/North Road.crd", L"North Road"},
        {L"\\Data\\Job 2\\site.v2.dxf", L"site.v2"},
        {L"plain", L"plain"},
        {L"/jobs/.hidden", L".hidden"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(std::wstring(L"File written:\n") + name, FileNoticeText(path));
}

TEST_F(DialogPictures, TimedNoticeClosesItselfAfterItsDelay)
{
    TimedNoticeDlg notice(CWnd::FromHandle(dialog_), 20, 0, 20);
    notice.m_message = FileNoticeText(L"/Data/North.crd");
    EXPECT_EQ(IDOK, notice.DoModal());
}
