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
