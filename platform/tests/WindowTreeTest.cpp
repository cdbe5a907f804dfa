// Window family, z-order, styles and data, coordinates, focus and
// activation, destruction order and pointer input.
#include "WindowTestSupport.h"

#include <platform/Sync.h>

namespace
{
class WindowTreeTest : public WindowTest
{
};

TEST(WindowNumbers, PublicValuesOfStylesAndMessages)
{
    // Templates and other programs carry these as plain numbers.
    const std::pair<uint64_t, uint64_t> cases[] = {
        {WS_CHILD, 0x40000000},
        {WS_VISIBLE, 0x10000000},
        {WS_DISABLED, 0x08000000},
        {WS_BORDER, 0x00800000},
        {WS_CAPTION, 0x00C00000},
        {WS_VSCROLL, 0x00200000},
        {WS_TABSTOP, 0x00010000},
        {WS_GROUP, 0x00020000},
        {WS_POPUP, 0x80000000},
        {WS_EX_CLIENTEDGE, 0x200},
        {WS_EX_STATICEDGE, 0x20000},
        {WS_EX_DLGMODALFRAME, 1},
        {WM_USER, 0x400},
        {WM_COMMAND, 0x111},
        {WM_NOTIFY, 0x4E},
        {WM_TIMER, 0x113},
        {WM_CTLCOLORSTATIC, 0x138},
        {WM_SETREDRAW, 0x0B},
        {WM_KEYDOWN, 0x100},
        {WM_LBUTTONDOWN, 0x201},
        {WM_GETDLGCODE, 0x87},
        {VK_RETURN, 0x0D},
        {VK_F1, 0x70},
        {SWP_NOZORDER, 4},
    };
    for (auto [value, expected] : cases)
        EXPECT_EQ(value, expected);
    EXPECT_EQ(sizeof(WPARAM), sizeof(void*));
    EXPECT_EQ(sizeof(LPARAM), sizeof(void*));
}

TEST_F(WindowTreeTest, ClassesByNameWithoutRegardToCase)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = L"WCE_TestFrame";
    ATOM atom = RegisterClassW(&wc);
    EXPECT_NE(atom, 0);
    EXPECT_EQ(RegisterClassW(&wc), 0); // taken
    WNDCLASSW info{};
    EXPECT_TRUE(GetClassInfoW(nullptr, L"wce_testframe", &info));
    HWND w = CreateWindowExW(0, L"WCE_TESTFRAME", L"Title", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(w, nullptr);
    wchar_t name[64];
    EXPECT_EQ(GetClassNameW(w, name, 64), 13);
    EXPECT_STREQ(name, L"WCE_TestFrame");
    EXPECT_EQ(FindWindowW(L"wce_testframe", nullptr), w);
    EXPECT_EQ(FindWindowW(nullptr, L"Title"), w);
    EXPECT_EQ(FindWindowW(L"WCE_TestFrame", L"Other"), nullptr);
    EXPECT_FALSE(UnregisterClassW(L"WCE_TestFrame", nullptr)); // a window is alive
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClassW(L"WCE_TestFrame", nullptr));
    EXPECT_EQ(
        CreateWindowExW(0, L"NoSuchClass", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
}

TEST_F(WindowTreeTest, ChildrenKeepCreationOrderAsZOrderAndMoveWithSetWindowPos)
{
    HWND p = Top(0, 0, 200, 200);
    HWND a = Child(p, 1, 0, 0, 10, 10);
    HWND b = Child(p, 2, 0, 0, 10, 10);
    HWND c = Child(p, 3, 0, 0, 10, 10);
    auto order = [p]
    {
        std::vector<int> ids;
        for (HWND h = GetWindow(p, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            ids.push_back(GetDlgCtrlID(h));
        return ids;
    };
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(GetWindow(a, GW_HWNDFIRST), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
    EXPECT_EQ(GetWindow(a, GW_HWNDPREV), nullptr);
    EXPECT_EQ(GetDlgItem(p, 2), b);
    EXPECT_EQ(GetDlgItem(p, 9), nullptr);
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<int>{3, 1, 2}));
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
    SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(GetParent(a), p);
    EXPECT_TRUE(IsChild(p, a));
    EXPECT_FALSE(IsChild(a, p));
    EXPECT_EQ(GetAncestor(a, GA_ROOT), p);
    // Enumeration visits every descendant in z-order.
    HWND grand = Child(a, 11, 0, 0, 5, 5);
    std::vector<HWND> seen;
    EnumChildWindows(
        p,
        [](HWND h, LPARAM lp)
        {
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen, (std::vector<HWND>{a, grand, c, b}));
}

TEST_F(WindowTreeTest, OwnedWindowsStayAboveTheirOwnerAndGoFirst)
{
    HWND owner = Top(0, 0, 100, 100);
    HWND owned = Top(10, 10, 50, 50, WS_POPUP | WS_VISIBLE, owner);
    HWND other = Top(0, 0, 100, 100);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(GetParent(owned), owner);
    SetActiveWindow(owner);
    // Raising the owner brings its owned window along, above it.
    EXPECT_EQ(GetTopWindow(nullptr), owned);
    EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), owner);
    EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
    Spy::Get().Clear();
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(owned));
    auto destroys = Spy::Get().Sequence({WM_DESTROY}, {{owner, "owner"}, {owned, "owned"}});
    EXPECT_EQ(destroys, (std::vector<std::string>{"owned:DESTROY", "owner:DESTROY"}));
}

TEST_F(WindowTreeTest, DestructionSendsDestroyParentFirstAndNcDestroyChildrenFirst)
{
    HWND p = Top(0, 0, 100, 100);
    HWND a = Child(p, 1, 0, 0, 10, 10);
    HWND aa = Child(a, 2, 0, 0, 5, 5);
    HWND b = Child(p, 3, 0, 0, 10, 10);
    Spy::Get().Clear();
    DestroyWindow(p);
    auto seq = Spy::Get().Sequence({WM_DESTROY, WM_NCDESTROY}, {{p, "p"}, {a, "a"}, {aa, "aa"}, {b, "b"}});
    EXPECT_EQ(seq, (std::vector<std::string>{"p:DESTROY", "a:DESTROY", "aa:DESTROY", "b:DESTROY",
                                             "aa:NCDESTROY", "a:NCDESTROY", "b:NCDESTROY", "p:NCDESTROY"}));
    for (HWND h : {p, a, aa, b})
        EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTreeTest, CreationFailsWhenTheProcedureRefuses)
{
    Spy::Get().SetHook(
        [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r)
        {
            if (m != WM_CREATE)
                return false;
            r = -1;
            return true;
        });
    Spy::Get().Clear();
    HWND w =
        CreateWindowExW(0, Spy::kClass, L"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(w, nullptr);
    auto log = Spy::Get().Log();
    ASSERT_FALSE(log.empty());
    EXPECT_FALSE(IsWindow(log.front().hwnd));
    EXPECT_EQ(Spy::Get().Of(WM_NCDESTROY).size(), 1u);
    // A child without a parent is refused too.
    Spy::Get().SetHook(nullptr);
    EXPECT_EQ(
        CreateWindowExW(0, Spy::kClass, L"x", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr);
}

TEST_F(WindowTreeTest, TextStylesIdsAndSubclassing)
{
    HWND p = Top(0, 0, 100, 100);
    HWND c = Child(p, 77, 0, 0, 10, 10, WS_CHILD | WS_TABSTOP);
    wchar_t buf[8];
    EXPECT_EQ(GetWindowTextLengthW(c), 5);
    EXPECT_TRUE(SetWindowTextW(c, L"longer text"));
    EXPECT_EQ(GetWindowTextW(c, buf, 8), 7); // cut to the buffer, terminated
    EXPECT_STREQ(buf, L"longer ");
    EXPECT_EQ(GetWindowLongW(c, GWL_ID), 77);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE)), WS_CHILD | WS_TABSTOP);
    Spy::Get().Clear();
    SetWindowLongW(c, GWL_STYLE, static_cast<LONG>(WS_CHILD | WS_GROUP));
    EXPECT_EQ(Spy::Get().Of(WM_STYLECHANGING).size(), 1u);
    EXPECT_EQ(Spy::Get().Of(WM_STYLECHANGED).size(), 1u);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE)), WS_CHILD | WS_GROUP);
    // Extra bytes are pointer-sized slots.
    int marker = 0;
    SetWindowLongPtrW(p, DWLP_USER, reinterpret_cast<LONG_PTR>(&marker));
    EXPECT_EQ(GetWindowLongPtrW(p, DWLP_USER), reinterpret_cast<LONG_PTR>(&marker));
    EXPECT_EQ(GetWindowLongPtrW(p, DLGWINDOWEXTRA), 0); // outside the extra bytes
    // Subclassing: the new procedure sees messages first and may pass on.
    static WNDPROC previous = nullptr;
    static int seen = 0;
    seen = 0;
    WNDPROC sub = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT
    {
        if (m == WM_USER + 1)
            return ++seen, 99;
        return CallWindowProcW(previous, h, m, w, l);
    };
    previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(c, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sub)));
    EXPECT_EQ(previous, &Spy::Proc);
    EXPECT_EQ(SendMessageW(c, WM_USER + 1, 0, 0), 99);
    EXPECT_EQ(GetWindowTextLengthW(c), 11);
    EXPECT_EQ(seen, 1);
}

TEST_F(WindowTreeTest, RectanglesAndCoordinateMapping)
{
    HWND top = Top(20, 30, 200, 150, WS_POPUP | WS_VISIBLE | WS_BORDER);
    HWND child = Child(top, 1, 10, 5, 50, 40, WS_CHILD | WS_VISIBLE);
    int b = GetSystemMetrics(SM_CXBORDER);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.bottom, 180);
    GetClientRect(top, &r);
    EXPECT_EQ(r.right, 200 - 2 * b);
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 20 + b + 10);
    EXPECT_EQ(r.top, 30 + b + 5);
    POINT pt{1, 2};
    ClientToScreen(child, &pt);
    EXPECT_EQ(pt.x, 20 + b + 10 + 1);
    ScreenToClient(top, &pt);
    EXPECT_EQ(pt.x, 11);
    EXPECT_EQ(pt.y, 7);
    POINT pts[2] = {{0, 0}, {5, 5}};
    MapWindowPoints(child, top, pts, 2);
    EXPECT_EQ(pts[1].x, 15);
    EXPECT_EQ(pts[1].y, 10);
    RECT adjusted{0, 0, 100, 100};
    AdjustWindowRectEx(&adjusted, WS_CAPTION, FALSE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(adjusted.top, -(b + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXEDGE)));
    // SetWindowPos and MoveWindow report moves and sizes.
    Spy::Get().Clear();
    MoveWindow(child, 0, 0, 60, 40, TRUE);
    EXPECT_EQ(Spy::Get().Of(WM_MOVE).size(), 1u);
    auto sizes = Spy::Get().Of(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(60, 40));
    Spy::Get().Clear();
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(Spy::Get().Of(WM_SIZE).empty());
    EXPECT_EQ(WindowFromPoint(POINT{20 + b + 1, 30 + b + 1}), child);
    EXPECT_EQ(WindowFromPoint(POINT{20 + b + 100, 30 + b + 100}), top);
    EnableWindow(child, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{20 + b + 1, 30 + b + 1}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{1, 1}), child);
    RECT sub;
    RECT a{0, 0, 10, 10}, cut{5, 0, 10, 10};
    EXPECT_TRUE(SubtractRect(&sub, &a, &cut));
    EXPECT_EQ(sub.right, 5);
}

TEST_F(WindowTreeTest, ShowAndActivationMessagesInOrder)
{
    HWND a = Top(0, 0, 100, 100, WS_POPUP);
    HWND b = Top(0, 0, 100, 100, WS_POPUP);
    HWND ca = Child(a, 1, 0, 0, 10, 10);
    Spy::Get().Clear();
    ShowWindow(a, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    SetFocus(ca);
    Spy::Get().Clear();
    ShowWindow(b, SW_SHOW);
    auto seq = Spy::Get().Sequence({WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS},
                                   {{a, "a"}, {b, "b"}, {ca, "ca"}});
    EXPECT_EQ(seq, (std::vector<std::string>{"b:SHOWWINDOW", "a:ACTIVATE", "b:ACTIVATE", "ca:KILLFOCUS",
                                             "b:SETFOCUS"}));
    auto acts = Spy::Get().Of(WM_ACTIVATE);
    ASSERT_EQ(acts.size(), 2u);
    EXPECT_EQ(LOWORD(acts[0].wParam), WA_INACTIVE);
    EXPECT_EQ(acts[0].lParam, reinterpret_cast<LPARAM>(b));
    EXPECT_EQ(LOWORD(acts[1].wParam), WA_ACTIVE);
    EXPECT_EQ(acts[1].lParam, reinterpret_cast<LPARAM>(a));
    // SW_SHOWNA shows without activating.
    HWND c = Top(0, 0, 10, 10, WS_POPUP);
    ShowWindow(c, SW_SHOWNA);
    EXPECT_TRUE(IsWindowVisible(c));
    EXPECT_EQ(GetActiveWindow(), b);
    // Hiding the active window activates the next one.
    ShowWindow(b, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(b));
    EXPECT_NE(GetActiveWindow(), b);
    EXPECT_TRUE(GetActiveWindow() == a || GetActiveWindow() == c);
    // A hidden parent hides its children.
    ShowWindow(a, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(ca));
    EXPECT_NE(GetWindowLongW(ca, GWL_STYLE) & static_cast<LONG>(WS_VISIBLE), 0);
}

TEST_F(WindowTreeTest, FocusFollowsSetFocusEnableAndDestroy)
{
    HWND top = Top(0, 0, 100, 100);
    HWND e1 = Child(top, 1, 0, 0, 10, 10);
    HWND e2 = Child(top, 2, 20, 0, 10, 10);
    EXPECT_EQ(SetFocus(e1), top);
    Spy::Get().Clear();
    EXPECT_EQ(SetFocus(e2), e1);
    auto kill = Spy::Get().Of(WM_KILLFOCUS);
    auto set = Spy::Get().Of(WM_SETFOCUS);
    ASSERT_EQ(kill.size(), 1u);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(kill[0].hwnd, e1);
    EXPECT_EQ(kill[0].wParam, reinterpret_cast<WPARAM>(e2));
    EXPECT_EQ(set[0].wParam, reinterpret_cast<WPARAM>(e1));
    // A disabled window cannot take the focus; disabling the focus clears it.
    EnableWindow(e1, FALSE);
    EXPECT_EQ(SetFocus(e1), nullptr);
    EXPECT_EQ(GetFocus(), e2);
    Spy::Get().Clear();
    EXPECT_FALSE(EnableWindow(e2, FALSE));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(Spy::Get().Of(WM_ENABLE).size(), 1u);
    EXPECT_TRUE(EnableWindow(e2, TRUE)); // it was disabled
    SetFocus(e2);
    DestroyWindow(e2);
    EXPECT_EQ(GetFocus(), top);
}

TEST_F(WindowTreeTest, PointerInputGoesToTheWindowUnderThePointOrTheCapture)
{
    HWND top = Top(0, 0, 200, 200);
    HWND child = Child(top, 1, 50, 50, 40, 40);
    PumpPending();
    Spy::Get().Clear();
    InjectPointer(PointerAction::Down, 60, 70);
    InjectPointer(PointerAction::Up, 60, 70);
    InjectPointer(PointerAction::Down, 10, 10);
    PumpPending();
    auto downs = Spy::Get().Of(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].hwnd, child);
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(10, 20));
    EXPECT_EQ(downs[0].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(downs[1].hwnd, top);
    // With the capture, everything goes to the capture window in its own
    // client coordinates, also outside it.
    SetCapture(child);
    Spy::Get().Clear();
    InjectPointer(PointerAction::Move, 5, 5);
    InjectPointer(PointerAction::Up, 5, 5);
    PumpPending();
    auto ups = Spy::Get().Of(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].hwnd, child);
    EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), -45);
    EXPECT_EQ(GET_Y_LPARAM(ups[0].lParam), -45);
    Spy::Get().Clear();
    ReleaseCapture();
    auto changed = Spy::Get().Of(WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].hwnd, child);
}

TEST_F(WindowTreeTest, PressActivatesAndDisabledOwnersTakeNoInput)
{
    HWND owner = Top(0, 0, 200, 200);
    HWND modal = Top(50, 50, 100, 100, WS_POPUP | WS_VISIBLE, owner);
    EXPECT_EQ(GetActiveWindow(), modal);
    EnableWindow(owner, FALSE);
    PumpPending();
    Spy::Get().Clear();
    InjectPointer(PointerAction::Down, 10, 10); // on the disabled owner
    InjectPointer(PointerAction::Up, 10, 10);
    PumpPending();
    EXPECT_TRUE(Spy::Get().Of(WM_LBUTTONDOWN).empty());
    EXPECT_EQ(GetActiveWindow(), modal);
    EnableWindow(owner, TRUE);
    HWND other = Top(300, 0, 50, 50);
    EXPECT_EQ(GetActiveWindow(), other);
    Spy::Get().Clear();
    InjectPointer(PointerAction::Down, 10, 10);
    PumpPending();
    auto seq = Spy::Get().Sequence({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN},
                                   {{owner, "owner"}, {other, "other"}, {modal, "modal"}});
    ASSERT_GE(seq.size(), 3u);
    EXPECT_EQ(seq.front(), "owner:MOUSEACTIVATE");
    EXPECT_EQ(seq.back(), "owner:LBUTTONDOWN");
    EXPECT_EQ(GetActiveWindow(), owner);
    auto acts = Spy::Get().Of(WM_ACTIVATE);
    EXPECT_EQ(LOWORD(acts.back().wParam), WA_CLICKACTIVE);
    InjectPointer(PointerAction::Up, 10, 10);
    PumpPending();
}

TEST_F(WindowTreeTest, DoubleClicksOnlyForClassesThatAskForThem)
{
    std::atomic<DWORD> now{100};
    SetMessageClock([&now] { return now.load(); });
    HWND dbl = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE, nullptr, Spy::kDoubleClickClass);
    HWND plain = Top(200, 0, 100, 100);
    PumpPending();
    auto click = [&now](int x, DWORD after)
    {
        now += after;
        InjectPointer(PointerAction::Down, x, 10);
        InjectPointer(PointerAction::Up, x, 10);
        PumpPending();
    };
    Spy::Get().Clear();
    click(10, 0);
    click(11, 100);
    click(10, 100); // a third press starts again
    click(10, 900); // too late
    EXPECT_EQ(Spy::Get().Of(WM_LBUTTONDBLCLK).size(), 1u);
    EXPECT_EQ(Spy::Get().Of(WM_LBUTTONDOWN).size(), 3u);
    Spy::Get().Clear();
    click(210, 0);
    click(210, 50);
    EXPECT_TRUE(Spy::Get().Of(WM_LBUTTONDBLCLK).empty());
    EXPECT_EQ(Spy::Get().Of(WM_LBUTTONDOWN).size(), 2u);
    (void)dbl;
    (void)plain;
}

TEST_F(WindowTreeTest, CaretAndWaitCursor)
{
    HWND w = Top(0, 0, 50, 50);
    EXPECT_FALSE(ShowCaret(w)); // no caret yet
    ASSERT_TRUE(CreateCaret(w, nullptr, 2, 10));
    SetCaretPos(5, 6);
    POINT p{};
    EXPECT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.x, 5);
    EXPECT_TRUE(ShowCaret(w));
    EXPECT_TRUE(HideCaret(w));
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(GetCaretPos(&p));
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_TRUE(IsWaitCursorShown());
    SetCursor(old);
    EXPECT_FALSE(IsWaitCursorShown());
}

} // namespace
