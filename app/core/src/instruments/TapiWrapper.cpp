#include <algorithm>
#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <chrono>
#include <core/instruments/TapiWrapper.h>
#include <devcore/drivers/NoUIStatusReport.h>
#include <devcore/rtk/RTKNetwork.h>
#include <devcore/rtk/RtkBase.h>
#include <platform/Folders.h>
#include <string>
#include <thread>

namespace
{
const DebugFilter kTapi = static_cast<DebugFilter>(1);
const DebugFilter kTapiDetail = static_cast<DebugFilter>(256);

bool Cancelled(StatusReport* report)
{
    return report && report->PulseUserCancelled();
}
} // namespace

TapiWrapper::TapiWrapper()
    : m_wait([](unsigned long ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); })
{
}

TapiWrapper::~TapiWrapper() = default;

void TapiWrapper::Show(StatusReport* report, const String& text)
{
    if (auto* status = dynamic_cast<NoUIStatusReport*>(report))
        status->ShowStatus(text);
}

ErrorID TapiWrapper::InitializeTapi(unsigned long value, StatusReport* report)
{
    LogFunctionEntryExit scope(kTapi, "TapiWrapper::InitializeTapi");
    if (!m_tapi_connection.Create(report))
    {
        g_debug->WriteDebugComment(kTapi, "Create Failed");
        return 436;
    }
    unsigned long device = 0;
    linedevcaps* caps = m_tapi_connection.GetDeviceLine(&device, nullptr, report);
    if (!caps)
        g_debug->WriteDebugComment(kTapi, "GetDeviceLine returned NULL");
    delete caps;
    if (m_tapi_connection.OpenLine(value, report) == 0)
    {
        g_debug->WriteDebugComment(kTapi, "OpenLine Successful");
        return 0;
    }
    g_debug->WriteDebugComment(kTapi, "OpenLine FAILED");
    return 436;
}

ErrorID TapiWrapper::SetAutoAnswer(StatusReport* report)
{
    LogFunctionEntryExit scope(kTapiDetail, "TapiWrapper::SetAutoAnswer");
    const ErrorID result = InitializeTapi(6, report);
    if (result == 0 && m_tapi_connection.SetNumRings(1) != 0)
        g_debug->WriteDebugComment(kTapiDetail, "Error lineSetNumRings");
    return result;
}

ErrorID TapiWrapper::DialPhone(const String& number, StatusReport* report)
{
    LogFunctionEntryExit scope(kTapi, "TapiWrapper::DialPhone");
    if (m_tapi_connection.GetTapiStatus() != 0)
        DisconnectDial(report);
    if (!number.IsEmpty())
        m_phone_number = number;
    m_tapi_connection.SetStatusPointer(report);
    Show(report, String::Format(L"Connecting: %ls", m_phone_number.c_str()));
    Wait(1000);
    const unsigned long start = Uclock();
    if (report)
        report->ShowProgress(40);
    ErrorID result = 0;
    unsigned long waited = 0;
    for (;;)
    {
        if (Cancelled(report))
            return ErrorString(234);
        result = InitializeTapi(4, report);
        if (result == 0)
            break;
        if (std::max(Uclock() - start, waited) > 29999)
        {
            m_tapi_connection.ShutdownTAPI();
            Show(report, L"Error initializing modem");
            Wait(1000);
            return result;
        }
        // The modem may still be starting: try again shortly.
        Wait(1000);
        waited += 1000;
    }
    bool dialled = false;
    for (int attempt = 1; attempt <= 5 && !dialled; ++attempt)
    {
        Show(report, String::Format(L"Dial attempt %d", attempt));
        if (Cancelled(report))
            return ErrorString(234);
        dialled = m_tapi_connection.DialCall(m_phone_number.c_str(), report) == 1;
        if (!dialled && attempt < 5 && report)
        {
            Show(report, L"Connection Failed: Redialing");
            Wait(3000);
        }
    }
    WaitForConnect(report);
    if (dialled)
    {
        Show(report, L"Dialing Successful!");
        Wait(1000);
        String name;
        m_tapi_connection.GetPortName(name);
        if (!name.IsEmpty())
            m_port_name = name;
        else
            Show(report, L"Empty port STRING");
        if (m_port_name.IsEmpty())
        {
            Show(report, L"Empty port name");
            Wait(1000);
            m_tapi_connection.ShutdownTAPI();
            return 282;
        }
        return 0;
    }
    Show(report, L"Dialing Failed");
    Wait(1000);
    m_tapi_connection.ShutdownTAPI();
    return 282;
}

ErrorID TapiWrapper::DialIfNotConnected(const String& number, StatusReport* report)
{
    if (m_tapi_connection.GetTapiStatus() == 1)
        return 0;
    return DialPhone(number, report);
}

ErrorID TapiWrapper::WaitForConnect(StatusReport* report)
{
    LogFunctionEntryExit scope(kTapiDetail, "TapiWrapper::WaitForConnect");
    Show(report, L"Connecting...");
    Wait(1000);
    if (report)
        report->ShowProgress(120);
    const unsigned long start = Uclock();
    while (Uclock() - start <= 119999 && m_tapi_connection.CheckDialResult() != 0)
    {
        if (Cancelled(report))
            return ErrorString(234);
        Wait(1000);
    }
    return 0;
}

ErrorID TapiWrapper::DisconnectDial(StatusReport* report)
{
    LogFunctionEntryExit scope(kTapiDetail, "TapiWrapper::DisconnectDial");
    Show(report, L"Disconnecting...");
    Wait(1000);
    if (m_tapi_connection.HangupCall(true, report) == 1)
        Show(report, L"Successfully Disconnected");
    else
        Show(report, L"Error hanging up");
    Wait(1000);
    m_tapi_connection.ShutdownTAPI();
    return 0;
}

int TapiWrapper::GetTapiStatus() const
{
    switch (m_tapi_connection.GetTapiStatus())
    {
    case 0:
        return 1;
    case 2:
        return 2;
    default:
        return 0;
    }
}

void GetTapiPhoneNumber(String& number)
{
    LogFunctionEntryExit scope(kTapi, "GetTapiPhoneNumber");
    g_debug->WriteDebugComment(kTapi, "ready_to_close = false");
    char buffer[128] = {};
    auto* network = new DirectDialNetwork(String(Folders::DataRoot().c_str()));
    if (RtkBase* base = network->GetCurrentBase())
        base->GetPhone(buffer, static_cast<int>(sizeof(buffer)));
    network->Release();
    buffer[sizeof(buffer) - 1] = 0;
    number = String(buffer);
    // A phone number is personal: the log keeps only enough to tell two apart.
    std::string masked(buffer);
    for (size_t i = 0; i + 2 < masked.size(); ++i)
        masked[i] = '*';
    g_debug->WriteDebugComment(kTapi, "phone_number = %s", masked.c_str());
}
