// Registration of every control class.
#include "ControlSupport.h"

#include <mutex>

namespace controls
{
ATOM RegisterStaticClass();
ATOM RegisterButtonClass();
ATOM RegisterEditClass();
ATOM RegisterListBoxClass();
ATOM RegisterComboBoxClass();
ATOM RegisterProgressClass();
ATOM RegisterUpDownClass();
ATOM RegisterTabClass();
ATOM RegisterScrollBarClass();
ATOM RegisterHeaderClass();
ATOM RegisterListViewClass();
ATOM RegisterCommandBarClass();
ATOM RegisterTreeViewClass();
} // namespace controls

BOOL RegisterControlClasses()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once,
                   []
                   {
                       ok = controls::RegisterStaticClass() && controls::RegisterButtonClass() &&
                            controls::RegisterEditClass() && controls::RegisterListBoxClass() &&
                            controls::RegisterComboBoxClass() && controls::RegisterProgressClass() &&
                            controls::RegisterUpDownClass() && controls::RegisterTabClass() &&
                            controls::RegisterScrollBarClass() && controls::RegisterHeaderClass() &&
                            controls::RegisterListViewClass() && controls::RegisterCommandBarClass() &&
                            controls::RegisterTreeViewClass();
                   });
    return ok ? TRUE : FALSE;
}

void InitCommonControls()
{
    RegisterControlClasses();
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    return RegisterControlClasses();
}
