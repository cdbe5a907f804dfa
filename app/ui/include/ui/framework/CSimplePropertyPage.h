#pragma once
// The base of every page shown inside the program's property sheet: the
// page-side twin of CSimpleDialog. It keeps the page's control objects by
// id and attaches them when the page initialises, lets registered objects
// answer notifications first, and offers control and instrument messages to
// the page before its own handling. A page has no caption bar and no
// instrument-message handlers of its own: the screen holding it has them.
#include <map>
#include <memory>
#include <platform/framework/GdiObject.h>
#include <ui/core/QXCoreSimplePropertyPage.h>
#include <ui/framework/ControlBindings.h>
#include <vector>

class CSimpleDialog;

class CSimplePropertyPage : public QXCoreSimplePropertyPage
{
    DECLARE_DYNAMIC(CSimplePropertyPage)

public:
    CSimplePropertyPage(UINT templateId, UINT captionId = 0);
    CSimplePropertyPage();
    ~CSimplePropertyPage() override;

    // The common first step of a page's OnInitDialog.
    BOOL BaseInitDialog() { return CSimplePropertyPage::OnInitDialog(); }
    BOOL OnInitDialog() override;

    // Keeps an existing entry and returns its object; null for a null id or object.
    CWnd* AddControlObject(UINT id, CWnd* object);
    // With add, the object answers the control's notifications first;
    // without, the control id is removed.
    void AddNotifyObject(BOOL add, UINT id, CWnd* object);

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    void RefreshBinding(void* variable) { m_bindings.RefreshBinding(variable); }
    void DeleteBindings() { m_bindings.DeleteBindings(); }
    ControlBindings m_bindings{this, kBindingHostPage};
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual int GetListItemText(int item, int column, wchar_t* buffer, int size)
    {
        (void)item, (void)column, (void)buffer, (void)size;
        return 0;
    }
    virtual void OnScreenDestroy() {}
    virtual LRESULT PreviewMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        (void)message, (void)wParam, (void)lParam;
        return 0;
    }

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
    // As the screen base's: a value field was given a value from outside.
    virtual int OnFieldChanged(UINT id, int option)
    {
        (void)id, (void)option;
        return 0;
    }
    // A fitted label shows the text fitted to its width.
    BOOL OnSetControlText(CWnd* control, UINT id, CString& text, const wchar_t* second, int a,
                          int b) override;

    // ---- Core hooks answered by the page base ----
    // The companion control of a field (id plus 10000) among the page's
    // companion controls; with kind 1 only a combo box counts.
    CWnd* GetCompanionControl(UINT fieldId, int kind, int* index) override;
    // The page's group button, or with rows its field menu button, carrying id.
    CWnd* FindGroupControl(UINT id, BOOL rows);
    CWnd* GetGroupButton(int index);
    void EnterFullScreen();
    // The dialog font with its height moved 2 towards zero when its magnitude
    // exceeds 3; the page owns it.
    HFONT CreateSmallFont();
    // Tab and Shift+Tab, and Left and Right on the sheet's tab control, move
    // between the sheet's pages. Non-zero when the key was taken.
    int OnPageKeyDown(const MSG* msg, HWND focus) override;
    // Activates the sheet and gives its tab control the focus.
    void OnNavigateOffPage() override;
    // The sheet holding the page when it is a screen, refreshed at each key.
    CSimpleDialog* m_pParentSheet = nullptr;
    static constexpr UINT kSheetTabControlId = 1058;

    // ---- Buttons and controls the page creates (owned) ----
    std::vector<std::unique_ptr<CWnd>> m_arrGroupButtons;
    std::vector<std::unique_ptr<CWnd>> m_arrFieldMenuButtons;
    std::vector<std::unique_ptr<CWnd>> m_arrCompanionControls;
    std::unique_ptr<CWnd> m_pOwnedObject;
    static constexpr UINT kFirstGroupCommand = 61531;
    UINT m_nNextGroupCommand = kFirstGroupCommand;
    // As the screen base's: buttons beside a field and control groups.
    int AddFieldMenuButtons(int flags, UINT controlId, UINT id1, UINT id2, int alignment, UINT id3 = 0,
                            UINT id4 = 0, UINT id5 = 0);
    int AddControlGroup(int rowKind, int stateCount, CommandCallback* const* handlers, const int* firstIcons,
                        const int* secondIcons, const int* thirdIcons, const int* commands,
                        BOOL numbering = TRUE, const RECT* rect = nullptr);
    int AddControlButton(int rowKind, CommandCallback* handler, int firstIcon, int secondIcon, int thirdIcon,
                         int command, BOOL numbering = TRUE, const RECT* rect = nullptr);
    // Destroys the group and field menu buttons and the page's owned object.
    void ReleaseGroups();
    virtual void OnCommand33146() {}
    // The field menu commands 61600 to 61629.
    virtual void OnFieldMenuCommand(UINT id) { (void)id; }
    // Runs the current command of the group button at id - 61531 through
    // the page's command handlers.
    void OnGroupCommand(UINT id);

    // The program's current instrument page: the first page that registers
    // while none is registered.
    void RegisterAsInstrumentPage();
    static CSimplePropertyPage* GetInstrumentPage();

    DECLARE_MESSAGE_MAP()

protected:
    void OnDestroy();

private:
    CFont m_smallFont;
    std::map<UINT, CWnd*> m_controlObjects;
    std::map<UINT, CWnd*> m_notifyObjects;
    bool m_bInstrumentPage = false;
};
