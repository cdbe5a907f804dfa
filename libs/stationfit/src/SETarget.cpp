#include "SETarget.h"

#include <cmath>

bool SEKeyedObservation::Less::operator()(const SEKeyedObservation& a, const SEKeyedObservation& b) const
{
    if (a.id() != b.id())
        return a.id() < b.id();
    if (a.code() != b.code())
        return a.code() < b.code();
    return a.kind() < b.kind();
}

bool SETarget::Less::operator()(const SETarget& a, const SETarget& b) const
{
    if (a.height().value() < b.height().value())
        return true;
    if (a.height().value() > b.height().value())
        return false;
    return a.name < b.name;
}

namespace
{
SEQuantity coordinate(const double* value)
{
    return SEQuantity(kSEKindLength, (value && std::isfinite(*value)) ? *value : kSENaN, 0.0);
}
} // namespace

SETarget SEMakeTarget(const wchar_t* name, double height, const double* easting, const double* northing,
                      const double* elevation)
{
    SEPosition2D horizontal(coordinate(easting), coordinate(northing), kSENaN);
    SEPosition3D position(horizontal, coordinate(elevation), kSENaN, kSENaN);
    return SETarget(SENamedPoint(position, name), SEQuantity(kSEKindLength, height, 0.0));
}
