#pragma once

// The station record and the observation store of one set-up: every target
// with its observations by set number, face and kind, plus the derived
// target-quantity map (one value per kind and target) that the set reductions
// fill and the station adjustment reads. Also the queries on the store.

#include "SETarget.h"
#include "STLLIOMap.h"

using SEObservationSet = SEObservationLIOSet<SEKeyedObservation, SEKeyedObservation::Less>;
using SEQuantitySet = SEObservationLIOSet<SEKeyedQuantity, SEKeyedQuantity::Less>;
using SESetMap = STLLIOMap<uint32_t, SEObservationSet>;
using SETargetQuantityMap = STLLIOMap<SETarget, SEQuantitySet, SETarget::Less>;

class SEStation : public SETarget
{
public:
    SEStation(const SETarget& target, const SEQuantity& orientation)
        : SETarget(target), orientation_(orientation)
    {
    }
    const SEQuantity& orientation() const { return orientation_; }
    void setOrientation(const SEQuantity& orientation) { orientation_ = orientation; }

private:
    SEQuantity orientation_;
};

class SEObservationStore : public STLLIOMap<SETarget, SESetMap, SETarget::Less>
{
public:
    explicit SEObservationStore(SEStation* station) : station_(station) {}

    void addTarget(const SETarget& target);
    void addObservation(const SETarget& target, uint32_t setNumber, const SEObservationSet& pointing);
    // Rebuilds the target quantities: per target, one quantity per observed
    // kind, from the highest set number holding it. count := their number.
    SETargetQuantityMap& collectTargetQuantities(unsigned& count);
    // The observation set of one target and set number; raises the
    // no-such-key text of the map when either is absent.
    const SEObservationSet& findSet(const SETarget& target, uint32_t setNumber);

    SEStation& station() { return *station_; }
    SETargetQuantityMap& targetQuantities() { return targetQuantities_; }

private:
    SEStation* station_;
    SETargetQuantityMap targetQuantities_;
};

// Queries. Face code 2 means either face, kind 255 any kind.
bool isTransited(SEObservationStore& store, int32_t kind, bool sameSet);
unsigned maxSetCount(SEObservationStore& store, int32_t kind);
unsigned countObservations(SEObservationStore& store, int32_t kind, int32_t face, uint32_t id);

// Target-level and set-level visitors of the queries.
using SETargetVisitor = SEContainerVisitor<SETarget, SESetMap>;
using SESetVisitor = SEContainerVisitor<uint32_t, SEObservationSet>;

class SETransitCheck : public SETargetVisitor, public SESetVisitor
{
public:
    SETransitCheck(int32_t kind, bool sameSet) : kind_(kind), sameSet_(sameSet) {}
    bool acceptKey(const SETarget&) override { return !(face1_ && face2_); }
    bool visit(SESetMap& sets) override;
    bool visit(SEObservationSet& set) override;
    bool found() const { return face1_ && face2_; }

private:
    int32_t kind_;
    bool sameSet_;
    bool face1_ = false;
    bool face2_ = false;
};

class SESetCounter : public SETargetVisitor, public SESetVisitor
{
public:
    explicit SESetCounter(int32_t kind) : kind_(kind) {}
    bool visit(SESetMap& sets) override;
    bool visit(SEObservationSet& set) override;
    unsigned largest() const { return largest_; }

private:
    int32_t kind_;
    unsigned largest_ = 0;
    unsigned current_ = 0;
};

class SEObservationCounter : public SETargetVisitor, public SESetVisitor
{
public:
    explicit SEObservationCounter(const SEKeyedObservation& probe) : probe_(probe) {}
    bool visit(SESetMap& sets) override;
    bool visit(SEObservationSet& set) override;
    unsigned count() const { return count_; }

private:
    unsigned count_ = 0;
    SEKeyedObservation probe_;
};
