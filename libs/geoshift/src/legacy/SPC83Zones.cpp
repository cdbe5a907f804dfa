#include "SPC83ZoneRows.h"

#include <cmath>
#include <cstring>
#include <geoshift/legacy/SPC83Zones.h>
#include <geoshift/legacy/ZoneDispatch.h>

namespace
{
static_assert(sizeof(kSPC83ZoneRows) / sizeof(kSPC83ZoneRows[0]) == kSPC83ZoneCount, "one row per zone");
static_assert(sizeof(kSPC83ZoneNames) / sizeof(kSPC83ZoneNames[0]) == kSPC83ZoneCount, "one name per zone");

void setUpGRS80(ellipsoid* ell)
{
    initEllipsoid(ell, 6378137.0, 0.0033528106811836675);
}

// Grid to geodetic with the longitude left positive west (as getTMT expects).
int SPC83Grid2GeodW(int zoneCode, geodCoord* pos)
{
    ellipsoid ell;
    setUpGRS80(&ell);
    zoneCnstnt zone;
    if (initSPC83Zone(zoneCode, &zone) != 0)
        return 1;
    grid2Geod(&ell, &zone, pos);
    return 0;
}
} // namespace

void init83ZoneConstants()
{
    const double pi = 4.0 * std::atan(1.0);
    auto rad = [pi](double degrees) { return pi * (degrees / 180.0); };
    for (int i = 0; i < kSPC83ZoneCount; ++i)
    {
        const SPC83ZoneRow& r = kSPC83ZoneRows[i];
        switch (r.projType)
        {
        case 0:
        {
            zoneCnstnt& z = spc83ZoneTable[i];
            z = zoneCnstnt{};
            z.zoneCode = r.zoneCode;
            z.projType = 0;
            z.cmOrAzimuth = rad(r.p1);
            z.scaleFactor = r.p2;
            z.falseNorthing = r.falseNorthing;
            z.falseEasting = r.falseEasting;
            z.originLat = rad(r.originLatDeg);
            z.originLon = z.cmOrAzimuth;
            break;
        }
        case 1:
            set83ZoneEntry(i, r.zoneCode, 1, rad(r.p1), rad(r.p2), r.falseNorthing, r.falseEasting,
                           rad(r.originLatDeg), rad(r.originLonDeg));
            break;
        default:
            // The oblique zone's central line runs at atan(-3/4) at its centre.
            set83ZoneEntry(i, r.zoneCode, 2, std::atan(-0.75), r.p2, r.falseNorthing, r.falseEasting,
                           rad(r.originLatDeg), rad(r.originLonDeg));
            break;
        }
    }
}

int invalidSPC83Zone(int zoneCode)
{
    for (int i = 0; i < kSPC83ZoneCount; ++i)
        if (spc83ZoneTable[i].zoneCode == zoneCode && spc83ZoneTable[i].zoneCode != 0)
            return 0;
    return 1;
}

int initSPC83Zone(int zoneCode, zoneCnstnt* zone)
{
    for (int i = 0; i < kSPC83ZoneCount; ++i)
        if (spc83ZoneTable[i].zoneCode == zoneCode && zoneCode != 0)
        {
            *zone = spc83ZoneTable[i];
            return 0;
        }
    return 1;
}

int SPC83GetZoneLstS(char* buffer, int length)
{
    if (buffer == nullptr || length < 1)
        return 1;
    buffer[0] = '\0';
    int used = 0;
    for (int i = 0; i < kSPC83ZoneCount; ++i)
    {
        const int len = static_cast<int>(std::strlen(kSPC83ZoneNames[i]));
        if (used + len + 1 >= length)
            return 1;
        std::memcpy(buffer + used, kSPC83ZoneNames[i], len);
        buffer[used + len] = '\n';
        buffer[used + len + 1] = '\0';
        used += len + 1;
    }
    return 0;
}

int SPC83Grid2Geod(int zoneCode, geodCoord* pos)
{
    if (invalidSPC83Zone(zoneCode))
        return 1;
    SPC83Grid2GeodW(zoneCode, pos);
    pos->longitude *= -1.0;
    return 0;
}

int computeSPC83TmT(int zoneCode, double e1, double n1, double e2, double n2, double e3, double n3,
                    double* tmt)
{
    if (invalidSPC83Zone(zoneCode))
        return 1;
    geodCoord p[3] = {};
    const double en[3][2] = {{e1, n1}, {e2, n2}, {e3, n3}};
    for (int i = 0; i < 3; ++i)
    {
        p[i].easting = en[i][0];
        p[i].northing = en[i][1];
        SPC83Grid2GeodW(zoneCode, &p[i]);
    }
    ellipsoid ell;
    setUpGRS80(&ell);
    zoneCnstnt zone;
    initSPC83Zone(zoneCode, &zone);
    getTMT(&ell, &zone, &p[0], &p[1], &p[2], tmt);
    return 0;
}
