#pragma once
// The program's driver thread of one controller: Devcore's driver thread
// working on whatever driver the controller currently holds, plus what the
// program needs around it: the driver-status tick posted to the screens,
// NMEA logging to the data collector at start, the projection stream that
// rides along with a receiver's position stream, position streams that some
// receivers keep running, antenna and base-position commands that go through
// the queue while the thread runs, and the keepers of the instrument and
// correction links with the status tracker.

#include <atomic>
#include <core/instruments/DriverCommunication.h>
#include <core/instruments/DriverStatusTracker.h>
#include <core/instruments/RTKCommunication.h>
#include <devcore/GPSAntennaHeight.h>
#include <devcore/TypedElevation.h>
#include <devcore/drivers/LibraryDriverThread.h>

class PositionDriverController;

class DriverCommunicator : public LibraryDriverThread
{
public:
    DriverCommunicator(IPositionDriver*& driver, PositionDriverController& controller);
    ~DriverCommunicator() override;

    // 0 without another step when already running; 20 when the controller
    // has no port. Registers the driver-status tick (every 2000 ms). When the
    // driver takes CMD_LOG_NMEA_TO_DC_PORT and a log file or port is set, the
    // command's result replaces the start's.
    ErrorID StartThread(unsigned long heartbeat_period) override;
    ErrorID StopThread() override;
    // The position stream of a receiver that logs its projection also starts
    // the projection stream (type 28, every 1000 ms).
    ErrorID StartStream(MessageType type, unsigned long interval, StreamCallback callback,
                        unsigned long callback_interval, unsigned long restart_timeout) override;
    // A GNSS receiver that streams positions on its own keeps its position
    // stream: 0 and nothing stopped.
    ErrorID StopStream(MessageType type) override;

    // ---- streams and commands of the program ----
    // Starts the projection stream when the receiver logs its projection; 0.
    virtual ErrorID StartProjectionStream();
    // Ends the position stream in every case.
    virtual ErrorID StopPositionStream();
    // Through the queue (4000 ms) while the thread runs, else (or when the
    // queue does not answer in time, with communications paused) directly.
    virtual ErrorID SetGPSAntenna(const GPSAntennaHeight& antenna, StatusReport* report);
    // The base position as the rover knows it; the wait's error when the
    // queued command does not complete within 4000 ms.
    virtual ErrorID GetBasePositionFromRover(double& first, double& second, TypedElevation& elevation,
                                             char* text, unsigned int size, StatusReport* report);

    // ---- link keepers and tracker ----
    DriverCommunication& GetDriverCommunication() { return m_driver_communication; }
    RTKCommunication& GetRTKCommunication() { return m_rtk_communication; }
    DriverStatusTracker& GetStatusTracker() { return m_status_tracker; }
    PositionDriverController& GetController() { return m_controller; }

    // While 0 the driver-status callback posts nothing.
    std::atomic<int32_t> m_post_driver_status{1};

private:
    DriverCommunication m_driver_communication;
    RTKCommunication m_rtk_communication;
    DriverStatusTracker m_status_tracker;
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
