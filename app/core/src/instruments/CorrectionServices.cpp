#include <core/instruments/CorrectionServices.h>

namespace
{
ErrorID NotInThisBuild(const wchar_t* what)
{
    return ErrorString(30, String(what) + L" is not in this build");
}
} // namespace

ErrorID ConnectToRTKNetwork(HWND, Data*, int, StatusReport*, GPSDriverController*, bool)
{
    return NotInThisBuild(L"Connecting a correction network");
}

ErrorID StartBaseRadio(GPSDriverController&, RadioType, InternalRadio, NetworkType, int32_t, StatusReport*)
{
    return NotInThisBuild(L"Starting the base radio");
}

ErrorID SelectRoverRadio(GPSDriverController&, StatusReport*)
{
    return NotInThisBuild(L"Selecting the rover's correction radio");
}

ErrorID StartStarFireOverIP(GPSDriverController&, StatusReport*)
{
    return NotInThisBuild(L"StarFire over IP");
}

ErrorID OpenBluetoothRadioPort(GPSDriverController&, IPort*& port, StatusReport*)
{
    port = nullptr;
    return NotInThisBuild(L"The Bluetooth correction radio");
}

ErrorID ShowNoticeDialog(const String&, HWND)
{
    return NotInThisBuild(L"The notice window");
}

ErrorID CheckIMUCalibrationStatus(PositionDriverController&)
{
    return NotInThisBuild(L"The inertial sensor calibration check");
}

ErrorID CreateRadio(IRadioDriver*& radio, RadioType, InternalRadio, IPositionDriver*, CEPortConnectorThread*)
{
    radio = nullptr;
    return NotInThisBuild(L"The correction radio driver");
}
