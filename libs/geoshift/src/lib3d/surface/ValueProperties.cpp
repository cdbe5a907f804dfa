#include "FileBytes.h"

#include <geoshift/lib3d/surface/ValueProperties.h>
#include <geoshift/lib3d/utilities/NumberFormat.h>
#include <geoshift/lib3d/utilities/NumberParse.h>

namespace Korvane::Lib3D::Surface
{

using namespace FileBytes;
using Utilities::BinaryAngle;

namespace
{

bool WriteRecord(FILE* file, const uint8_t* bytes, uint32_t length)
{
    uint8_t head[4];
    PutU32(head, length);
    return WriteBytes(file, head, 4) && WriteBytes(file, bytes, length);
}

// Reads the bound value, else the plain storage, else the kind's zero.
template <typename Observable, typename T> T BoundOrStored(const ObservableValue* bound, const void* storage)
{
    if (bound != nullptr)
        return static_cast<const Observable*>(bound)->Get();
    if (storage != nullptr)
        return *static_cast<const T*>(storage);
    return T{};
}

template <typename Observable, typename T>
void StoreBoundOrPlain(ObservableValue* bound, void* storage, const T& v)
{
    if (bound != nullptr)
        static_cast<Observable*>(bound)->Set(v, true);
    else if (storage != nullptr)
        *static_cast<T*>(storage) = v;
}

} // namespace

// ---------------------------------------------------------------- flag

FlagProperty::FlagProperty(const WideText& name, ObservableFlag* value) : PropertyAccessor(name)
{
    boundValue = value;
}

FlagProperty::FlagProperty(const FlagProperty& other) : PropertyAccessor(other)
{
    boundValue = other.boundValue;
    storage = other.storage;
}

uint8_t FlagProperty::Value() const
{
    return BoundOrStored<ObservableFlag, uint8_t>(boundValue, storage);
}

void FlagProperty::Store(uint8_t value)
{
    StoreBoundOrPlain<ObservableFlag>(boundValue, storage, value);
    modified = 1;
}

int FlagProperty::SetFromText(const WideText& text)
{
    Store(Utilities::ParseBool(text) ? 1 : 0);
    return 1;
}

WideText FlagProperty::ToText() const
{
    return Utilities::FormatBool(Value() != 0);
}

bool FlagProperty::WriteBinary(FILE* file) const
{
    const uint8_t byte = Value();
    return WriteRecord(file, &byte, 1);
}

void FlagProperty::SetRaw(const uint8_t* bytes)
{
    Store(bytes[0]);
}

PropertyAccessor* FlagProperty::Clone() const
{
    return new FlagProperty(*this);
}

// ---------------------------------------------------------------- vector

Vector3Property::Vector3Property(const WideText& name, ObservableVec3* value) : PropertyAccessor(name)
{
    boundValue = value;
}

Vector3Property::Vector3Property(const Vector3Property& other) : PropertyAccessor(other)
{
    boundValue = other.boundValue;
    storage = other.storage;
}

Vec3 Vector3Property::Value() const
{
    return BoundOrStored<ObservableVec3, Vec3>(boundValue, storage);
}

void Vector3Property::Store(const Vec3& value)
{
    StoreBoundOrPlain<ObservableVec3>(boundValue, storage, value);
    modified = 1;
}

int Vector3Property::SetFromText(const WideText& text)
{
    Store(Utilities::ParsePoint3(text));
    return 1;
}

WideText Vector3Property::ToText() const
{
    const Vec3 v = Value();
    return Utilities::FormatPoint3(v.x, v.y, v.z);
}

bool Vector3Property::WriteBinary(FILE* file) const
{
    const Vec3 v = Value();
    uint8_t bytes[24];
    PutDouble(bytes, v.x);
    PutDouble(bytes + 8, v.y);
    PutDouble(bytes + 16, v.z);
    return WriteRecord(file, bytes, 24);
}

void Vector3Property::SetRaw(const uint8_t* bytes)
{
    Store(Vec3{GetDouble(bytes), GetDouble(bytes + 8), GetDouble(bytes + 16)});
}

PropertyAccessor* Vector3Property::Clone() const
{
    return new Vector3Property(*this);
}

// ---------------------------------------------------------------- angles

Short3Property::Short3Property(const WideText& name, ObservableShort3* value) : PropertyAccessor(name)
{
    boundValue = value;
}

Short3Property::Short3Property(const Short3Property& other) : PropertyAccessor(other)
{
    boundValue = other.boundValue;
    storage = other.storage;
}

Short3 Short3Property::Value() const
{
    return BoundOrStored<ObservableShort3, Short3>(boundValue, storage);
}

void Short3Property::Store(const Short3& value)
{
    StoreBoundOrPlain<ObservableShort3>(boundValue, storage, value);
    modified = 1;
}

int Short3Property::SetFromText(const WideText& text)
{
    Store(Utilities::ParseAngle3(text));
    return 1;
}

WideText Short3Property::ToText() const
{
    const Short3 v = Value();
    return Utilities::FormatAngle3(BinaryAngle{uint16_t(v.x)}, BinaryAngle{uint16_t(v.y)},
                                   BinaryAngle{uint16_t(v.z)});
}

bool Short3Property::WriteBinary(FILE* file) const
{
    const Short3 v = Value();
    uint8_t bytes[6];
    PutU16(bytes, uint16_t(v.x));
    PutU16(bytes + 2, uint16_t(v.y));
    PutU16(bytes + 4, uint16_t(v.z));
    return WriteRecord(file, bytes, 6);
}

void Short3Property::SetRaw(const uint8_t* bytes)
{
    Store(Short3{int16_t(GetU16(bytes)), int16_t(GetU16(bytes + 2)), int16_t(GetU16(bytes + 4))});
}

PropertyAccessor* Short3Property::Clone() const
{
    return new Short3Property(*this);
}

// ---------------------------------------------------------------- pair

PairProperty::PairProperty(const WideText& name, ObservableVec2* value) : PropertyAccessor(name)
{
    boundValue = value;
}

PairProperty::PairProperty(const PairProperty& other) : PropertyAccessor(other)
{
    boundValue = other.boundValue;
    storage = other.storage;
}

Vec2 PairProperty::Value() const
{
    return BoundOrStored<ObservableVec2, Vec2>(boundValue, storage);
}

void PairProperty::Store(const Vec2& value)
{
    StoreBoundOrPlain<ObservableVec2>(boundValue, storage, value);
    modified = 1;
}

int PairProperty::SetFromText(const WideText& text)
{
    Store(Utilities::ParsePoint2(text));
    return 1;
}

WideText PairProperty::ToText() const
{
    const Vec2 v = Value();
    return Utilities::FormatPoint2(v.x, v.y);
}

bool PairProperty::WriteBinary(FILE* file) const
{
    const Vec2 v = Value();
    uint8_t bytes[16];
    PutDouble(bytes, v.x);
    PutDouble(bytes + 8, v.y);
    return WriteRecord(file, bytes, 16);
}

void PairProperty::SetRaw(const uint8_t* bytes)
{
    Store(Vec2{GetDouble(bytes), GetDouble(bytes + 8)});
}

PropertyAccessor* PairProperty::Clone() const
{
    return new PairProperty(*this);
}

} // namespace Korvane::Lib3D::Surface
