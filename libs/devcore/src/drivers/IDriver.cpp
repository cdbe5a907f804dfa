#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <devcore/drivers/IDriver.h>

ErrorID IDriver::ProcessCommandArguments(CommandType type, const CommandArgument* list)
{
    const unsigned long start = Uclock();
    if (g_debug->IsDebugLoggingOn(0xFFFFF))
        g_debug->WriteDebugComment(DRIVER, "ProcessCommand action %s, ticks %u", GetCommandTypeName(type),
                                   static_cast<unsigned>(start));
    const ErrorID result = DoProcessCommand(type, list);
    if (g_debug->IsDebugLoggingOn(0xFFFFF))
        g_debug->WriteDebugComment(DRIVER, "ProcessCommand action %s, elapsed:%u", GetCommandTypeName(type),
                                   static_cast<unsigned>(Uclock() - start));
    return result;
}
