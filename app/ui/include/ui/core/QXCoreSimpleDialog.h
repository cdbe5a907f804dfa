#pragma once
// The core dialog class of the program: every screen derives from it
// through CSimpleDialog. Beyond CDialog it gives run-time handler maps,
// control-text operations by control id, and virtual hooks through which
// the screen base and the screens adapt it. Control id 0 and ids the dialog
// does not have are ignored without an error.
#include <functional>
#include <platform/framework/DC.h>
#include <platform/framework/Dialog.h>
#include <platform/framework/GdiObject.h>
#include <platform/framework/String.h>
#include <string>
#include <ui/core/DialogHandlerMaps.h>
#include <ui/core/DialogMenus.h>
#include <utility>
#include <vector>

class String;

class QXCoreSimpleDialog : public CDialog
{
    DECLARE_DYNAMIC(QXCoreSimpleDialog)

public:
    QXCoreSimpleDialog();
    QXCoreSimpleDialog(UINT templateId, CWnd* parent);
    ~QXCoreSimpleDialog() override;

    // Gives every scalar member its construction value.
    void ResetMembers();

    // ---- Handler maps ----
    BOOL RegisterCommandHandler(UINT id, int code, CommandCallback* handler)
    {
        return m_handlers.RegisterCommandHandler(id, code, handler);
    }
    BOOL RegisterCommandRange(UINT firstId, UINT lastId, int code, CommandCallback* handler)
    {
        return m_handlers.RegisterCommandRange(firstId, lastId, code, handler);
    }
    BOOL RegisterNotifyHandler(UINT id, int code, NotifyCallback* handler)
    {
        return m_handlers.RegisterNotifyHandler(id, code, handler);
    }
    BOOL RegisterMessageHandler(UINT message, KeyMessageCallback* handler)
    {
        return m_handlers.RegisterMessageHandler(message, handler);
    }
    // The key-message handler's answer for message, -1 when none answers.
    int DispatchKeyMessage(UINT message, UINT key) { return m_handlers.DispatchKeyMessage(message, key); }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnInitDialog() override;

    // ---- Control texts ----
    void GetControlText(UINT id, CString& text) const;
    void GetControlText(UINT id, String& text) const;
    void SetControlTextFromResource(UINT id, UINT stringId, int a = 0, int b = 0, int c = 0);
    void SetControlText(UINT id, const String& text);
    void SetControlText(UINT id, const CString& text, int a, int b, int c);
    void SetControlTextPair(UINT id, const String& text, const wchar_t* second, int a, int b);
    // Sets the window text without the hook; a pointer below 0x10000 is a
    // resource string id. FALSE for a missing control.
    BOOL SetControlTextRaw(UINT id, const wchar_t* text);
    BOOL SetControlTextNarrow(UINT id, const char* text);
    // "Height:" becomes "Height(m):", "Height" becomes "Height(m)".
    void AppendLabelSuffix(UINT id, const wchar_t* suffix, int a = 0, int b = 0, int c = 0);

    static BOOL IsBarButtonId(int id);

    // ---- Keys: TRUE when the key was consumed ----
    BOOL HandleEnterKey(const MSG* msg, HWND focus);
    BOOL HandleNavigationKey(const MSG* msg, HWND focus);
    BOOL HandleEscapeKey(const MSG* msg, HWND focus);

    // ---- Control access by id ----
    void ShowControl(UINT id, BOOL show, int kind = 0, BOOL withCompanion = FALSE);
    void EnableControl(UINT id, BOOL enable, int kind = 0, BOOL withCompanion = FALSE);
    // FALSE for a missing control; with a companion, TRUE only when both
    // EnableWindow calls answered non-zero.
    BOOL EnableControlAndCompanion(UINT id, BOOL enable, int kind = 0);
    int EnableFieldObject(UINT id, BOOL enable, BOOL repaint);
    int ShowFieldObject(UINT id, int cmdShow);
    void SetControlReadOnly(UINT id, BOOL readOnly, int kind = 0, BOOL withCompanion = FALSE);
    // -1, -1 puts the caret after the text; 0, -1 selects it all.
    void FocusControl(UINT id, int selStart = 0, int selEnd = -1, BOOL scrollCaret = FALSE);
    BOOL SetControlTextDirect(UINT id, const CString& text);
    void SetControlFont(UINT id, HFONT font);
    void LimitEditText(UINT id, int maxChars);
    void LimitControlText(UINT id, int maxChars);
    BOOL IsControlVisible(UINT id) const;
    BOOL GetControlRect(UINT id, RECT* rect, BOOL inDialog = TRUE, BOOL enforceRowHeight = FALSE);
    void GetDialogRect(RECT* rect, BOOL windowRect, BOOL toClient) const;
    void MoveControl(UINT id, int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveControlToRect(UINT id, const RECT* rect, BOOL repaint = TRUE);
    void CollapseControl(UINT id, BOOL repaint = TRUE);
    void ShiftCompanionGeometry(UINT id, int kind, int delta);
    void RegisterBitmapStatic(UINT id, UINT imageId);
    void RegisterIconStatic(UINT id, UINT imageId);
    // The bar and embedded templates (190 and 204 too with includeTopBars).
    BOOL IsBarTemplate(int* templateId, BOOL includeTopBars) const;
    int AddBarGap(int x) const { return x + m_nBarButtonGap; }

    // ---- Caption slots: a row of icons extending leftwards from m_nBarRightEdge ----
    // Index 0 also sets the row's right edge. Without update a slot is
    // registered (the arrays grow); with update an existing slot is shown
    // or hidden, and an index outside the arrays is refused (FALSE).
    BOOL SetCaptionSlot(int index, const RECT& rect, BOOL shown, BOOL update);
    // The row's left edge counting slot 0, slot 3 and slots from 8 on.
    int GetFixedSlotRowLeft() const;
    void ClipToShownSlots(RECT* rect) const;
    static UINT GetCaptionSlotButtonId(int kind, int x, int index);
    void AddCaptionIconId(BOOL first, int id);
    void ClearCaptionIconIds();
    static void RemoveIdFromList(std::vector<int>& list, int id);

    // ---- Caption bar: the title drawn left of the bar buttons ----
    void SetCaptionFromResource(UINT stringId, BOOL lock, BOOL barOnly);
    void SetCaptionText(const CString& text, BOOL lock, BOOL barOnly);
    void SetCaptionTextOrResource(UINT stringId, const CString& text);
    void SetCaptionWithState(const CString& text, int state);
    void SetCaptionFromResourceWithState(UINT stringId, int state);
    void InvalidateCaption(BOOL barOnly);
    // The bar area, the free part of it left of the buttons, the button row's
    // height and whether a drop list (5010, 5011) takes the title's place.
    // FALSE when the dialog has no bar buttons.
    BOOL ComputeCaptionBarRects(HWND dialog, RECT* barRect, RECT* textRect, int* rowHeight, int* hasDropList);
    virtual void PaintCaptionBar();
    void DrawCaptionTitle(HWND dialog, const RECT& cacheRect, HDC screen, HDC background, HDC overlay,
                          int titleRight, int titleLeft);
    // A title wider than width keeps its head, ".." and as much of its tail
    // as fits (at least one character); titles under four characters are
    // never shortened. measure gives a text's width.
    static CString ShortenCaptionTitle(const CString& text, int width,
                                       const std::function<int(const CString&)>& measure);
    // Releases the cached bar drawings and the caption brushes.
    void ReleaseCaptionCache();
    void MakeCaptionBrushes(HDC reference);
    BOOL GetTwoControlRects(UINT id, UINT refId, RECT* control, RECT* reference);
    void OnPaint();

    // ---- One control placed relative to another (both must exist) ----
    // type 1 above, 2 same top and height, 3 at its corner, 4 same top,
    // 5 stretched to start right of it, 6 right-aligned, others below.
    void AlignControlTo(UINT id, UINT refId, int type, BOOL repaint);
    void CentreControlAt(UINT id, int y, BOOL repaint);
    void AlignControlCentre(UINT id, UINT refId, BOOL topOnly, BOOL repaint);
    // type 3 the reference's width, 1 its width and height, otherwise
    // stretched to its right edge (type 2 also its top and height).
    void MatchControlSize(UINT id, UINT refId, int type, BOOL repaint);
    // Two controls side by side below upperId (or in its place when hidden);
    // returns the height they get.
    int LayoutSideBySide(int leftWidth, UINT hideId, UINT upperId, UINT rightId, UINT leftId, BOOL hideUpper,
                         int bottom, BOOL repaint);
    // Moves every child but the bar by (dx, dy); on the templates that keep
    // a fixed upper part, with belowOnly only children ending below minY,
    // and combo boxes get a list that fits the room above or below them.
    void OffsetDialogContent(HWND dialog, int dx, int dy, UINT templateId, BOOL belowOnly, int minY);
    // Centres everything but the bar buttons in the dialog, vertically in
    // the part below the bar row.
    void CentreDialogContent(BOOL horizontal, BOOL vertical);
    // Moves bar controls that touch the dialog's top edge below it.
    void PushDownTopControls(int* shift);
    void GetBarRowMetrics(int* width, int* buttonWidth, int* rowHeight);
    void ParkHiddenBarButton();
    void ComputeCaptionRowRect(UINT id, RECT* controlRect, RECT* rowRect, int dx);

    // ---- Bar row ----
    // The x cursor of a row (0 = not started) and its centre line (-1 = not set).
    struct BarRowCursor
    {
        int x = 0;
        int centre = -1;
    };
    // Fills the first count entries of ids with the fixed sequence of a kind
    // (0 texts, 1 bottom row, 2 buttons, 3 with 5009, 4 with the menu button,
    // 5 arranged controls, 6 all bar controls); later entries stay as given.
    static void GetBarIdList(int* ids, int count, int kind, UINT replaceId, BOOL withTexts,
                             BOOL noMenuButton);
    void ArrangeBarControls(int yOffset);
    // Places the buttons from the right leftwards, one row at a time, then the
    // texts and the drop list; placed entries become 0 in the list.
    void ArrangeBar(std::vector<int>& list, int yOffset);
    void PickRightmostBarControls(std::vector<int>& list, int yOffset,
                                  const std::function<bool(int)>& isCandidate, int* topId, int* bottomId);
    void PlaceTopRowControl(int id, BarRowCursor& row);
    // As the top row, with the control first moved down by yOffset.
    void PlaceBottomRowControl(int id, BarRowCursor& row, int yOffset);
    void PlaceRowControl(int id, BarRowCursor& row, int yOffset);
    void PlaceLeftOfRect(int id, RECT* rect);
    // Moves the bottom row so that it ends at the dialog's right edge (or,
    // with m_nBarFitMode 2 or 4 and room to spare, nearer to it) and sits
    // at the top of its row; excluded ids stay where they are.
    void FitBarToDialog(HWND dialog, const int* excludedIds, int excludedCount, UINT replaceId,
                        UINT templateId);
    BOOL StoreCaptionBarHeight();
    void PrepareBarButtons();
    void InitCaptionBrushes();
    HBRUSH GetCaptionTextBrush(UINT id) const;
    // The normal, pressed and disabled icons of a bar button carrying the
    // command whose id the text holds; FALSE (icons unchanged) for others.
    static BOOL GetCommandIconIds(const CString& commandText, int* normal, int* pressed, int* disabled,
                                  int* commandId);
    // Only the first call keeps its values.
    void StoreCaptionArguments(int value1, int value2, int flags);
    // TRUE for state -1, which ends the title icon update.
    BOOL StoreTitleIconRequest(int state, int value1, int value2);

    // ---- Hooks (defaults do nothing) ----
    // Draws the screen's own bar items into the background before the title.
    virtual void PaintCaptionItems() {}
    // Draws over the finished bar.
    virtual void PaintCaptionExtras(CPaintDC& dc) { (void)dc; }
    // Called for each bar button before the bar is painted.
    virtual void PrepareBarButton(UINT id) { (void)id; }
    virtual BOOL IsApplicationBusy() { return FALSE; }
    virtual BOOL IsDialogKind(int kind)
    {
        (void)kind;
        return FALSE;
    }
    // TRUE when the screen has shown the text itself.
    virtual BOOL OnSetControlText(CWnd* control, UINT id, CString& text, const wchar_t* second, int a, int b)
    {
        (void)control, (void)id, (void)text, (void)second, (void)a, (void)b;
        return FALSE;
    }
    virtual int GetFontHeight(int size, BOOL flag)
    {
        (void)size, (void)flag;
        return 0;
    }
    // The companion button of a field (its id plus 10000) and the index of
    // its geometry pair in m_arrCompanionGeometry.
    virtual CWnd* GetCompanionControl(UINT fieldId, int kind, int* index)
    {
        (void)fieldId, (void)kind;
        if (index)
            *index = -1;
        return nullptr;
    }
    virtual CWnd* GetFieldObject(UINT id, BOOL alternateList)
    {
        (void)id, (void)alternateList;
        return nullptr;
    }
    virtual void RelayoutBarButtons(BOOL changed, int x, int reserved)
    {
        (void)changed, (void)x, (void)reserved;
    }
    virtual void OnEnterOnHookId() {}
    virtual void OnCommandRefused() {}
    virtual void OnActivated() {}
    virtual void OnClickActivated() {}
    virtual void DisarmCommandClicks() { m_dwLastClickTick = 0; }
    // Owner-drawn menu items: non-zero when the screen measured the item.
    virtual int MeasureMenuItem(MEASUREITEMSTRUCT* item)
    {
        (void)item;
        return 0;
    }
    // May change the height measured for a list with a registered row count.
    virtual void AdjustListItemHeight(int* height, int reserved) { (void)height, (void)reserved; }

    // ---- Bar command guard ----
    // Refuses a bar command while the guard is not armed, while the program
    // is busy, or within 500 ms of the last accepted one (OnCommandRefused
    // runs then); otherwise arms it with the current tick.
    BOOL AcceptCommandClick();
    // Row heights of owner-drawn list views: rows up to 10 are whole rows,
    // from 11 on they count tenths of a row. The first registration stays.
    void SetListRowHeight(UINT listId, int rows);
    // The index of the list's pair or -1; rows is 1 when none is registered.
    int FindListRowHeight(UINT listId, int* rows) const;
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* item);
    virtual int AdjustBarLeft(int left) { return left; }
    // The image drawn for a menu alternative's image id.
    virtual int GetMenuImageId(int imageId) { return imageId; }

    // ---- Menu button commands and drop-down menus ----
    void AddMenuCommand(int imageId, UINT commandId, UINT textId, char shortcut);
    int CopyMenuCommands(int imageIds[], UINT commandIds[], UINT textIds[], char shortcuts[], int position,
                         int maximum);
    // FALSE when built (first and last set); TRUE when an alternative could
    // not be made (the caller frees what was built).
    BOOL BuildMenuItems(int position, MenuItemRecord** first, MenuItemRecord** last, UINT buttonId,
                        const UINT values[], const int imageIds[], const UINT textIds[],
                        const char shortcuts[], int count, const std::vector<CString>* texts);
    void SetButtonMenu(MenuItemRecord* first, int index);
    void RemoveButtonMenu(int index);
    int FindButtonMenu(UINT buttonId);
    BOOL AddMenuItemAlternative(UINT buttonId, UINT itemValue, UINT value, int imageId, UINT textId,
                                char shortcut, BOOL select, const CString& text);
    UINT GetShownAlternativeValue(UINT buttonId, UINT itemValue);
    void SelectAlternative(UINT buttonId, UINT itemValue, UINT value);
    void DefineMenuItemAlternative(UINT itemValue, int imageId, UINT value, UINT textId, char shortcut,
                                   BOOL select);
    void ApplyMenuItemDefinitions(UINT buttonId);

    // ---- Members ----
    BOOL m_bStackedScreen = 0;
    int m_nTemplateKindId = 0;
    int m_nPressState = 0;
    int m_nTabPadding = 1;
    int m_nBarRightEdge = 0;
    int m_nBarTop = 0;
    int m_nBarButtonGap = 0;
    int m_nTitleRight = 0;
    int m_nTitleLeft = 0;
    int m_nDialogKind = 0;
    int m_nDialogSubKind = 0;
    BOOL m_bDestroying = 0;
    BOOL m_bAltBarLayout = 0;
    int m_nBarButtonWidth = 20;
    int m_nRowHeight = 20;
    int m_nRectMargin = 1;
    int m_nRectGap = 1;
    int m_nPixelUnit = 1;
    int m_nPixelUnitY = 1;
    UINT m_nCaptionStringId = 0;
    BOOL m_bHasBars = 0;
    int m_nScreenMode = 0;
    unsigned char m_bCaptionLocked = 0;
    DWORD m_dwLastClickTick = 0;
    CString m_strCaption;
    CString m_strAltCaption;
    unsigned char m_bUseAltCaption = 0;
    int m_nCaptionIconState = 0;
    int m_nCaptionStyle = -1;
    int m_nTopBarHeight = 1;
    BOOL m_bEscapeLocked = 0;
    BOOL m_bHasCaptionButton = -1;
    BOOL m_bCaptionNoLimits = 0;
    BOOL m_bDrawCaptionTitle = 1;
    UINT m_nEnterJumpFromId = 0;
    UINT m_nEnterJumpToId = 0;
    UINT m_nEnterHookId = 0;
    UINT m_nEnterNextFromId = 0;
    UINT m_nEnterNextToId = 0;
    double m_dScale = 1.0;
    int m_nCaptionBarHeight = 0;
    BOOL m_bDarkCaption = 0;
    int m_nSwipeFlags = 0;
    int m_nBarFitMode = 0;
    // Which centring passes run outside the normal layout: 8 both, 2
    // horizontal only, 4 vertical only.
    int m_nCentreFlags = 0;
    BOOL m_bCaptionArgumentsStored = FALSE;
    int m_nCaptionArgument1 = 0;
    int m_nCaptionArgument2 = 0;
    int m_nCaptionArgumentFlags = 0;
    int m_nTitleIconState = 0;
    int m_nTitleIconValue1 = 0;
    int m_nTitleIconValue2 = 0;
    CFont* m_pCaptionFont = nullptr; // not owned
    RECT m_rcCaption{0, 0, 0, 0};
    HDC m_hCaptionBackDC = nullptr;
    HBITMAP m_hCaptionBackBitmap = nullptr;
    HGDIOBJ m_hCaptionBackPrevious = nullptr;
    HDC m_hCaptionOverlayDC = nullptr;
    HBITMAP m_hCaptionOverlayBitmap = nullptr;
    HGDIOBJ m_hCaptionOverlayPrevious = nullptr;
    int m_nCaptionBrushCount = 0;
    std::vector<UINT> m_pCaptionBrushIds;
    std::vector<HBRUSH> m_pCaptionBrushes;

    std::vector<int> m_arrCompanionGeometry;
    std::vector<int> m_arrBarSlotWidths;
    std::vector<int> m_arrBarSlotVisible; // -1 registered, 0 hidden, 1 shown
    std::vector<int> m_arrCaptionIconIds[2];
    std::vector<std::pair<UINT, UINT>> m_listBitmapStatics;
    std::vector<std::pair<UINT, UINT>> m_listIconStatics;
    std::vector<std::pair<UINT, int>> m_arrListRowHeights;

    DialogHandlerMaps m_handlers;

    std::vector<UINT> m_listMenuCommands; // image id, command id, text id per command
    std::vector<signed char> m_listMenuShortcuts;
    std::vector<MenuItemRecord*> m_arrButtonStates;
    std::map<UINT, std::vector<MenuItemDefinition>> m_pMenuItemDefinitions;
    // The item of a button's drop-down whose first alternative has the value.
    MenuItemRecord* FindMenuItem(UINT buttonId, UINT itemValue);

    DECLARE_MESSAGE_MAP()
};
