#pragma once
// The hybrid measuring helpers the device manager holds for the robotic and
// hybrid measuring screens (follow-me, smart lock and the cross check of the
// two instruments' alignment). Their work belongs to those screens, which
// are not in this build: here they only keep whether they are reset, so that
// pausing hybrid work is recorded.

class HybridFollowMe
{
public:
    void Reset() { m_active = false; }
    void Initialize() { m_active = true; }
    bool IsActive() const { return m_active; }

private:
    bool m_active = false;
};

class HybridSmartLock
{
public:
    void Reset() { m_active = false; }
    void Initialize() { m_active = true; }
    bool IsActive() const { return m_active; }

private:
    bool m_active = false;
};

class CrossCheckAlignment
{
public:
    void Reset() {}
};
