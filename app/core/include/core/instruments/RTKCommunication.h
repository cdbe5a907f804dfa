#pragma once
// The keeper of a GNSS receiver's correction link: the base's radio or
// network start, the rover's correction radio, the backup and main
// correction networks reached through the data collector, and StarFire over
// IP. It owns the data collector's internet connection and its telephone
// line.

#include <basekit/String.h>
#include <core/instruments/Communication.h>
#include <core/instruments/DCInternetConnection.h>
#include <core/instruments/TapiWrapper.h>
#include <cstdint>
#include <platform/Window.h>

class DriverStatusTracker;
class PositionDriverController;
class StatusReport;

class RTKCommunication : public Communication
{
public:
    RTKCommunication(DriverStatusTracker& tracker, PositionDriverController& controller);
    ~RTKCommunication() override;

    // For a correction device that is the data collector's internet link the
    // answer also lapses 5000 ms after the relay last moved corrections.
    bool HasCommunication() override;
    // Makes the correction link of the receiver's role; 20 for a controller
    // that is not a GNSS receiver's, 234 when the user cancelled.
    virtual ErrorID GuaranteeCommunication(HWND& owner, StatusReport* report);

    DCInternetConnection& GetConnection() { return m_connection; }
    TapiWrapper& GetTapi() { return m_tapi; }
    // The correction source a configuration screen chose, by name and value.
    void SetName(const String& name, int32_t value)
    {
        m_name = name;
        m_name_value = value;
    }
    const String& GetName() const { return m_name; }
    int32_t GetNameValue() const { return m_name_value; }

private:
    DCInternetConnection m_connection;
    TapiWrapper m_tapi;
    String m_name;
    int32_t m_name_value = 0;
    DriverStatusTracker& m_tracker;
    PositionDriverController& m_controller;
};
