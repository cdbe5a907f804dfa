#pragma once
// The program's driver thread of one controller: Devcore's driver thread
// working on whatever driver the controller currently holds, plus what the
// program needs around it (NMEA logging to the data collector at start, and
// position streams that some receivers keep running).

#include <devcore/drivers/LibraryDriverThread.h>

class PositionDriverController;

class DriverCommunicator : public LibraryDriverThread
{
public:
    DriverCommunicator(IPositionDriver*& driver, PositionDriverController& controller);
    ~DriverCommunicator() override;

    // 0 without another step when already running; 20 when the controller
    // has no port. When the driver takes CMD_LOG_NMEA_TO_DC_PORT and a log
    // file or port is set, the command's result replaces the start's.
    ErrorID StartThread(unsigned long heartbeat_period) override;
    ErrorID StopThread() override;
    ErrorID StartStream(MessageType type, unsigned long interval, StreamCallback callback,
                        unsigned long callback_interval, unsigned long restart_timeout) override;
    // A GNSS receiver that streams positions on its own keeps its position
    // stream: 0 and nothing stopped.
    ErrorID StopStream(MessageType type) override;
    // Ends the position stream in every case.
    ErrorID StopPositionStream();

    // While 0 the driver-status callback posts nothing.
    int32_t m_post_driver_status = 1;

private:
    PositionDriverController& m_controller;
};

// Pauses the thread's communications for the guard's life when asked and
// the thread runs unpaused; resumes only what it paused itself.
class CommunicationsPauseGuard
{
public:
    CommunicationsPauseGuard(LibraryDriverThread* thread, bool pause);
    virtual ~CommunicationsPauseGuard();
    CommunicationsPauseGuard(const CommunicationsPauseGuard&) = delete;
    CommunicationsPauseGuard& operator=(const CommunicationsPauseGuard&) = delete;
    bool IsPausing() const { return m_paused; }

private:
    LibraryDriverThread* m_thread;
    bool m_paused = false;
    bool m_wanted;
};

DriverCommunicator* GetGPSDriverCommunicator();
DriverCommunicator* GetTSDriverCommunicator();
DriverCommunicator* GetDriverCommunicator(bool gps);
