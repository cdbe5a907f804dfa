#include <shell/PendingServices.h>

bool PingForInternet(const String&, int, StatusReport*)
{
    ErrorString(2, String(L"The internet check is not in this build."));
    return false;
}

ErrorID PrepareTranslatedWordMaps()
{
    ErrorString(2, String(L"The translated code words are not in this build."));
    return 2;
}

ErrorID ConnectToRTKNetwork(CWnd*, Data*, int, StatusReport*, GPSDriverController*)
{
    ErrorString(2, String(L"Connecting to an RTK network is not in this build."));
    return 2;
}
