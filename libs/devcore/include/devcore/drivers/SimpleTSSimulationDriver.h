#pragma once
// A manual total station without an instrument: every reading comes from a
// function of the main program, which computes what a real instrument at the
// current station would measure.

#include <devcore/drivers/TPSDriver.h>

// Horizontal angle, vertical angle from the horizon (radians) and slope
// distance (metres) of one measurement.
typedef ErrorID (*SimulatedMeasurementFunction)(double& horizontal, double& vertical, double& distance);
// Horizontal angle and vertical angle from the horizon (radians).
typedef ErrorID (*SimulatedAnglesFunction)(double& horizontal, double& vertical);

class SimpleTSSimulationDriver : public TPSDriver
{
public:
    // Either function may be null; the measurement it serves then answers 1.
    SimpleTSSimulationDriver(const DoDynObjectInfo& info, IProtocol* protocol,
                             SimulatedMeasurementFunction measurement, SimulatedAnglesFunction angles);

    bool AcceptsCommand(CommandType type) override;
    ErrorID EstablishLink(StatusReport* report) override;
    ErrorID Ping(StatusReport* report) override;
    ErrorID SetAngle(double horizontal) override;
    ErrorID PowerOn() override;
    ErrorID PowerOff() override;
    ErrorID Reset(StatusReport* report) override;
    ErrorID SetBaud(unsigned long baud) override;
    // One call of the measurement function; 1 (not recorded) without one,
    // the function's own failure unchanged.
    ErrorID MeasurePosition(SensorMessage*& message, StatusReport* report) override;
    // One call of the angles function, likewise.
    ErrorID MeasureAngle(SensorMessage*& message, StatusReport* report) override;
    IPort* GetPort() override;

    SimulatedAnglesFunction m_angles_function;
    SimulatedMeasurementFunction m_measurement_function;
};
