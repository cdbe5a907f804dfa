#pragma once

// Bases of the projections that compute with the legacy coordinate library's
// records: the ellipsoid record, and for most of them also the zone-constants
// record. Both start all zero; the concrete projection fills them from its
// datum and parameters when it is initialised.

#include <geoshift/engine/PositionTransformer.h>
#include <geoshift/legacy/LegacyRecords.h>

namespace Geoshift
{
class ZyvantProjectionTransformer : public ProjectionTransformer
{
protected:
    ZyvantProjectionTransformer() : m_ellipsoid{} {}

    ellipsoid m_ellipsoid;
};

class ZyvantProjectionTransformer83 : public ZyvantProjectionTransformer
{
protected:
    ZyvantProjectionTransformer83() : m_zone{} {}

    zoneCnstnt m_zone;
};
} // namespace Geoshift
