#include <algorithm>
#include <cmath>
#include <core/raw/RepeatedMeasurements.h>
#include <cstdarg>
#include <cstdio>

namespace
{
constexpr double kDegToRad = 0.017453292519943295;

void Append(std::string* report, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string* report, const char* format, ...)
{
    if (!report)
        return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n > 0)
    {
        const std::size_t at = report->size();
        report->resize(at + static_cast<std::size_t>(n));
        std::vsnprintf(report->data() + at, static_cast<std::size_t>(n) + 1, format, args);
    }
    va_end(args);
}

struct Stats
{
    double mean = 0.0, sd = 0.0, min = 0.0, max = 0.0;
};

Stats Compute(const std::vector<double>& values)
{
    Stats s;
    if (values.empty())
        return s;
    s.min = s.max = values.front();
    double sum = 0.0;
    for (double v : values)
    {
        sum += v;
        if (v < s.min)
            s.min = v;
        if (v > s.max)
            s.max = v;
    }
    s.mean = sum / static_cast<double>(values.size());
    double squares = 0.0;
    for (double v : values)
        squares += (v - s.mean) * (v - s.mean);
    s.sd = std::sqrt(squares / static_cast<double>(values.size()));
    return s;
}
} // namespace

void RepeatedMeasurements::Push(const ComputedPosition& position)
{
    m_ByToId[position.m_ToId].push_back(m_Entries.size());
    m_Entries.push_back(position);
}

void RepeatedMeasurements::Clear()
{
    m_Entries.clear();
    m_ByToId.clear();
}

int RepeatedMeasurements::ReduceRepeatedMeasurement(double& east, double& north, double& elevation,
                                                    int method, bool coordinateMode)
{
    if (m_Entries.empty())
        return 1;
    const std::size_t headIndex = m_Entries.size() - 1;
    int action =
        method == MMM_AVERAGE ? MMM_AVERAGE : (method == MMM_USE_LAST ? MMM_USE_LAST : MMM_USE_FIRST);
    if (m_Entries[headIndex].m_BacksightReciprocal)
        action = MMM_AVERAGE;
    if (action == MMM_USE_LAST)
        return 1;

    auto older = [&](const std::string& toId)
    {
        std::vector<std::size_t> found;
        auto it = m_ByToId.find(toId);
        if (it != m_ByToId.end())
            for (auto i = it->second.rbegin(); i != it->second.rend(); ++i)
                if (*i != headIndex)
                    found.push_back(*i); // newest to oldest
        return found;
    };

    if (coordinateMode)
    {
        bool reversed = false;
        if (m_Entries[headIndex].m_BacksightReciprocal)
        {
            ComputedPosition& head = m_Entries[headIndex];
            bool opposite = false;
            for (std::size_t i : older(head.m_FromId))
                if (m_Entries[i].m_FromId == head.m_ToId)
                    opposite = true;
            double e = 0.0, n = 0.0, z = 0.0;
            if (opposite && m_LookUpPoint && m_LookUpPoint(head.m_ToId, e, n, z))
            {
                // The head now measures its former station from the point it sighted.
                auto& bucket = m_ByToId[head.m_ToId];
                bucket.erase(std::remove(bucket.begin(), bucket.end(), headIndex), bucket.end());
                std::swap(head.m_ToId, head.m_FromId);
                auto& newBucket = m_ByToId[head.m_ToId];
                newBucket.push_back(headIndex);
                head.m_FromEast = e;
                head.m_FromNorth = n;
                head.m_FromElevation = z;
                head.m_Direction += 180.0;
                head.m_VerticalDifference = -head.m_VerticalDifference;
                head.m_East = e + head.m_HorizontalDistance * std::cos(head.m_Direction * kDegToRad);
                head.m_North = n + head.m_HorizontalDistance * std::sin(head.m_Direction * kDegToRad);
                head.m_Elevation = z + head.m_VerticalDifference;
                reversed = true;
            }
        }
        ComputedPosition& head = m_Entries[headIndex];
        const std::vector<std::size_t> same = older(head.m_ToId);
        if (action == MMM_USE_FIRST)
        {
            if (!same.empty())
            {
                const ComputedPosition& first = m_Entries[same.front()];
                head.m_East = east = first.m_East;
                head.m_North = north = first.m_North;
                head.m_Elevation = elevation = first.m_Elevation;
            }
            return 1;
        }
        double se = reversed ? head.m_East : east;
        double sn = reversed ? head.m_North : north;
        double sz = reversed ? head.m_Elevation : elevation;
        int count = 1;
        for (std::size_t i : same)
        {
            se += m_Entries[i].m_East;
            sn += m_Entries[i].m_North;
            sz += m_Entries[i].m_Elevation;
            ++count;
        }
        if (count > 1)
        {
            const double me = se / count, mn = sn / count, mz = sz / count;
            if (reversed)
            {
                double e = 0.0, n = 0.0, z = 0.0;
                if (m_LookUpPoint && m_LookUpPoint(head.m_ToId, e, n, z))
                {
                    z = mz;
                    if (m_BacksightReciprocalType == BRT_AVG_ELEV_DIST)
                    {
                        e = me;
                        n = mn;
                    }
                    if (m_StorePoint)
                        m_StorePoint(head.m_ToId, e, n, z);
                }
                return 0;
            }
            east = me;
            north = mn;
            elevation = mz;
        }
        return reversed ? 0 : 1;
    }

    // Line mode: the line's distance and height difference are averaged.
    ComputedPosition& head = m_Entries[headIndex];
    double toE = 0.0, toN = 0.0, toZ = 0.0;
    if (m_LookUpPoint)
        m_LookUpPoint(head.m_ToId, toE, toN, toZ);
    bool reciprocal = head.m_BacksightReciprocal != 0;
    bool haveReverse = false;
    double reverseDirection = 0.0;
    double sumD = 0.0, sumV = 0.0;
    int count = 0;
    auto addHead = [&]
    {
        if (count == 0)
        {
            sumD = head.m_HorizontalDistance;
            sumV = head.m_VerticalDifference;
            count = 1;
        }
    };
    // Older measurements of the head's point and of its station, newest first.
    std::vector<std::size_t> candidates = older(head.m_ToId);
    if (head.m_FromId != head.m_ToId)
    {
        const std::vector<std::size_t> back = older(head.m_FromId);
        candidates.insert(candidates.end(), back.begin(), back.end());
        std::sort(candidates.begin(), candidates.end(), std::greater<>());
    }
    for (std::size_t i : candidates)
    {
        const ComputedPosition& o = m_Entries[i];
        if (o.m_ToId == head.m_ToId)
        {
            if (action == MMM_USE_FIRST)
            {
                head.m_East = east = o.m_East;
                head.m_North = north = o.m_North;
                head.m_Elevation = elevation = o.m_Elevation;
                return 1;
            }
            if (o.m_FromId == head.m_FromId)
            {
                addHead();
                sumD += o.m_HorizontalDistance;
                sumV += o.m_VerticalDifference;
                ++count;
            }
        }
        else if (o.m_ToId == head.m_FromId && o.m_FromId == head.m_ToId)
        {
            reciprocal = true;
            addHead();
            sumD += o.m_HorizontalDistance;
            sumV -= o.m_VerticalDifference;
            ++count;
            if (toE == 0.0 && toN == 0.0)
            {
                toE = o.m_FromEast;
                toN = o.m_FromNorth;
                toZ = o.m_FromElevation;
            }
            if (!haveReverse)
            {
                reverseDirection = o.m_Direction * kDegToRad;
                haveReverse = true;
            }
        }
    }
    if (action == MMM_USE_FIRST || count <= 1)
        return 1;
    double stE = 0.0, stN = 0.0, stZ = 0.0;
    if (!m_LookUpPoint || !m_LookUpPoint(head.m_FromId, stE, stN, stZ))
        return 1;
    const double meanD = sumD / count;
    const double meanV = sumV / count;
    const bool moveHorizontally =
        !head.m_BacksightReciprocal || m_BacksightReciprocalType == BRT_AVG_ELEV_DIST;
    if (reciprocal)
    {
        bool stationFixed = false;
        for (std::size_t i = 0; i < headIndex && !stationFixed; ++i)
        {
            const ComputedPosition& o = m_Entries[i];
            stationFixed =
                !o.m_LineToId.empty() && o.m_LineToId == head.m_FromId && o.m_LineFromId != head.m_ToId;
        }
        if (!stationFixed)
        {
            if (toE != 0.0 || toN != 0.0)
            {
                stZ = toZ - meanV;
                if (moveHorizontally && haveReverse)
                {
                    stE = toE + std::cos(reverseDirection) * meanD;
                    stN = toN + std::sin(reverseDirection) * meanD;
                }
            }
            if (m_StorePoint)
                m_StorePoint(head.m_FromId, stE, stN, stZ);
            head.m_LineFromId = head.m_ToId;
            head.m_LineToId = head.m_FromId;
            return 0;
        }
    }
    const double direction = head.m_Direction * kDegToRad;
    if (moveHorizontally)
    {
        east = stE + std::cos(direction) * meanD;
        north = stN + std::sin(direction) * meanD;
    }
    elevation = stZ + meanV;
    head.m_LineFromId = head.m_FromId;
    head.m_LineToId = head.m_ToId;
    return 1;
}

void RepeatedMeasurements::WriteMultipleMeasurements(std::string* report, int method, bool coordinateMode,
                                                     double horizontalTolerance, double verticalTolerance,
                                                     bool northFirst)
{
    // Anything to report?
    bool any = false;
    for (std::size_t k = m_Entries.size(); k-- > 0 && !any;)
    {
        const ComputedPosition& e = m_Entries[k];
        if (!e.m_LineToId.empty())
            any = true;
        else if (method == MMM_AVERAGE)
            for (std::size_t i : m_ByToId[e.m_ToId])
                if (i < k && (coordinateMode || m_Entries[i].m_FromId == e.m_FromId))
                {
                    any = true;
                    break;
                }
    }
    if (!any)
    {
        Clear();
        return;
    }
    Append(report, "\nMultiple Measurements\n");

    for (std::size_t k = m_Entries.size(); k-- > 0;)
    {
        ComputedPosition& seed = m_Entries[k];
        if (seed.m_Used)
            continue;
        std::vector<std::size_t> chain{k};
        bool reverseJoined = false;
        auto join = [&](const std::vector<std::size_t>& bucket, bool reverse)
        {
            for (auto i = bucket.rbegin(); i != bucket.rend(); ++i)
            {
                if (*i >= k)
                    continue;
                ComputedPosition& o = m_Entries[*i];
                if (o.m_Used)
                    continue;
                if (!coordinateMode)
                {
                    if (!reverse && o.m_FromId != seed.m_FromId)
                        continue;
                    if (reverse && o.m_FromId != seed.m_ToId)
                        continue;
                }
                if (reverse)
                {
                    o.m_VerticalDifference = -o.m_VerticalDifference;
                    reverseJoined = true;
                }
                o.m_Used = 1;
                seed.m_Used = 1;
                chain.push_back(*i);
            }
        };
        join(m_ByToId[seed.m_ToId], false);
        if (!coordinateMode && seed.m_FromId != seed.m_ToId)
            join(m_ByToId[seed.m_FromId], true);
        if (chain.size() < 2)
            continue;
        std::sort(chain.begin() + 1, chain.end(), std::greater<>());

        // Built from the seed to the oldest, each number in front: the text lists the oldest
        // first, and starts again once it is long.
        std::string lines;
        for (std::size_t i : chain)
        {
            const std::string number = std::to_string(m_Entries[i].m_RawLine);
            lines = (!lines.empty() && lines.size() < 200) ? number + "," + lines : number;
        }
        const double count = static_cast<double>(chain.size());

        if (coordinateMode)
        {
            std::vector<double> es, ns, zs;
            for (std::size_t i : chain)
            {
                es.push_back(m_Entries[i].m_East);
                ns.push_back(m_Entries[i].m_North);
                zs.push_back(m_Entries[i].m_Elevation);
            }
            const Stats se = Compute(es), sn = Compute(ns), sz = Compute(zs);
            double e = 0.0, n = 0.0, z = 0.0;
            if (!m_LookUpPoint || !m_LookUpPoint(seed.m_ToId, e, n, z))
                continue;
            if (m_StorePoint && !m_StorePoint(seed.m_ToId, se.mean, sn.mean, sz.mean))
                continue;
            Append(report, "\nPoint: %s Measurements: %.0f (Lines: %s)\n", seed.m_ToId.c_str(), count,
                   lines.c_str());
            for (std::size_t i : chain)
            {
                const ComputedPosition& m = m_Entries[i];
                const double h = std::hypot(m.m_East - se.mean, m.m_North - sn.mean);
                const double v = std::fabs(m.m_Elevation - sz.mean);
                Append(report, "Line %ld Residual H: %.4f V: %.4f\n", m.m_RawLine, h, v);
                if (h > horizontalTolerance)
                    Append(report, "Line %ld exceeds horizontal tolerance\n", m.m_RawLine);
                if (v > verticalTolerance)
                    Append(report, "Line %ld exceeds vertical tolerance\n", m.m_RawLine);
            }
            auto eastLines = [&]
            {
                Append(report, "Easting   Avg: %.4f  SD: %.4f\n", se.mean, se.sd);
                Append(report, "Easting   Min: %.4f Max: %.4f\n", se.min, se.max);
            };
            auto northLines = [&]
            {
                Append(report, "Northing  Avg: %.4f  SD: %.4f\n", sn.mean, sn.sd);
                Append(report, "Northing  Min: %.4f Max: %.4f\n", sn.min, sn.max);
            };
            if (northFirst)
            {
                northLines();
                eastLines();
            }
            else
            {
                eastLines();
                northLines();
            }
            Append(report, "Elevation Avg: %.4f  SD: %.4f\n", sz.mean, sz.sd);
            Append(report, "Elevation Min: %.4f Max: %.4f\n", sz.min, sz.max);
        }
        else
        {
            std::vector<double> ds, vs;
            for (std::size_t i : chain)
            {
                ds.push_back(m_Entries[i].m_HorizontalDistance);
                vs.push_back(m_Entries[i].m_VerticalDifference);
            }
            const Stats sd = Compute(ds);
            Stats sv = Compute(vs);
            const bool reversed =
                (!seed.m_LineToId.empty() && seed.m_LineToId != seed.m_ToId) || reverseJoined;
            if (reversed)
            {
                for (double& v : vs)
                    v = -v;
                sv.mean = -sv.mean;
                const double min = -sv.max;
                sv.max = -sv.min;
                sv.min = min;
            }
            Append(report, "\nPoints: %s to %s Measurements: %.0f (Lines: %s)\n",
                   reversed ? seed.m_ToId.c_str() : seed.m_FromId.c_str(),
                   reversed ? seed.m_FromId.c_str() : seed.m_ToId.c_str(), count, lines.c_str());
            for (std::size_t j = 0; j < chain.size(); ++j)
            {
                const ComputedPosition& m = m_Entries[chain[j]];
                const double h = std::fabs(ds[j] - sd.mean);
                const double v = std::fabs(vs[j] - sv.mean);
                Append(report, "Line %ld Residual H: %.4f V: %.4f\n", m.m_RawLine, h, v);
                if (h > horizontalTolerance)
                    Append(report, "Line %ld exceeds horizontal tolerance\n", m.m_RawLine);
                if (v > verticalTolerance)
                    Append(report, "Line %ld exceeds vertical tolerance\n", m.m_RawLine);
            }
            Append(report, "Horizontal Avg: %.4f  SD: %.4f\n", sd.mean, sd.sd);
            Append(report, "Horizontal Min: %.4f Max: %.4f\n", sd.min, sd.max);
            Append(report, "Vertical   Avg: %.4f  SD: %.4f\n", sv.mean, sv.sd);
            Append(report, "Vertical   Min: %.4f Max: %.4f\n", sv.min, sv.max);
        }
    }
    Append(report, "\n");
    Clear();
}
