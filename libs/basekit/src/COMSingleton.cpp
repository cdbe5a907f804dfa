#include <basekit/COMSingleton.h>

bool COMSingleton::m_couninitialize_needed = true;

COMSingleton::COMSingleton(unsigned long flags) : m_coinit(static_cast<uint32_t>(flags)) {}

COMSingleton::~COMSingleton()
{
    // Nothing was started, so there is nothing to undo, whether or not
    // m_couninitialize_needed still asks for it.
}

COMSingleton& COMSingleton::Instance(unsigned long flags)
{
    // Built on the first call (thread-safe), destroyed when the library is
    // unloaded.
    static COMSingleton instance(flags);
    return instance;
}
