// The design elevation of a road at a plane point, for the plane geometry of
// the program's core: the point is placed on the centerline, and the section
// at that station is asked for its elevation at the point's offset.
#include "core/util/GeometryPrimitives.h"
#include "roads/design/RoadDesign.h"

double RoadElevationAtPoint(RoadDesign* design, const PointXYZ& point, std::intptr_t passThrough1,
                            std::intptr_t passThrough2)
{
    if (design == nullptr || design->m_centerline_points == nullptr)
        return -kRoadUnset;
    const double plane[2] = {point.x, point.y};
    const double offset = design->StationOffsetOfPoint(design->m_centerline_points, plane, kRoadUnset);
    if (offset == -kRoadUnset)
        return -kRoadUnset;
    const double station = design->m_start_station + design->m_distance_along;
    // The centerline's offsets are positive to the left, the section's to the right.
    return design->SectionElevationAtOffset(station, -offset, static_cast<std::uint8_t>(passThrough1),
                                            reinterpret_cast<RoadDesign**>(passThrough2), nullptr, nullptr,
                                            nullptr);
}
