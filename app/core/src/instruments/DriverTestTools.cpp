#include <core/instruments/DriverTestTools.h>

ErrorID DriverTester::NotInThisBuild(const wchar_t* what)
{
    m_failed = true;
    return ErrorString(30, String(what) + L" is not in this build");
}

PortDriverTester::PortDriverTester(IPort*, ITestReport*, uint32_t, StatusReport*, const String&) {}

ErrorID PortDriverTester::TestLoopBack()
{
    return NotInThisBuild(L"The port loop-back test");
}

PositionDriverTester::PositionDriverTester(IPositionDriver*, RadioType, InternalRadio, GPSSettings*,
                                           ITestReport*, uint32_t, StatusReport*, const String&)
{
}

ErrorID PositionDriverTester::TestAll()
{
    return NotInThisBuild(L"The instrument driver test");
}

ErrorID PositionDriverTester::TestConfigureRadioOrModem(IConnection*, CEPortConnectorThread*)
{
    return NotInThisBuild(L"The radio and modem test");
}
