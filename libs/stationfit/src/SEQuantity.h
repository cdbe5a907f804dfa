#pragma once

// Measured quantities: a value with its variance and a kind code saying what
// it measures, the observation (a quantity with a face or unit code) and the
// keyed records the containers order. Also the angle normalisation and the
// unit conversions of the caller's angle units.
//
// Undefined numbers are NaN inside the library. Failures are raised as
// pointers to constant wide texts and end in SEContext.

#include <cstdint>
#include <limits>

constexpr double kSEPi = 3.14159265358979323846;
constexpr double kSENaN = std::numeric_limits<double>::quiet_NaN();

// Kind codes.
enum : int32_t
{
    kSEKindDirection = 0,
    kSEKindSlopeDistance = 1,
    kSEKindRefraction = 8,
    kSEKindLength = 17,
    kSEKindZenith = 32,
    kSEKindAny = 255,
};

class SEQuantity
{
public:
    SEQuantity() = default;
    SEQuantity(int32_t kind, double value, double standardDeviation)
        : kind_(kind), value_(value), variance_(standardDeviation * standardDeviation)
    {
    }
    virtual ~SEQuantity() = default;
    SEQuantity(const SEQuantity&) = default;
    SEQuantity& operator=(const SEQuantity&) = default;

    virtual bool isUndefined() const;

    int32_t kind() const { return kind_; }
    void setKind(int32_t kind) { kind_ = kind; }
    double value() const { return value_; }
    void setValue(double value) { value_ = value; }
    double variance() const { return variance_; }
    void setVariance(double variance) { variance_ = variance; }
    double standardDeviation() const;

    // The variance the adjustment weighs with. An observation that carries no
    // variance (none given and none estimated) takes the usual accuracy of its
    // kind, so that angles and lengths stay weighed against each other in
    // their own units instead of all receiving one arbitrary weight.
    double effectiveVariance() const;
    double weight() const { return 1.0 / effectiveVariance(); }

    SEQuantity negated() const;
    bool operator<(const SEQuantity& other) const { return kind_ < other.kind_; }

private:
    int32_t kind_ = 0;
    double value_ = 0.0;
    double variance_ = 0.0;
};

// Typical standard deviations of a total-station observation: 3 seconds of arc
// for angles, 3 mm for lengths.
constexpr double kSEDefaultAngleDeviation = 3.0 / 3600.0 * kSEPi / 180.0;
constexpr double kSEDefaultLengthDeviation = 0.003;

class SEObservation : public SEQuantity
{
public:
    SEObservation() = default;
    explicit SEObservation(const SEQuantity& quantity) : SEQuantity(quantity) {}
    SEObservation(const SEQuantity& quantity, int32_t code) : SEQuantity(quantity), code_(code) {}

    int32_t code() const { return code_; }
    void setCode(int32_t code) { code_ = code; }
    bool operator<(const SEObservation& other) const;

private:
    int32_t code_ = 0;
};

class SEIdentifier
{
public:
    explicit SEIdentifier(uint32_t id = 0) : id_(id) {}
    virtual ~SEIdentifier() = default;
    uint32_t id() const { return id_; }

private:
    uint32_t id_ = 0;
};

class SEKeyedQuantity : public SEQuantity, public SEIdentifier
{
public:
    SEKeyedQuantity() = default;
    SEKeyedQuantity(const SEQuantity& quantity, const SEIdentifier& id)
        : SEQuantity(quantity), SEIdentifier(id)
    {
    }

    // Container order: identifier, then kind.
    struct Less
    {
        bool operator()(const SEKeyedQuantity& a, const SEKeyedQuantity& b) const;
    };
};

// Angle helpers.
double SENormalise(double angle); // to [-pi, pi]; NaN passes
void SEAddAngle(SEQuantity& quantity, double angle);
double SEDmsToDegrees(double dms);
double SEDegreesToDms(double degrees);
// Conversions between the caller's angle units (the observation's code) and
// radians. Unit codes: 1 gon, 2 dd.mmss, 3 mil/6400, 18 degrees, 20 mil/6283,
// 36 mil/6000, 52 mil/6300, anything else radians.
SEObservation SEToRadians(int32_t unit, const SEQuantity& quantity, bool normalise);
SEObservation SEFromRadians(const SEQuantity& quantity, int32_t unit);
