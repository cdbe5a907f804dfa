// The ellipsoid set-up and the shared records of the legacy coordinate
// library.

#include <cmath>
#include <geoshift/legacy/LegacyRecords.h>

zoneCnstnt spc83ZoneTable[kSPC83ZoneCount] = {};

int nGeodetic = 0;

bool initEllipsoid(ellipsoid* ell, double a, double f)
{
    if (f == 0.0)
        return false;
    ell->semiMajor = a;
    ell->semiMinor = a - a * f;
    ell->flattening = f;
    ell->eccentricity = std::sqrt(2.0 * f - std::pow(f, 2));
    // The square of the computed root, so that e and e^2 agree to the bit.
    ell->eccSquared = ell->eccentricity * ell->eccentricity;
    ell->invFlattening = 1.0 / f;
    return true;
}

int fnGeodetic()
{
    return 42;
}

void set83ZoneEntry(int index, int zoneCode, int projType, double p1, double p2, double falseNorthing,
                    double falseEasting, double originLat, double originLon)
{
    // A row outside the table is ignored rather than written past its end.
    if (index < 0 || index >= kSPC83ZoneCount)
        return;
    zoneCnstnt& entry = spc83ZoneTable[index];
    entry.zoneCode = zoneCode;
    entry.projType = projType;
    if (projType == kLegacyTransverseMercator || projType == kLegacyObliqueMercator)
    {
        entry.cmOrAzimuth = p1;
        entry.scaleFactor = p2;
    }
    else if (projType == kLegacyLambertConformalConic)
    {
        entry.southParallel = p1;
        entry.northParallel = p2;
    }
    else
    {
        return;
    }
    entry.falseNorthing = falseNorthing;
    entry.falseEasting = falseEasting;
    entry.originLat = originLat;
    entry.originLon = originLon;
}

double ArcSineByTangent(double x)
{
    const double root = std::sqrt(std::fabs(1.0 - x * x));
    // At the ends the arc sine is +-pi/2 with the sign of x.
    return root == 0.0 ? std::copysign(1.5707963267948966, x) : std::atan(x / root);
}
