#pragma once

// The other shapes in which points travel, and their conversions to and from the point records:
// PointRecordW (wide name and description with four flagged values, the shape of the coordinate
// file's entry fields), DrawListNode (a point node of the map's draw list: heap 8-bit texts and
// three values without flags, preset to the unset entry value) and the map view's remembered
// draw-list point.

#include "core/entry/PointRecords.h"

#include <basekit/String.h>

struct PointRecordW
{
    PointRecordW();
    void Clear();
    double GetEast(int* unset = nullptr) const;
    double GetNorth(int* unset = nullptr) const;
    double GetElevation(int* unset = nullptr) const;
    double GetSecondElevation(int* unset = nullptr) const;
    String GetName() const { return name; }
    String GetDesc() const { return description; }
    // The fourth value, which some callers attach (the same slot as the second elevation).
    double GetExtra(int* unset = nullptr) const { return GetSecondElevation(unset); }
    bool IsDescEmpty() const { return description.IsEmpty(); }
    // kind 0 easting, 1 northing, 2 elevation, or the extra value when extra is set; marks it set.
    void SetValue(double value, int kind, bool extra);
    void SetName(const PointId* point);
    void SetNameAndDesc(const PointIdDesc* point, bool withName);
    void SetFromCrdPoint(const CrdPoint* point);
    void SetFromNode(const struct DrawListNode* node);
    void SetTextFromNode(const struct DrawListNode* node, bool withName);

    String name;
    String description;
    double values[4] = {};
    bool unset[4] = {true, true, true, true};
    void* user = nullptr;
};

struct DrawListNode
{
    DrawListNode() = default;
    ~DrawListNode();
    DrawListNode(const DrawListNode&) = delete;
    DrawListNode& operator=(const DrawListNode&) = delete;

    char* name = nullptr;
    char* description = nullptr;
    double east = kUnsetEntryValue;
    double north = kUnsetEntryValue;
    double elevation = kUnsetEntryValue;
    // Set on nodes that the coordinate file made when it loaded its points.
    uint8_t fromFile = 0;
    // The next node of the job's point list.
    DrawListNode* next = nullptr;
};

class MapNodeSelection
{
public:
    MapNodeSelection() = default;
    virtual ~MapNodeSelection() = default;
    bool IsSet() const { return node != nullptr; }

    double x = kMissingCrdValue;
    double y = kMissingCrdValue;
    int32_t hit = 0;
    DrawListNode* node = nullptr;
    int32_t index = -1;
};

// Point records from and into the other shapes (no record or node given: nothing happens).
void SetNameFromNode(PointId& point, const DrawListNode* node);
void SetNameFromRecordW(PointId& point, const PointRecordW* record);
bool NameEqualsRecordW(const PointId& point, const PointRecordW& record);
void CopyFromNode(PointIdDesc& point, const DrawListNode* node, bool withName);
void CopyFromRecordW(PointIdDesc& point, const PointRecordW* record, bool withName);
void SetCoordinatesFromRecordW(CrdPoint& point, const PointRecordW* record, bool useSecondElevation);
void CopyCrdPointFromNode(CrdPoint& point, const DrawListNode* node, bool withName);

void SetNodeNameChars(DrawListNode* node, const char* text);
void SetNodeDescChars(DrawListNode* node, const char* text);
void SetNodeNameFromString(DrawListNode* node, const String& text);
void SetNodeDescFromString(DrawListNode* node, const String& text);
void SetNodeNameFromHolder(DrawListNode* node, char* const* holder);
void SetNodeNameFromPoint(DrawListNode* node, const PointId& point);
void SetNodeFromPointIdDesc(DrawListNode* node, const PointIdDesc& point);
void SetNodeFromCrdPoint(DrawListNode* node, const CrdPoint& point);
void SetNodeNameFromRecordW(DrawListNode* node, const PointRecordW& record);
void SetNodeFromRecordW(DrawListNode* node, const PointRecordW& record, bool withName);
void CopyNodeNameToHolder(const DrawListNode* node, char** holder);
bool NodeNameEqualsText(const DrawListNode* node, const char* text);
bool NodeNameEqualsPointName(const DrawListNode* node, const PointId* point);
bool NodeNamesEqual(const DrawListNode* a, const DrawListNode* b);

// Small list helpers: 64-byte chain nodes, element deletion and ordering by the first value.
struct PoolNode
{
    PoolNode* next = nullptr;
    void* item = nullptr;
};
PoolNode* NewPoolNode();
void AppendToChain(PoolNode*& head, PoolNode*& tail, PoolNode* node);
void FreePoolChain(PoolNode*& head);
struct PointNode
{
    PointNode* next = nullptr;
    CrdPoint* point = nullptr;
};
void FreePointNodeList(PointNode*& head);
template <typename T> void DeleteElement(void*, T* element)
{
    delete element;
}
// True when the first double of a is below that of b.
bool IsLessByFirstValue(const double* a, const double* b);
