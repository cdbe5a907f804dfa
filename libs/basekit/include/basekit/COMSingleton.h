#pragma once
// Once-per-process start-up of the component object services that some
// driver code asks for. This system has no such services to start: the object
// keeps the caller's contract (one object, built once even under concurrent
// first calls, remembering the flags of the first call, released at unload)
// and holds nothing else.

#include <cstdint>

class COMSingleton
{
public:
    // The single object; the flags of later calls are ignored.
    static COMSingleton& Instance(unsigned long flags);
    unsigned long GetCoInit() const { return m_coinit; }
    // Unloading then leaves the services as they are.
    static void CoUninitializeNotNeeded() { m_couninitialize_needed = false; }

    virtual ~COMSingleton();

    static bool m_couninitialize_needed;

private:
    explicit COMSingleton(unsigned long flags);
    COMSingleton(const COMSingleton&) = delete;
    COMSingleton& operator=(const COMSingleton&) = delete;

    uint32_t m_coinit;
};
