#include <cmath>
#include <core/instruments/OffsetPointRecord.h>

OffsetPointRecord& OffsetPointRecord::ClearCoordinates(OffsetPointRecord& r)
{
    r.east = r.north = r.elevation = kUnset;
    return r;
}

OffsetPointRecord& OffsetPointRecord::Reset(OffsetPointRecord& r)
{
    ClearCoordinates(r);
    r.horizontal_angle = r.zenith_angle = r.vertical_angle = 0;
    r.slope_distance = r.horizontal_distance = r.vertical_distance = 0;
    r.source = SOURCE_NONE;
    return r;
}

OffsetPointRecord& OffsetPointRecord::SetShot(OffsetPointRecord& r, double horizontal_angle,
                                              double zenith_angle, double slope_distance)
{
    r.horizontal_angle = horizontal_angle;
    r.zenith_angle = zenith_angle;
    r.vertical_angle = M_PI / 2 - zenith_angle;
    r.slope_distance = slope_distance;
    r.horizontal_distance = slope_distance * std::sin(zenith_angle);
    r.vertical_distance = slope_distance * std::cos(zenith_angle);
    return r;
}
