#include <algorithm>
#include <basekit/Errors.h>
#include <devcore/drivers/IRadioDriver.h>
#include <devcore/drivers/SimpleRadios.h>
#include <gps/leica/LeicaInternalModem.h>
#include <gps/leica/LeicaInternalRadio.h>
#include <gps/leica/LeicaModelDrivers.h>
#include <initializer_list>

namespace LeicaGPS
{
namespace
{
void SetRadios(InternalRadio* list, std::initializer_list<int> radios)
{
    for (int i = 0; i < GPS_OPTIONS_RADIO_COUNT; ++i)
        list[i] = INTERNAL_RADIO_END;
    int i = 0;
    for (int radio : radios)
        list[i++] = static_cast<InternalRadio>(radio);
}

void SetFormats(GPSOptions& options, std::initializer_list<int> formats)
{
    for (auto& type : options.m_rtk_types)
        type = RTK_TYPE_END;
    int i = 0;
    for (int format : formats)
        options.m_rtk_types[i++] = static_cast<RtkType>(format);
}

bool OneOf(InternalRadio radio, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), static_cast<int>(radio)) != values.end();
}

// The model's radio or modem for its values; every other value gets a radio
// that sends nothing.
template <class Radio, class Modem>
ErrorID MakeRadio(LeicaGPSDriver& driver, IRadioDriver*& out, InternalRadio radio,
                  std::initializer_list<int> radios, std::initializer_list<int> modems)
{
    out = nullptr;
    driver.SetRadio(static_cast<RadioType>(0), radio);
    driver.m_radio_type = static_cast<RadioType>(0);
    driver.m_internal_radio = radio;
    if (OneOf(radio, modems))
        out = new (std::nothrow) Modem(&driver, radio);
    else if (OneOf(radio, radios))
        out = new (std::nothrow) Radio(&driver, radio);
    else
        out = new (std::nothrow) DoNothingRadio();
    return out != nullptr ? 0 : ErrorString(29);
}

void AsGS14(LeicaGPSDriver& driver)
{
    for (GPSOptions* options : {&driver.m_base_options, &driver.m_rover_options})
    {
        options->m_ports = 0x18001;
        options->m_has_internal_antenna = true;
        options->m_antenna_always_internal = true;
    }
    driver.m_gps_defaults.m_rtk_port.m_port = PORT_INTERNAL;
}
} // namespace

LeicaGPSViva::LeicaGPSViva(const DoDynObjectInfo& info) : LeicaGPSDriver(info) {}
LeicaGPSViva::~LeicaGPSViva() = default;

LeicaGPSGS10::LeicaGPSGS10(const DoDynObjectInfo& info) : LeicaGPSDriver(info)
{
    m_internal_antenna_manufacturer = L"Leica";
    m_internal_antenna_model = L"LEIAS10         NONE";
    for (GPSOptions* options : {&m_base_options, &m_rover_options})
    {
        options->m_ports = 6;
        options->m_has_internal_antenna = false;
        options->m_antenna_always_internal = false;
        SetRadios(options->m_internal_radios, {56, 57, 40, 41, 42, 43, 44});
    }
}
LeicaGPSGS10::~LeicaGPSGS10() = default;

LeicaGPSGS14::LeicaGPSGS14(const DoDynObjectInfo& info) : LeicaGPSDriver(info)
{
    m_internal_antenna_manufacturer = L"Leica";
    m_internal_antenna_model = L"LEIGS14         NONE";
    AsGS14(*this);
    SetRadios(m_base_options.m_internal_radios, {56, 57, 40, 41, 42, 43, 44, 58, 60, 61, 48});
    SetRadios(m_rover_options.m_internal_radios, {58, 60, 61, 46, 48, 72});
}
LeicaGPSGS14::~LeicaGPSGS14() = default;

bool LeicaGPSGS14::AcceptsCommand(CommandType type)
{
    return type == CMD_GET_INTERNAL_ANTENNA || LeicaGPSDriver::AcceptsCommand(type);
}

ErrorID LeicaGPSGS14::CreateInternalRadio(IRadioDriver*& out, InternalRadio radio)
{
    return MakeRadio<LeicaGS14InternalRadio, LeicaGS14InternalModem>(*this, out, radio, {46, 48, 72},
                                                                     {58, 60, 61});
}

int LeicaGPSGS14::GetInternalRadioPortNumber()
{
    return 2;
}

int LeicaGPSGS14::GetInternalModemPortNumber()
{
    return 3;
}

LeicaGPSGS15::LeicaGPSGS15(const DoDynObjectInfo& info) : LeicaGPSDriver(info)
{
    m_internal_antenna_manufacturer = L"Leica";
    m_internal_antenna_model = L"LEIGS15         NONE";
    for (GPSOptions* options : {&m_base_options, &m_rover_options})
    {
        options->m_ports = 0x18007;
        options->m_has_internal_antenna = true;
        options->m_antenna_always_internal = true;
        SetRadios(options->m_internal_radios, {56, 57, 40, 41, 42, 43, 44});
    }
    m_gps_defaults.m_rtk_port.m_port = PORT_INTERNAL;
}
LeicaGPSGS15::~LeicaGPSGS15() = default;

bool LeicaGPSGS15::AcceptsCommand(CommandType type)
{
    return type == CMD_GET_INTERNAL_ANTENNA || LeicaGPSDriver::AcceptsCommand(type);
}

ErrorID LeicaGPSGS15::CreateInternalRadio(IRadioDriver*& out, InternalRadio radio)
{
    return MakeRadio<LeicaGS15InternalRadio, LeicaGS15InternalModem>(*this, out, radio, {41, 42, 43, 44},
                                                                     {40, 56, 57});
}

int LeicaGPSGS15::GetInternalRadioPortNumber()
{
    return 3;
}

int LeicaGPSGS15::GetInternalModemPortNumber()
{
    return 3;
}

LeicaGPSGS16::LeicaGPSGS16(const DoDynObjectInfo& info) : LeicaGPSGS14(info)
{
    m_internal_antenna_model = L"LEIGS16         NONE";
    SetRadios(m_base_options.m_internal_radios, {56, 57, 40, 41, 42, 43, 44, 58, 60, 61, 72});
    SetRadios(m_rover_options.m_internal_radios, {60, 61, 72});
}
LeicaGPSGS16::~LeicaGPSGS16() = default;

GeomaxZenith25::GeomaxZenith25(const DoDynObjectInfo& info) : LeicaGPSGS14(info)
{
    m_internal_antenna_manufacturer = L"GMX";
    m_internal_antenna_model = L"GMXZENITH25     NONE";
    for (GPSOptions* options : {&m_base_options, &m_rover_options})
    {
        SetRadios(options->m_internal_radios, {47, 58});
        SetFormats(*options, {39, 15, 12, 1, 4, 7, 10, 64, 67});
    }
}
GeomaxZenith25::~GeomaxZenith25() = default;

ErrorID GeomaxZenith25::CreateInternalRadio(IRadioDriver*& out, InternalRadio radio)
{
    return MakeRadio<GeomaxZenith25InternalRadio, LeicaGS14InternalModem>(*this, out, radio, {47}, {58});
}

GeomaxZenith25Pro::GeomaxZenith25Pro(const DoDynObjectInfo& info) : GeomaxZenith25(info)
{
    m_internal_antenna_model = L"GMXZENITH25PRO  NONE";
    for (GPSOptions* options : {&m_base_options, &m_rover_options})
        SetRadios(options->m_internal_radios, {47, 61});
}
GeomaxZenith25Pro::~GeomaxZenith25Pro() = default;

ErrorID GeomaxZenith25Pro::CreateInternalRadio(IRadioDriver*& out, InternalRadio radio)
{
    return MakeRadio<LeicaGS14InternalRadio, LeicaGS14InternalModem>(*this, out, radio, {47}, {61});
}

GeomaxZenith15::GeomaxZenith15(const DoDynObjectInfo& info) : GeomaxZenith25Pro(info)
{
    m_internal_antenna_model = L"GMXZENITH15     NONE";
}
GeomaxZenith15::~GeomaxZenith15() = default;

ErrorID GeomaxZenith15::CreateInternalRadio(IRadioDriver*& out, InternalRadio radio)
{
    return MakeRadio<LeicaGS14InternalRadio, LeicaGS14InternalModem>(*this, out, radio, {47}, {61});
}

GeomaxZenith40::GeomaxZenith40(const DoDynObjectInfo& info) : LeicaGPSGS16(info)
{
    m_internal_antenna_manufacturer = L"GMX";
    m_internal_antenna_model = L"GMXZENITH40     NONE";
    for (GPSOptions* options : {&m_base_options, &m_rover_options})
    {
        SetRadios(options->m_internal_radios, {72, 61});
        options->m_pos_rates = 7;
    }
    m_gps_defaults.m_pos_rate = static_cast<PosRate>(1);
}
GeomaxZenith40::~GeomaxZenith40() = default;

GeomaxZenith16::GeomaxZenith16(const DoDynObjectInfo& info) : GeomaxZenith40(info)
{
    m_internal_antenna_model = L"GMXZENITH16     NONE";
    for (GPSOptions* options : {&m_base_options, &m_rover_options})
        SetRadios(options->m_internal_radios, {72});
}
GeomaxZenith16::~GeomaxZenith16() = default;
} // namespace LeicaGPS
