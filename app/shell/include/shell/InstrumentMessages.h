#pragma once
// The instrument plumbing every screen shares: the communicator thread that
// runs one controller's message streams, the stream callbacks that run on
// that thread and post 1543/1544 to the window the window list names, and the
// first-start connection of the selected GNSS receiver.
//
// Callbacks never touch a window: they hand the message to the stream's
// tracker and post; the user-interface thread reads the latest message when
// the posted message arrives.

#include <atomic>
#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cstdint>
#include <devcore/drivers/IDriver.h>
#include <devcore/drivers/LibraryDriverThread.h>
#include <platform/Window.h>

class PositionDriverController;
class SensorMessage;
class StatusReport;

// Notes when the last streamed message of a communicator arrived.
class StreamMessageStamp
{
public:
    // Stamps the receive time of a message; 1 for a message, 0 for the null
    // message of a stopped stream.
    int PositionMessageCallback(const SensorMessage* message, unsigned long age);
    uint32_t LastMessageTick() const { return m_last_tick.load(); }
    unsigned long MessageCount() const { return m_count.load(); }

private:
    std::atomic<uint32_t> m_last_tick{0};
    std::atomic<unsigned long> m_count{0};
};

namespace detail
{
// Holds the driver pointer the thread reads; a base of its own so that it
// exists before the thread that keeps a reference to it.
struct DriverSlot
{
    IPositionDriver* m_driver_slot = nullptr;
};
} // namespace detail

// Runs the message streams of one controller's driver for the screens; the measurement hub's
// driver thread is the controller's own DriverCommunicator.
class StreamCommunicator : private detail::DriverSlot, public LibraryDriverThread
{
public:
    explicit StreamCommunicator(IPositionDriver* driver);
    ~StreamCommunicator() override;
    StreamCommunicator(const StreamCommunicator&) = delete;
    StreamCommunicator& operator=(const StreamCommunicator&) = delete;

    StreamMessageStamp& GetTracker() { return m_tracker; }
    void SetDriver(IPositionDriver* driver) { m_driver_slot = driver; }
    IPositionDriver* GetDriver() const { return m_driver_slot; }

private:
    StreamMessageStamp m_tracker;
};

// The communicator of a controller, made on first use and following the
// controller's current driver; null for a null controller.
StreamCommunicator* GetStreamCommunicator(PositionDriverController* controller);
// Stops and destroys every communicator (before the controllers go).
void ReleaseStreamCommunicators();

// Stream callbacks; the context is the communicator that runs the stream.
void GPSPositionMessageCallback(void* context, const SensorMessage* message, unsigned long age);
void TPSPositionMessageCallback(void* context, const SensorMessage* message, unsigned long age);
void TPSAnglesMessageCallback(void* context, const SensorMessage* message, unsigned long age);

// Creates the driver of the selected GNSS receiver in the device manager's
// controller when it has none, opens its link and starts its position stream
// with GPSPositionMessageCallback. 0 when the stream runs.
ErrorID ConnectSelectedGNSSReceiver(StatusReport* report);

// The latest position of the GNSS controller's stream: latitude and
// longitude in radians, elevation in metres. False when none came yet.
bool GetLatestGNSSPosition(double& latitude, double& longitude, double& elevation);

class CWnd;
class GPSDriverController;

// The text message of a cloud chat that travels with message 1530; the
// window that receives it deletes it.
class ChatMessage
{
public:
    virtual ~ChatMessage() = default;
    String m_sender;
    String m_text;
};

// Hands the driver's NMEA output the geoid separation at the controller's
// current position (0 without an open job). Nothing without the main view's
// measurement hub or when the driver takes no NMEA updates.
void UpdateNMEAWriterGeoidSeparation(PositionDriverController* controller);
// Reconnects the correction link after its watchdog asked to; window (or the
// main frame) owns the progress. 1 when it ran, 0 without a main view or job.
int HandleReconnectRTK(CWnd* window);
// Takes a chat message posted with 1530 (null allowed); 1.
int OnChatMessage(WPARAM wParam, CWnd* window);
// Fills in the screens' instrument-message services this program has.
void RegisterInstrumentMessageServices();
