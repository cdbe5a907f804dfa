#include <algorithm>
#include <basekit/DebugLog.h>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/instruments/InstrumentSwitching.h>
#include <core/instruments/TSDriverController.h>
#include <core/shell/ShellServices.h>
#include <cstdio>
#include <cstring>
#include <devcore/DriverEnvironment.h>
#include <devcore/GPSOptionTexts.h>
#include <filesystem>
#include <platform/MessageBox.h>

PositionDriverController* GetCurrentInstrumentController()
{
    const bool gnss = InstrumentSelection::Current().IsGNSSMode();
    return DeviceManager::Instance().GetController(gnss);
}

ErrorID MatchControllerToSelection(PositionDriverController& controller, const InstrumentSelection& selection)
{
    const ControllerInstrument wanted = selection.GetControllerInstrument(
        controller.IsGPS() ? ControllerKind::GNSS : ControllerKind::TotalStation);
    const ControllerSettings& current = controller.GetControllerSettings();
    const int32_t mode = controller.IsGPS() ? (wanted.role > 0 ? wanted.role : ROLE_ROVER) : current.mode;
    if (controller.HasDriver() && current.instrument_type == wanted.make && current.model == wanted.model &&
        current.mode == mode)
        return 0;
    ControllerSettings settings = current;
    settings.instrument_type = wanted.make;
    settings.model = wanted.model;
    settings.mode = mode;
    return controller.Select(settings);
}

ErrorID EnsureControllerReady(PositionDriverController& controller, StatusReport* report)
{
    HWND owner = nullptr;
    if (ErrorID linked = controller.GetCommunicator().GetDriverCommunication().GuaranteeCommunication(
            owner, report, false))
        return linked;
    return controller.StartPositionStream();
}

bool ConfirmLeaveHybrid()
{
    if (!DeviceManager::Instance().IsHybridMode())
        return false;
    return ShellMessageBox(nullptr, L"Hybrid measuring ends with this change. Continue?", nullptr,
                           MB_YESNO) != IDYES;
}

namespace
{
// Stops the current instrument and brings the one of the new mode up.
int SwitchMode(Data* hub, bool connect, int32_t mode, bool confirm)
{
    if (confirm && ConfirmLeaveHybrid())
        return 0;
    if (hub && hub->StopInstrument(GetCurrentInstrumentController()) == 0)
        return 0;
    InstrumentSelection::Current().mode = mode;
    return hub ? hub->RestartInstrument(connect, true) : 1;
}
} // namespace

int SwitchToMode4(Data* hub, bool connect)
{
    const InstrumentSelection& s = InstrumentSelection::Current();
    if (s.mode == InstrumentSelection::MODE_GNSS_SIMULATION ||
        (s.mode == InstrumentSelection::MODE_ROVER && s.rover.make == MAKE_GNSS_SIMULATION))
        return 1;
    return SwitchMode(hub, connect, InstrumentSelection::MODE_GNSS_SIMULATION, true);
}

int SwitchToBase(Data* hub, bool connect)
{
    if (InstrumentSelection::Current().mode == InstrumentSelection::MODE_BASE)
        return 1;
    return SwitchMode(hub, connect, InstrumentSelection::MODE_BASE, true);
}

int SwitchToRawOnly(Data* hub, bool connect)
{
    if (InstrumentSelection::Current().mode == InstrumentSelection::MODE_RAW_ONLY)
        return 1;
    return SwitchMode(hub, connect, InstrumentSelection::MODE_RAW_ONLY, true);
}

int SwitchToMode3(Data* hub, bool connect)
{
    const InstrumentSelection& s = InstrumentSelection::Current();
    if (s.mode == InstrumentSelection::MODE_TS_SIMULATION ||
        (s.mode == InstrumentSelection::MODE_TOTAL_STATION && s.total_station.make == MAKE_TS_SIMULATION))
        return 1;
    return SwitchMode(hub, connect, InstrumentSelection::MODE_TS_SIMULATION, true);
}

int SwitchToRover(Data* hub, bool connect, bool keep_current)
{
    const InstrumentSelection& s = InstrumentSelection::Current();
    if (s.mode == InstrumentSelection::MODE_ROVER && s.rover.make != MAKE_GNSS_SIMULATION)
        return 1;
    if (!keep_current && hub && hub->StopInstrument(GetCurrentInstrumentController()) == 0)
        return 1;
    InstrumentSelection::Current().mode = InstrumentSelection::MODE_ROVER;
    return hub ? hub->RestartInstrument(connect, true) : 1;
}

ErrorID ListInstrumentConfigurations(std::vector<InstrumentConfigEntry>& list, const std::string& folder,
                                     int kind)
{
    list.clear();
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(folder, error))
    {
        std::string name = file.path().filename().string();
        if (name.size() <= 4 || name.size() > 1024 || !file.is_regular_file(error))
            continue;
        std::string ext = name.substr(name.size() - 4);
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext != ".cnf")
            continue;
        FILE* in = std::fopen(file.path().c_str(), "r");
        if (!in)
            continue;
        char line[1025] = {};
        const bool read = std::fgets(line, sizeof(line), in) != nullptr;
        std::fclose(in);
        if (!read)
            continue;
        std::string text(line);
        const auto first = text.find('='), last = text.rfind('=');
        if (first == std::string::npos)
            continue;
        std::string key = text.substr(0, std::min<size_t>(first, 128));
        std::string value = text.substr(last + 1, 128);
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
            value.pop_back();
        if (key != "gps_type")
            continue;
        int make = MAKE_GNSS_SIMULATION, model = 0;
        std::sscanf(value.c_str(), "%d %d", &make, &model);
        InstrumentSelection selection;
        selection.SetFromController(make, kind == 0 ? ROLE_TOTAL_STATION : kind, model, true);
        const bool fits = ((kind == 1 || kind == 2) && selection.IsGNSSMode()) ||
                          (kind == 0 && selection.IsTotalStationMode());
        if (!fits)
            continue;
        InstrumentConfigEntry entry;
        std::string stem = name.substr(0, name.size() - 4);
        stem = stem.substr(0, stem.find('_'));
        entry.SetName(String(stem.c_str()).c_str());
        const auto stamp = static_cast<uint64_t>(file.last_write_time(error).time_since_epoch().count());
        entry.m_value1 = static_cast<uint32_t>(stamp);
        entry.m_value2 = static_cast<uint32_t>(stamp >> 32);
        // Newest first: before the first entry whose time is not later.
        auto time = [](const InstrumentConfigEntry& e) { return (uint64_t(e.m_value2) << 32) | e.m_value1; };
        auto at = std::find_if(list.begin(), list.end(),
                               [&](const InstrumentConfigEntry& e) { return time(e) <= time(entry); });
        list.insert(at, entry);
    }
    return 0;
}

void GetSolutionTypeText(int32_t type, int32_t kind, String& text)
{
    text = String();
    bool ins = false;
    switch (type)
    {
    case 4:
        text = L"FIXED";
        switch (kind)
        {
        case 6:
            text += L" OmniS XP";
            break;
        case 7:
            text += L" OmniS HP";
            break;
        case 21:
        case 22:
            text += L"*";
            ins = true;
            break;
        case 26:
            text = L"RTK L1 Fixed";
            break;
        case 27:
            text = L"RTK WL Fixed";
            break;
        case 29:
            text = L"RTK Dual Fixed";
            break;
        case 35:
            text += L"+";
            break;
        case 36:
            text += L"(aRTK)";
            break;
        case 37:
            text += L"(aRTK-Atlas)";
            break;
        case 38:
            text = L"Atlas(Converged)";
            break;
        default:
            ins = true;
            break;
        }
        break;
    case 3:
        text = L"FLOAT";
        switch (kind)
        {
        case 6:
            text += L" OmniS XP";
            break;
        case 7:
            text += L" OmniS HP";
            break;
        case 36:
            text += L"(aRTK)";
            break;
        case 37:
            text += L"(aRTK-Atlas)";
            break;
        case 38:
            text = L"Atlas(Converging)";
            ins = true;
            break;
        default:
            ins = true;
            break;
        }
        break;
    case 2:
    {
        const OptionStringMap& names = GetDGPSTypeStringMap(true);
        auto found = names.find(kind);
        if (found != names.end())
            text = found->second;
        ins = true;
        if (kind == 34 && DeviceManager::Exists() && DeviceManager::Instance().HasGPSController())
        {
            const GPSControllerSettings& settings =
                DeviceManager::Instance().GetGPSController()->GetGPSControllerSettings();
            if (settings.m_ds14.GetIniString().IsEmpty())
            {
                text += L" (ITRF2008CE)";
                ins = false;
            }
        }
        break;
    }
    default:
        text = L"AUTONOMOUS";
        ins = true;
        break;
    }
    if (ins && (kind == 20 || kind == 22))
        text += L"+INS";
}

void GetSatellitesText(const Data& hub, String& text, char* buffer, unsigned size)
{
    const int used = hub.GetSatellitesUsed(), tracked = hub.GetSatellitesTracked();
    char line[32] = {};
    if (used > 0 && tracked > 0)
        std::snprintf(line, sizeof(line), "%d/%d", used, tracked);
    else if (used > 0)
        std::snprintf(line, sizeof(line), "%d", used);
    else if (tracked > 0)
        std::snprintf(line, sizeof(line), "%d", tracked);
    else
        std::snprintf(line, sizeof(line), "%s", "No satellites");
    text = String(line);
    if (buffer && size > 0)
    {
        std::strncpy(buffer, line, size - 1);
        buffer[size - 1] = 0;
    }
}

void SetDriverConfigPath(const char* path)
{
    g_environment->SetConfigPath(String(path ? path : ""));
}

void SetDriverDataPath(const char* path)
{
    g_environment->SetDataPath(String(path ? path : ""));
}

void SetDriverJobName(const char* name)
{
    g_environment->SetJobName(String(name ? name : ""));
}
