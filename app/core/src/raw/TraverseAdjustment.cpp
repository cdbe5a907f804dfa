#include <cmath>
#include <core/raw/TraverseAdjustment.h>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTiny = 1e-12;

double Normalize(double theta)
{
    if (theta > 360.0)
        theta -= 360.0;
    if (theta < 0.0)
        theta += 360.0;
    return theta;
}
} // namespace

int TraverseAdjustment::DirectionOfKind(int kind, double b, double c, double beta, double betaPrime,
                                        bool reverse, double& theta)
{
    double t = 0.0;
    switch (kind)
    {
    case 1:
        t = 90.0 - b;
        break;
    case 2:
        t = b + 270.0;
        break;
    case 3:
        t = 270.0 - b;
        break;
    case 4:
        t = b + 90.0;
        break;
    case 5:
        t = (360.0 - b) - 270.0;
        break;
    case 6:
        t = (b - c) + beta;
        break;
    case 7:
        t = beta - (b - c);
        break;
    case 8:
        t = (b - c) + betaPrime;
        break;
    case 9:
        t = betaPrime - (b - c);
        break;
    case 10:
        t = 90.0 - 0.9 * b;
        break;
    default:
        return -1;
    }
    t = Normalize(t);
    if (reverse)
        t += 180.0;
    theta = t;
    return 1;
}

ErrorID TraverseAdjustment::Adjust(TraverseRule rule, const std::vector<TraverseLeg>& legs, double startEast,
                                   double startNorth, double eastError, double northError,
                                   std::vector<AdjustedTraversePoint>& points)
{
    points.clear();
    if (legs.size() < 2)
        return ErrorString(kErrTraverseTooShort,
                           L"TraverseAdjustment::Adjust: a traverse needs two legs or more");

    double sumL = 0.0;
    double sumAbsE = 0.0;
    double sumAbsN = 0.0;
    double see = 0.0;
    double snn = 0.0;
    double sen = 0.0;
    bool zeroLeg = false;
    for (const TraverseLeg& leg : legs)
    {
        const double l = std::hypot(leg.m_DeltaEast, leg.m_DeltaNorth);
        if (!std::isfinite(l))
            return ErrorString(kErrTraverseDegenerate,
                               L"TraverseAdjustment::Adjust: a leg has no valid length");
        sumL += l;
        sumAbsE += std::fabs(leg.m_DeltaEast);
        sumAbsN += std::fabs(leg.m_DeltaNorth);
        if (l <= kTiny)
        {
            zeroLeg = true;
            continue;
        }
        see += leg.m_DeltaEast * leg.m_DeltaEast / l;
        snn += leg.m_DeltaNorth * leg.m_DeltaNorth / l;
        sen += leg.m_DeltaEast * leg.m_DeltaNorth / l;
    }

    double a = 0.0;
    double b = 0.0;
    switch (rule)
    {
    case TraverseRule::Compass:
        if (sumL <= kTiny)
            return ErrorString(kErrTraverseDegenerate,
                               L"TraverseAdjustment::Adjust: the traverse has no length");
        break;
    case TraverseRule::Transit:
        // A misclosure in a direction the traverse never moves in cannot be distributed.
        if ((sumAbsE <= kTiny && std::fabs(eastError) > 0.0) ||
            (sumAbsN <= kTiny && std::fabs(northError) > 0.0))
            return ErrorString(kErrTraverseDegenerate,
                               L"TraverseAdjustment::Adjust: the transit rule needs legs in both directions");
        break;
    case TraverseRule::Crandall:
    {
        const double d = see * snn - sen * sen;
        const double scale = (see + snn) * (see + snn);
        if (zeroLeg || sumL <= kTiny || !(std::fabs(d) > 1e-12 * scale))
            return ErrorString(
                kErrTraverseDegenerate,
                L"TraverseAdjustment::Adjust: Crandall's rule needs legs of length in two directions");
        a = (sen * eastError - see * northError) / d;
        b = (sen * northError - snn * eastError) / d;
        break;
    }
    }

    double unE = startEast;
    double unN = startNorth;
    double adjE = startEast;
    double adjN = startNorth;
    for (const TraverseLeg& leg : legs)
    {
        const double l = std::hypot(leg.m_DeltaEast, leg.m_DeltaNorth);
        double dE = leg.m_DeltaEast;
        double dN = leg.m_DeltaNorth;
        switch (rule)
        {
        case TraverseRule::Compass:
            dE -= l * eastError / sumL;
            dN -= l * northError / sumL;
            break;
        case TraverseRule::Transit:
            if (sumAbsE > kTiny)
                dE -= std::fabs(leg.m_DeltaEast) * eastError / sumAbsE;
            if (sumAbsN > kTiny)
                dN -= std::fabs(leg.m_DeltaNorth) * northError / sumAbsN;
            break;
        case TraverseRule::Crandall:
        {
            const double h = a * leg.m_DeltaNorth + b * leg.m_DeltaEast;
            dE += leg.m_DeltaEast * h / l;
            dN += leg.m_DeltaNorth * h / l;
            break;
        }
        }
        unE += leg.m_DeltaEast;
        unN += leg.m_DeltaNorth;
        adjE += dE;
        adjN += dN;
        AdjustedTraversePoint p;
        p.m_Name = leg.m_ToId;
        p.m_UnadjustedEast = unE;
        p.m_UnadjustedNorth = unN;
        p.m_AdjustedEast = adjE;
        p.m_AdjustedNorth = adjN;
        p.m_Shift = std::hypot(adjE - unE, adjN - unN);
        double azimuth = std::atan2(adjE - unE, adjN - unN);
        if (azimuth < 0.0)
            azimuth += 2.0 * kPi;
        p.m_ShiftAzimuth = azimuth;
        points.push_back(p);
    }
    return ERR_OK;
}

std::vector<double> TraverseAdjustment::DistributeElevation(const std::vector<TraverseLeg>& legs,
                                                            double elevationError)
{
    std::vector<double> corrections(legs.size(), 0.0);
    double total = 0.0;
    for (const TraverseLeg& leg : legs)
        total += std::hypot(leg.m_DeltaEast, leg.m_DeltaNorth);
    if (total <= 0.0)
        return corrections;
    double running = 0.0;
    for (std::size_t i = 0; i < legs.size(); ++i)
    {
        running += std::hypot(legs[i].m_DeltaEast, legs[i].m_DeltaNorth);
        corrections[i] = running / total * elevationError;
    }
    return corrections;
}

bool TraverseAdjustment::IsShiftSuspicious(double maxShift, double horizontalMisclosure)
{
    const double misclosure = horizontalMisclosure < 0.2 ? 0.2 : horizontalMisclosure;
    return maxShift > 1.1 * misclosure || maxShift > 10.0;
}
