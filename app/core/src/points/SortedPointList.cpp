#include <algorithm>
#include <basekit/CStringHelpers.h>
#include <cctype>
#include <climits>
#include <core/points/SortedPointList.h>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>

namespace
{
long long DigitRun(const char* p)
{
    // As strtoll reads a run of digits: saturates at the largest value.
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        const int d = *p - '0';
        if (v > (LLONG_MAX - d) / 10)
            return LLONG_MAX;
        v = v * 10 + d;
    }
    return v;
}

unsigned char UpperChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 32) : u;
}

// The same order as compare_names, without its library calls on the common path: names without
// a decimal point compare digit runs by value and everything else case-blind.
int CompareNamesFast(const std::string& a, const std::string& b)
{
    if (a.find('.') != std::string::npos || b.find('.') != std::string::npos)
        return compare_names(a.c_str(), b.c_str());
    if (a.empty() && b.empty())
        return 0;
    const size_t shorter = std::min(a.size(), b.size());
    for (size_t i = 0; i < shorter; ++i)
    {
        const bool da = a[i] >= '0' && a[i] <= '9', db = b[i] >= '0' && b[i] <= '9';
        if (da && db)
        {
            const long long x = DigitRun(a.c_str() + i), y = DigitRun(b.c_str() + i);
            if (x != y)
                return x < y ? -1 : 1;
        }
        else if (UpperChar(a[i]) != UpperChar(b[i]))
        {
            const int d = stricmp(a.c_str() + i, b.c_str() + i);
            return d < 0 ? -1 : (d > 0 ? 1 : 0);
        }
    }
    const int d = stricmp(a.c_str(), b.c_str());
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}
} // namespace

bool SortedPointList::KeyLess::operator()(const std::string& a, const std::string& b) const
{
    if (numeric)
    {
        const long long x = std::atoll(a.c_str()), y = std::atoll(b.c_str());
        if (x != y)
            return x < y;
        return a < b;
    }
    return CompareNamesFast(a, b) < 0;
}

namespace
{
constexpr size_t kBlockLimit = 256;
}

void SortedPointList::RebuildIndex()
{
    std::vector<Entry> all;
    for (SortedPointNode* n = head_; n; n = n->next)
        all.emplace_back(n->point.GetNameChars(), n);
    std::stable_sort(all.begin(), all.end(),
                     [this](const Entry& a, const Entry& b) { return less_(a.first, b.first); });
    blocks_.clear();
    lastKeys_.clear();
    head_ = tail_ = nullptr;
    SortedPointNode* prev = nullptr;
    for (Entry& e : all)
    {
        (prev ? prev->next : head_) = e.second;
        e.second->next = nullptr;
        prev = e.second;
        if (blocks_.empty() || blocks_.back().size() >= kBlockLimit / 2)
            blocks_.emplace_back();
        blocks_.back().push_back(e);
    }
    tail_ = prev;
    for (const auto& b : blocks_)
        lastKeys_.push_back(b.back().first);
}

int32_t SortedPointList::Insert(int32_t nameMode, const CrdPoint* point, const double values[9])
{
    if (!point || !point->GetNameChars())
        return -1;
    std::string key(point->GetNameChars());
    if (key.size() > 255)
        key.resize(255);
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (mode_ != nameMode)
    {
        // The order depends on the mode: rebuild the index and the chain under the new one.
        mode_ = nameMode;
        less_.numeric = nameMode == 0;
        RebuildIndex();
    }
    auto fill = [&](SortedPointNode* node)
    {
        node->point = *point;
        node->point.SetNameChars(key.c_str());
        for (int i = 0; i < 9; ++i)
            node->values[i] = values ? values[i] : 0.0;
    };
    size_t splitAt = 0;
    try
    {
        if (blocks_.empty())
        {
            blocks_.emplace_back();
            lastKeys_.emplace_back(key);
        }
        size_t b = static_cast<size_t>(std::lower_bound(lastKeys_.begin(), lastKeys_.end(), key, less_) -
                                       lastKeys_.begin());
        if (b == blocks_.size())
            b = blocks_.size() - 1;
        std::vector<Entry>& block = blocks_[b];
        auto at =
            std::lower_bound(block.begin(), block.end(), key,
                             [this](const Entry& e, const std::string& k) { return less_(e.first, k); });
        if (at != block.end() && !less_(key, at->first))
        {
            fill(at->second);
            return length_;
        }
        auto owned = std::make_unique<SortedPointNode>();
        SortedPointNode* node = owned.get();
        fill(node);
        SortedPointNode* prev =
            at != block.begin() ? std::prev(at)->second : (b > 0 ? blocks_[b - 1].back().second : nullptr);
        const size_t pos = static_cast<size_t>(at - block.begin());
        block.insert(at, Entry(key, node));
        owned.release();
        splitAt = b;
        node->next = prev ? prev->next : head_;
        (prev ? prev->next : head_) = node;
        if (!node->next)
            tail_ = node;
        if (pos + 1 == block.size())
            lastKeys_[b] = key;
        ++length_;
    }
    catch (const std::bad_alloc&)
    {
        // Nothing is linked before every allocation has succeeded: the list is as it was.
        return -1;
    }
    try
    {
        SplitFullBlock(splitAt);
    }
    catch (const std::bad_alloc&)
    {
        // A block that cannot be split stays longer; the order is unchanged.
    }
    return length_;
}

void SortedPointList::SplitFullBlock(size_t b)
{
    {
        std::vector<Entry>& block = blocks_[b];
        if (block.size() > kBlockLimit)
        {
            std::vector<Entry> upper(std::make_move_iterator(block.begin() + kBlockLimit / 2),
                                     std::make_move_iterator(block.end()));
            block.resize(kBlockLimit / 2);
            lastKeys_[b] = block.back().first;
            lastKeys_.insert(lastKeys_.begin() + static_cast<long>(b) + 1, upper.back().first);
            blocks_.insert(blocks_.begin() + static_cast<long>(b) + 1, std::move(upper));
            return;
        }
    }
}

void SortedPointList::Free()
{
    while (head_)
    {
        SortedPointNode* next = head_->next;
        head_->point.Reset(0, 0.0);
        delete head_;
        head_ = next;
    }
    tail_ = nullptr;
    length_ = 0;
    blocks_.clear();
    lastKeys_.clear();
}
