#include "tiltwise/InclineSensor_Filter.h"

#include "tiltwise/InclineSensor_Position.h"

#include <cmath>

namespace
{
constexpr double kEps = 0.000001;
constexpr double kPi = 3.14159265358979323846;

PoseSensorArrayPtr nullIfEmpty(PoseSensorArrayPtr a)
{
    return (a && a->empty()) ? nullptr : std::move(a);
}

// Indexes of the earliest samples with the smallest and largest value of two
// axes: min a, max a, min b, max b.
struct Extremes
{
    const PoseSensorData* minA = nullptr;
    const PoseSensorData* maxA = nullptr;
    const PoseSensorData* minB = nullptr;
    const PoseSensorData* maxB = nullptr;
};

Extremes findExtremes(const PoseSensorArray& array, double PoseSensorData::*a, double PoseSensorData::*b)
{
    Extremes e;
    for (const PoseSensorData* s : array)
    {
        if (!s)
            continue;
        if (!e.minA || s->*a < e.minA->*a)
            e.minA = s;
        if (!e.maxA || s->*a > e.maxA->*a)
            e.maxA = s;
        if (!e.minB || s->*b < e.minB->*b)
            e.minB = s;
        if (!e.maxB || s->*b > e.maxB->*b)
            e.maxB = s;
    }
    return e;
}
} // namespace

CInclineSensor_Filter_XY::CInclineSensor_Filter_XY()
    : CInclineSensor_SpinFilter({&PoseSensorData::magAY, &PoseSensorData::magAZ, 200.0, 100.0, true})
{
}

CInclineSensor_Filter_XZ::CInclineSensor_Filter_XZ()
    : CInclineSensor_SpinFilter({&PoseSensorData::magAZ, &PoseSensorData::magAY, 500.0, 200.0, false})
{
}

CInclineSensor_SpinFilter::~CInclineSensor_SpinFilter()
{
    Clear();
}

double CInclineSensor_SpinFilter::centreSecond() const
{
    return m_plane.second == &PoseSensorData::magAY ? m_centerPar.centerY : m_centerPar.centerZ;
}

double CInclineSensor_SpinFilter::centreAcross() const
{
    return m_plane.across == &PoseSensorData::magAY ? m_centerPar.centerY : m_centerPar.centerZ;
}

void CInclineSensor_SpinFilter::Add(PoseSensorData* sample)
{
    if (!sample)
        return;
    m_records.push_back(sample);
    if (m_records.size() % 10 != 0)
        Calculate_Azimuth_One(sample);
    else if (Calculate_CenterPar(&m_records))
        Calculate_Azimuth(&m_records);
}

void CInclineSensor_SpinFilter::Clear()
{
    if (m_plane.clearForgetsCentre)
        m_centerPar.valid = 0;
    for (PoseSensorData* s : m_records)
        delete s;
    m_records.clear();
    m_lastRecord = nullptr;
}

int32_t CInclineSensor_SpinFilter::Calculate_CenterPar(const PoseSensorArray* array)
{
    if (!array)
        return 0;
    size_t n = 0;
    double sx = 0, s2 = 0, sa = 0;
    for (const PoseSensorData* s : *array)
    {
        if (!s)
            continue;
        ++n;
        sx += s->magAX;
        s2 += second(*s);
        sa += across(*s);
    }
    if (n == 0)
        return 0;
    const Extremes e = findExtremes(*array, &PoseSensorData::magAX, m_plane.second);
    const double cx = (e.minA->magAX + e.maxA->magAX) / 2;
    const double c2 = (second(*e.minB) + second(*e.maxB)) / 2;
    // Across the plane: the horizontal spin takes the mean of all samples, the
    // vertical spin the mean of its four extreme samples.
    const double ca = m_plane.clearForgetsCentre
                          ? sa / static_cast<double>(n)
                          : (across(*e.minA) + across(*e.maxA) + across(*e.minB) + across(*e.maxB)) / 4;
    (void)sx;
    (void)s2;
    m_centerPar.valid = 1;
    m_centerPar.centerX = cx;
    if (m_plane.second == &PoseSensorData::magAY)
    {
        m_centerPar.centerY = c2;
        m_centerPar.centerZ = ca;
    }
    else
    {
        m_centerPar.centerZ = c2;
        m_centerPar.centerY = ca;
    }
    double r = 0;
    for (const PoseSensorData* s : *array)
        if (s)
            r += std::hypot(s->magAX - cx, second(*s) - c2);
    m_centerPar.radius = r / static_cast<double>(n);
    return 1;
}

int32_t CInclineSensor_SpinFilter::Calculate_Azimuth_One(PoseSensorData* s)
{
    if (!s || !m_centerPar.valid)
        return 0;
    const double dx = s->magAX - m_centerPar.centerX;
    const double dy = second(*s) - centreSecond();
    const double a = std::atan(std::fabs(dx / dy)) * 180.0 / kPi;
    double az;
    if (std::fabs(dx) < kEps && std::fabs(dy) < kEps)
        az = 0;
    else if (std::fabs(dx) < kEps && dy > 0)
        az = 0;
    else if (std::fabs(dx) < kEps && dy < 0)
        az = 180;
    else if (std::fabs(dy) < kEps && dx > 0)
        az = 90;
    else if (std::fabs(dy) < kEps && dx < 0)
        az = 270;
    else if (dx > kEps && dy > kEps)
        az = a;
    else if (dx > kEps && dy < kEps)
        az = 180 - a;
    else if (dx < kEps && dy < kEps)
        az = 180 + a;
    else
        az = 360 - a;
    if (az < kEps)
        az += 360;
    s->azimuth = az;
    if (m_lastRecord)
        s->advanced = (az - m_lastRecord->azimuth) < kEps ? 0 : 1;
    m_lastRecord = s;
    return 1;
}

int32_t CInclineSensor_SpinFilter::Calculate_Azimuth(const PoseSensorArray* array)
{
    if (!array || !m_centerPar.valid)
        return 0;
    for (PoseSensorData* s : *array)
        if (s)
            Calculate_Azimuth_One(s);
    return 1;
}

void CInclineSensor_SpinFilter::Sort_ByAzimuth(PoseSensorArray* array) const
{
    if (!array)
        return;
    PoseSensorArray& a = *array;
    for (size_t i = 0; i + 1 < a.size(); ++i)
    {
        if (!a[i])
            continue;
        for (size_t j = i + 1; j < a.size(); ++j)
            if (a[j] && a[j]->azimuth < a[i]->azimuth)
                std::swap(a[i], a[j]);
    }
    const PoseSensorData* previous = nullptr;
    for (PoseSensorData* s : a)
    {
        if (!s)
            continue;
        if (previous)
            s->advanced = (s->azimuth - previous->azimuth) < kEps ? 0 : 1;
        previous = s;
    }
}

PoseSensorArrayPtr CInclineSensor_SpinFilter::Filter_ByTime(const PoseSensorArray* array) const
{
    if (!array)
        return nullptr;
    auto out = std::make_unique<PoseSensorArray>();
    const PoseSensorData* last = nullptr;
    for (PoseSensorData* s : *array)
    {
        if (!s)
            continue;
        bool pass = !last;
        if (last)
        {
            const double d = std::hypot(s->magAX - last->magAX, second(*s) - second(*last));
            pass = d >= 30.0 || TimeDifferenceSeconds(s->hour, s->minute, s->second, last->hour, last->minute,
                                                      last->second) >= 3;
        }
        if (pass)
        {
            out->push_back(s);
            last = s;
        }
    }
    return nullIfEmpty(std::move(out));
}

PoseSensorArrayPtr CInclineSensor_SpinFilter::Filter_ByDistance(const PoseSensorArray* array) const
{
    if (!array)
        return nullptr;
    auto out = std::make_unique<PoseSensorArray>();
    for (PoseSensorData* s : *array)
    {
        if (!s)
            continue;
        const double r = std::hypot(s->magAX - m_centerPar.centerX, second(*s) - centreSecond());
        if (std::fabs(r - m_centerPar.radius) < m_plane.ringLimit &&
            std::fabs(across(*s) - centreAcross()) < m_plane.acrossLimit)
            out->push_back(s);
    }
    return nullIfEmpty(std::move(out));
}

PoseSensorArrayPtr CInclineSensor_SpinFilter::Filter_ByAzimuth(const PoseSensorArray* array) const
{
    if (!array)
        return nullptr;
    const PoseSensorArray& a = *array;
    auto out = std::make_unique<PoseSensorArray>();
    const size_t N = a.size();
    size_t s = 0;
    unsigned k = 0, r = 0;
    while (N > 0 && s < N)
    {
        for (size_t i = s; i < N; ++i)
        {
            if (a[i])
            {
                ++k;
                if (a[i]->advanced == 0)
                    ++r;
            }
            if (k >= 10 || i == N - 1)
            {
                if (static_cast<double>(r) / k > 0.2)
                {
                    ++s;
                    k = 1;
                    r = 0;
                }
                else
                {
                    for (size_t j = s; j < i; ++j)
                        if (a[j])
                            out->push_back(a[j]);
                    s = i;
                    k = 1;
                    r = (a[i] && a[i]->advanced == 0) ? 1 : 0;
                }
                break;
            }
        }
        if (s == N - 1)
            break;
    }
    return nullIfEmpty(std::move(out));
}

PoseSensorArrayPtr CInclineSensor_SpinFilter::Filter()
{
    Calculate_CenterPar(&m_records);
    Calculate_Azimuth(&m_records);
    PoseSensorArrayPtr t = Filter_ByTime(&m_records);
    Sort_ByAzimuth(t.get());
    if (!t)
        return nullptr;
    if (m_centerPar.valid)
    {
        PoseSensorArrayPtr d = Filter_ByDistance(t.get());
        return d ? Filter_ByAzimuth(d.get()) : nullptr;
    }
    return Filter_ByAzimuth(t.get());
}

PoseSensorArrayPtr CInclineSensor_SpinFilter::Select(const PoseSensorArray* array, int32_t n) const
{
    if (!array || n < 1)
        return nullptr;
    auto out = std::make_unique<PoseSensorArray>();
    if (static_cast<size_t>(n) > array->size())
    {
        *out = *array;
        return out;
    }
    const Extremes e = findExtremes(*array, &PoseSensorData::magAX, m_plane.second);
    const size_t step = array->size() / static_cast<size_t>(n);
    size_t c = 0;
    for (PoseSensorData* s : *array)
    {
        if (!s)
            continue;
        ++c;
        if (s == e.minA || s == e.maxA || s == e.minB || s == e.maxB || c >= step)
        {
            out->push_back(s);
            c = 0;
        }
    }
    return out;
}

int32_t CInclineSensor_SpinFilter::IsComplete(const PoseSensorArray* array)
{
    if (!array)
        return 0;
    Calculate_CenterPar(array);
    Calculate_Azimuth(array);
    const PoseSensorData* previous = nullptr;
    for (const PoseSensorData* s : *array)
    {
        if (!s)
            continue;
        if (previous && std::fabs(s->azimuth - previous->azimuth) > 60.0)
            return 0;
        previous = s;
    }
    return 1;
}

int32_t CInclineSensor_SpinFilter::IsRecordOK() const
{
    const int32_t w = m_sectorWidth;
    if (w < 1)
        return 0;
    const int32_t S = 360 / w;
    if (m_records.size() < static_cast<size_t>(S))
        return 0;
    std::vector<bool> held(static_cast<size_t>(S), false);
    for (const PoseSensorData* s : m_records)
        for (int32_t k = 0; k < S; ++k)
            if (k * w < s->azimuth && s->azimuth < (k + 1) * w)
                held[static_cast<size_t>(k)] = true;
    for (bool h : held)
        if (!h)
            return 0;
    return 1;
}

int32_t CInclineSensor_SpinFilter::GetRecordRate() const
{
    const int32_t w = m_sectorWidth;
    if (w < 1)
        return 0;
    const int32_t S = 360 / w;
    int32_t F = 0;
    for (int32_t k = 0; k < S; ++k)
        for (const PoseSensorData* s : m_records)
            if (k * w < s->azimuth && s->azimuth < (k + 1) * w)
            {
                ++F;
                break;
            }
    return static_cast<int32_t>(F * w * 100.0 / 360.0 + 0.5);
}
