// Polyline and segment geometry shared by the section, curb and side-slope computations: bulge
// arcs replaced by chords, intersections of lines and segments with polylines, lengthened segments
// and arcs, and the parallel line of a point chain. In section view the first value is an offset
// and the second an elevation; nothing here cares which.

#include "core/util/Conversions.h"
#include "core/util/GeometryPrimitives.h"
#include "roads/design/RoadDesign.h"

#include <cmath>
#include <new>
#include <vector>

namespace
{
constexpr double kPi = 3.141592653589793;

// Slope and intercept of the line through a point and its successor; a vertical line gets a
// steep finite slope so that the meeting point stays computable.
void LineOf(const AlignmentPoint* p, const AlignmentPoint* q, double& m, double& b, const AlignmentPoint* at)
{
    double dx = q->east - p->east;
    if (dx == 0.0)
        dx = 0.000000001;
    m = (q->north - p->north) / dx;
    b = at->north - m * at->east;
}

PointXYZ ToXYZ(const AlignmentPoint* p)
{
    return PointXYZ{p->east, p->north, p->third};
}

// The third value at a first value along a segment.
double ThirdAt(const AlignmentPoint* p, const AlignmentPoint* q, double x)
{
    const double dx = q->east - p->east;
    if (dx == 0.0)
        return p->third;
    return p->third + (q->third - p->third) * (x - p->east) / dx;
}

bool Between(double v, double a, double b, double widen = 0.0)
{
    return (v >= std::fmin(a, b) - widen) && (v <= std::fmax(a, b) + widen);
}

AlignmentPoint* NewPoint(double east, double north, double third, std::int32_t kind)
{
    auto* p = new (std::nothrow) AlignmentPoint{};
    if (!p)
        return nullptr;
    p->east = east;
    p->north = north;
    p->third = third;
    p->kind = kind;
    return p;
}
} // namespace

int DensifyBulgeArcs(RoadDesign* design, AlignmentPoint* list, double tolerance, int thin)
{
    int hadArcs = 0;
    for (AlignmentPoint* a = list; a && a->next; a = a->next)
    {
        const double bulge = a->bulge;
        if (bulge == 0.0)
            continue;
        hadArcs = 1;
        AlignmentPoint* b = a->next;
        const double c = std::hypot(b->east - a->east, b->north - a->north);
        if (c < 0.000001)
        {
            a->next = b->next;
            delete b;
            a->bulge = 0.0;
            continue;
        }
        const double h = std::fabs(bulge * c / 2.0);
        const double theta = 4.0 * std::atan(bulge);
        double d = std::fabs(c / (2.0 * std::tan(theta / 2.0)));
        if (h > c / 2.0)
            d = -d;
        const double radius = d + h;
        const double chord[2] = {b->east - a->east, b->north - a->north};
        double normal[2];
        RightNormalOfDirection(chord, normal);
        const double side = bulge > 0.0 ? -1.0 : 1.0;
        const double centre[2] = {(a->east + b->east) / 2.0 + side * d * normal[0],
                                  (a->north + b->north) / 2.0 + side * d * normal[1]};
        const double angleA = DirectionAngleXY(centre[0], centre[1], a->east, a->north);
        const double angleB = DirectionAngleXY(centre[0], centre[1], b->east, b->north);
        double start = bulge < 0.0 ? angleB : angleA;
        double end = bulge < 0.0 ? angleA : angleB;
        if (start > end)
            end += 2.0 * kPi;
        double sweep = end - start;
        const double length = sweep * radius;
        if (bulge < 0.0)
        {
            sweep = -sweep;
            start = angleA;
        }
        // 21 equal pieces: the points at 1/21 ... 20/21 of the arc, counted so that rounding
        // cannot add a point on B.
        AlignmentPoint* tail = a;
        for (int i = 1; i < 21 && length > 0.0; ++i)
        {
            const double angle = start + (static_cast<double>(i) / 21.0) * sweep;
            AlignmentPoint* p = NewPoint(centre[0] + radius * std::cos(angle),
                                         centre[1] + radius * std::sin(angle), b->third, 0);
            if (!p)
                break;
            p->next = b;
            tail->next = p;
            tail = p;
        }
        a->bulge = 0.0;
        a = tail;
    }
    if (thin && list)
        ThinAlignmentPoints(design, list, tolerance);
    return hadArcs;
}

AlignmentPoint* AppendOffsetPoint(RoadDesign* design, AlignmentPoint* list, const AlignmentPoint* base,
                                  const double unit[2], double distance, double scale)
{
    AlignmentPoint* head = list;
    AlignmentPoint* tail = list;
    while (tail && tail->next)
        tail = tail->next;
    AppendAlignmentPoint(design, &head, &tail, base->east + unit[0] * distance * scale,
                         base->north + unit[1] * distance * scale, 0.0, 0.0, 1, 0);
    return head;
}

AlignmentPoint* IntersectPolylineLines(RoadDesign*, const AlignmentPoint* p, const AlignmentPoint* q,
                                       int average)
{
    if (!p || !p->next || !q || !q->next)
        return nullptr;
    const AlignmentPoint* p2 = p->next;
    const AlignmentPoint* q2 = q->next;
    double m1, b1, m2, b2;
    LineOf(p, p2, m1, b1, p2);
    LineOf(q, q2, m2, b2, q);
    double x;
    if (m1 - m2 > -0.00001 && m1 - m2 < 0.00001)
        x = (p->east + p2->east + q->east + q2->east) / 4.0;
    else
        x = (b2 - b1) / (m1 - m2);
    const double third = average ? (ThirdAt(p, p2, x) + ThirdAt(q, q2, x)) / 2.0 : p2->third;
    return NewPoint(x, m1 * x + b1, third, 1);
}

AlignmentPoint* FindCrossedSegment(RoadDesign*, const AlignmentPoint* p, AlignmentPoint* list)
{
    if (!p || !p->next)
        return nullptr;
    const AlignmentPoint* p2 = p->next;
    double m1, b1;
    LineOf(p, p2, m1, b1, p);
    for (AlignmentPoint* s = list; s && s->next; s = s->next)
    {
        const AlignmentPoint* s2 = s->next;
        double m2, b2;
        LineOf(s, s2, m2, b2, s);
        double dm = m1 - m2;
        if (dm == 0.0)
            dm = 0.00000001;
        const double x = (b2 - b1) / dm;
        const bool inSegment = (s->east >= x && s2->east <= x) || (s->east < x && s2->east >= x);
        if (inSegment && Between(x, p->east, p2->east))
            return s;
    }
    return nullptr;
}

int IntersectPlaneSegments(RoadDesign*, const AlignmentPoint* a, const AlignmentPoint* b,
                           const AlignmentPoint* c, const AlignmentPoint* d, double intersection[2])
{
    const double dx1 = b->east - a->east;
    const double dx2 = d->east - c->east;
    bool general = dx1 == 0.0 || dx2 == 0.0;
    double m1 = 0.0, m2 = 0.0;
    if (!general)
    {
        m1 = (b->north - a->north) / dx1;
        m2 = (d->north - c->north) / dx2;
        general = std::fabs(m1) > 9999.9 || std::fabs(m2) > 9999.9 || std::fabs(m1 - m2) < 0.00001;
    }
    if (general)
    {
        PointXYZ out;
        if (ComputeSegmentIntersection(ToXYZ(a), ToXYZ(b), ToXYZ(c), ToXYZ(d), true, out, nullptr) !=
            kIntersectionFound)
            return 0;
        intersection[0] = out.x;
        intersection[1] = out.y;
        return 1;
    }
    const double b1 = a->north - m1 * a->east;
    const double b2 = c->north - m2 * c->east;
    const double x = (b2 - b1) / (m1 - m2);
    if (!Between(x, a->east, b->east, 0.000000001) || !Between(x, c->east, d->east, 0.000000001))
        return 0;
    intersection[0] = x;
    intersection[1] = m1 * x + b1;
    return 1;
}

int IntersectSegmentWithPolyline(RoadDesign* design, const AlignmentPoint* a, const AlignmentPoint* list,
                                 double intersection[2])
{
    if (!a || !a->next)
        return 0;
    for (const AlignmentPoint* s = list; s && s->next; s = s->next)
        if (IntersectPlaneSegments(design, a, a->next, s, s->next, intersection))
            return 1;
    return 0;
}

void MoveArcEnds(double first[2], double second[2], const double centre[2], double radius, double* startAngle,
                 double* endAngle, double turn, double arcLength)
{
    if (radius == 0.0)
        return;
    const double delta = arcLength / radius;
    if (turn < 0.0)
    {
        *startAngle -= delta;
        *endAngle += delta;
    }
    else
    {
        *startAngle += delta;
        *endAngle -= delta;
    }
    const PointXYZ c{centre[0], centre[1], 0.0};
    PointXYZ p;
    PolarPoint(c, *startAngle, radius, p);
    first[0] = p.x;
    first[1] = p.y;
    PolarPoint(c, *endAngle, radius, p);
    second[0] = p.x;
    second[1] = p.y;
}

void ExtendSegment(PointXYZ& first, PointXYZ& second, double distance)
{
    const double direction = DirectionAngle(first, second);
    const double z1 = first.z, z2 = second.z;
    PolarPoint(second, direction, distance, second);
    PolarPoint(first, direction + kPi, distance, first);
    first.z = z1;
    second.z = z2;
}

int IntersectLineWithPolyline(RoadDesign* design, const PointXYZ line[2], const AlignmentPoint* list,
                              PointXYZ* intersection)
{
    const bool extend = design && design->m_extend_intersections == '1';
    const auto nearer = [&](int count, const PointXYZ& p1, const PointXYZ& p2)
    {
        if (count == 2 && Distance2DPoints(line[0], p2) < Distance2DPoints(line[0], p1))
            return p2;
        return p1;
    };
    bool found = false;
    for (const AlignmentPoint* s = list; s && s->next; s = s->next)
    {
        PointXYZ a = ToXYZ(s);
        PointXYZ b = ToXYZ(s->next);
        PointXYZ p1, p2;
        int count = 0;
        if (s->bulge != 0.0)
        {
            PointXYZ centre;
            double start = 0.0, end = 0.0, radius = 0.0;
            int turn = 0;
            if (ArcGeometryHelper(a, b, s->bulge, centre, start, end, radius, turn))
            {
                if (extend)
                {
                    // The angles run counter-clockwise from start to end: widen both ways.
                    double e1[2], e2[2];
                    const double c[2] = {centre.x, centre.y};
                    MoveArcEnds(e1, e2, c, radius, &start, &end, -1.0, 0.005);
                }
                count = IntersectLineWithArc(line[0], line[1], centre, radius, start, end, p1, p2);
            }
        }
        else
        {
            if (extend || !found)
                ExtendSegment(a, b, 0.005);
            count = IntersectSegments(line[0], line[1], a, b, p1, p2);
        }
        if (count <= 0)
        {
            if (found)
                return 1; // the next segment gave none: the earlier one stands
            continue;
        }
        *intersection = nearer(count, p1, p2);
        if (!extend || found)
            return 1;
        found = true;
    }
    return found ? 1 : 0;
}

int PolylineEndNear(RoadDesign*, const AlignmentPoint* list, const double point[2], double tolerance)
{
    if (!list)
        return 0;
    const AlignmentPoint* last = list;
    while (last->next)
        last = last->next;
    return (IsInsideRange2D(list->east, list->north, point[0], point[1], tolerance) ||
            IsInsideRange2D(last->east, last->north, point[0], point[1], tolerance))
               ? 1
               : 0;
}

double PointsDistance3D(RoadDesign*, const AlignmentPoint* a, const AlignmentPoint* b)
{
    return Distance3D(a->east, a->north, a->third, b->east, b->north, b->third);
}

// ---- The parallel line of a point chain -------------------------------------------------------

namespace
{
struct ChainPoint
{
    double x = 0.0;
    double y = 0.0;
    std::int32_t kind = 1;
};

void Unit(double dx, double dy, double out[2])
{
    const double d = std::hypot(dx, dy);
    out[0] = d > 0.0 ? dx / d : 0.0;
    out[1] = d > 0.0 ? dy / d : 0.0;
}

AlignmentPoint ChainNode(const ChainPoint& p, AlignmentPoint* next)
{
    AlignmentPoint a;
    a.east = p.x;
    a.north = p.y;
    a.kind = p.kind;
    a.next = next;
    return a;
}
} // namespace

AlignmentPoint* RoadDesign::OffsetPointChain(AlignmentPoint* chain, double distance, double side)
{
    if (distance == 0.0 || !chain || !chain->next)
        return chain;

    // 1. Every segment moved along its right-hand normal: two points per segment.
    AlignmentPoint* moved = nullptr;
    for (const AlignmentPoint* a = chain; a->next; a = a->next)
    {
        const double d[2] = {a->next->east - a->east, a->next->north - a->north};
        double n[2];
        RightNormalOfDirection(d, n);
        moved = AppendOffsetPoint(this, moved, a, n, distance, side);
        moved = AppendOffsetPoint(this, moved, a->next, n, distance, side);
    }
    std::vector<ChainPoint> m;
    for (const AlignmentPoint* p = moved; p; p = p->next)
        m.push_back({p->east, p->north, 1});
    FreeAlignmentPoints(moved);
    const std::size_t segments = m.size() / 2;

    // 2. Corners: outside a bend the moved segments are joined at the meeting point of their
    // lines, inside it they are cut at their crossing; an end segment used up by the move ends the
    // line at the meeting point.
    std::vector<ChainPoint> out;
    bool endsAtCorner = false;
    out.push_back(m[0]);
    for (std::size_t i = 0; i + 1 < segments; ++i)
    {
        const ChainPoint r1 = m[2 * i], r2 = m[2 * i + 1], q1 = m[2 * i + 2], q2 = m[2 * i + 3];
        AlignmentPoint nq2 = ChainNode(q2, nullptr);
        AlignmentPoint nq1 = ChainNode(q1, &nq2);
        AlignmentPoint nr2 = ChainNode(r2, nullptr);
        AlignmentPoint nr1 = ChainNode(r1, &nr2);
        AlignmentPoint* x = IntersectPolylineLines(this, &nr1, &nq1, 0);
        if (!x)
            break;
        const ChainPoint corner{x->east, x->north, 1};
        delete x;
        double u[2], w[2];
        Unit(r2.x - r1.x, r2.y - r1.y, u);
        Unit(corner.x - r1.x, corner.y - r1.y, w);
        const double qFirst = -w[0] + u[0] - w[1] + u[1];
        Unit(q1.x - q2.x, q1.y - q2.y, u);
        Unit(corner.x - q2.x, corner.y - q2.y, w);
        const double qLast = -w[0] + u[0] - w[1] + u[1];
        if (i == 0 && (qFirst > 0.01 || qFirst < -0.01))
        {
            out.back() = corner; // the first moved segment is dropped
            continue;
        }
        if (i + 2 == segments && (qLast > 0.01 || qLast < -0.01))
        {
            out.push_back(r2);
            out.push_back(corner);
            endsAtCorner = true;
            break;
        }
        PointXYZ c1, c2;
        if (IntersectSegments(PointXYZ{r1.x, r1.y, 0.0}, PointXYZ{r2.x, r2.y, 0.0}, PointXYZ{q1.x, q1.y, 0.0},
                              PointXYZ{q2.x, q2.y, 0.0}, c1, c2) == 1)
        {
            out.push_back({c1.x, c1.y, 2});
        }
        else
        {
            out.push_back(r2);
            out.push_back(corner);
            out.push_back(q1);
        }
    }
    if (!endsAtCorner)
        out.push_back(m.back());

    AlignmentPoint* head = nullptr;
    AlignmentPoint* tail = nullptr;
    for (const ChainPoint& p : out)
        AppendAlignmentPoint(this, &head, &tail, p.x, p.y, 0.0, 0.0, p.kind, 0);

    // 3. Loops that the move made inside tight bends are cut away at the crossing.
    double run = 0.0;
    for (AlignmentPoint* p = head; p && p->next && p->next->next;)
    {
        AlignmentPoint* last = nullptr;
        for (AlignmentPoint* from = p->next->next; from;)
        {
            AlignmentPoint* crossed = FindCrossedSegment(this, p, from);
            if (!crossed || !crossed->next)
                break;
            last = crossed;
            from = crossed->next;
        }
        if (!last)
        {
            run += std::hypot(p->next->east - p->east, p->next->north - p->north);
            p = p->next;
            continue;
        }
        AlignmentPoint* x = IntersectPolylineLines(this, p, last, 1);
        if (!x)
            break;
        AlignmentPoint* after = last->next;
        if (run > distance)
        {
            for (AlignmentPoint* q = p->next; q != after;)
            {
                AlignmentPoint* next = q->next;
                delete q;
                q = next;
            }
            x->next = after;
            x->kind = 2;
            p->next = x;
        }
        else
        {
            p->east = after->east = x->east;
            p->north = after->north = x->north;
            delete x;
        }
        run += std::hypot(after->east - p->east, after->north - p->north);
        p = after;
    }
    return head;
}
