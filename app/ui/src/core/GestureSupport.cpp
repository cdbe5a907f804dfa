#include <cstdlib>
#include <cstring>
#include <platform/DynamicLoader.h>
#include <platform/SystemError.h>
#include <ui/core/GestureSupport.h>

GestureFunctions SystemGestureFunctions()
{
    GestureFunctions f;
    f.getWindowAutoGesture = &::GetWindowAutoGesture;
    f.setWindowAutoGesture = &::SetWindowAutoGesture;
    f.getAnimateMessageInfo = &::GetAnimateMessageInfo;
    f.getGestureInfo = &::GetGestureInfo;
    f.getGestureExtraArguments = &::GetGestureExtraArguments;
    return f;
}

BOOL GestureBinding::Probe()
{
    const int state = m_state.load(std::memory_order_acquire);
    if (state != 0)
        return state == 1;
    ++m_lookups;
    const GestureFunctions found = m_lookup != nullptr ? m_lookup() : GestureFunctions{};
    const bool available = found.getWindowAutoGesture && found.setWindowAutoGesture &&
                           found.getAnimateMessageInfo && found.getGestureInfo &&
                           found.getGestureExtraArguments;
    int expected = 0;
    // The table is written before the state and read only after state 1.
    if (available)
        m_functions = found;
    m_state.compare_exchange_strong(expected, available ? 1 : 2, std::memory_order_acq_rel);
    return m_state.load(std::memory_order_acquire) == 1;
}

BOOL GestureBinding::GetInfo(HGESTUREINFO handle, GESTUREINFO* info)
{
    if (!Probe())
    {
        ::SetLastError(kErrorCallNotImplemented);
        return FALSE;
    }
    return m_functions.getGestureInfo(handle, info);
}

namespace
{
GestureBinding& ProgramGestures()
{
    static GestureBinding binding;
    return binding;
}

// Settles the gesture state before any window exists.
struct GestureProbeAtStart
{
    GestureProbeAtStart() { ProbeGestureApi(); }
} g_gestureProbeAtStart;

PhysicsEngineRecord& ProgramPhysics()
{
    static PhysicsEngineRecord record;
    static const bool bound = []
    {
        BindPhysicsEngine(&record, LoadSharedLibrary("PhysicsEngine.dll"));
        std::atexit([] { ReleasePhysicsEngine(&record); });
        return true;
    }();
    (void)bound;
    return record;
}

struct PhysicsAtStart
{
    PhysicsAtStart() { ProgramPhysics(); }
} g_physicsAtStart;
} // namespace

BOOL ProbeGestureApi()
{
    return ProgramGestures().Probe();
}

BOOL GetGestureInfoSafe(HGESTUREINFO handle, GESTUREINFO* info)
{
    return ProgramGestures().GetInfo(handle, info);
}

void BindPhysicsEngine(PhysicsEngineRecord* record, void* module)
{
    if (record == nullptr)
        return;
    *record = PhysicsEngineRecord{};
    std::memcpy(record->tag, "RWHP", 4);
    record->module = module;
    if (module == nullptr)
        return;
    record->createPhysicsEngine = FindSharedLibrarySymbol(module, "CreatePhysicsEngine");
    record->destroyPhysicsEngine = FindSharedLibrarySymbol(module, "DestroyPhysicsEngine");
    record->setPhysicsEngineUserTime = FindSharedLibrarySymbol(module, "SetPhysicsEngineUserTime");
    record->queryPhysicsEngine = FindSharedLibrarySymbol(module, "QueryPhysicsEngine");
}

BOOL ReleasePhysicsEngine(PhysicsEngineRecord* record)
{
    if (record == nullptr)
        return FALSE;
    const bool freed = FreeSharedLibrary(record->module);
    *record = PhysicsEngineRecord{};
    std::memcpy(record->tag, "EERF", 4);
    return freed ? TRUE : FALSE;
}

const PhysicsEngineRecord& ProgramPhysicsEngine()
{
    return ProgramPhysics();
}
