#pragma once

// A list of points kept in ascending point order, each with nine values that the caller supplies
// and reads back unchanged. Points compare by compare_names in the alphanumeric name modes and by
// number in the numeric mode. The nodes form a singly linked chain (head to tail) for the callers
// that walk it; a blocked index beside the chain finds a point's place in logarithmic time, so
// building a list of a hundred thousand points in random order stays fast.

#include <core/entry/PointRecords.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SortedPointNode
{
    CrdPoint point;
    double values[9] = {};
    SortedPointNode* next = nullptr;
};

class SortedPointList
{
public:
    SortedPointList() = default;
    SortedPointList(const SortedPointList&) = delete;
    SortedPointList& operator=(const SortedPointList&) = delete;
    ~SortedPointList() { Free(); }

    // nameMode: 0 numeric point names, 1 and 2 alphanumeric. Returns the new length, the
    // unchanged length when an equal point was updated in place, or -1 for a missing point or
    // when memory runs out (the list is then unchanged).
    int32_t Insert(int32_t nameMode, const CrdPoint* point, const double values[9]);
    void Free();

    SortedPointNode* head() const { return head_; }
    SortedPointNode* tail() const { return tail_; }
    int32_t length() const { return length_; }

private:
    struct KeyLess
    {
        bool numeric = false;
        bool operator()(const std::string& a, const std::string& b) const;
    };

    SortedPointNode* head_ = nullptr;
    SortedPointNode* tail_ = nullptr;
    int32_t length_ = 0;
    int32_t mode_ = -1;
    // The index: blocks of consecutive keys, each at most a few hundred long, and the last key of
    // every block side by side, so that a search touches little memory and an insert moves
    // little of it.
    using Entry = std::pair<std::string, SortedPointNode*>;
    std::vector<std::vector<Entry>> blocks_;
    std::vector<std::string> lastKeys_;
    KeyLess less_;
    void RebuildIndex();
    void SplitFullBlock(size_t block);
};
