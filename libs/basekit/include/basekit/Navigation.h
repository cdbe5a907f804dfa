#pragma once

// Navigation: four small formulas for travelling to a target: the speed
// between two timed positions, the velocity made good toward a bearing, the
// time to go and the clock time of arrival. The class holds no state.

#include <cstdint>
#include <platform/Clock.h>

class Navigation
{
public:
    Navigation() {}
    Navigation(const Navigation&) {}
    Navigation& operator=(const Navigation&) { return *this; }

    // Straight-line distance between the two points divided by t2 - t1; 0 when
    // the times are equal. Units follow the inputs.
    double vel(double x1, double y1, double z1, double x2, double y2, double z2, double t1, double t2);

    // The part of speed made good toward the target: speed * cos(course -
    // bearing), both directions in degrees.
    double vmg(double course, double bearing, double speed);

    // Time to go in milliseconds for a distance in metres at a speed in metres
    // per second; 0 when the speed is 0.
    double etta(double speed, double distance);

    // The UTC clock time of arrival after the given milliseconds to go. Hours
    // are not wrapped at 24.
    void etaTime(int32_t milliseconds, int32_t& hours, int32_t& minutes, double& seconds);
    // The same from a given UTC clock reading.
    static void etaTime(int32_t milliseconds, const SYSTEMTIME& utcNow, int32_t& hours, int32_t& minutes,
                        double& seconds);
};
