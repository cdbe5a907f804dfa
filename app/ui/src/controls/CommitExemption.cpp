#include "CommitExemption.h"

#include <cwchar>
#include <platform/controls/Button.h>

bool IsWindowClass(HWND window, const wchar_t* name)
{
    wchar_t buffer[64] = {};
    if (window == nullptr || ::GetClassNameW(window, buffer, 64) <= 0)
        return false;
    return ::wcscasecmp(buffer, name) == 0;
}

bool IsCommitExemptTarget(HWND target, const std::wstring& exemptIds, int companionId1, int companionId2)
{
    if (target == nullptr || exemptIds.empty())
        return false;
    const int id = ::GetDlgCtrlID(target);
    int placeholder = -1;
    if (IsWindowClass(target, L"button"))
    {
        const LONG kind = ::GetWindowLongW(target, GWL_STYLE) & 0x0F;
        if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW)
        {
            if (companionId2 != 0 && id == companionId2)
                placeholder = 1057;
            else if (companionId1 != 0 && id == companionId1)
                placeholder = 1056;
        }
    }
    std::size_t start = 0;
    while (start <= exemptIds.size())
    {
        std::size_t end = exemptIds.find(L',', start);
        if (end == std::wstring::npos)
            end = exemptIds.size();
        const std::wstring entry = exemptIds.substr(start, end - start);
        wchar_t* stop = nullptr;
        const long number = std::wcstol(entry.c_str(), &stop, 10);
        if (!entry.empty() && stop != entry.c_str() && (number == id || number == placeholder))
            return true;
        start = end + 1;
    }
    return false;
}
