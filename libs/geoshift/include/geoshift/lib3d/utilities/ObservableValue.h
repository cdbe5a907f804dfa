#pragma once

// Observable values: an attribute that others may watch (a name, a colour, a
// transform) together with the observers to tell when it changes. A value
// keeps its observers and an observer keeps the values it watches; an
// observer whose last watched value is destroyed is destroyed with it (it is
// owned jointly by the values it watches and must be allocated with new).
//
// An observer is not notified again while its own Update runs, so it may
// change the values it watches from inside Update.

#include <cstdint>
#include <cstring>
#include <geoshift/lib3d/utilities/GrowArray.h>
#include <geoshift/lib3d/utilities/Palette.h>
#include <geoshift/lib3d/utilities/Vec3.h>
#include <geoshift/lib3d/utilities/WideText.h>

namespace Korvane::Lib3D
{

class ValueObserver;

class ObservableValue
{
public:
    // Detaches from every observer; an observer left watching nothing is
    // deleted.
    virtual ~ObservableValue();
    // Removes one attachment of the observer (both sides); nothing is
    // notified or destroyed.
    virtual void Detach(ValueObserver* observer);
    // Attaches the observer and notifies it once; returns it.
    virtual ValueObserver* Attach(ValueObserver* observer);
    // Attaches; notifies at once only when quiet is false.
    ValueObserver* AttachQuietly(ValueObserver* observer, bool quiet);

    const GrowArray<ValueObserver*>& Observers() const noexcept { return observers; }

    ObservableValue(const ObservableValue&) = delete;
    ObservableValue& operator=(const ObservableValue&) = delete;

protected:
    ObservableValue() = default;
    // Notifies every enabled observer, re-reading the count at each step.
    void NotifyObservers();

    GrowArray<ValueObserver*> observers;
};

class ValueObserver
{
public:
    ValueObserver() = default;
    // Detaches from every watched value, last attached first.
    virtual ~ValueObserver();
    virtual void Update() = 0;

    bool IsEnabled() const noexcept { return enabled != 0; }
    const GrowArray<ObservableValue*>& Watched() const noexcept { return watched; }

    ValueObserver(const ValueObserver&) = delete;
    ValueObserver& operator=(const ValueObserver&) = delete;

private:
    friend class ObservableValue;
    // Calls Update unless the observer is already inside it.
    void Notify();

    uint8_t enabled = 1;
    GrowArray<ObservableValue*> watched;
};

namespace Detail
{
template <typename T> bool SameValue(const T& a, const T& b)
{
    return a == b;
}
inline bool SameValue(const Vec3& a, const Vec3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool SameValue(const Vec2& a, const Vec2& b)
{
    return a.x == b.x && a.y == b.y;
}
inline bool SameValue(const Short3& a, const Short3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool SameValue(const Mat4& a, const Mat4& b)
{
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}
} // namespace Detail

// One kind of observable value. A copy holds the same value and no observers.
template <typename T> class ObservableOf : public ObservableValue
{
public:
    ObservableOf() = default;
    explicit ObservableOf(const T& initial) : value(initial) {}
    ObservableOf(const ObservableOf& other) : ObservableValue(), value(other.value) {}
    ~ObservableOf() override = default;

    const T& Get() const noexcept { return value; }

    // Stores the value and notifies the observers; with onlyIfChanged an equal
    // value changes nothing and notifies nobody.
    void Set(const T& newValue, bool onlyIfChanged)
    {
        if (onlyIfChanged && Detail::SameValue(value, newValue))
            return;
        value = newValue;
        NotifyObservers();
    }

protected:
    T value{};
};

class ObservableText : public ObservableOf<Utilities::WideText>
{
public:
    using ObservableOf::ObservableOf;
};

class ObservableColour : public ObservableOf<Colour>
{
public:
    using ObservableOf::ObservableOf;
};

class ObservableVec3 : public ObservableOf<Vec3>
{
public:
    using ObservableOf::ObservableOf;
};

class ObservableVec2 : public ObservableOf<Vec2>
{
public:
    using ObservableOf::ObservableOf;
};

class ObservableShort3 : public ObservableOf<Short3>
{
public:
    using ObservableOf::ObservableOf;
};

class ObservableMat4 : public ObservableOf<Mat4>
{
public:
    using ObservableOf::ObservableOf;
};

class ObservableInt : public ObservableOf<int32_t>
{
public:
    using ObservableOf::ObservableOf;
};

// 0 or 1.
class ObservableFlag : public ObservableOf<uint8_t>
{
public:
    using ObservableOf::ObservableOf;
};

} // namespace Korvane::Lib3D
