#include "SEQuantity.h"

#include <cmath>

bool SEQuantity::isUndefined() const
{
    return std::isnan(value_);
}

double SEQuantity::standardDeviation() const
{
    return std::sqrt(variance_);
}

double SEQuantity::effectiveVariance() const
{
    if (variance_ >= 1.1754943508222875e-38)
        return variance_;
    const double deviation = (kind_ == kSEKindDirection || kind_ == kSEKindZenith)
                                 ? kSEDefaultAngleDeviation
                                 : kSEDefaultLengthDeviation;
    return deviation * deviation;
}

SEQuantity SEQuantity::negated() const
{
    SEQuantity copy(*this);
    copy.setValue(-value_);
    return copy;
}

bool SEObservation::operator<(const SEObservation& other) const
{
    if (code_ != other.code_)
        return code_ < other.code_;
    return kind() < other.kind();
}

bool SEKeyedQuantity::Less::operator()(const SEKeyedQuantity& a, const SEKeyedQuantity& b) const
{
    if (a.id() != b.id())
        return a.id() < b.id();
    return a.kind() < b.kind();
}

double SENormalise(double x)
{
    if (std::isnan(x) || std::isinf(x))
        return x;
    const double turn = 2.0 * kSEPi;
    const double n = std::trunc(x / turn);
    if (n < -1.0 || n > 1.0)
        x -= n * turn;
    while (x < -kSEPi)
        x += turn;
    while (x > kSEPi)
        x -= turn;
    return x;
}

void SEAddAngle(SEQuantity& quantity, double angle)
{
    quantity.setValue(SENormalise(quantity.value() + angle));
}

double SEDmsToDegrees(double dms)
{
    const double d = std::floor(dms);
    const double fraction100 = (dms - d) * 100.0;
    const double m = static_cast<double>(static_cast<uint16_t>(static_cast<long>(fraction100)));
    const double s = (fraction100 - m) * 100.0;
    return d + m / 60.0 + s / 3600.0;
}

double SEDegreesToDms(double degrees)
{
    const double d = std::floor(degrees);
    const double fraction60 = (degrees - d) * 60.0;
    const double m = static_cast<double>(static_cast<uint16_t>(static_cast<long>(fraction60)));
    const double s = (fraction60 - m) * 60.0;
    return d + m / 100.0 + s / 10000.0;
}

namespace
{
double unitFactor(int32_t unit)
{
    switch (unit)
    {
    case 1:
        return kSEPi / 200.0;
    case 2:
    case 18:
        return kSEPi / 180.0;
    case 3:
        return kSEPi / 3200.0;
    case 20:
        return 2.0 * kSEPi / 6283.0;
    case 36:
        return kSEPi / 3000.0;
    case 52:
        return 2.0 * kSEPi / 6300.0;
    default:
        return 1.0;
    }
}
} // namespace

SEObservation SEToRadians(int32_t unit, const SEQuantity& quantity, bool normalise)
{
    double value = quantity.value();
    double deviation = quantity.standardDeviation();
    if (unit == 2)
    {
        value = SEDmsToDegrees(value);
        deviation = SEDmsToDegrees(deviation);
    }
    const double f = unitFactor(unit);
    SEQuantity result(quantity.kind(), value * f, deviation * f);
    if (normalise)
        result.setValue(SENormalise(result.value()));
    return SEObservation(result, unit);
}

SEObservation SEFromRadians(const SEQuantity& quantity, int32_t unit)
{
    const double f = 1.0 / unitFactor(unit);
    double value = quantity.value() * f;
    double deviation = quantity.standardDeviation() * f;
    if (unit == 2)
    {
        value = SEDegreesToDms(value);
        deviation = SEDegreesToDms(deviation);
    }
    return SEObservation(SEQuantity(quantity.kind(), value, deviation), unit);
}
