#include <core/raw/RawSortedPoints.h>
#include <new>
#include <strings.h>

int InsertSortedPoint(RawSortedPointNode*& head, RawSortedPointNode*& tail, RawSortedPointNode** found,
                      const RawRecordPoint* point, int& count, bool insert)
{
    if (!point || point->m_PointId.empty())
        return -2;
    // Bisection over the positions; the list is walked to the middle node of the range left.
    int low = 0;
    int high = count;
    RawSortedPointNode* lowNode = head;
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        RawSortedPointNode* node = lowNode;
        for (int i = low; i < middle && node; ++i)
            node = node->m_Next;
        if (!node)
            break;
        const int order = strcasecmp(node->m_Point.m_PointId.c_str(), point->m_PointId.c_str());
        if (order == 0)
        {
            if (found)
                *found = node;
            return insert ? 0 : 1;
        }
        if (order < 0)
        {
            low = middle + 1;
            lowNode = node->m_Next;
        }
        else
            high = middle;
    }
    if (!insert)
        return 0;
    auto* added = new (std::nothrow) RawSortedPointNode;
    if (!added)
        return -1;
    added->m_Point.m_PointId = point->m_PointId;
    added->m_Point.m_EastOrLongitude = point->m_EastOrLongitude;
    added->m_Point.m_NorthOrLatitude = point->m_NorthOrLatitude;
    added->m_Point.m_Elevation = point->m_Elevation;
    // lowNode is the first node after the new one's place (null: at the end).
    added->m_Next = lowNode;
    added->m_Previous = lowNode ? lowNode->m_Previous : tail;
    if (added->m_Previous)
        added->m_Previous->m_Next = added;
    else
        head = added;
    if (lowNode)
        lowNode->m_Previous = added;
    else
        tail = added;
    ++count;
    if (found)
        *found = added;
    return 1;
}

void FreeSortedPoints(RawSortedPointNode*& head, RawSortedPointNode*& tail, int& count)
{
    while (head)
    {
        RawSortedPointNode* next = head->m_Next;
        delete head;
        head = next;
    }
    tail = nullptr;
    count = 0;
}
