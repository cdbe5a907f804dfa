#include "core/entry/PointRecords.h"

#include "core/util/Conversions.h"
#include "core/util/TextHelpers.h"

#include <atomic>
#include <basekit/CStringHelpers.h>
#include <basekit/StringList.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
bool Near(double a, double b, double tolerance)
{
    return !(a < b - tolerance) && !(a > b + tolerance);
}
} // namespace

// ---- PlainPointRecord ----

PlainPointRecord* PlainPointRecord::Create()
{
    void* memory = std::calloc(1, sizeof(PlainPointRecord));
    return memory != nullptr ? new (memory) PlainPointRecord() : nullptr;
}

void PlainPointRecord::Destroy(PlainPointRecord* record)
{
    if (record == nullptr)
        return;
    FreeHeapString(&record->name);
    FreeHeapString(&record->description);
    record->~PlainPointRecord();
    std::free(record);
}

void PlainPointRecord::SetNameChars(const char* text)
{
    SetHeapStringLimited(&name, text);
}

void PlainPointRecord::SetDescChars(const char* text)
{
    SetHeapStringLimited(&description, text);
}

void PlainPointRecord::SetNameFromString(const String& text)
{
    SetHeapStringFromString(&name, text);
}

void PlainPointRecord::SetDescFromString(const String& text)
{
    SetHeapStringFromString(&description, text);
}

void PlainPointRecord::SetNameFromHolder(char* const* holder)
{
    if (holder != nullptr)
        SetHeapStringLimited(&name, TextOrEmpty(holder));
}

void PlainPointRecord::ReplaceNameSeparators()
{
    if (name != nullptr && *name != '\0')
        ReplaceSeparatorsWithUnderscore(name);
}

void PlainPointRecord::StripNameControlChars()
{
    if (name != nullptr && *name != '\0')
        StripTrailingControlChars(name);
}

void CopyPlainPointNameToHolder(const PlainPointRecord* record, char** holder)
{
    if (record != nullptr && holder != nullptr)
        SetHeapStringLimited(holder, record->name != nullptr ? record->name : "");
}

void ReplaceHolderSeparators(char* const* holder)
{
    if (holder != nullptr && *holder != nullptr && **holder != '\0')
        ReplaceSeparatorsWithUnderscore(*holder);
}

void StripHolderControlChars(char* const* holder)
{
    if (holder != nullptr && *holder != nullptr && **holder != '\0')
        StripTrailingControlChars(*holder);
}

void CopyTextPair(char** target, char* const* source, bool withFirst)
{
    if (target == nullptr || source == nullptr)
        return;
    if (withFirst)
        SetHeapStringLimited(&target[0], TextOrEmpty(&source[0]));
    SetHeapStringLimited(&target[1], TextOrEmpty(&source[1]));
}

bool RecordSizeMatches(int kind, std::size_t size)
{
    switch (kind)
    {
    case 0:
        return size == 40;
    case 1:
        return size == 56;
    case 3:
        return size == 32;
    case 4:
        return size == 8;
    case 5:
        return size == 4;
    case 6:
        return size == 24;
    default:
        return true;
    }
}

bool SharedRecordSizeMatches(int kind, std::size_t size)
{
    switch (kind)
    {
    case 0:
        return size == 4632;
    case 1:
        return size == 8;
    case 2:
        return size == 24;
    default:
        return true;
    }
}

// ---- PointId ----

PointId::PointId(const PointId* other)
{
    CopyName(other);
}

PointId::PointId(const PointId& other)
{
    CopyName(&other);
}

PointId& PointId::operator=(const PointId& other)
{
    if (this != &other)
        CopyName(&other);
    return *this;
}

PointId::~PointId()
{
    FreeHeapString(&name_);
}

const char* PointId::GetNameChars() const
{
    return name_ != nullptr ? name_ : "";
}

String& PointId::GetName(String& out) const
{
    out = String(GetNameChars());
    return out;
}

void PointId::SetNameChars(const char* text)
{
    SetHeapStringLimited(&name_, text);
}

void PointId::SetNameFromString(const String& text)
{
    char buffer[256];
    StringtoChar(text, buffer, sizeof buffer);
    SetNameChars(buffer);
}

void PointId::SetNameFromNumber(int32_t number)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%lld", std::llabs(static_cast<long long>(number)));
    SetNameChars(buffer);
}

void PointId::SetNameFromHolder(char* const* holder)
{
    if (holder != nullptr)
        SetNameChars(TextOrEmpty(holder));
}

void PointId::SetNameFromPlainPoint(const PlainPointRecord* record)
{
    if (record != nullptr)
        SetNameChars(record->name != nullptr ? record->name : "");
}

void PointId::ClearName()
{
    FreeHeapString(&name_);
}

void PointId::CopyName(const PointId* other)
{
    if (other == nullptr)
    {
        ClearName();
        return;
    }
    if (other != this)
        SetNameChars(other->GetNameChars());
}

PointId& PointId::AssignName(const PointId* other)
{
    CopyName(other);
    return *this;
}

void PointId::CopyNameToHolder(char** holder) const
{
    if (holder != nullptr)
        SetHeapStringLimited(holder, GetNameChars());
}

bool PointId::NameEquals(const PointId* other) const
{
    const char* theirs = other != nullptr ? other->name_ : nullptr;
    if (name_ == nullptr)
        return theirs == nullptr;
    if (theirs == nullptr)
        return false;
    return StrCmpNoCase(name_, theirs) == 0;
}

bool PointId::NameEqualsText(const char* text) const
{
    return StrCmpNoCase(name_, text) == 0;
}

// ---- PointIdDesc ----

PointIdDesc::PointIdDesc(const PointIdDesc& other) : PointId(other)
{
    SetDescChars(other.GetDescChars());
}

PointIdDesc& PointIdDesc::operator=(const PointIdDesc& other)
{
    if (this != &other)
        CopyFrom(&other, true);
    return *this;
}

PointIdDesc::~PointIdDesc()
{
    FreeHeapString(&description_);
}

const char* PointIdDesc::GetDescChars() const
{
    return description_ != nullptr ? description_ : "";
}

String& PointIdDesc::GetDesc(String& out) const
{
    out = String(GetDescChars());
    return out;
}

void PointIdDesc::SetDescChars(const char* text)
{
    SetHeapStringLimited(&description_, text);
}

void PointIdDesc::SetDescFromString(const String& text)
{
    char buffer[256];
    StringtoChar(text, buffer, sizeof buffer);
    SetDescChars(buffer);
}

bool PointIdDesc::IsDescEmpty() const
{
    return description_ == nullptr || *description_ == '\0';
}

void PointIdDesc::AppendDesc(const char* text)
{
    if (text == nullptr || *text == '\0')
        return;
    const std::string current = GetDescChars();
    if (current.size() + std::strlen(text) > 254)
        return;
    SetDescChars((current + text).c_str());
}

void PointIdDesc::Clear(bool withName)
{
    FreeHeapString(&description_);
    if (withName)
        ClearName();
}

void PointIdDesc::CopyFrom(const PointIdDesc* other, bool withName)
{
    if (other == nullptr)
    {
        Clear(true);
        return;
    }
    if (other == this)
        return;
    if (withName)
        SetNameChars(other->GetNameChars());
    SetDescChars(other->GetDescChars());
}

PointIdDesc& PointIdDesc::Assign(const PointIdDesc* other)
{
    CopyFrom(other, true);
    return *this;
}

void PointIdDesc::CopyFromPlainPoint(const PlainPointRecord* record, bool withName)
{
    if (record == nullptr)
    {
        Clear(true);
        return;
    }
    if (withName)
        SetNameChars(record->name != nullptr ? record->name : "");
    SetDescChars(record->description != nullptr ? record->description : "");
}

void PointIdDesc::CopyFromTextPair(char* const* pair, bool withName)
{
    if (pair == nullptr)
    {
        Clear(true);
        return;
    }
    if (withName)
        SetNameChars(TextOrEmpty(&pair[0]));
    SetDescChars(TextOrEmpty(&pair[1]));
}

namespace
{
bool MatchTexts(const char* leftName, const char* leftDesc, const char* rightName, const char* rightDesc,
                bool withDescription)
{
    const bool namesEqual = StrCmpNoCase(leftName, rightName) == 0;
    if (!withDescription)
        return namesEqual;
    return namesEqual && StrCmpNoCase(leftDesc, rightDesc) == 0;
}
} // namespace

bool PointIdDesc::Matches(const PointIdDesc* other, bool withDescription) const
{
    if (other == nullptr)
        return false;
    return MatchTexts(GetNameChars(), GetDescChars(), other->GetNameChars(), other->GetDescChars(),
                      withDescription);
}

bool PointIdDesc::MatchesPlainPoint(const PlainPointRecord* record, const PointIdDesc* other,
                                    bool withDescription)
{
    if (record == nullptr)
        return other == nullptr;
    if (other == nullptr)
        return false;
    return MatchTexts(record->name != nullptr ? record->name : "",
                      record->description != nullptr ? record->description : "", other->GetNameChars(),
                      other->GetDescChars(), withDescription);
}

// ---- CrdPoint ----

CrdPoint::CrdPoint(const CrdPoint& other) : PointIdDesc(other)
{
    east_ = other.east_;
    north_ = other.north_;
    elevation_ = other.elevation_;
    eastUnset_ = northUnset_ = elevationUnset_ = 0;
}

CrdPoint& CrdPoint::operator=(const CrdPoint& other)
{
    if (this != &other)
        CopyAllSet(&other);
    return *this;
}

double CrdPoint::GetEast(int* unset) const
{
    if (unset != nullptr)
        *unset = eastUnset_ ? 1 : 0;
    return east_;
}

double CrdPoint::GetNorth(int* unset) const
{
    if (unset != nullptr)
        *unset = northUnset_ ? 1 : 0;
    return north_;
}

double CrdPoint::GetElevation(int* unset) const
{
    if (unset != nullptr)
        *unset = elevationUnset_ ? 1 : 0;
    return elevation_;
}

void CrdPoint::SetCoordinates(double east, double north, double elevation)
{
    east_ = east;
    north_ = north;
    elevation_ = elevation;
    eastUnset_ = northUnset_ = elevationUnset_ = 0;
}

void CrdPoint::SetAxisValue(double value, int axis, bool allowUnset)
{
    double* values[3] = {&east_, &north_, &elevation_};
    uint8_t* flags[3] = {&eastUnset_, &northUnset_, &elevationUnset_};
    if (axis < 0 || axis > 2)
        return;
    if (allowUnset && value == kUnsetEntryValue)
    {
        *values[axis] = 0.0;
        *flags[axis] = 1;
        return;
    }
    *values[axis] = value;
    *flags[axis] = 0;
}

void CrdPoint::CopyCoordinates(const CrdPoint* other)
{
    if (other == nullptr)
        return;
    east_ = other->east_;
    north_ = other->north_;
    elevation_ = other->elevation_;
    eastUnset_ = other->eastUnset_;
    northUnset_ = other->northUnset_;
    elevationUnset_ = other->elevationUnset_;
}

bool CrdPoint::HasCoordinates(bool withElevation) const
{
    return !eastUnset_ && !northUnset_ && (!withElevation || !elevationUnset_);
}

bool CrdPoint::AreAllUnset() const
{
    return eastUnset_ && northUnset_ && elevationUnset_;
}

bool CrdPoint::IsMissingMarker() const
{
    return east_ == kMissingCrdValue && north_ == kMissingCrdValue && elevation_ == kMissingCrdValue;
}

bool CrdPoint::IsEmpty() const
{
    if (AreAllUnset())
        return true;
    return east_ == 0.0 && north_ == 0.0 && elevation_ == 0.0 && IsBlankString(GetDescChars(), 1) == 1;
}

bool CrdPoint::IsBlank() const
{
    return east_ == 0.0 && north_ == 0.0 && elevation_ == 0.0 && IsDescEmpty() && *GetNameChars() == '\0';
}

bool CrdPoint::CoordinatesNear(double east, double north, double elevation, bool withElevation,
                               double tolerance) const
{
    if (eastUnset_ || !Near(east_, east, tolerance) || northUnset_ || !Near(north_, north, tolerance))
        return false;
    return !withElevation || (!elevationUnset_ && Near(elevation_, elevation, tolerance));
}

double CrdPoint::DirectionTo(const CrdPoint* other) const
{
    if (other == nullptr)
        return 0.0;
    return DirectionAngleXY(east_, north_, other->east_, other->north_);
}

void CrdPoint::Reset(int kind, double fill)
{
    east_ = north_ = elevation_ = fill;
    eastUnset_ = northUnset_ = elevationUnset_ = 1;
    if (kind == 2)
        return;
    FreeHeapString(&description_);
    if (kind != 1)
        ClearName();
}

void CrdPoint::InitUnset(double fill)
{
    // Used on records whose texts were never set: nothing is freed.
    name_ = nullptr;
    description_ = nullptr;
    east_ = north_ = elevation_ = fill;
    eastUnset_ = northUnset_ = elevationUnset_ = 1;
}

void CrdPoint::AssignFrom(const CrdPoint* other, bool withName)
{
    if (other == nullptr)
    {
        Reset(0, 0.0);
        return;
    }
    CopyFrom(other, withName);
    CopyCoordinates(other);
}

void CrdPoint::CopyAllSet(const CrdPoint* other)
{
    if (other == nullptr || other == this)
        return;
    SetNameChars(other->GetNameChars());
    SetDescChars(other->GetDescChars());
    SetCoordinates(other->east_, other->north_, other->elevation_);
}

bool CrdPoint::Matches(const CrdPoint* other, bool ignoreDescription, double tolerance,
                       bool compareCoordinates) const
{
    if (other == nullptr)
        return false;
    if (!ignoreDescription && StrCmpNoCase(GetDescChars(), other->GetDescChars()) != 0)
        return false;
    if (StrCmpNoCase(GetNameChars(), other->GetNameChars()) != 0)
        return false;
    if (!compareCoordinates)
        return true;
    const double mine[3] = {east_, north_, elevation_};
    const double theirs[3] = {other->east_, other->north_, other->elevation_};
    const uint8_t myFlags[3] = {eastUnset_, northUnset_, elevationUnset_};
    const uint8_t theirFlags[3] = {other->eastUnset_, other->northUnset_, other->elevationUnset_};
    for (int i = 0; i < 3; ++i)
    {
        if (myFlags[i] != theirFlags[i])
            return false;
        if (!myFlags[i] && !Near(mine[i], theirs[i], tolerance))
            return false;
    }
    return true;
}

void CrdPoint::SetFromPlainPoint(const PlainPointRecord* record, int kind)
{
    if (record == nullptr)
    {
        Reset(0, 0.0);
        return;
    }
    if (kind == 0 || kind == 1)
        SetCoordinates(record->east, record->north, record->elevation);
    if (kind == 0 || kind == 2)
        CopyFromPlainPoint(record, true);
    else if (kind == 4)
        SetDescChars(record->description != nullptr ? record->description : "");
}

void CrdPoint::ToPlainPoint(PlainPointRecord* record) const
{
    if (record == nullptr)
        return;
    record->east = east_;
    record->north = north_;
    record->elevation = elevation_;
    record->SetNameChars(GetNameChars());
    record->SetDescChars(GetDescChars());
}

void CrdPointEx::ResetWithStatus(int kind, double fill)
{
    status_ = 1;
    if (kind != 3)
        Reset(kind, fill);
}

CrdPointEx& SharedEntryPoint()
{
    static CrdPointEx point;
    return point;
}

// ---- point name forms ----

namespace
{
std::atomic<bool> g_referenceSwitch{false};
const wchar_t* const kNumbered = L"<PP,%s>";
const wchar_t* const kNamed = L"<SP,%s>";

std::wstring Wide(const String& s)
{
    return std::wstring(s.c_str(), s.Length());
}

bool IsWholeNumber(const std::wstring& text, double* value)
{
    char buffer[256];
    CStringToChars(String(text.c_str()), buffer, sizeof buffer);
    return IsStringNumerical(buffer, value, 0) == 2;
}

bool SameNoCase(const std::wstring& a, const std::wstring& b)
{
    return String(a.c_str()).CompareNoCase(String(b.c_str())) == 0;
}
} // namespace

void SetReferenceSwitch(bool on)
{
    g_referenceSwitch = on;
}

bool ReferenceSwitch()
{
    return g_referenceSwitch;
}

int IsReferenceForm(const String& text, const String& numbered, const String& named)
{
    const std::wstring t = Wide(text);
    const std::size_t comma = t.find(L',');
    if (t.empty() || comma == std::wstring::npos)
        return 0;
    const std::wstring prefix = t.substr(0, comma);
    const std::wstring rest = t.substr(comma + 1);
    const std::wstring inner = rest.empty() ? std::wstring() : rest.substr(0, rest.size() - 1);
    auto matches = [&](const String& pattern)
    {
        const std::wstring p = Wide(pattern);
        const std::size_t pc = p.find(L',');
        return pc != std::wstring::npos && !p.empty() && p.back() == L'>' &&
               SameNoCase(prefix, p.substr(0, pc));
    };
    if (!numbered.IsEmpty() && matches(numbered) && IsWholeNumber(inner, nullptr))
        return 1;
    if (!named.IsEmpty() && matches(named) && !inner.empty())
        return 2;
    return 0;
}

bool IsSnapToken(const String& text)
{
    static const wchar_t* const kTokens[] = {L"_END", L"_MID", L"_CEN", L"_NEA",
                                             L"_INT", L"_PER", L"_TAN", L"_FRH"};
    for (const wchar_t* token : kTokens)
        if (text.CompareNoCase(token) == 0 || text.CompareNoCase((std::wstring(token) + L",").c_str()) == 0)
            return true;
    return false;
}

bool IsValidPointIdText(const String& text, bool anyText)
{
    const std::wstring t = Wide(text);
    if (t.find(L',') != std::wstring::npos || t.find(L'-') != std::wstring::npos)
        return false;
    if (anyText)
        return true;
    double value = 0.0;
    return IsWholeNumber(t, &value) && value != 0.0;
}

int IsAcceptablePointName(const char* name, int option)
{
    if (!name || std::strchr(name, ',') || std::strchr(name, '-'))
        return 0;
    if (option)
        return 1;
    double value = 0.0;
    return IsStringNumerical(name, &value, 0) == 2 && value != 0.0 ? 1 : 0;
}

int PointId::IsReference() const
{
    if (ReferenceSwitch())
        return 0;
    return IsReferenceForm(String(GetNameChars()), String(kNumbered), String(kNamed));
}

bool PointId::IsNameEmpty() const
{
    // A reference is a name even while references are switched off.
    if (IsReferenceForm(String(GetNameChars()), String(kNumbered), String(kNamed)) != 0)
        return false;
    return name_ == nullptr || *name_ == '\0';
}

void PointId::SetReferenceName(int kind, int32_t number)
{
    std::wstring inner;
    if (number == -1)
        inner = Wide(String(GetNameChars()));
    else
        inner = std::to_wstring(static_cast<long>(number));
    std::wstring name = inner;
    if (kind == 1)
        name = L"<PP," + inner + L">";
    else if (kind == 2)
        name = L"<SP," + inner + L">";
    SetNameFromString(String(name.c_str()));
}

void PointId::RenumberReference(int32_t number)
{
    const int kind = IsReference();
    if (kind != 0)
        SetReferenceName(kind, number);
}

void PointId::UppercaseName()
{
    if (!IsNameEmpty() && name_ != nullptr)
        convert_to_upper(name_);
}

void PointId::ReplaceNameSeparators()
{
    if (IsNameEmpty() || name_ == nullptr)
        return;
    std::string name = name_;
    bool replaced = false;
    for (char& c : name)
        if (c == ',' || c == '-')
        {
            c = '_';
            replaced = true;
        }
    if (replaced)
        SetNameChars(name.c_str());
}

void PointId::TrimName(bool spacesOnly)
{
    if (IsNameEmpty() || name_ == nullptr)
        return;
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s", name_);
    if (spacesOnly)
        StripXtras(buffer, 0);
    else
        TrimCharString(buffer, true, true, false, 0);
    SetNameChars(buffer);
}

void PointIdDesc::ResolveReferenceName()
{
    const int kind = IsReference();
    const std::wstring description = Wide(String(GetDescChars()));
    if (kind == 1)
    {
        if (IsSnapToken(String(description.c_str())))
        {
            std::wstring token = description;
            if (!token.empty() && token.back() == L',')
                token.pop_back();
            if (!token.empty())
                SetNameFromString(String(token.c_str()));
            return;
        }
        const std::size_t comma = description.find(L',');
        if (comma != std::wstring::npos && SameNoCase(description.substr(0, comma), L"<PP"))
        {
            const std::wstring rest = description.substr(comma + 1);
            const std::wstring inner = rest.empty() ? std::wstring() : rest.substr(0, rest.size() - 1);
            if (!inner.empty())
                SetNameFromString(String(inner.c_str()));
        }
        return;
    }
    if (kind == 0)
    {
        std::wstring name = Wide(String(GetNameChars()));
        if (IsSnapToken(String(name.c_str())) && !name.empty() && name.back() == L',' && name.size() > 1)
        {
            name.pop_back();
            SetNameFromString(String(name.c_str()));
        }
    }
}
