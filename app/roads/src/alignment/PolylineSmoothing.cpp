// Smoothing a polyline into a curve: control points around its corners and cubic Bezier segments
// through them.

#include "roads/design/RoadDesign.h"

#include <cmath>
#include <vector>

namespace
{
double Distance3D(const AlignmentPoint* a, const AlignmentPoint* b)
{
    return PointsDistance3D(nullptr, a, b);
}

// A control point reaching from V toward a neighbour N along the direction, pulled back toward V
// while it strays further than the limit (a squared distance) from the line V-N.
AlignmentPoint* ControlPoint(const AlignmentPoint* v, const AlignmentPoint* n, const double dir[3],
                             double sign, double reach, double limit, bool atVertex)
{
    auto* p = new AlignmentPoint(*v);
    p->kind = 0;
    p->bulge = 0.0;
    p->next = nullptr;
    if (atVertex)
        return p;
    const double len = Distance3D(v, n);
    const double line[3] = {n->east - v->east, n->north - v->north, n->third - v->third};
    double k = reach;
    for (;;)
    {
        const double off[3] = {sign * dir[0] * k * len, sign * dir[1] * k * len, sign * dir[2] * k * len};
        p->east = v->east + off[0];
        p->north = v->north + off[1];
        p->third = v->third + off[2];
        if (len == 0.0)
            break;
        const double along = (off[0] * line[0] + off[1] * line[1] + off[2] * line[2]) / (len * len);
        double perp2 = 0.0;
        for (int i = 0; i < 3; ++i)
        {
            const double c = off[i] - along * line[i];
            perp2 += c * c;
        }
        if (perp2 <= limit)
            break;
        k *= 0.9;
    }
    return p;
}
} // namespace

void PlaceCornerControlPoints(RoadDesign*, AlignmentPoint* list, double a)
{
    std::vector<AlignmentPoint*> v;
    for (AlignmentPoint* p = list; p; p = p->next)
        v.push_back(p);
    const std::size_t n = v.size();
    if (n < 2 || a == 0.0)
        return;
    double total = 0.0;
    for (std::size_t i = 1; i < n; ++i)
        total += Distance3D(v[i - 1], v[i]);
    double spacing = total / static_cast<double>(n);
    if (spacing == 0.0)
        spacing = 1.0;
    const bool closed = Distance3D(v.front(), v.back()) <= 0.000001;
    const double f = (10.0 - a) * 1.37;
    const double limit = f * f * f * spacing * spacing * 0.0012858428700012858 + 0.1;
    const double reach = 1.0 / a;

    for (std::size_t i = 0; i < n; ++i)
    {
        AlignmentPoint* vertex = v[i];
        const bool first = i == 0;
        const bool last = i == n - 1;
        const AlignmentPoint* before = first ? (closed && n > 2 ? v[n - 2] : vertex) : v[i - 1];
        const AlignmentPoint* after = last ? vertex : v[i + 1];
        double dir[3] = {after->east - before->east, after->north - before->north,
                         after->third - before->third};
        const double len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
        for (double& d : dir)
            d = len > 0.0 ? d / len : 0.0;
        if (!last)
        {
            AlignmentPoint* p =
                ControlPoint(vertex, after, dir, 1.0, reach, limit, vertex->kind == 8 || first);
            p->next = vertex->next;
            vertex->next = p;
        }
        if (!first)
        {
            const bool copy = vertex->kind == 8 || (last && !closed);
            AlignmentPoint* q = ControlPoint(vertex, before, dir, -1.0, reach, limit, copy);
            // Inserted before the vertex: after the control point that follows the previous vertex.
            AlignmentPoint* prev = v[i - 1]->next;
            q->next = vertex;
            prev->next = q;
        }
    }
}

void BezierSmooth(RoadDesign*, AlignmentPoint* list, double step)
{
    if (!(step > 0.0) || step >= 1.0)
        return;
    AlignmentPoint* p0 = list;
    while (p0 && p0->next && p0->next->next && p0->next->next->next)
    {
        AlignmentPoint* p1 = p0->next;
        AlignmentPoint* p2 = p1->next;
        AlignmentPoint* p3 = p2->next;
        AlignmentPoint* tail = p0;
        // Counted rather than summed so that no sample lands on P3 through rounding.
        for (int i = 1; i * step < 1.0 - 1e-9; ++i)
        {
            const double t = i * step;
            const double u = 1.0 - t;
            const double b0 = u * u * u, b1 = 3.0 * t * u * u, b2 = 3.0 * t * t * u, b3 = t * t * t;
            auto* q = new AlignmentPoint();
            q->east = b0 * p0->east + b1 * p1->east + b2 * p2->east + b3 * p3->east;
            q->north = b0 * p0->north + b1 * p1->north + b2 * p2->north + b3 * p3->north;
            q->third = b0 * p0->third + b1 * p1->third + b2 * p2->third + b3 * p3->third;
            q->kind = 1;
            tail->next = q;
            tail = q;
        }
        tail->next = p3;
        delete p1;
        delete p2;
        p0 = p3;
    }
}
