#include <atomic>
#include <climits>
#include <cstring>
#include <cwchar>
#include <iconv.h>
#include <memory>
#include <platform/CodePage.h>
#include <string>

namespace
{
std::atomic<unsigned> g_ansiCodePage{1252};
std::atomic<unsigned> g_oemCodePage{437};
std::atomic<unsigned short> g_uiLanguage{0x0409};
thread_local int t_lastError = CODEPAGE_ERROR_NONE;

const char32_t kReplacement = 0xFFFD;

int Fail(int error)
{
    t_lastError = error;
    return 0;
}

// One code page: reads one character from bytes, writes one character as bytes.
class Codec
{
public:
    virtual ~Codec() = default;
    // Reads the character at s (avail >= 1 bytes). Returns the bytes it takes
    // (at least 1); valid is false for a byte sequence the code page lacks.
    virtual std::size_t Decode(const unsigned char* s, std::size_t avail, char32_t& cp, bool& valid) = 0;
    // Writes cp into out (room for 8 bytes); 0 when the code page lacks it.
    virtual std::size_t Encode(char32_t cp, char* out) = 0;
    virtual bool IsUtf8() const { return false; }
};

class Utf8Codec : public Codec
{
public:
    std::size_t Decode(const unsigned char* s, std::size_t avail, char32_t& cp, bool& valid) override
    {
        valid = false;
        cp = kReplacement;
        unsigned char b = s[0];
        if (b < 0x80)
        {
            cp = b;
            valid = true;
            return 1;
        }
        std::size_t need;
        char32_t value;
        char32_t minimum;
        if (b >= 0xC2 && b <= 0xDF)
        {
            need = 2;
            value = b & 0x1F;
            minimum = 0x80;
        }
        else if (b >= 0xE0 && b <= 0xEF)
        {
            need = 3;
            value = b & 0x0F;
            minimum = 0x800;
        }
        else if (b >= 0xF0 && b <= 0xF4)
        {
            need = 4;
            value = b & 0x07;
            minimum = 0x10000;
        }
        else
            return 1; // continuation byte, 0xC0, 0xC1 or 0xF5..0xFF
        std::size_t i = 1;
        for (; i < need; ++i)
        {
            if (i >= avail || (s[i] & 0xC0) != 0x80)
                return i; // cut short: the bytes read so far are one bad sequence
            value = (value << 6) | (s[i] & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return need;
        cp = value;
        valid = true;
        return need;
    }

    std::size_t Encode(char32_t cp, char* out) override
    {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return 0;
        if (cp < 0x80)
        {
            out[0] = static_cast<char>(cp);
            return 1;
        }
        if (cp < 0x800)
        {
            out[0] = static_cast<char>(0xC0 | (cp >> 6));
            out[1] = static_cast<char>(0x80 | (cp & 0x3F));
            return 2;
        }
        if (cp < 0x10000)
        {
            out[0] = static_cast<char>(0xE0 | (cp >> 12));
            out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out[2] = static_cast<char>(0x80 | (cp & 0x3F));
            return 3;
        }
        out[0] = static_cast<char>(0xF0 | (cp >> 18));
        out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (cp & 0x3F));
        return 4;
    }

    bool IsUtf8() const override { return true; }
};

// Windows Latin-1: ISO 8859-1 with printable characters in 0x80..0x9F. The five
// bytes that code page leaves open keep the C1 control of the same number, so
// that every byte survives a round trip.
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

class SingleByteCodec : public Codec
{
public:
    enum Kind
    {
        Windows1252,
        Latin1,
        Ascii
    };
    explicit SingleByteCodec(Kind kind) : kind_(kind) {}

    std::size_t Decode(const unsigned char* s, std::size_t, char32_t& cp, bool& valid) override
    {
        unsigned char b = s[0];
        valid = true;
        cp = b;
        if (kind_ == Ascii && b >= 0x80)
        {
            valid = false;
            cp = kReplacement;
        }
        else if (kind_ == Windows1252 && b >= 0x80 && b <= 0x9F)
            cp = kCp1252High[b - 0x80];
        return 1;
    }

    std::size_t Encode(char32_t cp, char* out) override
    {
        if (cp < 0x80)
        {
            out[0] = static_cast<char>(cp);
            return 1;
        }
        if (kind_ == Ascii)
            return 0;
        if (kind_ == Windows1252)
        {
            for (int i = 0; i < 32; ++i)
                if (kCp1252High[i] == cp)
                {
                    out[0] = static_cast<char>(0x80 + i);
                    return 1;
                }
            if (cp >= 0x80 && cp <= 0x9F)
                return 0;
        }
        if (cp <= 0xFF)
        {
            out[0] = static_cast<char>(cp);
            return 1;
        }
        return 0;
    }

private:
    Kind kind_;
};

// Any other code page, through the C library's converters, one character at
// a time so that character boundaries and unmappable characters stay visible.
class IconvCodec : public Codec
{
public:
    explicit IconvCodec(const std::string& name) : name_(name) {}
    ~IconvCodec() override
    {
        if (decoder_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(decoder_);
        if (encoder_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(encoder_);
    }

    bool Open()
    {
        decoder_ = iconv_open("WCHAR_T", name_.c_str());
        encoder_ = iconv_open(name_.c_str(), "WCHAR_T");
        return decoder_ != reinterpret_cast<iconv_t>(-1) && encoder_ != reinterpret_cast<iconv_t>(-1);
    }

    std::size_t Decode(const unsigned char* s, std::size_t avail, char32_t& cp, bool& valid) override
    {
        valid = false;
        cp = kReplacement;
        iconv(decoder_, nullptr, nullptr, nullptr, nullptr);
        wchar_t out = 0;
        char* in = const_cast<char*>(reinterpret_cast<const char*>(s));
        std::size_t inLeft = avail;
        char* outPtr = reinterpret_cast<char*>(&out);
        std::size_t outLeft = sizeof(out);
        iconv(decoder_, &in, &inLeft, &outPtr, &outLeft);
        std::size_t used = avail - inLeft;
        if (outLeft == 0 && used > 0)
        {
            cp = static_cast<char32_t>(out);
            valid = true;
            return used;
        }
        return 1;
    }

    std::size_t Encode(char32_t cp, char* out) override
    {
        iconv(encoder_, nullptr, nullptr, nullptr, nullptr);
        wchar_t w = static_cast<wchar_t>(cp);
        char* in = reinterpret_cast<char*>(&w);
        std::size_t inLeft = sizeof(w);
        char* outPtr = out;
        std::size_t outLeft = 8;
        std::size_t r = iconv(encoder_, &in, &inLeft, &outPtr, &outLeft);
        if (r == static_cast<std::size_t>(-1) || inLeft != 0)
            return 0;
        // Stateful code pages end in their initial shift state.
        iconv(encoder_, nullptr, nullptr, &outPtr, &outLeft);
        return 8 - outLeft;
    }

private:
    std::string name_;
    iconv_t decoder_ = reinterpret_cast<iconv_t>(-1);
    iconv_t encoder_ = reinterpret_cast<iconv_t>(-1);
};

unsigned Resolve(unsigned code_page)
{
    if (code_page == CP_ACP)
        return g_ansiCodePage.load();
    if (code_page == CP_OEMCP)
        return g_oemCodePage.load();
    return code_page;
}

std::unique_ptr<Codec> MakeCodec(unsigned code_page)
{
    code_page = Resolve(code_page);
    switch (code_page)
    {
    case CP_UTF8:
        return std::make_unique<Utf8Codec>();
    case 1252:
        return std::make_unique<SingleByteCodec>(SingleByteCodec::Windows1252);
    case 28591:
        return std::make_unique<SingleByteCodec>(SingleByteCodec::Latin1);
    case 20127:
        return std::make_unique<SingleByteCodec>(SingleByteCodec::Ascii);
    case 0:
    case 1:
    case 2:
    case 3:
    case 1200:
    case 1201:
    case 12000:
    case 12001:
    case 65000:
        // Place holders and UTF-16/32/7 are no 8-bit code pages.
        return nullptr;
    default:
        break;
    }
    auto codec = std::make_unique<IconvCodec>("CP" + std::to_string(code_page));
    if (!codec->Open())
        return nullptr;
    return codec;
}

// The next character of wide text: a surrogate pair counts as one.
std::size_t NextWide(const wchar_t* w, std::size_t avail, char32_t& cp)
{
    char32_t c = static_cast<char32_t>(w[0]);
    if (c >= 0xD800 && c <= 0xDBFF && avail > 1)
    {
        char32_t low = static_cast<char32_t>(w[1]);
        if (low >= 0xDC00 && low <= 0xDFFF)
        {
            cp = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            return 2;
        }
    }
    cp = c;
    return 1;
}

// Bytes of one wide character, the default character standing in for one the
// code page lacks. Returns the byte count.
std::size_t EncodeOne(Codec& codec, char32_t cp, const char* default_char, char* out, bool& usedDefault)
{
    std::size_t n = codec.Encode(cp, out);
    if (n != 0)
        return n;
    if (codec.IsUtf8())
        return codec.Encode(kReplacement, out);
    usedDefault = true;
    out[0] = default_char ? default_char[0] : '?';
    return 1;
}
} // namespace

int MultiByteToWideChar(unsigned code_page, unsigned long flags, const char* text, int count, wchar_t* wide,
                        int wide_size)
{
    if (!text || count == 0 || count < -1 || wide_size < 0 || (wide_size > 0 && !wide))
        return Fail(CODEPAGE_ERROR_INVALID_PARAMETER);
    std::unique_ptr<Codec> codec = MakeCodec(code_page);
    if (!codec)
        return Fail(CODEPAGE_ERROR_INVALID_PARAMETER);
    std::size_t length = count == -1 ? std::strlen(text) + 1 : static_cast<std::size_t>(count);
    if (length > static_cast<std::size_t>(INT_MAX))
        return Fail(CODEPAGE_ERROR_INVALID_PARAMETER);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t at = 0;
    int written = 0;
    while (at < length)
    {
        char32_t cp;
        bool valid;
        std::size_t used = codec->Decode(s + at, length - at, cp, valid);
        if (!valid)
        {
            if (flags & MB_ERR_INVALID_CHARS)
                return Fail(CODEPAGE_ERROR_NO_UNICODE_TRANSLATION);
            cp = kReplacement;
        }
        at += used;
        if (wide_size > 0)
        {
            if (written >= wide_size)
                return Fail(CODEPAGE_ERROR_INSUFFICIENT_BUFFER);
            wide[written] = static_cast<wchar_t>(cp);
        }
        ++written;
    }
    t_lastError = CODEPAGE_ERROR_NONE;
    return written;
}

int WideCharToMultiByte(unsigned code_page, unsigned long, const wchar_t* wide, int count, char* text,
                        int size, const char* default_char, bool* used_default)
{
    if (used_default)
        *used_default = false;
    if (!wide || count == 0 || count < -1 || size < 0 || (size > 0 && !text))
        return Fail(CODEPAGE_ERROR_INVALID_PARAMETER);
    std::unique_ptr<Codec> codec = MakeCodec(code_page);
    if (!codec)
        return Fail(CODEPAGE_ERROR_INVALID_PARAMETER);
    std::size_t length = count == -1 ? std::wcslen(wide) + 1 : static_cast<std::size_t>(count);
    std::size_t at = 0;
    std::size_t written = 0;
    bool usedDefault = false;
    while (at < length)
    {
        char32_t cp;
        at += NextWide(wide + at, length - at, cp);
        char bytes[8];
        std::size_t n = EncodeOne(*codec, cp, default_char, bytes, usedDefault);
        if (written + n > static_cast<std::size_t>(INT_MAX))
            return Fail(CODEPAGE_ERROR_INVALID_PARAMETER);
        if (size > 0)
        {
            if (written + n > static_cast<std::size_t>(size))
            {
                if (used_default)
                    *used_default = usedDefault;
                return Fail(CODEPAGE_ERROR_INSUFFICIENT_BUFFER);
            }
            std::memcpy(text + written, bytes, n);
        }
        written += n;
    }
    if (used_default)
        *used_default = usedDefault;
    t_lastError = CODEPAGE_ERROR_NONE;
    return static_cast<int>(written);
}

int WideCharToMultiByteBounded(unsigned code_page, const wchar_t* wide, int count, char* text, int size)
{
    if (!text || size < 1)
        return Fail(CODEPAGE_ERROR_INVALID_PARAMETER);
    text[0] = 0;
    if (!wide || count < -1)
        return Fail(CODEPAGE_ERROR_INVALID_PARAMETER);
    std::unique_ptr<Codec> codec = MakeCodec(code_page);
    if (!codec)
        return Fail(CODEPAGE_ERROR_INVALID_PARAMETER);
    std::size_t length = count == -1 ? std::wcslen(wide) : static_cast<std::size_t>(count);
    std::size_t room = static_cast<std::size_t>(size) - 1;
    std::size_t at = 0;
    std::size_t written = 0;
    bool usedDefault = false;
    t_lastError = CODEPAGE_ERROR_NONE;
    while (at < length)
    {
        char32_t cp;
        at += NextWide(wide + at, length - at, cp);
        char bytes[8];
        std::size_t n = EncodeOne(*codec, cp, nullptr, bytes, usedDefault);
        if (written + n > room)
        {
            t_lastError = CODEPAGE_ERROR_INSUFFICIENT_BUFFER;
            break;
        }
        std::memcpy(text + written, bytes, n);
        written += n;
    }
    text[written] = 0;
    return static_cast<int>(written);
}

int GetLastCodePageError()
{
    return t_lastError;
}

bool IsValidCodePage(unsigned code_page)
{
    if (code_page == CP_ACP || code_page == CP_OEMCP)
        return false;
    return MakeCodec(code_page) != nullptr;
}

unsigned GetACP()
{
    return g_ansiCodePage.load();
}

bool SetACP(unsigned code_page)
{
    if (!IsValidCodePage(code_page))
        return false;
    g_ansiCodePage.store(code_page);
    return true;
}

unsigned GetOEMCP()
{
    return g_oemCodePage.load();
}

bool SetOEMCP(unsigned code_page)
{
    if (!IsValidCodePage(code_page))
        return false;
    g_oemCodePage.store(code_page);
    return true;
}

unsigned short GetUserDefaultUILanguage()
{
    return g_uiLanguage.load();
}

void SetUserDefaultUILanguage(unsigned short language)
{
    g_uiLanguage.store(language);
}
