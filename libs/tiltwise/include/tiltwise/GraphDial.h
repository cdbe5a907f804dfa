#pragma once

// Owner-drawn instruments that subclass a static control: the compass dial
// (a pointer over a circular scale, clockwise from the top) and the two tilt
// scales (a bar moving along a framed vertical scale: 0 to 180 degrees with 0
// at the bottom on the left control, 180 to 360 with 180 at the top on the
// right one). Each draws its scale once into an off-screen background and
// draws the value and the marked angles over a copy of it, so a new value
// repaints without flicker.

#include <cstdint>
#include <platform/framework/Wnd.h>
#include <vector>

class CGraphDial : public CWnd
{
public:
    ~CGraphDial() override;

    double GetValue() const { return m_dValue; }
    void SetValue(double degrees);
    COLORREF GetMeterBackColor() const { return m_crMeterBack; }
    void SetMeterBackColor(COLORREF colour);
    void SetFix(int degrees);
    void ClearFix();
    void ReconstructControl();
    virtual void DrawBackground(HDC dc, const RECT& rect) = 0;
    virtual void DrawPointer(HDC dc, double degrees) = 0;
    void DrawFixSign(HDC dc);
    const std::vector<int32_t>& Fixes() const { return m_arrFix; }
    bool HasBackground() const { return m_dcBackground != nullptr; }

    void OnPaint();
    BOOL OnEraseBkgnd(HDC dc);

protected:
    CGraphDial() = default;
    void PreSubclassWindow() override;
    virtual bool acceptsValue(double) const { return true; }
    virtual bool acceptsFix(int) const { return true; }
    virtual void drawFix(HDC dc, HPEN pen, int degrees) = 0;
    // Background copy with pointer and marks, composed off-screen and copied
    // to dc once.
    void compose(HDC dc);
    void fillBack(HDC dc, const RECT& rect);

    DECLARE_MESSAGE_MAP()

    RECT m_rectClient{};
    HDC m_dcBackground = nullptr;
    HBITMAP m_bmpBackground = nullptr;
    HGDIOBJ m_pOldBitmap = nullptr;
    COLORREF m_crMeterBack = RGB(102, 255, 255);
    COLORREF m_crPointer = RGB(255, 0, 0);
    double m_dValue = 0.0;
    std::vector<int32_t> m_arrFix;
};

class CGraphCompass : public CGraphDial
{
public:
    CGraphCompass();
    void DrawBackground(HDC dc, const RECT& rect) override;
    void DrawPointer(HDC dc, double degrees) override;

    POINT Center() const { return m_ptCenter; }
    int Size() const { return m_nSize; }
    int Unit() const { return m_nUnit; }
    int RadiusOuter() const { return m_nRadiusOuter; }
    int RadiusMiddle() const { return m_nRadiusMiddle; }
    int RadiusInner() const { return m_nRadiusInner; }
    // The edge of the pointer drawn in the shadow colour: true for the
    // left-hand one (values above 90).
    static bool ShadowOnLeft(double degrees) { return degrees > 90; }

protected:
    void drawFix(HDC dc, HPEN pen, int degrees) override;

private:
    POINT m_ptCenter{};
    int m_nSize = 0;
    COLORREF m_crShadow;
    COLORREF m_crHighlight = RGB(233, 87, 50);
    int m_nUnit = 0;
    int m_nRadiusOuter = 0;
    int m_nRadiusMiddle = 0;
    int m_nRadiusInner = 0;
};

class CGraphIncline : public CGraphDial
{
public:
    void DrawBackground(HDC dc, const RECT& rect) override;
    void DrawPointer(HDC dc, double degrees) override;
    // Height of an angle on the scale, in client pixels.
    virtual int HeightOf(double degrees) const = 0;
    const RECT& InnerFrame() const { return m_rectInner; }

protected:
    bool acceptsValue(double v) const override { return v >= m_low && v <= m_low + 180; }
    bool acceptsFix(int v) const override { return v >= m_low && v <= m_low + 180; }
    void drawFix(HDC dc, HPEN pen, int degrees) override;
    explicit CGraphIncline(int low) : m_low(low) {}

    RECT m_rectOuter{};
    RECT m_rectMiddle{};
    RECT m_rectInner{};
    int m_low;
};

class CGraphIncline_Left : public CGraphIncline
{
public:
    CGraphIncline_Left() : CGraphIncline(0) {}
    int HeightOf(double degrees) const override;
};

class CGraphIncline_Right : public CGraphIncline
{
public:
    CGraphIncline_Right() : CGraphIncline(180) {}
    int HeightOf(double degrees) const override;
};
