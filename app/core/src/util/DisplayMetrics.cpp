#include <core/util/DisplayMetrics.h>
#include <platform/Gdi.h>
#include <platform/Window.h>

DisplayMetrics& DisplayMetrics::Instance()
{
    static DisplayMetrics metrics;
    return metrics;
}

int DisplayMetrics::Scale(int n, int dpi)
{
    const int64_t magnitude = (static_cast<int64_t>(n < 0 ? -static_cast<int64_t>(n) : n) * dpi + 48) / 96;
    return static_cast<int>(n < 0 ? -magnitude : magnitude);
}

void DisplayMetrics::DetectScreenResolution()
{
    HDC dc = GetDC(nullptr);
    if (dc == nullptr)
    {
        m_nDpiX = m_nDpiY = 96;
        return;
    }
    m_nDpiX = GetDeviceCaps(dc, LOGPIXELSX);
    m_nDpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    if (m_nDpiX <= 0 || m_nDpiY <= 0)
        m_nDpiX = m_nDpiY = 96;
}

int DisplayMetrics::GetSystemMetric(int index)
{
    return GetSystemMetrics(index);
}

bool DisplayMetrics::IsHighDensityScreen() const
{
    return m_nDpiX > 1 && m_nDpiY > 1 && Unit() > 1 && UnitY() > 1;
}
