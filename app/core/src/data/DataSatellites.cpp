// The satellites the GNSS receiver tracks, copied from its newest satellite
// message into the hub's table, one row per satellite in whole degrees with a
// rising or setting trend.

#include <cmath>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/GPSDriverController.h>
#include <devcore/SensorMessage.h>
#include <memory>

namespace
{
constexpr double kMissingElevation = 98765432.1;
constexpr double kRadiansToDegrees = 180.0 / M_PI;

int WholeDegrees(double radians)
{
    return static_cast<int>(radians * kRadiansToDegrees);
}
} // namespace

ErrorID ReadSatelliteList(IPositionDriver* driver, int32_t& rowCount, int32_t rows[][SATELLITE_ROW_WORDS],
                          int mode)
{
    if (!driver)
        return ErrorString(20);
    SensorMessage* received = nullptr;
    ErrorID error = 0;
    DriverCommunicator* communicator = GetGPSDriverCommunicator();
    if (communicator && communicator->IsStreaming(MSG_TYPE_SAT_INFO))
    {
        switch (mode)
        {
        case 0:
            if (communicator->GetCachedMessage(MSG_TYPE_SAT_INFO, received) == 0xFFFFFFFFul && !received)
                error = 4;
            break;
        case 1:
            if (!communicator->GetRecentMessage(MSG_TYPE_SAT_INFO, received, 0, 2000))
                error = 4;
            break;
        default:
            error = communicator->GetNextMessage(MSG_TYPE_SAT_INFO, received);
            break;
        }
    }
    else
        error = driver->GetMessageW(MSG_TYPE_SAT_INFO, received, 1000, nullptr);
    std::unique_ptr<SensorMessage, void (*)(SensorMessage*)> message(received,
                                                                     [](SensorMessage* m)
                                                                     {
                                                                         if (m)
                                                                             m->Release();
                                                                     });
    if (error != 0)
        return error;
    if (!message)
        return ErrorString(20);
    const auto* info = dynamic_cast<const SatInfoMessage*>(message.get());
    if (!info || message->GetMessageType() != MSG_TYPE_SAT_INFO)
        return ErrorString(33);
    VisibleSatList satellites;
    info->GetInfo(satellites);
    const bool allSignals =
        driver->AcceptsCommand(CMD_SUPPORTS_SNL2) || driver->AcceptsCommand(CMD_SUPPORTS_SNL5);
    int k = 0;
    for (const VisibleSat& sat : satellites)
    {
        if (k >= SATELLITE_ROWS)
            break;
        int32_t* row = rows[k];
        const int elevation = sat.elevation == kMissingElevation ? 0 : WholeDegrees(sat.elevation);
        // The receivers here report no rising flag: the trend is the change
        // since the row's first elevation.
        if (row[SATELLITE_FIRST_ELEVATION] == 0)
            row[SATELLITE_FIRST_ELEVATION] = row[SATELLITE_ELEVATION];
        row[SATELLITE_TREND] = elevation - row[SATELLITE_FIRST_ELEVATION];
        row[SATELLITE_PRN] = sat.prn;
        row[SATELLITE_ELEVATION] = elevation;
        row[SATELLITE_AZIMUTH] = WholeDegrees(sat.azimuth);
        if (allSignals)
        {
            row[SATELLITE_SIGNAL] = sat.signalToNoise[0];
            row[SATELLITE_SIGNAL + 1] = sat.signalToNoise[1];
            row[SATELLITE_SIGNAL + 2] = sat.signalToNoise[2];
        }
        else
            row[SATELLITE_SIGNAL] = sat.signalToNoise[1] > 0 || sat.signalToNoise[0] < 1
                                        ? sat.signalToNoise[1]
                                        : sat.signalToNoise[0];
        row[SATELLITE_USED] = sat.use == 1 ? 1 : 0;
        row[SATELLITE_CONSTELLATION] = static_cast<int32_t>(sat.system);
        ++k;
    }
    rowCount = k;
    return 0;
}

bool Data::ReadSatellites(int mode)
{
    GPSDriverController* gps = DeviceManager::Instance().GetGPSController();
    if (GuaranteeControllerCommunication(gps, nullptr) != 0)
        return false;
    return ReadSatelliteList(gps->GetDriver(), m_reading_count, m_reading_table, mode) == 0;
}
