#pragma once
// CZyvantView: the main view in the frame's pane. The measuring and
// stakeout screens that fill it are not in this build; the view shows the
// program's name and version and says so, so a started program is visibly
// alive and honest about what it offers.
#include <basekit/String.h>
#include <platform/framework/View.h>
#include <shell/InstrumentStreams.h>

class CZyvantView : public CView
{
    DECLARE_DYNCREATE(CZyvantView)

public:
    CZyvantView() = default;
    ~CZyvantView() override;

    void OnDraw(HDC hdc) override;
    void OnInitialUpdate() override;

    COLORREF BackgroundColour() const;
    // The routine screen the main view starts with; true when it runs.
    bool StartRoutineScreen();
    // After the device woke up: reconnects the instruments in use.
    void ReconnectWhenWakeup();
    // A tick of the frame's timer 8 or 26.
    void OnFrameTick(UINT_PTR id);
    BOOL OnEraseBkgnd(HDC hdc);
    // A new GNSS position arrived: the read-out takes it and is redrawn.
    void OnGPSPosition();
    // The read-out's text: the latest position, or a wait notice.
    const String& PositionText() const { return m_position_text; }
    unsigned long PositionUpdates() const { return m_position_updates; }

private:
    String m_position_text = L"Waiting for a position";
    unsigned long m_position_updates = 0;
    // The stream kind of each instrument controller while this view lives.
    DriverStreamState m_stream_state;

public:
    DECLARE_MESSAGE_MAP()
};
