#include "surface/QuadTree.h"

#include "surface/SurfaceKernels.h"
#include "surface/SurfaceSupport.h"

#include <algorithm>
#include <cmath>

namespace zyvant::surface
{

namespace
{

enum Quadrant
{
    kUpperLeft = 0,
    kLowerLeft = 1,
    kLowerRight = 2,
    kUpperRight = 3,
    kStays = -1
};

int Classify(const QuadTreeBox& b, double cx, double cy)
{
    if (b.maxX <= cx)
    {
        if (b.minY >= cy)
            return kUpperLeft;
        if (b.maxY <= cy)
            return kLowerLeft;
        return kStays;
    }
    if (b.minX >= cx)
    {
        if (b.maxY <= cy)
            return kLowerRight;
        if (b.minY >= cy)
            return kUpperRight;
    }
    return kStays;
}

bool Overlaps(const QuadTreeBox& q, const QuadTreeBox& b)
{
    return !(q.minX > b.maxX || q.maxX < b.minX || q.minY > b.maxY || q.maxY < b.minY);
}

bool Reaches(const QuadTreeBox& q, int quadrant, double cx, double cy)
{
    switch (quadrant)
    {
    case kUpperLeft:
        return q.minX < cx && q.maxY > cy;
    case kLowerLeft:
        return q.minX < cx && q.minY < cy;
    case kLowerRight:
        return q.maxX > cx && q.minY < cy;
    default:
        return q.maxX > cx && q.maxY > cy;
    }
}

// Extent of a set of boxes; false when it is a single point, which no split
// can separate.
template <typename Range> bool Centre(const Range& boxes, double* cx, double* cy)
{
    bool first = true;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (const QuadTreeBox* b : boxes)
    {
        if (first || b->minX < x0)
            x0 = b->minX;
        if (first || b->maxX > x1)
            x1 = b->maxX;
        if (first || b->minY < y0)
            y0 = b->minY;
        if (first || b->maxY > y1)
            y1 = b->maxY;
        first = false;
    }
    *cx = (x0 + x1) * 0.5;
    *cy = (y0 + y1) * 0.5;
    return !(x0 == x1 && y0 == y1);
}

void Widen(QuadTreeBox& box, double by)
{
    box.minX -= by;
    box.maxX += by;
    box.minY -= by;
    box.maxY += by;
}

void FromTwoPoints(QuadTreeBox& box, double x1, double y1, double x2, double y2, void* payload)
{
    box.minX = std::min(x1, x2);
    box.maxX = std::max(x1, x2);
    box.minY = std::min(y1, y2);
    box.maxY = std::max(y1, y2);
    box.payload = payload;
}

std::unique_ptr<QuadTree::Node> BuildNode(std::vector<const QuadTreeBox*>& boxes, int32_t leafSize)
{
    auto node = std::make_unique<QuadTree::Node>();
    if (static_cast<int32_t>(boxes.size()) <= leafSize || !Centre(boxes, &node->centreX, &node->centreY))
    {
        node->items = std::move(boxes);
        return node;
    }
    std::vector<const QuadTreeBox*> parts[4];
    for (const QuadTreeBox* b : boxes)
    {
        const int q = Classify(*b, node->centreX, node->centreY);
        if (q == kStays)
            node->items.push_back(b);
        else
            parts[q].push_back(b);
    }
    for (int q = 0; q < 4; ++q)
        if (!parts[q].empty())
            node->child[q] = BuildNode(parts[q], leafSize);
    return node;
}

void QueryNode(const QuadTree::Node* node, const QuadTreeBox& query, void** results, int32_t* count,
               int32_t capacity, int32_t* dropped)
{
    for (const QuadTreeBox* b : node->items)
    {
        if (!Overlaps(query, *b))
            continue;
        if (*count < capacity)
        {
            results[(*count)++] = b->payload;
        }
        else
        {
            SurfaceLogMessage(L"\nQuadTree: out of result space\n");
            ++*dropped;
        }
    }
    for (int q = 0; q < 4; ++q)
        if (node->child[q] && Reaches(query, q, node->centreX, node->centreY))
            QueryNode(node->child[q].get(), query, results, count, capacity, dropped);
}

} // namespace

// --- Box makers -----------------------------------------------------------------

void ArcCircle(const ScXYZ& start, const ScXYZ& end, double bulge, double* cx, double* cy, double* radius)
{
    ScXYZ centre = start;
    double a0 = 0, a1 = 0, r = 0;
    int turn = 0;
    ArcFromBulge(start, end, bulge, centre, a0, a1, r, turn);
    *cx = centre.x;
    *cy = centre.y;
    *radius = r;
}

void SetFromSegment(QuadTreeBox& box, double x1, double y1, double x2, double y2, void* payload)
{
    FromTwoPoints(box, x1, y1, x2, y2, payload);
    if (box.maxX - box.minX < 1e-6)
    {
        box.maxX += 1e-6;
        box.minX -= 1e-6;
    }
    if (box.maxY - box.minY < 1e-6)
    {
        box.maxY += 1e-6;
        box.minY -= 1e-6;
    }
}

void SetFromArc(QuadTreeBox& box, const ScXYZ& start, const ScXYZ& end, double bulge, void* payload)
{
    double cx = 0, cy = 0, r = 0;
    ArcCircle(start, end, bulge, &cx, &cy, &r);
    box.minX = cx - r;
    box.maxX = cx + r;
    box.minY = cy - r;
    box.maxY = cy + r;
    box.payload = payload;
}

void SetFromTriangle(QuadTreeBox& box, const ScXYZ& a, const ScXYZ& b, const ScXYZ& c, void* payload)
{
    box.minX = std::min({a.x, b.x, c.x});
    box.maxX = std::max({a.x, b.x, c.x});
    box.minY = std::min({a.y, b.y, c.y});
    box.maxY = std::max({a.y, b.y, c.y});
    box.payload = payload;
}

void SetFromPaddedSegment(QuadTreeBox& box, double x1, double y1, double x2, double y2, void* payload)
{
    FromTwoPoints(box, x1, y1, x2, y2, payload);
    Widen(box, 0.0001);
}

void SetFromPaddedArc(QuadTreeBox& box, const ScXYZ& start, const ScXYZ& end, double bulge, void* payload)
{
    SetFromArc(box, start, end, bulge, payload);
    Widen(box, 0.0001);
}

void SetFromPoint(QuadTreeBox& box, double x, double y, void* payload)
{
    box.minX = x - 0.0001;
    box.maxX = x + 0.0001;
    box.minY = y - 0.0001;
    box.maxY = y + 0.0001;
    box.payload = payload;
}

// --- QuadTree -------------------------------------------------------------------------

QuadTree::~QuadTree() = default;

void QuadTree::Build(const QuadTreeBox* boxes, int32_t n, int32_t leafSize)
{
    Clear();
    if (n <= 0 || !boxes)
        return;
    boxes_.assign(boxes, boxes + n);
    std::vector<const QuadTreeBox*> pointers;
    pointers.reserve(boxes_.size());
    for (const QuadTreeBox& b : boxes_)
        pointers.push_back(&b);
    root_ = BuildNode(pointers, std::max(leafSize, int32_t(1)));
}

int32_t QuadTree::Query(const QuadTreeBox& query, void** results, int32_t* resultCount,
                        int32_t resultCapacity) const
{
    *resultCount = 0;
    int32_t dropped = 0;
    if (root_)
        QueryNode(root_.get(), query, results, resultCount, resultCapacity, &dropped);
    return dropped;
}

void QuadTree::Clear()
{
    root_.reset();
    boxes_.clear();
}

// --- GrowingQuadTree --------------------------------------------------------------------

namespace
{

void Link(GrowingQuadTreeNode* node, GrowingQuadTreeBox* box)
{
    box->owner = node;
    box->previous = nullptr;
    box->next = node->head;
    if (node->head)
        node->head->previous = box;
    node->head = box;
    ++node->count;
}

void InsertAt(GrowingQuadTreeNode* node, GrowingQuadTreeBox* box, int32_t capacity);

void Route(GrowingQuadTreeNode* node, GrowingQuadTreeBox* box, int32_t capacity)
{
    const int q = Classify(*box, node->centreX, node->centreY);
    if (q == kStays)
    {
        Link(node, box);
        return;
    }
    if (!node->child[q])
        node->child[q] = std::make_unique<GrowingQuadTreeNode>();
    InsertAt(node->child[q].get(), box, capacity);
}

void InsertAt(GrowingQuadTreeNode* node, GrowingQuadTreeBox* box, int32_t capacity)
{
    for (const auto& child : node->child)
        if (child)
        {
            Route(node, box, capacity);
            return;
        }
    Link(node, box);
    if (node->count <= capacity)
        return;
    std::vector<GrowingQuadTreeBox*> boxes;
    for (GrowingQuadTreeBox* b = node->head; b; b = b->next)
        boxes.push_back(b);
    double cx = 0, cy = 0;
    // Boxes all at one point cannot be separated: the leaf keeps them.
    if (!Centre(boxes, &cx, &cy))
        return;
    node->centreX = cx;
    node->centreY = cy;
    node->head = nullptr;
    node->count = 0;
    for (GrowingQuadTreeBox* b : boxes)
    {
        b->owner = nullptr;
        b->previous = b->next = nullptr;
        Route(node, b, capacity);
    }
}

void QueryGrowing(const GrowingQuadTreeNode* node, const QuadTreeBox& query, GrowingQuadTreeBox** results,
                  int32_t* count, int32_t capacity, int32_t* dropped)
{
    for (GrowingQuadTreeBox* b = node->head; b; b = b->next)
    {
        if (!Overlaps(query, *b))
            continue;
        if (*count < capacity)
        {
            results[(*count)++] = b;
        }
        else
        {
            SurfaceLogMessage(L"\nQuadTree: out of result space\n");
            ++*dropped;
        }
    }
    for (int q = 0; q < 4; ++q)
        if (node->child[q] && Reaches(query, q, node->centreX, node->centreY))
            QueryGrowing(node->child[q].get(), query, results, count, capacity, dropped);
}

} // namespace

void GrowingQuadTree::Insert(GrowingQuadTreeBox* box)
{
    if (!root_)
        root_ = std::make_unique<GrowingQuadTreeNode>();
    InsertAt(root_.get(), box, leafCapacity);
}

int32_t GrowingQuadTree::Query(const QuadTreeBox& query, GrowingQuadTreeBox** results, int32_t* resultCount,
                               int32_t resultCapacity) const
{
    *resultCount = 0;
    int32_t dropped = 0;
    if (root_)
        QueryGrowing(root_.get(), query, results, resultCount, resultCapacity, &dropped);
    return dropped;
}

void GrowingQuadTree::Clear()
{
    root_.reset();
    leafCapacity = 100;
}

// --- GrowingQuadTreeIndex ----------------------------------------------------------------

void GrowingQuadTreeIndex::Create(int32_t size, intptr_t value)
{
    Destroy();
    capacity = std::max(size, int32_t(1));
    callerValue = value;
    pool_.reset(new GrowingQuadTreeBox[static_cast<size_t>(capacity)]);
    results_.assign(static_cast<size_t>(capacity), nullptr);
}

GrowingQuadTreeBox* GrowingQuadTreeIndex::Add(const QuadTreeBox& box)
{
    if (!pool_ || inUse >= capacity)
        return nullptr;
    GrowingQuadTreeBox* slot = &pool_[static_cast<size_t>(inUse++)];
    static_cast<QuadTreeBox&>(*slot) = box;
    tree_.Insert(slot);
    return slot;
}

int32_t GrowingQuadTreeIndex::Query(const QuadTreeBox& query, int32_t* resultCount)
{
    int32_t dropped = tree_.Query(query, results_.data(), resultCount, static_cast<int32_t>(results_.size()));
    if (dropped > 0)
    {
        // Room for every overlapping box, then ask again.
        results_.resize(results_.size() + static_cast<size_t>(dropped));
        dropped = tree_.Query(query, results_.data(), resultCount, static_cast<int32_t>(results_.size()));
    }
    return dropped;
}

GrowingQuadTreeBox* GrowingQuadTreeIndex::ResultAt(int32_t i) const
{
    return i >= 0 && static_cast<size_t>(i) < results_.size() ? results_[static_cast<size_t>(i)] : nullptr;
}

void GrowingQuadTreeIndex::Destroy()
{
    tree_.Clear();
    pool_.reset();
    results_.clear();
    capacity = 0;
    callerValue = 0;
    inUse = 0;
}

} // namespace zyvant::surface
