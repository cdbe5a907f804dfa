#include <cmath>
#include <geoshift/legacy/EarthCentred.h>
#include <geoshift/legacy/Matrix.h>
#include <geoshift/legacy/Sys34Conversions.h>
#include <geoshift/legacy/Sys34PolyTransform.h>
#include <geoshift/legacy/TransverseMercator.h>

namespace
{
// The ED50 - WGS84 shift of the Danish definitions.
constexpr double kTx = 81.0703, kTy = 89.3603, kTz = 115.7526;
constexpr double kRxSeconds = 0.48488, kRySeconds = 0.02436, kRzSeconds = 0.41321;
constexpr double kScaleToWgs84 = 0.999999459355;
constexpr double kScaleToEd50 = 1.0000005406452923;

void setUpEllipsoids(ellipsoid* wgs84, ellipsoid* international)
{
    initEllipsoid(wgs84, 6378137.0, 0.0033528106811836675);
    initEllipsoid(international, 6378388.0, 1.0 / 297.0);
}

void fillRz(Matrix& m, double a)
{
    matrixInit(&m);
    m.element(0, 0) = std::cos(a);
    m.element(0, 1) = std::sin(a);
    m.element(1, 0) = -std::sin(a);
    m.element(1, 1) = std::cos(a);
    m.element(2, 2) = 1.0;
}

void fillRy(Matrix& m, double a)
{
    matrixInit(&m);
    m.element(0, 0) = std::cos(a);
    m.element(0, 2) = -std::sin(a);
    m.element(1, 1) = 1.0;
    m.element(2, 0) = std::sin(a);
    m.element(2, 2) = std::cos(a);
}

void fillRx(Matrix& m, double a)
{
    matrixInit(&m);
    m.element(0, 0) = 1.0;
    m.element(1, 1) = std::cos(a);
    m.element(1, 2) = std::sin(a);
    m.element(2, 1) = -std::sin(a);
    m.element(2, 2) = std::cos(a);
}

// result = scale x (Rz(sign rz) Ry(sign ry) Rx(sign rx))^-1 x v
void shift(const double v[3], double sign, double scale, geodCoord* result)
{
    const double arcSecond = 4.0 * std::atan(1.0) / 648000.0;
    Matrix input(3, 1), rz(3, 3), ry(3, 3), rx(3, 3), rzry(3, 3), m(3, 3), out(3, 1);
    for (int i = 0; i < 3; ++i)
        input.element(i, 0) = v[i];
    fillRz(rz, sign * kRzSeconds * arcSecond);
    fillRy(ry, sign * kRySeconds * arcSecond);
    fillRx(rx, sign * kRxSeconds * arcSecond);
    matrixMultiply(&rz, &ry, &rzry);
    matrixMultiply(&rzry, &rx, &m);
    matrixInverse(&m); // a product of rotations is never singular
    matrixMultiply(&m, &input, &out);
    matrixMultiplyScalar(&out, scale);
    result->easting = out.element(0, 0);
    result->northing = out.element(1, 0);
    result->elevation = out.element(2, 0);
}

int gridToWgs84(int zone, double easting, double northing, double height, double* latitude, double* longitude,
                double* heightOut)
{
    double utmNorthing, utmEasting;
    int status = sys34PolyTransform(northing, easting, &utmNorthing, &utmEasting, zone, -1);
    if (status != 0)
        return status;
    geodCoord pos{};
    status = utm32Ed50ToWgs84(utmEasting, utmNorthing, height, &pos);
    if (status != 0)
        return status;
    *latitude = pos.latitude;
    *longitude = pos.longitude;
    *heightOut = pos.elevation;
    return 0;
}

int wgs84ToGrid(int zone, double latitude, double longitude, double height, double* easting, double* northing,
                double* heightOut)
{
    geodCoord pos{};
    wgs84ToUtm32Ed50(latitude, longitude, height, &pos);
    double gridFirst, gridSecond;
    int status = sys34PolyTransform(pos.northing, pos.easting, &gridFirst, &gridSecond, zone, 1);
    if (status != 0)
        return status;
    *easting = gridSecond;
    *northing = gridFirst;
    *heightOut = pos.elevation;
    return 0;
}
} // namespace

int ed50ToWgs84Xyz(const geodCoord* input, geodCoord* result)
{
    const double v[3] = {input->easting - kTx, input->northing - kTy, input->elevation - kTz};
    shift(v, 1.0, kScaleToWgs84, result);
    return 0;
}

int wgs84ToEd50Xyz(const geodCoord* input, geodCoord* result)
{
    const double v[3] = {input->easting + kTx, input->northing + kTy, input->elevation + kTz};
    shift(v, -1.0, kScaleToEd50, result);
    return 0;
}

int utm32Ed50ToWgs84(double easting, double northing, double height, geodCoord* result)
{
    ellipsoid wgs84, international;
    setUpEllipsoids(&wgs84, &international);
    zoneCnstntTM zone;
    int status = initUTMZone(32, 0, international, &zone);
    if (status != 0)
        return status;
    geodCoord pos{};
    pos.easting = easting;
    pos.northing = northing;
    XY_TransverseMercator2latLong(zone, &pos);
    pos.elevation = height;
    if ((status = latLongElev2XYZ_EC(international, &pos)) != 0)
        return status;
    if ((status = ed50ToWgs84Xyz(&pos, result)) != 0)
        return status;
    return XYZ_EC2latLongElev(wgs84, result);
}

void wgs84ToUtm32Ed50(double latitude, double longitude, double height, geodCoord* result)
{
    ellipsoid wgs84, international;
    setUpEllipsoids(&wgs84, &international);
    geodCoord pos{};
    pos.latitude = latitude;
    pos.longitude = longitude;
    pos.elevation = height;
    if (latLongElev2XYZ_EC(wgs84, &pos) != 0)
        return;
    if (wgs84ToEd50Xyz(&pos, result) != 0)
        return;
    if (XYZ_EC2latLongElev(international, result) != 0)
        return;
    zoneCnstntTM zone;
    if (initUTMZone(32, 0, international, &zone) != 0)
        return;
    latLong2XY_TransverseMercator(zone, result);
}

int XYSys34Jylland2latlongWGS84(double easting, double northing, double height, double* latitude,
                                double* longitude, double* heightOut)
{
    return gridToWgs84(1, easting, northing, height, latitude, longitude, heightOut);
}

int XYSys34Sjlland2latlongWGS84(double easting, double northing, double height, double* latitude,
                                double* longitude, double* heightOut)
{
    return gridToWgs84(2, easting, northing, height, latitude, longitude, heightOut);
}

int XYSys34Bornholm2latlongWGS84(double easting, double northing, double height, double* latitude,
                                 double* longitude, double* heightOut)
{
    return gridToWgs84(3, easting, northing, height, latitude, longitude, heightOut);
}

int XYSys34UTM32ED502latlongWGS84(double easting, double northing, double height, double* latitude,
                                  double* longitude, double* heightOut)
{
    return gridToWgs84(4, easting, northing, height, latitude, longitude, heightOut);
}

int latlongWGS84ToXYSys34Jylland(double latitude, double longitude, double height, double* easting,
                                 double* northing, double* heightOut)
{
    return wgs84ToGrid(1, latitude, longitude, height, easting, northing, heightOut);
}

int latlongWGS84ToXYSys34Sjlland(double latitude, double longitude, double height, double* easting,
                                 double* northing, double* heightOut)
{
    return wgs84ToGrid(2, latitude, longitude, height, easting, northing, heightOut);
}

int latlongWGS84ToXYSys45Bornholm(double latitude, double longitude, double height, double* easting,
                                  double* northing, double* heightOut)
{
    return wgs84ToGrid(3, latitude, longitude, height, easting, northing, heightOut);
}

int latlongWGS84ToXYSys34UTM32ED50(double latitude, double longitude, double height, double* easting,
                                   double* northing, double* heightOut)
{
    return wgs84ToGrid(4, latitude, longitude, height, easting, northing, heightOut);
}
