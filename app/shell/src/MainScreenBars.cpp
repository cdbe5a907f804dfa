#include <basekit/String.h>
#include <shell/MainScreenBars.h>

bool HasTopBar()
{
    return false;
}

int GetInstrumentButtonCommand(int)
{
    return 0;
}

ErrorID SetInstrumentButtonCommand(int, int)
{
    return ErrorString(2, String(L"The main screen's top bar is not in this build."));
}
