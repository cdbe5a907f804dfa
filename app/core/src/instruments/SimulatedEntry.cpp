#include <core/instruments/SimulatedEntry.h>
#include <mutex>

namespace
{
std::mutex g_prompts_lock;
SimulatedMeasurementPrompt g_measurement_prompt;
SimulatedAnglesPrompt g_angles_prompt;
} // namespace

void SetSimulatedEntryPrompts(SimulatedMeasurementPrompt measurement, SimulatedAnglesPrompt angles)
{
    std::lock_guard<std::mutex> lock(g_prompts_lock);
    g_measurement_prompt = std::move(measurement);
    g_angles_prompt = std::move(angles);
}

ErrorID AskSimulatedMeasurement(double& horizontal, double& vertical, double& distance)
{
    SimulatedMeasurementPrompt prompt;
    {
        std::lock_guard<std::mutex> lock(g_prompts_lock);
        prompt = g_measurement_prompt;
    }
    if (!prompt)
        return SIMULATED_ENTRY_CANCELLED;
    return prompt(horizontal, vertical, distance) == 0 ? 0 : SIMULATED_ENTRY_CANCELLED;
}

ErrorID AskSimulatedAngles(double& horizontal, double& vertical)
{
    SimulatedAnglesPrompt prompt;
    {
        std::lock_guard<std::mutex> lock(g_prompts_lock);
        prompt = g_angles_prompt;
    }
    if (!prompt)
        return SIMULATED_ENTRY_CANCELLED;
    return prompt(horizontal, vertical) == 0 ? 0 : SIMULATED_ENTRY_CANCELLED;
}
