#pragma once
// The smallest concrete GNSS driver, for the tests of the driver bases: it
// answers the operations that the bases leave to a real driver from
// settable results, counts what it was asked and plays a queue of stream
// messages. Without a protocol argument it runs over a plain Protocol without
// connection.

#include <cstdio>
#include <deque>
#include <devcore/PositionMessage.h>
#include <devcore/drivers/GPSDriver.h>
#include <devcore/protocols/Protocol.h>
#include <functional>
#include <set>

class TestGNSSDriver : public GPSDriver
{
public:
    static DoDynObjectInfo Info()
    {
        DoDynObjectInfo info;
        info.name = L"Test receiver";
        info.folder = L"/data/";
        return info;
    }

    explicit TestGNSSDriver(IProtocol* protocol = new Protocol(L"Protocol"), bool* destroyed = nullptr)
        : GPSDriver(Info(), protocol), m_destroyed(destroyed)
    {
    }
    ~TestGNSSDriver() override
    {
        if (m_destroyed != nullptr)
            *m_destroyed = true;
        for (SensorMessage* message : m_stream)
            message->Release();
    }

    ErrorID EstablishLink(StatusReport*) override
    {
        m_calls.push_back("EstablishLink");
        return m_link_result != 0 ? ErrorString(m_link_result) : 0;
    }
    ErrorID Ping(StatusReport*) override
    {
        m_calls.push_back("Ping");
        return m_ping_result;
    }
    ErrorID PowerOn() override
    {
        m_calls.push_back("PowerOn");
        return 0;
    }
    ErrorID PowerOff() override
    {
        m_calls.push_back("PowerOff");
        return 0;
    }
    ErrorID Reset(StatusReport*) override
    {
        m_calls.push_back("Reset");
        return 0;
    }
    ErrorID SetBaud(unsigned long baud) override
    {
        m_baud = baud;
        return 0;
    }
    ErrorID SendSettings(StatusReport*) override
    {
        m_calls.push_back("SendSettings");
        return m_settings_result != 0 ? ErrorString(m_settings_result) : 0;
    }

    // Streams: a kind runs once started; each read takes the next queued
    // message while the kind runs, else times out (4).
    ErrorID StartStream(MessageType type, StatusReport*) override
    {
        m_calls.push_back("StartStream");
        m_running.insert(type);
        return 0;
    }
    ErrorID StopStream(MessageType type, StatusReport*) override
    {
        m_calls.push_back("StopStream");
        if (type == MSG_TYPE_ALL)
            m_running.clear();
        else
            m_running.erase(type);
        return 0;
    }
    ErrorID GetStreamMessage(SensorMessage*& message, unsigned long, bool, MessageType type,
                             StatusReport*) override
    {
        message = nullptr;
        if (m_running.count(type) == 0 || m_stream.empty())
            return ErrorString(4);
        message = m_stream.front();
        m_stream.pop_front();
        return 0;
    }
    // Queues a position message whose sensor name is the number.
    void QueueMessage(int number)
    {
        GPSRawPoint point;
        m_stream.push_back(new GPSPositionMessage(point, String(std::to_wstring(number).c_str()), false));
    }

    bool AcceptsCommand(CommandType type) override
    {
        if (m_accepted.count(type) != 0)
            return true;
        return GPSDriver::AcceptsCommand(type);
    }
    ErrorID GetModelInfo(StatusReport* report) override
    {
        if (!m_model_from_receiver)
            return GPSDriver::GetModelInfo(report);
        m_calls.push_back("GetModelInfo");
        std::snprintf(m_model_name, sizeof m_model_name, "%s", "R10");
        std::snprintf(m_firmware_version, sizeof m_firmware_version, "%s", "5.42");
        std::snprintf(m_serial_number, sizeof m_serial_number, "%s", "SN-1");
        m_oem_board_number = 7;
        m_have_model_info = true;
        return 0;
    }
    ErrorID HardReset(StatusReport* report) override
    {
        return m_hard_reset ? m_hard_reset(report) : GPSDriver::HardReset(report);
    }
    ErrorID ResetFactoryDefaults(StatusReport* report) override
    {
        return m_factory_reset ? m_factory_reset(report) : GPSDriver::ResetFactoryDefaults(report);
    }

    using PositionDriver::AssignProtocol;

    bool* m_destroyed;
    std::vector<std::string> m_calls;
    ErrorID m_link_result = 0;
    ErrorID m_ping_result = 0;
    ErrorID m_settings_result = 0;
    unsigned long m_baud = 0;
    std::set<MessageType> m_running;
    std::deque<SensorMessage*> m_stream;
    std::set<CommandType> m_accepted;
    bool m_model_from_receiver = false;
    std::function<ErrorID(StatusReport*)> m_hard_reset;
    std::function<ErrorID(StatusReport*)> m_factory_reset;
};
