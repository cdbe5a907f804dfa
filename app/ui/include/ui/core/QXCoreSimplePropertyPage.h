#pragma once
// The core class of the program's property pages, the twin of the core
// dialog for pages shown in a property sheet: run-time handler maps,
// control access by id and the page's hooks. A page has no title bar, no
// bar buttons and no caption drawing.
#include <platform/framework/PropertyPage.h>
#include <platform/framework/String.h>
#include <ui/core/DialogHandlerMaps.h>
#include <utility>
#include <vector>

class QXCoreSimplePropertyPage : public CPropertyPage
{
    DECLARE_DYNAMIC(QXCoreSimplePropertyPage)

public:
    QXCoreSimplePropertyPage();
    QXCoreSimplePropertyPage(UINT templateId, UINT captionId);
    ~QXCoreSimplePropertyPage() override;

    void ResetMembers();

    // ---- Handler maps (a page has no key-message registration) ----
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
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- Control access by id ----
    void SetControlText(UINT id, const CString& text, const wchar_t* second = nullptr, int a = 0, int b = 0);
    void SetControlTextFromResource(UINT id, UINT stringId, int a = 0, int b = 0);
    void FocusControl(UINT id, int selStart = 0, int selEnd = -1, BOOL scrollCaret = FALSE);
    void EnableControl(UINT id, BOOL enable, int kind = 0, BOOL withCompanion = FALSE);
    void ShowControl(UINT id, BOOL show, int kind = 0, BOOL withCompanion = FALSE);
    void SetControlReadOnly(UINT id, BOOL readOnly, int kind = 0, BOOL withCompanion = FALSE);
    void CollapseControl(UINT id, BOOL repaint = TRUE);
    BOOL GetControlRect(UINT id, RECT* rect, BOOL inDialog = TRUE, BOOL enforceRowHeight = FALSE);
    BOOL IsControlEnabled(UINT id) const;
    BOOL HasControl(UINT id) const;
    BOOL IsControlFocused(UINT id) const;
    // Adds the offset from control B to control A (vertical for mode 1,
    // else horizontal) to every child, except one whose new left or top
    // would not exceed the page's pixel unit.
    void ShiftAllControls(UINT idA, UINT idB, int mode, BOOL repaint);
    void RegisterBitmapStatic(UINT id, UINT imageId);
    void ResetControlRegistry();
    void SetOwnerDialog(CWnd* owner) { m_pOwnerDialog = owner; }
    CWnd* GetOwnerDialog() const { return m_pOwnerDialog; }
    int GetFitValue() const { return m_nFitValue; }

    // ---- Hooks ----
    virtual void OnPageActivated() {}
    virtual BOOL OnSetControlText(CWnd* control, UINT id, CString& text, const wchar_t* second, int a, int b)
    {
        (void)control, (void)id, (void)text, (void)second, (void)a, (void)b;
        return FALSE;
    }
    virtual int OnButtonCheckCommand(UINT id, int, int, int)
    {
        (void)id;
        return 0;
    }
    virtual int OnEditUpdateCommand(UINT id, int, int, int)
    {
        (void)id;
        return 0;
    }
    virtual void OnEnterOnHookId() {}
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
    virtual int OnPageKeyDown(const MSG* msg, HWND focus)
    {
        (void)msg, (void)focus;
        return 0;
    }
    virtual void OnNavigateOffPage() {}

    // The page's keys: F11 is swallowed, Enter on a list view is left to
    // it, OnPageKeyDown answers first, then the arrows move the focus among
    // the page's controls (OnNavigateOffPage past the first or the last).
    BOOL PreTranslateMessage(MSG* msg) override;

    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnDestroy();

    // ---- Members ----
    int m_nRowHeight = 20;
    int m_nPixelUnit = 1;
    int m_nPixelUnitY = 1;
    CWnd* m_pOwnerDialog = nullptr;
    int m_nFitValue = -1;
    UINT m_nEnterJumpToId = 0;
    UINT m_nEnterJumpFromId = 0;
    UINT m_nEnterHookId = 0;
    UINT m_nEnterNextFromId = 0;
    UINT m_nEnterNextToId = 0;
    UINT m_nNoArrowNavigationTemplateId = 0;
    HBRUSH m_pWhiteBrush = nullptr;
    // Ids whose button checks and edit updates reach the page's hooks.
    std::vector<UINT> m_controlRecordIds;
    std::vector<int> m_arrCompanionGeometry;
    std::vector<std::pair<UINT, UINT>> m_listBitmapStatics;
    std::vector<std::pair<UINT, UINT>> m_listIconStatics;
    std::vector<std::pair<UINT, int>> m_listRowHeights;

    DialogHandlerMaps m_handlers;

    DECLARE_MESSAGE_MAP()
};
