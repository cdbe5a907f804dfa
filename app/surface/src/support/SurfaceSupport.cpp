#include "surface/SurfaceSupport.h"

#include "basekit/TextEncoding.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <platform/MessageBox.h>

namespace zyvant::surface
{

namespace
{
int lastPercent = 0;
int cancelRequested = 0;
} // namespace

int SurfaceLogMessage(const wchar_t*, ...)
{
    return 1;
}

void ScProgressPercent(double value)
{
    const int percent = static_cast<int>(std::ceil(value * 100.0 / 100.0));
    if (percent != lastPercent)
        lastPercent = percent;
}

void ScResetProgress()
{
    lastPercent = -1;
}

int ScLastPercent()
{
    return lastPercent;
}

wchar_t* ScNarrowToWide(const char* text)
{
    if (!text)
        return nullptr;
    const qxString utf8 = ASCIItoUTF8(text);
    const char* bytes = utf8.Get();
    const unsigned length = UTF8_strlen(bytes);
    auto* wide = static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * (length + 1)));
    if (!wide)
        return nullptr;
    bool truncated = false;
    UTF8_strcpy(bytes, wide, length + 1, &truncated);
    if (truncated)
    {
        std::free(wide);
        return nullptr;
    }
    return wide;
}

void ScFreeText(void* buffer)
{
    std::free(buffer);
}

int ScMessageBox(const wchar_t* text)
{
    wchar_t shown[512] = {};
    if (text)
        std::wcsncpy(shown, text, 511);
    MessageBoxW(nullptr, shown, L"Message", MB_OK);
    return 1;
}

int ScCancelRequested()
{
    return cancelRequested;
}

void ScSetCancelRequested(int value)
{
    cancelRequested = value;
}

} // namespace zyvant::surface
