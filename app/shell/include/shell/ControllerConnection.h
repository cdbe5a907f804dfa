#pragma once
// Choosing the instrument controller a screen talks to, and giving a
// simulated instrument the job's simulation position.

class Job;
class PositionDriverController;

// The GNSS controller when the selected instrument is of a GNSS class, else
// the total-station controller; the secondary controller is the other one.
PositionDriverController* GetPrimaryController();
PositionDriverController* GetSecondaryController();

// Moves a simulated instrument to the job's simulation latitude, longitude
// (degrees) and elevation; other instruments are left alone.
void SetSimulationLatLonElvFromJob(PositionDriverController& controller, const Job& job);
