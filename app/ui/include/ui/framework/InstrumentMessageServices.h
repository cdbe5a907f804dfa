#pragma once
// The program-level work that the screens' instrument messages start: RTK
// reconnection, projection notices, chat and cloud messages, correction
// service auto-connect, the alert sound and the GNSS communicator's RTCM 3
// parser. The program fills these in at start-up as its subsystems exist;
// an empty entry means the service is not in this build, and the handler
// then logs that and does nothing else.
#include <functional>
#include <platform/framework/String.h>
#include <platform/framework/Wnd.h>

class CSimpleDialog;
class RTCM3ParserParent;

struct InstrumentMessageServices
{
    std::function<void(CWnd* host)> reconnectRtk;
    std::function<void(CSimpleDialog* screen)> projectionChanged;
    std::function<void(HWND screen)> unprocessedRtcm3Notice;
    std::function<void(WPARAM, LPARAM, CSimpleDialog* screen)> chatReceived;
    std::function<void(WPARAM, LPARAM, CSimpleDialog* screen)> cloudMessageReceived;
    std::function<void(CWnd* host)> autoConnectCorrectionService;
    std::function<void(HWND screen)> projectionNotUpdated;
    // The name of the current instrument's driver.
    std::function<CString()> currentDriverName;
    std::function<void(int kind)> playAlert;
    // The GNSS communicator's RTCM 3 parser, or none.
    std::function<RTCM3ParserParent*()> rtcm3Parser;
};

// The one set of services of the program (user-interface thread only).
InstrumentMessageServices& GetInstrumentMessageServices();
