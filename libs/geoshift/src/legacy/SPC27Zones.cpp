#include "SPC27ZoneRows.h"

#include <geoshift/legacy/SPC27Zones.h>

namespace
{
static_assert(sizeof(kSPC27ZoneRows) / sizeof(kSPC27ZoneRows[0]) == kSPC27ZoneCount, "one row per zone");

zoneconstant27 g_spc27ZoneTable[kSPC27ZoneCount] = {};
} // namespace

void init27ZoneConstants()
{
    for (int i = 0; i < kSPC27ZoneCount; ++i)
    {
        const SPC27ZoneRow& r = kSPC27ZoneRows[i];
        zoneconstant27& z = g_spc27ZoneTable[i];
        z = zoneconstant27{};
        z.projType = r.projType;
        z.zoneCode = r.zoneCode;
        z.falseEastingFt = r.values[0];
        z.centralMeridianSec = r.values[1];
        for (int k = 0; k < 9; ++k)
            z.slots[k] = r.values[2 + k];
    }
}

int initSPC27Zone(int zoneCode, zoneconstant27* zone)
{
    if (zoneCode == 0)
        return 1;
    for (int i = 0; i < kSPC27ZoneCount; ++i)
        if (g_spc27ZoneTable[i].zoneCode == zoneCode)
        {
            *zone = g_spc27ZoneTable[i];
            return 0;
        }
    return 1;
}
