#include <cmath>
#include <numbers>
#include <ui/calculator/CalcAuxConversions.h>

namespace CalcAuxConversions
{
void PolarToRectangular(double distance, double azimuth, double& first, double& second)
{
    first = distance * std::sin(azimuth);
    second = distance * std::cos(azimuth);
}

bool RectangularToPolar(double first, double second, double& distance, double& azimuth)
{
    distance = std::hypot(first, second);
    if (first == 0.0 && second == 0.0)
        return false;
    double a = std::atan2(first, second);
    if (a < 0.0)
        a += 2.0 * std::numbers::pi;
    if (a >= 2.0 * std::numbers::pi)
        a = 0.0;
    azimuth = a;
    return true;
}
} // namespace CalcAuxConversions
