#pragma once

// Averaging of several positions of one point: plain arithmetic means of the used values
// (easting and northing over the items used horizontally, elevation over those used
// vertically), standard deviations in population form (divided by n), and each used item's
// horizontal residual (plane distance from the mean) and vertical residual.

#include <vector>

constexpr double kAverageNotComputed = -98765432.1;

struct AveragingItem
{
    double m_East = 0.0;
    double m_North = 0.0;
    double m_Elevation = 0.0;
    bool m_UseHorizontal = true;
    bool m_UseVertical = true;
    double m_HorizontalResidual = kAverageNotComputed;
    double m_VerticalResidual = kAverageNotComputed;
};

struct AveragingResult
{
    double m_MeanEast = kAverageNotComputed;
    double m_MeanNorth = kAverageNotComputed;
    double m_MeanElevation = kAverageNotComputed;
    double m_SdEast = kAverageNotComputed;
    double m_SdNorth = kAverageNotComputed;
    double m_SdElevation = kAverageNotComputed;

    // Accepted when the horizontal or the vertical part could be computed.
    bool IsAccepted() const
    {
        return (m_MeanEast != kAverageNotComputed && m_MeanNorth != kAverageNotComputed &&
                m_SdEast != kAverageNotComputed && m_SdNorth != kAverageNotComputed) ||
               (m_MeanElevation != kAverageNotComputed && m_SdElevation != kAverageNotComputed);
    }
};

// Computes the result and writes the residuals of the used items (the others get the
// not-computed value).
AveragingResult AveragePositions(std::vector<AveragingItem>& items);
