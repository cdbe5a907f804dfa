#include <shell/PendingServices.h>

bool PingForInternet(const String&, int, StatusReport*)
{
    ErrorString(2, String(L"The internet check is not in this build."));
    return false;
}
