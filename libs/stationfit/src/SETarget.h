#pragma once

// Observation and point records: the keyed observation (one reading of one
// face with its variance) and the point records targets and the station are
// built from.

#include "SEQuantity.h"

#include <string>

class SEKeyedObservation : public SEObservation, public SEIdentifier
{
public:
    SEKeyedObservation() = default;
    SEKeyedObservation(const SEObservation& observation, const SEIdentifier& id)
        : SEObservation(observation), SEIdentifier(id)
    {
    }
    // A probe or element: kind, face code and identifier, undefined value.
    static SEKeyedObservation probe(int32_t kind, int32_t face, uint32_t id = 0)
    {
        return SEKeyedObservation(SEObservation(SEQuantity(kind, kSENaN, 0.0), face), SEIdentifier(id));
    }

    // Container order: identifier, then face code, then kind.
    struct Less
    {
        bool operator()(const SEKeyedObservation& a, const SEKeyedObservation& b) const;
    };
};

struct SEVector3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

class SEPosition2D
{
public:
    SEPosition2D() = default;
    SEPosition2D(const SEQuantity& x, const SEQuantity& y, double covXY) : X(x), Y(y), covXY(covXY) {}
    virtual ~SEPosition2D() = default;
    virtual bool isUndefined() const { return X.isUndefined() || Y.isUndefined(); }

    SEQuantity X; // easting
    SEQuantity Y; // northing
    double covXY = kSENaN;
};

class SEPosition3D : public SEPosition2D
{
public:
    SEPosition3D() = default;
    SEPosition3D(const SEPosition2D& p, const SEQuantity& z, double covYZ, double covXZ)
        : SEPosition2D(p), Z(z), covYZ(covYZ), covXZ(covXZ)
    {
    }
    virtual SEVector3 aimedPosition() const { return {X.value(), Y.value(), Z.value()}; }

    SEQuantity Z; // elevation
    double covYZ = kSENaN;
    double covXZ = kSENaN;
};

class SENamedPoint : public SEPosition3D
{
public:
    SENamedPoint() = default;
    SENamedPoint(const SEPosition3D& p, const wchar_t* name) : SEPosition3D(p), name(name ? name : L"") {}

    std::wstring name;
};

class SETarget : public SENamedPoint
{
public:
    SETarget() = default;
    SETarget(const SENamedPoint& p, const SEQuantity& height) : SENamedPoint(p), height_(height) {}

    SEVector3 aimedPosition() const override { return {X.value(), Y.value(), Z.value() + height_.value()}; }
    const SEQuantity& height() const { return height_; }
    void setHeight(const SEQuantity& height) { height_ = height; }

    // Key order: height value, then name.
    struct Less
    {
        bool operator()(const SETarget& a, const SETarget& b) const;
    };

private:
    SEQuantity height_{kSEKindLength, 0.0, 0.0};
};

// A target or station built from the caller's values; a coordinate not given
// (null, or not a finite number) is undefined.
SETarget SEMakeTarget(const wchar_t* name, double height, const double* easting, const double* northing,
                      const double* elevation);
