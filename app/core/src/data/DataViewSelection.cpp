// Switching the instrument in use from the main view: the selection's class
// changes, the controller that served the old class lets its instrument go,
// and the controller of the new class is given the selected instrument.

#include <basekit/DebugLog.h>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/instruments/TSDriverController.h>

namespace
{
bool IsGNSSClass(int32_t mode)
{
    return mode == InstrumentSelection::MODE_ROVER || mode == InstrumentSelection::MODE_BASE ||
           mode == InstrumentSelection::MODE_GNSS_SIMULATION || mode == InstrumentSelection::MODE_RAW_ONLY;
}

// Puts the selection's class in place; false when it already was.
bool ChangeClass(int32_t mode)
{
    InstrumentSelection& selection = InstrumentSelection::Current();
    if (selection.mode == mode)
        return false;
    selection.mode = mode;
    return true;
}
} // namespace

bool Data::ReleaseCurrentController(PositionDriverController* controller)
{
    if (!controller)
        return true;
    if (controller->HasDriver())
        controller->GetCommunicator().StopPositionStream();
    controller->ReleaseDriver();
    return true;
}

ErrorID Data::RestartInstrument(HWND panel, bool connect, bool reinitialise)
{
    (void)panel;
    if (reinitialise)
        InitData();
    const InstrumentSelection& selection = InstrumentSelection::Current();
    const bool gnss = selection.IsGNSSMode();
    PositionDriverController* controller = DeviceManager::Instance().GetController(gnss);
    const ControllerInstrument instrument =
        selection.GetControllerInstrument(gnss ? ControllerKind::GNSS : ControllerKind::TotalStation);
    ControllerSettings settings = controller->GetControllerSettings();
    settings.instrument_type = instrument.make;
    settings.model = instrument.model;
    settings.mode = gnss ? (instrument.role > 0 ? instrument.role : ROLE_ROVER) : ROLE_TOTAL_STATION;
    const ControllerSettings& current = controller->GetControllerSettings();
    if (!controller->HasDriver() || current.instrument_type != settings.instrument_type ||
        current.model != settings.model || current.mode != settings.mode)
    {
        if (ErrorID error = controller->Select(settings))
            return error;
    }
    if (!connect)
        return 0;
    if (ErrorID error = controller->GuaranteePortOpened(nullptr))
        return error;
    return controller->GetCommunicator().GuaranteeCommunicationsActive();
}

ErrorID Data::EstablishFirstReceiverConnection(HWND owner)
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "Data::EstablishFirstReceiverConnection");
    if (!InstrumentSelection::Current().IsGNSSMode())
        return 0;
    return RestartInstrument(owner, true, false);
}

ErrorID Data::SelectInstrumentClass(int32_t mode, bool ready, bool keepOtherController)
{
    const int32_t before = InstrumentSelection::Current().mode;
    if (!ChangeClass(mode))
        return 0;
    if (!keepOtherController)
        ReleaseCurrentController(DeviceManager::Instance().GetController(IsGNSSClass(before)));
    return RestartInstrument(nullptr, ready, true);
}

ErrorID Data::SelectGNSSRover(bool ready, bool keepOtherController)
{
    return SelectInstrumentClass(InstrumentSelection::MODE_ROVER, ready, keepOtherController);
}

ErrorID Data::SelectGNSSBase(bool ready, bool keepOtherController)
{
    return SelectInstrumentClass(InstrumentSelection::MODE_BASE, ready, keepOtherController);
}

ErrorID Data::SelectGNSSRawLogger(bool ready, bool keepOtherController)
{
    return SelectInstrumentClass(InstrumentSelection::MODE_RAW_ONLY, ready, keepOtherController);
}

ErrorID Data::SelectTotalStation(bool ready, bool keepOtherController)
{
    return SelectInstrumentClass(InstrumentSelection::MODE_TOTAL_STATION, ready, keepOtherController);
}

ErrorID Data::RestoreSelection(const InstrumentSelection& saved)
{
    InstrumentSelection::Current() = saved;
    return RestartInstrument(nullptr, false, false);
}

int Data::UpdateSensorThenMeasure(bool initialise)
{
    InstrumentSelection& selection = InstrumentSelection::Current();
    switch (selection.mode)
    {
    case InstrumentSelection::MODE_ROVER:
    case InstrumentSelection::MODE_GNSS_SIMULATION:
        selection.mode = InstrumentSelection::MODE_TOTAL_STATION;
        break;
    case InstrumentSelection::MODE_TOTAL_STATION:
    case InstrumentSelection::MODE_TS_SIMULATION:
        selection.mode = InstrumentSelection::MODE_ROVER;
        break;
    default:
        return 0;
    }
    return RestartInstrument(nullptr, true, initialise) == 0 ? 1 : 0;
}

int Data::TakePlanningPosition(int kind, int mode)
{
    return TakeGPSReading(kind, mode) == 1 ? 1 : 0;
}
