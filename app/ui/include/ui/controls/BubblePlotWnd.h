#pragma once
// A square level-bubble target: a framed plot with scale strips along the
// right and bottom edges, rings and a cross around the centre, and small
// filled bubbles that move relative to the centre as tilt readings arrive.
// The target is drawn once; per reading only moved bubbles are recomposed.
#include <platform/Gdi.h>
#include <platform/framework/Controls.h>
#include <vector>

class BubblePlotWnd : public CStatic
{
public:
    BubblePlotWnd();
    ~BubblePlotWnd() override;

    virtual void OnCanvasReady();

    void CreateCanvas();
    BOOL CreateBubbleSheet(int cx, int cy, BOOL incremental);
    BOOL DrawScales(double divisor, int tickSpacing);
    BOOL DrawRings(int ringStep);
    int AddBubble(int ignored, COLORREF colour, RECT* sheetRect, RECT* bounds);
    void MoveBubble(int index, int dx, int dy);
    void HideBubble(int index);
    void InvalidateBubbles();
    void OnPaint();
    BOOL OnEraseBkgnd(HDC dc);

    struct Bubble
    {
        RECT sheet{};
        RECT bounds{};
        POINT position{};
        RECT drawn{};
        RECT previous{};
        int state = 0; // 0 not shown, 1 shown, 2 moved, 3 hidden
    };
    // The pixel of the composed plot (the back buffer) at x, y.
    COLORREF PlotPixel(int x, int y) const;

    RECT m_client_rect{};
    int m_scale_unit = 1;
    int m_unit = 1;
    int m_ready = 0;
    int m_incremental = 0;
    int m_side = 0;
    int m_plot_size = 0;
    int m_strip = 0;
    int m_tick_spacing = 10;
    int m_centre = 0;
    COLORREF m_corner_colour;
    int m_sheet_cx = 0, m_sheet_cy = 0;
    int m_dirty = 0;
    int m_background_shown = 0;
    std::vector<Bubble> m_bubbles;
    HPEN m_pen = nullptr;

protected:
    struct Surface
    {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ replaced = nullptr;
    };
    bool MakeSurface(Surface& surface, int cx, int cy);
    static void FreeSurface(Surface& surface);
    void Line(int x1, int y1, int x2, int y2);
    void Compose();

    Surface m_background;
    Surface m_sheet;
    Surface m_backBuffer;

    DECLARE_MESSAGE_MAP()
};
