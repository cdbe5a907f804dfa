#include "ControlTestSupport.h"

#include <platform/Shell.h>
#include <platform/controls/CommandBar.h>
#include <platform/controls/Menu.h>

namespace
{
HMENU SampleMenu()
{
    HMENU m = CreatePopupMenu();
    AppendMenuW(m, MF_STRING, 101, L"&Store");
    AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(m, MF_STRING | MF_GRAYED, 102, L"&Delete");
    AppendMenuW(m, MF_OWNERDRAW, 103, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(0xBEEF)));
    return m;
}

TEST(ControlMenu, ItemsAndTheirStates)
{
    HMENU m = SampleMenu();
    EXPECT_EQ(GetMenuItemCount(m), 4);
    EXPECT_EQ(GetMenuItemID(m, 2), 102u);
    EXPECT_EQ(GetMenuState(m, 102, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(m, 102, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(CheckMenuItem(m, 0, MF_BYPOSITION | MF_CHECKED), 0u);
    EXPECT_EQ(GetMenuState(m, 101, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(m, 999, MF_GRAYED), static_cast<UINT>(-1));
    wchar_t text[16] = {};
    EXPECT_EQ(GetMenuStringW(m, 101, text, 16, MF_BYCOMMAND), 6);
    EXPECT_STREQ(text, L"&Store");
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 201, L"Inner");
    AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"More");
    EXPECT_EQ(GetSubMenu(m, 4), sub);
    EXPECT_EQ(GetMenuItemID(m, 4), static_cast<UINT>(-1));
    EXPECT_EQ(CheckMenuItem(m, 201, MF_CHECKED), 0u) << "ids are found in sub-menus too";
    EXPECT_TRUE(DestroyMenu(m));
    EXPECT_FALSE(IsMenu(sub)) << "destroyed with its parent";
    EXPECT_FALSE(DestroyMenu(m));
}

// The owner scripts the menu when its loop goes idle, as a person would act.
struct MenuOwner
{
    SpyParent spy;
    std::vector<std::function<void(HWND menuWindow)>> steps;
    std::vector<UINT> seen;
    size_t next = 0;
    MenuOwner()
    {
        spy.hook = [this](UINT m, WPARAM, LPARAM l, bool* handled) -> LRESULT
        {
            switch (m)
            {
            case WM_ENTERMENULOOP:
            case WM_EXITMENULOOP:
            case WM_INITMENUPOPUP:
                seen.push_back(m);
                break;
            case WM_MEASUREITEM:
            {
                auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
                EXPECT_EQ(mis->CtlType, ODT_MENU);
                EXPECT_EQ(mis->itemData, 0xBEEFu);
                mis->itemWidth = 80;
                mis->itemHeight = 30;
                *handled = true;
                seen.push_back(m);
                return TRUE;
            }
            case WM_DRAWITEM:
                *handled = true;
                seen.push_back(m);
                return TRUE;
            case WM_ENTERIDLE:
                if (next < steps.size())
                    steps[next++](reinterpret_cast<HWND>(l));
                break;
            default:
                break;
            }
            return 0;
        };
    }
};

TEST(ControlMenu, KeysChooseAndTheIdIsReturned)
{
    MenuOwner owner;
    HMENU m = SampleMenu();
    HWND w = owner.spy.hwnd();
    HWND shownMenu = nullptr;
    owner.steps.push_back(
        [&](HWND menuWindow)
        {
            shownMenu = menuWindow;
            // Down skips the separator and lands on the grey item; Enter on it
            // does nothing; Down again reaches the owner-drawn item.
            for (int key : {VK_DOWN, VK_DOWN, VK_RETURN, VK_DOWN, VK_RETURN})
                PostMessageW(w, WM_KEYDOWN, static_cast<WPARAM>(key), 0);
        });
    UINT id = static_cast<UINT>(TrackPopupMenu(m, TPM_RETURNCMD, 20, 20, 0, w, nullptr));
    EXPECT_EQ(id, 103u);
    EXPECT_EQ(owner.seen.front(), WM_ENTERMENULOOP);
    EXPECT_EQ(owner.seen.back(), WM_EXITMENULOOP);
    EXPECT_NE(std::find(owner.seen.begin(), owner.seen.end(), WM_MEASUREITEM), owner.seen.end());
    EXPECT_NE(std::find(owner.seen.begin(), owner.seen.end(), WM_DRAWITEM), owner.seen.end());
    // Looked up by its handle: a search by class could find another test program's menu.
    ASSERT_NE(shownMenu, nullptr);
    EXPECT_FALSE(IsWindow(shownMenu)) << "the menu window is gone";
    PumpMessages();
    EXPECT_TRUE(owner.spy.Of(WM_COMMAND).empty()) << "TPM_RETURNCMD posts nothing";
    DestroyMenu(m);
}

TEST(ControlMenu, ClickPostsTheCommandAndOutsideDismisses)
{
    MenuOwner owner;
    HMENU m = SampleMenu();
    HWND w = owner.spy.hwnd();
    owner.steps.push_back(
        [&](HWND menuWindow)
        {
            // The first item lies at the top of the menu window.
            PostMessageW(menuWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
            PostMessageW(menuWindow, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
        });
    EXPECT_TRUE(TrackPopupMenu(m, 0, 20, 20, 0, w, nullptr));
    PumpMessages();
    EXPECT_EQ(owner.spy.Of(WM_COMMAND), (std::vector<SpyEvent>{Cmd(101, 0)}));

    owner.spy.Clear();
    owner.next = 0;
    owner.steps.assign(
        1, [&](HWND menuWindow)
        { PostMessageW(menuWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<unsigned>(-5), 5)); });
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 20, 20, 0, w, nullptr), 0);
    PumpMessages();
    EXPECT_TRUE(owner.spy.Of(WM_COMMAND).empty());
    DestroyMenu(m);
}

// A menu of two items whose second opens a sub-menu of two.
struct NestedMenu
{
    HMENU root = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    NestedMenu()
    {
        AppendMenuW(sub, MF_STRING, 201, L"&Import");
        AppendMenuW(sub, MF_STRING, 202, L"E&xport");
        AppendMenuW(root, MF_STRING, 101, L"&Open");
        AppendMenuW(root, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"&Exchange");
    }
    ~NestedMenu() { DestroyMenu(root); }
};

int MenuWindowCount()
{
    int count = 0;
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL
        {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (std::wstring(name) == WC_POPUPMENU && IsWindowVisible(window))
                ++*reinterpret_cast<int*>(lParam);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST(ControlMenu, SubMenusOpenByKeyAndCloseInnermostFirst)
{
    struct Case
    {
        const char* what;
        std::vector<int> keys;
        UINT chosen;
        int windowsOpenBeforeEnd; // seen by the last step
    } cases[] = {
        {"Right opens, Down, Enter chooses", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, 202, 2},
        {"Enter on the pop-up item opens it", {VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN}, 201, 2},
        {"Left closes the sub-menu, Enter chooses below",
         {VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN},
         101,
         1},
        {"Escape twice", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE}, 0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MenuOwner owner;
        NestedMenu menu;
        HWND w = owner.spy.hwnd();
        int windowsBeforeLastKey = -1;
        for (std::size_t k = 0; k < c.keys.size(); ++k)
            owner.steps.push_back(
                [&, k](HWND)
                {
                    if (k + 1 == c.keys.size())
                        windowsBeforeLastKey = MenuWindowCount();
                    PostMessageW(w, WM_KEYDOWN, static_cast<WPARAM>(c.keys[k]), 0);
                });
        UINT id = static_cast<UINT>(TrackPopupMenu(menu.root, TPM_RETURNCMD, 20, 20, 0, w, nullptr));
        EXPECT_EQ(id, c.chosen);
        EXPECT_EQ(windowsBeforeLastKey, c.windowsOpenBeforeEnd);
        EXPECT_EQ(MenuWindowCount(), 0);
        // The tracked menu and each sub-menu were announced as they opened.
        int announced = static_cast<int>(std::count(owner.seen.begin(), owner.seen.end(), WM_INITMENUPOPUP));
        EXPECT_EQ(announced, 2);
    }
}

TEST(ControlMenu, PointerRestingOnAPopUpItemOpensItsSubMenuBesideIt)
{
    MenuOwner owner;
    NestedMenu menu;
    HWND w = owner.spy.hwnd();
    RECT rootRect{}, subRect{};
    owner.steps.push_back(
        [&](HWND rootWindow)
        {
            GetWindowRect(rootWindow, &rootRect);
            int itemHeight = (rootRect.bottom - rootRect.top - 2) / 2;
            PostMessageW(rootWindow, WM_MOUSEMOVE, 0, MAKELPARAM(10, 1 + itemHeight + itemHeight / 2));
        });
    owner.steps.push_back(
        [&](HWND subWindow)
        {
            GetWindowRect(subWindow, &subRect);
            PostMessageW(subWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
            PostMessageW(subWindow, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
        });
    EXPECT_TRUE(TrackPopupMenu(menu.root, 0, 20, 20, 0, w, nullptr));
    PumpMessages();
    EXPECT_EQ(owner.spy.Of(WM_COMMAND), (std::vector<SpyEvent>{Cmd(201, 0)}));
    EXPECT_EQ(subRect.left, rootRect.right); // to the right of its item
    EXPECT_GT(subRect.top, rootRect.top);
}

TEST(ControlCommandBar, SitsAtTheTopAndShowsAndHides)
{
    SpyParent spy;
    HWND bar = CommandBar_Create(nullptr, spy.hwnd(), 1);
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(CommandBar_Height(bar), 0);
    EXPECT_TRUE(CommandBar_IsVisible(bar));
    CommandBar_Show(bar, FALSE);
    EXPECT_FALSE(CommandBar_IsVisible(bar));
    HMENU menu = CreateMenu();
    EXPECT_TRUE(CommandBar_InsertMenubarEx(bar, nullptr, menu, 0));
    EXPECT_EQ(CommandBar_GetMenu(bar, 0), menu);
    CommandBar_Destroy(bar);
    EXPECT_FALSE(IsWindow(bar));
    DestroyMenu(menu);
}
} // namespace
