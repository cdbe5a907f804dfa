#pragma once

// The property kinds that carry a scene object's transform values: a byte
// flag, a three-double vector, a triple of 16-bit binary angles and a
// two-double pair. Each record holds the value's bytes little-endian after
// its 32-bit length (1, 24, 6 or 16 bytes); the text forms are those of
// NumberFormat.h ("T"/"F", "%.8f" components, angles in radians "%.4f").

#include <geoshift/lib3d/surface/PropertySet.h>
#include <geoshift/lib3d/utilities/ObservableValue.h>

namespace Korvane::Lib3D::Surface
{

class FlagProperty : public PropertyAccessor
{
public:
    FlagProperty(const WideText& name, ObservableFlag* value);
    FlagProperty(const FlagProperty& other);

    int SetFromText(const WideText& text) override;
    WideText ToText() const override;
    bool WriteBinary(FILE* file) const override;
    void SetRaw(const uint8_t* bytes) override;
    PropertyAccessor* Clone() const override;

private:
    void Store(uint8_t value);
    uint8_t Value() const;
};

class Vector3Property : public PropertyAccessor
{
public:
    Vector3Property(const WideText& name, ObservableVec3* value);
    Vector3Property(const Vector3Property& other);

    int SetFromText(const WideText& text) override;
    WideText ToText() const override;
    bool WriteBinary(FILE* file) const override;
    void SetRaw(const uint8_t* bytes) override;
    PropertyAccessor* Clone() const override;

private:
    void Store(const Vec3& value);
    Vec3 Value() const;
};

class Short3Property : public PropertyAccessor
{
public:
    Short3Property(const WideText& name, ObservableShort3* value);
    Short3Property(const Short3Property& other);

    int SetFromText(const WideText& text) override;
    WideText ToText() const override;
    bool WriteBinary(FILE* file) const override;
    void SetRaw(const uint8_t* bytes) override;
    PropertyAccessor* Clone() const override;

private:
    void Store(const Short3& value);
    Short3 Value() const;
};

class PairProperty : public PropertyAccessor
{
public:
    PairProperty(const WideText& name, ObservableVec2* value);
    PairProperty(const PairProperty& other);

    int SetFromText(const WideText& text) override;
    WideText ToText() const override;
    bool WriteBinary(FILE* file) const override;
    void SetRaw(const uint8_t* bytes) override;
    PropertyAccessor* Clone() const override;

private:
    void Store(const Vec2& value);
    Vec2 Value() const;
};

} // namespace Korvane::Lib3D::Surface
