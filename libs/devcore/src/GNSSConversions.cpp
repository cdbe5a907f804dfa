#include <basekit/DebugLog.h>
#include <devcore/GNSSConversions.h>

SatType SatTypeFromPRN(int number)
{
    if (number >= 1 && number <= 32)
        return SatGPS;
    if (number >= 33 && number <= 99)
        return SatGLONASS;
    if (number >= 120 && number <= 160)
        return SatSBAS;
    if (number >= 193 && number <= 200)
        return SatQZSS;
    if ((number >= 100 && number <= 119) || (number >= 161 && number <= 192) ||
        (number >= 201 && number <= 235))
        return SatBeiDou;
    if (g_debug->IsDebugLoggingOn(NOT_SPECIFIED))
        g_debug->WriteDebugComment(NOT_SPECIFIED, "SatTypeFromPRN unrecognized PRN %d!", number);
    return SatNone;
}
