#pragma once

// A list of point parts kept in ascending name order (names compared without regard to case),
// for the reports that list the points processing computed.

#include <core/raw/RawRecord.h>

struct RawSortedPointNode
{
    RawRecordPoint m_Point;
    RawSortedPointNode* m_Next = nullptr;
    RawSortedPointNode* m_Previous = nullptr;
};

// Searches the list for the point's name. -2 for a null point or an empty name. Without insert:
// 1 when found (the node given back in found), 0 when not. With insert: 0 when found (found
// given back); else a node with the point's name and coordinates is linked at its place, count
// grows by one and 1 is returned (-1 when memory runs out).
int InsertSortedPoint(RawSortedPointNode*& head, RawSortedPointNode*& tail, RawSortedPointNode** found,
                      const RawRecordPoint* point, int& count, bool insert);

// Frees every node and leaves the list empty.
void FreeSortedPoints(RawSortedPointNode*& head, RawSortedPointNode*& tail, int& count);
