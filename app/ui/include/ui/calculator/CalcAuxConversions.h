#pragma once
// The calculator's conversion between a distance with a direction
// (azimuth, clockwise from north, in radians) and two rectangular
// components: the first along east, the second along north. Both keep their
// signs, and the direction comes back in the right quadrant, so a
// conversion there and back returns what was typed.
namespace CalcAuxConversions
{
// first = d * sin(azimuth), second = d * cos(azimuth).
void PolarToRectangular(double distance, double azimuth, double& first, double& second);
// distance = hypot(first, second); azimuth in [0, 2*pi). False when both
// components are zero: the distance is 0 and the direction is left as it is.
bool RectangularToPolar(double first, double second, double& distance, double& azimuth);
} // namespace CalcAuxConversions
