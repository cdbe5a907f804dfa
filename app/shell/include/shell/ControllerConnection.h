#pragma once
// Choosing the instrument controller a screen talks to, and giving a
// simulated instrument the job's simulation position.

class InstrumentSelection;
class Job;
class PositionDriverController;
class StatusReport;

// Owns one status report: replacing it deletes the one held before, and the
// holder's end deletes the one it holds.
class StatusReportHolder
{
public:
    StatusReportHolder() = default;
    explicit StatusReportHolder(StatusReport* report) : m_report(report) {}
    ~StatusReportHolder();
    StatusReportHolder(const StatusReportHolder&) = delete;
    StatusReportHolder& operator=(const StatusReportHolder&) = delete;

    void Reset(StatusReport* report);
    StatusReport* Get() const { return m_report; }

private:
    StatusReport* m_report = nullptr;
};

// The GNSS controller when the selected instrument is of a GNSS class, else
// the total-station controller; the secondary controller is the other one.
PositionDriverController* GetPrimaryController();
PositionDriverController* GetSecondaryController();

// Moves a simulated instrument to the job's simulation latitude, longitude
// (degrees) and elevation; other instruments are left alone.
void SetSimulationLatLonElvFromJob(PositionDriverController& controller, const Job& job);

// Creates the controller's driver for the selected instrument and reads its
// settings; without a job nothing is created. When the driver factory gave
// another make or model than the selection names, the selection follows the
// driver. True when the driver was created.
bool NewInstrumentDriver(PositionDriverController& controller, InstrumentSelection& selection,
                         const Job* job);
// True when the controller's driver is the selected instrument's or was
// made anew for it.
bool EnsureInstrumentDriver(PositionDriverController& controller, InstrumentSelection& selection,
                            const Job* job);
