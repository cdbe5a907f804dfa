// Run-time classes, message maps, command routing through view, document,
// frame and application, reflection of control notifications,
// subclassing, the application's loop with its idle work and the frame's
// message filter.
#include "FrameworkTestSupport.h"

#include <platform/framework/DocTemplate.h>
#include <platform/framework/Document.h>
#include <platform/framework/FrameWnd.h>
#include <platform/framework/View.h>
#include <platform/framework/WinApp.h>
#include <thread>

using namespace fwtest;

namespace
{
std::vector<std::string> g_log;
int g_docsAlive = 0;
int g_framesAlive = 0;
bool g_disable107 = false;

constexpr UINT kWakeUp = 0x401;

class RtDoc : public CDocument
{
    DECLARE_DYNCREATE(RtDoc)

public:
    RtDoc() { ++g_docsAlive; }
    ~RtDoc() override { --g_docsAlive; }
    void On101() { g_log.push_back("doc"); }
    void On102() { g_log.push_back("doc"); }
    void On106() { g_log.push_back("doc"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RtDoc, CDocument)
BEGIN_MESSAGE_MAP(RtDoc, CDocument)
ON_COMMAND(101, &RtDoc::On101)
ON_COMMAND(102, &RtDoc::On102)
ON_COMMAND(106, &RtDoc::On106)
END_MESSAGE_MAP()

class RtView : public CView
{
    DECLARE_DYNCREATE(RtView)

public:
    void OnDraw(HDC) override {}
    void OnInitialUpdate() override
    {
        g_log.push_back("initial update");
        CView::OnInitialUpdate();
    }
    void On101() { g_log.push_back("view"); }
    BOOL On106(UINT) // declines: the routing goes on
    {
        g_log.push_back("view declines");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RtView, CView)
BEGIN_MESSAGE_MAP(RtView, CView)
ON_COMMAND(101, &RtView::On101)
ON_COMMAND_EX(106, &RtView::On106)
END_MESSAGE_MAP()

class RtFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(RtFrame)

public:
    RtFrame() { ++g_framesAlive; }
    ~RtFrame() override { --g_framesAlive; }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        CFrameWnd::PreCreateWindow(cs);
        cs.style = static_cast<LONG>(WS_POPUP | WS_VISIBLE);
        cs.x = 0;
        cs.y = 0;
        cs.cx = 240;
        cs.cy = 320;
        return TRUE;
    }
    int OnCreate(CREATESTRUCT* cs)
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        g_log.push_back(GetActiveView() ? "frame created, view active" : "frame created");
        return 0;
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == kWakeUp)
        {
            g_log.push_back("filter 0x401");
            return TRUE;
        }
        return CFrameWnd::PreTranslateMessage(msg);
    }
    void On101() { g_log.push_back("frame"); }
    void On103() { g_log.push_back("frame"); }
    void On107() { g_log.push_back("frame 107"); }
    void OnUpdate107(CCmdUI* ui) { ui->Enable(!g_disable107); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RtFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(RtFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(101, &RtFrame::On101)
ON_COMMAND(102, &RtFrame::On101)
ON_COMMAND(103, &RtFrame::On103)
ON_COMMAND(107, &RtFrame::On107)
ON_UPDATE_COMMAND_UI(107, &RtFrame::OnUpdate107)
END_MESSAGE_MAP()

class RtApp : public CWinApp
{
public:
    int idleCalls = 0;
    BOOL OnIdle(LONG count) override
    {
        ++idleCalls;
        return CWinApp::OnIdle(count);
    }
    void OnAny(UINT) { g_log.push_back("app"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RtApp, CWinApp)
ON_COMMAND_RANGE(101, 104, &RtApp::OnAny)
END_MESSAGE_MAP()

class FrameworkRouting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterClasses();
        g_log.clear();
        g_disable107 = false;
        app_.AddDocTemplate(
            new CSingleDocTemplate(0, RUNTIME_CLASS(RtDoc), RUNTIME_CLASS(RtFrame), RUNTIME_CLASS(RtView)));
        app_.OnFileNew();
        frame_ = static_cast<CFrameWnd*>(app_.m_pMainWnd);
    }
    void TearDown() override
    {
        if (app_.m_pMainWnd)
            app_.m_pMainWnd->DestroyWindow();
        Pump();
    }
    RtApp app_;
    CFrameWnd* frame_ = nullptr;
};
} // namespace

TEST(FrameworkRuntimeClass, KindsAndCreationByName)
{
    EXPECT_TRUE(RUNTIME_CLASS(RtView)->IsDerivedFrom(RUNTIME_CLASS(CView)));
    EXPECT_TRUE(RUNTIME_CLASS(RtView)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(RUNTIME_CLASS(RtView)->IsDerivedFrom(RUNTIME_CLASS(CDocument)));
    EXPECT_FALSE(RUNTIME_CLASS(CWnd)->IsDerivedFrom(RUNTIME_CLASS(CView)));
    EXPECT_STREQ(L"RtView", RUNTIME_CLASS(RtView)->m_lpszClassName);
    EXPECT_EQ(RUNTIME_CLASS(CView), RUNTIME_CLASS(RtView)->m_pBaseClass);

    CObject* made = CRuntimeClass::CreateObject(L"RtDoc");
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CDocument)));
    EXPECT_EQ(RUNTIME_CLASS(RtDoc), made->GetRuntimeClass());
    delete made;

    EXPECT_EQ(RUNTIME_CLASS(CFrameWnd), CRuntimeClass::FromName(L"CFrameWnd"));
    EXPECT_EQ(nullptr, CRuntimeClass::CreateObject(L"CDialog")) << "not creatable by name";
    EXPECT_EQ(nullptr, CRuntimeClass::CreateObject(L"NoSuchClass"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName(nullptr));
}

TEST_F(FrameworkRouting, TheTemplateMakesDocumentFrameAndViewInOrder)
{
    ASSERT_NE(nullptr, frame_);
    CView* view = frame_->GetActiveView();
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(RtView)));
    EXPECT_TRUE(frame_->GetActiveDocument()->IsKindOf(RUNTIME_CLASS(RtDoc)));
    EXPECT_EQ(frame_, view->GetParentFrame());
    EXPECT_EQ(static_cast<int>(AFX_IDW_PANE_FIRST), view->GetDlgCtrlID());
    EXPECT_EQ((std::vector<std::string>{"frame created", "initial update"}), g_log);
    EXPECT_EQ(1, g_docsAlive);
}

TEST_F(FrameworkRouting, CommandsGoToViewThenDocumentThenFrameThenApplication)
{
    struct Case
    {
        UINT id;
        std::vector<std::string> log;
        BOOL handled;
    };
    const Case cases[] = {
        {101, {"view"}, TRUE}, {102, {"doc"}, TRUE}, {103, {"frame"}, TRUE},
        {104, {"app"}, TRUE},  {105, {}, FALSE},     {106, {"view declines", "doc"}, TRUE},
    };
    for (const Case& c : cases)
    {
        g_log.clear();
        EXPECT_EQ(c.handled, frame_->OnCommand(MAKEWPARAM(c.id, 0), 0)) << c.id;
        EXPECT_EQ(c.log, g_log) << c.id;
    }
    // A command the frame's update handler disables does not run.
    g_log.clear();
    g_disable107 = true;
    SendMessageW(frame_->m_hWnd, WM_COMMAND, MAKEWPARAM(107, 1), 0);
    EXPECT_TRUE(g_log.empty());
    g_disable107 = false;
    SendMessageW(frame_->m_hWnd, WM_COMMAND, MAKEWPARAM(107, 1), 0);
    EXPECT_EQ((std::vector<std::string>{"frame 107"}), g_log);
}

TEST_F(FrameworkRouting, TheLoopRunsIdleWorkTheFrameFilterAndAcceleratorsUntilQuit)
{
    ACCEL accel{FVIRTKEY, VK_F5, 104};
    frame_->m_hAccelTable = CreateAcceleratorTableW(&accel, 1);
    frame_->GetActiveView()->SetFocus();
    // The wake-up message comes from another thread, as the helper program's does.
    IdleScript script({[&] { std::thread([h = frame_->m_hWnd] { PostMessageW(h, kWakeUp, 0, 0); }).join(); },
                       [&] { Key(VK_F5); }, [&] { PostQuitMessage(7); }},
                      nullptr);
    EXPECT_EQ(7, app_.Run());
    EXPECT_EQ(3u, script.Done());
    EXPECT_GE(app_.idleCalls, 3);
    EXPECT_EQ((std::vector<std::string>{"frame created", "initial update", "filter 0x401", "app"}), g_log);
    DestroyAcceleratorTable(frame_->m_hAccelTable);
    frame_->m_hAccelTable = nullptr;
}

TEST_F(FrameworkRouting, ClosingTheMainFrameClosesTheDocumentAndEndsTheLoop)
{
    IdleScript script({[&] { PostMessageW(frame_->m_hWnd, WM_CLOSE, 0, 0); }}, nullptr);
    EXPECT_EQ(0, app_.Run());
    EXPECT_EQ(nullptr, app_.m_pMainWnd);
    EXPECT_EQ(0, g_docsAlive);
    EXPECT_EQ(0, g_framesAlive);
}

namespace
{
// A control object on a plain test control: it takes some notifications
// back from its parent (reflection).
class ReflectingField : public CWnd
{
public:
    void OnCode1(NMHDR*, LRESULT* result)
    {
        g_log.push_back("child 1");
        *result = 11;
    }
    BOOL OnCode2(NMHDR*, LRESULT*)
    {
        g_log.push_back("child 2");
        return FALSE;
    }
    BOOL OnChange()
    {
        g_log.push_back("child change");
        return FALSE;
    }
    void OnClicked() { g_log.push_back("child click"); }
    void DrawItem(DRAWITEMSTRUCT*) { g_log.push_back("child draw"); }
    LRESULT OnPrivate(WPARAM w, LPARAM) { return static_cast<LRESULT>(w) + 1; }
    void PreSubclassWindow() override { g_log.push_back("pre-subclass"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ReflectingField, CWnd)
ON_NOTIFY_REFLECT(static_cast<UINT>(-1001), &ReflectingField::OnCode1)
ON_NOTIFY_REFLECT_EX(static_cast<UINT>(-1002), &ReflectingField::OnCode2)
ON_CONTROL_REFLECT_EX(0x300, &ReflectingField::OnChange)
ON_CONTROL_REFLECT(0, &ReflectingField::OnClicked)
ON_WM_DRAWITEM_REFLECT()
ON_MESSAGE(1543, &ReflectingField::OnPrivate)
END_MESSAGE_MAP()

class Host : public CWnd
{
public:
    bool created = false;
    int OnCreate(CREATESTRUCT* cs)
    {
        created = true;
        return CWnd::OnCreate(cs);
    }
    void OnNotify1(NMHDR*, LRESULT*) { g_log.push_back("parent 1"); }
    void OnNotify2(NMHDR*, LRESULT* result)
    {
        g_log.push_back("parent 2");
        *result = 22;
    }
    void OnNotify3(NMHDR*, LRESULT*) { g_log.push_back("parent 3"); }
    void OnChange() { g_log.push_back("parent change"); }
    void OnClicked() { g_log.push_back("parent click"); }
    LRESULT OnUser5(WPARAM, LPARAM) { return 5; }
    LRESULT OnUser6(WPARAM, LPARAM) { return 6; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Host, CWnd)
ON_WM_CREATE()
ON_NOTIFY(static_cast<UINT>(-1001), 40, &Host::OnNotify1)
ON_NOTIFY(static_cast<UINT>(-1002), 40, &Host::OnNotify2)
ON_NOTIFY(static_cast<UINT>(-1003), 40, &Host::OnNotify3)
ON_CONTROL(0x300, 40, &Host::OnChange)
ON_BN_CLICKED(40, &Host::OnClicked)
ON_MESSAGE(WM_USER + 5, &Host::OnUser5)
ON_MESSAGE(WM_USER + 6, &Host::OnUser6)
END_MESSAGE_MAP()

class DerivedHost : public Host
{
public:
    LRESULT OnUser5Again(WPARAM, LPARAM) { return 50; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DerivedHost, Host)
ON_MESSAGE(WM_USER + 5, &DerivedHost::OnUser5Again)
END_MESSAGE_MAP()
} // namespace

TEST(FrameworkMessages, ReflectionOffersNotificationsToTheControlFirst)
{
    RegisterClasses();
    g_log.clear();
    DerivedHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    EXPECT_TRUE(host.created) << "a framework window's object sees its WM_CREATE";
    HWND field = CreateWindowExW(0, kField, L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host.m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(40)), nullptr, nullptr);
    ReflectingField child;
    ASSERT_TRUE(child.SubclassDlgItem(40, &host));
    EXPECT_EQ((std::vector<std::string>{"pre-subclass"}), g_log);

    struct Case
    {
        int code;
        std::vector<std::string> log;
        LRESULT result;
    };
    const Case cases[] = {
        {-1001, {"child 1"}, 11},             // reflected, the parent does not see it
        {-1002, {"child 2", "parent 2"}, 22}, // the child declines, the parent gets it too
        {-1003, {"parent 3"}, 0},             // not reflected
        {-1004, {}, 0},                       // nobody
    };
    for (const Case& c : cases)
    {
        g_log.clear();
        NMHDR header{field, 40, static_cast<UINT>(c.code)};
        LRESULT r = SendMessageW(host.m_hWnd, WM_NOTIFY, 40, reinterpret_cast<LPARAM>(&header));
        EXPECT_EQ(c.log, g_log) << c.code;
        EXPECT_EQ(c.result, r) << c.code;
    }
    struct CommandCase
    {
        WORD code;
        std::vector<std::string> log;
    };
    const CommandCase commands[] = {{0x300, {"child change", "parent change"}}, {0, {"child click"}}};
    for (const CommandCase& c : commands)
    {
        g_log.clear();
        SendMessageW(host.m_hWnd, WM_COMMAND, MAKEWPARAM(40, c.code), reinterpret_cast<LPARAM>(field));
        EXPECT_EQ(c.log, g_log) << c.code;
    }
    g_log.clear();
    DRAWITEMSTRUCT draw{ODT_BUTTON, 40, 0, ODA_DRAWENTIRE, 0, field, nullptr, RECT{}, 0};
    EXPECT_EQ(TRUE, SendMessageW(host.m_hWnd, WM_DRAWITEM, 40, reinterpret_cast<LPARAM>(&draw)));
    EXPECT_EQ((std::vector<std::string>{"child draw"}), g_log);

    // The derived class's row wins; the base's rows still answer the rest;
    // private message numbers pass through.
    EXPECT_EQ(50, SendMessageW(host.m_hWnd, WM_USER + 5, 0, 0));
    EXPECT_EQ(6, SendMessageW(host.m_hWnd, WM_USER + 6, 0, 0));
    EXPECT_EQ(8, SendMessageW(field, 1543, 7, 0));
    // The control's own procedure still answers what the object leaves.
    SetWindowLongPtrW(field, GWLP_USERDATA, DLGC_WANTARROWS);
    EXPECT_EQ(static_cast<LRESULT>(DLGC_WANTARROWS), SendMessageW(field, WM_GETDLGCODE, 0, 0));

    EXPECT_EQ(field, child.UnsubclassWindow());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(field));
    EXPECT_EQ(0, SendMessageW(field, 1543, 7, 0)) << "after unsubclassing the object is out of the way";
    EXPECT_EQ(field, CWnd::FromHandle(field)->m_hWnd) << "a temporary object stands in";
    CWnd::DeleteTempMap();
    host.DestroyWindow();
    EXPECT_EQ(nullptr, host.m_hWnd);
}
