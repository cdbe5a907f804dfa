#pragma once

// The absolute adjustment of one total-station set-up: from the targets'
// reduced direction, zenith distance and slope distance and their known
// coordinates, iterated weighted least squares for any of orientation,
// horizontal position, axis elevation and the curvature-and-refraction
// coefficient (at most five unknowns, Gauss-Newton on the linearised
// observation equations).

#include "SELeastSquares.h"
#include "SEObservationStore.h"

#include <array>

// Unknown-set bits.
enum : unsigned
{
    kSEUnknownOrientation = 1,
    kSEUnknownPosition = 2,
    kSEUnknownElevation = 4,
    kSEUnknownRefraction = 8,
};

class SEStationAdjustment : public SELeastSquares
{
public:
    SEStationAdjustment(unsigned unknownSet, SEStation& station, SETargetQuantityMap& targetQuantities,
                        unsigned iterationLimit, double tolerance, bool metric);

    void reset() override;
    void solve();
    void storeResults();
    SEQuantity refractionCoefficient() const;

    unsigned unknownSet() const { return unknownSet_; }
    void setUnknownSet(unsigned set) { unknownSet_ = set; }
    const SEVector3& approximatePosition() const { return position_; }
    const SEQuantity& orientation() const { return orientation_; }
    const SEVector3& currentDifference() const { return difference_; }
    bool targetHasPosition() const { return targetHasPosition_; }
    bool targetHasElevation() const { return targetHasElevation_; }
    uint32_t index(int kind) const { return index_[kind]; }

    // The misclosure of one reduced value of a target under the current
    // unknowns, with the target's difference to the station; NaN when it has
    // none (its counterpart is missing). For a zenith distance, deviation is
    // set to that of the height difference it is weighed with.
    double misclosure(const SETarget& target, const SEQuantitySet& group, const SEKeyedQuantity& q,
                      double* deviation);

    static unsigned unknownBit(int kind);

private:
    void handOutPositions();
    void walk(bool equations);
    void addEquation(const SEKeyedQuantity& q);
    void addResidual(const SEKeyedQuantity& q);
    // Coefficients over the present unknowns (solution order), misclosure and
    // weight of one value; false when it takes no part.
    bool linearise(const SEKeyedQuantity& q, std::array<double, 5>& a, double& w, double& p);
    void clearNormalEquations();

    SEStation& station_;
    SETargetQuantityMap& targetQuantities_;
    const SEQuantitySet* group_ = nullptr;
    SEVector3 position_;
    SEVector3 difference_;
    SEQuantity orientation_{kSEKindDirection, 0.0, 0.0};
    SEQuantity refraction_;
    unsigned unknownSet_;
    std::array<uint32_t, 5> index_{};
    bool targetHasPosition_ = false;
    bool targetHasElevation_ = false;
    unsigned iterationLimit_;
    double tolerance_;
    bool metric_;
};

// Approximate station position for the unknowns that need one: the centroid
// of the targets with known horizontal position, the axis elevation from the
// first target with an elevation, a reduced zenith and slope distance.
class SEApproximatePosition : public SEContainerVisitor<SETarget, SEQuantitySet>
{
public:
    SEApproximatePosition(SEStation& station, SETargetQuantityMap& targetQuantities, SEVector3& position,
                          unsigned unknownSet);
    bool acceptKey(const SETarget& target) override;
    bool visit(SEQuantitySet& set) override;

private:
    SEVector3& position_;
    unsigned count_ = 0;
    bool computeHorizontal_ = false;
    bool computeElevation_ = false;
    double aimedElevation_ = 10000.0;
    unsigned unknownSet_;
};

constexpr double kSEEarthRadiusMetres = 6.371e6;
constexpr double kSEEarthRadiusFeet = 20903520.0;
