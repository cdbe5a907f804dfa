#pragma once
// The base of nearly every screen of the program. On top of the core dialog
// it ties a screen to the rest of the program: it registers the screen on
// the window stack (so instrument, correction and cloud threads post to
// it), handles the instrument messages they post, runs the common
// initialisation sequence and keeps the screen's control objects by id.
//
// Instrument readings arrive at up to 25 per second. While the user types
// or taps, a reading is skipped and one queued duplicate of its message is
// removed, so readings never pile up behind the user's input.
#include <functional>
#include <map>
#include <memory>
#include <ui/controls/CCEPopUpMenu.h>
#include <ui/core/QXCoreSimpleDialog.h>
#include <ui/framework/ControlBindings.h>
#include <vector>

class CaptionIndicator;
class CSimpleDialog : public QXCoreSimpleDialog
{
    DECLARE_DYNAMIC(CSimpleDialog)

public:
    CSimpleDialog(UINT templateId, CWnd* parent = nullptr);
    CSimpleDialog();
    ~CSimpleDialog() override;

    // ---- Initialisation sequence ----
    // Records caption style, option and bar flags on the first call only,
    // runs OnInitDialog's common steps, sets the caption and marks it ready
    // (instrument messages are handled from then on).
    BOOL InitDialogWithTitle(UINT captionId, int captionStyle = 0, int captionOption = 0, int barFlags = 0);
    BOOL InitDialogWithTitleText(const CString& caption, int captionStyle = 0, int captionOption = 0,
                                 int barFlags = 0);
    void FinishInitDialog();
    BOOL OnInitDialog() override;

    UINT GetTemplateId() const { return m_nIDTemplate; }

    // The last step of a screen's initialisation: in the high-density mode a
    // tall top-level screen is stretched to the area below the top bar, and
    // a screen that nearly covers that area switches to its full-screen
    // layout (one screen at a time holds it).
    void FitToScreen();
    void SwitchToFullScreenLayout();
    // The screen lays its controls out again for the full-screen rectangle.
    virtual void OnFullScreenLayout() {}
    static CSimpleDialog* GetFullScreenLayoutHolder();
    BOOL m_bSkipFitOnce = FALSE;
    BOOL m_bFullScreenLayout = FALSE;
    HWND GetRegisteredWindow() const { return m_hRegisteredWindow; }

    // ---- Control objects by id ----
    // Inserts (id, object) unless either is null; an id already present
    // keeps its object, which is returned. The objects are attached to the
    // screen's controls during initialisation.
    CWnd* AddControlObject(UINT id, CWnd* object) { return InsertControlObject(3, id, object); }
    CWnd* AddControlObject2(UINT id, CWnd* object) { return InsertControlObject(0, id, object); }
    CWnd* AddControlObject3(UINT id, CWnd* object) { return InsertControlObject(8, id, object); }
    CWnd* AddControlObject4(UINT id, CWnd* object) { return InsertControlObject(1, id, object); }
    CWnd* AddControlObject5(UINT id, CWnd* object) { return InsertControlObject(2, id, object); }
    CWnd* AddControlObject6(UINT id, CWnd* object) { return InsertControlObject(5, id, object); }
    CWnd* AddControlObject7(UINT id, CWnd* object) { return InsertControlObject(6, id, object); }
    CWnd* AddControlObject8(UINT id, CWnd* object) { return InsertControlObject(4, id, object); }

    // ---- Hooks of screens ----
    virtual void OnScreenDestroy() {}
    // Non-zero answers a control or instrument message before the screen's
    // own handling.
    virtual LRESULT PreviewMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        (void)message, (void)wParam, (void)lParam;
        return 0;
    }
    // The screen work of the instrument messages; a screen with an
    // instrument bar refreshes its status button here.
    virtual void RefreshInstrumentStatus(UINT message) { (void)message; }
    // TRUE while a bar-button command of this screen runs.
    virtual BOOL IsBarCommandRunning() const { return m_bBarCommandRunning; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A control object registered for the notifying control answers first.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Enters (id, object) into the notification map; without add removes id.
    void AddNotifyObject(BOOL add, UINT id, CWnd* object);

    // ---- Mouse and colour hooks of screens ----
    // m_nHookOptions: bit 0 asks OnCtlColorHook, bit 1 OnLButtonUpHook, bit 3
    // OnLButtonDblClkHook. m_nHookTiming: mouse-up 0x2 before the default
    // handling, 0x4 after it, 0x8 both; double-click 0x80, 0x100, 0x200.
    int m_nHookOptions = 0;
    int m_nHookTiming = 0;
    // TRUE with *brush set colours the control with that brush.
    virtual BOOL OnCtlColorHook(HDC dc, CWnd* window, UINT type, HBRUSH* brush)
    {
        (void)dc, (void)window, (void)type, (void)brush;
        return FALSE;
    }
    virtual void OnLButtonUpHook(UINT flags, int x, int y, BOOL before)
    {
        (void)flags, (void)x, (void)y, (void)before;
    }
    virtual void OnLButtonDblClkHook(UINT flags, int x, int y, BOOL before)
    {
        (void)flags, (void)x, (void)y, (void)before;
    }
    void OnLButtonUp(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    HBRUSH OnCtlColor(HDC dc, CWnd* window, UINT type);

    // ---- Hooks the screens and the property sheet override ----
    // Property sheets move to the next (1) or previous (255) page.
    virtual int NavigatePages(int direction)
    {
        (void)direction;
        return 0;
    }
    virtual int GetListItemText(int item, int column, wchar_t* buffer, int size)
    {
        (void)item, (void)column, (void)buffer, (void)size;
        return 0;
    }
    virtual void OnCommand33146() {}
    virtual void OnPaintScreen() { QXCoreSimpleDialog::OnPaint(); }
    void OnPaint() { OnPaintScreen(); }
    // The field menu commands 61600 to 61630.
    virtual void OnFieldMenuCommand(UINT id) { (void)id; }

    // A fitted label of the screen was pressed (down 1, cookie -1) or its
    // pressed look dropped (down 0 with what the press gave); -1 by default.
    virtual int OnStaticPressed(UINT id, int down, int cookie)
    {
        (void)id, (void)down, (void)cookie;
        return -1;
    }
    // A bar button of the screen was pressed (phase 1), released (0) or
    // repeats while held (2).
    virtual void OnBarButtonEvent(int commandId, int phase) { (void)commandId, (void)phase; }
    // A fitted label of the screen was released after a press.
    virtual void OnStaticClicked(UINT id) { (void)id; }
    // A value field of the screen was given a value from outside (a choice,
    // a pick, a station resolved). 0 accepts it, 1 refuses it (the field
    // puts its old value back), 2 accepts it and lets pending messages run.
    virtual int OnFieldChanged(UINT id, int option)
    {
        (void)id, (void)option;
        return 0;
    }
    // A fitted label shows the text fitted to its width.
    BOOL OnSetControlText(CWnd* control, UINT id, CString& text, const wchar_t* second, int a,
                          int b) override;

    // ---- Core hooks answered by the screen base ----
    // The program-wide command block: bar presses are refused while it is set.
    BOOL IsApplicationBusy() override;
    static void SetCommandInputBlocked(BOOL blocked);
    // Kind 1: the parent is the program's property sheet; kind 2: its
    // calculator sheet. The parent then owns the Escape key.
    BOOL IsDialogKind(int kind) override;
    // The program-wide mode word.
    static BOOL IsCurrentModeValue(int value);
    static void SetProgramModeWord(int value);
    // sign(height) * ((|height| * dpiY + 48) / 96) with scale; else height.
    int GetFontHeight(int height, BOOL scale) override;
    int ScaleWidth(int width) const { return width; }
    // The companion control of a field (its id plus 10000) among the
    // screen's companion controls; with kind 1 only a combo box counts.
    CWnd* GetCompanionControl(UINT fieldId, int kind, int* index) override;
    // The screen's control object for id, from the object maps in attach order.
    CWnd* GetFieldObject(UINT id, BOOL alternateList) override;
    // The group button carrying the control id, or with rows the field menu button.
    CWnd* FindGroupControl(UINT id, BOOL rows);
    CWnd* GetGroupButton(int index);
    // The caption button carrying the command; 5012 gives the menu button.
    CWnd* FindCaptionButton(UINT commandId);
    // The first bar's button at index when the mode pair is the screen's;
    // with stripToo the icon strip is looked up first.
    CWnd* GetBarButton(int barMode, int subMode, int index, BOOL stripToo);
    // Kind 2: the menu button; kind 1: the battery button in battery mode 1.
    CWnd* GetCaptionControl(int kind);
    // Gives the focus back to the newest screen of the window stack.
    void RestoreActiveFocus();
    // Hides the input panel, brings the screen forward and makes it full
    // screen without the task bar.
    void EnterFullScreen();
    // The dialog font with its height moved 2 towards zero when its magnitude
    // exceeds 3; the screen owns it.
    HFONT CreateSmallFont();
    // Focuses control, posts WM_COMMAND command to the screen and lets
    // pending messages through. FALSE when either window is missing.
    BOOL FocusAndPostCommand(UINT command, CWnd* control);
    // A bar or icon-strip press; TRUE when handled.
    virtual BOOL OnBarButton(int barMode, int subMode, int index, BOOL byId, UINT commandId, LPARAM control);
    // Command 32945 of the battery button: a refused press is swallowed;
    // otherwise the button's command goes to the main frame.
    BOOL OnBatteryButtonCommand(UINT command, LPARAM control);
    // The icon of a command at the screen's bar icon size; the caller
    // destroys it.
    HICON LoadCommandIcon(int iconId);
    // A program-wide cached icon, never freed: id 0 gives the default icon
    // 1003, id 2181 stands for no icon (null).
    static HICON LoadCachedIcon(int iconId, int cx, int cy);
    // As LoadCachedIcon, but id 0 is refused too.
    static HICON LoadCachedIconOnly(int iconId, int cx, int cy);
    static constexpr int kNoIcon = 2181;
    static constexpr int kDefaultIcon = 1003;
    // Redraws the caption button that carries the command.
    void RefreshCaptionButton(UINT commandId);
    // The screen's owner-drawn menu selected by the item's menu index
    // measures it; 0 outside the menu list.
    int MeasureMenuItem(MEASUREITEMSTRUCT* item) override;

    // ---- Buttons and controls the screen creates (owned) ----
    int m_nBarMode = 0;
    int m_nBarSubMode = 0;
    int m_nInstrumentFlag = 0;
    CSimpleDialog* m_pPreviousInstrumentScreen = nullptr;
    static CSimpleDialog* GetInstrumentScreen();
    // The first bar (index = bar type 0 to 7) and the caption's icon strip.
    std::vector<std::unique_ptr<CWnd>> m_arrFirstBarButtons;
    std::vector<std::unique_ptr<CWnd>> m_arrStripButtons;
    // The caption buttons by position, the group buttons (at most 20) and
    // the field menu buttons.
    std::vector<std::unique_ptr<CWnd>> m_arrCaptionButtons;
    std::vector<std::unique_ptr<CWnd>> m_arrGroupButtons;
    std::vector<std::unique_ptr<CWnd>> m_arrFieldMenuButtons;
    // Labels and combo boxes beside fields: id of the field plus 10000.
    std::vector<std::unique_ptr<CWnd>> m_arrCompanionControls;
    std::vector<std::unique_ptr<CWnd>> m_arrCaptionIndicators;
    std::unique_ptr<CWnd> m_pMenuButton;
    std::unique_ptr<CWnd> m_pBatteryButton;
    int m_nBatteryMode = 0;
    // The command the battery button currently carries.
    UINT m_nBatteryCommand = 0;
    // The screen's owner-drawn pop-up menus, one per owner control.
    std::vector<std::unique_ptr<CCEPopUpMenu>> m_arrMenus;
    // The index of owner's menu in the menu list, or -1.
    int FindMenuIndex(CWnd* owner) const;
    // Opens owner's menu at its place with its track flags; 0 when owner has
    // no menu or its item list is not the menu's.
    UINT ShowMenuForOwner(CWnd* owner);
    // Detaches the item list kept for owner's menu.
    void ClearMenuAttachment(CWnd* owner);
    static constexpr UINT kMenuButtonCommand = 5012;
    static constexpr UINT kBatteryCommand = 32945;
    static constexpr UINT kFirstBarCommand = 61551;
    static constexpr UINT kFirstGroupCommand = 61511;
    static constexpr int kMaxGroupButtons = 20;
    // ---- The first bar: up to eight multi-state bar buttons, one per type ----
    // Builds the bars the bar flags ask for; run by InitDialogWithTitle.
    void CreateBars();
    // FALSE when refused: another mode pair, no states, a missing icon or
    // command list (third icons are needed with optionB), type 8 or more.
    BOOL AddFirstBarButton(int barMode, int subMode, int type, int rowKind, int stateCount, RECT& rect,
                           int optionA, int optionB, int style, const int* firstIcons, const int* secondIcons,
                           const int* thirdIcons, const int* commands, BOOL visible);
    // The shown buttons from the caption's right end leftwards; 1 when a
    // button moved or the type-1 button holds the bar.
    int PlaceFirstBar(int* leftmost);
    // Puts the battery button's right edge at right (computed from the
    // caption area when 0); 1 when it moved.
    int PlaceBatteryButton(int right);
    // The caption area left for the title; 1 when it changed.
    int ComputeClientArea(BOOL fromBars);
    void RelayoutBars(int reason, int x, BOOL redraw);
    void RelayoutCaption(int kind, BOOL redraw, BOOL onlyIndicator, BOOL keep, BOOL fullRedraw, BOOL force,
                         BOOL rememberWindow);
    void OnLayoutChanged();
    // Runs a shown first-bar button's press as if the user pressed it.
    void PressBarButton(int barMode, int subMode, int index);
    void RedrawBars(int barMode, int subMode, BOOL force, const RECT* rect);
    // Destroys the first bar's and the strip's buttons and the battery
    // button; with keep the battery button stays.
    void DestroyBars(BOOL keep);
    BOOL IsAnyBarButtonBusy() const;
    void SetBarButtonHighlight(int barMode, int subMode, int index, BOOL on);
    void SetBarButtonCommand(int barMode, int subMode, int index, int command, int state);
    // The first bar's button at index takes command with mode as its icon
    // state; command 0 hides it. 1 when the button was shown or hidden, 0
    // when it already was so or the index has no button.
    int SetBarIcon(int command, int index, int mode);
    // 1 when a strip button changed visibility.
    int SwapStripButtons(BOOL first);
    BOOL IsAnyIndicatorShown(BOOL leftSide) const;
    // Visibility of the first bar's buttons: -1 none, 0 hidden, 1 shown.
    std::vector<int> m_arrFirstBarStates;
    std::vector<int> m_arrFirstBarWidths;
    std::vector<int> m_arrStripStates;
    int m_nFirstBarCount = 0;
    RECT m_rcCaptionArea{0, 0, 0, 0};
    // ---- The caption's icon strip ----
    // Appends an entry (command, then up to three icons; nothing without
    // icons) and an empty width and visibility slot.
    void AddStripEntries(int commandId, int icon1, int icon2, int icon3);
    // Empties the strip's buttons and gives each entry an empty slot.
    void ResetStrip();
    // The first strip button whose current command is commandId (shown ones
    // only unless includeHidden), with its index; null and -1 when none.
    CWnd* FindStripButton(int commandId, BOOL includeHidden, int* index);
    // The gap when every shown strip button fits between rect.left and
    // rect.right (rect.left then moves to the last one's end); else 0, with
    // rect.left at rect.right when some but not all fit.
    int FitStrip(RECT& rect, BOOL* anyFits);
    // Builds the strip's buttons from the entries, from rect.left + gap at
    // rect.top; rect.right becomes the strip's right edge. Stops before the
    // first button (after the instrument status button) that no longer
    // fits, unless the screen is a plain child screen.
    void CreateIconStrip(RECT& rect);
    // The hybrid status button's two tables of six icon pairs.
    static void SetStripIcons61304(CWnd* button);
    // Highlights the first strip button carrying commandId and clears every
    // other highlight (0 clears them all).
    void HighlightStripButton(int commandId);
    // Where the caption's text starts: past the menu button and a gap when
    // there is one.
    void GetCaptionLeftInset(int* x);
    // The screen's menu button (5012) at rect, with its menu built by the
    // screen. FALSE when the button cannot be made.
    BOOL CreateMenuButton(const RECT& rect);
    // ---- Caption indicators (at most ten, by index) ----
    // The index, or -1 for a bad index, a row kind whose items are not of
    // the caption's size, or missing or unequal icon lists. An indicator
    // already at the index is replaced.
    int AddCaptionIndicator(int index, int rowKind, const int* iconIds, int count, const int* iconIds2,
                            int count2, int period, int extra, BOOL leftSide);
    // Places the indicators from both ends of rect inwards; kind 1 or 5
    // hides right-side ones (unless forced), kind 2 shows hidden ones. Bit
    // 0: the left pass ran, bit 1: the right pass ran.
    int LayoutIndicators(int kind, RECT& rect, int onlyIndex, BOOL doLeft, BOOL leftOnly, BOOL force);
    CaptionIndicator* GetIndicator(int index) const;
    // Destroys the indicator at index; nothing when there is none.
    void RemoveIndicator(int index);
    // Moves every shown indicator to its place, those with a move pending
    // whether or not the place changed.
    void RepositionIndicators(BOOL force, const RECT& rect);
    std::vector<int> m_arrLeftOrder;
    std::vector<int> m_arrRightOrder;
    BOOL m_bCaptionLayoutChanged = FALSE;
    // With it set the screen shows one instrument even in hybrid mode.
    BOOL m_bSingleInstrument = FALSE;
    // Four words per entry: command id, then three icon ids (0: none).
    std::vector<int> m_arrStripEntries;
    std::vector<int> m_arrStripWidths;
    int m_nStripCount = 0;
    int m_nStripRight = 0;
    // The gap between caption items.
    int GetCaptionGap() const;
    BOOL m_bHasInstrumentBar = FALSE;
    // The window whose caption was laid out last.
    static HWND GetLastCaptionWindow();
    // TRUE while a press made by PressBarButton runs.
    static BOOL IsSyntheticPress();

    // ---- Field menu buttons, control groups and the screen menu ----
    // Flag bits 0x1 to 0x10 ask for the buttons of slots 1 to 5 beside the
    // control (ids 61600-61609, 61610-61619, 61620-61624, 61625-61629,
    // 61630). 0 when made (or refused at once), 1 when one failed.
    int AddFieldMenuButtons(int flags, UINT controlId, UINT id1, UINT id2, int alignment, UINT id3 = 0,
                            UINT id4 = 0, UINT id5 = 0);
    // A bar button with command states; with numbering it takes the next
    // group command and its commands are entered with their handlers. The
    // group's index, or -1 (at most 20 groups).
    int AddControlGroup(int rowKind, int stateCount, CommandCallback* const* handlers, const int* firstIcons,
                        const int* secondIcons, const int* thirdIcons, const int* commands,
                        BOOL numbering = TRUE, const RECT* rect = nullptr);
    int AddControlButton(int rowKind, CommandCallback* handler, int firstIcon, int secondIcon, int thirdIcon,
                         int command, BOOL numbering = TRUE, const RECT* rect = nullptr);
    void SetGroupButtonState(int index, int state);
    int GetGroupButtonCommand(int index);
    // The caption button with the id takes the icon when it has none.
    void SetCaptionButtonIcon(UINT buttonId, int iconId);
    // The menu of button (made when missing); its index in the menu list.
    int CreateScreenMenu(CWnd* button, int width, int x = 0, int y = 0);
    // Fills button's menu with the entries; a separator follows each entry
    // whose 1-based position is listed. 1 when filled.
    int FillScreenMenu(CWnd* button, const UINT* commands, const int* icons, const UINT* texts,
                       const char* keys, int count, const std::vector<int>& separators);
    void FreeScreenMenus();
    // Builds the menu button's menu: the main-screen entries, or the
    // screen's own entries with those of its menu level.
    virtual void BuildScreenMenu(int kind, int option);
    // The group button (first list) or field menu button (second list)
    // that has a command state with the id.
    CWnd* FindGroupButton(int commandId);
    CWnd* FindGroupButton2(int commandId);
    // Shows the group button with the command pressed or not.
    void SetGroupButtonPressed(int commandId, BOOL pressed);
    // Group commands count from 61511 again; unless keep, the groups go.
    void ResetGroupButtons(BOOL keep);
    // Stores the flag word and, with bit 1, the value that goes with it.
    void SetScreenFlags(int flags, int value);
    // Every static of the screen in a bold copy of the screen's font.
    void UseBoldStatics();
    // The unit suffix of unitType right of the field, as a fitted label with
    // the field's id plus 10000 (updated when it exists). Null when the unit
    // has no suffix or the field is missing.
    CWnd* AddUnitLabel(UINT fieldId, int unitType);
    int m_nScreenFlags = 0;
    int m_nScreenFlagValue = 0;
    CFont m_boldFont;
    UINT m_nNextGroupCommand = kFirstGroupCommand;
    // -1: no menu level; 1 to 4 add their level's entry.
    int m_nMenuLevel = -1;
    BOOL m_bMainMenuScreen = FALSE;
    BOOL m_bFixedMenu = FALSE;

    // Runs the current command of the group button at id - 61511 through
    // the screen's command handlers.
    void OnGroupCommand(UINT id);

    // ---- Bound variables (registered before OnInitDialog attaches them) ----
    BOOL BindCheckBox(int id, BoundInt& variable) { return m_bindings.BindCheckBox(id, variable); }
    BOOL BindRadioGroup(int id, int firstId, int lastId, BoundInt& variable)
    {
        return m_bindings.BindRadioGroup(id, firstId, lastId, variable);
    }
    BOOL BindText(int id, BoundString& variable) { return m_bindings.BindText(id, variable); }
    void AttachBindingControls() { m_bindings.AttachBindingControls(); }
    void TakeControlState(int id) { m_bindings.TakeControlState(id); }
    void RefreshBinding(void* variable) { m_bindings.RefreshBinding(variable); }
    void DeleteBindings() { m_bindings.DeleteBindings(); }
    ControlBindings m_bindings{this, kBindingHostDialog};
    // The screen's key handling: registered key handlers first, then Enter,
    // the arrows and Escape, then the dialog manager.
    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- Instrument message handlers (1 handled, 0 refused) ----
    LRESULT OnMsgGPSPositionCallback(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgTPSPositionCallback(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgGPSDriverStatusCallback(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgTPSDriverStatusCallback(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgReconnectRTK(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgProjectionChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgUnprocessedRTCM3(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgChatReceived(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgCloudMessageReceived(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgAutoConnectStarfire(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgTitleIconState(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgProjectionNotUpdated(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgShowDeferredMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgReportRTCM3_1029(WPARAM wParam, LPARAM lParam);

    // The window that program-level work of a screen runs with: the screen,
    // its parent for an embedded page, the main frame without a screen.
    CWnd* GetHostWindow();
    // Sets the caption indicator at position to state (255: worked out by
    // the screen); FALSE when the screen has no caption indicators.
    virtual BOOL SetIndicatorState(int position, int state)
    {
        (void)position, (void)state;
        return FALSE;
    }
    // The deferred-message pending flag: the poster of 1547 sets it and
    // posts no second message while it is set; the handler clears it.
    static void SetDeferredMessagePending(BOOL pending);
    static BOOL IsDeferredMessagePending();
    // The last type-1029 text logged.
    static String GetLastRTCM3_1029Text();

    // Program-wide: set once at exit; instrument messages are then ignored.
    static void SetInstrumentMessagesOff(BOOL off);
    // The job gate: a main view exists and a job is open. The main view
    // reports it; until then the gate is closed.
    static void SetJobGateOpen(BOOL open);
    static BOOL IsJobGateOpen();

    int m_nCaptionStyleFirst = 0;
    int m_nCaptionOption = 0;
    int m_nBarFlags = 0;
    BOOL m_bInitRecorded = FALSE;
    BOOL m_bCaptionReady = FALSE;
    BOOL m_bInitialised = FALSE;
    BOOL m_bBarCommandRunning = FALSE;

    DECLARE_MESSAGE_MAP()

protected:
    void OnDestroy();
    // Pattern of 1543 to 1546: TRUE when the screen work may run now. When
    // user input waits, one queued duplicate of message is removed.
    BOOL ScreenWorkAllowed(UINT message);
    void UnregisterFromStack();
    void OnOKCommand() { OnOK(); }

private:
    CFont m_smallFont;
    std::map<UINT, CWnd*> m_notifyObjects;
    CWnd* InsertControlObject(int map, UINT id, CWnd* object);
    LRESULT RunInstrumentHandler(UINT message);
    // Job gate closed or re-entered: 0; otherwise runs work and answers 1.
    LRESULT RunGuardedHandler(UINT message, const std::function<void()>& work);

    static constexpr int kControlMapCount = 9;
    std::map<UINT, CWnd*> m_controlMaps[kControlMapCount];
    HWND m_hRegisteredWindow = nullptr;
};

// Places each panel in rect (when given) at the top, shows only the
// selected one, and with a centre flag centres the panel's children in it.
void ArrangeTabPanels(HWND* panels, int count, int selected, BOOL centre, const RECT* rect, BOOL centreToo);

// The first button of the list that has a command state with the id.
CWnd* FindButtonWithCommand(int commandId, const std::vector<std::unique_ptr<CWnd>>& list);
// The screen's control with the id; null for id 0 or a screen without window.
CWnd* GetControlIfAny(CWnd* screen, UINT controlId);
