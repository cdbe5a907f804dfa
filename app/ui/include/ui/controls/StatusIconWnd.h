#pragma once
// A small window showing one icon of an image list over a copy of what
// lies behind it, changing it on request at most once per timer period so
// that rapid instrument status changes do not make it flicker.
#include <platform/Gdi.h>
#include <platform/framework/Controls.h>
#include <platform/framework/ImageList.h>

constexpr UINT_PTR kStatusIconTimer = 19;

class StatusIconWnd : public CStatic
{
public:
    StatusIconWnd(int width, int height);
    ~StatusIconWnd() override;

    virtual void OnStatesSet(int firstCount, int storedCount);

    void MakeSurfaces();
    BOOL CaptureBackground(HDC source, POINT* origin);
    BOOL IsSamePosition(RECT* rect);
    void SetStates(const int* values, int valueCount, const int* images, int imageCount, int firstImage,
                   int period);
    int RequestImage(int number, int* started);

    void OnTimer(UINT_PTR id);
    void OnPaint();
    BOOL OnEraseBkgnd(HDC dc);
    void OnDestroy();

    int m_state_values[16] = {};
    int m_state_images[16] = {};
    CImageList m_images;
    int m_background_captured = 0;
    HICON m_icon = nullptr;
    int m_change_pending = 0;
    int m_needs_compose = 0;
    int m_current = -1;
    int m_pending = -1;
    int m_state_count = 0;
    int m_period = 500;
    int m_timer_running = 0;
    int m_position_known = 0;
    RECT m_position{};
    int m_mode = 0;
    int m_height = 0;
    int m_width = 0;
    UINT_PTR m_timer_id = 0;

protected:
    struct Surface
    {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ replaced = nullptr;
    };
    static void FreeSurface(Surface& surface);
    void TakeIcon(int number);
    void Compose();

    Surface m_iconSurface;
    Surface m_backgroundSurface;

    DECLARE_MESSAGE_MAP()
};
