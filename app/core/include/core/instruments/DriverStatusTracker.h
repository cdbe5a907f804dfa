#pragma once
// What driver and relay threads learn that a screen must react to reaches
// the screens only as a posted window message without parameters; the
// screens then fetch the data on the user-interface thread. The tracker of
// each communicator stamps position and correction traffic, runs the RTK
// reconnect watchdog, and keeps the coordinate system that RTCM 3
// transformation messages (RTCM 10403, 1021 to 1027) or a receiver's
// projection messages carry.
//
// Threads: the stamps and the watch flag are atomics read by the watchdog on
// the driver thread; the RTCM 3 parser and the received projection are used
// under one lock; no lock is held while a message is posted, and no thread
// here ever shows a window.

#include <atomic>
#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cstdint>
#include <geoshift/ProjectionParameters.h>
#include <memory>
#include <mutex>

class PositionDriverController;
class RTCM3Parser;
class RTKCommunication;
class SensorMessage;

// Posted window messages of the instrument threads.
constexpr unsigned kMessageReconnectRTK = 1525;
constexpr unsigned kMessageProjectionChanged = 1528;
constexpr unsigned kMessageUnprocessedRTCM3 = 1529;
constexpr unsigned kMessageAutoconnectStarFire = 1532;
constexpr unsigned kMessageGPSDriverStatus = 1545;
constexpr unsigned kMessageTPSDriverStatus = 1546;
constexpr unsigned kMessageReportRTCM3_1029 = 1549;

// The tick of the last watchdog run of all trackers together.
extern std::atomic<uint32_t> g_last_watchdog_run;

class DriverStatusTracker
{
public:
    DriverStatusTracker(RTKCommunication& rtk_communication, PositionDriverController& controller);
    virtual ~DriverStatusTracker();
    DriverStatusTracker(const DriverStatusTracker&) = delete;
    DriverStatusTracker& operator=(const DriverStatusTracker&) = delete;

    virtual void StartRTKWatch();
    // Stops the watch; the silence it judges is counted from now.
    virtual void StopRTKWatch();

    // A stream's message arrived (null: the stream's own tick without one).
    // Runs the watchdogs of a GNSS controller; their result, 0 otherwise.
    int PositionMessageCallback(const SensorMessage* message, unsigned long value);
    // The relay or the driver reports a correction transfer (status 0: the
    // flow broke down). Applies RTCM 3 transformation messages when the
    // receiver's settings ask for it.
    void RTKCorrectionReceivedCallback(unsigned int status, const unsigned char* data, unsigned int length);
    // A projection message of the receiver's stream.
    void OnProjectionMessage(const SensorMessage* message);

    void ImportRTCM3Localization(const ProjectionParameters& parameters, const double* extents = nullptr,
                                 const int* counts = nullptr);
    void ExportRTCM3Localization(ProjectionParameters& parameters);
    void ResetRTCM3();
    // No RTCM 3 coordinate system came for more than 180000 ms.
    bool IsRTCM3Stale();
    bool IsRTKThreadRunning();
    String GetChangedMessagesText();
    String GetUsedMessagesText();
    String GetUnprocessedMessagesText();

    uint32_t GetLastCorrectionTime() const { return m_last_correction_time.load(); }
    uint32_t GetLastMessageTime() const { return m_last_message_time.load(); }
    bool IsRTKWatchOn() const { return m_rtk_watch.load() != 0; }

    // The watchdogs as the position hook runs them, with the given tick.
    int RunWatchdogs(uint32_t now, const SensorMessage* message, unsigned long value);

private:
    void RTKReconnectCheck();
    RTCM3Parser& Parser();
    void SendProjectionLogging();

    std::atomic<uint32_t> m_last_correction_time{0};
    std::atomic<uint32_t> m_last_message_time{0};
    std::atomic<int32_t> m_rtk_watch{1};
    RTKCommunication& m_rtk_communication;
    PositionDriverController& m_controller;
    std::mutex m_rtcm3_lock;
    std::unique_ptr<RTCM3Parser> m_rtcm3_parser;
    std::unique_ptr<ProjectionParameters> m_projection;
};

// Stops the RTK watch of the GNSS communicator for the guard's life.
class RTKWatchPauseGuard
{
public:
    RTKWatchPauseGuard();
    ~RTKWatchPauseGuard();
    RTKWatchPauseGuard(const RTKWatchPauseGuard&) = delete;
    RTKWatchPauseGuard& operator=(const RTKWatchPauseGuard&) = delete;
};

// The status callback every communicator registers (context: the thread).
void DriverStatusCallback(void* context);
// The stream callback of message type 28 (context: the thread).
void ProjectionCallback(void* context, const SensorMessage* message, unsigned long value);
// Correction transfers of the receiver's radio and of the relays; forwarded
// to the GNSS communicator's tracker.
void RTKCorrectionCallback(unsigned int status, const unsigned char* data, unsigned int length);

// The window the instrument threads post to (the shell names it); false when
// there is none, and then the message is logged as dropped.
bool PostInstrumentMessage(const char* log_text, unsigned message);
