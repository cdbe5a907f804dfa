#pragma once

// Set reductions: the observations of one kind over all sets and both faces
// reduced by unit-weight least squares to one value per target, optionally
// with an instrument error (collimation for directions, index error for
// zenith distances) and, for directions, one orientation offset per set.

#include "SELeastSquares.h"
#include "SEObservationStore.h"

class SESetModel : public SELeastSquares, public SETargetVisitor, public SESetVisitor
{
public:
    SESetModel(int32_t kind, SEObservationStore& store, SETargetQuantityMap& targetQuantities);

    void reset() override;
    virtual void addEquation(const SEKeyedObservation& observation) = 0;
    virtual void addResidual(const SEKeyedObservation& observation) = 0;
    // The residual of one observation of the target with that unknown index
    // in that set.
    virtual double residual(const SEKeyedObservation& observation, uint32_t unknownIndex,
                            uint32_t setNumber) = 0;

    SESetModel& solve();
    void storeSolution();

    SEObservationStore& store() { return store_; }
    SETargetQuantityMap& targetQuantities() { return targetQuantities_; }
    const SEQuantity& kindQuantity() const { return kindQuantity_; }
    uint32_t setNumber() const { return setNumber_; }
    void setSetNumber(uint32_t n) { setNumber_ = n; }
    bool targetActive() const { return targetActive_; }
    void setTargetActive(bool active) { targetActive_ = active; }

    // The unknown index of a target: its place among the targets that carry
    // a quantity of this kind; UINT32_MAX when it carries none.
    uint32_t unknownIndexOf(const SETarget& target);

    // Visitors of the traversal.
    bool acceptKey(const SETarget& target) override;
    bool visit(SESetMap& sets) override;
    bool acceptKey(const uint32_t& setNumber) override;
    bool visit(SEObservationSet& set) override;

protected:
    bool hasKind(const SETarget& target);

private:
    void traverse();

    SEObservationStore& store_;
    SETargetQuantityMap& targetQuantities_;
    SEQuantity kindQuantity_;
    uint32_t setNumber_ = 0;
    bool targetActive_ = false;
};

class SEDirectionSetModel : public SESetModel
{
public:
    SEDirectionSetModel(SEObservationStore& store, SETargetQuantityMap& targetQuantities, bool collimation);
    void reset() override;
    void addEquation(const SEKeyedObservation& observation) override;
    void addResidual(const SEKeyedObservation& observation) override;
    double residual(const SEKeyedObservation& observation, uint32_t unknownIndex,
                    uint32_t setNumber) override;
    SEQuantity collimationError() const;

private:
    struct Reference
    {
        uint32_t target = 0;
        double direction = kSENaN;
    };
    // Position of the offset of set t (t >= 1).
    size_t setPosition(uint32_t t) const;
    void checkSetNumber(uint32_t t) const;

    std::vector<Reference> references_;
    uint32_t setCount_ = 0; // sets holding directions, for the offsets
    bool collimationModeled_ = false;
};

class SEZenithSetModel : public SESetModel
{
public:
    SEZenithSetModel(SEObservationStore& store, SETargetQuantityMap& targetQuantities, bool indexError);
    void reset() override;
    void addEquation(const SEKeyedObservation& observation) override;
    void addResidual(const SEKeyedObservation& observation) override;
    double residual(const SEKeyedObservation& observation, uint32_t unknownIndex,
                    uint32_t setNumber) override;
    SEQuantity indexError() const;

private:
    bool indexModeled_ = false;
};

class SEDistanceSetModel : public SESetModel
{
public:
    SEDistanceSetModel(SEObservationStore& store, SETargetQuantityMap& targetQuantities);
    void addEquation(const SEKeyedObservation& observation) override;
    void addResidual(const SEKeyedObservation& observation) override;
    double residual(const SEKeyedObservation& observation, uint32_t unknownIndex,
                    uint32_t setNumber) override;
};
