#include "core/entry/ValueEntry.h"

#include "core/entry/AngleReaders.h"
#include "core/entry/DistanceTerms.h"
#include "core/entry/EntryText.h"
#include "core/entry/ExpressionStages.h"
#include "core/entry/SlopeAndStation.h"
#include "core/util/Conversions.h"
#include "entry/DirectEntryReader.h"

#include <cmath>
#include <cstring>

using core::kPi;

namespace
{
struct Failure
{
    int messageId = 0;
    std::wstring part; // appended to the message
    bool referenceForm = false;
    int start = 0;
    int length = 0;
};

class Entry
{
public:
    Entry(void* argument, EntryErrorReporter* field, const String& text, int* flag1, int* flag2, bool silent,
          int code)
        : argument_(argument), field_(field), flag1_(flag1), flag2_(flag2), silent_(silent), code_(code)
    {
        if (flag1_ != nullptr)
            *flag1_ = 0;
        if (flag2_ != nullptr)
            *flag2_ = 0;
        const wchar_t* p = text.c_str();
        std::size_t begin = 0;
        std::size_t end = text.Length();
        while (begin < end && (p[begin] == L' ' || p[begin] == L'\t'))
            ++begin;
        while (end > begin && (p[end - 1] == L' ' || p[end - 1] == L'\t'))
            --end;
        typed_.assign(p + begin, end - begin);
        upper_ = typed_;
        for (wchar_t& c : upper_)
            if (c >= L'a' && c <= L'z')
                c = static_cast<wchar_t>(c - L'a' + L'A');
        working_ = upper_;
    }

    bool Empty() const { return typed_.empty(); }

    double Fail(const Failure& f, bool wholeWhenUnknown = false)
    {
        if (!silent_ && field_ != nullptr)
        {
            String message;
            if (f.messageId != 0)
                message.LoadStringW(static_cast<unsigned>(f.messageId));
            std::wstring text(message.c_str(), message.Length());
            if (f.referenceForm)
            {
                String closing;
                closing.LoadStringW(1714);
                text += L" " + f.part + L" " + std::wstring(closing.c_str(), closing.Length());
            }
            else
                text += f.part;
            int start = f.start;
            int end = f.start + f.length;
            if (wholeWhenUnknown && f.start < 0)
            {
                start = 0;
                end = -1;
            }
            field_->ReportEntryError(code_, argument_, String(text.c_str()), String(), start, end);
        }
        if (flag1_ != nullptr)
            *flag1_ = 1;
        if (flag2_ != nullptr)
            *flag2_ = 1;
        return kEntryUnsetValue;
    }

    std::wstring typed_;
    std::wstring upper_;
    std::wstring working_;

private:
    void* argument_;
    EntryErrorReporter* field_;
    int* flag1_;
    int* flag2_;
    bool silent_;
    int code_;
};

Failure ReferenceFailure(int id, int start, int length, const std::wstring& offending)
{
    Failure f;
    f.messageId = id;
    f.referenceForm = true;
    f.part = offending;
    f.start = start;
    f.length = length;
    return f;
}

Failure Plain(int id, int start, int length, const std::wstring& part = std::wstring())
{
    Failure f;
    f.messageId = id;
    f.start = start;
    f.length = length;
    f.part = part;
    return f;
}

// Quotients, then products; false on a zero divisor.
bool ProductsAndQuotients(Entry& e, bool convert, int fieldUnit, Failure& failure)
{
    int start = 0;
    int length = 0;
    if (entry::ApplyProductsOrQuotients(e.upper_, e.working_, start, length, false, convert, fieldUnit) == 1)
    {
        failure = Plain(1710, start, length);
        return false;
    }
    entry::ApplyProductsOrQuotients(e.upper_, e.working_, start, length, true, convert, fieldUnit);
    return true;
}

void StripHemisphereLetter(std::wstring& part, int latLongType, int hemisphereIn)
{
    if (part.empty())
        return;
    if ((latLongType == 70 && hemisphereIn == 1 && part[0] == L'S') ||
        (latLongType == 71 && hemisphereIn == 2 && part[0] == L'E'))
        part.erase(0, 1);
}

// The number kind of a text that is one plain number between blanks (-1 otherwise), without
// allocating.
int PlainNumberKind(const String& text, double& value)
{
    const wchar_t* p = text.c_str();
    const unsigned n = text.Length();
    unsigned begin = 0;
    unsigned end = n;
    while (begin < end && (p[begin] == L' ' || p[begin] == L'\t'))
        ++begin;
    while (end > begin && (p[end - 1] == L' ' || p[end - 1] == L'\t'))
        --end;
    if (end == begin || end - begin > 64)
        return -1;
    char buffer[65];
    for (unsigned i = begin; i < end; ++i)
    {
        const wchar_t c = p[i];
        if (!((c >= L'0' && c <= L'9') || c == L'.' || c == L'-' || c == L'+' || c == L'E' || c == L'e'))
            return -1;
        buffer[i - begin] = static_cast<char>(c);
    }
    buffer[end - begin] = '\0';
    return entry::NumberKind(buffer, &value);
}

// The trimmed text of a plain number (as PlainNumberKind accepts it) in buffer; its length.
int PlainNumberText(const String& text, char* buffer)
{
    const wchar_t* p = text.c_str();
    unsigned begin = 0;
    unsigned end = text.Length();
    while (begin < end && (p[begin] == L' ' || p[begin] == L'\t'))
        ++begin;
    while (end > begin && (p[end - 1] == L' ' || p[end - 1] == L'\t'))
        --end;
    if (end - begin > 64)
        return 0;
    for (unsigned i = begin; i < end; ++i)
        buffer[i - begin] = static_cast<char>(p[i]);
    buffer[end - begin] = '\0';
    return static_cast<int>(end - begin);
}

// The quadrant of directions on a quadrant boundary, the field's azimuth reference and the
// reduction to one turn, shared by the staged and the direct readings.
double FinishAngle(double value, int* quadrantHint, int azimuthReference, bool latLong)
{
    if (quadrantHint != nullptr && *quadrantHint >= 1 && *quadrantHint <= 4)
    {
        constexpr double eps = 1e-17;
        int& h = *quadrantHint;
        if (std::fabs(value - kPi) < eps)
        {
            if (h == 1 || h == 4)
                h = entry::AzimuthQuadrant(value);
        }
        else if (std::fabs(value - kPi / 2.0) < eps)
        {
            if (h == 3 || h == 4)
                h = entry::AzimuthQuadrant(value);
        }
        else if (std::fabs(value - 3.0 * kPi / 2.0) < eps)
        {
            if (h == 1 || h == 2)
                h = entry::AzimuthQuadrant(value);
        }
    }
    if (azimuthReference == 0)
        value += kPi;
    else if (azimuthReference == 2)
        value += kPi / 2.0;
    else if (azimuthReference == 3)
        value += 3.0 * kPi / 2.0;
    if (!latLong)
        value = ReduceRadians(value);
    return value;
}

bool FactorCheck(Entry& e, bool distance, Failure& failure)
{
    int start = 0;
    int length = 0;
    std::wstring offending;
    const int r = entry::CheckFactorTerms(e.upper_, e.typed_, e.working_, start, length, offending, distance);
    if (r == 0)
        return true;
    failure = Plain(r == 1 ? 5532 : 5533, start, length, offending);
    return false;
}
} // namespace

double ParseAngleEntryStaged(void* reporterArgument, EntryErrorReporter* field, const String& text,
                             int* errorFlag, bool bearing, PointLookup* primary, PointLookup* secondary, int,
                             int isNorthAzi, int unitCode, int azimuthReference, bool silent,
                             int reporterCode, int* quadrantHint, int latLongType, int* hemisphereOut,
                             int hemisphereIn, int* secondErrorFlag)
{
    // A plain number in a non-bearing angle field is converted directly; anything the direct reading
    // would refuse goes through the whole pipeline, which reports it.
    if (!bearing && latLongType == 0)
    {
        double number = 0.0;
        int kind = PlainNumberKind(text, number);
        if ((kind == 1 || kind == 2) && !IsAngleOutOfRange(std::fabs(number), unitCode))
        {
            char digits[72];
            const int length = PlainNumberText(text, digits);
            const char* magnitude = digits[0] == '-' || digits[0] == '+' ? digits + 1 : digits;
            if (length > 0 && magnitude[0] != '\0' && magnitude[0] != '-' && magnitude[0] != '+')
            {
                if (unitCode == 2)
                {
                    const char* point = std::strchr(magnitude, '.');
                    if (point != nullptr && std::strlen(point + 1) < 3)
                        kind = 2;
                }
                double value = ReduceRadians(AngleTextToRadians(magnitude, unitCode, kind));
                if (digits[0] == '-')
                    value = -value;
                if (errorFlag != nullptr)
                    *errorFlag = 0;
                if (secondErrorFlag != nullptr)
                    *secondErrorFlag = 0;
                if (quadrantHint != nullptr)
                    *quadrantHint = 5;
                if (hemisphereOut != nullptr)
                    *hemisphereOut = 0;
                const double add[4] = {kPi, 0.0, kPi / 2.0, 3.0 * kPi / 2.0};
                if (azimuthReference >= 0 && azimuthReference <= 3)
                    value += add[azimuthReference];
                return ReduceRadians(value);
            }
        }
    }
    Entry e(reporterArgument, field, text, errorFlag, secondErrorFlag, silent, reporterCode);
    if (quadrantHint != nullptr)
        *quadrantHint = 1;
    if (hemisphereOut != nullptr)
        *hemisphereOut = 0;
    if (e.Empty())
        return kEntryUnsetValue;
    int hint = 5;
    const bool latLong = latLongType == 70 || latLongType == 71;
    if (!latLong)
    {
        int start = 0;
        int length = 0;
        std::wstring offending;
        const int r = entry::SubstitutePointReferences(e.working_, start, length, offending, primary,
                                                       secondary, azimuthReference, 0, 0, 0, 0, &hint);
        if (r != 0)
        {
            const int id = r <= 2 ? 1715 : (r <= 4 ? 1713 : 5543);
            return e.Fail(ReferenceFailure(id, start, length, offending));
        }
    }
    if (quadrantHint != nullptr)
        *quadrantHint = hint;
    Failure failure;
    if (!FactorCheck(e, false, failure))
    {
        StripHemisphereLetter(failure.part, latLongType, hemisphereIn);
        return e.Fail(failure, true);
    }
    entry::PackDmsTerms(e.working_);
    int start = 0;
    int length = 0;
    std::wstring part;
    int bearingCount = 0;
    int quadrant = 0;
    {
        // The bearing stage changes the text only when it succeeds.
        const int r =
            entry::ConvertBearingTerms(e.upper_, e.typed_, e.working_, start, length, part, unitCode, 0,
                                       isNorthAzi, &quadrant, bearingCount, latLongType);
        if (quadrant != 0 && quadrantHint != nullptr)
            *quadrantHint = quadrant;
        if (r == 1 || r == 2)
        {
            StripHemisphereLetter(part, latLongType, hemisphereIn);
            return e.Fail(Plain(r == 1 ? 2739 : 2820, start, length, part), true);
        }
    }
    if (bearing)
    {
        const int r = entry::ConvertBearingTerms(e.upper_, e.typed_, e.working_, start, length, part,
                                                 unitCode, 1, isNorthAzi, &quadrant, bearingCount, 0);
        if (quadrant != 0 && quadrantHint != nullptr)
            *quadrantHint = quadrant;
        if (r != 0)
            return e.Fail(Plain(r == 1 ? 2739 : (r == 2 ? 2820 : 2738), start, length, part), true);
    }
    {
        const int r = entry::ConvertAngleTerms(e.upper_, e.typed_, e.working_, start, length, part, unitCode,
                                               latLongType);
        if (r != 0)
        {
            StripHemisphereLetter(part, latLongType, hemisphereIn);
            const int id = r == 1 ? 2739 : (latLongType == 70 ? 10697 : (latLongType == 71 ? 10698 : 2738));
            return e.Fail(Plain(id, start, length, part), true);
        }
    }
    entry::RemoveMarkChar(e.working_, entry::kMark, 2);
    if (!ProductsAndQuotients(e, false, 0, failure))
        return e.Fail(failure);
    double value = 0.0;
    double between = 0.0;
    if (bearingCount == 2 && entry::AngleBetweenDirections(e.working_, between))
        value = between;
    else
        value = entry::SumSignedTerms(e.working_, false, 0);
    if (latLong && std::fabs(value) <= 1e-12 && hemisphereOut != nullptr)
        *hemisphereOut = !e.working_.empty() && e.working_[0] == L'-' ? 2 : 1;
    return FinishAngle(value, quadrantHint, azimuthReference, latLong);
}

double ParseVerticalAngleEntry(void* reporterArgument, EntryErrorReporter* field, const String& text,
                               int* errorFlag, PointLookup* primary, PointLookup* secondary, int,
                               int unitCode, int zenith, bool silent, int reporterCode, int* secondErrorFlag)
{
    Entry e(reporterArgument, field, text, errorFlag, secondErrorFlag, silent, reporterCode);
    if (e.Empty())
        return kEntryUnsetValue;
    int start = 0;
    int length = 0;
    std::wstring offending;
    const int r = entry::SubstitutePointReferences(e.working_, start, length, offending, primary, secondary,
                                                   1, 1, zenith, 0, 0, nullptr);
    if (r != 0)
        return e.Fail(ReferenceFailure(r <= 2 ? 1715 : 1713, start, length, offending));
    Failure failure;
    if (!FactorCheck(e, false, failure))
        return e.Fail(failure);
    entry::PackDmsTerms(e.working_);
    std::wstring part;
    const int a = entry::ConvertAngleTerms(e.upper_, e.typed_, e.working_, start, length, part, unitCode, 0);
    if (a != 0)
        return e.Fail(Plain(a == 1 ? 2739 : 2738, start, length, part));
    entry::RemoveMarkChar(e.working_, entry::kMark, 2);
    if (!ProductsAndQuotients(e, false, 0, failure))
        return e.Fail(failure);
    double value = entry::SumSignedTerms(e.working_, false, 0);
    if (zenith == 0)
        value = kPi / 2.0 - value;
    return ReduceRadians(value);
}

double ParseSlopeEntry(void* reporterArgument, EntryErrorReporter* field, const String& text, int* errorFlag,
                       int slopeType, bool silent, int reporterCode, int, int unitCode, PointLookup* primary,
                       PointLookup* secondary, int* secondErrorFlag)
{
    Entry e(reporterArgument, field, text, errorFlag, secondErrorFlag, silent, reporterCode);
    if (e.Empty())
        return kEntryUnsetValue;
    int start = 0;
    int length = 0;
    std::wstring offending;
    const int r = entry::SubstitutePointReferences(e.working_, start, length, offending, primary, secondary,
                                                   1, 3, 0, 0, 0, nullptr);
    if (r == 1 || r == 3)
        return e.Fail(ReferenceFailure(1715, start, length, offending));
    if (r == 2 || r == 4)
        return e.Fail(ReferenceFailure(1713, start, length, offending));
    if (r != 0)
        return e.Fail(Plain(5534, start, length, L" " + offending));
    entry::RemoveBlanks(e.working_, false);
    double value = 0.0;
    const int s = entry::SlopeTextToAngle(e.working_, slopeType, value, start, length, unitCode);
    if (s != 0 || std::fabs(value - kPi / 2.0) < 1e-17 || std::fabs(value - 3.0 * kPi / 2.0) < 1e-17)
        return e.Fail(Plain(5534, 0, static_cast<int>(e.typed_.size()), L" " + e.typed_));
    return value;
}

double ParseDistanceEntryStaged(void* reporterArgument, EntryErrorReporter* field, const String& text,
                                int* errorFlag, int distanceType, bool silent, int distanceReferenceMode,
                                int reporterCode, bool station, PointLookup* primary, PointLookup* secondary,
                                int, int unitCode, int* secondErrorFlag, int stationType)
{
    // A plain number in the field's unit (the usual entry) is read without rewriting the text.
    if (unitCode != 2)
    {
        double value = 0.0;
        const int kind = PlainNumberKind(text, value);
        const int plainMode = distanceType == 60 ? 1 : (distanceType == 61 ? 2 : 0);
        if (kind == 2 || (kind == 1 && plainMode != 1))
        {
            if (errorFlag != nullptr)
                *errorFlag = 0;
            if (secondErrorFlag != nullptr)
                *secondErrorFlag = 0;
            return value;
        }
    }
    Entry e(reporterArgument, field, text, errorFlag, secondErrorFlag, silent, reporterCode);
    if (e.Empty())
        return kEntryUnsetValue;
    const int plainMode = distanceType == 60 ? 1 : (distanceType == 61 ? 2 : 0);
    int suffixMode = 1;
    if (station)
    {
        entry::FoldStationPlusSigns(e.working_, stationType, unitCode);
        suffixMode = 2;
    }
    int start = 0;
    int length = 0;
    if (plainMode == 0)
    {
        std::wstring offending;
        const int r =
            entry::SubstitutePointReferences(e.working_, start, length, offending, primary, secondary, 1, 2,
                                             0, distanceReferenceMode, suffixMode, nullptr);
        if (r == 1 || r == 2)
            return e.Fail(ReferenceFailure(1715, start, length, offending));
        if (r == 3 || r == 4)
            return e.Fail(ReferenceFailure(1713, start, length, offending));
        if (r != 0)
            return e.Fail(Failure{});
    }
    entry::RemoveBlanks(e.working_, true);
    std::wstring bad;
    if (entry::NormalizeDistanceTerms(e.upper_, e.typed_, e.working_, start, length, bad, unitCode,
                                      station ? 0 : plainMode, distanceType) == 1)
        return e.Fail(Plain(2739, start, length, bad));
    Failure failure;
    if (!FactorCheck(e, true, failure))
        return e.Fail(failure);
    if (!ProductsAndQuotients(e, true, distanceType, failure))
        return e.Fail(failure);
    return entry::SumSignedTerms(e.working_, true, distanceType);
}

double ParseAngleEntry(void* reporterArgument, EntryErrorReporter* field, const String& text, int* errorFlag,
                       bool bearing, PointLookup* primary, PointLookup* secondary, int distanceUnit,
                       int isNorthAzi, int unitCode, int azimuthReference, bool silent, int reporterCode,
                       int* quadrantHint, int latLongType, int* hemisphereOut, int hemisphereIn,
                       int* secondErrorFlag)
{
    entry::DirectAngle direct;
    if (latLongType == 0 && entry::ReadAngleDirect(text, bearing, unitCode, direct))
    {
        if (errorFlag != nullptr)
            *errorFlag = 0;
        if (secondErrorFlag != nullptr)
            *secondErrorFlag = 0;
        if (hemisphereOut != nullptr)
            *hemisphereOut = 0;
        if (quadrantHint != nullptr)
            *quadrantHint = direct.quadrant != 0 ? direct.quadrant : 5;
        return FinishAngle(direct.value, quadrantHint, azimuthReference, false);
    }
    return ParseAngleEntryStaged(reporterArgument, field, text, errorFlag, bearing, primary, secondary,
                                 distanceUnit, isNorthAzi, unitCode, azimuthReference, silent, reporterCode,
                                 quadrantHint, latLongType, hemisphereOut, hemisphereIn, secondErrorFlag);
}

double ParseDistanceEntry(void* reporterArgument, EntryErrorReporter* field, const String& text,
                          int* errorFlag, int distanceType, bool silent, int distanceReferenceMode,
                          int reporterCode, bool station, PointLookup* primary, PointLookup* secondary,
                          int distanceUnit, int unitCode, int* secondErrorFlag, int stationType)
{
    double value = 0.0;
    if (entry::ReadDistanceDirect(text, distanceType, station, unitCode, stationType, value))
    {
        if (errorFlag != nullptr)
            *errorFlag = 0;
        if (secondErrorFlag != nullptr)
            *secondErrorFlag = 0;
        return value;
    }
    return ParseDistanceEntryStaged(reporterArgument, field, text, errorFlag, distanceType, silent,
                                    distanceReferenceMode, reporterCode, station, primary, secondary,
                                    distanceUnit, unitCode, secondErrorFlag, stationType);
}
