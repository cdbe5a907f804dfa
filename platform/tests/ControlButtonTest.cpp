#include "ControlTestSupport.h"

#include <platform/controls/Button.h>
#include <platform/framework/DialogManager.h>

namespace
{
struct ClickCase
{
    const char* name;
    DWORD type;
    UINT checkBefore;
    UINT checkAfter;
};

// A click first updates an automatic button, then tells the parent.
TEST(ControlButton, ClickUpdatesAutomaticButtonsThenNotifies)
{
    const ClickCase cases[] = {
        {"push", BS_PUSHBUTTON, BST_UNCHECKED, BST_UNCHECKED},
        {"manual check", BS_CHECKBOX, BST_UNCHECKED, BST_UNCHECKED},
        {"auto check on", BS_AUTOCHECKBOX, BST_UNCHECKED, BST_CHECKED},
        {"auto check off", BS_AUTOCHECKBOX, BST_CHECKED, BST_UNCHECKED},
        {"auto 3-state to grey", BS_AUTO3STATE, BST_CHECKED, BST_INDETERMINATE},
        {"auto 3-state to clear", BS_AUTO3STATE, BST_INDETERMINATE, BST_UNCHECKED},
        {"manual radio", BS_RADIOBUTTON, BST_UNCHECKED, BST_UNCHECKED},
        {"auto radio", BS_AUTORADIOBUTTON, BST_UNCHECKED, BST_CHECKED},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int way = 0; way < 3; ++way)
        {
            SpyParent spy;
            HWND b = spy.Create(WC_BUTTON, L"B", c.type, 100);
            SendMessageW(b, BM_SETCHECK, c.checkBefore, 0);
            UINT seen = 99;
            spy.hook = [&](UINT m, WPARAM, LPARAM, bool*) -> LRESULT
            {
                if (m == WM_COMMAND)
                    seen = static_cast<UINT>(SendMessageW(b, BM_GETCHECK, 0, 0));
                return 0;
            };
            if (way == 0)
                ClickAt(b, 5, 5);
            else if (way == 1)
                SendMessageW(b, BM_CLICK, 0, 0);
            else
                PressKey(b, VK_SPACE);
            EXPECT_EQ(spy.events, (std::vector<SpyEvent>{Cmd(100, BN_CLICKED)})) << "way " << way;
            EXPECT_EQ(seen, c.checkAfter) << "check state when the parent hears of it, way " << way;
            EXPECT_EQ(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
        }
    }
}

TEST(ControlButton, ReleaseOutsideOrDisabledDoesNotClick)
{
    SpyParent spy;
    HWND b = spy.Create(WC_BUTTON, L"B", BS_AUTOCHECKBOX, 7, 10, 10, 50, 20);
    SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(GetCapture(), b);
    EXPECT_TRUE(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    SendMessageW(b, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));
    EXPECT_FALSE(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    SendMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(spy.events.empty());
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    EnableWindow(b, FALSE);
    SendMessageW(b, BM_CLICK, 0, 0);
    EXPECT_TRUE(spy.events.empty());
}

// An automatic radio button clears the others of its group only: the group
// runs from a WS_GROUP control to the next one.
TEST(ControlButton, AutoRadioClearsItsGroupAndMovesTheTabStop)
{
    SpyParent spy;
    HWND a = spy.Create(WC_BUTTON, L"A", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 1, 0, 0);
    HWND b = spy.Create(WC_BUTTON, L"B", BS_AUTORADIOBUTTON, 2, 0, 30);
    HWND c = spy.Create(WC_BUTTON, L"C", BS_AUTORADIOBUTTON, 3, 0, 60);
    HWND d = spy.Create(WC_BUTTON, L"D", BS_AUTORADIOBUTTON | WS_GROUP, 4, 0, 90);
    SendMessageW(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(d, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(c, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(d, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group";
    EXPECT_FALSE(GetWindowLongW(a, GWL_STYLE) & WS_TABSTOP);
    EXPECT_TRUE(GetWindowLongW(c, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(spy.events, (std::vector<SpyEvent>{Cmd(3, BN_CLICKED)}));
}

TEST(ControlButton, DialogCodesAndStyleChange)
{
    struct Case
    {
        DWORD type;
        LRESULT code;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_OWNERDRAW, DLGC_BUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    SpyParent spy;
    for (const auto& c : cases)
    {
        HWND b = spy.Create(WC_BUTTON, L"B", c.type, 1);
        EXPECT_EQ(SendMessageW(b, WM_GETDLGCODE, 0, 0), c.code) << c.type;
    }
    HWND p = spy.Create(WC_BUTTON, L"OK", BS_PUSHBUTTON | WS_TABSTOP, IDOK);
    SendMessageW(p, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(p, GWL_STYLE)) & 0xFFFF0000u,
              WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    EXPECT_EQ(SendMessageW(p, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST(ControlButton, NotifyStyleAndDoubleClicks)
{
    SpyParent spy;
    HWND plain = spy.Create(WC_BUTTON, L"P", BS_PUSHBUTTON, 1);
    HWND notify = spy.Create(WC_BUTTON, L"N", BS_PUSHBUTTON | BS_NOTIFY, 2, 10, 40);
    HWND radio = spy.Create(WC_BUTTON, L"R", BS_RADIOBUTTON, 3, 10, 70);
    SetFocus(plain);
    SetFocus(notify);
    SetFocus(plain);
    EXPECT_EQ(spy.events, (std::vector<SpyEvent>{Cmd(2, BN_SETFOCUS), Cmd(2, BN_KILLFOCUS)}));
    spy.Clear();
    DoubleClickAt(plain, 3, 3);
    DoubleClickAt(radio, 3, 3);
    EXPECT_EQ(spy.events, (std::vector<SpyEvent>{Cmd(1, BN_CLICKED), Cmd(1, BN_CLICKED), Cmd(3, BN_CLICKED),
                                                 Cmd(3, BN_DOUBLECLICKED)}));
}

TEST(ControlButton, OwnerDrawAsksTheParentToPaint)
{
    SpyParent spy;
    HWND b = spy.Create(WC_BUTTON, L"", BS_OWNERDRAW, 42);
    UINT state = 0;
    spy.hook = [&](UINT m, WPARAM, LPARAM l, bool*) -> LRESULT
    {
        if (m == WM_DRAWITEM)
        {
            auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(l);
            EXPECT_EQ(d->CtlType, ODT_BUTTON);
            EXPECT_EQ(d->hwndItem, b);
            state = d->itemState;
        }
        return 0;
    };
    PumpMessages();
    ASSERT_FALSE(spy.Of(WM_DRAWITEM).empty());
    EXPECT_EQ(state & ODS_SELECTED, 0u);
    spy.Clear();
    SendMessageW(b, BM_SETSTATE, TRUE, 0);
    PumpMessages();
    EXPECT_EQ(spy.Of(WM_DRAWITEM), (std::vector<SpyEvent>{SpyEvent{WM_DRAWITEM, 42, 0}}));
    EXPECT_TRUE(state & ODS_SELECTED);
}
} // namespace
