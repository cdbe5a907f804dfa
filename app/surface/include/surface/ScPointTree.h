#pragma once
// The point table of a surface: a 1-based id table of points with a spatial
// index that finds the point lying within a tolerance of a position, so that
// every position is held once. The index hashes plan cells of a fixed size;
// a search looks at the cells the tolerance reaches. In plan mode two points
// at one plan position are the same point whatever their elevations.

#include "surface/ScElement.h"
#include "surface/ScObjectArray.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace zyvant::surface
{

class ScPointTree : public ScObjectArray
{
public:
    // cellSize: edge of the index cells; searches within a tolerance up to a
    // few cells wide stay local.
    ScPointTree(int16_t dims, int16_t bucketSize, double cellSize);
    ~ScPointTree() override;

    size_t ObjectSize() const override { return sizeof(ScPointTree); }
    size_t MemoryUsed() const override;

    ScPoint* GetPoint(int32_t id) const { return static_cast<ScPoint*>(Get(id)); }
    // Stores a point unless one lies within tol of it; answers the id of the
    // stored point or of the one found (0 for null or a full table).
    int32_t AddPoint(ScPoint* point, double tol);
    int32_t AddPointDefault(ScPoint* point) { return AddPoint(point, 1e-6); }
    // Stores a point without searching for one near it: for a caller that
    // has just found none within its tolerance (0 for null or a full table).
    int32_t AddUnmatched(ScPoint* point);
    // Sizes the index for about this many points, so that a known number of
    // points is indexed without the index growing on the way.
    void ReserveIndex(size_t points);
    // Id of the stored point within tol of the position, 0 when none.
    int32_t FindPointAt(double x, double y, double z, double tol) const;
    // Takes a point out of the index only (it stays in the table).
    void RemoveFromIndex(ScPoint* point);
    // Indexes a stored point again; when another indexed point lies within
    // tol the point stays out of the index and that point's id is answered.
    int32_t IndexPoint(ScPoint* point, double tol);
    // Indexes every stored point afresh (after points were moved in place);
    // a point that duplicates an earlier one stays in the table only.
    void RebuildIndex(double tol);
    // Removes a point from the index and the table; keepAlive keeps the object.
    void RemoveAt(int32_t id, int keepAlive);
    // Empties the index and the table's ids without releasing the points.
    void Clear();

    int16_t planMode = 0;
    int16_t dims = 3;
    int16_t bucketSize = 40;
    int32_t silent = 0;
    int32_t fixedBucket = 0;

private:
    struct CellKey
    {
        int64_t i;
        int64_t j;
        bool operator==(const CellKey&) const = default;
    };
    struct CellHash
    {
        size_t operator()(const CellKey& k) const
        {
            return std::hash<int64_t>()(k.i * 73856093LL ^ k.j * 19349663LL);
        }
    };
    CellKey KeyOf(double x, double y) const;
    // Puts a point in the table and the index; the lock is held.
    int32_t Store(ScPoint* point);
    ScPoint* FindNear(double x, double y, double z, double tol, const ScPoint* except) const;
    bool Within(const ScPoint& p, double x, double y, double z, double tol) const;

    double cellSize = 1e-3;
    std::unordered_map<CellKey, std::vector<ScPoint*>, CellHash> cells;
    mutable std::mutex lock;
};

} // namespace zyvant::surface
