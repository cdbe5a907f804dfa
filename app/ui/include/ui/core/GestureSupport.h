#pragma once
// Touch gestures and the kinetic-scrolling physics engine, bound at run time
// and dropped quietly where the system lacks them. Controls that react to
// gestures only call GetGestureInfoSafe.
#include <atomic>
#include <cstdint>
#include <platform/Gesture.h>
#include <platform/Window.h>

constexpr DWORD kErrorCallNotImplemented = 120;

// The five gesture functions of the system, as a table so that a system
// lacking some of them can be described.
struct GestureFunctions
{
    BOOL (*getWindowAutoGesture)(HWND, AUTOGESTUREINFO*) = nullptr;
    BOOL (*setWindowAutoGesture)(HWND, const AUTOGESTUREINFO*) = nullptr;
    BOOL (*getAnimateMessageInfo)(void*) = nullptr;
    BOOL (*getGestureInfo)(HGESTUREINFO, GESTUREINFO*) = nullptr;
    BOOL (*getGestureExtraArguments)(HGESTUREINFO, UINT, BYTE*) = nullptr;
};

// The functions the system in use offers.
GestureFunctions SystemGestureFunctions();

// One gesture binding: probed once, from "not yet" to available or not,
// never back; two threads probing at once agree on one result.
class GestureBinding
{
public:
    // lookup fills the table on the first probe only.
    explicit GestureBinding(GestureFunctions (*lookup)() = &SystemGestureFunctions) : m_lookup(lookup) {}
    BOOL Probe();
    BOOL GetInfo(HGESTUREINFO handle, GESTUREINFO* info);
    int State() const { return m_state.load(); }
    int Lookups() const { return m_lookups.load(); }

private:
    GestureFunctions (*m_lookup)();
    GestureFunctions m_functions;
    std::atomic<int> m_state{0}; // 0 not probed, 1 available, 2 not available
    std::atomic<int> m_lookups{0};
};

// The program's binding.
BOOL ProbeGestureApi();
BOOL GetGestureInfoSafe(HGESTUREINFO handle, GESTUREINFO* info);

// The optional physics-engine library, kept loaded for the program's life.
struct PhysicsEngineRecord
{
    char tag[4] = {0, 0, 0, 0}; // "RWHP" while bound, "EERF" once released
    void* module = nullptr;
    uint32_t reserved = 0;
    void* createPhysicsEngine = nullptr;
    void* destroyPhysicsEngine = nullptr;
    void* setPhysicsEngineUserTime = nullptr;
    void* queryPhysicsEngine = nullptr;
};

void BindPhysicsEngine(PhysicsEngineRecord* record, void* module);
BOOL ReleasePhysicsEngine(PhysicsEngineRecord* record);
// The program's record, bound at start-up and released at exit.
const PhysicsEngineRecord& ProgramPhysicsEngine();
