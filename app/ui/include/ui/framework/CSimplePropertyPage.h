#pragma once
// The base of every page shown inside the program's property sheet: the
// page-side twin of CSimpleDialog. It keeps the page's control objects by
// id and attaches them when the page initialises, lets registered objects
// answer notifications first, and offers control and instrument messages to
// the page before its own handling. A page has no caption bar and no
// instrument-message handlers of its own: the screen holding it has them.
#include <map>
#include <ui/core/QXCoreSimplePropertyPage.h>
#include <ui/framework/ControlBindings.h>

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

    // The program's current instrument page: the first page that registers
    // while none is registered.
    void RegisterAsInstrumentPage();
    static CSimplePropertyPage* GetInstrumentPage();

    DECLARE_MESSAGE_MAP()

protected:
    void OnDestroy();

private:
    std::map<UINT, CWnd*> m_controlObjects;
    std::map<UINT, CWnd*> m_notifyObjects;
    bool m_bInstrumentPage = false;
};
