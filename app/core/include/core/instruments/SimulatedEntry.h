#pragma once
// The readings of the manual total-station simulation come from the user: a
// measurement (two angles and a slope distance) or two angles. The screens
// install the prompts that ask for them; without a prompt there is no one to
// ask, and the reading is cancelled.

#include <basekit/Errors.h>
#include <functional>

// The result of a reading the user cancelled.
constexpr ErrorID SIMULATED_ENTRY_CANCELLED = 234;

using SimulatedMeasurementPrompt =
    std::function<ErrorID(double& horizontal, double& vertical, double& distance)>;
using SimulatedAnglesPrompt = std::function<ErrorID(double& horizontal, double& vertical)>;

void SetSimulatedEntryPrompts(SimulatedMeasurementPrompt measurement, SimulatedAnglesPrompt angles);

// Angles in radians, the distance in metres; 0, or 234 when cancelled.
ErrorID AskSimulatedMeasurement(double& horizontal, double& vertical, double& distance);
ErrorID AskSimulatedAngles(double& horizontal, double& vertical);
