#include <ui/sheet/NewPropertyPage.h>

IMPLEMENT_DYNCREATE(NewPropertyPage, CSimplePropertyPage)

NewPropertyPage::NewPropertyPage() : CSimplePropertyPage() {}

NewPropertyPage::NewPropertyPage(UINT templateId) : CSimplePropertyPage(templateId, 0) {}
