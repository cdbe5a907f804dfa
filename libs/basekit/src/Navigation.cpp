#include <basekit/Navigation.h>
#include <cmath>

double Navigation::vel(double x1, double y1, double z1, double x2, double y2, double z2, double t1, double t2)
{
    if (t2 == t1)
        return 0.0;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double dz = z2 - z1;
    return std::sqrt(dx * dx + dy * dy + dz * dz) / (t2 - t1);
}

double Navigation::vmg(double course, double bearing, double speed)
{
    return speed * std::cos((course - bearing) * 0.017453292519943295);
}

double Navigation::etta(double speed, double distance)
{
    if (speed == 0.0)
        return 0.0;
    return distance / speed * 1000.0;
}

void Navigation::etaTime(int32_t milliseconds, int32_t& hours, int32_t& minutes, double& seconds)
{
    SYSTEMTIME now{};
    GetSystemTime(now);
    etaTime(milliseconds, now, hours, minutes, seconds);
}

void Navigation::etaTime(int32_t milliseconds, const SYSTEMTIME& utcNow, int32_t& hours, int32_t& minutes,
                         double& seconds)
{
    hours = milliseconds / 3600000;
    minutes = (milliseconds % 3600000) / 60000;
    seconds = (milliseconds % 60000) * 0.001;

    hours += utcNow.wHour;
    minutes += utcNow.wMinute;
    seconds += (utcNow.wSecond * 1000 + utcNow.wMilliseconds) * 0.001;

    if (seconds >= 60.0)
    {
        seconds -= 60.0;
        minutes += 1;
    }
    if (minutes >= 60)
    {
        minutes -= 60;
        hours += 1;
    }
}
