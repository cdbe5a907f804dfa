#pragma once

// A point with wide texts, as screens, the map, COGO and the exchange formats pass it around:
// name, description, easting, northing, elevation and one extra value, each value with its own
// unset flag. Converts from the coordinate file's narrow point records and from point list nodes.

#include <basekit/String.h>
#include <core/entry/PointRecords.h>
#include <core/points/DrawListNode.h>
#include <cstdint>

class PointRecordW
{
public:
    PointRecordW() { Clear(); }
    virtual ~PointRecordW() = default;

    void Clear();
    bool IsDescEmpty() const { return description.IsEmpty(); }
    double GetEast(bool* unset = nullptr) const;
    double GetNorth(bool* unset = nullptr) const;
    double GetElevation(bool* unset = nullptr) const;
    double GetExtra(bool* unset = nullptr) const;
    // kind 0 easting, 1 northing, 2 elevation (the extra value when extra is set).
    void SetValue(double value, int32_t kind, bool extra);
    void SetName(const PointId* point);
    void SetNameAndDesc(const PointIdDesc* point, bool withName);
    void SetFromCrdPoint(const CrdPoint* point);
    void SetFromNode(const DrawListNode* node);
    void SetTextFromNode(const DrawListNode* node, bool withName);

    String name;
    String description;
    double east = 0.0;
    uint8_t eastUnset = 1;
    double north = 0.0;
    uint8_t northUnset = 1;
    double elevation = 0.0;
    uint8_t elevationUnset = 1;
    double extra = 0.0;
    uint8_t extraUnset = 1;
    void* user = nullptr;
};
