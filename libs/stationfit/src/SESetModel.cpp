#include "SESetModel.h"

#include <cmath>

namespace
{
SEKeyedQuantity kindProbe(int32_t kind)
{
    return SEKeyedQuantity(SEQuantity(kind, kSENaN, 0.0), SEIdentifier(0));
}
} // namespace

SESetModel::SESetModel(int32_t kind, SEObservationStore& store, SETargetQuantityMap& targetQuantities)
    : store_(store), targetQuantities_(targetQuantities), kindQuantity_(kind, kSENaN, 0.0)
{
}

bool SESetModel::hasKind(const SETarget& target)
{
    auto it = targetQuantities_.map().find(target);
    return it != targetQuantities_.map().end() && it->second.contains(kindProbe(kindQuantity_.kind()));
}

uint32_t SESetModel::unknownIndexOf(const SETarget& target)
{
    uint32_t index = 0;
    for (auto& [key, quantities] : targetQuantities_.map())
    {
        const bool carries = quantities.contains(kindProbe(kindQuantity_.kind()));
        if (!SETarget::Less()(key, target) && !SETarget::Less()(target, key))
            return carries ? index : UINT32_MAX;
        if (carries)
            ++index;
    }
    return UINT32_MAX;
}

void SESetModel::reset()
{
    SELeastSquares::reset();
    size_t count = 0;
    for (auto& [target, quantities] : targetQuantities_.map())
    {
        (void)target;
        if (quantities.contains(kindProbe(kindQuantity_.kind())))
            ++count;
    }
    sizeSystem(count);
    setNumber_ = 0;
    targetActive_ = false;
}

bool SESetModel::acceptKey(const SETarget& target)
{
    targetActive_ = hasKind(target);
    if (targetActive_)
        setGroupIndex(groupIndex() + 1); // from all bits set to 0 for the first
    return true;
}

bool SESetModel::visit(SESetMap& sets)
{
    if (targetActive_)
        sets.forEach(static_cast<SESetVisitor&>(*this));
    return true;
}

bool SESetModel::acceptKey(const uint32_t& setNumber)
{
    setNumber_ = setNumber;
    return true;
}

bool SESetModel::visit(SEObservationSet& set)
{
    for (int32_t face = 0; face <= 1; ++face)
    {
        auto it = set.set().find(SEKeyedObservation::probe(kindQuantity_.kind(), face));
        if (it == set.set().end())
            continue;
        if (isSolved())
            addResidual(*it);
        else
            addEquation(*it);
    }
    return true;
}

void SESetModel::traverse()
{
    setGroupIndex(UINT32_MAX);
    store_.forEach(static_cast<SETargetVisitor&>(*this));
}

SESetModel& SESetModel::solve()
{
    traverse();
    normalMatrix().choleskyFactor();
    normalMatrix().choleskySolve(rightHandSide());
    setSolved(true);
    if (observationCount() <= unknownCount())
        return *this;
    setWeightedSquareSum(0.0);
    traverse();
    const double s0 = varianceOfUnitWeight();
    normalMatrix().invertFactor();
    normalMatrix().scale(s0);
    return *this;
}

void SESetModel::storeSolution()
{
    isSolved(true);
    // Without redundancy the normal matrix still holds the factor, not a
    // covariance: the reduced values then carry no variance of their own and
    // are weighed later by the a-priori or usual accuracy of their kind.
    const bool haveCovariance = observationCount() > unknownCount();
    size_t index = 0;
    for (auto& [target, quantities] : targetQuantities_.map())
    {
        (void)target;
        if (!quantities.contains(kindProbe(kindQuantity_.kind())))
            continue;
        const double value = rightHandSide()[index];
        const double variance = haveCovariance ? normalMatrix()(index, index) : 0.0;
        SEQuantity q(kindQuantity_.kind(), value, 0.0);
        q.setVariance(variance);
        try
        {
            quantities.setObservation(SEKeyedQuantity(q, SEIdentifier(0)));
        }
        catch (const wchar_t*)
        {
        }
        ++index;
    }
}

// --- directions ------------------------------------------------------------

SEDirectionSetModel::SEDirectionSetModel(SEObservationStore& store, SETargetQuantityMap& targetQuantities,
                                         bool collimation)
    : SESetModel(kSEKindDirection, store, targetQuantities), collimationModeled_(collimation)
{
    references_.assign(maxSetCount(store, kSEKindAny), Reference());
    reset();
}

void SEDirectionSetModel::reset()
{
    SESetModel::reset();
    setCount_ = maxSetCount(store(), kSEKindDirection);
    const size_t T = unknownCount();
    size_t u = T + (setCount_ > 0 ? setCount_ - 1 : 0);
    if (collimationModeled_)
    {
        if (!isTransited(store(), kSEKindDirection, true))
            throw L"Available measurements do not support modeling of collimation error";
        u += 1;
    }
    sizeSystem(u);
}

size_t SEDirectionSetModel::setPosition(uint32_t t) const
{
    const size_t u = unknownCount();
    return collimationModeled_ ? u - 1 - t : u - t;
}

void SEDirectionSetModel::checkSetNumber(uint32_t t) const
{
    // The per-set offsets and references are indexed by set number; a number
    // beyond the sets counted would land on another unknown.
    if (t >= setCount_ || t >= references_.size())
        throw L"Set numbers must run from 0 without gaps";
}

void SEDirectionSetModel::addEquation(const SEKeyedObservation& observation)
{
    const uint32_t t = setNumber();
    checkSetNumber(t);
    const uint32_t k = groupIndex();
    double r = observation.value();
    double f = 0.5;
    if (observation.code() == 1)
    {
        r = r < kSEPi ? r + kSEPi : r - kSEPi;
        f = -0.5;
    }
    Reference& ref = references_[t];
    if (std::isnan(ref.direction))
    {
        ref.target = k;
        ref.direction = r;
    }
    else if (ref.target != k && ref.direction > r)
    {
        r += 2.0 * kSEPi;
    }
    SESymmetricMatrix& N = normalMatrix();
    std::vector<double>& b = rightHandSide();
    N(k, k) += 1.0;
    b[k] += r;
    const size_t c = unknownCount() - 1;
    if (collimationModeled_)
    {
        N(c, c) += 0.25;
        N(c, k) += f;
        b[c] += f * r;
    }
    if (t >= 1)
    {
        const size_t m = setPosition(t);
        N(m, m) += 1.0;
        N(m, k) -= 1.0;
        b[m] -= r;
        if (collimationModeled_)
            N(c, m) -= f;
    }
    incrementObservationCount();
}

double SEDirectionSetModel::residual(const SEKeyedObservation& observation, uint32_t k, uint32_t t)
{
    checkSetNumber(t);
    if (k >= unknownCount())
        throw L"No such unknown";
    const std::vector<double>& x = rightHandSide();
    double r = observation.value();
    double f = 0.5;
    if (observation.code() == 1)
    {
        r = r > kSEPi ? r - kSEPi : r + kSEPi;
        f = -0.5;
    }
    double v = x[k] - r;
    if (t >= 1)
        v -= x[setPosition(t)];
    if (collimationModeled_)
        v += f * x[unknownCount() - 1];
    return SENormalise(v);
}

void SEDirectionSetModel::addResidual(const SEKeyedObservation& observation)
{
    const double v = residual(observation, groupIndex(), setNumber());
    addWeightedSquare(v * v);
}

SEQuantity SEDirectionSetModel::collimationError() const
{
    isSolved(true);
    if (!collimationModeled_)
        throw L"Collimation error not modeled";
    const size_t c = unknownCount() - 1;
    const double variance = observationCount() > unknownCount() ? normalMatrix()(c, c) : kSENaN;
    SEQuantity q(kSEKindDirection, rightHandSide()[c], 0.0);
    q.setVariance(variance);
    return q;
}

// --- zenith distances ------------------------------------------------------

SEZenithSetModel::SEZenithSetModel(SEObservationStore& store, SETargetQuantityMap& targetQuantities,
                                   bool indexError)
    : SESetModel(kSEKindZenith, store, targetQuantities), indexModeled_(indexError)
{
    reset();
}

void SEZenithSetModel::reset()
{
    SESetModel::reset();
    if (indexModeled_)
    {
        if (!isTransited(store(), kSEKindZenith, false))
            throw L"Available measurements do not support modeling of index error";
        sizeSystem(unknownCount() + 1);
    }
}

void SEZenithSetModel::addEquation(const SEKeyedObservation& observation)
{
    const uint32_t k = groupIndex();
    double z = observation.value();
    double f = 0.5;
    if (observation.code() == 1)
    {
        z = 2.0 * kSEPi - z;
        f = -0.5;
    }
    SESymmetricMatrix& N = normalMatrix();
    std::vector<double>& b = rightHandSide();
    N(k, k) += 1.0;
    b[k] += z;
    if (indexModeled_)
    {
        const size_t i = unknownCount() - 1;
        N(i, i) += 0.25;
        N(i, k) += f;
        b[i] += f * z;
    }
    incrementObservationCount();
}

double SEZenithSetModel::residual(const SEKeyedObservation& observation, uint32_t k, uint32_t)
{
    if (k >= unknownCount())
        throw L"No such unknown";
    const std::vector<double>& x = rightHandSide();
    double z = observation.value();
    double f = 0.5;
    if (observation.code() == 1)
    {
        z = 2.0 * kSEPi - z;
        f = -0.5;
    }
    double v = x[k] - z;
    if (indexModeled_)
        v += f * x[unknownCount() - 1];
    return v;
}

void SEZenithSetModel::addResidual(const SEKeyedObservation& observation)
{
    const double v = residual(observation, groupIndex(), setNumber());
    addWeightedSquare(v * v);
}

SEQuantity SEZenithSetModel::indexError() const
{
    isSolved(true);
    if (!indexModeled_)
        throw L"Index error not modeled";
    const size_t i = unknownCount() - 1;
    const double variance = observationCount() > unknownCount() ? normalMatrix()(i, i) : kSENaN;
    SEQuantity q(kSEKindDirection, rightHandSide()[i], 0.0);
    q.setVariance(variance);
    return q;
}

// --- slope distances -------------------------------------------------------

SEDistanceSetModel::SEDistanceSetModel(SEObservationStore& store, SETargetQuantityMap& targetQuantities)
    : SESetModel(kSEKindSlopeDistance, store, targetQuantities)
{
    reset();
}

void SEDistanceSetModel::addEquation(const SEKeyedObservation& observation)
{
    const uint32_t k = groupIndex();
    normalMatrix()(k, k) += 1.0;
    rightHandSide()[k] += observation.value();
    incrementObservationCount();
}

double SEDistanceSetModel::residual(const SEKeyedObservation& observation, uint32_t k, uint32_t)
{
    if (k >= unknownCount())
        throw L"No such unknown";
    return rightHandSide()[k] - observation.value();
}

void SEDistanceSetModel::addResidual(const SEKeyedObservation& observation)
{
    const double v = residual(observation, groupIndex(), setNumber());
    addWeightedSquare(v * v);
}
