#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/job/Job.h>

bool Job::IsTiltCorrectionActive() const
{
    return uCorrectForTilt != 0 && DeviceManager::Instance().HasGPSController() &&
           DeviceManager::Instance().GetGPSController()->HasDriver();
}
