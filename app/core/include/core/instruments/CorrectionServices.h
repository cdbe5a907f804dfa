#pragma once
// Services that the instrument links call in parts of the program still to
// come: the correction network and radio set-up of the RTK configuration
// screens, the notice window, the main view's inertial-sensor check and the
// radio and modem drivers. Each answers that it is not in this build (an
// error on the stack, never a pretend success) until its part replaces it.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <devcore/GPSOptionTexts.h>
#include <platform/Window.h>

class CEPortConnectorThread;
class Data;
class GPSDriverController;
class IPort;
class IPositionDriver;
class IRadioDriver;
class PositionDriverController;
class StatusReport;

// Connects the configured correction network (the backup one when asked).
ErrorID ConnectToRTKNetwork(HWND parent, Data* hub, int mode, StatusReport* report,
                            GPSDriverController* controller, bool backup);
// Starts a base's corrections through its radio.
ErrorID StartBaseRadio(GPSDriverController& controller, RadioType device, InternalRadio internal,
                       NetworkType network, int32_t second_network, StatusReport* report);
// Selects the rover's correction radio and its backup, duplicate and bridge
// radios, then imports the job's localization.
ErrorID SelectRoverRadio(GPSDriverController& controller, StatusReport* report);
// Starts StarFire over IP with the configured source.
ErrorID StartStarFireOverIP(GPSDriverController& controller, StatusReport* report);
// Opens the port of a Bluetooth correction radio.
ErrorID OpenBluetoothRadioPort(GPSDriverController& controller, IPort*& port, StatusReport* report);
// The notice window over owner (the main window when null).
ErrorID ShowNoticeDialog(const String& text, HWND owner);
// Checks the calibration of the instrument's inertial sensors after a link.
ErrorID CheckIMUCalibrationStatus(PositionDriverController& controller);
// The correction radio of a receiver.
ErrorID CreateRadio(IRadioDriver*& radio, RadioType type, InternalRadio internal, IPositionDriver* driver,
                    CEPortConnectorThread* connector);
