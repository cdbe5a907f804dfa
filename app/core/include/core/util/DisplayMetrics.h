#pragma once
// The process-wide display metrics: every layout length is designed for a
// 96 dots-per-inch screen and scaled to the real density. A length of n
// logical pixels becomes sign(n) * ((|n| * dpi + 48) / 96) in integer
// arithmetic on its axis; the one-pixel unit is U = (dpiX + 48) / 96, so k
// units (k * U) can differ from k scaled pixels (3 units are 3 pixels at
// 120 dpi, 3 scaled pixels are 4). It exists before any window does, with the
// values of a standard 96 dots-per-inch screen, until the screen is read.
#include <cstdint>

class DisplayMetrics
{
public:
    DisplayMetrics() = default;
    DisplayMetrics(int dpiX, int dpiY) : m_nDpiX(dpiX), m_nDpiY(dpiY) {}

    // The program's one display metrics object.
    static DisplayMetrics& Instance();

    // Reads both densities from the screen (96 each when none can be had).
    void DetectScreenResolution();

    static int Scale(int n, int dpi);
    int ScaleX(int n) const { return Scale(n, m_nDpiX); }
    int ScaleY(int n) const { return Scale(n, m_nDpiY); }
    int Unit() const { return (m_nDpiX + 48) / 96; }
    int UnitY() const { return (m_nDpiY + 48) / 96; }

    int32_t GetLogPixelsX() const { return m_nDpiX; }
    int32_t GetLogPixelsY() const { return m_nDpiY; }
    // 2 selects the alternate dialog layouts.
    int32_t GetScreenMode() const { return m_nScreenMode; }
    // New dialogs copy it to choose their flagged layout.
    int32_t GetOptionFlag() const { return m_bOption; }
    int32_t SizeMultiplier() const { return m_nSizeMultiplier; }
    int32_t ScaleXWithMultiplier(int32_t n) const { return m_nSizeMultiplier * ScaleX(n); }

    int GetScaledRowHeight() const { return ScaleY(22); }
    int GetScaledWidth26() const { return ScaleX(26); }
    int GetScaledWidth14() const { return ScaleX(14); }
    int GetScaledWidth40() const { return ScaleX(40); }
    int GetScaledWidth2() const { return ScaleX(2); }
    int GetScaledWidth15() const { return ScaleX(15); }
    int GetScaledWidth16() const { return ScaleX(16); }
    int GetScaledHeight16() const { return ScaleY(16); }
    int GetScaledWidth6() const { return ScaleX(6); }
    int GetScaledWidth8() const { return ScaleX(8); }
    int GetTwoUnits() const { return 2 * Unit(); }
    int GetThreeUnits() const { return 3 * Unit(); }
    int GetBarButtonWidth() const { return 80 * Unit(); }
    int GetRowHeightWithMargin() const { return GetScaledRowHeight() + 3 * Unit(); }
    int ScaleHeightIf(int n, bool apply) const { return apply ? ScaleY(n) : n; }
    static int GetSystemMetric(int index);
    // From 144 dpi on both axes.
    bool IsHighDensityScreen() const;

    int32_t m_nSizeMultiplier = 1;
    int m_nDpiX = 96;
    int m_nDpiY = 96;
    int m_nScreenMode = 1;
    int m_bOption = 0;
    int m_bSecondOption = 0;
};
