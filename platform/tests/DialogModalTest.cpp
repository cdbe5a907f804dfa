// Modal and modeless framework dialogs: the owner disabled while a modal
// dialog runs, nested modal loops, the continue-modal state, ending from
// OnInitDialog, WM_QUIT inside a modal loop, modeless keys through the
// window filters, and the property page's answers to its sheet.
#include "FrameworkTestSupport.h"

#include <map>
#include <platform/framework/DataExchange.h>
#include <platform/framework/Dialog.h>
#include <platform/framework/PropertyPage.h>

using namespace fwtest;

namespace
{
std::map<unsigned, DialogTemplate>& Templates()
{
    static std::map<unsigned, DialogTemplate> t;
    return t;
}
const DialogTemplate* FindTestTemplate(unsigned id)
{
    auto it = Templates().find(id);
    return it == Templates().end() ? nullptr : &it->second;
}

constexpr unsigned kPlain = 501;  // a field, OK (default) and Cancel
constexpr unsigned kBroken = 502; // a control of a class that does not exist
constexpr unsigned kPage = 503;   // a child page with two fields
constexpr unsigned kHidden = 504; // as kPlain without WS_VISIBLE

class TestDialog : public CDialog
{
public:
    explicit TestDialog(unsigned id, CWnd* parent = nullptr) : CDialog(id, parent) {}
    std::function<void()> onInit;
    int value = 0;
    bool exchange = false;
    bool shownAtInit = true;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        shownAtInit = IsWindowVisible();
        if (onInit)
            onInit();
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (exchange)
            DDX_Text(pDX, 10, value);
    }
};

class DialogModal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterClasses();
        previous_ = SetDialogTemplateFinder(&FindTestTemplate);
        Templates()[kPlain] = Popup({Field(10), Push(IDOK, true), Push(IDCANCEL)});
        Templates()[kHidden] = Popup({Field(10), Push(IDOK, true), Push(IDCANCEL)}, false);
        Templates()[kBroken] = Popup({Field(10), Item(L"NoSuchClass", 11, 0)});
        DialogTemplate page;
        page.style = WS_CHILD | WS_VISIBLE;
        page.cx = 80;
        page.cy = 40;
        page.items = {Field(10), Field(11)};
        Templates()[kPage] = page;
        ASSERT_TRUE(
            owner_.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
    }
    void TearDown() override
    {
        owner_.DestroyWindow();
        SetDialogTemplateFinder(previous_);
        Pump();
    }
    CWnd owner_;
    DialogTemplateFinder previous_ = nullptr;
};
} // namespace

TEST_F(DialogModal, DoModalDisablesTheOwnerUntilTheDialogEnds)
{
    TestDialog dlg(kHidden, &owner_);
    bool ownerEnabled = true, visible = false, continuing = false;
    IdleScript script({[&]
                       {
                           ownerEnabled = owner_.IsWindowEnabled();
                           visible = dlg.IsWindowVisible(); // shown when the loop first went idle
                           continuing = dlg.ContinueModal();
                       },
                       [&] { Key(VK_RETURN); }},
                      [&] { dlg.EndDialog(IDABORT); });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(visible);
    EXPECT_FALSE(dlg.shownAtInit);
    EXPECT_TRUE(continuing);
    EXPECT_FALSE(dlg.ContinueModal());
    EXPECT_TRUE(owner_.IsWindowEnabled());
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST_F(DialogModal, NestedLoopsEndInsideOut)
{
    TestDialog outer(kPlain, &owner_);
    TestDialog inner(kPlain, &outer);
    std::vector<std::string> events;
    IdleScript script({[&]
                       {
                           events.push_back("inner=" + std::to_string(inner.DoModal()));
                           events.push_back(outer.ContinueModal() ? "outer continues" : "outer ending");
                       },
                       [&]
                       {
                           events.push_back(outer.IsWindowEnabled() ? "outer enabled" : "outer disabled");
                           events.push_back(owner_.IsWindowEnabled() ? "owner enabled" : "owner disabled");
                           outer.EndDialog(5); // the outer loop is below the inner one and ends later
                       },
                       [&]
                       {
                           events.push_back(inner.ContinueModal() ? "inner continues" : "inner ending");
                           Key(VK_ESCAPE);
                       }},
                      [&]
                      {
                          inner.EndDialog(IDABORT);
                          outer.EndDialog(IDABORT);
                      });
    EXPECT_EQ(5, outer.DoModal());
    EXPECT_EQ((std::vector<std::string>{"outer disabled", "owner disabled", "inner continues", "inner=2",
                                        "outer ending"}),
              events);
    EXPECT_TRUE(owner_.IsWindowEnabled());
}

TEST_F(DialogModal, EndingInOnInitDialogSkipsTheLoop)
{
    TestDialog dlg(kPlain, &owner_);
    dlg.onInit = [&] { dlg.EndDialog(42); };
    IdleScript script({}, [&] { ADD_FAILURE() << "no loop should run"; });
    EXPECT_EQ(42, dlg.DoModal());
    EXPECT_TRUE(owner_.IsWindowEnabled());
}

TEST_F(DialogModal, DialogsThatCannotBeMadeReturnMinusOneAndLeaveTheOwnerEnabled)
{
    for (unsigned id : {kBroken, 9999u})
    {
        TestDialog dlg(id, &owner_);
        EXPECT_EQ(-1, dlg.DoModal()) << id;
        EXPECT_TRUE(owner_.IsWindowEnabled()) << id;
    }
    CDialog noTemplate;
    EXPECT_EQ(-1, noTemplate.DoModal());
    // A template made at run time serves as well.
    DialogTemplate runtime = Popup({Push(IDOK, true)});
    CDialog built;
    ASSERT_TRUE(built.InitModalIndirect(&runtime, &owner_));
    IdleScript script({[&] { Key(VK_RETURN); }}, [&] { built.EndDialog(IDABORT); });
    EXPECT_EQ(IDOK, built.DoModal());
}

TEST_F(DialogModal, AValueThatDoesNotConvertKeepsTheDialogOpen)
{
    TestDialog dlg(kPlain, &owner_);
    dlg.exchange = true;
    dlg.value = 3;
    std::wstring shown;
    bool stillOpen = false;
    int focusId = 0;
    IdleScript script({[&]
                       {
                           dlg.GetDlgItemText(10, shown);
                           dlg.SetDlgItemText(10, L"12x");
                           dlg.SendMessage(WM_COMMAND, IDOK, 0);
                       },
                       [&]
                       {
                           stillOpen = dlg.ContinueModal();
                           focusId = ::GetDlgCtrlID(::GetFocus());
                           dlg.SetDlgItemText(10, L" 12 ");
                           dlg.SendMessage(WM_COMMAND, IDOK, 0);
                       }},
                      [&] { dlg.EndDialog(IDABORT); });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(L"3", shown);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(10, focusId);
    EXPECT_EQ(12, dlg.value);
}

TEST_F(DialogModal, QuitEndsTheModalLoopAndReachesTheOuterLoop)
{
    TestDialog dlg(kPlain, &owner_);
    IdleScript script({[&] { PostQuitMessage(3); }}, [&] { dlg.EndDialog(IDABORT); });
    EXPECT_EQ(-1, dlg.DoModal());
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(3u, msg.wParam);
    EXPECT_TRUE(owner_.IsWindowEnabled());
}

TEST_F(DialogModal, ModelessDialogsGetTheirKeysThroughTheWindowFilters)
{
    TestDialog dlg(kPlain, &owner_);
    ASSERT_TRUE(dlg.Create(kPlain, &owner_));
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_TRUE(owner_.IsWindowEnabled());
    EXPECT_EQ(10, ::GetDlgCtrlID(::GetFocus()));
    Key(VK_TAB);
    Pump();
    EXPECT_EQ(IDOK, ::GetDlgCtrlID(::GetFocus()));
    Key(VK_ESCAPE);
    Pump();
    EXPECT_FALSE(dlg.IsWindowVisible()) << "EndDialog hides a modeless dialog";
    EXPECT_TRUE(dlg.DestroyWindow());
}

namespace
{
class TestPage : public CPropertyPage
{
public:
    TestPage() : CPropertyPage(kPage) {}
    int value = 4;
    int exchanges = 0;
    void DoDataExchange(CDataExchange* pDX) override
    {
        ++exchanges;
        DDX_Text(pDX, 10, value);
    }
};
} // namespace

TEST_F(DialogModal, PropertyPagesAnswerTheirSheet)
{
    CDialog sheet;
    DialogTemplate sheetTemplate = Popup({Field(1)});
    ASSERT_TRUE(sheet.CreateIndirect(&sheetTemplate, &owner_));
    TestPage page;
    ASSERT_TRUE(page.Create(kPage, &sheet));
    EXPECT_TRUE(page.GetExStyle() & WS_EX_CONTROLPARENT) << "a page joins its sheet's tab order";
    EXPECT_EQ(1, page.exchanges) << "shown once by OnInitDialog";

    auto notify = [&](UINT code)
    {
        NMHDR header{sheet.m_hWnd, 0, code};
        LRESULT r = -99;
        page.OnNotify(0, reinterpret_cast<LPARAM>(&header), &r);
        return r;
    };
    EXPECT_EQ(0, notify(PSN_SETACTIVE));
    EXPECT_EQ(1, page.exchanges) << "the first activation shows nothing again";
    page.value = 9;
    EXPECT_EQ(0, notify(PSN_SETACTIVE));
    std::wstring text;
    page.GetDlgItemText(10, text);
    EXPECT_EQ(L"9", text);
    page.SetDlgItemText(10, L"x");
    EXPECT_EQ(TRUE, notify(PSN_KILLACTIVE)) << "a wrong value keeps the page";
    page.SetDlgItemText(10, L"17");
    EXPECT_EQ(FALSE, notify(PSN_KILLACTIVE));
    EXPECT_EQ(17, page.value);
    EXPECT_EQ(PSNRET_NOERROR, notify(PSN_APPLY));
    EXPECT_EQ(FALSE, notify(PSN_QUERYCANCEL));
    NMHDR foreign{owner_.m_hWnd, 0, PSN_SETACTIVE};
    LRESULT r = -99;
    EXPECT_FALSE(page.OnNotify(0, reinterpret_cast<LPARAM>(&foreign), &r)) << "only the sheet is answered";
    page.DestroyWindow();
    sheet.DestroyWindow();
}

namespace
{
INT_PTR EndOnCommandProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND)
    {
        EndDialog(dialog, LOWORD(wParam) + 100);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}
} // namespace

TEST_F(DialogModal, DialogBoxesNestAndGiveBackTheirOwners)
{
    // The dialog manager's own modal loop: an inner box opened from the
    // outer one's idle turn, each ended by a key on its own buttons.
    DialogTemplate t = Popup({Push(IDOK, true), Push(IDCANCEL)});
    std::vector<std::string> events;
    HWND outer = nullptr;
    IdleScript script({[&]
                       {
                           outer = GetActiveWindow();
                           events.push_back(owner_.IsWindowEnabled() ? "owner enabled" : "owner disabled");
                           INT_PTR inner = DialogBoxIndirectParamW(nullptr, &t, outer, &EndOnCommandProc, 0);
                           events.push_back("inner=" + std::to_string(inner));
                           events.push_back(IsWindowEnabled(outer) ? "outer enabled" : "outer disabled");
                       },
                       [&]
                       {
                           events.push_back(IsWindowEnabled(outer) ? "outer enabled" : "outer disabled");
                           Key(VK_ESCAPE);
                       },
                       [&] { Key(VK_RETURN); }},
                      [&] { PostQuitMessage(98); });
    INT_PTR result = DialogBoxIndirectParamW(nullptr, &t, owner_.m_hWnd, &EndOnCommandProc, 0);
    EXPECT_EQ(100 + IDOK, result);
    EXPECT_EQ((std::vector<std::string>{"owner disabled", "outer disabled", "inner=102", "outer enabled"}),
              events);
    EXPECT_TRUE(owner_.IsWindowEnabled());
    EXPECT_FALSE(IsWindow(outer));
}
