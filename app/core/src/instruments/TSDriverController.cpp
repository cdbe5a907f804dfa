#include <basekit/DebugLog.h>
#include <core/instruments/DriverFactory.h>
#include <core/instruments/TSDriverController.h>

TSDriverController::TSDriverController()
{
    m_controller_settings.instrument_type = MAKE_TS_SIMULATION;
    m_controller_settings.model = 0;
    TSControllerSettings::InitializeTSControllerSettings(m_ts_controller_settings, false);
}

TSDriverController::~TSDriverController()
{
    ReleaseDriver();
}

void TSDriverController::FetchSettingsPointer()
{
    m_ts_settings = nullptr;
    if (m_driver && m_driver->AcceptsCommand(CMD_GET_TS_SETTINGS_POINTER))
    {
        TSSettings* pointer = nullptr;
        if (m_driver->ProcessCommand(CMD_GET_TS_SETTINGS_POINTER, &pointer) == 0)
            m_ts_settings = pointer;
    }
}

ErrorID TSDriverController::Select(const ControllerSettings& settings)
{
    ErrorID result = PositionDriverController::Select(settings);
    FetchSettingsPointer();
    return result;
}

bool TSDriverController::CreateSimulationDriver()
{
    m_controller_settings.instrument_type = MAKE_TS_SIMULATION;
    m_controller_settings.model = 0;
    m_driver = CreatePositionDriver(MAKE_TS_SIMULATION, 0);
    FetchSettingsPointer();
    return m_driver != nullptr;
}

void TSDriverController::ReleaseDriver()
{
    m_ts_settings = nullptr;
    PositionDriverController::ReleaseDriver();
}

TSSettings& TSDriverController::GetTSSettings()
{
    if (m_driver && m_ts_settings)
        return *m_ts_settings;
    static TSSettings spare;
    Initialize(spare);
    return spare;
}

ErrorID TSDriverController::SetTSSettings(const TSSettings& settings)
{
    if (!m_driver)
        return ErrorString(20);
    TSSettings copy = settings;
    return m_driver->ProcessCommand(CMD_SET_TS_SETTINGS, &copy);
}

ErrorID TSDriverController::ApplyTSControllerSettings(const TSControllerSettings& settings)
{
    m_ts_controller_settings = settings;
    return 0;
}

double TSDriverController::GetTSRodHeight()
{
    const TSControllerSettings& s = m_ts_controller_settings;
    const bool laser = s.bIsLaserRodHgt != 0;
    if (m_backsight_shot)
        return laser ? s.bk_rl_rod_hgt : s.bk_ir_rod_hgt;
    return laser ? s.rl_rod_hgt : s.ir_rod_hgt;
}

void TSDriverController::SetTSRodHeight(double metres)
{
    TSControllerSettings& s = m_ts_controller_settings;
    const bool laser = s.bIsLaserRodHgt != 0;
    if (m_backsight_shot)
        (laser ? s.bk_rl_rod_hgt : s.bk_ir_rod_hgt) = metres;
    else
        (laser ? s.rl_rod_hgt : s.ir_rod_hgt) = metres;
}
