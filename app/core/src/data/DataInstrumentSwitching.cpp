#include <basekit/SettingsDB.h>
#include <core/data/Data.h>
#include <core/instruments/CorrectionRelays.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/instruments/InstrumentSwitching.h>
#include <core/job/Job.h>
#include <core/shell/ShellServices.h>

int Data::StopInstrument(PositionDriverController* controller)
{
    if (!controller)
        return 1;
    if (controller->IsGPS())
    {
        auto* gps = static_cast<GPSDriverController*>(controller);
        if (gps->StopLoggingToCollector(ShellMainWindow()))
            return 0;
        if (Job* job = GetJob(); job && !DeviceManager::Instance().IsHybridMode())
            job->StopUsingRTCM3Projection();
    }
    ReleasePortConnectorThread();
    EndDCInternetRelay();
    if (controller->HasDriver())
        controller->GetCommunicator().StopPositionStream();
    controller->ReleaseDriver();
    return 1;
}

int Data::RestartInstrument(bool start_stream, bool reset)
{
    if (reset)
        InitData();
    PositionDriverController* controller = GetCurrentInstrumentController();
    ErrorID result = MatchControllerToSelection(*controller, InstrumentSelection::Current());
    if (result == 0 && start_stream)
        result = EnsureControllerReady(*controller, nullptr);
    return result == 0 ? 1 : 0;
}

int Data::ToggleInstrument(bool reset)
{
    InstrumentSelection& selection = InstrumentSelection::Current();
    if (selection.IsGNSSMode())
        selection.SetModeTotalStation();
    else if (selection.IsTotalStationMode())
        selection.SetModeRover();
    else
        return 0;
    return RestartInstrument(false, reset);
}

int Data::SwitchToTotalStation(bool start_stream, bool already_stopped)
{
    InstrumentSelection& selection = InstrumentSelection::Current();
    if (selection.IsGNSSMode() && !selection.IsGPSModeBracket())
        return 1;
    if (!already_stopped && StopInstrument(GetCurrentInstrumentController()) == 0)
        return 0;
    selection.SetModeTotalStation();
    return RestartInstrument(start_stream, true);
}

int Data::SelectInstrument(const InstrumentSelection& wanted)
{
    InstrumentSelection& current = InstrumentSelection::Current();
    if (wanted.IsGNSSMode() == current.IsGNSSMode() && wanted.mode == current.mode &&
        wanted.GetInstrumentType() == current.GetInstrumentType() &&
        wanted.GetSubType() == current.GetSubType())
        return 1;
    int32_t kind = ROLE_TOTAL_STATION;
    if (wanted.IsGNSSMode())
        kind = wanted.IsRawOnly() ? ROLE_RAW_ONLY : wanted.IsBase() ? ROLE_BASE : ROLE_ROVER;
    if (!DeviceManager::Instance().IsHybridMode() && StopInstrument(GetCurrentInstrumentController()) == 0)
        return 0;
    current.SetFromController(wanted.GetInstrumentType(), kind, wanted.GetSubType(), true);
    PositionDriverController* controller = GetCurrentInstrumentController();
    const bool streaming =
        controller->HasDriver() && controller->GetCommunicator().IsStreaming(MSG_TYPE_POSITION);
    return RestartInstrument(!streaming, true);
}

bool Data::ModelAllowedOnCollector(int32_t collector, int32_t make, int32_t, int32_t sub_type)
{
    switch (make)
    {
    case '4':
        if (sub_type == 44)
            return collector == 32;
        if (sub_type == 43)
            return collector == 38;
        return true;
    case '6':
        return sub_type != 29 || collector == 3;
    case 'G':
        if (sub_type >= 0 && sub_type <= 2)
            return (collector == 33 && sub_type == 0) || (collector == 34 && sub_type == 1) ||
                   (collector == 35 && sub_type == 2);
        if (sub_type == 3 || sub_type == 4)
            return (collector == 44 && sub_type == 3) || (collector == 39 && sub_type == 4);
        return true;
    case 'O':
        return (sub_type != 0 && sub_type != 7) || collector == 21 || collector == 31 || collector == 25;
    case 'U':
        if (sub_type == 0 || sub_type == 2)
            return collector == 22;
        if (sub_type == 1 || sub_type == 3)
            return collector == 31 || collector == 50;
        return true;
    default:
        return true;
    }
}

int Data::ListInstrumentConfigurationsFromDatabase(SettingsManagement::SettingsDB& db,
                                                   std::vector<String>& list, int kind)
{
    list.clear();
    const wchar_t* suffix = kind == 1 ? L"_rover" : kind == 2 ? L"_base" : kind == 3 ? L"_raw" : L"";
    const StringList names = db.GetGroupNames(SettingsManagement::SettingsDB::INSTRUMENT,
                                              SettingsManagement::SettingsDB::USER_ID_ALL,
                                              String(L"InstConfig\\"), String(suffix));
    for (const String& group : names)
    {
        const std::wstring name = group.c_str();
        const auto slash = name.find(L'\\');
        const auto underscore = name.rfind(L'_');
        if (slash == std::wstring::npos || underscore == std::wstring::npos || underscore <= slash)
            continue;
        std::wstring entry = name.substr(slash + 1, underscore - slash - 1).substr(0, 1024);
        list.push_back(String(entry.c_str()));
    }
    return 0;
}
