#include "surface/SurfaceSupport.h"

#include <cmath>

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

int ScCancelRequested()
{
    return cancelRequested;
}

void ScSetCancelRequested(int value)
{
    cancelRequested = value;
}

} // namespace zyvant::surface
