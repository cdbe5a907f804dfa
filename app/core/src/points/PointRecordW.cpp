#include <core/points/PointRecordW.h>

namespace
{
double Report(double value, uint8_t flag, bool* unset)
{
    if (unset)
        *unset = flag != 0;
    return value;
}
} // namespace

void PointRecordW::Clear()
{
    name.Clear();
    description.Clear();
    east = north = elevation = extra = 0.0;
    eastUnset = northUnset = elevationUnset = extraUnset = 1;
    user = nullptr;
}

double PointRecordW::GetEast(bool* unset) const
{
    return Report(east, eastUnset, unset);
}

double PointRecordW::GetNorth(bool* unset) const
{
    return Report(north, northUnset, unset);
}

double PointRecordW::GetElevation(bool* unset) const
{
    return Report(elevation, elevationUnset, unset);
}

double PointRecordW::GetExtra(bool* unset) const
{
    return Report(extra, extraUnset, unset);
}

void PointRecordW::SetValue(double value, int32_t kind, bool withExtra)
{
    if (kind == 0)
    {
        east = value;
        eastUnset = 0;
    }
    else if (kind == 1)
    {
        north = value;
        northUnset = 0;
    }
    else if (kind == 2 && withExtra)
    {
        extra = value;
        extraUnset = 0;
    }
    else if (kind == 2)
    {
        elevation = value;
        elevationUnset = 0;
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
    int unset = 0;
    east = point->GetEast(&unset);
    eastUnset = unset ? 1 : 0;
    north = point->GetNorth(&unset);
    northUnset = unset ? 1 : 0;
    elevation = point->GetElevation(&unset);
    elevationUnset = unset ? 1 : 0;
}

void PointRecordW::SetFromNode(const DrawListNode* node)
{
    if (!node)
        return;
    east = node->east;
    north = node->north;
    elevation = node->elevation;
    eastUnset = northUnset = elevationUnset = 0;
}

void PointRecordW::SetTextFromNode(const DrawListNode* node, bool withName)
{
    if (!node)
        return;
    if (withName)
        name = node->name ? node->name : "";
    description = node->description ? node->description : "";
}
