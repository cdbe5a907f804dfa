#pragma once
// A property page built from run-time rows: the rows show their values
// when the page starts, read them back when it is left, and the page's
// controls fire their items when the user acts on them.
#include <memory>
#include <ui/dynamic/DynamicControlRows.h>
#include <ui/framework/CSimplePropertyPage.h>

class DynamicPropertyPage : public CSimplePropertyPage
{
    DECLARE_DYNCREATE(DynamicPropertyPage)

public:
    static constexpr UINT kBlankTemplateId = 1090;
    DynamicPropertyPage();
    // With a capacity above 0 the page owns rows of that capacity.
    DynamicPropertyPage(UINT templateId, int capacity);
    ~DynamicPropertyPage() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnScreenDestroy() override;
    // Message 1174 fires the item whose number it carries.
    LRESULT PreviewMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual void FireItem(int item);
    virtual int GetItemCount() const;
    virtual void ReadBackItem(int item);
    virtual void ShowItem(int item);

    std::unique_ptr<DynamicControlRows> m_pRows;
};
