#include "core/util/GeometryPrimitives.h"
#include "surface/PlaneNormal.h"
#include "surface/ScTIN.h"
#include "surface/ScVertex.h"
#include "surface/SurfaceKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace zyvant::surface
{

namespace
{
ScXYZ At(const ScPoint* p)
{
    return {p->x, p->y, p->z};
}

// Distinct ids of the triangles on the point's edges, in edge order, each
// edge's left triangle before its right one; at most `limit` of them.
std::vector<int32_t> FanTriangles(const ScTIN& tin, const ScPoint& point, size_t limit)
{
    std::vector<int32_t> ids;
    for (int32_t i = point.connections.Next(0); i > 0; i = point.connections.Next(i))
    {
        const ScTinEdge* e = tin.Edge(static_cast<int32_t>(point.connections.Get(i)));
        if (!e)
            continue;
        for (const int32_t ref : {e->leftTriangle, e->rightTriangle})
        {
            const int32_t t = std::abs(ref);
            if (t == 0 || ids.size() >= limit)
                continue;
            bool seen = false;
            for (const int32_t id : ids)
                seen = seen || id == t;
            if (!seen)
                ids.push_back(t);
        }
        if (ids.size() >= limit)
            break;
    }
    return ids;
}

double Area3D(const ScTriangle& t)
{
    return TriangleArea3D(At(t.corner1), At(t.corner2), At(t.corner3));
}

bool Corners(ScTIN& tin, int32_t id, ScTriangle*& t)
{
    t = tin.Triangle(id);
    return t && t->ResolveCorners(&tin) && t->corner1 && t->corner2 && t->corner3;
}
} // namespace

int ScTIN::TriangleNormal(int32_t triangle, double* out)
{
    out[0] = 0.0;
    out[1] = 0.0;
    out[2] = 1.0;
    ScTriangle* t = nullptr;
    if (!Corners(*this, triangle, t))
        return 0;
    return PlaneNormal(t->corner1, t->corner2, t->corner3, out, 0);
}

int ScTIN::NodeNormal(int32_t point, double* out, double* spread, int fast)
{
    out[0] = out[1] = out[2] = 0.0;
    const ScPoint* p = Point(point);
    if (!p)
        return 0;
    const std::vector<int32_t> fan = FanTriangles(*this, *p, fast ? 8 : SIZE_MAX);
    for (const int32_t id : fan)
    {
        ScTriangle* t = nullptr;
        double n[3];
        if (!Corners(*this, id, t) || !PlaneNormal(t->corner1, t->corner2, t->corner3, n, fast))
            continue;
        const double a = Area3D(*t);
        for (int k = 0; k < 3; ++k)
            out[k] += n[k] * a;
    }
    const double len2 = out[0] * out[0] + out[1] * out[1] + out[2] * out[2];
    if (!(len2 > 1e-12))
        return 0;
    const double scale = fast ? double(FastInverseSqrt(float(len2))) : 1.0 / std::sqrt(len2);
    for (int k = 0; k < 3; ++k)
        out[k] *= scale;
    if (spread)
    {
        *spread = 0.0;
        std::vector<double> d;
        for (const int32_t id : fan)
        {
            double n[3];
            if (TriangleNormal(id, n))
                d.push_back(out[0] * n[0] + out[1] * n[1] + out[2] * n[2]);
        }
        if (!d.empty())
        {
            double m = 0.0;
            for (const double v : d)
                m += v;
            m /= double(d.size());
            double S = 0.0;
            for (const double v : d)
                S += (m - v) * (m - v);
            if (S > 0.0)
                *spread = std::sqrt(S / double(d.size()));
        }
    }
    return 1;
}

double ScTIN::NodeSlope(int32_t point)
{
    const ScPoint* p = Point(point);
    if (!p)
        return 0.0;
    double sumA = 0.0, sumG = 0.0;
    for (const int32_t id : FanTriangles(*this, *p, SIZE_MAX))
    {
        ScTriangle* t = nullptr;
        double n[3];
        if (!Corners(*this, id, t) || !TriangleNormal(id, n))
            continue;
        const double a = Area3D(*t);
        const double nz = std::fabs(n[2]);
        // A vertical face has no finite gradient; it adds its area only.
        const double g = nz > 0.0 ? std::sqrt((n[0] / nz) * (n[0] / nz) + (n[1] / nz) * (n[1] / nz)) : 0.0;
        sumG += g * a;
        sumA += a;
    }
    return sumA > 1e-6 ? sumG / sumA : sumG;
}

int ScTIN::PointNormal(int32_t id, float* normal)
{
    normal[0] = normal[1] = normal[2] = 0.0f;
    const ScPoint* p = Point(id);
    if (!p)
        return 0;
    for (const int32_t tid : FanTriangles(*this, *p, 5))
    {
        ScTriangle* t = nullptr;
        double n[3];
        if (!Corners(*this, tid, t) || !PlaneNormal(t->corner1, t->corner2, t->corner3, n, 1))
            continue;
        const auto a = float(Area3D(*t));
        for (int k = 0; k < 3; ++k)
            normal[k] += float(n[k]) * a;
    }
    const float len2 = normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2];
    if (!(len2 > 1e-12f))
        return 0;
    const float scale = FastInverseSqrt(len2);
    for (int k = 0; k < 3; ++k)
        normal[k] *= scale;
    return 1;
}

bool ScTIN::PointNormalWeighted(int32_t point, int areaWeighted, int useReference, const double* reference,
                                double minDot, double* normal)
{
    normal[0] = normal[1] = normal[2] = 0.0;
    const ScPoint* p = Point(point);
    if (!p)
        return false;
    double sum[3] = {0.0, 0.0, 0.0};
    for (const int32_t id : FanTriangles(*this, *p, SIZE_MAX))
    {
        ScTriangle* t = nullptr;
        double n[3];
        if (!Corners(*this, id, t) || !TriangleNormal(id, n))
            continue;
        if (useReference && reference &&
            reference[0] * n[0] + reference[1] * n[1] + reference[2] * n[2] < minDot)
            continue;
        const double w = areaWeighted ? Area3D(*t) : 1.0;
        for (int k = 0; k < 3; ++k)
            sum[k] += n[k] * w;
    }
    const double L = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
    if (!(L > 1e-6))
        return false;
    for (int k = 0; k < 3; ++k)
        normal[k] = sum[k] / L;
    return true;
}

ScPoint* ScTIN::CircumcenterPoint(int32_t triangle)
{
    ScTriangle* t = nullptr;
    if (!Corners(*this, triangle, t))
        return nullptr;
    ScXYZ c;
    if (!TriangleCircumcenter(At(t->corner1), At(t->corner2), At(t->corner3), c))
        return nullptr;
    return CreatePoint(c.x, c.y, c.z);
}

ScPoint* ScTIN::FilteredCircumcenterPoint(int32_t triangle)
{
    ScTriangle* t = nullptr;
    if (!Corners(*this, triangle, t))
        return nullptr;
    const ScPoint* c[3] = {t->corner1, t->corner2, t->corner3};
    for (int k = 0; k < 3; ++k)
    {
        const ScPoint* me = c[k];
        const ScPoint* n1 = c[(k + 1) % 3];
        const ScPoint* n2 = c[(k + 2) % 3];
        // A lone corner above (or below) a level opposite side: a steep spike
        // whose circumcentre says little about the surface.
        if (me->z == n1->z || n1->z != n2->z)
            continue;
        const double a[3] = {n1->x - me->x, n1->y - me->y, n1->z - me->z};
        const double b[3] = {n2->x - me->x, n2->y - me->y, n2->z - me->z};
        const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
        if (la <= 0.0 || lb <= 0.0)
            continue;
        const double cosine = std::clamp((a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb), -1.0, 1.0);
        if (std::acos(cosine) > 3.141592653589793 / 10.0)
            return nullptr;
    }
    return CircumcenterPoint(triangle);
}

namespace
{
ScVertex* CentreSegment(ScTIN& tin, int32_t edge, ScPoint* (ScTIN::*centre)(int32_t))
{
    const ScTinEdge* e = tin.Edge(edge);
    if (!e || e->leftTriangle == 0 || e->rightTriangle == 0)
        return nullptr;
    ScPoint* left = (tin.*centre)(std::abs(e->leftTriangle));
    if (!left)
        return nullptr;
    ScPoint* right = (tin.*centre)(std::abs(e->rightTriangle));
    if (!right)
    {
        tin.ReleasePoint(left);
        return nullptr;
    }
    const ScXYZ r{right->x, right->y, right->z};
    ScVertex* head = AppendVertex(&r, NewVertexFromPoint(left->x, left->y, left->z));
    if (CountVertices(head) != 2)
    {
        FreeTinNodeList(head);
        head = nullptr;
    }
    tin.ReleasePoint(left);
    tin.ReleasePoint(right);
    return head;
}
} // namespace

ScVertex* ScTIN::VoronoiEdge(int32_t edge)
{
    return CentreSegment(*this, edge, &ScTIN::CircumcenterPoint);
}

ScVertex* ScTIN::FilteredVoronoiEdge(int32_t edge)
{
    return CentreSegment(*this, edge, &ScTIN::FilteredCircumcenterPoint);
}

ScBoundary* ScTIN::EdgePolylinesAtPoint(int32_t point)
{
    ScBoundary* head = nullptr;
    ScBoundary** tail = &head;
    const ScPoint* p = Point(point);
    if (!p)
        return head;
    for (int32_t i = p->connections.Next(0); i > 0; i = p->connections.Next(i))
    {
        ScVertex* v = VoronoiEdge(static_cast<int32_t>(p->connections.Get(i)));
        if (!v)
            continue;
        ScBoundary* b = NewBoundary(v, 0);
        FreeTinNodeList(v);
        if (!b)
            continue;
        *tail = b;
        tail = &b->next;
    }
    return head;
}

int ScTIN::ComputeStatistics(double* surfaceArea, double* planArea, double* meanSlope, double* meanElevation)
{
    double sumA = 0.0, sumS = 0.0, sumZ = 0.0, sumTan = 0.0;
    for (int32_t id = 1; id <= faces.count; ++id)
    {
        ScTriangle* t = nullptr;
        if (!Corners(*this, id, t) || t->active != 1)
            continue;
        const ScPoint& a = *t->corner1;
        const ScPoint& b = *t->corner2;
        const ScPoint& c = *t->corner3;
        const double A = ::TriangleSignedArea(a.x, a.y, b.x, b.y, c.x, c.y);
        if (!(A > 1e-6))
            continue;
        const double S = std::fabs(Area3D(*t));
        const double cosine = std::min(A / S, 1.0);
        sumA += A;
        sumS += S;
        sumZ += A * (a.z + b.z + c.z) / 3.0;
        sumTan += A * std::sqrt(1.0 - cosine * cosine) / cosine;
    }
    if (sumA == 0.0)
        return 0;
    if (surfaceArea)
        *surfaceArea = sumS;
    if (planArea)
        *planArea = sumA;
    if (meanSlope)
        *meanSlope = sumTan / sumA;
    if (meanElevation)
        *meanElevation = sumZ / sumA;
    return 1;
}

int ScTIN::TriangleHasPoints(int32_t a, int32_t b, int32_t triangle)
{
    int32_t c1 = 0, c2 = 0, c3 = 0;
    if (a == b || !TriangleVertices(triangle, c1, c2, c3))
        return 0;
    const auto corner = [&](int32_t p) { return p == c1 || p == c2 || p == c3; };
    return corner(a) && corner(b) ? 1 : 0;
}

} // namespace zyvant::surface

namespace zyvant::surface
{

void ScTIN::MatchElements(ScTIN* other)
{
    if (!other)
        return;
    for (int32_t id = 1; id <= points->count; ++id)
        if (ScPoint* p = Point(id))
        {
            p->mark = -1;
            p->userData = nullptr;
        }
    const double tol = other->tolerance;
    for (int32_t id = 1; id <= other->points->count; ++id)
    {
        ScPoint* P = other->Point(id);
        if (!P)
            continue;
        P->mark = 0;
        P->userData = nullptr;
        ScPoint* Q = Point(FindPointLike(*P));
        if (!Q)
            continue;
        Q->mark = 0;
        const ScXYZ q = At(Q);
        if (SegmentEndsWithinTolerance(At(P), &q, tol) && std::fabs(P->z - Q->z) < tol)
        {
            P->mark = Q->mark = 1;
            P->userData = Q;
            Q->userData = P;
        }
    }
    for (int32_t id = 1; id <= points->count; ++id)
        if (ScPoint* p = Point(id); p && p->mark == -1)
            p->mark = 0;

    constexpr int8_t kUnset = -1;
    for (int32_t id = 1; id <= edges->count; ++id)
        if (ScTinEdge* e = Edge(id))
            e->code = kUnset;
    for (int32_t id = 1; id <= other->edges->count; ++id)
    {
        ScTinEdge* e = other->Edge(id);
        if (!e)
            continue;
        e->code = kUnset;
        e->userData = nullptr;
        const ScPoint* a = other->Point(e->point1);
        const ScPoint* b = other->Point(e->point2);
        if (a && b && a->mark == 1 && b->mark == 1 && a->userData && b->userData)
        {
            const auto* pa = static_cast<const ScPoint*>(a->userData);
            const auto* pb = static_cast<const ScPoint*>(b->userData);
            if (ScTinEdge* twin = Edge(FindEdge(pa->id, pb->id)))
            {
                e->code = twin->code = 1;
                e->userData = twin;
                twin->userData = e;
            }
        }
        else
            e->code = 0;
        if (e->code == kUnset)
            e->code = 0;
    }
    for (int32_t id = 1; id <= edges->count; ++id)
        if (ScTinEdge* e = Edge(id); e && e->code == kUnset)
            e->code = 0;

    constexpr uint8_t kUnsetByte = 255;
    for (int32_t id = 1; id <= faces.count; ++id)
        if (ScTriangle* t = Triangle(id))
            t->attribute2 = kUnsetByte;
    for (int32_t id = 1; id <= other->faces.count; ++id)
    {
        ScTriangle* t = other->Triangle(id);
        if (!t)
            continue;
        t->attribute2 = kUnsetByte;
        t->userData = nullptr;
        int32_t twins[3] = {0, 0, 0};
        bool matched = true;
        for (int k = 1; k <= 3; ++k)
        {
            const ScTinEdge* e = other->Edge(std::abs(t->EdgeRef(k)));
            if (!e || e->code != 1 || !e->userData)
            {
                matched = false;
                break;
            }
            twins[k - 1] = static_cast<const ScTinEdge*>(e->userData)->id;
        }
        if (matched)
        {
            if (ScTriangle* twin = Triangle(CheckTriangleEdges(twins[0], twins[1], twins[2])))
            {
                t->attribute2 = twin->attribute2 = 1;
                t->userData = twin;
                twin->userData = t;
            }
        }
        else
            t->attribute2 = 0;
        if (t->attribute2 == kUnsetByte)
            t->attribute2 = 0;
    }
    for (int32_t id = 1; id <= faces.count; ++id)
        if (ScTriangle* t = Triangle(id); t && t->attribute2 == kUnsetByte)
            t->attribute2 = 0;
}

} // namespace zyvant::surface
