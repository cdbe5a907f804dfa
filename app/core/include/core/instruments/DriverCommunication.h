#pragma once
// The keeper of the link to the instrument: port, driver thread, heartbeat,
// link establishment and the refresh of the instrument's options. A screen
// asks it whether the instrument is there and has the link made when not.

#include <core/instruments/Communication.h>
#include <platform/Window.h>

class DriverCommunicator;
class PositionDriverController;
class StatusReport;

class DriverCommunication : public Communication
{
public:
    DriverCommunication(DriverCommunicator& thread, PositionDriverController& controller);
    ~DriverCommunication() override;

    bool HasCommunication() override;
    // Makes the link when it is not there. owner is filled with the owner
    // window on first use; report may be null; with report_errors the user
    // is told what failed. 494 no driver, 282 the link was not made (or an
    // earlier attempt failed and no reset came since), 234 cancelled.
    virtual ErrorID GuaranteeCommunication(HWND& owner, StatusReport* report, bool report_errors);
    // Asks the driver to establish its link; 20 without a driver.
    virtual ErrorID EstablishLink(StatusReport* report);

private:
    PositionDriverController& m_controller;
    DriverCommunicator& m_thread;
};
