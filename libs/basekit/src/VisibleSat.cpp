#include <basekit/DebugLog.h>
#include <basekit/IsNearlyEqual.h>
#include <basekit/Thread.h>
#include <basekit/VisibleSat.h>
#include <cmath>

namespace
{
constexpr double kMissingValue = 98765432.1;

bool isMissing(double v)
{
    return IsNearlyEqual(v, kMissingValue);
}

uint32_t currentTick()
{
    return static_cast<uint32_t>(Uclock());
}
} // namespace

void Initialize(VisibleSatStruct& sat)
{
    sat.prn = -1;
    sat.azimuth = 0.0;
    sat.status = -1;
    sat.elevation = kMissingValue;
    for (int k = 0; k < 3; ++k)
    {
        sat.channelStatus[k] = -1;
        sat.signalToNoise[k] = -1;
    }
    sat.use = 0;
    sat.system = SatGPS;
    sat.reserved1 = 0;
    sat.reserved2 = 0;
    sat.updated = currentTick();
}

VisibleSat::VisibleSat() : VisibleSatStruct()
{
    Initialize(*this);
}

VisibleSat::VisibleSat(const VisibleSat& other) : VisibleSatStruct(other) {}

VisibleSat::VisibleSat(const VisibleSatStruct& other) : VisibleSatStruct(other) {}

VisibleSat::~VisibleSat() = default;

VisibleSat& VisibleSat::Copy(const VisibleSatStruct& other)
{
    if (static_cast<const VisibleSatStruct*>(this) != &other)
        static_cast<VisibleSatStruct&>(*this) = other;
    return *this;
}

VisibleSatList::~VisibleSatList() = default;

int VisibleSatList::NumVisible() const
{
    int n = 0;
    for (const VisibleSat& s : *this)
        if (!isMissing(s.elevation) && s.elevation >= 0.0)
            ++n;
    return n;
}

int VisibleSatList::NumUsed() const
{
    int n = 0;
    for (const VisibleSat& s : *this)
        if (s.use == 1 && s.elevation >= elevationMask)
            ++n;
    return n;
}

int VisibleSatList::NumOther() const
{
    int n = 0;
    for (const VisibleSat& s : *this)
        if (s.system != SatGPS && !isMissing(s.elevation) && s.elevation >= 0.0)
            ++n;
    return n;
}

VisibleSat* VisibleSatList::FindSatPtr(int32_t prn, SatType system)
{
    for (VisibleSat& s : *this)
        if (s.prn == prn && (system == SatNone || s.system == system))
            return &s;
    return nullptr;
}

VisibleSat* VisibleSatList::GetSatPtr(int32_t prn, SatType system)
{
    VisibleSat* sat = FindSatPtr(prn, system);
    if (sat == nullptr)
    {
        VisibleSat fresh;
        fresh.prn = prn;
        fresh.system = system;
        push_back(fresh);
        sat = &back();
    }
    sat->updated = currentTick();
    return sat;
}

int VisibleSatList::RemoveOldSats(uint32_t maxAge)
{
    const uint32_t now = currentTick();
    const uint32_t oldest = now - maxAge;
    int removed = 0;
    for (auto it = begin(); it != end();)
    {
        if (it->updated != 0 && it->updated < oldest)
        {
            if (g_debug->IsDebugLoggingOn(0xFFFFF))
                g_debug->WriteDebugComment(DRIVER, "RemoveOldSats sat %d age %d", it->prn,
                                           static_cast<int>(now - it->updated));
            it = erase(it);
            ++removed;
        }
        else
            ++it;
    }
    return removed;
}

void VisibleSatList::RemoveInvalidSat(int32_t prn, SatType system)
{
    for (auto it = begin(); it != end(); ++it)
        if (it->prn == prn && it->system == system)
        {
            erase(it);
            return;
        }
}
