#include <basekit/DebugLog.h>
#include <core/shell/ShellServices.h>

ErrorID PlayAlertSound(int)
{
    return ErrorString(30, L"Alert sounds are not in this build");
}

int ShowMessageBox(HWND, const String& text, const String*, unsigned)
{
    // Nothing can be shown without the shell; the text still reaches the debug log so a report is
    // never lost silently.
    String line = L"ShowMessageBox: no message box in this build: ";
    line += text;
    LogAndOutputDebugString(line.c_str());
    return -1;
}

HWND GetMainWindowHandle()
{
    return nullptr;
}
