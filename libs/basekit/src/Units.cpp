#include <atomic>
#include <basekit/Units.h>

namespace
{
struct UnitInfo
{
    const wchar_t* longName;
    const wchar_t* shortName;
    const wchar_t* suffix;
    double factor;
};

// Indexed by display unit minus 3. The suffixes of rise/run and run/rise depend on the current
// linear unit and are chosen in units2u.
constexpr UnitInfo kUnits[] = {
    {L"US-Survey Feet", L"US Ft", L"&apos;", 0.3048006096012192},
    {L"Meters", L"Meters", L"m", 1.0},
    {L"International Feet", L"Intl Ft", L"&apos;", 0.3048},
    {L"Degrees", L"Degrees", L"&deg;", 0.017453292519943295},
    {L"Grads", L"Grads", L"&deg;", 0.015707963267948963},
    {L"Percent", L"Percent", L"&per;", 1.0},
    {L"Rise/Run", L"Rise/Run", L"", 1.0},
    {L"Run/Rise", L"Run/Rise", L"", 1.0},
    {L"Slope", L"Degrees", L"&deg;", 1.0},
    {L"Ratio", L"Ratio", L"", 1.0},
};

std::atomic<int> g_linearUnit{Units::USSurveyFeet};
std::atomic<int> g_angularUnit{Units::Degrees};
std::atomic<int> g_slopeUnit{Units::Percent};

const UnitInfo& Info(int unit)
{
    return kUnits[unit - Units::USSurveyFeet];
}

// A kind is replaced by the current unit of that kind; other values pass unchanged.
int Resolve(int value)
{
    return Units::IsUnitType(value) ? Units::GetDisplayUnit(value) : value;
}
} // namespace

namespace Units
{
bool IsUnitType(int value)
{
    return static_cast<unsigned>(value) < 3u;
}

bool IsDisplayUnit(int value)
{
    return value >= USSurveyFeet && value <= Ratio;
}

bool IsLinearDisplayUnit(int value)
{
    return value >= USSurveyFeet && value <= InternationalFeet;
}

bool IsAngularDisplayUnit(int value)
{
    return value == Degrees || value == Grads;
}

bool IsSlopeDisplayUnit(int value)
{
    return value >= Percent && value <= Ratio;
}

int GetDisplayUnit(int kind)
{
    if (kind == AngularUnitType)
        return g_angularUnit.load(std::memory_order_relaxed);
    if (kind == SlopeUnitType)
        return g_slopeUnit.load(std::memory_order_relaxed);
    return g_linearUnit.load(std::memory_order_relaxed);
}

int units(int value)
{
    if (IsUnitType(value))
        return GetDisplayUnit(value);
    if (IsLinearDisplayUnit(value))
        g_linearUnit.store(value, std::memory_order_relaxed);
    else if (IsAngularDisplayUnit(value))
        g_angularUnit.store(value, std::memory_order_relaxed);
    else if (IsSlopeDisplayUnit(value))
        g_slopeUnit.store(value, std::memory_order_relaxed);
    return value;
}

int units(String const& kindName)
{
    if (kindName.IsSameNoCase(L"LINEAR"))
        return GetDisplayUnit(LinearUnitType);
    if (kindName.IsSameNoCase(L"ANGULAR"))
        return GetDisplayUnit(AngularUnitType);
    if (kindName.IsSameNoCase(L"SLOPE"))
        return GetDisplayUnit(SlopeUnitType);
    return -1;
}

String units2i(int value)
{
    value = Resolve(value);
    return IsDisplayUnit(value) ? String(Info(value).longName) : String();
}

int i2units(String const& name)
{
    for (int unit = USSurveyFeet; unit <= Ratio; ++unit)
        if (name.IsSameNoCase(Info(unit).longName))
            return unit;
    return -1;
}

String units2s(DisplayUnits value)
{
    const int unit = value;
    return IsDisplayUnit(unit) ? String(Info(unit).shortName) : String();
}

String units2s(int value)
{
    value = Resolve(value);
    return String(Info(IsDisplayUnit(value) ? value : USSurveyFeet).shortName);
}

int s2units(String const& name)
{
    for (int unit = USSurveyFeet; unit <= Ratio; ++unit)
        if (name.IsSameNoCase(units2s(unit)))
            return unit;
    return -1;
}

String units2u(int value)
{
    value = Resolve(value);
    if (IsLinearDisplayUnit(value) || IsAngularDisplayUnit(value) || value == Percent ||
        value == SlopeDegrees)
        return String(Info(value).suffix);
    if (value == RiseRun || value == RunRise)
    {
        // The stored rise/run suffix for feet has no closing semicolon; it is kept as it is
        // because texts built from it are already stored in that form.
        switch (GetDisplayUnit(LinearUnitType))
        {
        case USSurveyFeet:
        case InternationalFeet:
            return String(L"&apos");
        case Meters:
            return String(L"cm");
        default:
            return String();
        }
    }
    return String();
}

String units2u(String const& kindName)
{
    return units2u(units(kindName));
}

String units2s(String const& kindName)
{
    return units2u(units(kindName));
}

double units2d(int value)
{
    value = Resolve(value);
    if (IsLinearDisplayUnit(value) || IsAngularDisplayUnit(value))
        return Info(value).factor;
    return 1.0;
}

double units2d(String const& kindName)
{
    return units2d(units(kindName));
}
} // namespace Units
