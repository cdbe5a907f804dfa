// UTM zones of both hemispheres numbered 1 to 120, on the Transverse
// Mercator series of the library.

#include <array>
#include <cmath>
#include <cstring>
#include <geoshift/legacy/TransverseMercator.h>
#include <geoshift/legacy/UTMZones.h>

namespace
{
constexpr int kUTMZoneCount = 120;
constexpr int kLabelLength = 36;
constexpr double kSouthernFalseNorthing = 10000000.0;

using ZoneLabel = std::array<char, kLabelLength + 1>;

// Writes a value from 0 to 999 right-aligned in `width` characters.
char* putNumber(char* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i)
    {
        out[i] = (i == width - 1 || value != 0) ? static_cast<char>('0' + value % 10) : ' ';
        value /= 10;
    }
    return out + width;
}

char* putText(char* out, const char* text)
{
    const size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

// "Zone  1 - N 174 deg. W To 180 deg. W": the eastern edge of the band
// first, then the western edge.
const std::array<ZoneLabel, kUTMZoneCount>& zoneLabels()
{
    static const std::array<ZoneLabel, kUTMZoneCount> labels = []
    {
        std::array<ZoneLabel, kUTMZoneCount> table{};
        for (int i = 0; i < kUTMZoneCount; ++i)
        {
            const int z = i % 60 + 1;
            const bool west = z <= 30;
            const char letter[2] = {west ? 'W' : 'E', '\0'};
            char* out = table[i].data();
            out = putText(out, "Zone ");
            out = putNumber(out, z, 2);
            out = putText(out, i < 60 ? " - N " : " - S ");
            out = putNumber(out, west ? 180 - 6 * z : 6 * z - 180, 3);
            out = putText(out, " deg. ");
            out = putText(out, letter);
            out = putText(out, " To ");
            out = putNumber(out, west ? 186 - 6 * z : 6 * z - 186, 3);
            out = putText(out, " deg. ");
            out = putText(out, letter);
            *out = '\0';
        }
        return table;
    }();
    return labels;
}
} // namespace

int nearestInt(double value)
{
    double whole = 0.0;
    const double fraction = std::modf(value, &whole);
    return static_cast<int>(whole) + (std::fabs(fraction) >= 0.5 ? 1 : 0);
}

void initUTMZoneCnstnt(int zoneNumber, zoneCnstnt* zone)
{
    zone->projType = kLegacyTransverseMercator;
    zone->scaleFactor = 0.9996;
    zone->falseEasting = 500000.0;
    zone->falseNorthing = 0.0;
    zone->originLat = 0.0;
    const int centralMeridianWest = zoneNumber <= 60 ? 183 - 6 * zoneNumber : 543 - 6 * zoneNumber;
    zone->cmOrAzimuth = static_cast<double>(centralMeridianWest) * (4.0 * std::atan(1.0)) * (1.0 / 180.0);
}

int UTMZoneFromGeod(double latitude, double longitude)
{
    const bool southern = latitude < 0.0;
    const double degrees = longitude / (4.0 * std::atan(1.0) * (1.0 / 180.0));
    int zone = nearestInt((degrees + 183.0) * (1.0 / 6.0));
    // The 180th meridian is the eastern edge of zone 60; the rounding rule
    // alone would put it in a zone 61 that does not exist.
    if (zone == 61 && degrees < 180.0 + 1e-9)
        zone = 60;
    return southern ? zone + 60 : zone;
}

int UTMGetZoneLstS(char* buffer, int length)
{
    // Without room for the terminator there is nothing that may be written.
    if (buffer == nullptr || length < 1)
        return 1;
    buffer[0] = '\0';
    int used = 0;
    for (const ZoneLabel& label : zoneLabels())
    {
        const int labelLength = static_cast<int>(std::strlen(label.data()));
        if (used + labelLength + 1 >= length)
            return 1;
        std::memcpy(buffer + used, label.data(), static_cast<size_t>(labelLength));
        used += labelLength;
        buffer[used++] = '\n';
        buffer[used] = '\0';
    }
    return 0;
}

int invalidUTMZone(int zoneNumber)
{
    return zoneNumber < 1 || zoneNumber > kUTMZoneCount ? 1 : 0;
}

int UTMGrid2Geod(int zoneNumber, const ellipsoid* ell, geodCoord* pos)
{
    // A number outside the zones would give a meridian of no zone.
    if (invalidUTMZone(zoneNumber))
        return 1;
    zoneCnstnt zone{};
    initUTMZoneCnstnt(zoneNumber, &zone);
    if (zoneNumber <= 60)
    {
        if (tmGrid2Geod(ell, &zone, pos) != 0)
            return 1;
        pos->longitude *= -1.0;
        return 0;
    }
    // A southern point is worked as its mirror image north of the equator.
    geodCoord mirror = *pos;
    mirror.northing = kSouthernFalseNorthing - pos->northing;
    if (tmGrid2Geod(ell, &zone, &mirror) != 0)
        return 1;
    pos->latitude = mirror.latitude * -1.0;
    pos->longitude = mirror.longitude * -1.0;
    // The mirror has the same scale; its convergence has the opposite sign.
    pos->pointScale = mirror.pointScale;
    pos->convergence = -mirror.convergence;
    return 0;
}

int UTMGeod2Grid(int zoneNumber, const ellipsoid* ell, geodCoord* pos)
{
    if (zoneNumber == 0)
        zoneNumber = UTMZoneFromGeod(pos->latitude, pos->longitude);
    if (invalidUTMZone(zoneNumber))
        return 1;
    zoneCnstnt zone{};
    initUTMZoneCnstnt(zoneNumber, &zone);
    geodCoord work = *pos;
    work.longitude *= -1.0;
    if (geod2TM(ell, &zone, &work) != 0)
        return 1;
    if (zoneNumber > 60 || work.latitude < 0.0)
        work.northing += kSouthernFalseNorthing;
    work.longitude = pos->longitude;
    work.zone = zoneNumber;
    *pos = work;
    return 0;
}
