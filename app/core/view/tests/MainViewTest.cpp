// The main view: its menu of five tabs and ten buttons, the command table,
// the keys and numbered actions, the redraw entry, the error report, the
// saved display values and leaving the program.
#include "ViewTestSupport.h"

#include <basekit/Errors.h>
#include <basekit/StringList.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/job/Job.h>
#include <devcore/CommandType.h>
#include <devcore/GPSAntennaHeight.h>
#include <platform/Folders.h>
#include <platform/controls/TabControl.h>
#include <shell/InstrumentMessages.h>
#include <ui/controls/CEGenericBitmapButton.h>
#include <ui/core/DialogDataFile.h>
#include <view/MenuTabCtrl.h>

namespace
{
std::wstring TabText(MenuTabCtrl* menu, int tab)
{
    wchar_t text[64] = L"";
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    menu->GetItem(tab, &item);
    return text;
}

RECT RectInView(CZyvantView* view, CWnd* child)
{
    RECT rc{};
    child->GetWindowRect(&rc);
    view->ScreenToClient(&rc);
    return rc;
}

bool Contains(const std::wstring& text, const wchar_t* part)
{
    return text.find(part) != std::wstring::npos;
}
} // namespace

using MainView = RunningProgram;

TEST_F(MainView, MenuHasFiveTabsAndTenButtonsInTwoColumns)
{
    MenuTabCtrl* menu = view_->GetMenuControl();
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(5, menu->GetItemCount());
    const wchar_t* tabs[] = {L"Job", L"Equip", L"Survey", L"COGO", L"Road"};
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_EQ(tabs[tab], TabText(menu, tab));

    // Column-major: buttons 0 to 4 on the left, 5 to 9 on the right.
    for (int b = 0; b < 10; ++b)
    {
        CEGenericBitmapButton* button = view_->GetMenuButton(b);
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(61500 + b, GetDlgCtrlID(button->m_hWnd));
    }
    const RECT first = RectInView(view_, view_->GetMenuButton(0));
    const RECT top_right = RectInView(view_, view_->GetMenuButton(5));
    const RECT second = RectInView(view_, view_->GetMenuButton(1));
    EXPECT_EQ(first.top, top_right.top);
    EXPECT_GT(top_right.left, first.right);
    EXPECT_EQ(first.left, second.left);
    EXPECT_EQ(first.bottom + 2, second.top); // the gap of two units at 96 dpi
    // The buttons lie below the tabs and above the bottom strip.
    RECT tab{};
    menu->GetItemRect(0, &tab);
    EXPECT_GE(first.top, tab.bottom);
    EXPECT_LE(RectInView(view_, view_->GetMenuButton(4)).bottom, view_->MenuRect().bottom);

    // Tab 0 with its commands; the first item is selected.
    const int job[10] = {32774, 32782, 32842, 32857, 32789, 32786, 32891, 32787, 57664, 57665};
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ(job[b], menu->CommandAt(b)) << b;
    EXPECT_EQ(0, menu->CurrentTab());
    EXPECT_EQ(0, menu->SelectedItem());

    // With the simulated receiver the survey tab stores by interval on
    // button 5 and leaves buttons 7 to 9 empty and hidden.
    menu->SelectTab(2);
    EXPECT_EQ(32792, menu->CommandAt(5));
    EXPECT_EQ(32923, menu->CommandAt(6));
    for (int b : {7, 8, 9})
    {
        EXPECT_EQ(0, menu->CommandAt(b)) << b;
        EXPECT_FALSE(IsWindowVisible(view_->GetMenuButton(b)->m_hWnd)) << b;
    }
    EXPECT_TRUE(IsWindowVisible(view_->GetMenuButton(6)->m_hWnd));
}

TEST_F(MainView, CommandTableAnswersForItsIdsOnly)
{
    // An id outside the table is not handled and shows nothing.
    EXPECT_FALSE(Answering({}, [&] { return view_->OnCommandMainMenuHelper(32772); }));
    EXPECT_TRUE(BoxAnswers::Instance().Texts().empty());

    // A feature not in this build says so by name and counts as handled.
    EXPECT_TRUE(Answering({VK_RETURN}, [&] { return view_->OnCommandMainMenuHelper(32779); }));
    ASSERT_EQ(1u, BoxAnswers::Instance().Texts().size());
    EXPECT_TRUE(Contains(BoxAnswers::Instance().Texts()[0], L"Offset Stakeout"));
    EXPECT_TRUE(Contains(BoxAnswers::Instance().Texts()[0], L"not in this build"));
    EXPECT_EQ(0, BoxAnswers::Instance().Unexpected());

    // Every command the menu can show is handled, its variants included;
    // each not in this build says so once.
    std::vector<UINT> commands = {32949, 32953, 32955, 32887, 32960, 32961,
                                  32948, 32954, 32956, 32926, 32801, 33167};
    for (int tab = 0; tab < 5; ++tab)
    {
        view_->GetMenuControl()->SelectTab(tab);
        for (int b = 0; b < 10; ++b)
        {
            const int command = view_->GetMenuControl()->CommandAt(b);
            // Store points starts its routine; the store tests cover it.
            if (command != 0 && command != 57664 && command != 57665 && command != 32776)
                commands.push_back(static_cast<UINT>(command));
        }
    }
    for (UINT command : commands)
    {
        EXPECT_TRUE(Answering({VK_RETURN}, [&] { return view_->OnCommandMainMenuHelper(command); }))
            << command;
        EXPECT_EQ(1u, BoxAnswers::Instance().Texts().size()) << command;
        EXPECT_EQ(0, BoxAnswers::Instance().Unexpected()) << command;
    }
    EXPECT_EQ(0, view_->m_routine);

    // A pressed button runs the selected item: the register holds its id.
    view_->GetMenuControl()->SelectTab(0);
    view_->GetMenuControl()->SelectItem(7);
    Answering({VK_RETURN},
              [&]
              {
                  view_->OnMenuCommandRange(61500);
                  return 0;
              });
    EXPECT_EQ(32787, frame_->PendingCommand());
    EXPECT_EQ(1u, BoxAnswers::Instance().Texts().size());
}

TEST_F(MainView, KeysMoveThroughTabsAndItemsAndLettersAreCharacters)
{
    MenuTabCtrl* menu = view_->GetMenuControl();
    auto key = [&](UINT message, WPARAM code)
    {
        MSG msg{view_->m_hWnd, message, code, 0, 0, {0, 0}};
        return view_->PreTranslateMessage(&msg);
    };
    // Tab moves to the next tab and wraps from 4 to 0; it is passed on.
    EXPECT_FALSE(key(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(1, menu->CurrentTab());
    menu->SelectTab(4);
    key(WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(0, menu->CurrentTab());

    // Arrows skip the empty places and wrap.
    menu->SelectTab(2);
    menu->SelectItem(6);
    EXPECT_FALSE(key(WM_KEYDOWN, VK_RIGHT));
    EXPECT_EQ(0, menu->SelectedItem());
    key(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(6, menu->SelectedItem());

    BoxAnswers::Instance().Start({});
    // Function keys are swallowed without effect.
    EXPECT_TRUE(key(WM_KEYDOWN, VK_F5));
    // The key codes that lower-case letters share with the keypad do not
    // run the letters' actions: minus and plus are passed on.
    EXPECT_FALSE(key(WM_KEYDOWN, VK_SUBTRACT));
    EXPECT_FALSE(key(WM_KEYDOWN, VK_ADD));
    EXPECT_FALSE(key(WM_KEYDOWN, 'K'));
    EXPECT_TRUE(BoxAnswers::Instance().Texts().empty());

    // The letter typed runs its action: K picks on the map (not in this
    // build), in either case.
    BoxAnswers::Instance().Start({VK_RETURN, VK_RETURN});
    EXPECT_TRUE(key(WM_CHAR, 'k'));
    EXPECT_TRUE(key(WM_CHAR, 'K'));
    EXPECT_EQ(2u, BoxAnswers::Instance().Texts().size());
    EXPECT_EQ(0, BoxAnswers::Instance().Unexpected());

    // While a routine owns the screen nothing is taken.
    view_->m_routine = 3;
    EXPECT_FALSE(key(WM_CHAR, 'k'));
    EXPECT_FALSE(key(WM_KEYDOWN, VK_F5));
    EXPECT_FALSE(key(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(2, menu->CurrentTab());
    view_->m_routine = 0;

    // A digit runs the item whose key label it is.
    menu->SelectTab(0);
    BoxAnswers::Instance().Start({VK_RETURN});
    EXPECT_TRUE(key(WM_KEYDOWN, '8'));
    EXPECT_EQ(7, menu->SelectedItem());
    EXPECT_EQ(32787, frame_->PendingCommand());
    EXPECT_EQ(1u, BoxAnswers::Instance().Texts().size());
}

TEST_F(MainView, ActionsAndRedrawFollowTheRoutine)
{
    // Action 12 only redraws; action 2 returns to the menu.
    BoxAnswers::Instance().Start({});
    EXPECT_NE(0, CZyvantView::DoAction(12, 0));
    view_->m_routine = 7;
    CZyvantView::DoAction(2, 0);
    EXPECT_EQ(0, view_->m_routine);
    EXPECT_TRUE(BoxAnswers::Instance().Texts().empty());

    // Without a view an action returns its number.
    SetFirstView(nullptr);
    EXPECT_EQ(9, CZyvantView::DoAction(9, 0));
    SetFirstView(view_);

    // A routine hides the menu; both flags leave the map routine.
    view_->DrawNow(false, true);
    EXPECT_EQ(12, view_->m_routine);
    EXPECT_FALSE(IsWindowVisible(view_->GetMenuControl()->m_hWnd));
    EXPECT_FALSE(IsWindowVisible(view_->GetMenuButton(0)->m_hWnd));
    view_->DrawNow(true, true);
    EXPECT_EQ(12, view_->m_routine);
    view_->DrawNow(true, false);
    EXPECT_EQ(0, view_->m_routine);
    EXPECT_TRUE(IsWindowVisible(view_->GetMenuControl()->m_hWnd));
    EXPECT_TRUE(IsWindowVisible(view_->GetMenuButton(0)->m_hWnd));
}

TEST_F(MainView, ErrorsAreShownInOneBoxWithTheListOnRequest)
{
    StringList one;
    one.push_back(String(L"The port is in use."));
    Answering({VK_RETURN}, [&] { return CZyvantView::ReportErrors(L"The port is in use.", one); });
    ASSERT_EQ(1u, BoxAnswers::Instance().Texts().size());
    EXPECT_FALSE(Contains(BoxAnswers::Instance().Texts()[0], L"Show all"));

    StringList two = one;
    two.push_back(String(L"The instrument did not answer."));
    // Yes shows the whole list in a second box.
    Answering({VK_RETURN, VK_RETURN}, [&] { return CZyvantView::ReportErrors(L"Two things failed.", two); });
    ASSERT_EQ(2u, BoxAnswers::Instance().Texts().size());
    EXPECT_TRUE(Contains(BoxAnswers::Instance().Texts()[0], L"Show all"));
    EXPECT_TRUE(Contains(BoxAnswers::Instance().Texts()[1], L"The instrument did not answer."));
    // No shows nothing more.
    Answering({VK_ESCAPE}, [&] { return CZyvantView::ReportErrors(L"Two things failed.", two); });
    EXPECT_EQ(1u, BoxAnswers::Instance().Texts().size());
    EXPECT_EQ(0, BoxAnswers::Instance().Unexpected());
}

TEST_F(MainView, ExitRefusedChangesNothingAndExitAcceptedFreesTheView)
{
    ASSERT_NE(nullptr, view_->m_job);
    Answering({VK_ESCAPE},
              [&]
              {
                  view_->OnAppExit();
                  return 0;
              });
    EXPECT_EQ(1u, BoxAnswers::Instance().Texts().size());
    EXPECT_FALSE(CZyvantView::IsClosing());
    EXPECT_NE(nullptr, view_->m_job);
    EXPECT_NE(nullptr, view_->m_data);
    EXPECT_NE(nullptr, view_->GetMenuControl());

    // Exit mode '1': no question, everything the view owns is freed and the
    // main window closes.
    BoxAnswers::Instance().Start({});
    view_->m_exit_mode = '1';
    view_->OnAppExit();
    EXPECT_TRUE(BoxAnswers::Instance().Texts().empty());
    EXPECT_TRUE(CZyvantView::IsClosing());
    EXPECT_EQ(nullptr, view_->m_job);
    EXPECT_EQ(nullptr, view_->m_data);
    EXPECT_EQ(nullptr, view_->GetMenuControl());
    EXPECT_EQ(nullptr, view_->GetMenuButton(0));
    app_.Run();
    EXPECT_EQ(nullptr, FindWindowW(kZyvantWindowClass, nullptr));
    frame_ = nullptr;
}

using SavedValues = ViewHome;

TEST_F(SavedValues, BarScaleIsTakenOnlyWithinItsRange)
{
    struct Case
    {
        double saved;
        double scale;
    };
    ASSERT_TRUE(Folders::EnsureFolders());
    const Case cases[] = {{0.5, 100.0}, {51.0, 100.0}, {25.0, 50.0}, {50.0, 100.0}, {1.0, 2.0}};
    for (const Case& c : cases)
    {
        {
            DialogDataFile file(GetDialogDataFolder().c_str(), 26, 12021, 1, false);
            const int32_t ints[3] = {7, 1, -2};
            file.Write(ints, 4, 3);
            file.Write(&c.saved, 8, 1);
            ASSERT_TRUE(file.Close());
        }
        CZyvantView view;
        EXPECT_DOUBLE_EQ(c.scale, view.m_bar_scale) << c.saved;
        EXPECT_EQ(1, view.m_starting);
        EXPECT_EQ('0', view.m_exit_mode);
        EXPECT_EQ(255, view.m_point_id_limit);
    }
    DeviceManager::Release();
}

using JobFileName = ViewHome;

TEST_F(JobFileName, TheCrdbExtensionFollowsTheCurrentFileWhateverItsCase)
{
    ASSERT_TRUE(Folders::EnsureFolders());
    Job job(SettingsJobKind);
    char name[260] = "";
    job.SetCoordinateFilePath("/data/ROAD.CRDB");
    ASSERT_TRUE(CZyvantView::GetJobCrdFileName(&job, "North", name, 260));
    EXPECT_STREQ("North.crdb", name);
    job.SetCoordinateFilePath("/data/road.crd");
    ASSERT_TRUE(CZyvantView::GetJobCrdFileName(&job, "North", name, 260));
    EXPECT_STREQ("North.crd", name);
    EXPECT_FALSE(CZyvantView::GetJobCrdFileName(&job, "North", name, 8));
    EXPECT_STREQ("", name);
}

using ViewUtilities = ViewHome;

TEST_F(ViewUtilities, SmallOperationsForOtherScreens)
{
    ASSERT_TRUE(Folders::EnsureFolders());
    {
        CZyvantView view;
        ASSERT_NE(nullptr, view.m_job);
        struct UnitCase
        {
            int metric;
            int unit;
            const wchar_t* mark;
        };
        for (const UnitCase& c : {UnitCase{1, 0, L"m"}, UnitCase{0, 0, L"'"}, UnitCase{0, 2, L""}})
        {
            view.m_job->is_metric = c.metric;
            view.m_job->DistanceUnit = c.unit;
            String text(L"12.5");
            view.AppendDistanceUnitMark(text);
            EXPECT_EQ(std::wstring(L"12.5") + c.mark, std::wstring(text.c_str())) << c.metric << c.unit;
        }

        ASSERT_EQ(1, view.EnsureSinCosTables());
        EXPECT_NEAR(0.0, view.CosTable()[90], 1e-12);
        EXPECT_NEAR(1.0, view.SinTable()[90], 1e-12);
        EXPECT_NEAR(-1.0, view.CosTable()[180], 1e-12);
        const double* first = view.CosTable();
        EXPECT_EQ(1, view.EnsureSinCosTables());
        EXPECT_EQ(first, view.CosTable()); // made once
    }
    DeviceManager::Release();

    // Keys are appended after a comma, and only when they fit.
    char keys[64] = "";
    int option = 5;
    CZyvantView::GetJobFileFilterKeys(keys, 64, nullptr, &option);
    EXPECT_STREQ("IDS_STRING5294;IDS_STRING14907", keys);
    EXPECT_EQ(0, option);
    CZyvantView::GetJobFileTypeKeys(keys, 64);
    EXPECT_STREQ("IDS_STRING5294;IDS_STRING14907,IDS_STRING14906", keys);
    char small[16] = "A";
    CZyvantView::GetJobFileTypeKeys(small, 16);
    EXPECT_STREQ("A", small);

    ViewPosition unset;
    EXPECT_TRUE(IsPositionUnset(unset));
    ViewPosition half{1.0, -98765432.1, 0.0};
    EXPECT_FALSE(IsPositionUnset(half));
    EXPECT_TRUE(IsPositionDifferent(half, 1.0, 2.0));
    EXPECT_FALSE(IsPositionDifferent(half, 1.0, -98765432.1));
}

TEST(BluetoothWakeup, DelayFollowsThePortKindAndTheInstrument)
{
    InstrumentSelection& selection = InstrumentSelection::Current();
    const InstrumentSelection saved = selection;
    selection.mode = InstrumentSelection::MODE_ROVER;
    selection.rover.make = 0;
    selection.rover.model = 0;
    const std::pair<int, int> cases[] = {{1, 0}, {6, 3000}, {12, 10000}, {4, 6000}, {16, 6000}};
    for (const auto& [kind, delay] : cases)
        EXPECT_EQ(delay, CZyvantView::GetBluetoothWakeupMs(kind)) << kind;
    selection.rover.make = 'T';
    EXPECT_EQ(20000, CZyvantView::GetBluetoothWakeupMs(6));
    EXPECT_EQ(0, CZyvantView::GetBluetoothWakeupMs(1));
    selection = saved;
}

TEST_F(MainView, ExitKeptForTheReceiversLogStopsNothing)
{
    GPSDriverController* gps = DeviceManager::Instance().GetGPSController();
    ASSERT_NE(nullptr, gps);
    ASSERT_TRUE(gps->AcceptsCommand(CMD_GET_LOG_STATUS));
    const std::string log = home_ + "/session.log";
    GPSAntennaHeight antenna;
    ASSERT_EQ(0, gps->ProcessCommand(CMD_OPEN_LOG_FILE, log.c_str(), &antenna, false,
                                     static_cast<StatusReport*>(nullptr)));

    // Yes to leaving, No to leaving while the receiver logs: nothing stops.
    Answering({VK_RETURN, VK_ESCAPE},
              [&]
              {
                  view_->OnAppExit();
                  return 0;
              });
    ASSERT_EQ(2u, BoxAnswers::Instance().Texts().size());
    EXPECT_TRUE(Contains(BoxAnswers::Instance().Texts()[1], L"logging raw data"));
    EXPECT_FALSE(CZyvantView::IsClosing());
    EXPECT_NE(nullptr, view_->m_job);
    EXPECT_NE(nullptr, view_->m_data);
    EXPECT_NE(nullptr, view_->GetMenuControl());
    EXPECT_TRUE(IsWindowEnabled(view_->m_hWnd));
    EXPECT_TRUE(GetStreamCommunicator(gps)->IsStreaming(MSG_TYPE_POSITION));
    gps->ProcessCommand(CMD_CLOSE_LOG_FILE, static_cast<StatusReport*>(nullptr));
}
