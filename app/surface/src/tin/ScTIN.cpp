#include "surface/ScTIN.h"

#include "surface/JournalScope.h"
#include "surface/SurfaceSupport.h"
#include "surface/TinJournal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zyvant::surface
{

ScTIN::ScTIN(bool true3D)
{
    is3D = true3D ? 1 : 0;
    cache.growthLimit = 3;
    Reset();
}

ScTIN::~ScTIN()
{
    // Triangles refer to edges by id only, so the order of the teardown does
    // not matter for them; the mesh releases the faces.
    if (workPoint)
        workPoint->Release();
    workPoint = nullptr;
    DropOutline();
    faces.DestroyAll();
    if (edges)
        edges->DestroyAll();
    edges.reset();
    if (points)
        points->DestroyAll();
    points.reset();
    guideTin.reset();
    journal.reset();
}

void ScTIN::Reset()
{
    workPoint = CreatePoint(0.0, 0.0, 0.0);
    if (workPoint)
        workPoint->AddRef();
    meanSpacing = 0.0;
    shift[0] = shift[1] = shift[2] = 0.0;
    // Cells a little wider than the tolerance keep a duplicate search to the
    // 3 x 3 cells around a position.
    points = std::make_unique<ScPointTree>(3, 40, std::max(tolerance * 4.0, 1e-3));
    points->freeSlots = new ScFreeSlotQueue(16);
    points->planMode = is3D ? 0 : 1;
    edges = std::make_unique<ScObjectArray>(10);
    edges->freeSlots = new ScFreeSlotQueue(16);
    if (!faces.freeSlots)
        faces.freeSlots = new ScFreeSlotQueue(16);
    cache.Clear();
    swapQueue.Clear();
    locateCalls = 0;
    locateCallsWithoutOutline = 0;
    needsRepair = 0;
}

size_t ScTIN::ExtraSize() const
{
    const size_t bytes = ScMesh::ExtraSize() + cache.MemoryUsed();
    SurfaceLogMessage(L"Internal Message: Main size %d, points %d, edges %d, shapes %d, cache %d\n",
                      static_cast<int>(sizeof(ScTIN)), PointCount(), EdgeCount(), TriangleCount(),
                      static_cast<int>(cache.MemoryUsed()));
    return bytes;
}

void ScTIN::SetTrue3D(bool value)
{
    is3D = value ? 1 : 0;
    if (points)
        points->planMode = is3D ? 0 : 1;
}

// --- points ------------------------------------------------------------------

int32_t ScTIN::AddPoint(const ScXYZ& position, double toleranceFactor)
{
    JournalScope scope(this, 0, 0);
    if (scope.NamesAll())
        scope.SetName("create_point");
    const double tol = tolerance * toleranceFactor;
    if (const int32_t found = points->FindPointAt(position.x, position.y, position.z, tol))
    {
        // A point stored without an elevation takes the first real one given.
        ScPoint* p = Point(found);
        if (position.z != 0.0 && std::fabs(p->z) < 0.01 * tolerance)
            p->z = position.z;
        return found;
    }
    ScPoint* point = CreatePoint(position.x, position.y, position.z);
    if (!point)
        return 0;
    // The search above found no point within tol: store without a second one.
    const int32_t id = points->AddUnmatched(point);
    if (id == 0 || Point(id) != point)
    {
        ReleasePoint(point);
        return id;
    }
    NotifyPointAdded(id, point);
    return id;
}

int32_t ScTIN::InsertPointObject(ScPoint* point)
{
    if (!point)
        return 0;
    const int32_t id = points->AddPoint(point, tolerance);
    if (id > 0 && Point(id) == point)
        NotifyPointAdded(id, point);
    return id;
}

int32_t ScTIN::FindPointAt(const ScXYZ& position) const
{
    return points->FindPointAt(position.x, position.y, position.z, tolerance);
}

void ScTIN::MovePointObject(ScPoint* point, const ScXYZ& position)
{
    if (!point)
        return;
    points->RemoveFromIndex(point);
    point->x = position.x;
    point->y = position.y;
    point->z = position.z;
    points->IndexPoint(point, tolerance);
    NotifyPointMoved(point->id);
}

void ScTIN::MovePoint(int32_t id, const ScXYZ& position)
{
    MovePointObject(Point(id), position);
}

void ScTIN::SetMissingElevation(ScPoint* point, double z)
{
    if (!point)
        return;
    if (std::fabs(point->z - kNoElevation) > 1e-6 && std::fabs(point->z - kNoValue) > 1e-6)
        return;
    points->RemoveFromIndex(point);
    point->z = z;
    points->IndexPoint(point, tolerance);
    NotifyPointMoved(point->id);
}

void ScTIN::SetMissingElevationAt(int32_t id, double z)
{
    SetMissingElevation(Point(id), z);
}

void ScTIN::RemovePoint(int32_t id)
{
    ScPoint* point = Point(id);
    if (!point)
        return;
    JournalScope scope(this, 0, 0);
    scope.SetName("remove_point");
    NotifyPointRemoving(id, point);
    for (int32_t p = point->connections.count; p >= 1; --p)
        if (const ScValue e = point->connections.Get(p))
            RemoveEdge(static_cast<int32_t>(e));
    if (guideTin)
        if (ScPoint* guide = guideTin->Point(guideTin->FindPointAt({point->x, point->y, point->z})))
            if (guide->userData == point)
                guide->userData = nullptr;
    points->RemoveAt(id, 0);
}

bool ScTIN::HasJournalRecords() const
{
    return journal && journal->root;
}

// --- surface -----------------------------------------------------------------

double ScTIN::MeanSpacing()
{
    if (meanSpacing == 0.0 && PointCount() > 0)
    {
        ScXYZ lo, hi;
        if (Extent(lo, hi))
            meanSpacing = std::sqrt((hi.x - lo.x) * (hi.y - lo.y) / (2.0 * points->count));
    }
    return meanSpacing;
}

bool ScTIN::Extent(ScXYZ& min, ScXYZ& max) const
{
    double lo[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::max()};
    double hi[3] = {-lo[0], -lo[0], -lo[0]};
    bool any = false;
    for (int32_t id = 1; id <= points->count; ++id)
        if (const ScPoint* p = Point(id))
        {
            ExpandExtent(*p, lo, hi);
            any = true;
        }
    if (!any)
        return false;
    min = {lo[0], lo[1], lo[2]};
    max = {hi[0], hi[1], hi[2]};
    return true;
}

std::unique_ptr<ScTIN> ScTIN::CloneEdgeNetwork() const
{
    auto copy = std::make_unique<ScTIN>(false);
    copy->tolerance = tolerance;
    copy->fillHoles = fillHoles;
    copy->hasFakePoints = hasFakePoints;
    for (int32_t id = 1; id <= edges->count; ++id)
    {
        const ScTinEdge* e = Edge(id);
        if (!e)
            continue;
        const ScPoint* a = Point(e->point1);
        const ScPoint* b = Point(e->point2);
        if (!a || !b)
            continue;
        const int32_t na = copy->AddPoint({a->x, a->y, a->z});
        const int32_t nb = copy->AddPoint({b->x, b->y, b->z});
        if (na <= 0 || nb <= 0)
            continue;
        copy->Point(na)->CopyFlags(a);
        copy->Point(nb)->CopyFlags(b);
        const int32_t ne = copy->AddEdge(na, nb);
        if (ScTinEdge* c = copy->Edge(ne))
        {
            c->code = e->code;
            if (e->IsHard())
                copy->SetEdgeHard(c);
        }
    }
    return copy;
}

} // namespace zyvant::surface
