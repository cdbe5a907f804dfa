#include "SEStationAdjustment.h"

#include <cmath>

namespace
{
constexpr uint32_t kNone = UINT32_MAX;

SEKeyedQuantity kindProbe(int32_t kind)
{
    return SEKeyedQuantity(SEQuantity(kind, kSENaN, 0.0), SEIdentifier(0));
}

const SEKeyedQuantity* findKind(const SEQuantitySet& set, int32_t kind)
{
    auto it = set.set().find(kindProbe(kind));
    return it == set.set().end() ? nullptr : &*it;
}

// The height difference s cos(z) of a zenith distance with the reduced slope
// distance of the same target: h = s sin(z) and the variance of s cos(z).
SEQuantity heightDifferenceQuantity(const SEQuantity& s, const SEQuantity& z)
{
    const double sz = std::sin(z.value());
    const double cz = std::cos(z.value());
    const double h = s.value() * sz;
    SEQuantity q(kSEKindLength, h, 0.0);
    q.setVariance(s.effectiveVariance() * cz * cz + z.effectiveVariance() * h * h);
    return q;
}
} // namespace

unsigned SEStationAdjustment::unknownBit(int kind)
{
    switch (kind)
    {
    case 0:
        return kSEUnknownOrientation;
    case 1:
    case 2:
        return kSEUnknownPosition;
    case 3:
        return kSEUnknownElevation;
    case 4:
        return kSEUnknownRefraction;
    default:
        return 0;
    }
}

SEStationAdjustment::SEStationAdjustment(unsigned unknownSet, SEStation& station,
                                         SETargetQuantityMap& targetQuantities, unsigned iterationLimit,
                                         double tolerance, bool metric)
    : station_(station), targetQuantities_(targetQuantities), unknownSet_(unknownSet),
      iterationLimit_(iterationLimit), tolerance_(tolerance), metric_(metric)
{
    position_ = station.aimedPosition();
    refraction_ = SEQuantity(kSEKindRefraction, metric ? 6.827813530058e-08 : 2.081121726205e-08, 0.0);
    index_.fill(kNone);
    reset();
}

void SEStationAdjustment::handOutPositions()
{
    uint32_t next = 0;
    for (int kind = 0; kind < 5; ++kind)
        index_[kind] = (unknownSet_ & unknownBit(kind)) ? next++ : kNone;
    sizeSystem(next);
}

void SEStationAdjustment::reset()
{
    SELeastSquares::reset();
    SEApproximatePosition(station_, targetQuantities_, position_, unknownSet_);
    handOutPositions();
}

void SEStationAdjustment::clearNormalEquations()
{
    SELeastSquares::reset();
}

bool SEStationAdjustment::linearise(const SEKeyedQuantity& q, std::array<double, 5>& a, double& w, double& p)
{
    a.fill(0.0);
    const double dX = difference_.x;
    const double dY = difference_.y;
    const double dZ = difference_.z;
    const double d2 = dX * dX + dY * dY;
    const double d = std::sqrt(d2);
    const bool positionUnknown = index_[1] != kNone;
    const bool elevationUnknown = index_[3] != kNone;
    switch (q.kind())
    {
    case kSEKindDirection:
    {
        if (!targetHasPosition_ || (index_[0] == kNone && !positionUnknown))
            return false;
        const double t = std::atan2(-dX, dY);
        w = SENormalise(SENormalise(-q.value()) - (t + orientation_.value()));
        a[0] = 1.0;
        if (positionUnknown)
        {
            a[1] = dY / d2;
            a[2] = -dX / d2;
        }
        p = q.weight();
        break;
    }
    case kSEKindSlopeDistance:
    {
        if (!targetHasPosition_ || !positionUnknown)
            return false;
        if (targetHasElevation_ && elevationUnknown && !std::isnan(position_.z) && !std::isnan(dZ))
        {
            const double L = std::sqrt(d2 + dZ * dZ);
            a[1] = -dX / L;
            a[2] = -dY / L;
            a[3] = -dZ / L;
            w = q.value() - L;
        }
        else
        {
            const SEKeyedQuantity* z = findKind(*group_, kSEKindZenith);
            if (!z)
                return false;
            a[1] = -dX / d;
            a[2] = -dY / d;
            w = q.value() * std::sin(z->value()) - d;
        }
        p = q.weight();
        break;
    }
    case kSEKindZenith:
    {
        if (!targetHasElevation_ || !elevationUnknown)
            return false;
        const SEKeyedQuantity* s = findKind(*group_, kSEKindSlopeDistance);
        if (!s)
            return false;
        const SEQuantity h = heightDifferenceQuantity(*s, q);
        const double hh = h.value() * h.value();
        w = s->value() * std::cos(q.value()) - (dZ - refraction_.value() * hh);
        a[3] = -1.0;
        a[4] = -hh;
        p = h.weight();
        break;
    }
    default:
        return false;
    }
    return std::isfinite(w);
}

void SEStationAdjustment::addEquation(const SEKeyedQuantity& q)
{
    std::array<double, 5> a;
    double w = 0.0;
    double p = 0.0;
    if (!linearise(q, a, w, p))
        return;
    size_t positions[5];
    double coefficients[5];
    size_t m = 0;
    for (int kind = 0; kind < 5; ++kind)
    {
        if (index_[kind] == kNone || a[kind] == 0.0)
            continue;
        positions[m] = index_[kind];
        coefficients[m] = a[kind];
        ++m;
    }
    accumulate(m, positions, coefficients, w, p);
    incrementObservationCount();
}

void SEStationAdjustment::addResidual(const SEKeyedQuantity& q)
{
    std::array<double, 5> a;
    double w = 0.0;
    double p = 0.0;
    if (linearise(q, a, w, p))
        addWeightedSquare(p * w * w);
}

void SEStationAdjustment::walk(bool equations)
{
    for (auto& [target, set] : targetQuantities_.map())
    {
        targetHasPosition_ = !std::isnan(target.X.value()) && !std::isnan(target.Y.value());
        targetHasElevation_ = !std::isnan(target.Z.value());
        const SEVector3 aimed = target.aimedPosition();
        difference_ = {aimed.x - position_.x, aimed.y - position_.y, aimed.z - position_.z};
        group_ = &set;
        for (const SEKeyedQuantity& q : set.set())
        {
            if (equations)
                addEquation(q);
            else
                addResidual(q);
        }
    }
    group_ = nullptr;
}

void SEStationAdjustment::solve()
{
    handOutPositions();
    if (unknownCount() == 0)
        throw L"No unknowns left to solve";
    clearNormalEquations();
    walk(true);

    // An unknown no equation touches cannot be estimated: drop it so that a
    // following solve estimates the rest.
    unsigned dropped = 0;
    for (int kind = 0; kind < 5; ++kind)
    {
        if (index_[kind] != kNone && normalMatrix()(index_[kind], index_[kind]) == 0.0)
            dropped |= unknownBit(kind);
    }
    if (dropped)
    {
        unknownSet_ &= ~dropped;
        throw L"Ill conditioned";
    }

    for (unsigned pass = 0;; ++pass)
    {
        try
        {
            normalMatrix().choleskyFactor();
        }
        catch (unsigned long)
        {
            throw L"Singularity or ill condition encountered";
        }
        std::vector<double>& dx = rightHandSide();
        normalMatrix().choleskySolve(dx);
        if (index_[0] != kNone)
            orientation_.setValue(SENormalise(orientation_.value() + dx[index_[0]]));
        if (index_[1] != kNone)
        {
            position_.x += dx[index_[1]];
            position_.y += dx[index_[2]];
        }
        if (index_[3] != kNone)
            position_.z += dx[index_[3]];
        if (index_[4] != kNone)
            refraction_.setValue(refraction_.value() + dx[index_[4]]);
        if (hasConverged(tolerance_))
            break;
        if (pass >= iterationLimit_)
            throw L"Solution does not converge";
        clearNormalEquations();
        walk(true);
    }

    const uint32_t observations = observationCount();
    setSolved(true);
    setObservationCount(observations);
    if (observations <= unknownCount())
    {
        // No redundancy: the covariance is the a-priori one, the inverse of
        // the weighted normal matrix.
        normalMatrix().invertFactor();
        return;
    }
    setWeightedSquareSum(0.0);
    walk(false);
    const double s0 = varianceOfUnitWeight();
    normalMatrix().invertFactor();
    normalMatrix().scale(s0);
}

void SEStationAdjustment::storeResults()
{
    isSolved(true);
    const SESymmetricMatrix& Q = normalMatrix();
    if (index_[0] != kNone)
    {
        orientation_.setVariance(Q(index_[0], index_[0]));
        station_.setOrientation(orientation_);
    }
    const bool position = index_[1] != kNone;
    if (position)
    {
        SEQuantity x(kSEKindLength, position_.x, 0.0);
        x.setVariance(Q(index_[1], index_[1]));
        SEQuantity y(kSEKindLength, position_.y, 0.0);
        y.setVariance(Q(index_[2], index_[2]));
        station_.X = x;
        station_.Y = y;
        station_.covXY = Q(index_[1], index_[2]);
    }
    if (index_[3] != kNone)
    {
        // The unknown is the elevation of the instrument axis; the station
        // record holds the ground point below it.
        const double instrumentHeight =
            std::isnan(station_.height().value()) ? 0.0 : station_.height().value();
        SEQuantity z(kSEKindLength, position_.z - instrumentHeight, 0.0);
        z.setVariance(Q(index_[3], index_[3]));
        station_.Z = z;
        if (position)
        {
            station_.covYZ = Q(index_[2], index_[3]);
            station_.covXZ = Q(index_[1], index_[3]);
        }
    }
    if (index_[4] != kNone)
        refraction_.setVariance(Q(index_[4], index_[4]));
}

SEQuantity SEStationAdjustment::refractionCoefficient() const
{
    const double R = metric_ ? kSEEarthRadiusMetres : kSEEarthRadiusFeet;
    SEQuantity q(refraction_.kind(), 1.0 - 2.0 * R * refraction_.value(),
                 2.0 * R * refraction_.standardDeviation());
    return q;
}

double SEStationAdjustment::misclosure(const SETarget& target, const SEQuantitySet& group,
                                       const SEKeyedQuantity& q, double* deviation)
{
    targetHasPosition_ = !std::isnan(target.X.value()) && !std::isnan(target.Y.value());
    targetHasElevation_ = !std::isnan(target.Z.value());
    const SEVector3 aimed = target.aimedPosition();
    difference_ = {aimed.x - position_.x, aimed.y - position_.y, aimed.z - position_.z};
    group_ = &group;
    if (deviation)
        *deviation = q.standardDeviation();
    const double dX = difference_.x;
    const double dY = difference_.y;
    const double dZ = difference_.z;
    const double d = std::sqrt(dX * dX + dY * dY);
    double w = kSENaN;
    switch (q.kind())
    {
    case kSEKindDirection:
        w = SENormalise(SENormalise(-q.value()) - (std::atan2(-dX, dY) + orientation_.value()));
        break;
    case kSEKindSlopeDistance:
        if (targetHasElevation_ && !std::isnan(dZ) && index_[3] != kNone)
            w = q.value() - std::sqrt(d * d + dZ * dZ);
        else if (const SEKeyedQuantity* z = findKind(group, kSEKindZenith))
            w = q.value() * std::sin(z->value()) - d;
        break;
    case kSEKindZenith:
        if (const SEKeyedQuantity* s = findKind(group, kSEKindSlopeDistance))
        {
            const SEQuantity h = heightDifferenceQuantity(*s, q);
            w = s->value() * std::cos(q.value()) - (dZ - refraction_.value() * h.value() * h.value());
            if (deviation)
                *deviation = h.standardDeviation();
        }
        break;
    default:
        break;
    }
    group_ = nullptr;
    return w;
}

// --- approximate position --------------------------------------------------

SEApproximatePosition::SEApproximatePosition(SEStation& station, SETargetQuantityMap& targetQuantities,
                                             SEVector3& position, unsigned unknownSet)
    : position_(position), unknownSet_(unknownSet)
{
    if (station.isUndefined())
    {
        if (unknownSet & kSEUnknownPosition)
        {
            computeHorizontal_ = true;
            position_.x = 0.0;
            position_.y = 0.0;
        }
        else if (unknownSet & kSEUnknownOrientation)
        {
            throw L"Horizontal position must be defined or computed for this combination of unknowns";
        }
    }
    if (std::isnan(station.Z.value()))
    {
        if (unknownSet & kSEUnknownElevation)
            computeElevation_ = true;
        else if (unknownSet & kSEUnknownRefraction)
            throw L"Vertical position must be defined or computed for this combination of unknowns";
    }
    if (!computeHorizontal_ && !computeElevation_)
        return;
    targetQuantities.forEach(*this);
    if (computeHorizontal_)
    {
        position_.x /= count_;
        position_.y /= count_;
    }
    if ((unknownSet_ & kSEUnknownPosition) && std::isnan(position_.x))
        throw L"Cannot compute approximate horizontal position";
    if ((unknownSet_ & kSEUnknownElevation) && std::isnan(position_.z))
        throw L"Cannot compute approximate elevation";
}

bool SEApproximatePosition::acceptKey(const SETarget& target)
{
    if (!target.isUndefined())
    {
        ++count_;
        if (computeHorizontal_)
        {
            position_.x += target.X.value();
            position_.y += target.Y.value();
        }
    }
    aimedElevation_ = std::isnan(target.Z.value()) ? 10000.0 : target.Z.value() + target.height().value();
    return true;
}

bool SEApproximatePosition::visit(SEQuantitySet& set)
{
    if (computeElevation_ && aimedElevation_ < 10000.0)
    {
        const SEKeyedQuantity* z = findKind(set, kSEKindZenith);
        const SEKeyedQuantity* s = findKind(set, kSEKindSlopeDistance);
        if (z && s)
        {
            position_.z = aimedElevation_ - s->value() * std::cos(z->value());
            computeElevation_ = false;
        }
    }
    return true;
}
