#pragma once
// The framework's collections: CArray (a growable array), CList (a doubly
// linked list walked by POSITION), CMap (a key-to-value map walked by
// POSITION), and the text forms CStringList, CMapStringToString and
// CMapStringToPtr.
//
// A POSITION names one element of a list or map until that element is
// removed; null means "none" (the end of a walk). Indexes out of range give
// no access outside the storage: getters return a default value, setters
// and removals do nothing, and GetAt with a null POSITION is refused the
// same way. The order of a walk through a map is the order in which keys
// were first set.
#include <algorithm>
#include <list>
#include <map>
#include <platform/framework/String.h>
#include <vector>

typedef struct __POSITION* POSITION;

template <class TYPE, class ARG_TYPE = const TYPE&> class CArray
{
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(items_.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return items_.empty(); }
    // growBy is accepted for its meaning elsewhere; the storage grows as needed.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
    {
        (void)growBy;
        items_.resize(newSize > 0 ? static_cast<std::size_t>(newSize) : 0);
    }
    void RemoveAll() { items_.clear(); }
    void FreeExtra() { items_.shrink_to_fit(); }

    TYPE GetAt(INT_PTR index) const { return InRange(index) ? items_[Index(index)] : TYPE(); }
    void SetAt(INT_PTR index, ARG_TYPE value)
    {
        if (InRange(index))
            items_[Index(index)] = value;
    }
    // Reference access: the index must be in range (as the framework asserts);
    // an index outside is clamped to the last element of a non-empty array.
    TYPE& ElementAt(INT_PTR index) { return items_[Checked(index)]; }
    const TYPE& ElementAt(INT_PTR index) const { return items_[Checked(index)]; }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE& operator[](INT_PTR index) const { return ElementAt(index); }
    TYPE* GetData() { return items_.data(); }
    const TYPE* GetData() const { return items_.data(); }

    // Grows the array when index is past the end.
    void SetAtGrow(INT_PTR index, ARG_TYPE value)
    {
        if (index < 0)
            return;
        if (Index(index) >= items_.size())
            items_.resize(Index(index) + 1);
        items_[Index(index)] = value;
    }
    INT_PTR Add(ARG_TYPE value)
    {
        items_.push_back(value);
        return GetUpperBound();
    }
    INT_PTR Append(const CArray& other)
    {
        INT_PTR first = GetSize();
        items_.insert(items_.end(), other.items_.begin(), other.items_.end());
        return first;
    }
    void Copy(const CArray& other)
    {
        if (&other != this)
            items_ = other.items_;
    }
    // Inserts count copies at index (past the end: grows the array first).
    void InsertAt(INT_PTR index, ARG_TYPE value, INT_PTR count = 1)
    {
        if (index < 0 || count <= 0)
            return;
        if (Index(index) > items_.size())
            items_.resize(Index(index));
        items_.insert(items_.begin() + index, static_cast<std::size_t>(count), value);
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        if (!InRange(index) || count <= 0)
            return;
        std::size_t last = std::min(items_.size(), Index(index) + static_cast<std::size_t>(count));
        items_.erase(items_.begin() + index, items_.begin() + static_cast<std::ptrdiff_t>(last));
    }

private:
    bool InRange(INT_PTR index) const { return index >= 0 && Index(index) < items_.size(); }
    static std::size_t Index(INT_PTR index) { return static_cast<std::size_t>(index); }
    std::size_t Checked(INT_PTR index) const
    {
        if (InRange(index))
            return Index(index);
        return items_.empty() ? 0 : (index < 0 ? 0 : items_.size() - 1);
    }
    std::vector<TYPE> items_;
};

template <class TYPE, class ARG_TYPE = const TYPE&> class CList
{
    struct Node
    {
        TYPE value;
    };
    using Storage = std::list<Node>;

public:
    CList() = default;
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    INT_PTR GetCount() const { return static_cast<INT_PTR>(nodes_.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return nodes_.empty(); }

    // An empty list gives a default value in place of an element.
    TYPE& GetHead() { return nodes_.empty() ? Missing() : nodes_.front().value; }
    const TYPE& GetHead() const { return const_cast<CList*>(this)->GetHead(); }
    TYPE& GetTail() { return nodes_.empty() ? Missing() : nodes_.back().value; }
    const TYPE& GetTail() const { return const_cast<CList*>(this)->GetTail(); }
    // Removing from an empty list gives a default value.
    TYPE RemoveHead()
    {
        if (nodes_.empty())
            return TYPE();
        TYPE value = nodes_.front().value;
        Erase(nodes_.begin());
        return value;
    }
    TYPE RemoveTail()
    {
        if (nodes_.empty())
            return TYPE();
        TYPE value = nodes_.back().value;
        Erase(std::prev(nodes_.end()));
        return value;
    }
    POSITION AddHead(ARG_TYPE value) { return Insert(nodes_.begin(), value); }
    POSITION AddTail(ARG_TYPE value) { return Insert(nodes_.end(), value); }
    void AddTail(const CList& other)
    {
        for (const Node& n : other.nodes_)
            AddTail(n.value);
    }
    void RemoveAll()
    {
        nodes_.clear();
        where_.clear();
    }

    POSITION GetHeadPosition() const { return nodes_.empty() ? nullptr : Pos(nodes_.begin()); }
    POSITION GetTailPosition() const { return nodes_.empty() ? nullptr : Pos(std::prev(nodes_.end())); }
    // The element at pos; pos moves to the next (previous) one, null after
    // the last (first).
    TYPE& GetNext(POSITION& pos)
    {
        if (!Known(pos))
        {
            pos = nullptr;
            return Missing();
        }
        auto it = At(pos);
        auto next = std::next(it);
        pos = next == nodes_.end() ? nullptr : Pos(next);
        return it->value;
    }
    const TYPE& GetNext(POSITION& pos) const { return const_cast<CList*>(this)->GetNext(pos); }
    TYPE& GetPrev(POSITION& pos)
    {
        if (!Known(pos))
        {
            pos = nullptr;
            return Missing();
        }
        auto it = At(pos);
        pos = it == nodes_.begin() ? nullptr : Pos(std::prev(it));
        return it->value;
    }
    const TYPE& GetPrev(POSITION& pos) const { return const_cast<CList*>(this)->GetPrev(pos); }
    TYPE& GetAt(POSITION pos) { return Known(pos) ? At(pos)->value : Missing(); }
    const TYPE& GetAt(POSITION pos) const { return const_cast<CList*>(this)->GetAt(pos); }
    void SetAt(POSITION pos, ARG_TYPE value)
    {
        if (Known(pos))
            At(pos)->value = value;
    }
    void RemoveAt(POSITION pos)
    {
        if (Known(pos))
            Erase(At(pos));
    }
    // A null or unknown position inserts at the head (before) or tail
    // (after), as the framework does for null.
    POSITION InsertBefore(POSITION pos, ARG_TYPE value)
    {
        return Insert(Known(pos) ? At(pos) : nodes_.begin(), value);
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE value)
    {
        return Insert(Known(pos) ? std::next(At(pos)) : nodes_.end(), value);
    }
    // Searches from after startAfter (null: from the head).
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const
    {
        auto it = Known(startAfter) ? std::next(const_cast<CList*>(this)->At(startAfter)) : nodes_.begin();
        for (auto i = typename Storage::const_iterator(it); i != nodes_.end(); ++i)
            if (i->value == value)
                return Pos(i);
        return nullptr;
    }
    POSITION FindIndex(INT_PTR index) const
    {
        if (index < 0 || index >= GetCount())
            return nullptr;
        return Pos(std::next(nodes_.begin(), static_cast<std::ptrdiff_t>(index)));
    }

private:
    static POSITION Pos(typename Storage::const_iterator it)
    {
        return reinterpret_cast<POSITION>(const_cast<Node*>(&*it));
    }
    bool Known(POSITION pos) const { return pos && where_.count(pos) != 0; }
    // The element of a known position.
    typename Storage::iterator At(POSITION pos) { return where_.find(pos)->second; }
    // What a null or stale position reads: a fresh default value, so a
    // faulty walk never reaches outside the list.
    TYPE& Missing()
    {
        missing_ = TYPE();
        return missing_;
    }
    TYPE missing_{};
    POSITION Insert(typename Storage::iterator before, ARG_TYPE value)
    {
        auto it = nodes_.insert(before, Node{value});
        POSITION pos = Pos(it);
        where_[pos] = it;
        return pos;
    }
    void Erase(typename Storage::iterator it)
    {
        where_.erase(Pos(it));
        nodes_.erase(it);
    }
    Storage nodes_;
    std::map<POSITION, typename Storage::iterator> where_;
};

class CStringList : public CList<CString, const wchar_t*>
{
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap
{
    struct Assoc
    {
        KEY key;
        VALUE value;
    };
    using Storage = std::list<Assoc>;

public:
    CMap() = default;
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    INT_PTR GetCount() const { return static_cast<INT_PTR>(items_.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return items_.empty(); }
    // Accepted for its meaning elsewhere (hash table size).
    void InitHashTable(UINT size, BOOL allocNow = TRUE)
    {
        (void)size;
        (void)allocNow;
    }

    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        auto found = index_.find(KEY(key));
        if (found == index_.end())
            return FALSE;
        value = found->second->value;
        return TRUE;
    }
    // The value of key, added (default-constructed) when missing.
    VALUE& operator[](ARG_KEY key)
    {
        auto found = index_.find(KEY(key));
        if (found != index_.end())
            return found->second->value;
        items_.push_back(Assoc{KEY(key), VALUE()});
        auto it = std::prev(items_.end());
        index_.emplace(it->key, it);
        where_.emplace(Pos(it), it);
        return it->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key)
    {
        auto found = index_.find(KEY(key));
        if (found == index_.end())
            return FALSE;
        where_.erase(Pos(found->second));
        items_.erase(found->second);
        index_.erase(found);
        return TRUE;
    }
    void RemoveAll()
    {
        where_.clear();
        index_.clear();
        items_.clear();
    }
    POSITION GetStartPosition() const { return items_.empty() ? nullptr : Pos(items_.begin()); }
    // The key and value at pos; pos moves on, null after the last. A null
    // or stale position ends the walk without touching key and value.
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const
    {
        auto found = where_.find(pos);
        if (!pos || found == where_.end())
        {
            pos = nullptr;
            return;
        }
        auto it = found->second;
        key = it->key;
        value = it->value;
        auto next = std::next(it);
        pos = next == items_.end() ? nullptr : Pos(next);
    }

private:
    static POSITION Pos(typename Storage::const_iterator it)
    {
        return reinterpret_cast<POSITION>(const_cast<Assoc*>(&*it));
    }
    std::map<POSITION, typename Storage::iterator> where_;
    Storage items_;
    std::map<KEY, typename Storage::iterator> index_;
};

class CMapStringToString : public CMap<CString, const wchar_t*, CString, const wchar_t*>
{
};

class CMapStringToPtr : public CMap<CString, const wchar_t*, void*, void*>
{
};
