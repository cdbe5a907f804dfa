#include "core/util/ArcSegment.h"

#include "core/util/Conversions.h"

#include <cmath>

ArcSegment* ArcSegment::ComputeDerived(ArcSegment* segment)
{
    if (segment == nullptr)
        return nullptr;
    if (segment->startPoint == nullptr || segment->endPoint == nullptr || segment->centrePoint == nullptr)
        return segment;
    const PointXYZ& s = *segment->startPoint;
    const PointXYZ& e = *segment->endPoint;
    const PointXYZ& c = *segment->centrePoint;
    segment->arcLength = e.z - s.z;
    segment->chord = std::sqrt((s.y - e.y) * (s.y - e.y) + (s.x - e.x) * (s.x - e.x));
    if (segment->centralAngle == 0.0)
    {
        // No turn: the radius would be infinite; the segment is a straight line along its chord.
        segment->radius = 0.0;
        segment->startDirection = DirectionAngle(s, e);
        segment->endDirection = segment->startDirection;
        return segment;
    }
    segment->radius = std::fabs(segment->arcLength / segment->centralAngle);
    const double d = DirectionAngle(s, c);
    constexpr double kHalfPi = 1.5707963267948966;
    segment->startDirection = segment->centralAngle > 0.0 ? d - kHalfPi : d + kHalfPi;
    segment->endDirection = segment->centralAngle + segment->startDirection;
    return segment;
}
