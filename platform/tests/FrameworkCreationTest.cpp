// Creation through CreateEx: the object takes over a window of any class
// before the window's first message, and a failed creation leaves neither
// window nor attachment behind.
#include "FrameworkTestSupport.h"

#include <platform/Sync.h>
#include <platform/framework/FrameWnd.h>

using namespace fwtest;

namespace
{
// A frame class of the program's kind: registered with the system default
// procedure, not the framework's.
constexpr const wchar_t* kPlainFrameClass = L"TestPlainFrameClass";
std::vector<std::string> g_seen;
int g_framesDeleted = 0;
HWND g_lastWindow = nullptr; // the window last offered to the object or refused

void RegisterPlainClass()
{
    static bool done = []
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &DefWindowProcW;
        wc.lpszClassName = kPlainFrameClass;
        RegisterClassW(&wc);
        return true;
    }();
    (void)done;
}

class PlainFrame : public CFrameWnd
{
public:
    int createAnswer = 0;
    ~PlainFrame() override { ++g_framesDeleted; }
    void PreSubclassWindow() override { g_seen.push_back("pre-subclass"); }
    LRESULT OnNcCreate(WPARAM, LPARAM)
    {
        g_seen.push_back("nccreate");
        return Default(); // the class procedure takes the title
    }
    int OnCreate(CREATESTRUCT* cs)
    {
        g_seen.push_back("create");
        g_lastWindow = m_hWnd;
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        return createAnswer;
    }
    LRESULT OnPrivate(WPARAM, LPARAM)
    {
        g_seen.push_back("private");
        return 7;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PlainFrame, CFrameWnd)
ON_MESSAGE(WM_NCCREATE, &PlainFrame::OnNcCreate)
ON_WM_CREATE()
ON_MESSAGE(WM_USER + 9, &PlainFrame::OnPrivate)
END_MESSAGE_MAP()

LRESULT RefuseAll(int code, WPARAM wParam, LPARAM)
{
    g_lastWindow = reinterpret_cast<HWND>(wParam);
    return code == HCBT_CREATEWND ? 1 : 0;
}

TEST(FrameworkCreation, FrameOfAPlainClassSeesItsCreationAndCanFailIt)
{
    RegisterPlainClass();
    struct Case
    {
        const char* name;
        const wchar_t* className;
        int createAnswer;
        bool refusingHook;
        bool created;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"created", kPlainFrameClass, 0, false, true, {"pre-subclass", "nccreate", "create"}},
        {"OnCreate fails it", kPlainFrameClass, -1, false, false, {"pre-subclass", "nccreate", "create"}},
        {"an older hook refuses it", kPlainFrameClass, 0, true, false, {"pre-subclass"}},
        {"no such class", L"TestNoSuchClass", 0, false, false, {}},
    };
    for (const Case& c : cases)
    {
        g_seen.clear();
        g_framesDeleted = 0;
        g_lastWindow = nullptr;
        HHOOK refuse =
            c.refusingHook ? SetWindowsHookExW(WH_CBT, &RefuseAll, nullptr, CurrentThreadId()) : nullptr;
        auto* frame = new PlainFrame;
        frame->createAnswer = c.createAnswer;
        RECT rect{0, 0, 120, 100};
        BOOL ok = frame->Create(c.className, L"Plain", WS_POPUP | WS_VISIBLE, rect);
        if (refuse)
            UnhookWindowsHookEx(refuse);
        EXPECT_EQ(c.created, ok != FALSE) << c.name;
        EXPECT_EQ(c.seen, g_seen) << c.name;
        if (!c.created)
        {
            // The object got its clean-up once (it deletes itself there);
            // the window is gone and nothing stays attached to it.
            EXPECT_EQ(1, g_framesDeleted) << c.name;
            EXPECT_EQ(c.className == kPlainFrameClass, g_lastWindow != nullptr) << c.name;
            EXPECT_FALSE(IsWindow(g_lastWindow)) << c.name;
            EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(g_lastWindow)) << c.name;
            continue;
        }
        HWND h = frame->m_hWnd;
        ASSERT_TRUE(IsWindow(h)) << c.name;
        EXPECT_EQ(frame, CWnd::FromHandlePermanent(h));
        EXPECT_EQ(reinterpret_cast<LONG_PTR>(&AfxWndProc), GetWindowLongPtrW(h, GWLP_WNDPROC));
        wchar_t title[16] = L"";
        GetWindowTextW(h, title, 16);
        EXPECT_STREQ(L"Plain", title) << "WM_NCCREATE went on to the class procedure";
        EXPECT_EQ(7, SendMessageW(h, WM_USER + 9, 0, 0)) << "later messages reach the message map";
        ::DestroyWindow(h);
        EXPECT_EQ(1, g_framesDeleted) << c.name;
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
    }
}

// A control object created from a control class: its own map sees the
// creation, and what it leaves still reaches the control.
class WatchedCheckBox : public CWnd
{
public:
    bool created = false;
    int OnCreate(CREATESTRUCT* cs)
    {
        created = IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this;
        return CWnd::OnCreate(cs);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(WatchedCheckBox, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(FrameworkCreation, ControlObjectSeesCreationAndTheControlStillWorks)
{
    RegisterClasses();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    WatchedCheckBox box;
    RECT rect{4, 4, 60, 20};
    ASSERT_TRUE(box.Create(WC_BUTTON, L"Check", WS_VISIBLE | BS_AUTOCHECKBOX, rect, &host, 30));
    EXPECT_TRUE(box.created);
    EXPECT_EQ(BST_UNCHECKED, box.SendMessage(BM_GETCHECK));
    box.SendMessage(BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(BST_CHECKED, host.IsDlgButtonChecked(30));
    host.DestroyWindow();
    EXPECT_EQ(nullptr, box.m_hWnd) << "the child's object let go with the window";
}

} // namespace
