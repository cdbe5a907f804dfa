#include "SEObservationStore.h"

void SEObservationStore::addTarget(const SETarget& target)
{
    if (map().find(target) == map().end())
        replaceOrInsert(target, SESetMap());
}

void SEObservationStore::addObservation(const SETarget& target, uint32_t setNumber,
                                        const SEObservationSet& pointing)
{
    auto targetIt = map().find(target);
    if (targetIt == map().end())
    {
        SESetMap sets;
        sets.replaceOrInsert(setNumber, pointing);
        replaceOrInsert(target, sets);
        return;
    }
    SESetMap& sets = targetIt->second;
    auto setIt = sets.map().find(setNumber);
    if (setIt == sets.map().end())
    {
        sets.replaceOrInsert(setNumber, pointing);
        return;
    }
    setIt->second.setObservations(pointing);
}

SETargetQuantityMap& SEObservationStore::collectTargetQuantities(unsigned& count)
{
    count = 0;
    targetQuantities_.clear();
    for (auto& [target, sets] : map())
    {
        SEQuantitySet quantities;
        for (auto& [setNumber, observations] : sets.map())
        {
            (void)setNumber;
            for (const SEKeyedObservation& observation : observations.set())
                quantities.setObservation(SEKeyedQuantity(observation, SEIdentifier(0)));
        }
        targetQuantities_.replaceOrInsert(target, quantities);
    }
    for (auto& [target, quantities] : targetQuantities_.map())
        count += static_cast<unsigned>(quantities.size());
    return targetQuantities_;
}

const SEObservationSet& SEObservationStore::findSet(const SETarget& target, uint32_t setNumber)
{
    return (*this)[target][setNumber];
}

// --- queries ---------------------------------------------------------------

bool SETransitCheck::visit(SESetMap& sets)
{
    face1_ = face2_ = false;
    sets.forEach(static_cast<SESetVisitor&>(*this));
    return !(face1_ && face2_);
}

bool SETransitCheck::visit(SEObservationSet& set)
{
    if (sameSet_)
        face1_ = face2_ = false;
    if (!face1_ && set.contains(SEKeyedObservation::probe(kind_, 0)))
        face1_ = true;
    if (!face2_ && set.contains(SEKeyedObservation::probe(kind_, 1)))
        face2_ = true;
    return !(face1_ && face2_);
}

bool SESetCounter::visit(SESetMap& sets)
{
    current_ = 0;
    sets.forEach(static_cast<SESetVisitor&>(*this));
    if (current_ > largest_)
        largest_ = current_;
    return true;
}

bool SESetCounter::visit(SEObservationSet& set)
{
    if (kind_ == kSEKindAny)
    {
        if (!set.empty())
            ++current_;
    }
    else if (set.contains(SEKeyedObservation::probe(kind_, 0)) ||
             set.contains(SEKeyedObservation::probe(kind_, 1)))
    {
        ++current_;
    }
    return true;
}

bool SEObservationCounter::visit(SESetMap& sets)
{
    sets.forEach(static_cast<SESetVisitor&>(*this));
    return true;
}

bool SEObservationCounter::visit(SEObservationSet& set)
{
    if (probe_.code() != 2)
    {
        if (set.contains(probe_))
            ++count_;
    }
    else if (probe_.kind() != kSEKindAny)
    {
        count_ += set.contains(SEKeyedObservation::probe(probe_.kind(), 0)) ? 1 : 0;
        count_ += set.contains(SEKeyedObservation::probe(probe_.kind(), 1)) ? 1 : 0;
    }
    else
    {
        count_ += static_cast<unsigned>(set.size());
    }
    return true;
}

bool isTransited(SEObservationStore& store, int32_t kind, bool sameSet)
{
    SETransitCheck check(kind, sameSet);
    store.forEach(static_cast<SETargetVisitor&>(check));
    return check.found();
}

unsigned maxSetCount(SEObservationStore& store, int32_t kind)
{
    SESetCounter counter(kind);
    store.forEach(static_cast<SETargetVisitor&>(counter));
    return counter.largest();
}

unsigned countObservations(SEObservationStore& store, int32_t kind, int32_t face, uint32_t id)
{
    SEObservationCounter counter(SEKeyedObservation::probe(kind, face, id));
    store.forEach(static_cast<SETargetVisitor&>(counter));
    return counter.count();
}
