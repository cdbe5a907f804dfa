#include <basekit/Thread.h>
#include <chrono>
#include <cstdio>
#include <devcore/ports/PortFactory.h>
#include <devcore/ports/VirtualPortPairs.h>
#include <list>
#include <platform/PseudoTerminalPairs.h>
#include <string>
#include <thread>

namespace
{
constexpr int kNMEAPort = 97;

int PtyCreatePair(const char* first, const char* second)
{
    return CreatePseudoTerminalPair(first, second) ? 1 : 0;
}

int PtyDeletePair(const char* name)
{
    return DeletePseudoTerminalPair(name) ? 1 : 0;
}

int PtyDeleteAll()
{
    return DeleteAllPseudoTerminalPairs() ? 1 : 0;
}

const VirtualPortControl* PseudoTerminalControl(const String&)
{
    static const VirtualPortControl control{&PtyCreatePair, &PtyDeletePair, &PtyDeleteAll};
    return PseudoTerminalPairsAvailable() ? &control : nullptr;
}

VirtualPortControlLoader s_loader = &PseudoTerminalControl;

// A port name as the driver takes it: 8-bit, at most 31 characters.
std::string PortName(const String& name)
{
    const char* narrow = name.c_char_str();
    char buffer[32] = {};
    std::snprintf(buffer, sizeof buffer, "%s", narrow != nullptr ? narrow : "");
    return buffer;
}

const VirtualPortControl* LoadControl(const String& folder, ErrorID& e)
{
    const VirtualPortControl* control = s_loader(folder);
    e = control == nullptr ? ErrorString(370) : 0;
    return control;
}
} // namespace

VirtualPortControlLoader SetVirtualPortControlLoader(VirtualPortControlLoader loader)
{
    const VirtualPortControlLoader before = s_loader;
    s_loader = loader != nullptr ? loader : &PseudoTerminalControl;
    return before;
}

bool IsPortInUse(int port)
{
    std::list<int> numbers;
    GetOSPorts(numbers);
    for (int number : numbers)
        if (number == port)
            return true;
    return false;
}

ErrorID CreateVirtualPortPair(const String& first, const String& second, const String& folder)
{
    ErrorID e = 0;
    if (const VirtualPortControl* control = LoadControl(folder, e))
    {
        if (control->CreatePair == nullptr)
            e = ErrorString(371);
        else if (control->CreatePair(PortName(first).c_str(), PortName(second).c_str()) != 1)
            e = ErrorString(30, String(L"CreatePairFn Failed"));
    }
    // The new port takes a moment to show; the wait looks for the NMEA
    // output's port whatever the pair is called.
    for (int i = 0; i < 10; ++i)
    {
        if (IsPortInUse(kNMEAPort))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return e;
}

ErrorID DeleteVirtualPortPair(const String& name, const String& folder)
{
    ErrorID e = 0;
    const VirtualPortControl* control = LoadControl(folder, e);
    if (control == nullptr)
        return e;
    if (control->DeletePair == nullptr)
        return ErrorString(371);
    if (control->DeletePair(PortName(name).c_str()) != 1)
        return ErrorString(30, String(L"DeletePairFn Failed"));
    return 0;
}

ErrorID DeleteAllPairs(const String& folder)
{
    ErrorID e = 0;
    const VirtualPortControl* control = LoadControl(folder, e);
    if (control == nullptr)
        return e;
    if (control->DeleteAll == nullptr)
        return ErrorString(371);
    if (control->DeleteAll() != 1)
        return ErrorString(30, String(L"DeleteAll Failed"));
    return 0;
}

ErrorID DeleteVirtualPortPairForNMEALogging(const String& folder)
{
    return DeleteVirtualPortPair(String(L"COM97"), folder);
}

ErrorID CreateVirtualPortPairForNMEALogging(const String& partner, const String& folder)
{
    DeleteVirtualPortPairForNMEALogging(folder);
    return CreateVirtualPortPair(String(L"COM97"), partner, folder);
}
