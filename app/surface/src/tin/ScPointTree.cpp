#include "surface/ScPointTree.h"

#include <algorithm>
#include <cmath>

namespace zyvant::surface
{

ScPointTree::ScPointTree(int16_t dims, int16_t bucketSize, double cellSize)
    : ScObjectArray(bucketSize), dims(dims), bucketSize(bucketSize),
      cellSize(cellSize > 0.0 && std::isfinite(cellSize) ? cellSize : 1e-3)
{
}

ScPointTree::~ScPointTree()
{
    std::lock_guard<std::mutex> guard(lock);
    cells.clear();
}

size_t ScPointTree::MemoryUsed() const
{
    size_t bytes = ScObjectArray::MemoryUsed();
    for (const auto& [key, list] : cells)
        bytes += sizeof(key) + sizeof(list) + list.capacity() * sizeof(ScPoint*);
    return bytes;
}

ScPointTree::CellKey ScPointTree::KeyOf(double x, double y) const
{
    // Coordinates beyond the reach of 64-bit cell numbers (and NaN) share the
    // edge cells; the distance test still decides.
    auto cellOf = [this](double v)
    {
        const double c = std::floor(v / cellSize);
        if (!(c > -4.0e18))
            return static_cast<int64_t>(-4000000000000000000LL);
        if (c > 4.0e18)
            return static_cast<int64_t>(4000000000000000000LL);
        return static_cast<int64_t>(c);
    };
    return CellKey{cellOf(x), cellOf(y)};
}

bool ScPointTree::Within(const ScPoint& p, double x, double y, double z, double tol) const
{
    const double dx = p.x - x;
    const double dy = p.y - y;
    double d2 = dx * dx + dy * dy;
    if (!planMode && dims >= 3)
        d2 += (p.z - z) * (p.z - z);
    return d2 <= tol * tol;
}

ScPoint* ScPointTree::FindNear(double x, double y, double z, double tol, const ScPoint* except) const
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return nullptr;
    tol = std::max(tol, 0.0);
    const CellKey lo = KeyOf(x - tol, y - tol);
    const CellKey hi = KeyOf(x + tol, y + tol);
    // A tolerance that spans many cells would make the cell walk longer than
    // a look at every point.
    if ((hi.i - lo.i + 1) * (hi.j - lo.j + 1) > 64)
    {
        for (const auto& [key, list] : cells)
            for (ScPoint* p : list)
                if (p != except && Within(*p, x, y, z, tol))
                    return p;
        return nullptr;
    }
    for (int64_t i = lo.i; i <= hi.i; ++i)
        for (int64_t j = lo.j; j <= hi.j; ++j)
        {
            const auto it = cells.find(CellKey{i, j});
            if (it == cells.end())
                continue;
            for (ScPoint* p : it->second)
                if (p != except && Within(*p, x, y, z, tol))
                    return p;
        }
    return nullptr;
}

int32_t ScPointTree::AddPoint(ScPoint* point, double tol)
{
    if (!point)
        return 0;
    std::lock_guard<std::mutex> guard(lock);
    if (ScPoint* found = FindNear(point->x, point->y, point->z, tol, nullptr))
        return found->id;
    return Store(point);
}

int32_t ScPointTree::AddUnmatched(ScPoint* point)
{
    if (!point)
        return 0;
    std::lock_guard<std::mutex> guard(lock);
    return Store(point);
}

int32_t ScPointTree::Store(ScPoint* point)
{
    const int32_t id = AddToFreeSlot(point);
    if (id == 0)
        return 0;
    point->id = id;
    if (std::isfinite(point->x) && std::isfinite(point->y))
        cells[KeyOf(point->x, point->y)].push_back(point);
    return id;
}

void ScPointTree::ReserveIndex(size_t points)
{
    std::lock_guard<std::mutex> guard(lock);
    if (points > cells.size())
        cells.reserve(points);
}

int32_t ScPointTree::FindPointAt(double x, double y, double z, double tol) const
{
    std::lock_guard<std::mutex> guard(lock);
    const ScPoint* found = FindNear(x, y, z, tol, nullptr);
    return found ? found->id : 0;
}

void ScPointTree::RemoveFromIndex(ScPoint* point)
{
    if (!point)
        return;
    std::lock_guard<std::mutex> guard(lock);
    const auto it = cells.find(KeyOf(point->x, point->y));
    if (it == cells.end())
        return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), point), list.end());
    if (list.empty())
        cells.erase(it);
}

int32_t ScPointTree::IndexPoint(ScPoint* point, double tol)
{
    if (!point)
        return 0;
    std::lock_guard<std::mutex> guard(lock);
    if (ScPoint* found = FindNear(point->x, point->y, point->z, tol, point))
        return found->id;
    if (std::isfinite(point->x) && std::isfinite(point->y))
        cells[KeyOf(point->x, point->y)].push_back(point);
    return 0;
}

void ScPointTree::RebuildIndex(double tol)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        cells.clear();
    }
    for (int32_t id = 1; id <= count; ++id)
        IndexPoint(GetPoint(id), tol);
}

void ScPointTree::RemoveAt(int32_t id, int keepAlive)
{
    ScPoint* point = GetPoint(id);
    if (!point)
        return;
    RemoveFromIndex(point);
    Remove(id, keepAlive);
}

void ScPointTree::Clear()
{
    std::lock_guard<std::mutex> guard(lock);
    cells.clear();
    for (int32_t p = 1; p <= count; ++p)
        if (ScObject* o = Get(p))
        {
            // Forget the slot without releasing the point.
            o->AddRef();
            Remove(p, 1);
            o->Unref();
        }
    count = 0;
    holes = 0;
    if (freeSlots)
        freeSlots->Clear();
}

} // namespace zyvant::surface
