#pragma once

// The records in which points travel between subsystems. PointId holds a name, PointIdDesc adds a
// description, CrdPoint adds east (x), north (y) and elevation, each with an "unset" flag, and
// CrdPointEx adds a status word. Names and descriptions are 8-bit texts of at most 255 bytes, each
// record owning its own heap copy; absent and empty texts differ only where a comparison says so.
// Names compare without regard to case. PlainPointRecord is the flagless record of the coordinate
// lists.

#include <basekit/String.h>
#include <cstddef>
#include <cstdint>

// Missing coordinate of the coordinate file and its lookups.
constexpr double kMissingCrdValue = 98765432.1;
// Unset value of entry fields and displays.
constexpr double kUnsetEntryValue = 9999999999.0;

struct PlainPointRecord
{
    double east = 0.0;
    double north = 0.0;
    double elevation = 0.0;
    char* name = nullptr;
    char* description = nullptr;

    // A zero-filled record from the C library (free with Destroy); none when allocation fails.
    static PlainPointRecord* Create();
    static void Destroy(PlainPointRecord* record);
    void SetNameChars(const char* text);
    void SetDescChars(const char* text);
    void SetNameFromString(const String& text);
    void SetDescFromString(const String& text);
    void SetNameFromHolder(char* const* holder);
    void ReplaceNameSeparators();
    void StripNameControlChars();
};

class PointId
{
public:
    PointId() = default;
    explicit PointId(const PointId* other);
    PointId(const PointId& other);
    PointId& operator=(const PointId& other);
    virtual ~PointId();

    const char* GetNameChars() const;
    String& GetName(String& out) const;
    void SetNameChars(const char* text);
    void SetNameFromString(const String& text);
    void SetNameFromNumber(int32_t number);
    void SetNameFromHolder(char* const* holder);
    void SetNameFromPlainPoint(const PlainPointRecord* record);
    void ClearName();
    void CopyName(const PointId* other);
    PointId& AssignName(const PointId* other);
    void CopyNameToHolder(char** holder) const;
    bool HasName() const { return name_ != nullptr; }
    bool NameEquals(const PointId* other) const;
    bool NameEqualsText(const char* text) const;
    // Copies at most size - 1 characters of the point's name into text ("" for no point or name).
    static void CopyNameTo(const PointId* point, char* text, size_t size);

    // Reference forms: 1 "<PP,n>" (a numbered point not stored), 2 "<SP,name>"; 0 for a plain name
    // and for every name while references are switched off.
    int IsReference() const;
    bool IsNameEmpty() const;
    void SetReferenceName(int kind, int32_t number);
    void RenumberReference(int32_t number);
    void UppercaseName();
    void ReplaceNameSeparators();
    void TrimName(bool spacesOnly);

protected:
    char* name_ = nullptr;
};

class PointIdDesc : public PointId
{
public:
    PointIdDesc() = default;
    PointIdDesc(const PointIdDesc& other);
    PointIdDesc& operator=(const PointIdDesc& other);
    ~PointIdDesc() override;

    const char* GetDescChars() const;
    String& GetDesc(String& out) const;
    void SetDescChars(const char* text);
    void SetDescFromString(const String& text);
    bool IsDescEmpty() const;
    // Copies at most 31 characters of the description into a 32-byte text when the point has a
    // name, else makes it empty.
    static void CopyDescriptionIfNamed(const PointIdDesc* point, char text[32]);
    void AppendDesc(const char* text);
    void Clear(bool withName);
    void CopyFrom(const PointIdDesc* other, bool withName);
    PointIdDesc& Assign(const PointIdDesc* other);
    void CopyFromPlainPoint(const PlainPointRecord* record, bool withName);
    // A text pair: two heap texts in a row, name then description.
    void CopyFromTextPair(char* const* pair, bool withName);
    bool Matches(const PointIdDesc* other, bool withDescription) const;
    static bool MatchesPlainPoint(const PlainPointRecord* record, const PointIdDesc* other,
                                  bool withDescription);
    // A numbered reference takes the snap token or the point that its description names.
    void ResolveReferenceName();

protected:
    char* description_ = nullptr;
};

class CrdPoint : public PointIdDesc
{
public:
    CrdPoint() = default;
    // Copies name, description and values; all three coordinates come out set.
    CrdPoint(const CrdPoint& other);
    CrdPoint& operator=(const CrdPoint& other);
    ~CrdPoint() override = default;

    double GetEast(int* unset = nullptr) const;
    double GetNorth(int* unset = nullptr) const;
    double GetElevation(int* unset = nullptr) const;
    void SetCoordinates(double east, double north, double elevation);
    // With allowUnset, the entry's unset value marks the axis unset (value 0).
    void SetAxisValue(double value, int axis, bool allowUnset);
    void CopyCoordinates(const CrdPoint* other);
    bool HasCoordinates(bool withElevation) const;
    bool AreAllUnset() const;
    bool IsMissingMarker() const;
    bool IsEmpty() const;
    bool IsBlank() const;
    bool CoordinatesNear(double east, double north, double elevation, bool withElevation,
                         double tolerance) const;
    double DirectionTo(const CrdPoint* other) const;
    // Kind 2 keeps name and description, 1 keeps the name, any other frees both.
    void Reset(int kind, double fill);
    void InitUnset(double fill);
    void AssignFrom(const CrdPoint* other, bool withName);
    void CopyAllSet(const CrdPoint* other);
    bool Matches(const CrdPoint* other, bool ignoreDescription, double tolerance,
                 bool compareCoordinates) const;
    void SetFromPlainPoint(const PlainPointRecord* record, int kind);
    void ToPlainPoint(PlainPointRecord* record) const;

    // Plane-geometry view: x is east, y is north.
    double x() const { return east_; }
    double y() const { return north_; }

protected:
    double east_ = 0.0;
    double north_ = 0.0;
    double elevation_ = 0.0;
    uint8_t eastUnset_ = 1;
    uint8_t northUnset_ = 1;
    uint8_t elevationUnset_ = 1;
};

class CrdPointEx : public CrdPoint
{
public:
    CrdPointEx() = default;
    int32_t GetStatus() const { return status_; }
    void SetStatus(int32_t status) { status_ = status; }
    void ResetWithStatus(int kind, double fill);

private:
    int32_t status_ = 1;
};

// Point name forms. The reference switch follows the program setting "u_allow_pp_sp": while it is
// on (1), reference-looking names are plain names.
void SetReferenceSwitch(bool on);
bool ReferenceSwitch();
int IsReferenceForm(const String& text, const String& numbered, const String& named);
bool IsSnapToken(const String& text);
// No "," or "-"; unless anyText, a whole number other than 0.
bool IsValidPointIdText(const String& text, bool anyText);
// The same rule for an 8-bit name: 1 when it holds neither "," nor "-" and, unless option is set,
// is a whole number other than 0; else 0.
int IsAcceptablePointName(const char* name, int option);

// The process-wide point through which the map and the entry screens pass a picked or typed point.
CrdPointEx& SharedEntryPoint();

// Sizes of the records that are exchanged as bytes; unknown kinds pass.
bool RecordSizeMatches(int kind, std::size_t size);
bool SharedRecordSizeMatches(int kind, std::size_t size);
void CopyTextPair(char** target, char* const* source, bool withFirst);
void CopyPlainPointNameToHolder(const PlainPointRecord* record, char** holder);
void ReplaceHolderSeparators(char* const* holder);
void StripHolderControlChars(char* const* holder);
