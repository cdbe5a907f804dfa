#pragma once

// The magnetometer track graphs of the calibration spins: owner-drawn child
// windows that plot the raw readings as small crosses (X against Y for the
// horizontal spin, X against Z for the vertical spin) with the centres the
// filters compute. Axes go to an off-screen background layer, crosses to an
// off-screen plot layer; a paint ORs the two and copies the result once. Each
// graph keeps its last view (origin and scale) in a one-line file in the data
// root, so that the next calibration starts with a sensible view.

#include <cstdint>
#include <platform/framework/Wnd.h>
#include <string>
#include <vector>

struct GraphPoint3D
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

class CGraphMagnetic : public CWnd
{
public:
    ~CGraphMagnetic() override;

    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, void* pContext = nullptr) override;
    void AddTrackPoint(int x, int y, int z);
    void AddCenterPoint(int x, int y, int z);
    void ZoomAll();
    void Clear();
    int GetDistance(POINT a, POINT b) const;
    void DrawTrackPoints(HDC dc);
    void DrawCenterPoints(HDC dc);

    // Public: the owner sets the colours before Create.
    COLORREF m_crBack = RGB(0, 0, 0);
    COLORREF m_crAxis = RGB(0, 255, 255);
    COLORREF m_crSpare = RGB(255, 0, 255);
    COLORREF m_crText = RGB(255, 0, 255);

    POINT GetOrigin() const { return m_ptOrigin; }
    double GetScale() const { return m_dScale; }
    const std::vector<GraphPoint3D>& Track() const { return m_arrTrack; }
    HDC PlotLayer() const { return m_dcPlot; }
    HDC BackgroundLayer() const { return m_dcBackground; }
    std::wstring ViewFile() const;

    void OnPaint();

protected:
    struct Style
    {
        const wchar_t* tag;  // "GRAPHMAGNETIC_XY:"
        const wchar_t* file; // "GraphMagnetic_XY.cfg"
        const wchar_t* verticalLetter;
        POINT origin;
        double scale;
        COLORREF track;
        int outLimit;
        bool plotZ;
    };
    explicit CGraphMagnetic(const Style& style);

    void InvalidateCtrl();
    int ConfigSave();
    int ConfigRead();
    void WorldToClient(long x, long y, long& cx, long& cy) const;
    void ClientToWorld(long cx, long cy, long& x, long& y) const;

    DECLARE_MESSAGE_MAP()

private:
    int plotted(const GraphPoint3D& p) const { return m_style.plotZ ? p.z : p.y; }
    void drawCross(HDC dc, const GraphPoint3D& p, COLORREF colour, bool onlyInside);
    bool inside(long cx, long cy) const;

    Style m_style;
    RECT m_rectClient{};
    HDC m_dcBackground = nullptr;
    HBITMAP m_bmpBackground = nullptr;
    HGDIOBJ m_oldBackground = nullptr;
    HDC m_dcPlot = nullptr;
    HBITMAP m_bmpPlot = nullptr;
    HGDIOBJ m_oldPlot = nullptr;
    POINT m_ptOrigin;
    double m_dScale;
    int32_t m_nOutCount = 0;
    std::wstring m_strFolder;
    std::vector<GraphPoint3D> m_arrTrack;
    std::vector<GraphPoint3D> m_arrCenter;
};

class CGraphMagnetic_XY : public CGraphMagnetic
{
public:
    CGraphMagnetic_XY();
};

class CGraphMagnetic_XZ : public CGraphMagnetic
{
public:
    CGraphMagnetic_XZ();
};
