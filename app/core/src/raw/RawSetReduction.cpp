// Direct and reverse set reduction over the processing list: face pairs of one setup become one
// observation, repeated sets and reciprocal observations are averaged, and the reduction is
// reported with its warnings.

#include <algorithm>
#include <cmath>
#include <core/raw/RawDataProcessor.h>
#include <core/raw/SetReduction.h>
#include <core/util/Conversions.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
constexpr double kMarker = 98765432.1;
constexpr int kMostSets = 50;

struct FaceSet
{
    RawRecord* fd = nullptr;
    RawRecord* fr = nullptr;
    RawRecord* bd = nullptr;
    RawRecord* br = nullptr;
    double instrumentAtFd = 0.0;
    double rodAtFd = 0.0;
    bool Any() const { return fd || fr || bd || br; }
};

struct SetRow
{
    double distance = 0.0, distanceDiff = 0.0;
    double horizontal = 0.0;                                 // degrees
    double hzDiff = kMarker, fsDiff = 0.0, bkDiff = kMarker; // packed
    double vertical = 0.0, verticalDiff = 0.0;
};

struct PairRow
{
    double vertical = 0.0, verticalDiff = 0.0, distance = 0.0, distanceDiff = 0.0;
};

bool IsFace(const RawObservation& o)
{
    return o.m_FD || o.m_FR || o.m_BD == 1 || o.m_BR;
}

RawObservation& Obs(RawRecord* r)
{
    return *r->m_Observation;
}

double Into360(double a)
{
    if (a > 360.0)
        a -= 360.0;
    if (a < 0.0)
        a += 360.0;
    return a;
}

double Packed(double degrees)
{
    double value = degrees;
    ToPackedDMSInPlace(value);
    return value;
}

class Reducer
{
public:
    Reducer(RawRecord*& list, int mode, bool balanceForeBack, bool balanceDirectReverse, int angleFormat,
            double angleTolerance, double distanceTolerance, std::FILE* report, int reciprocalType,
            int vertErrAdj)
        : m_List(list), m_Mode(mode), m_BalanceFB(balanceForeBack), m_BalanceDR(balanceDirectReverse),
          m_AngleFormat(angleFormat), m_AngleTol(angleTolerance), m_DistTol(distanceTolerance),
          m_Report(report), m_ReciprocalType(reciprocalType), m_VertErrAdj(vertErrAdj)
    {
    }

    RawRecord* m_Chain = nullptr;
    std::function<int(const std::string&)> m_FindPoint;

    void Prepare();
    void Reduce();

private:
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (!m_Report)
            return;
        va_list args;
        va_start(args, format);
        std::vfprintf(m_Report, format, args);
        va_end(args);
    }
    std::string AngleText(double packed) const
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.4f", packed);
        std::string out = text;
        RawDataProcessor::FormatPackedAngleText(out, m_AngleFormat);
        return out;
    }
    bool AngleExceeds(double degrees) const
    {
        return SetReduction::ExceedsAngleTolerance(degrees, m_AngleTol);
    }

    void Unlink(RawRecord* r)
    {
        if (r->m_Previous)
            r->m_Previous->m_Next = r->m_Next;
        else if (m_List == r)
            m_List = r->m_Next;
        if (r->m_Next)
            r->m_Next->m_Previous = r->m_Previous;
        r->m_Next = r->m_Previous = nullptr;
    }
    void TakeOut(RawRecord* r)
    {
        if (!r || m_Removed.count(r))
            return;
        Unlink(r);
        m_Removed.insert(r);
        r->m_Next = m_Chain;
        m_Chain = r;
    }
    void Drop(RawRecord* r)
    {
        if (r == m_List)
            Obs(r).m_Distance = 0.0;
        else
            TakeOut(r);
    }
    bool InList(const RawRecord* r) const { return r && !m_Removed.count(const_cast<RawRecord*>(r)); }

    static bool CanJoin(const FaceSet& s, const RawObservation& o)
    {
        const auto to = [](const RawRecord* r) { return r->m_Observation->m_ToId; };
        if (o.m_FD || o.m_FR)
        {
            if ((o.m_FD && s.fd) || (o.m_FR && s.fr))
                return false;
            const RawRecord* other = o.m_FD ? s.fr : s.fd;
            if (other && to(other) != o.m_ToId)
                return false;
            return !(s.bd && to(s.bd) == o.m_ToId) && !(s.br && to(s.br) == o.m_ToId);
        }
        if ((o.m_BD && s.bd) || (o.m_BR && s.br))
            return false;
        const RawRecord* other = o.m_BD ? s.br : s.bd;
        if (other && to(other) != o.m_ToId)
            return false;
        return !(s.fd && to(s.fd) == o.m_ToId) && !(s.fr && to(s.fr) == o.m_ToId);
    }
    static void Add(FaceSet& s, RawRecord* r)
    {
        const RawObservation& o = Obs(r);
        (o.m_FD ? s.fd : o.m_FR ? s.fr : o.m_BD ? s.bd : s.br) = r;
        r->m_Observation->m_ReductionWords[0] = 1;
    }

    FaceSet Collect(RawRecord* seed, double instrument, double rod);
    void JoinTakenOutBacksights(FaceSet& s);
    void ReduceVertical(RawRecord* d, RawRecord* r, const std::string& id, double& reduced,
                        double& difference);
    void TakeOutBacksight(RawRecord* bd, RawRecord* br);
    RawRecord* FindRepeat(const FaceSet& s, const std::string& backsightId);

    RawRecord*& m_List;
    int m_Mode;
    bool m_BalanceFB, m_BalanceDR;
    int m_AngleFormat;
    double m_AngleTol, m_DistTol;
    std::FILE* m_Report;
    int m_ReciprocalType;
    int m_VertErrAdj;
    std::unordered_set<RawRecord*> m_Removed;
    std::string m_Occupied, m_Backsight;
};

void Reducer::Prepare()
{
    RawRecord* previous = nullptr;
    for (RawRecord* r = m_List; r; r = r->m_Next)
    {
        r->m_Previous = previous;
        previous = r;
        r->m_ProcessingState = 1;
        if (r->m_Observation)
            r->m_Observation->m_ReductionWords[0] = r->m_Observation->m_ReductionWords[1] = 0;
    }
    std::unordered_set<std::string> known;
    for (RawRecord* r = m_List; r;)
    {
        RawRecord* next = r->m_Next;
        if (r->m_StorePoint)
            known.insert(r->m_StorePoint->m_PointId);
        if (r->m_Observation && !r->m_Observation->m_BD && !r->m_Observation->m_BR)
            known.insert(r->m_Observation->m_ToId);
        if (!r->m_Observation || !IsFace(*r->m_Observation) || r->m_Observation->m_ReductionWords[0])
        {
            r = next;
            continue;
        }
        FaceSet s;
        Add(s, r);
        bool addedOther = false;
        for (RawRecord* q = r->m_Next; q; q = q->m_Next)
        {
            if (!q->m_Observation)
                continue;
            const RawObservation& o = *q->m_Observation;
            if (!IsFace(o) || o.m_ReductionWords[0] || o.m_FromId != Obs(r).m_FromId)
                continue;
            if (o.m_BD == 1 && s.bd && !addedOther)
                break;
            if (CanJoin(s, o))
            {
                Add(s, q);
                if (!o.m_BD)
                    addedOther = true;
            }
        }
        next = r->m_Next;
        const bool foresight = s.fd || s.fr;
        if (s.fd && !s.fr && !s.bd && !s.br)
            Obs(s.fd).m_FD = 0;
        else if (s.br && !s.fd && !s.fr && !s.bd)
            Drop(r);
        else if (s.bd && !s.br && !foresight)
        {
            RawObservation& bd = Obs(s.bd);
            const bool inFile = m_FindPoint && m_FindPoint(bd.m_ToId);
            bool targetSeen = false;
            bool stationSeen = false;
            for (const RawRecord* b = m_List; b && b != r; b = b->m_Next)
            {
                if (!b->m_Observation)
                    continue;
                const RawObservation& o = *b->m_Observation;
                if (o.m_ToId == bd.m_ToId ||
                    (m_ReciprocalType != BRT_NONE && o.m_FromId == bd.m_ToId && o.m_ToId == bd.m_FromId))
                    targetSeen = true;
                if (o.m_ToId == bd.m_FromId)
                    stationSeen = true;
            }
            if ((!stationSeen || targetSeen) &&
                (m_ReciprocalType != BRT_NONE || (!known.count(bd.m_ToId) && !inFile)) &&
                bd.m_Distance != 0.0)
            {
                bd.m_BD = 2;
                bd.m_SideShot = 1;
                known.insert(bd.m_ToId);
            }
            else
                Drop(r);
        }
        else if (s.bd && !known.count(Obs(s.bd).m_ToId) && m_ReciprocalType != BRT_NONE &&
                 Obs(s.bd).m_Distance != 0.0)
        {
            RawRecord* copy = RawRecord::CreateBlank();
            copy->m_Observation = std::make_unique<RawObservation>();
            RawRecord::CopyObservation(*copy->m_Observation, Obs(s.bd));
            copy->m_Observation->m_BD = 2;
            copy->m_Observation->m_SideShot = 1;
            if (s.br && Obs(s.br).m_Distance != 0.0)
                copy->m_Observation->m_Distance = (Obs(s.bd).m_Distance + Obs(s.br).m_Distance) / 2.0;
            copy->m_Row = r->m_Row;
            copy->m_Next = r->m_Next;
            copy->m_Previous = r;
            if (r->m_Next)
                r->m_Next->m_Previous = copy;
            r->m_Next = copy;
            next = copy->m_Next;
        }
        if (m_Removed.count(r))
        {
            // A dropped seed is freed with the chain; the walk goes on after it.
        }
        r = next;
    }
    for (RawRecord* r = m_List; r; r = r->m_Next)
    {
        r->m_ProcessingState = 1;
        if (r->m_Observation)
            r->m_Observation->m_ReductionWords[0] = r->m_Observation->m_ReductionWords[1] = 0;
    }
}

FaceSet Reducer::Collect(RawRecord* seed, double instrument, double rod)
{
    FaceSet s;
    Add(s, seed);
    if (Obs(seed).m_FD)
    {
        s.instrumentAtFd = instrument;
        s.rodAtFd = rod;
    }
    const std::string station = Obs(seed).m_FromId;
    for (RawRecord* q = seed->m_Next; q; q = q->m_Next)
    {
        if (q->m_Heights)
        {
            if (q->m_Heights->m_InstrumentHeight != kRawMissingValue)
                instrument = q->m_Heights->m_InstrumentHeight;
            if (q->m_Heights->m_RodHeight != kRawMissingValue)
                rod = q->m_Heights->m_RodHeight;
        }
        if (q->m_Backsight &&
            (q->m_Backsight->m_OccupiedId != m_Occupied || q->m_Backsight->m_BacksightId != m_Backsight))
            break;
        if (!q->m_Observation || !IsFace(*q->m_Observation) || q->m_Observation->m_ReductionWords[0])
            continue;
        RawObservation& o = *q->m_Observation;
        if (o.m_FromId != station)
            break;
        if (o.m_BD || o.m_BR)
        {
            RawRecord*& same = o.m_BD ? s.bd : s.br;
            RawRecord* other = o.m_BD ? s.br : s.bd;
            if (same && Obs(same).m_ToId == o.m_ToId && (!s.fd || !s.fr))
            {
                // The backsight nearest to the foresights serves the set.
                same->m_Observation->m_ReductionWords[0] = 0;
                same = q;
                o.m_ReductionWords[0] = 1;
                continue;
            }
            if ((same && Obs(same).m_ToId != o.m_ToId) || (other && Obs(other).m_ToId != o.m_ToId && !same))
                break;
        }
        if (CanJoin(s, o))
        {
            Add(s, q);
            if (o.m_FD)
            {
                s.instrumentAtFd = instrument;
                s.rodAtFd = rod;
            }
        }
        if (s.fd && s.fr && s.bd && s.br)
            break;
    }
    return s;
}

void Reducer::JoinTakenOutBacksights(FaceSet& s)
{
    // The backsight pair measured once in a setup serves every foresight set of it.
    int before = 0;
    int after = 999999;
    const RawRecord* anchor = s.fd;
    for (const RawRecord* b = anchor; b; b = b->m_Previous)
        if (b->m_Backsight)
        {
            before = b->m_Row;
            break;
        }
    for (const RawRecord* b = anchor; b; b = b->m_Next)
        if (b->m_Backsight && b != anchor)
        {
            after = b->m_Row;
            break;
        }
    for (RawRecord* c = m_Chain; c; c = c->m_Next)
    {
        if (!c->m_Observation || c->m_Row < before || c->m_Row > after)
            continue;
        const RawObservation& o = *c->m_Observation;
        if ((o.m_BD == 1 || o.m_BR) && o.m_FromId == Obs(s.fd).m_FromId && CanJoin(s, o))
            (o.m_BD ? s.bd : s.br) = c;
    }
}

void Reducer::ReduceVertical(RawRecord* dRecord, RawRecord* rRecord, const std::string& id, double& reduced,
                             double& difference)
{
    RawObservation& d = Obs(dRecord);
    const RawObservation& r = Obs(rRecord);
    const int type = d.m_VerticalType;
    SetReduction::ReduceVerticalPair(type, d.m_Vertical, r.m_Vertical, m_BalanceDR, reduced, difference);
    if (type == 3)
    {
        // A change of elevation stays a length: the reduced value is what the record holds.
        d.m_Vertical = reduced;
        d.m_VerticalAsRead = reduced;
        return;
    }
    if (m_BalanceDR && AngleExceeds(difference))
        Print("Warning: Pt %s direct-reverse vert angles more than %.1f seconds different\n", id.c_str(),
              m_AngleTol);
    difference = Packed(difference);
    d.m_Vertical = reduced;
    d.m_VerticalAsRead = Packed(type == 2 ? 90.0 - reduced : reduced);
}

void Reducer::TakeOutBacksight(RawRecord* bd, RawRecord* br)
{
    if (bd && InList(bd))
    {
        const std::string id = Obs(bd).m_ToId;
        bool takeOut = m_Mode == 5;
        if (!takeOut && !m_BalanceFB)
        {
            for (const RawRecord* r = m_List; r && !takeOut; r = r->m_Next)
                if (r->m_StorePoint && r->m_StorePoint->m_Description == id)
                    takeOut = true;
            if (!takeOut)
            {
                bool named = false;
                for (const RawRecord* r = bd->m_Next; r; r = r->m_Next)
                {
                    if (r->m_Backsight && r->m_Backsight->m_BacksightId == id)
                    {
                        named = true;
                        break;
                    }
                    if (r->m_Observation && !r->m_Observation->m_BD && !r->m_Observation->m_BR &&
                        r->m_Observation->m_ToId == id)
                        break;
                }
                takeOut = !named;
            }
        }
        if (!takeOut && m_BalanceFB)
        {
            for (const RawRecord* r = m_List; r; r = r->m_Next)
            {
                if (r->m_Backsight && r->m_Backsight->m_BacksightId == id && r->m_Row > bd->m_Row)
                    break;
                const RawObservation* o = r->m_Observation.get();
                if ((o && !o->m_BD && !o->m_BR && (o->m_FromId == id || o->m_ToId == id)) ||
                    (r->m_StorePoint && r->m_StorePoint->m_PointId == id) ||
                    (r->m_Backsight && r->m_Backsight->m_BacksightId == id && r->m_Row < bd->m_Row &&
                     r->m_Backsight->m_Azimuth == kRawMissingValue))
                {
                    takeOut = true;
                    break;
                }
            }
        }
        if (takeOut)
            TakeOut(bd);
        else
        {
            RawObservation& o = Obs(bd);
            o.m_BD = 0;
            if (br)
                o.m_Distance = (o.m_Distance + Obs(br).m_Distance) / 2.0;
        }
    }
    if (br && InList(br))
        TakeOut(br);
}

RawRecord* Reducer::FindRepeat(const FaceSet& s, const std::string& backsightId)
{
    const RawObservation& fd = Obs(s.fd);
    for (RawRecord* q = s.fd->m_Next; q; q = q->m_Next)
    {
        if (!q->m_Observation || q->m_Observation->m_ReductionWords[0])
            continue;
        const RawObservation& o = *q->m_Observation;
        if (!(o.m_FD || o.m_FR) || o.m_FromId != fd.m_FromId || o.m_ToId != fd.m_ToId)
            continue;
        // The next set starts with the backsights measured just before its foresight.
        RawRecord* seed = q;
        int count = 0;
        for (RawRecord* b = q->m_Previous; b && count < 2; b = b->m_Previous)
        {
            if (!b->m_Observation || b->m_Observation->m_ReductionWords[0])
                continue;
            const RawObservation& p = *b->m_Observation;
            if (p.m_FD || p.m_FR)
                break;
            if (p.m_BD == 1 || p.m_BR)
            {
                if ((!backsightId.empty() && p.m_ToId != backsightId) || p.m_FromId != fd.m_FromId)
                    return nullptr;
                seed = b;
                ++count;
            }
        }
        return seed;
    }
    return nullptr;
}

void Reducer::Reduce()
{
    double instrument = 0.0;
    double rod = 0.0;
    for (RawRecord* r = m_List; r;)
    {
        if (r->m_Heights)
        {
            if (r->m_Heights->m_InstrumentHeight != kRawMissingValue)
                instrument = r->m_Heights->m_InstrumentHeight;
            if (r->m_Heights->m_RodHeight != kRawMissingValue)
                rod = r->m_Heights->m_RodHeight;
        }
        if (r->m_Backsight)
        {
            m_Occupied = r->m_Backsight->m_OccupiedId;
            m_Backsight = r->m_Backsight->m_BacksightId;
        }
        if (!r->m_Observation || !IsFace(*r->m_Observation) || r->m_Observation->m_ReductionWords[0])
        {
            r = r->m_Next;
            continue;
        }
        RawRecord* resume = r->m_Next;
        if (m_Mode == 6)
            Print("Observations\nType Setup  FSight HorzAngle   Distance  Vertical\n");
        std::vector<SetRow> sets;
        RawRecord* groupFd = nullptr;
        std::string backsightId;
        std::string description;
        int verticalType = 0;
        double instrumentAtSet = instrument;
        double rodAtSet = rod;
        for (RawRecord* seed = r; seed && static_cast<int>(sets.size()) < kMostSets;)
        {
            FaceSet s = Collect(seed, instrument, rod);
            if (s.fd && s.fr && !s.bd && !s.br)
                JoinTakenOutBacksights(s);
            const bool complete = s.fd && s.fr && (!s.bd == !s.br);
            if (!complete)
            {
                if (s.fd || s.fr)
                    Print("\nError: incomplete direct-reverse set\n");
                if (s.fr)
                    TakeOut(s.fr);
                TakeOutBacksight(s.bd, s.br);
                break;
            }
            if (m_Mode == 6)
            {
                std::vector<RawRecord*> members;
                for (RawRecord* m : {s.fd, s.fr, s.bd, s.br})
                    if (m)
                        members.push_back(m);
                std::sort(members.begin(), members.end(),
                          [](const RawRecord* a, const RawRecord* b) { return a->m_Row < b->m_Row; });
                for (RawRecord* m : members)
                {
                    const RawObservation& o = Obs(m);
                    char distance[32];
                    std::snprintf(distance, sizeof distance, "%.3f", o.m_Distance);
                    char h[32];
                    char v[32];
                    std::snprintf(h, sizeof h, "%.4f", o.m_Horizontal);
                    std::snprintf(v, sizeof v, "%.4f", o.m_VerticalAsRead);
                    Print("%s   %-9.9s %-9.9s %-11.11s %-9.9s %-11.11s\n",
                          o.m_FD   ? "FD"
                          : o.m_FR ? "FR"
                          : o.m_BD ? "BD"
                                   : "BR",
                          o.m_FromId.c_str(), o.m_ToId.c_str(), h, distance, v);
                }
                Print("\n");
            }
            RawObservation& fd = Obs(s.fd);
            RawObservation& fr = Obs(s.fr);
            const std::string id = fd.m_ToId;
            SetRow row;
            if (fd.m_Distance != 0.0 && fr.m_Distance == 0.0)
                fr.m_Distance = fd.m_Distance;
            row.distanceDiff = std::fabs(fd.m_Distance - fr.m_Distance);
            if (row.distanceDiff > m_DistTol)
                Print("Warning: Pt %s direct-reverse Foresight Distance more than %.4f different\n",
                      id.c_str(), m_DistTol);
            if (!s.bd || fd.m_Distance != 0.0)
                fd.m_Distance = (fd.m_Distance + fr.m_Distance) / 2.0;
            double fsDiff = 0.0;
            double fsMean = 0.0;
            SetReduction::AlignFaces(DMSToDecimalDegrees(fd.m_Horizontal),
                                     DMSToDecimalDegrees(fr.m_Horizontal), fsDiff, fsMean);
            if (AngleExceeds(fsDiff))
                Print("Warning: Pt %s direct-reverse Foresight Hz angles more than %.1f seconds different\n",
                      id.c_str(), m_AngleTol);
            row.fsDiff = Packed(fsDiff);
            if (!s.bd)
            {
                row.horizontal = fsMean;
                fd.m_Horizontal = Packed(fsMean);
                fd.m_ReductionWords[1] = 0;
            }
            else
            {
                RawObservation& bd = Obs(s.bd);
                RawObservation& br = Obs(s.br);
                const double direct = SetReduction::TurnedAngle(DMSToDecimalDegrees(fd.m_Horizontal),
                                                                DMSToDecimalDegrees(bd.m_Horizontal));
                const double reverse = SetReduction::TurnedAngle(DMSToDecimalDegrees(fr.m_Horizontal),
                                                                 DMSToDecimalDegrees(br.m_Horizontal));
                const double hzDiff = std::fabs(direct - reverse);
                if (AngleExceeds(hzDiff))
                    Print("Warning: Pt %s direct-reverse horizontal turned angles more than %.1f seconds "
                          "different\n",
                          id.c_str(), m_AngleTol);
                row.hzDiff = Packed(hzDiff);
                double bkDiff = 0.0;
                double bkMean = 0.0;
                SetReduction::AlignFaces(DMSToDecimalDegrees(bd.m_Horizontal),
                                         DMSToDecimalDegrees(br.m_Horizontal), bkDiff, bkMean);
                if (AngleExceeds(bkDiff))
                    Print("Warning: Pt %s direct-reverse Backsight Hz angles more than %.1f seconds "
                          "different\n",
                          id.c_str(), m_AngleTol);
                row.bkDiff = Packed(bkDiff);
                row.horizontal = Into360(fsMean - bkMean);
                fd.m_Horizontal = Packed(row.horizontal);
                fd.m_HorizontalType = 7;
                fd.m_ReductionWords[1] = 1;
                if (bd.m_Distance != 0.0 && br.m_Distance == 0.0)
                    br.m_Distance = bd.m_Distance;
                if (std::fabs(bd.m_Distance - br.m_Distance) > m_DistTol)
                    Print("Warning: Pt %s direct-reverse Backsight Distance more than %.4f different\n",
                          bd.m_ToId.c_str(), m_DistTol);
                backsightId = bd.m_ToId;
            }
            fd.m_FD = 0;
            ReduceVertical(s.fd, s.fr, id, row.vertical, row.verticalDiff);
            row.distance = fd.m_Distance;
            verticalType = fd.m_VerticalType;

            for (RawRecord* m : {s.br, s.bd, s.fr, s.fd})
                if (m && description.empty() && !Obs(m).m_Description.empty())
                    description = Obs(m).m_Description;
            for (RawRecord* m : {s.fd, s.fr, s.bd, s.br})
                if (m && Obs(m).m_Description.empty())
                    Obs(m).m_Description = description;

            TakeOut(s.fr);
            TakeOutBacksight(s.bd, s.br);
            fd.m_SideShot = 1;
            if (groupFd)
                TakeOut(groupFd);
            groupFd = s.fd;
            instrumentAtSet = s.instrumentAtFd;
            rodAtSet = s.rodAtFd;
            sets.push_back(row);
            seed = FindRepeat(s, backsightId);
        }
        if (groupFd && !sets.empty())
        {
            RawObservation& fd = Obs(groupFd);
            std::vector<PairRow> pairs;
            if (m_BalanceFB)
            {
                double pairInstrument = 0.0;
                double pairRod = 0.0;
                RawRecord* pending = nullptr;
                double pendingInstrument = 0.0;
                double pendingRod = 0.0;
                const auto closePair = [&](RawRecord* bdRecord, RawRecord* brRecord)
                {
                    PairRow pair;
                    RawRecord* first = bdRecord ? bdRecord : brRecord;
                    RawRecord* second = bdRecord && brRecord ? brRecord : nullptr;
                    RawObservation& b = Obs(first);
                    if (m_Mode == 6)
                        for (RawRecord* m : {first, second})
                            if (m)
                            {
                                char h[32];
                                char v[32];
                                std::snprintf(h, sizeof h, "%.4f", Obs(m).m_Horizontal);
                                std::snprintf(v, sizeof v, "%.4f", Obs(m).m_VerticalAsRead);
                                Print("%s   %-6.6s %-6.6s %-11.11s %-9.4f %-11.11s\n",
                                      Obs(m).m_BD ? "BD" : "BR", Obs(m).m_FromId.c_str(),
                                      Obs(m).m_ToId.c_str(), h, Obs(m).m_Distance, v);
                            }
                    if (second)
                    {
                        RawObservation& r2 = Obs(second);
                        const double keptRead = b.m_VerticalAsRead;
                        const double keptValue = b.m_Vertical;
                        ReduceVertical(first, second, b.m_ToId, pair.vertical, pair.verticalDiff);
                        b.m_VerticalAsRead = keptRead;
                        b.m_Vertical = keptValue;
                        if (r2.m_Distance == 0.0)
                            r2.m_Distance = b.m_Distance;
                        pair.distanceDiff = std::fabs(b.m_Distance - r2.m_Distance);
                        if (pair.distanceDiff > m_DistTol)
                            Print(
                                "Warning: Pt %s direct-reverse Backsight Distance more than %.4f different\n",
                                b.m_ToId.c_str(), m_DistTol);
                        pair.distance =
                            r2.m_Distance != 0.0 ? (b.m_Distance + r2.m_Distance) / 2.0 : b.m_Distance;
                    }
                    else
                    {
                        pair.vertical = b.m_Vertical;
                        pair.distance = b.m_Distance;
                    }
                    if (verticalType != 3)
                    {
                        const double length = pair.distance != 0.0 ? pair.distance : fd.m_Distance;
                        const double v = pair.vertical * M_PI / 180.0;
                        const double h = length * std::cos(v);
                        const double sv = length * std::sin(v);
                        if (m_VertErrAdj == 1)
                        {
                            const double big =
                                (pendingInstrument - rodAtSet) + (instrumentAtSet - pendingRod) + sv;
                            pair.vertical = std::atan(-big / h) * 57.29577951308232;
                            if (pair.distance != 0.0)
                                pair.distance = std::sqrt(h * h + big * big);
                        }
                        else
                            pair.vertical = std::atan(-sv / h) * 57.29577951308232;
                    }
                    if (m_Mode == 6)
                        Print("\n");
                    pairs.push_back(pair);
                };
                for (RawRecord* q = m_List; q && static_cast<int>(pairs.size()) < kMostSets; q = q->m_Next)
                {
                    if (q->m_Heights)
                    {
                        if (q->m_Heights->m_InstrumentHeight != kRawMissingValue)
                            pairInstrument = q->m_Heights->m_InstrumentHeight;
                        if (q->m_Heights->m_RodHeight != kRawMissingValue)
                            pairRod = q->m_Heights->m_RodHeight;
                    }
                    if (!q->m_Observation)
                        continue;
                    const RawObservation& o = *q->m_Observation;
                    if (!(o.m_BD == 1 || o.m_BR) || o.m_FromId != fd.m_ToId || o.m_ToId != fd.m_FromId ||
                        o.m_Distance == 0.0)
                        continue;
                    if (o.m_BD)
                    {
                        if (pending)
                            closePair(pending, nullptr);
                        pending = q;
                        pendingInstrument = pairInstrument;
                        pendingRod = pairRod;
                    }
                    else
                    {
                        pendingInstrument = pending ? pendingInstrument : pairInstrument;
                        pendingRod = pending ? pendingRod : pairRod;
                        closePair(pending, q);
                        pending = nullptr;
                    }
                }
                if (pending && static_cast<int>(pairs.size()) < kMostSets)
                    closePair(pending, nullptr);
            }

            if (sets.size() == 1 && pairs.empty())
            {
                if (m_Mode == 6)
                {
                    const SetRow& s = sets.front();
                    const double elevationDiff =
                        s.distance * std::sin(DMSToDecimalDegrees(s.verticalDiff) * M_PI / 180.0);
                    char vd[32];
                    std::snprintf(vd, sizeof vd, "%.4f", s.verticalDiff);
                    char va[32];
                    std::snprintf(va, sizeof va, "%.4f", fd.m_VerticalAsRead);
                    Print("Means\n");
                    if (s.bkDiff != kMarker)
                    {
                        Print("HorzAngle  HZ Diff. FS Diff. BK Diff. Distance  Diff.  Vertical    Diff.    "
                              "Elev Diff.\n");
                        Print("%-10.10s %-8.8s %-8.8s %-8.8s %-9.4f %-6.4f %-11.11s %-8.8s %-6.4f\n\n",
                              AngleText(fd.m_Horizontal).c_str(), AngleText(s.hzDiff).c_str(),
                              AngleText(s.fsDiff).c_str(), AngleText(s.bkDiff).c_str(), s.distance,
                              s.distanceDiff, AngleText(fd.m_VerticalAsRead).c_str(),
                              AngleText(s.verticalDiff).c_str(), elevationDiff);
                    }
                    else
                    {
                        Print("HorzAngle   Diff.      Distance  Diff.  Vertical    Diff.    Elev Diff.\n");
                        Print("%-11.11s %-10.10s %-9.4f %-6.4f %-11.11s %-10.10s %-6.4f\n\n",
                              AngleText(fd.m_Horizontal).c_str(), AngleText(s.fsDiff).c_str(), s.distance,
                              s.distanceDiff, AngleText(fd.m_VerticalAsRead).c_str(),
                              AngleText(s.verticalDiff).c_str(), elevationDiff);
                    }
                }
            }
            else
            {
                std::vector<double> horizontals;
                std::vector<double> verticals;
                std::vector<double> distances;
                for (const SetRow& s : sets)
                {
                    horizontals.push_back(s.horizontal);
                    verticals.push_back(s.vertical);
                    distances.push_back(s.distance);
                }
                for (PairRow& p : pairs)
                {
                    if (verticalType != 3 && std::fabs(p.vertical - sets.front().vertical) > 45.0)
                    {
                        p.vertical += 180.0;
                        if (p.vertical > 180.0)
                            p.vertical -= 360.0;
                    }
                    verticals.push_back(p.vertical);
                    distances.push_back(p.distance);
                }
                // The vertical mean is the signed mean of the sets and pairs: a line either side of
                // the horizon averages to what was observed.
                const SetReduction::Combined c = SetReduction::CombineSets(horizontals, verticals, distances);
                fd.m_Distance = c.m_Distance;
                fd.m_Horizontal = Packed(c.m_Horizontal);
                fd.m_Vertical = c.m_Vertical;
                fd.m_VerticalAsRead = verticalType == 3
                                          ? c.m_Vertical
                                          : Packed(verticalType == 2 ? 90.0 - c.m_Vertical : c.m_Vertical);
                if (m_Mode == 6)
                {
                    Print("Reduced Sets\nHorzAngle   Residual   HZ Diff.   FS Diff.   BK Diff.\n");
                    for (const SetRow& s : sets)
                    {
                        double residual = std::fabs(c.m_Horizontal - s.horizontal);
                        if (residual > 180.0)
                            residual = std::fabs(residual - 360.0);
                        if (s.bkDiff == kMarker)
                            Print("%-11.11s %-10.10s %-10.10s\n", AngleText(Packed(s.horizontal)).c_str(),
                                  AngleText(Packed(residual)).c_str(), AngleText(s.fsDiff).c_str());
                        else
                            Print("%-11.11s %-10.10s %-10.10s %-10.10s %-10.10s\n",
                                  AngleText(Packed(s.horizontal)).c_str(),
                                  AngleText(Packed(residual)).c_str(), AngleText(s.hzDiff).c_str(),
                                  AngleText(s.fsDiff).c_str(), AngleText(s.bkDiff).c_str());
                    }
                    Print(verticalType == 3 ? "Vertical    Residual    Diff.\n"
                                            : "Vertical    Residual   Diff.      Elev Diff.\n");
                    const auto verticalRow = [&](double value, double difference)
                    {
                        const double shown = verticalType == 2 ? 90.0 - value : value;
                        const double residual = std::fabs(value - c.m_Vertical);
                        if (verticalType == 3)
                            Print("%-11.4f %-10.4f %-10.4f\n", shown, residual, difference);
                        else
                            Print("%-11.11s %-10.10s %-10.10s %-8.4f\n", AngleText(Packed(shown)).c_str(),
                                  AngleText(Packed(residual)).c_str(), AngleText(difference).c_str(),
                                  c.m_Distance * std::sin(DMSToDecimalDegrees(difference) * M_PI / 180.0));
                    };
                    for (const SetRow& s : sets)
                        verticalRow(s.vertical, s.verticalDiff);
                    for (const PairRow& p : pairs)
                        verticalRow(p.vertical, p.verticalDiff);
                    Print("Distance  Residual  Diff.\n");
                    for (const SetRow& s : sets)
                        Print("%-9.4f %-9.4f %-8.4f\n", s.distance, std::fabs(s.distance - c.m_Distance),
                              s.distanceDiff);
                    for (const PairRow& p : pairs)
                        if (p.distance != 0.0)
                            Print("%-9.4f %-9.4f %-8.4f\n", p.distance, std::fabs(p.distance - c.m_Distance),
                                  p.distanceDiff);
                    char sd[32];
                    std::snprintf(sd, sizeof sd, "%.4f", c.m_VerticalSD);
                    Print("\nMeans\nHorzAngle    SD         Distance  SD       Vertical    SD\n");
                    Print("%-11.11s  %-10.10s %-9.4f %-8.4f %-11.11s %-10.10s\n\n",
                          AngleText(fd.m_Horizontal).c_str(), AngleText(Packed(c.m_HorizontalSD)).c_str(),
                          c.m_Distance, c.m_DistanceSD, AngleText(fd.m_VerticalAsRead).c_str(),
                          verticalType == 3 ? sd : AngleText(Packed(c.m_VerticalSD)).c_str());
                }
            }
            if (m_Mode == 5)
                groupFd->m_ProcessingState = 2;
        }
        // Go on after the group: from its reduced foresight when it stayed, else where it began.
        if (groupFd && InList(groupFd))
            r = groupFd->m_Next;
        else
        {
            while (resume && !InList(resume))
                resume = resume->m_Next;
            r = resume;
        }
    }
}
} // namespace

void RawDataProcessor::FormatPackedAngleText(std::string& text, int angleFormat)
{
    if (text.empty())
        return;
    const double degrees = DMSToDecimalDegrees(std::atof(text.c_str()));
    char out[64];
    if (angleFormat == 1)
        std::snprintf(out, sizeof out, "%.4f", degrees);
    else if (angleFormat == 2)
        std::snprintf(out, sizeof out, "%.4f", degrees * 400.0 / 360.0);
    else
        FormatAngleAsDMSText(degrees, out);
    text = out;
}

RawRecord* RawDataProcessor::ReduceDirectReverseSets(RawRecord*& list, int mode, int prepare,
                                                     bool balanceForeBack, bool balanceDirectReverse,
                                                     int angleFormat, double angleTolerance,
                                                     double distanceTolerance, std::FILE* report)
{
    Reducer reducer(list, mode, balanceForeBack, balanceDirectReverse, angleFormat, angleTolerance,
                    distanceTolerance, m_ReportEnabled ? report : nullptr, m_BacksightReciprocalType,
                    m_VertErrAdj);
    reducer.m_FindPoint = [this](const std::string& id) { return FindPointInJob(id); };
    // The processor's own list follows its head, which the reduction may take out.
    const bool own = list == m_ProcessingList;
    if (prepare == 1)
        reducer.Prepare();
    reducer.Reduce();
    if (own)
        m_ProcessingList = list;
    return reducer.m_Chain;
}
