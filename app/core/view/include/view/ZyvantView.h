#pragma once
// CZyvantView: the one view of the program, the main screen behind every
// other screen. It owns the open job and the measurement hubs, and every
// measuring, storing and stakeout routine of the main screen is one of its
// operations. Its operations are grouped by theme below; each group has its
// own source file (ZyvantView*.cpp).
#include <basekit/String.h>
#include <cstdint>
#include <platform/framework/View.h>
#include <shell/InstrumentStreams.h>

class Job;
class Data;
class StakeReference;
class NavigationGuidance;
class StakeGuidance;

class CZyvantView;

// The process-wide first-view pointer: code outside the view reaches the one
// view only through it, and does nothing while it is null.
CZyvantView* GetFirstView();
void SetFirstView(CZyvantView* view);

class CZyvantView : public CView
{
    DECLARE_DYNCREATE(CZyvantView)

public:
    CZyvantView() = default;
    ~CZyvantView() override;

    // ---------------------------------------------------------------------
    // Class, construction, commands and keys, start-up, exit, main menu,
    // drawing, error report (ZyvantView.cpp and its companions)
    // ---------------------------------------------------------------------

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



    // ---------------------------------------------------------------------
    // Instrument read-outs, measuring and showing a reading
    // (ZyvantViewReadouts.cpp)
    // ---------------------------------------------------------------------

    // A new GNSS position arrived: the read-out takes it and is redrawn.
    void OnGPSPosition();
    // The read-out's text: the latest position, or a wait notice.
    const String& PositionText() const { return m_position_text; }
    unsigned long PositionUpdates() const { return m_position_updates; }



    // ---------------------------------------------------------------------
    // Storing a measured point, its raw records and side files, blunder
    // checks, store by interval (ZyvantViewStore*.cpp)
    // ---------------------------------------------------------------------



    // ---------------------------------------------------------------------
    // Stake guidance, reference direction, navigation, design read-outs
    // (ZyvantViewGuidance*.cpp)
    // ---------------------------------------------------------------------



    // ---------------------------------------------------------------------
    // Instruments: switching, configuration, total-station set-up and
    // routines, offset shots (ZyvantViewInstruments*.cpp)
    // ---------------------------------------------------------------------



    // ---------------------------------------------------------------------
    // Point codes and line work (ZyvantViewCodes*.cpp)
    // ---------------------------------------------------------------------



    // ---------------------------------------------------------------------
    // Road and surface stakeout commands (ZyvantViewRoads*.cpp)
    // ---------------------------------------------------------------------



private:
    // ---- Class, construction, commands, start-up, exit, menu

public:
    // Owned objects, freed at exit (null when their creation failed).
    Job* m_job = nullptr;
    Job* m_control_job = nullptr;
    Data* m_data = nullptr;
    Data* m_data_aux = nullptr;
    StakeReference* m_stake_reference = nullptr;
    NavigationGuidance* m_stake_state = nullptr;
    StakeGuidance* m_guidance = nullptr;

    // The routine that owns the main screen; 0 = the main menu.
    int32_t m_routine = 0;
    int32_t m_starting = 1;
    int32_t m_active = 1;

private:

    // The stream kind of each instrument controller while this view lives.
    DriverStreamState m_stream_state;



    // ---- Read-outs

    String m_position_text = L"Waiting for a position";
    unsigned long m_position_updates = 0;



    // ---- Storing



    // ---- Stake guidance and design read-outs



    // ---- Instruments



    // ---- Codes and line work



    // ---- Road and surface stakeout



public:
    DECLARE_MESSAGE_MAP()
};
