#include "core/entry/PointShapes.h"

#include "core/util/TextHelpers.h"

#include <basekit/StringList.h>
#include <cstdlib>
#include <new>
#include <string>

namespace
{
std::string Narrow(const String& text)
{
    char buffer[256];
    StringtoChar(text, buffer, sizeof buffer);
    return buffer;
}
} // namespace

PointRecordW::PointRecordW()
{
    Clear();
}

void PointRecordW::Clear()
{
    name = String();
    description = String();
    for (int i = 0; i < 4; ++i)
    {
        values[i] = 0.0;
        unset[i] = true;
    }
    user = nullptr;
}

double PointRecordW::GetEast(int* u) const
{
    if (u != nullptr)
        *u = unset[0] ? 1 : 0;
    return values[0];
}

double PointRecordW::GetNorth(int* u) const
{
    if (u != nullptr)
        *u = unset[1] ? 1 : 0;
    return values[1];
}

double PointRecordW::GetElevation(int* u) const
{
    if (u != nullptr)
        *u = unset[2] ? 1 : 0;
    return values[2];
}

double PointRecordW::GetSecondElevation(int* u) const
{
    if (u != nullptr)
        *u = unset[3] ? 1 : 0;
    return values[3];
}

DrawListNode::~DrawListNode()
{
    FreeHeapString(&name);
    FreeHeapString(&description);
}

void SetNameFromNode(PointId& point, const DrawListNode* node)
{
    if (node != nullptr)
        point.SetNameChars(node->name != nullptr ? node->name : "");
}

void SetNameFromRecordW(PointId& point, const PointRecordW* record)
{
    if (record == nullptr)
    {
        point.ClearName();
        return;
    }
    point.SetNameFromString(record->name);
}

bool NameEqualsRecordW(const PointId& point, const PointRecordW& record)
{
    return String(point.GetNameChars()).CompareNoCase(record.name) == 0;
}

void CopyFromNode(PointIdDesc& point, const DrawListNode* node, bool withName)
{
    if (node == nullptr)
        return;
    if (withName)
        point.SetNameChars(node->name != nullptr ? node->name : "");
    point.SetDescChars(node->description != nullptr ? node->description : "");
}

void CopyFromRecordW(PointIdDesc& point, const PointRecordW* record, bool withName)
{
    if (record == nullptr)
        return;
    if (withName)
        SetNameFromRecordW(point, record);
    point.SetDescFromString(record->description);
}

void SetCoordinatesFromRecordW(CrdPoint& point, const PointRecordW* record, bool useSecondElevation)
{
    if (record == nullptr)
        return;
    const int z = useSecondElevation ? 3 : 2;
    const int axis[3] = {0, 1, z};
    for (int i = 0; i < 3; ++i)
    {
        if (record->unset[axis[i]])
            point.SetAxisValue(kUnsetEntryValue, i, true);
        else
            point.SetAxisValue(record->values[axis[i]], i, false);
    }
}

void CopyCrdPointFromNode(CrdPoint& point, const DrawListNode* node, bool withName)
{
    if (node == nullptr)
        return;
    CopyFromNode(point, node, withName);
    point.SetCoordinates(node->east, node->north, node->elevation);
}

void SetNodeNameChars(DrawListNode* node, const char* text)
{
    if (node != nullptr)
        SetHeapStringLimited(&node->name, text);
}

void SetNodeDescChars(DrawListNode* node, const char* text)
{
    if (node != nullptr)
        SetHeapStringLimited(&node->description, text);
}

void SetNodeNameFromString(DrawListNode* node, const String& text)
{
    if (node != nullptr)
        SetNodeNameChars(node, Narrow(text).c_str());
}

void SetNodeDescFromString(DrawListNode* node, const String& text)
{
    if (node != nullptr)
        SetNodeDescChars(node, Narrow(text).c_str());
}

void SetNodeNameFromHolder(DrawListNode* node, char* const* holder)
{
    if (node != nullptr)
        SetNodeNameChars(node, TextOrEmpty(holder));
}

void SetNodeNameFromPoint(DrawListNode* node, const PointId& point)
{
    SetNodeNameChars(node, point.GetNameChars());
}

void SetNodeFromPointIdDesc(DrawListNode* node, const PointIdDesc& point)
{
    SetNodeNameChars(node, point.GetNameChars());
    SetNodeDescChars(node, point.GetDescChars());
}

void SetNodeFromCrdPoint(DrawListNode* node, const CrdPoint& point)
{
    if (node == nullptr)
        return;
    SetNodeFromPointIdDesc(node, point);
    node->east = point.GetEast();
    node->north = point.GetNorth();
    node->elevation = point.GetElevation();
}

void SetNodeNameFromRecordW(DrawListNode* node, const PointRecordW& record)
{
    SetNodeNameFromString(node, record.name);
}

void SetNodeFromRecordW(DrawListNode* node, const PointRecordW& record, bool withName)
{
    if (withName)
        SetNodeNameFromRecordW(node, record);
    SetNodeDescFromString(node, record.description);
}

void CopyNodeNameToHolder(const DrawListNode* node, char** holder)
{
    if (node != nullptr && holder != nullptr)
        SetHeapStringLimited(holder, node->name != nullptr ? node->name : "");
}

bool NodeNameEqualsText(const DrawListNode* node, const char* text)
{
    const char* name = node != nullptr && node->name != nullptr ? node->name : "";
    return StrCmpNoCase(name, text != nullptr ? text : "") == 0;
}

bool NodeNameEqualsPointName(const DrawListNode* node, const PointId* point)
{
    if (node == nullptr)
        return point == nullptr;
    if (point == nullptr)
        return false;
    return StrCmpNoCase(node->name != nullptr ? node->name : "", point->GetNameChars()) == 0;
}

bool NodeNamesEqual(const DrawListNode* a, const DrawListNode* b)
{
    if (a == nullptr)
        return b == nullptr;
    if (b == nullptr)
        return false;
    return StrCmpNoCase(a->name != nullptr ? a->name : "", b->name != nullptr ? b->name : "") == 0;
}

PoolNode* NewPoolNode()
{
    void* memory = std::calloc(1, 64);
    return memory != nullptr ? new (memory) PoolNode() : nullptr;
}

void AppendToChain(PoolNode*& head, PoolNode*& tail, PoolNode* node)
{
    if (node == nullptr)
        return;
    if (head == nullptr)
        head = node;
    else if (tail != nullptr)
        tail->next = node;
    tail = node;
}

void FreePoolChain(PoolNode*& head)
{
    while (head != nullptr)
    {
        PoolNode* next = head->next;
        std::free(head);
        head = next;
    }
}

void FreePointNodeList(PointNode*& head)
{
    while (head != nullptr)
    {
        PointNode* next = head->next;
        delete head->point;
        delete head;
        head = next;
    }
}

bool IsLessByFirstValue(const double* a, const double* b)
{
    return a != nullptr && b != nullptr && a[0] < b[0];
}
