#include <cmath>
#include <core/raw/TraverseComputation.h>
#include <core/util/Conversions.h>
#include <strings.h>

namespace
{
constexpr double kDegToRad = 0.017453292519943295;

struct Point
{
    std::string name;
    double e = 0.0, n = 0.0, z = 0.0;
};
} // namespace

ErrorID TraverseComputation::ComputeForward(const RawRecord* list)
{
    m_Legs.clear();
    m_Chain.clear();
    m_StoppedAt.clear();
    m_StoppedOccupied.clear();
    m_StoppedRow = 0;
    if (!m_LookUpPoint || !m_StorePoint)
        return ErrorString(kErrRawStore, L"TraverseComputation::ComputeForward: no coordinate file");
    Point occupied;
    bool haveBacksight = false;
    double backE = 0.0, backN = 0.0;
    double hi = 0.0, hr = 0.0, circle = 0.0;

    for (const RawRecord* r = list; r; r = r->m_Next)
    {
        if (r->m_StorePoint)
        {
            const RawPosition& p = *r->m_StorePoint;
            if (!m_StorePoint(p.m_PointId, p.m_EastOrLongitude, p.m_NorthOrLatitude, p.m_Elevation))
                return Stop(kErrRawStore, p.m_PointId, r);
            continue;
        }
        if (r->m_Heights)
        {
            if (r->m_Heights->m_RodHeight != kRawMissingValue)
                hr = r->m_Heights->m_RodHeight;
            if (r->m_Heights->m_InstrumentHeight != kRawMissingValue)
                hi = r->m_Heights->m_InstrumentHeight;
            continue;
        }
        if (r->m_Backsight)
        {
            const RawBacksight& b = *r->m_Backsight;
            Point o;
            o.name = b.m_OccupiedId;
            if (!m_LookUpPoint(o.name, o.e, o.n, o.z))
            {
                if (PassOver(kErrRawOccupiedMissing, o.name))
                    continue;
                return Stop(kErrRawOccupiedMissing, o.name, r);
            }
            occupied = o;
            circle = DMSToDecimalDegrees(b.m_Circle);
            if (b.m_Azimuth != kRawMissingValue)
            {
                const double theta = 90.0 - DMSToDecimalDegrees(b.m_Azimuth);
                backE = o.e + 100.0 * std::cos(theta * kDegToRad);
                backN = o.n + 100.0 * std::sin(theta * kDegToRad);
            }
            else
            {
                if (strcasecmp(b.m_BacksightId.c_str(), o.name.c_str()) == 0)
                {
                    if (PassOver(kErrRawBacksightSame, o.name))
                        continue;
                    return Stop(kErrRawBacksightSame, o.name, r);
                }
                double z = 0.0;
                if (!m_LookUpPoint(b.m_BacksightId, backE, backN, z))
                {
                    if (PassOver(kErrRawBacksightMissing, b.m_BacksightId))
                        continue;
                    return Stop(kErrRawBacksightMissing, b.m_BacksightId, r);
                }
            }
            haveBacksight = true;
            continue;
        }
        if (!r->m_Observation)
            continue;
        const RawObservation& o = *r->m_Observation;
        Point from;
        from.name = o.m_FromId;
        if (!m_LookUpPoint(from.name, from.e, from.n, from.z))
        {
            if (PassOver(kErrRawStationMissing, from.name))
                continue;
            return Stop(kErrRawStationMissing, from.name, r);
        }
        const int kind = o.m_HorizontalType;
        if (kind >= 6 && kind <= 9)
        {
            if (!haveBacksight)
            {
                if (PassOver(kErrRawNoBacksight, from.name))
                    continue;
                return Stop(kErrRawNoBacksight, from.name, r);
            }
            if (strcasecmp(from.name.c_str(), occupied.name.c_str()) != 0)
            {
                m_StoppedOccupied = occupied.name;
                {
                    if (PassOver(kErrRawNotOccupied, from.name))
                        continue;
                    return Stop(kErrRawNotOccupied, from.name, r);
                }
            }
        }
        const double beta = std::atan2(backN - from.n, backE - from.e) / kDegToRad;
        const double b = kind == 10 ? o.m_Horizontal : DMSToDecimalDegrees(o.m_Horizontal);
        const double c = (o.m_ReductionWords[1] == 1) ? 0.0 : circle;
        double theta = 0.0;
        if (TraverseAdjustment::DirectionOfKind(kind, b, c, beta, beta + 180.0, o.m_BD != 0 || o.m_BR == 1,
                                                theta) != 1)
            continue; // an observation without a horizontal direction fixes no point
        if (const auto correction = m_DirectionCorrections.find(&o);
            correction != m_DirectionCorrections.end())
            theta += correction->second;
        double h = o.m_Distance * std::cos(o.m_Vertical * kDegToRad) * m_ScaleFactor;
        const double v = o.m_Distance * std::sin(o.m_Vertical * kDegToRad);
        if (o.m_AB == 1 && h == 0.0)
            h = 0.00001;
        const double dh = v + hi - hr;
        double e = from.e + h * std::cos(theta * kDegToRad);
        double n = from.n + h * std::sin(theta * kDegToRad);
        double z = 0.0;
        const bool sideShot = o.m_SideShot != 0;
        if (m_VerticalAll || sideShot)
            z = from.z + dh;
        else
        {
            double se = 0.0, sn = 0.0;
            if (!m_LookUpPoint(o.m_ToId, se, sn, z))
                z = 0.0;
        }
        double se = 0.0, sn = 0.0, sz = 0.0;
        if (m_KeepStations && !sideShot && m_LookUpPoint(o.m_ToId, se, sn, sz))
        {
            // An adjusted station stays where the adjustment put it.
            e = se;
            n = sn;
            z = sz;
        }
        else if (!m_StorePoint(o.m_ToId, e, n, z))
            return Stop(kErrRawStore, o.m_ToId, r);
        Leg leg;
        leg.m_From = o.m_FromId;
        leg.m_To = o.m_ToId;
        leg.m_SideShot = sideShot;
        leg.m_AngleBalance = o.m_AB == 1;
        leg.m_SlopeDistance = o.m_Distance;
        leg.m_Vertical = o.m_Vertical;
        m_Legs.push_back(leg);
        if (!sideShot)
        {
            // The station moves ahead along the traverse.
            backE = from.e;
            backN = from.n;
            haveBacksight = true;
            occupied.name = o.m_ToId;
            occupied.e = e;
            occupied.n = n;
            occupied.z = z;
            circle = 0.0;
        }
    }
    return ERR_OK;
}

bool TraverseComputation::PassOver(ErrorID code, const std::string& name)
{
    if (!m_PassOver)
        return false;
    m_PassOver(code, name);
    return true;
}

ErrorID TraverseComputation::Stop(ErrorID code, const std::string& name, const RawRecord* record)
{
    m_StoppedAt = name;
    m_StoppedRow = record ? record->m_Row : 0;
    return ErrorString(code, String(name.c_str()));
}

ErrorID TraverseComputation::ComputeClosure(const std::string& startPoint, const std::string& closingPoint,
                                            double knownEast, double knownNorth, double knownElevation,
                                            TraverseClosure& closure)
{
    m_Chain.clear();
    closure = TraverseClosure();
    std::size_t closing = m_Legs.size();
    for (std::size_t i = m_Legs.size(); i-- > 0;)
        if (strcasecmp(m_Legs[i].m_To.c_str(), closingPoint.c_str()) == 0)
        {
            closing = i;
            break;
        }
    if (closing == m_Legs.size())
        return ErrorString(kErrRawNoClosure, String(closingPoint.c_str()));

    // Back from the closing computation to the start, one traverse leg per point.
    std::vector<std::size_t> chain{closing};
    std::vector<bool> linked(m_Legs.size(), false);
    linked[closing] = true;
    while (strcasecmp(m_Legs[chain.back()].m_From.c_str(), startPoint.c_str()) != 0)
    {
        const std::string& need = m_Legs[chain.back()].m_From;
        std::size_t found = m_Legs.size();
        for (std::size_t i = chain.back(); i-- > 0;)
            if (!m_Legs[i].m_SideShot && !linked[i] && m_Legs[i].m_To == need)
            {
                found = i;
                break;
            }
        if (found == m_Legs.size())
            break;
        linked[found] = true;
        chain.push_back(found);
    }
    m_Chain.assign(chain.rbegin(), chain.rend());

    double e = 0.0, n = 0.0, z = 0.0;
    if (!m_LookUpPoint(closingPoint, e, n, z))
        return ErrorString(kErrRawNoClosure, String(closingPoint.c_str()));
    closure.m_EastError = e - knownEast;
    closure.m_NorthError = n - knownNorth;
    closure.m_ElevationError = z - knownElevation;
    closure.m_Horizontal = std::hypot(closure.m_EastError, closure.m_NorthError);
    closure.m_Legs = static_cast<int>(m_Chain.size());
    for (std::size_t i : m_Chain)
    {
        closure.m_HorizontalLength += m_Legs[i].m_SlopeDistance * std::cos(m_Legs[i].m_Vertical * kDegToRad);
        closure.m_SlopeLength += m_Legs[i].m_SlopeDistance;
    }
    return ERR_OK;
}

ErrorID TraverseComputation::Adjust(TraverseRule rule, const TraverseClosure& closure, bool adjustVertical,
                                    std::vector<AdjustedTraversePoint>& points)
{
    points.clear();
    std::vector<TraverseLeg> legs;
    double startE = 0.0, startN = 0.0;
    for (std::size_t k = 0; k < m_Chain.size(); ++k)
    {
        const Leg& leg = m_Legs[m_Chain[k]];
        double fe = 0.0, fn = 0.0, fz = 0.0, te = 0.0, tn = 0.0, tz = 0.0;
        if (!m_LookUpPoint(leg.m_From, fe, fn, fz) || !m_LookUpPoint(leg.m_To, te, tn, tz))
            return ErrorString(kErrRawStationMissing, String(leg.m_From.c_str()));
        if (k == 0)
        {
            startE = fe;
            startN = fn;
        }
        legs.push_back({leg.m_From, leg.m_To, te - fe, tn - fn});
    }
    // Everything is worked out before anything is stored, so a traverse that cannot be
    // adjusted leaves the stored points as they were.
    std::vector<double> lower;
    if (adjustVertical)
        lower = TraverseAdjustment::DistributeElevation(legs, closure.m_ElevationError);
    std::vector<AdjustedTraversePoint> adjusted;
    const ErrorID e = TraverseAdjustment::Adjust(rule, legs, startE, startN, closure.m_EastError,
                                                 closure.m_NorthError, adjusted);
    if (e != ERR_OK)
        return e;
    for (std::size_t k = 0; k < adjusted.size(); ++k)
    {
        double oe = 0.0, on = 0.0, oz = 0.0;
        m_LookUpPoint(adjusted[k].m_Name, oe, on, oz);
        if (adjustVertical)
            oz -= lower[k];
        if (!m_StorePoint(adjusted[k].m_Name, adjusted[k].m_AdjustedEast, adjusted[k].m_AdjustedNorth, oz))
            return ErrorString(kErrRawStore, String(adjusted[k].m_Name.c_str()));
    }
    points = adjusted;
    return ERR_OK;
}
