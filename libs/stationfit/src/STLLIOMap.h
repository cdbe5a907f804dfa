#pragma once

// The library's ordered containers: a map and a set whose lookup never
// inserts and raises a wide text when the key is absent, walked by a visitor
// that can stop early, and an observation set whose store replaces the
// element equal under the order.

#include "SEQuantity.h"

#include <map>
#include <set>

// Driven by forEach: acceptKey per map key, visit per map value or set
// element; either returns false to stop the walk.
template <class Key, class Value> class SEContainerVisitor
{
public:
    virtual ~SEContainerVisitor() = default;
    virtual bool acceptKey(const Key&) { return true; }
    virtual bool visit(Value&) { return true; }
};

template <class Key, class Value, class Less = std::less<Key>> class STLLIOMap
{
public:
    using Map = std::map<Key, Value, Less>;

    virtual ~STLLIOMap() = default;

    Value& operator[](const Key& key)
    {
        auto it = map_.find(key);
        if (it == map_.end())
            throw L"STLLIOMap::operator[]: no such key";
        return it->second;
    }
    const Value& operator[](const Key& key) const
    {
        auto it = map_.find(key);
        if (it == map_.end())
            throw L"STLLIOMap::operator[]: no such key";
        return it->second;
    }

    void replaceOrInsert(const Key& key, const Value& value)
    {
        map_.erase(key);
        map_.emplace(key, value);
    }

    STLLIOMap& forEach(SEContainerVisitor<Key, Value>& visitor)
    {
        for (auto& [key, value] : map_)
        {
            if (!visitor.acceptKey(key) || !visitor.visit(value))
                break;
        }
        return *this;
    }

    Map& map() { return map_; }
    const Map& map() const { return map_; }
    size_t size() const { return map_.size(); }
    void clear() { map_.clear(); }

private:
    Map map_;
};

template <class Element, class Less> class STLLIOSet
{
public:
    using Set = std::set<Element, Less>;

    virtual ~STLLIOSet() = default;

    const Element& operator[](const Element& probe) const
    {
        auto it = set_.find(probe);
        if (it == set_.end())
            throw L"STLLIOSet::operator[]: no such key";
        return *it;
    }
    bool contains(const Element& probe) const { return set_.find(probe) != set_.end(); }

    STLLIOSet& forEach(SEContainerVisitor<Element, const Element>& visitor)
    {
        for (const Element& element : set_)
        {
            if (!visitor.visit(element))
                break;
        }
        return *this;
    }

    Set& set() { return set_; }
    const Set& set() const { return set_; }
    size_t size() const { return set_.size(); }
    bool empty() const { return set_.empty(); }

private:
    Set set_;
};

template <class Element, class Less> class SEObservationLIOSet : public STLLIOSet<Element, Less>
{
public:
    void replaceOrInsert(const Element& element)
    {
        this->set().erase(element);
        this->set().insert(element);
    }
    void setObservation(const Element& krSEObservation)
    {
        if (krSEObservation.isUndefined())
            throw L"SEObservationLIOSet::setObservation: Argument krSEObservation is not a number";
        replaceOrInsert(krSEObservation);
    }
    void setObservations(const SEObservationLIOSet& other)
    {
        for (const Element& element : other.set())
            replaceOrInsert(element);
    }
};
