#include <platform/ResourcesModule.h>
#include <platform/Window.h>
#include <ui/layout/DisplayMetrics.h>
#include <ui/utility/NumericHelpers.h>

DisplayMetrics& GetDisplayMetrics()
{
    return DisplayMetrics::Instance();
}

int IsHighDensityScreen()
{
    return GetDisplayMetrics().IsHighDensityScreen() ? 1 : 0;
}

int GetScaledSize22()
{
    return (22 * GetDisplayMetrics().m_nDpiX + 48) / 96;
}

int BitmapDesignDensity(int32_t pixelsPerMetre)
{
    const int64_t ppm = pixelsPerMetre < 3780 ? 3780 : pixelsPerMetre;
    return static_cast<int>((ppm * 100 + 1968) / 3937);
}

bool ReadBmpDensity(const std::vector<uint8_t>& bytes, int& dpiX, int& dpiY)
{
    // File header (14 bytes), then an information header of at least 40
    // bytes whose resolution fields sit at 24 and 28.
    if (bytes.size() < 14 + 40 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    auto get32 = [&](std::size_t at)
    {
        return static_cast<int32_t>(
            static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
            static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24);
    };
    const int32_t headerSize = get32(14);
    if (headerSize < 40 || static_cast<std::size_t>(14 + headerSize) > bytes.size())
        return false;
    dpiX = BitmapDesignDensity(get32(14 + 24));
    dpiY = BitmapDesignDensity(get32(14 + 28));
    return true;
}

int GetBitmapDensity(HINSTANCE instance, unsigned id, int* dpiX, int* dpiY)
{
    if (dpiX)
        *dpiX = 0;
    if (dpiY)
        *dpiY = 0;
    HBITMAP bitmap = LoadResourceBitmap(instance, id);
    if (bitmap == nullptr)
        return 0;
    DIBSECTION section{};
    const bool read = GetObjectW(bitmap, sizeof(section), &section) >= static_cast<int>(sizeof(section));
    DeleteObject(bitmap);
    if (!read)
        return 0;
    if (dpiX)
        *dpiX = BitmapDesignDensity(section.dsBmih.biXPelsPerMeter);
    if (dpiY)
        *dpiY = BitmapDesignDensity(section.dsBmih.biYPelsPerMeter);
    return 1;
}

int IsStandardScreenSize(SIZE size, bool wideOnly)
{
    const int32_t first = RoundToTens(size.cx);
    const int32_t second = RoundToTens(size.cy);
    auto is = [&](int32_t a, int32_t b) { return first == a && second == b; };
    if (wideOnly)
        return is(480, 800) || is(480, 860) ? 1 : 0;
    return is(480, 640) || is(640, 480) || is(480, 800) || is(800, 480) || is(860, 480) ? 1 : 0;
}
