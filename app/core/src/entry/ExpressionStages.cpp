#include "core/entry/ExpressionStages.h"

#include "core/entry/AngleReaders.h"
#include "core/entry/DistanceTerms.h"
#include "core/entry/EntryText.h"

#include <algorithm>
#include <basekit/StringList.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwctype>

namespace
{
std::wstring W(const String& s)
{
    return std::wstring(s.c_str(), s.Length());
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// A "+" or "-" at i that is the sign of an exponent within a number (1.5E-3).
bool IsExponentAt(const std::wstring& text, std::size_t i)
{
    if (i < 2 || i + 1 >= text.size() || (text[i] != L'+' && text[i] != L'-'))
        return false;
    if (text[i - 1] != L'E' && text[i - 1] != L'e')
        return false;
    if (!IsDigit(text[i + 1]) || !(IsDigit(text[i - 2]) || text[i - 2] == L'.'))
        return false;
    // The characters before the E must form a number, not a word that ends in a digit.
    std::size_t k = i - 1;
    while (k > 0 && (IsDigit(text[k - 1]) || text[k - 1] == L'.'))
        --k;
    return k == 0 || !std::iswalpha(static_cast<wint_t>(text[k - 1]));
}
} // namespace

namespace entry
{

wchar_t DegreeSign()
{
    const unsigned cp = GetLoadTimeCodePage();
    return cp == 936 || cp == 949 ? 0x00BA : 0x00B0;
}

double SumSignedTerms(const std::wstring& text, bool convert, int distanceType)
{
    double value = 0.0;
    wchar_t previous = 0;
    std::wstring term;
    auto finish = [&]()
    {
        double x = 0.0;
        if (convert)
            x = TermValueInFieldUnit(term, distanceType, 1.0);
        else
            x = LeadingNumber(term);
        if (previous == L'+')
            value = x + value;
        else if (previous == L'-')
            value = value - x;
        else
            value = x;
    };
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        if ((c == L'+' || c == L'-') && !IsExponentAt(text, i))
        {
            finish();
            previous = c;
            term.clear();
        }
        else
            term += c;
    }
    if (!term.empty())
        finish();
    return value;
}

int CheckFactorTerms(const std::wstring& typedUpper, const std::wstring& typed, const std::wstring& text,
                     int& selectionStart, int& selectionLength, std::wstring& offending, bool distance)
{
    // Only factor terms are checked: a text without a product or quotient has none.
    if (text.find_first_of(L"*/") == std::wstring::npos)
        return 0;
    int result = 0;
    ForEachTerm(text,
                [&](const std::wstring& term) -> bool
                {
                    if ((term[0] != L'*' && term[0] != L'/') || term.find(kMark) != std::wstring::npos)
                        return true;
                    const std::size_t found = typedUpper.find(term);
                    selectionStart = found == std::wstring::npos ? 0 : static_cast<int>(found) + 1;
                    selectionLength = static_cast<int>(term.size()) - 1;
                    std::wstring factor = term;
                    RemoveBlanks(factor, false);
                    factor.erase(0, 1);
                    if (distance)
                        StripUnitSuffix(factor);
                    char buffer[256];
                    TermToChars(factor, buffer);
                    if (NumberKind(buffer, nullptr) == 0)
                    {
                        const std::size_t start = std::min<std::size_t>(selectionStart, typed.size());
                        offending = typed.substr(start, static_cast<std::size_t>(selectionLength));
                        result = term[0] == L'*' ? 1 : 2;
                        return false;
                    }
                    return true;
                });
    return result;
}

void PadDmsFields(std::wstring& text, wchar_t degree, wchar_t minute, wchar_t second)
{
    auto pad = [&text](std::size_t from, std::size_t to)
    {
        const std::size_t n = to - from;
        if (n == 0)
            text.insert(from, L"00");
        else if (n == 1)
            text.insert(from, L"0");
    };
    std::size_t f = text.find(degree);
    const std::size_t h = text.find(minute);
    if (f != std::wstring::npos && h != std::wstring::npos && h > f)
        pad(f + 1, h);
    f = text.find(degree);
    const std::size_t after = f == std::wstring::npos ? std::wstring::npos : f + 1;
    const std::size_t b = text.find(minute);
    const std::size_t a = text.find(second);
    const std::size_t c = text.rfind(L'.');
    const bool bAfterF = after == std::wstring::npos ? true : (b != std::wstring::npos && b > after);
    if (b != std::wstring::npos && a != std::wstring::npos && bAfterF && a > b)
    {
        if (c == std::wstring::npos)
            pad(b + 1, a);
        else if (c > b && c < a)
            pad(b + 1, c);
    }
}

void RemoveMarkChar(std::wstring& text, wchar_t mark, int mode)
{
    if (mode == 0)
    {
        const std::size_t p = text.find(mark);
        if (p != std::wstring::npos)
            text.erase(p, 1);
    }
    else if (mode == 1)
    {
        const std::size_t p = text.find(mark);
        const std::size_t q = text.rfind(L'.');
        if (p != q && q != std::wstring::npos)
            text.erase(q, 1);
    }
    else if (mode == 2)
        text.erase(std::remove(text.begin(), text.end(), mark), text.end());
}

void DmsTextToPacked(std::wstring& text)
{
    const wchar_t degree = DegreeSign();
    PadDmsFields(text, degree, L'\'', L'"');
    const std::size_t p = text.find(degree);
    if (p != std::wstring::npos)
        text.replace(p, 1, L".");
    RemoveMarkChar(text, L'.', 1);
    RemoveMarkChar(text, L'"', 0);
    RemoveMarkChar(text, L'\'', 0);
}

namespace
{
// True when packing can change the text: it has a degree, minute or second mark, or more than one
// point. Packing leaves any other text as it is.
bool NeedsPacking(const std::wstring& text, wchar_t degree)
{
    int points = 0;
    for (const wchar_t c : text)
        if (c == degree || c == L'\'' || c == L'"' || (c == L'.' && ++points > 1))
            return true;
    return false;
}
} // namespace

void PackDmsTerms(std::wstring& text)
{
    const wchar_t degree = DegreeSign();
    if (!NeedsPacking(text, degree))
        return;
    std::wstring rebuilt;
    rebuilt.reserve(text.size());
    std::wstring t;
    ForEachTerm(text,
                [&](const std::wstring& term) -> bool
                {
                    if (term.find(kMark) != std::wstring::npos || !NeedsPacking(term, degree))
                    {
                        rebuilt += term;
                        return true;
                    }
                    t = term;
                    DmsTextToPacked(t);
                    rebuilt += t;
                    return true;
                });
    text.swap(rebuilt);
}

int NormalizeDistanceTerms(const std::wstring& typedUpper, const std::wstring& typed, std::wstring& text,
                           int& selectionStart, int& selectionLength, std::wstring& badTerm,
                           int displayOption, int plainNumberMode, int fieldUnit)
{
    std::wstring rebuilt;
    int rewritten = 0;
    bool lastHasExponent = false;
    std::size_t i = 0;
    std::wstring term;
    std::wstring spanTerm;
    std::wstring check;
    auto isOp = [](wchar_t c) { return c == L'+' || c == L'-' || c == L'*' || c == L'/'; };
    while (i <= text.size())
    {
        // Collect one term: its leading operator (if any) and the characters up to the next operator.
        term.clear();
        if (i < text.size())
            term += text[i++];
        bool exponent = false;
        while (i < text.size() && !isOp(text[i]))
        {
            term += text[i++];
            if (i < text.size() && (text[i] == L'+' || text[i] == L'-') && !term.empty() &&
                (term.back() == L'E' || term.back() == L'e'))
            {
                std::size_t digits = 0;
                while (i + 1 + digits < text.size() && IsDigit(text[i + 1 + digits]))
                    ++digits;
                if (digits >= 1 && digits <= 3)
                {
                    term.append(text, i, digits + 1);
                    i += digits + 1;
                    exponent = true;
                }
            }
        }
        if (term.empty())
            break;
        if (term[0] == L'*' || term[0] == L'/')
        {
            rebuilt += term;
            lastHasExponent = false;
            if (i >= text.size())
                break;
            continue;
        }
        // The selection is that of the last term read; it is looked up only when it is needed.
        spanTerm = term;
        auto setSpan = [&]()
        {
            TermErrorSpan(typedUpper, spanTerm, selectionStart, selectionLength);
            if (selectionStart < 0)
            {
                selectionStart = 0;
                selectionLength = static_cast<int>(typed.size());
            }
        };
        wchar_t sign = 0;
        if (term[0] == L'+' || term[0] == L'-')
        {
            sign = term[0];
            term.erase(0, 1);
        }
        bool fraction = false;
        if (plainNumberMode == 0 && i < text.size() && text[i] == L'/')
        {
            const std::size_t inch = text.find(L'"', i + 1);
            if (inch != std::wstring::npos && IsFractionDenominator(text.substr(i + 1, inch - i - 1)))
            {
                term.append(text, i, inch - i + 1);
                i = inch + 1;
                fraction = true;
            }
        }
        if (plainNumberMode == 0 && NormalizeFeetInchTerm(term, fraction, displayOption, fieldUnit) == 1)
            ++rewritten;
        check = term;
        double chains = 0.0;
        double links = 0.0;
        bool ok = false;
        if (plainNumberMode == 0 && ParseChainsAndLinks(check, chains, links))
            ok = true;
        else
        {
            if (plainNumberMode == 0)
                StripUnitSuffix(check);
            char buffer[256];
            TermToChars(check, buffer);
            const int kind = NumberKind(buffer, nullptr);
            ok = plainNumberMode == 1 ? kind == 2 : (kind == 1 || kind == 2);
        }
        if (!ok)
        {
            setSpan();
            const std::size_t start =
                std::min<std::size_t>(static_cast<std::size_t>(selectionStart), typed.size());
            badTerm = typed.substr(start, static_cast<std::size_t>(std::max(selectionLength, 0)));
            return 1;
        }
        // A number written with an exponent becomes plain so that later stages see one number.
        lastHasExponent = exponent;
        if (exponent)
        {
            term = FixedText(LeadingNumber(term));
            ++rewritten;
        }
        if (sign != 0)
            rebuilt += sign;
        rebuilt += term;
        if (i >= text.size())
            break;
    }
    (void)lastHasExponent;
    if (!spanTerm.empty())
    {
        TermErrorSpan(typedUpper, spanTerm, selectionStart, selectionLength);
        if (selectionStart < 0)
        {
            selectionStart = 0;
            selectionLength = static_cast<int>(typed.size());
        }
    }
    if (rewritten > 0)
        text.swap(rebuilt);
    return 0;
}

int ApplyProductsOrQuotients(const std::wstring& typedUpper, std::wstring& text, int& selectionStart,
                             int& selectionLength, bool multiply, bool convert, int fieldUnit)
{
    const wchar_t op = multiply ? L'*' : L'/';
    auto bounds = [multiply](wchar_t c)
    { return c == L'+' || c == L'-' || c == L'*' || (!multiply && c == L'/'); };
    for (int guard = 0; guard < 100000; ++guard)
    {
        const std::size_t at = text.find(op);
        if (at == std::wstring::npos)
            return 0;
        std::size_t left = at;
        while (left > 0 && !(bounds(text[left - 1]) && !IsExponentAt(text, left - 1)))
            --left;
        std::size_t right = at + 1;
        while (right < text.size() && !(bounds(text[right]) && !IsExponentAt(text, right)))
            ++right;
        std::wstring leftFactor = text.substr(left, at - left);
        std::wstring rightFactor = text.substr(at + 1, right - at - 1);
        const std::wstring rightTyped = rightFactor;
        double a = 0.0;
        double b = 0.0;
        if (convert)
        {
            a = ConvertTermToFieldUnit(leftFactor, fieldUnit, 1.0);
            b = ConvertTermToFieldUnit(rightFactor, fieldUnit, 1.0);
        }
        else
        {
            a = LeadingNumber(leftFactor);
            b = LeadingNumber(rightFactor);
        }
        double result = 0.0;
        if (multiply)
            result = a * b;
        else
        {
            if (b == 0.0)
            {
                const std::size_t found = typedUpper.find(L"/" + rightTyped);
                selectionStart = found == std::wstring::npos ? 0 : static_cast<int>(found) + 1;
                selectionLength = static_cast<int>(rightTyped.size());
                return 1;
            }
            result = a / b;
        }
        text.replace(left, right - left, FixedText(result));
    }
    return 0;
}

bool AngleBetweenDirections(const std::wstring& text, double& angle)
{
    const auto plus = std::count(text.begin(), text.end(), L'+');
    const auto minus = std::count(text.begin(), text.end(), L'-');
    wchar_t sign = 0;
    if (plus == 1 && minus != 1)
        sign = L'+';
    else if (minus == 1 && plus != 1)
        sign = L'-';
    else
        return false;
    const std::size_t p = text.find(sign);
    const double a = LeadingNumber(text.substr(0, p));
    const double b = LeadingNumber(text.substr(p + 1));
    constexpr double kTwoPi = 6.283185307179586;
    auto reduce = [](double from, double to)
    {
        // to - from brought into [0, 2π).
        const double d = std::fabs(from - to);
        return from > to ? kTwoPi - d : d;
    };
    angle = sign == L'-' ? reduce(a, b) : reduce(b, a);
    return true;
}

} // namespace entry

double SumSignedTerms(const String& text, bool convert, int distanceType, int)
{
    return entry::SumSignedTerms(W(text), convert, distanceType);
}

int CheckFactorTerms(const String& typed, const String& text, int& selectionStart, int& selectionLength,
                     String& offending, bool distance)
{
    std::wstring o;
    const int r = entry::CheckFactorTerms(entry::Upper(W(typed)), W(typed), W(text), selectionStart,
                                          selectionLength, o, distance);
    offending = String(o.c_str());
    return r;
}

void PackDmsTerms(String& text)
{
    std::wstring w = W(text);
    entry::PackDmsTerms(w);
    text = String(w.c_str());
}

void DmsTextToPacked(String& text)
{
    std::wstring w = W(text);
    entry::DmsTextToPacked(w);
    text = String(w.c_str());
}

void PadDmsFields(String& text, const String& degreeMark, const String& minuteMark, const String& secondMark)
{
    std::wstring w = W(text);
    auto first = [](const String& s) { return s.IsEmpty() ? L'\0' : s.c_str()[0]; };
    entry::PadDmsFields(w, first(degreeMark), first(minuteMark), first(secondMark));
    text = String(w.c_str());
}

void ReplaceFirstChar(String& text, const String& mark, const String& replacement)
{
    if (mark.IsEmpty())
        return;
    std::wstring w = W(text);
    const std::size_t p = w.find(mark.c_str()[0]);
    if (p != std::wstring::npos)
        w.replace(p, 1, W(replacement));
    text = String(w.c_str());
}

void RemoveMarkChar(String& text, const String& mark, int mode)
{
    if (mark.IsEmpty())
        return;
    std::wstring w = W(text);
    entry::RemoveMarkChar(w, mark.c_str()[0], mode);
    text = String(w.c_str());
}

int NormalizeDistanceTerms(const String& typed, String& text, int& selectionStart, int& selectionLength,
                           String& badTerm, int displayOption, int plainNumberMode, int fieldUnit)
{
    std::wstring w = W(text);
    std::wstring bad;
    const int r =
        entry::NormalizeDistanceTerms(entry::Upper(W(typed)), W(typed), w, selectionStart, selectionLength,
                                      bad, displayOption, plainNumberMode, fieldUnit);
    text = String(w.c_str());
    badTerm = String(bad.c_str());
    return r;
}

int ApplyProductsOrQuotients(const String& typed, String& text, int& selectionStart, int& selectionLength,
                             bool multiply, bool convert, int fieldUnit, int)
{
    std::wstring w = W(text);
    const int r = entry::ApplyProductsOrQuotients(entry::Upper(W(typed)), w, selectionStart, selectionLength,
                                                  multiply, convert, fieldUnit);
    text = String(w.c_str());
    return r;
}

bool AngleBetweenDirections(const String& text, double& angle)
{
    return entry::AngleBetweenDirections(W(text), angle);
}
