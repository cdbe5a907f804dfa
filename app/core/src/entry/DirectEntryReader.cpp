#include "entry/DirectEntryReader.h"

#include "core/entry/AngleReaders.h"
#include "core/entry/DistanceTerms.h"
#include "core/entry/EntryText.h"
#include "core/util/Conversions.h"
#include "entry/StationPlusSigns.h"

#include <cmath>
#include <cstring>

namespace entry
{
namespace
{
// Longer texts are rare enough to leave to the stages, and this bound keeps every number and
// every "%.16f" text of a result far below the 255 characters a stage reads of a term.
constexpr std::size_t kMaxText = 64;
constexpr int kMaxTerms = kMaxText / 2 + 1;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The typed text trimmed of blanks and tabs and upper-cased as the stages see it, in 8-bit
// characters; false when it is empty, too long, or holds anything but printable ASCII (inner
// blanks only where allowed).
bool Prepare(const String& text, char* out, std::size_t& size, bool innerBlanks)
{
    const wchar_t* p = text.c_str();
    std::size_t begin = 0;
    std::size_t end = text.Length();
    while (begin < end && (p[begin] == L' ' || p[begin] == L'\t'))
        ++begin;
    while (end > begin && (p[end - 1] == L' ' || p[end - 1] == L'\t'))
        --end;
    if (end == begin || end - begin > kMaxText)
        return false;
    size = 0;
    for (std::size_t i = begin; i < end; ++i)
    {
        wchar_t c = p[i];
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
        if (c == L' ' ? !innerBlanks : (c < 0x21 || c > 0x7E))
            return false;
        out[size++] = static_cast<char>(c);
    }
    out[size] = '\0';
    return true;
}

// The end of the number (digits, then a point and digits) that begins at i; i when there is none.
std::size_t ScanNumber(const char* s, std::size_t i, std::size_t n)
{
    std::size_t k = i;
    while (k < n && IsDigit(s[k]))
        ++k;
    if (k == i)
        return i;
    if (k < n && s[k] == '.')
    {
        std::size_t d = k + 1;
        while (d < n && IsDigit(s[d]))
            ++d;
        if (d == k + 1)
            return i;
        k = d;
    }
    return k;
}

std::size_t ScanLetters(const char* s, std::size_t i, std::size_t n)
{
    while (i < n && s[i] >= 'A' && s[i] <= 'Z')
        ++i;
    return i;
}

// The unit an angle suffix (D packed degrees, DD decimal degrees, R radians, G grads, MILS)
// names, -1 for none.
int AngleSuffixUnit(const char* s, std::size_t from, std::size_t to)
{
    const std::size_t n = to - from;
    if (n == 1)
        return s[from] == 'D' ? 0 : (s[from] == 'R' ? 3 : (s[from] == 'G' ? 1 : -1));
    if (n == 2 && s[from] == 'D' && s[from + 1] == 'D')
        return 4;
    if (n == 4 && std::memcmp(s + from, "MILS", 4) == 0)
        return 5;
    return -1;
}

// A NUL-terminated copy of s[from, to) in buffer (at least kMaxText + 1 bytes).
const char* Copy(const char* s, std::size_t from, std::size_t to, char* buffer)
{
    std::memcpy(buffer, s + from, to - from);
    buffer[to - from] = '\0';
    return buffer;
}

// The value a stage reads back from the "%.16f" text it wrote for value.
double Round16(double value)
{
    char buffer[400];
    FixedText16(value, buffer, sizeof buffer);
    buffer[255] = '\0';
    return AtoF(buffer);
}

// Values of the terms of an expression with the operator in front of each (0 for the first):
// quotients, then products, each rounded through its text as the stage that writes it does, then
// the left-to-right sum of the signed terms. False on a zero divisor or a result the stages would
// write with a sign of its own.
bool Evaluate(double* items, char* ops, int count, double& value)
{
    for (const char op : {'/', '*'})
        for (int i = 1; i < count;)
        {
            if (ops[i] != op)
            {
                ++i;
                continue;
            }
            if (op == '/' && items[i] == 0.0)
                return false;
            const double r = Round16(op == '/' ? items[i - 1] / items[i] : items[i - 1] * items[i]);
            if (std::signbit(r) || !std::isfinite(r))
                return false;
            items[i - 1] = r;
            for (int k = i + 1; k < count; ++k)
            {
                items[k - 1] = items[k];
                ops[k - 1] = ops[k];
            }
            --count;
        }
    double sum = items[0];
    for (int i = 1; i < count; ++i)
        sum = ops[i] == '+' ? items[i] + sum : sum - items[i];
    value = sum;
    return true;
}

// A converted angle term must stay a plain number in its text: no sign of its own.
bool Usable(double v)
{
    return std::isfinite(v) && !std::signbit(v);
}

// A quadrant bearing: N or S, a number, E or W.
bool ReadQuadrantBearing(const char* s, std::size_t n, int unit, DirectAngle& out)
{
    if (n < 3 || (s[0] != 'N' && s[0] != 'S') || (s[n - 1] != 'E' && s[n - 1] != 'W'))
        return false;
    if (ScanNumber(s, 1, n - 1) != n - 1)
        return false;
    const bool west = s[n - 1] == 'W';
    const int quadrant = s[0] == 'N' ? (west ? 4 : 1) : (west ? 3 : 2);
    char number[kMaxText + 8];
    Copy(s, 1, n - 1, number + 4);
    const char* digits = number + 4;
    const int kind = NumberKind(digits, nullptr);
    if (kind != 1 && kind != 2)
        return false;
    // Units whose values carry the quadrant as a leading digit get it, padded to its place.
    const char* packed = digits;
    if (unit != 2 && unit != 3 && unit != 4 && unit != 5)
    {
        const char* point = std::strchr(digits, '.');
        const std::size_t at =
            point == nullptr ? std::strlen(digits) : static_cast<std::size_t>(point - digits);
        std::size_t pad = 0;
        if (unit == 0)
            pad = at == 1 ? 1 : 0;
        else
            pad = at < 3 ? 3 - at : 0;
        char* front = number + 4 - pad;
        for (std::size_t k = 0; k < pad; ++k)
            front[k] = '0';
        *--front = static_cast<char>('0' + quadrant);
        packed = front;
    }
    const double value = AtoF(packed);
    if (CheckQuadrantBearingValue(value, unit) != 0)
        return false;
    const double azimuth = QuadrantBearingToAzimuth(value, unit, kind, quadrant, nullptr);
    if (!Usable(azimuth))
        return false;
    out.value = Round16(azimuth);
    out.quadrant = quadrant;
    return true;
}

// A plain number in a bearing field: a quadrant bearing when its digits carry a quadrant, an
// azimuth otherwise.
bool ReadPlainBearing(const char* s, int unit, DirectAngle& out)
{
    double value = 0.0;
    const int kind = NumberKind(s, &value);
    if (kind != 1 && kind != 2)
        return false;
    const int check = CheckQuadrantBearingValue(value, unit);
    const bool digitQuadrant = unit == 0 || unit == 1 || unit > 5 || (unit == 2 && kind == 1);
    if (check == 2)
        return false;
    double v = 0.0;
    if (check == 1 || !digitQuadrant)
    {
        if (IsAngleOutOfRange(value, unit))
            return false;
        v = ReduceRadians(AngleTextToRadians(s, unit, kind));
        out.quadrant = 0;
    }
    else
    {
        int q = 0;
        v = QuadrantBearingToAzimuth(value, unit, kind, 0, &q);
        if (v < 0.0)
            return false;
        out.quadrant = q;
    }
    if (!Usable(v))
        return false;
    out.value = Round16(v);
    return true;
}
} // namespace

bool ReadAngleDirect(const String& text, bool bearing, int unitCode, DirectAngle& out)
{
    char s[kMaxText + 1];
    std::size_t n = 0;
    if (!Prepare(text, s, n, false))
        return false;
    if (!IsDigit(s[0]))
        return ReadQuadrantBearing(s, n, unitCode, out);
    // A single number is read by the plain reading of angle fields, which does not round.
    if (!bearing && std::strpbrk(s, "+-*/") == nullptr && IsDigit(s[n - 1]))
        return false;
    double items[kMaxTerms];
    char ops[kMaxTerms];
    int count = 0;
    std::size_t i = 0;
    char number[kMaxText + 1];
    while (true)
    {
        const std::size_t end = ScanNumber(s, i, n);
        if (end == i || count == kMaxTerms)
            return false;
        const std::size_t termEnd = ScanLetters(s, end, n);
        int unit = unitCode;
        if (termEnd != end)
        {
            unit = AngleSuffixUnit(s, end, termEnd);
            if (unit < 0)
                return false;
        }
        const char op = i == 0 ? '\0' : s[i - 1];
        Copy(s, i, end, number);
        double value = 0.0;
        int kind = NumberKind(number, &value);
        if (kind != 1 && kind != 2)
            return false;
        if (op == '*' || op == '/')
        {
            // A factor is a plain number: with a suffix the stages refuse it.
            if (termEnd != end)
                return false;
            items[count] = AtoF(number);
        }
        else
        {
            if (bearing)
            {
                // Expressions in bearing fields weigh their signed terms as directions.
                if (i != 0 || termEnd != n)
                    return false;
                return ReadPlainBearing(number, unit, out);
            }
            if (IsAngleOutOfRange(value, unit))
                return false;
            if (unit == 2)
            {
                const char* point = std::strchr(number, '.');
                if (point != nullptr && std::strlen(point + 1) < 3)
                    kind = 2;
            }
            const double v = ReduceRadians(AngleTextToRadians(number, unit, kind));
            if (!Usable(v))
                return false;
            items[count] = Round16(v);
        }
        ops[count++] = op;
        if (termEnd == n)
            break;
        const char next = s[termEnd];
        if (next != '+' && next != '-' && next != '*' && next != '/')
            return false;
        i = termEnd + 1;
    }
    out.quadrant = 0;
    return Evaluate(items, ops, count, out.value);
}

namespace
{
struct UnitLetters
{
    const char* letters;
    DistanceUnit unit;
};

// Suffixes that name one unit, read as the stages read them after a number.
const UnitLetters kUnitLetters[] = {
    {"IFT", DistanceUnit::InternationalFoot},
    {"IN", DistanceUnit::Inch},
    {"FT", DistanceUnit::UsFoot},
    {"F", DistanceUnit::UsFoot},
    {"CM", DistanceUnit::Centimeter},
    {"DM", DistanceUnit::Decimeter},
    {"KM", DistanceUnit::Kilometer},
    {"NM", DistanceUnit::NauticalMile},
    {"YD", DistanceUnit::Yard},
    {"MI", DistanceUnit::Mile},
    {"I", DistanceUnit::InternationalFoot},
    {"MM", DistanceUnit::Millimeter},
    {"M", DistanceUnit::Meter},
};

bool Is(const char* s, std::size_t from, std::size_t to, const char* word)
{
    const std::size_t n = std::strlen(word);
    return to - from == n && std::memcmp(s + from, word, n) == 0;
}

// The value of the distance term s[from, to) in the field's unit; false when it is not a number
// with an optional unit, chains or links suffix. twoPart receives whether it is chains and links.
bool DistanceTermValue(const char* s, std::size_t from, std::size_t to, int fieldUnit, double& value,
                       bool& twoPart)
{
    char number[kMaxText + 1];
    twoPart = false;
    const std::size_t end = ScanNumber(s, from, to);
    if (end == from)
        return false;
    double first = 0.0;
    const int kind = NumberKind(Copy(s, from, end, number), &first);
    if (kind != 1 && kind != 2)
        return false;
    if (end == to)
    {
        value = AtoF(number);
        return true;
    }
    const std::size_t letters = ScanLetters(s, end, to);
    if (letters == to)
    {
        if (Is(s, end, to, "CH") || Is(s, end, to, "C") || Is(s, end, to, "LI") || Is(s, end, to, "L"))
        {
            const bool chains = s[end] == 'C';
            // Chains and links are written as feet and read back from their text.
            const double feet = chains ? first * 66.0 + 0.0 * 0.66 : 0.0 * 66.0 + first * 0.66;
            value = UnitValueInFieldUnit(Round16(feet), DistanceUnit::UsFoot, fieldUnit);
            return true;
        }
        for (const UnitLetters& u : kUnitLetters)
            if (Is(s, end, to, u.letters))
            {
                value = UnitValueInFieldUnit(AtoF(number), u.unit, fieldUnit);
                return true;
            }
        return false;
    }
    // Chains then links: 2CH50LI.
    if (!(Is(s, end, letters, "CH") || Is(s, end, letters, "C")))
        return false;
    const std::size_t linksEnd = ScanNumber(s, letters, to);
    if (linksEnd == letters || !(Is(s, linksEnd, to, "LI") || Is(s, linksEnd, to, "L")))
        return false;
    double links = 0.0;
    const int linksKind = NumberKind(Copy(s, letters, linksEnd, number), &links);
    if (linksKind != 1 && linksKind != 2)
        return false;
    twoPart = true;
    value = UnitValueInFieldUnit(Round16(first * 66.0 + links * 0.66), DistanceUnit::UsFoot, fieldUnit);
    return true;
}

bool IsFractionDenominator(const char* s, std::size_t from, std::size_t to)
{
    static const char* const kDenominators[] = {"2",   "4",   "8",   "16",   "32",   "64",
                                                "128", "256", "512", "1024", "2048", "4096"};
    for (const char* d : kDenominators)
        if (Is(s, from, to, d))
            return true;
    return false;
}

// Feet and inches: 5'6" or 5'6 1/2".
bool ReadFeetAndInches(const char* s, std::size_t n, int fieldUnit, double& value)
{
    char number[kMaxText + 1];
    const std::size_t feetEnd = ScanNumber(s, 0, n);
    if (feetEnd == 0 || feetEnd + 1 >= n || s[feetEnd] != '\'' || s[n - 1] != '"')
        return false;
    double feet = 0.0;
    double inches = 0.0;
    const int feetKind = NumberKind(Copy(s, 0, feetEnd, number), &feet);
    const std::size_t inchesEnd = ScanNumber(s, feetEnd + 1, n);
    if ((feetKind != 1 && feetKind != 2) || inchesEnd == feetEnd + 1)
        return false;
    const int inchesKind = NumberKind(Copy(s, feetEnd + 1, inchesEnd, number), &inches);
    if (inchesKind != 1 && inchesKind != 2)
        return false;
    double total = 0.0;
    if (inchesEnd == n - 1)
        total = feet + inches * kFootPerInch;
    else
    {
        if (s[inchesEnd] != ' ')
            return false;
        const std::size_t numeratorEnd = ScanNumber(s, inchesEnd + 1, n);
        if (numeratorEnd == inchesEnd + 1 || s[numeratorEnd] != '/' ||
            !IsFractionDenominator(s, numeratorEnd + 1, n - 1))
            return false;
        double numerator = 0.0;
        double denominator = 0.0;
        const int numeratorKind = NumberKind(Copy(s, inchesEnd + 1, numeratorEnd, number), &numerator);
        if (numeratorKind != 1 && numeratorKind != 2)
            return false;
        NumberKind(Copy(s, numeratorEnd + 1, n - 1, number), &denominator);
        total = feet + inches * kFootPerInch + numerator / (denominator * 12.0);
    }
    if (!Usable(total))
        return false;
    value = UnitValueInFieldUnit(Round16(total), DistanceUnit::UsFoot, fieldUnit);
    return true;
}
} // namespace

bool ReadDistanceDirect(const String& text, int distanceType, bool station, int unitCode, int stationType,
                        double& value)
{
    // Fields that show feet and inches read dotted feet-and-inch forms, and fields of whole or
    // plain numbers take no unit terms: both are left to the stages.
    if (unitCode == 2 || (!station && (distanceType == 60 || distanceType == 61)))
        return false;
    char s[kMaxText + 1];
    std::size_t n = 0;
    if (!Prepare(text, s, n, !station))
        return false;
    // A plain number is read by the plain reading of distance fields.
    if (ScanNumber(s, 0, n) == n)
        return false;
    if (!station && s[n - 1] == '"')
        return ReadFeetAndInches(s, n, distanceType, value);
    if (station && (stationType == 50 || stationType == 51))
    {
        bool marked[kMaxText] = {};
        bool any = false;
        MarkStationPlusSigns(s, n, stationType == 50 ? 2 : 3,
                             [&](std::size_t at)
                             {
                                 marked[at] = true;
                                 any = true;
                             });
        if (any)
        {
            std::size_t kept = 0;
            for (std::size_t k = 0; k < n; ++k)
                if (!marked[k])
                    s[kept++] = s[k];
            n = kept;
            s[n] = '\0';
            if (n == 0)
                return false;
        }
    }
    double items[kMaxTerms];
    char ops[kMaxTerms];
    int count = 0;
    std::size_t i = 0;
    while (true)
    {
        std::size_t end = i;
        while (end < n && s[end] != '+' && s[end] != '-' && s[end] != '*' && s[end] != '/')
            ++end;
        if (end == i || count == kMaxTerms)
            return false;
        const char op = i == 0 ? '\0' : s[i - 1];
        bool twoPart = false;
        if (!DistanceTermValue(s, i, end, distanceType, items[count], twoPart) || !Usable(items[count]))
            return false;
        // A factor of chains and links is not a number once its unit is stripped.
        if (twoPart && (op == '*' || op == '/'))
            return false;
        ops[count++] = op;
        if (end == n)
            break;
        i = end + 1;
    }
    return Evaluate(items, ops, count, value);
}

} // namespace entry
