#pragma once
// Access to the hardware library of Juniper Systems hand-helds ("JSApi.dll"),
// loaded by name on demand. On a device without that library nothing is
// loaded and the features that need it are skipped.

#include <basekit/CriticalSection.h>
#include <basekit/Errors.h>

class JuniperSystems
{
public:
    JuniperSystems();
    JuniperSystems(const JuniperSystems& other);
    JuniperSystems& operator=(const JuniperSystems& other);
    virtual ~JuniperSystems();

    // Loads the hand-held's hardware library when it is not loaded yet;
    // 370 when it cannot be loaded.
    static ErrorID Initialize();
    // Whether the hardware library is loaded.
    static bool IsInitialized();

    static DynamicLibrary s_js_lib;
};
