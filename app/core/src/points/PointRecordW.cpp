// The conversions of the wide-text point record from the coordinate file's point records and
// from point list nodes.

#include <core/entry/PointShapes.h>

void PointRecordW::SetValue(double value, int32_t kind, bool withExtra)
{
    if (kind == 0)
    {
        values[0] = value;
        unset[0] = false;
    }
    else if (kind == 1)
    {
        values[1] = value;
        unset[1] = false;
    }
    else if (kind == 2 && withExtra)
    {
        values[3] = value;
        unset[3] = false;
    }
    else if (kind == 2)
    {
        values[2] = value;
        unset[2] = false;
    }
}

void PointRecordW::SetName(const PointId* point)
{
    if (point && point->GetNameChars())
        name = point->GetNameChars();
    else
        name.Clear();
}

void PointRecordW::SetNameAndDesc(const PointIdDesc* point, bool withName)
{
    if (withName)
        SetName(point);
    if (point && point->GetDescChars())
        description = point->GetDescChars();
    else
        description.Clear();
}

void PointRecordW::SetFromCrdPoint(const CrdPoint* point)
{
    if (!point)
        return;
    int flag = 0;
    values[0] = point->GetEast(&flag);
    unset[0] = flag != 0;
    values[1] = point->GetNorth(&flag);
    unset[1] = flag != 0;
    values[2] = point->GetElevation(&flag);
    unset[2] = flag != 0;
}

void PointRecordW::SetFromNode(const DrawListNode* node)
{
    if (!node)
        return;
    values[0] = node->east;
    values[1] = node->north;
    values[2] = node->elevation;
    unset[0] = unset[1] = unset[2] = false;
}

void PointRecordW::SetTextFromNode(const DrawListNode* node, bool withName)
{
    if (!node)
        return;
    if (withName)
        name = node->name ? node->name : "";
    description = node->description ? node->description : "";
}
