#include <ui/core/DialogCallbacks.h>

namespace
{
uint32_t Szudzik(uint32_t x, uint32_t y)
{
    x &= 0xFFFF;
    y &= 0xFFFF;
    return x >= y ? x * x + x + y : y * y + x;
}
} // namespace

uint32_t MakeCommandLookupKey(UINT id, int code)
{
    switch (code)
    {
    case 0:
    case 1:
    case 1024:
        return id;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 256:
    case 512:
    case 768:
        return Szudzik(id, static_cast<uint32_t>(code));
    default:
        return 0;
    }
}

uint32_t MakeCommandKey(UINT id, int code, const void* handler)
{
    if (handler == nullptr || id > 65535)
        return 0;
    return MakeCommandLookupKey(id, code);
}

BOOL IsHandledNotifyCode(int code)
{
    switch (code)
    {
    case -2:
    case -3:
    case -4:
    case -7:
    case -8:
    case -100:
    case -101:
    case -109:
    case -175:
    case -176:
    case -451:
    case -551:
    case -552:
    case -722:
        return TRUE;
    default:
        return FALSE;
    }
}

uint32_t MakeNotifyLookupKey(UINT id, int code)
{
    if (!IsHandledNotifyCode(code))
        return 0;
    return Szudzik(id, static_cast<uint32_t>(-code));
}

uint32_t MakeNotifyKey(UINT id, int code, const void* handler)
{
    if (handler == nullptr || id > 65535)
        return 0;
    return MakeNotifyLookupKey(id, code);
}
