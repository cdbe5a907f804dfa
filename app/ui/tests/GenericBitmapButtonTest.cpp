// The numbered menu-grid button: entries by row and position, captions
// numbered by shortcut digit, the button pressed last, and the shared
// drawing surfaces.
#include "UiTestSupport.h"

#include <memory>
#include <platform/Gdi.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/controls/QXCoreGenericBitmapButton.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
// Every icon id but 0 loads (a stand-in handle that is never drawn).
class GridButton : public QXCoreGenericBitmapButton
{
public:
    HICON LoadEntryIcon(int iconId) override
    {
        return iconId != 0 ? reinterpret_cast<HICON>(static_cast<intptr_t>(0x1000 + iconId)) : nullptr;
    }
};

class GenericBitmapButtonTest : public UiResourcesTest
{
};

TEST_F(GenericBitmapButtonTest, EntriesAreNumberedAndSelectedByRowAndPosition)
{
    GridButton button;
    const int icons[5] = {1, 2, 0, 4, 5};
    const int captions[5] = {3001, 3002, 3001, 999999, 3001};
    const int values[5] = {10, 20, 30, 40, 50};
    button.SetEntries(9, icons, captions, values);
    button.SelectEntry(0, 1);
    EXPECT_EQ(button.m_caption.str(), L"&0 Stake point");
    EXPECT_EQ(button.m_entry_value, 10);
    button.SetEntries(0, icons, captions, values);
    button.SelectEntry(1, 1);
    EXPECT_EQ(button.m_caption.str(), L"&1 Height");
    button.SelectEntry(2, 1); // its icon did not load: a cleared entry
    EXPECT_EQ(button.m_caption.str(), L"&0 NO NAME");
    EXPECT_EQ(button.m_entry_value, 0);
    button.SelectEntry(3, 1); // its text does not load
    EXPECT_EQ(button.m_caption.str(), L"&0 NO NAME");
    EXPECT_EQ(button.m_entry_value, 40);

    button.SelectEntry(0, 2); // a row of one entry
    EXPECT_EQ(button.m_caption.str(), L"&0 NO NAME");
    button.SetEntryAt(4, 0, 2, 7, 3002, 71);
    button.SetEntryAt(4, 0, 3, 8, 3001, 81);
    button.SelectEntry(0, 9); // beyond the chain: its last entry
    EXPECT_EQ(button.m_caption.str(), L"&5 Stake point");
    EXPECT_EQ(button.m_entry_value, 81);
    button.SetEntryAt(10, 0, 2, 7, 3002, 99); // out of range: ignored
    button.SelectEntry(0, 2);
    EXPECT_EQ(button.m_entry_value, 71);
}

TEST_F(GenericBitmapButtonTest, LastPressedIsOneButtonEvenAfterOthersWentAway)
{
    auto first = std::make_unique<QXCoreGenericBitmapButton>();
    auto second = std::make_unique<QXCoreGenericBitmapButton>();
    second->MarkLastPressed();
    first.reset();
    QXCoreGenericBitmapButton third; // made after one was destroyed
    EXPECT_TRUE(second->IsLastPressed());
    EXPECT_FALSE(third.IsLastPressed());
    third.MarkLastPressed();
    EXPECT_FALSE(second->IsLastPressed());
}

TEST_F(GenericBitmapButtonTest, SharedSurfacesGrowForLargerButtonsAndGoWithTheLast)
{
    ScreenHarness harness;
    HDC screen = ::GetDC(nullptr);
    HDC target = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 200, 100);
    const HGDIOBJ old = ::SelectObject(target, bitmap);
    {
        QXCoreGenericBitmapButton small, large;
        DRAWITEMSTRUCT draw{};
        draw.hDC = target;
        draw.rcItem = RECT{0, 0, 80, 30};
        small.DrawItem(&draw);
        EXPECT_EQ(QXCoreGenericBitmapButton::SharedStripSize().cx, 80);
        EXPECT_EQ(QXCoreGenericBitmapButton::SharedStripSize().cy, 60);
        draw.rcItem = RECT{0, 0, 160, 50};
        draw.itemState = ODS_SELECTED;
        large.DrawItem(&draw);
        EXPECT_EQ(QXCoreGenericBitmapButton::SharedStripSize().cx, 160);
        EXPECT_EQ(QXCoreGenericBitmapButton::SharedStripSize().cy, 100);
        // The pressed face's title colour fills the inside of the large button.
        EXPECT_EQ(::GetPixel(target, 80, 3), ::GetSysColor(COLOR_ACTIVECAPTION));
    }
    EXPECT_EQ(QXCoreGenericBitmapButton::SharedStripSize().cx, 0);
    ::SelectObject(target, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(target);
    ::ReleaseDC(nullptr, screen);
}
} // namespace

TEST_F(GenericBitmapButtonTest, CachedIconsAreSharedAndTheNoIconIdLoadsNothing)
{
    HICON first = CSimpleDialog::LoadCachedIcon(3300, 16, 16);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CSimpleDialog::LoadCachedIcon(3300, 16, 16), first);
    EXPECT_EQ(CSimpleDialog::LoadCachedIconOnly(3300, 16, 16), first);
    EXPECT_EQ(CSimpleDialog::LoadCachedIcon(CSimpleDialog::kNoIcon, 16, 16), nullptr);
    EXPECT_EQ(CSimpleDialog::LoadCachedIconOnly(CSimpleDialog::kNoIcon, 16, 16), nullptr);
    EXPECT_EQ(CSimpleDialog::LoadCachedIconOnly(0, 16, 16), nullptr);
    EXPECT_EQ(CSimpleDialog::LoadCachedIcon(0, 16, 16),
              CSimpleDialog::LoadCachedIcon(CSimpleDialog::kDefaultIcon, 16, 16));
}
