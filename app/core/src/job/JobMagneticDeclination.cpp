#include <basekit/Errors.h>
#include <basekit/GeoMagnetic.h>
#include <core/job/Job.h>
#include <ctime>
#include <platform/Folders.h>

namespace
{
constexpr double kUnsetHeight = 98765432.1;
} // namespace

ErrorID ComputeMagneticDeclinationAt(const String& folder, double year, double latitude, double longitude,
                                     double height, double* declination)
{
    // Only a position that is zero in all three is empty: a real place can have latitude,
    // longitude and height that add up to 0.
    if ((latitude == 0.0 && longitude == 0.0 && height == 0.0) || height == kUnsetHeight)
        return ErrorString(43, L"No position for the magnetic declination");
    GeoMagnetic model;
    model.m_folder = folder;
    bool ok = true;
    const double value = model.CalculateMagneticDec(year, latitude, longitude, height, &ok);
    if (declination != nullptr)
        *declination = value;
    if (!ok)
        return ErrorString(23, L"The geomagnetic model cannot be used");
    return 0;
}

ErrorID ComputeMagneticDeclination(double latitude, double longitude, double height, double* declination)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    GeoMagnetic calendar;
    const double year = calendar.julday(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    std::string folder = Folders::ProgramFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    String wideFolder;
    wideFolder.AssignUTF8(folder.c_str());
    return ComputeMagneticDeclinationAt(wideFolder, year, latitude, longitude, height, declination);
}

double Job::GetCompassDeclination(double latitude, double longitude, double height, double threshold)
{
    if (m_dc_compass_use_auto_magnetic_declination == 0)
        return m_dc_compass_user_magnetic_declination_deg;
    const double dLat = latitude - m_declination_latitude;
    const double dLon = longitude - m_declination_longitude;
    if (dLat * dLat + dLon * dLon > threshold)
    {
        ComputeMagneticDeclination(latitude, longitude, height, &m_declination_cache);
        m_declination_latitude = latitude;
        m_declination_longitude = longitude;
    }
    return m_declination_cache;
}
