#include <basekit/ReadingList.h>
#include <cmath>
#include <new>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
} // namespace

TrigReading::TrigReading()
    : Reading(0), m_zenith(kLevelUnknown), m_slopeDistance(kLevelUnknown), m_horizontalAngle(kLevelUnknown)
{
}

TrigReading::TrigReading(double zenith, double slopeDistance, double horizontalAngle, int deleted)
    : Reading(deleted), m_zenith(zenith), m_slopeDistance(slopeDistance), m_horizontalAngle(horizontalAngle)
{
}

Reading* TrigReading::NewCopy() const
{
    return new (std::nothrow) TrigReading(m_zenith, m_slopeDistance, m_horizontalAngle, m_deleted);
}

bool TrigReading::SetTrigData(double zenith, double slopeDistance, double horizontalAngle)
{
    m_zenith = zenith;
    m_slopeDistance = slopeDistance;
    m_horizontalAngle = horizontalAngle;
    return true;
}

LevelReading::LevelReading() : Reading(0), m_vertical(kLevelUnknown), m_horizontal(kLevelUnknown) {}

LevelReading::LevelReading(double vertical, double horizontal, int deleted)
    : Reading(deleted), m_vertical(vertical), m_horizontal(horizontal)
{
}

Reading* LevelReading::NewCopy() const
{
    return new (std::nothrow) LevelReading(m_vertical, m_horizontal, m_deleted);
}

bool LevelReading::SetDigitalLevelData(double vertical, double horizontal)
{
    m_vertical = vertical;
    m_horizontal = horizontal;
    return true;
}

ReadingList::~ReadingList()
{
    Clear();
}

int ReadingList::Add(Reading* reading)
{
    if (reading == nullptr)
        return 0;
    reading->m_next = nullptr;
    reading->m_prev = m_last;
    if (m_last != nullptr)
        m_last->m_next = reading;
    else
        m_first = reading;
    m_last = reading;
    ++m_count;
    return 1;
}

int ReadingList::Add(const LevelsShot* shot)
{
    if (shot == nullptr)
        return 0;
    return Add(shot->NewReadingCopy());
}

int ReadingList::AddTrigReading(double slopeDistance, double zenith, double horizontalAngle, int deleted)
{
    return Add(new (std::nothrow) TrigReading(zenith, slopeDistance, horizontalAngle, deleted));
}

int ReadingList::AddDigitalLevelReading(double vertical, double horizontal, int deleted)
{
    return Add(new (std::nothrow) LevelReading(vertical, horizontal, deleted));
}

unsigned ReadingList::UndeletedCount() const
{
    unsigned n = 0;
    for (const Reading* r = m_first; r != nullptr; r = r->m_next)
        if (!r->IsDeleted())
            ++n;
    return n;
}

Reading* ReadingList::GetPointer(unsigned index) const
{
    Reading* r = m_first;
    for (unsigned i = 0; r != nullptr && i < index; ++i)
        r = r->m_next;
    return r;
}

void ReadingList::Clear()
{
    Reading* r = m_first;
    while (r != nullptr)
    {
        Reading* next = r->m_next;
        delete r;
        r = next;
    }
    m_first = m_last = nullptr;
    m_count = 0;
}

void ReadingList::Copy(const ReadingList& other)
{
    if (&other == this)
        return;
    Clear();
    for (const Reading* r = other.m_first; r != nullptr; r = r->m_next)
        Add(r->NewCopy());
}

double ReadingList::PrevValidSd(const Reading* from) const
{
    for (const Reading* r = from; r != nullptr; r = r->m_prev)
    {
        if (r->IsDeleted() || !r->IsTrigShotType())
            continue;
        const double sd = static_cast<const TrigReading*>(r)->GetSd();
        if (sd != kLevelUnknown)
            return sd;
    }
    return kLevelUnknown;
}

double ReadingList::LastValidSd() const
{
    return PrevValidSd(m_last);
}

double ReadingList::LastValidZa() const
{
    for (const Reading* r = m_last; r != nullptr; r = r->m_prev)
    {
        if (r->IsDeleted() || !r->IsTrigShotType())
            continue;
        const double za = static_cast<const TrigReading*>(r)->GetZa();
        if (za != kLevelUnknown)
            return za;
    }
    return kLevelUnknown;
}

bool ReadingList::VDiffAtIndex(unsigned index, double& vertical) const
{
    const Reading* r = GetPointer(index);
    if (r == nullptr)
        return false;
    if (r->IsDigitalLevelShotType())
    {
        vertical = -static_cast<const LevelReading*>(r)->GetVd();
        return true;
    }
    if (!r->IsTrigShotType())
        return false;
    const TrigReading* t = static_cast<const TrigReading*>(r);
    double sd = t->GetSd();
    if (sd == kLevelUnknown)
    {
        sd = PrevValidSd(r);
        if (sd == kLevelUnknown)
            return false;
    }
    vertical = sd * std::cos(t->GetZa());
    return true;
}

bool ReadingList::GetLastReadingInfo(double& slopeDistance, double& zenith, double& vertical,
                                     double& horizontal, int& isTrig) const
{
    isTrig = 0;
    const Reading* last = m_last;
    while (last != nullptr && last->IsDeleted())
        last = last->m_prev;
    if (last == nullptr)
        return false;
    if (last->IsTrigShotType())
    {
        isTrig = 1;
        slopeDistance = LastValidSd();
        zenith = LastValidZa();
        vertical = slopeDistance * std::cos(zenith);
        return true;
    }
    if (last->IsDigitalLevelShotType())
    {
        const LevelReading* l = static_cast<const LevelReading*>(last);
        vertical = l->GetVd();
        horizontal = l->GetHd();
    }
    return true;
}

namespace
{
// The running sums of GetStatistics.
struct LevelStatistics
{
    double sumV = 0.0;
    double sumH = 0.0;
    double sumV2 = 0.0;
    double maxV = kLevelUnknown;
    double minV = -kLevelUnknown;
    int samples = 0;

    void AddTerm(double w)
    {
        sumV2 += w * w;
        if (w > maxV)
            maxV = w;
        if (w < minV)
            minV = w;
    }

    // One face-one / face-two pair: the mean zenith and mean slope distance form one sample;
    // each face adds its own term to the spread figures.
    void Flush(double z1, double s1, double z2, double s2)
    {
        double distanceSum = s1 > 0.0 ? s1 : 0.0;
        int distanceCount = s1 > 0.0 ? 1 : 0;
        double zenithSum = 0.0;
        int zenithCount = 0;
        if (z1 > 0.0)
        {
            const double z = z1 > kPi ? kTwoPi - z1 : z1;
            zenithSum = z;
            zenithCount = 1;
            if (s1 > 0.0)
                AddTerm(std::cos(z) * s1);
        }
        if (s2 > 0.0)
        {
            distanceSum += s2;
            ++distanceCount;
        }
        if (z2 > 0.0)
        {
            const double z = z2 > kPi ? kTwoPi - z2 : z2;
            zenithSum += z;
            ++zenithCount;
            const double s = s2 > 0.0 ? s2 : s1;
            if (s > 0.0)
                AddTerm(std::cos(z) * s);
        }
        if (zenithCount == 0 || distanceCount == 0)
            return;
        const double zMean = zenithSum / zenithCount;
        const double sMean = distanceSum / distanceCount;
        sumV += sMean * std::cos(zMean);
        sumH += sMean * std::sin(zMean);
        ++samples;
    }
};
} // namespace

int ReadingList::GetStatistics(double& meanVertical, double& meanHorizontal, double& maxVertical,
                               double& minVertical, double& standardDeviation) const
{
    LevelStatistics st;
    double z1 = kLevelUnknown, s1 = kLevelUnknown, z2 = kLevelUnknown, s2 = kLevelUnknown;
    for (const Reading* r = m_first; r != nullptr; r = r->m_next)
    {
        if (r->IsDeleted())
            continue;
        if (r->IsTrigShotType())
        {
            const TrigReading* t = static_cast<const TrigReading*>(r);
            const double z = t->GetZa();
            const double s = t->GetSd();
            if (z > kPi)
            {
                if (z2 > 0.0)
                {
                    st.Flush(z1, s1, z2, s2);
                    z1 = kLevelUnknown;
                }
                z2 = z;
                s2 = s;
            }
            else
            {
                if (z1 > 0.0)
                {
                    st.Flush(z1, s1, z2, s2);
                    z2 = kLevelUnknown;
                }
                z1 = z;
                s1 = s;
            }
        }
        else if (r->IsDigitalLevelShotType())
        {
            const LevelReading* l = static_cast<const LevelReading*>(r);
            const double v = -l->GetVd();
            st.sumV += v;
            st.sumH += l->GetHd();
            st.AddTerm(v);
            ++st.samples;
        }
    }
    st.Flush(z1, s1, z2, s2);

    if (st.samples == 0)
    {
        meanVertical = meanHorizontal = maxVertical = minVertical = standardDeviation = 0.0;
        return 0;
    }
    const double inverse = 1.0 / st.samples;
    meanVertical = st.sumV * inverse;
    meanHorizontal = st.sumH * inverse;
    maxVertical = st.maxV;
    minVertical = st.minV;
    const double n = static_cast<double>(UndeletedCount());
    const double variance = (st.sumV2 - meanVertical * meanVertical * n) / n;
    // Rounding can leave a hair below zero where the readings agree exactly.
    standardDeviation = variance > 0.0 ? std::sqrt(variance) : 0.0;
    return 1;
}

double ReadingList::CalcElevation(double base, double vertical, double rodHeight, int foresight)
{
    if (foresight != 0)
        return base + vertical - rodHeight;
    return base - vertical + rodHeight;
}
