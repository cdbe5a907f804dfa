#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <platform/CodePage.h>
#include <platform/Resources.h>
#include <platform/framework/String.h>
#include <platform/framework/WinApp.h>
#include <vector>

namespace
{
std::wstring Widen(const char* text)
{
    if (!text || !*text)
        return {};
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
    out.resize(static_cast<std::size_t>(n - 1));
    return out;
}

bool InSet(wchar_t ch, const wchar_t* set)
{
    return set && ch && std::wcschr(set, ch) != nullptr;
}

std::size_t Clamp(int value, std::size_t size)
{
    if (value < 0)
        return 0;
    return std::min(static_cast<std::size_t>(value), size);
}
} // namespace

CString::CString(const wchar_t* text, int length)
{
    if (text && length > 0)
    {
        // Stops at a terminator within the length, as the framework does.
        std::size_t n = 0;
        while (n < static_cast<std::size_t>(length) && text[n])
            ++n;
        s_.assign(text, n);
    }
}

CString::CString(const char* text) : s_(Widen(text)) {}

wchar_t CString::GetAt(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < s_.size() ? s_[static_cast<std::size_t>(index)]
                                                                     : 0;
}

void CString::SetAt(int index, wchar_t ch)
{
    if (index >= 0 && static_cast<std::size_t>(index) < s_.size())
        s_[static_cast<std::size_t>(index)] = ch;
}

CString& CString::operator=(const wchar_t* text)
{
    s_ = text ? text : L"";
    return *this;
}

CString& CString::operator=(const char* text)
{
    s_ = Widen(text);
    return *this;
}

CString& CString::operator=(wchar_t ch)
{
    s_.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& text)
{
    s_ += text.s_;
    return *this;
}

CString& CString::operator+=(const wchar_t* text)
{
    if (text)
        s_ += text;
    return *this;
}

CString& CString::operator+=(wchar_t ch)
{
    s_ += ch;
    return *this;
}

int CString::Compare(const wchar_t* text) const
{
    int c = std::wcscmp(s_.c_str(), text ? text : L"");
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CString::CompareNoCase(const wchar_t* text) const
{
    const wchar_t* a = s_.c_str();
    const wchar_t* b = text ? text : L"";
    for (;; ++a, ++b)
    {
        wint_t x = std::towlower(static_cast<wint_t>(*a)), y = std::towlower(static_cast<wint_t>(*b));
        if (x != y)
            return x < y ? -1 : 1;
        if (!*a)
            return 0;
    }
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    std::size_t start = Clamp(first, s_.size());
    if (count <= 0)
        return CString();
    return CString(s_.substr(start, static_cast<std::size_t>(count)));
}

CString CString::Left(int count) const
{
    return CString(s_.substr(0, Clamp(count, s_.size())));
}

CString CString::Right(int count) const
{
    std::size_t n = Clamp(count, s_.size());
    return CString(s_.substr(s_.size() - n));
}

CString CString::SpanIncluding(const wchar_t* set) const
{
    std::size_t n = 0;
    while (n < s_.size() && InSet(s_[n], set))
        ++n;
    return CString(s_.substr(0, n));
}

CString CString::SpanExcluding(const wchar_t* set) const
{
    std::size_t n = 0;
    while (n < s_.size() && !InSet(s_[n], set))
        ++n;
    return CString(s_.substr(0, n));
}

CString CString::Tokenize(const wchar_t* delimiters, int& start) const
{
    if (start < 0 || static_cast<std::size_t>(start) >= s_.size())
    {
        start = -1;
        return CString();
    }
    std::size_t i = static_cast<std::size_t>(start);
    while (i < s_.size() && InSet(s_[i], delimiters))
        ++i;
    if (i >= s_.size())
    {
        start = -1;
        return CString();
    }
    std::size_t j = i;
    while (j < s_.size() && !InSet(s_[j], delimiters))
        ++j;
    start = static_cast<int>(std::min(j + 1, s_.size() + 1));
    return CString(s_.substr(i, j - i));
}

int CString::Find(wchar_t ch, int start) const
{
    if (start < 0 || static_cast<std::size_t>(start) >= s_.size())
        return -1;
    auto at = s_.find(ch, static_cast<std::size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const wchar_t* text, int start) const
{
    if (!text || start < 0 || static_cast<std::size_t>(start) > s_.size())
        return -1;
    auto at = s_.find(text, static_cast<std::size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const
{
    auto at = s_.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const wchar_t* set) const
{
    for (std::size_t i = 0; i < s_.size(); ++i)
        if (InSet(s_[i], set))
            return static_cast<int>(i);
    return -1;
}

CString& CString::MakeUpper()
{
    for (auto& c : s_)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return *this;
}

CString& CString::MakeLower()
{
    for (auto& c : s_)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(s_.begin(), s_.end());
    return *this;
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}

CString& CString::Trim(wchar_t ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

CString& CString::Trim(const wchar_t* set)
{
    return TrimRight(set).TrimLeft(set);
}

CString& CString::TrimLeft()
{
    std::size_t n = 0;
    while (n < s_.size() && std::iswspace(static_cast<wint_t>(s_[n])))
        ++n;
    s_.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(wchar_t ch)
{
    std::size_t n = 0;
    while (n < s_.size() && s_[n] == ch)
        ++n;
    s_.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(const wchar_t* set)
{
    std::size_t n = 0;
    while (n < s_.size() && InSet(s_[n], set))
        ++n;
    s_.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    while (!s_.empty() && std::iswspace(static_cast<wint_t>(s_.back())))
        s_.pop_back();
    return *this;
}

CString& CString::TrimRight(wchar_t ch)
{
    while (!s_.empty() && s_.back() == ch)
        s_.pop_back();
    return *this;
}

CString& CString::TrimRight(const wchar_t* set)
{
    while (!s_.empty() && InSet(s_.back(), set))
        s_.pop_back();
    return *this;
}

int CString::Replace(wchar_t from, wchar_t to)
{
    int count = 0;
    for (auto& c : s_)
        if (c == from)
        {
            c = to;
            ++count;
        }
    return count;
}

int CString::Replace(const wchar_t* from, const wchar_t* to)
{
    if (!from || !*from)
        return 0;
    std::wstring f = from, t = to ? to : L"";
    int count = 0;
    std::size_t at = 0;
    while ((at = s_.find(f, at)) != std::wstring::npos)
    {
        s_.replace(at, f.size(), t);
        at += t.size();
        ++count;
    }
    return count;
}

int CString::Remove(wchar_t ch)
{
    std::size_t before = s_.size();
    s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
    return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, wchar_t ch)
{
    s_.insert(Clamp(index, s_.size()), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const wchar_t* text)
{
    if (text)
        s_.insert(Clamp(index, s_.size()), text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    if (count > 0 && index >= 0 && static_cast<std::size_t>(index) < s_.size())
        s_.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    return GetLength();
}

void CString::FormatV(const wchar_t* format, va_list args)
{
    s_.clear();
    if (!format)
        return;
    // vswprintf reports only failure when the buffer is short, so grow until
    // the text fits (bounded, so a runaway format cannot take all memory).
    std::vector<wchar_t> buffer(256);
    for (;;)
    {
        va_list copy;
        va_copy(copy, args);
        int n = std::vswprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (n >= 0)
        {
            s_.assign(buffer.data(), static_cast<std::size_t>(n));
            return;
        }
        if (buffer.size() >= (1u << 24))
            return;
        buffer.resize(buffer.size() * 4);
    }
}

void CString::Format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const wchar_t* format, ...)
{
    std::wstring keep = s_;
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
    s_ = keep + s_;
}

BOOL CString::LoadString(UINT id, HINSTANCE module)
{
    if (!module)
        module = AfxGetResourceHandle();
    std::vector<wchar_t> buffer(4096);
    int n = LoadStringW(module, id, buffer.data(), static_cast<int>(buffer.size()));
    s_.assign(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
    return n > 0 ? TRUE : FALSE;
}

wchar_t* CString::GetBuffer(int minLength)
{
    if (minLength > 0 && static_cast<std::size_t>(minLength) > s_.size())
        s_.resize(static_cast<std::size_t>(minLength));
    return s_.data();
}

wchar_t* CString::GetBufferSetLength(int length)
{
    s_.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return s_.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        s_.resize(std::wcslen(s_.c_str()));
    else
        s_.resize(std::min(static_cast<std::size_t>(newLength), s_.size()));
}

std::string CStringToNarrow(const CString& text)
{
    if (text.IsEmpty())
        return {};
    int n = WideCharToMultiByte(CP_ACP, 0, text.GetString(), -1, nullptr, 0);
    if (n <= 0)
        return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.GetString(), -1, out.data(), n);
    out.resize(static_cast<std::size_t>(n - 1));
    return out;
}
