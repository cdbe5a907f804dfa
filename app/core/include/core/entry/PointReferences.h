#pragma once

// Point references in typed values: "12,15" in an azimuth field is the azimuth from point 12 to
// point 15, in a distance field their distance, in a slope field the slope between them; "12,15,20"
// in a horizontal-angle field is the clockwise angle at 15 from 12 to 20. Each reference is looked
// up in the job's coordinate file (then its control-point file) and replaced by the computed
// number, angles marked "<" as already in radians. A comma always starts a reference: "1,5" names
// points 1 and 5, never a decimal comma.

#include "core/entry/PointRecords.h"

#include <basekit/String.h>
#include <string>

// What value entry needs of a coordinate file: the point of the record's name, 1 when found.
class PointLookup
{
public:
    virtual ~PointLookup() = default;
    virtual int GetPoint(CrdPoint& point) = 0;
};

// Kinds: 0 horizontal angle (azimuth or three-point angle), 1 vertical angle, 2 distance by
// distanceMode (0 horizontal, 1 elevation, 2 slope distance), 3 slope. Suffix mode 0 none, 1 strip a
// unit suffix from the right name, 2 also makes the degree sign an operator (station fields).
// 0 done; 1 left name empty; 2 left point not found; 3 right name empty; 4 right point not found;
// 5 third name empty; 6 third point not found; 7 a slope between points on one vertical line.
// Without a primary file every name counts as not found.
int SubstitutePointReferences(String& text, int& selectionStart, int& selectionLength, String& offending,
                              PointLookup* primary, PointLookup* secondary, int distanceUnit,
                              int azimuthReference, int kind, int zenith, int distanceMode, int suffixMode,
                              int* quadrantHint);

namespace entry
{
int SubstitutePointReferences(std::wstring& text, int& selectionStart, int& selectionLength,
                              std::wstring& offending, PointLookup* primary, PointLookup* secondary,
                              int azimuthReference, int kind, int zenith, int distanceMode, int suffixMode,
                              int* quadrantHint);
// Quadrant 1 NE to 4 NW of a north azimuth in radians.
int AzimuthQuadrant(double azimuth);
} // namespace entry
