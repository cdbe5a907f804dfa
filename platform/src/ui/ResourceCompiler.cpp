#include <cstdio>
#include <cstring>
#include <fstream>
#include <platform/CheckedFormat.h>
#include <platform/Files.h>
#include <platform/ResourcesCompiler.h>
#include <sstream>
#include <unistd.h>

namespace
{
enum ResourceKind : uint16_t
{
    kKindText = 1,
    kKindDialog = 2,
    kKindAccelerators = 3,
    kKindIcon = 4,
    kKindBitmap = 5,
};

const char kMagic[8] = {'Z', 'Y', 'V', 'R', 'E', 'S', 0, 0};
constexpr uint32_t kMaxEntries = 1u << 20;
constexpr uint32_t kMaxDialogItems = 4096;
constexpr uint32_t kMaxAccelerators = 4096;

// The style and key names a resource text may use, with their public values.
struct NamedValue
{
    const char* name;
    uint32_t value;
};
const NamedValue kNames[] = {
    {"WS_OVERLAPPED", 0x00000000},
    {"WS_POPUP", 0x80000000},
    {"WS_CHILD", 0x40000000},
    {"WS_VISIBLE", 0x10000000},
    {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000},
    {"WS_CLIPCHILDREN", 0x02000000},
    {"WS_CAPTION", 0x00C00000},
    {"WS_BORDER", 0x00800000},
    {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000},
    {"WS_HSCROLL", 0x00100000},
    {"WS_SYSMENU", 0x00080000},
    {"WS_GROUP", 0x00020000},
    {"WS_TABSTOP", 0x00010000},
    {"WS_EX_DLGMODALFRAME", 0x00000001},
    {"WS_EX_NOPARENTNOTIFY", 0x00000004},
    {"WS_EX_TOPMOST", 0x00000008},
    {"WS_EX_WINDOWEDGE", 0x00000100},
    {"WS_EX_CLIENTEDGE", 0x00000200},
    {"WS_EX_CONTROLPARENT", 0x00010000},
    {"WS_EX_STATICEDGE", 0x00020000},
    {"DS_ABSALIGN", 0x0001},
    {"DS_SYSMODAL", 0x0002},
    {"DS_SETFONT", 0x0040},
    {"DS_MODALFRAME", 0x0080},
    {"DS_NOIDLEMSG", 0x0100},
    {"DS_SETFOREGROUND", 0x0200},
    {"DS_CONTROL", 0x0400},
    {"DS_CENTER", 0x0800},
    {"BS_PUSHBUTTON", 0x0000},
    {"BS_DEFPUSHBUTTON", 0x0001},
    {"BS_CHECKBOX", 0x0002},
    {"BS_AUTOCHECKBOX", 0x0003},
    {"BS_RADIOBUTTON", 0x0004},
    {"BS_3STATE", 0x0005},
    {"BS_AUTO3STATE", 0x0006},
    {"BS_GROUPBOX", 0x0007},
    {"BS_AUTORADIOBUTTON", 0x0009},
    {"BS_OWNERDRAW", 0x000B},
    {"BS_LEFTTEXT", 0x0020},
    {"BS_ICON", 0x0040},
    {"BS_BITMAP", 0x0080},
    {"BS_LEFT", 0x0100},
    {"BS_RIGHT", 0x0200},
    {"BS_CENTER", 0x0300},
    {"BS_TOP", 0x0400},
    {"BS_BOTTOM", 0x0800},
    {"BS_VCENTER", 0x0C00},
    {"BS_PUSHLIKE", 0x1000},
    {"BS_MULTILINE", 0x2000},
    {"BS_NOTIFY", 0x4000},
    {"BS_FLAT", 0x8000},
    {"ES_LEFT", 0x0000},
    {"ES_CENTER", 0x0001},
    {"ES_RIGHT", 0x0002},
    {"ES_MULTILINE", 0x0004},
    {"ES_UPPERCASE", 0x0008},
    {"ES_LOWERCASE", 0x0010},
    {"ES_PASSWORD", 0x0020},
    {"ES_AUTOVSCROLL", 0x0040},
    {"ES_AUTOHSCROLL", 0x0080},
    {"ES_NOHIDESEL", 0x0100},
    {"ES_READONLY", 0x0800},
    {"ES_WANTRETURN", 0x1000},
    {"ES_NUMBER", 0x2000},
    {"SS_LEFT", 0x00},
    {"SS_CENTER", 0x01},
    {"SS_RIGHT", 0x02},
    {"SS_ICON", 0x03},
    {"SS_BLACKRECT", 0x04},
    {"SS_GRAYRECT", 0x05},
    {"SS_WHITERECT", 0x06},
    {"SS_BLACKFRAME", 0x07},
    {"SS_GRAYFRAME", 0x08},
    {"SS_WHITEFRAME", 0x09},
    {"SS_SIMPLE", 0x0B},
    {"SS_LEFTNOWORDWRAP", 0x0C},
    {"SS_OWNERDRAW", 0x0D},
    {"SS_BITMAP", 0x0E},
    {"SS_ETCHEDHORZ", 0x10},
    {"SS_ETCHEDVERT", 0x11},
    {"SS_ETCHEDFRAME", 0x12},
    {"SS_REALSIZECONTROL", 0x40},
    {"SS_NOPREFIX", 0x80},
    {"SS_NOTIFY", 0x100},
    {"SS_CENTERIMAGE", 0x200},
    {"SS_RIGHTJUST", 0x400},
    {"SS_REALSIZEIMAGE", 0x800},
    {"SS_SUNKEN", 0x1000},
    {"SS_ENDELLIPSIS", 0x4000},
    {"CBS_SIMPLE", 0x0001},
    {"CBS_DROPDOWN", 0x0002},
    {"CBS_DROPDOWNLIST", 0x0003},
    {"CBS_OWNERDRAWFIXED", 0x0010},
    {"CBS_OWNERDRAWVARIABLE", 0x0020},
    {"CBS_AUTOHSCROLL", 0x0040},
    {"CBS_OEMCONVERT", 0x0080},
    {"CBS_SORT", 0x0100},
    {"CBS_HASSTRINGS", 0x0200},
    {"CBS_NOINTEGRALHEIGHT", 0x0400},
    {"CBS_DISABLENOSCROLL", 0x0800},
    {"CBS_UPPERCASE", 0x2000},
    {"CBS_LOWERCASE", 0x4000},
    {"LBS_NOTIFY", 0x0001},
    {"LBS_SORT", 0x0002},
    {"LBS_NOREDRAW", 0x0004},
    {"LBS_MULTIPLESEL", 0x0008},
    {"LBS_OWNERDRAWFIXED", 0x0010},
    {"LBS_OWNERDRAWVARIABLE", 0x0020},
    {"LBS_HASSTRINGS", 0x0040},
    {"LBS_USETABSTOPS", 0x0080},
    {"LBS_NOINTEGRALHEIGHT", 0x0100},
    {"LBS_MULTICOLUMN", 0x0200},
    {"LBS_WANTKEYBOARDINPUT", 0x0400},
    {"LBS_EXTENDEDSEL", 0x0800},
    {"LBS_DISABLENOSCROLL", 0x1000},
    {"LBS_NODATA", 0x2000},
    {"LBS_NOSEL", 0x4000},
    {"LBS_STANDARD", 0x00A00003},
    {"LVS_ICON", 0x0000},
    {"LVS_REPORT", 0x0001},
    {"LVS_SMALLICON", 0x0002},
    {"LVS_LIST", 0x0003},
    {"LVS_SINGLESEL", 0x0004},
    {"LVS_SHOWSELALWAYS", 0x0008},
    {"LVS_SORTASCENDING", 0x0010},
    {"LVS_SORTDESCENDING", 0x0020},
    {"LVS_SHAREIMAGELISTS", 0x0040},
    {"LVS_NOLABELWRAP", 0x0080},
    {"LVS_AUTOARRANGE", 0x0100},
    {"LVS_EDITLABELS", 0x0200},
    {"LVS_OWNERDRAWFIXED", 0x0400},
    {"LVS_OWNERDATA", 0x1000},
    {"LVS_NOSCROLL", 0x2000},
    {"LVS_NOCOLUMNHEADER", 0x4000},
    {"LVS_NOSORTHEADER", 0x8000},
    {"PBS_SMOOTH", 0x01},
    {"PBS_VERTICAL", 0x04},
    {"UDS_WRAP", 0x01},
    {"UDS_SETBUDDYINT", 0x02},
    {"UDS_ALIGNRIGHT", 0x04},
    {"UDS_ALIGNLEFT", 0x08},
    {"UDS_AUTOBUDDY", 0x10},
    {"UDS_ARROWKEYS", 0x20},
    {"UDS_HORZ", 0x40},
    {"UDS_NOTHOUSANDS", 0x80},
    {"SBS_HORZ", 0x0},
    {"SBS_VERT", 0x1},
    {"VIRTKEY", 0x01},
    {"NOINVERT", 0x02},
    {"SHIFT", 0x04},
    {"CONTROL", 0x08},
    {"ALT", 0x10},
    {"VK_BACK", 0x08},
    {"VK_TAB", 0x09},
    {"VK_RETURN", 0x0D},
    {"VK_ESCAPE", 0x1B},
    {"VK_SPACE", 0x20},
    {"VK_PRIOR", 0x21},
    {"VK_NEXT", 0x22},
    {"VK_END", 0x23},
    {"VK_HOME", 0x24},
    {"VK_LEFT", 0x25},
    {"VK_UP", 0x26},
    {"VK_RIGHT", 0x27},
    {"VK_DOWN", 0x28},
    {"VK_INSERT", 0x2D},
    {"VK_DELETE", 0x2E},
    {"VK_F1", 0x70},
    {"VK_F2", 0x71},
    {"VK_F3", 0x72},
    {"VK_F4", 0x73},
    {"VK_F5", 0x74},
    {"VK_F6", 0x75},
    {"VK_F7", 0x76},
    {"VK_F8", 0x77},
    {"VK_F9", 0x78},
    {"VK_F10", 0x79},
    {"VK_F11", 0x7A},
    {"VK_F12", 0x7B},
};

void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

struct Token
{
    enum Kind
    {
        Word,
        Text,
    } kind;
    std::string value;
};

// Splits one line into words and quoted texts; false on a bad escape or an
// unclosed quote.
bool Tokenize(const std::string& line, std::vector<Token>& tokens, std::string& why)
{
    std::size_t i = 0;
    while (i < line.size())
    {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        if (c == '"')
        {
            std::string text;
            ++i;
            bool closed = false;
            while (i < line.size())
            {
                char d = line[i++];
                if (d == '"')
                {
                    closed = true;
                    break;
                }
                if (d != '\\')
                {
                    text += d;
                    continue;
                }
                if (i >= line.size())
                    break;
                char e = line[i++];
                switch (e)
                {
                case 'n':
                    text += '\n';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case 't':
                    text += '\t';
                    break;
                case '"':
                    text += '"';
                    break;
                case '\\':
                    text += '\\';
                    break;
                case 'u':
                {
                    if (i + 4 > line.size())
                    {
                        why = "short \\u escape";
                        return false;
                    }
                    uint32_t v = 0;
                    for (int k = 0; k < 4; ++k)
                    {
                        char h = line[i++];
                        v <<= 4;
                        if (h >= '0' && h <= '9')
                            v |= h - '0';
                        else if (h >= 'a' && h <= 'f')
                            v |= h - 'a' + 10;
                        else if (h >= 'A' && h <= 'F')
                            v |= h - 'A' + 10;
                        else
                        {
                            why = "bad \\u escape";
                            return false;
                        }
                    }
                    if (v == 0 || (v >= 0xD800 && v <= 0xDFFF))
                    {
                        why = "\\u escape is not a character";
                        return false;
                    }
                    AppendUtf8(text, v);
                    break;
                }
                default:
                    why = std::string("unknown escape \\") + e;
                    return false;
                }
            }
            if (!closed)
            {
                why = "unclosed quote";
                return false;
            }
            tokens.push_back({Token::Text, text});
            continue;
        }
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"' &&
               line[i] != '#')
            ++i;
        tokens.push_back({Token::Word, line.substr(start, i - start)});
    }
    return true;
}

bool ParseNumber(const std::string& word, int64_t& value)
{
    if (word.empty())
        return false;
    std::size_t i = 0;
    bool negative = false;
    if (word[0] == '-')
    {
        negative = true;
        i = 1;
    }
    int base = 10;
    if (word.size() > i + 1 && word[i] == '0' && (word[i + 1] == 'x' || word[i + 1] == 'X'))
    {
        base = 16;
        i += 2;
    }
    if (i >= word.size())
        return false;
    int64_t v = 0;
    for (; i < word.size(); ++i)
    {
        char c = word[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * base + d;
        if (v > 0xFFFFFFFFll)
            return false;
    }
    value = negative ? -v : v;
    return true;
}

bool ParseFlags(const std::string& word, uint32_t& value)
{
    value = 0;
    std::size_t start = 0;
    while (start <= word.size())
    {
        std::size_t bar = word.find('|', start);
        std::string part = word.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        int64_t n;
        if (ParseNumber(part, n))
        {
            if (n < 0)
                return false;
            value |= static_cast<uint32_t>(n);
        }
        else
        {
            bool found = false;
            for (const NamedValue& named : kNames)
                if (part == named.name)
                {
                    value |= named.value;
                    found = true;
                    break;
                }
            if (!found)
                return false;
        }
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return true;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// ---- Little-endian writer and bounds-checked reader -------------------------

struct Writer
{
    std::vector<uint8_t> bytes;
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v)
    {
        U8(v & 0xFF);
        U8(v >> 8);
    }
    void U32(uint32_t v)
    {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Str(const std::string& s)
    {
        U32(static_cast<uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void Put(const std::vector<uint8_t>& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
};

struct Reader
{
    const uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    bool ok = true;
    bool Need(std::size_t n)
    {
        if (!ok || n > size - pos)
            ok = false;
        return ok;
    }
    uint8_t U8() { return Need(1) ? data[pos++] : 0; }
    uint16_t U16()
    {
        uint16_t lo = U8();
        return static_cast<uint16_t>(lo | (U8() << 8));
    }
    uint32_t U32()
    {
        uint32_t lo = U16();
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    std::string Str()
    {
        uint32_t n = U32();
        if (!Need(n))
            return {};
        std::string s(reinterpret_cast<const char*>(data + pos), n);
        pos += n;
        return s;
    }
    std::vector<uint8_t> Bytes(uint32_t n)
    {
        if (!Need(n))
            return {};
        std::vector<uint8_t> b(data + pos, data + pos + n);
        pos += n;
        return b;
    }
};

bool CheckText(const std::string& text, std::string& why)
{
    long n = Utf8CharacterCount(text);
    if (n < 0)
    {
        why = "text is not UTF-8";
        return false;
    }
    if (static_cast<std::size_t>(n) > kResourceTextMaxChars)
    {
        why = "text longer than 511 characters";
        return false;
    }
    return true;
}
} // namespace

long Utf8CharacterCount(const std::string& text)
{
    long count = 0;
    std::size_t i = 0;
    while (i < text.size())
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra;
        uint32_t v;
        if (c < 0x80)
        {
            extra = 0;
            v = c;
        }
        else if ((c & 0xE0) == 0xC0)
        {
            extra = 1;
            v = c & 0x1F;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            extra = 2;
            v = c & 0x0F;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            extra = 3;
            v = c & 0x07;
        }
        else
            return -1;
        if (extra > 0 && i + extra >= text.size())
            return -1;
        for (int k = 1; k <= extra; ++k)
        {
            unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                return -1;
            v = (v << 6) | (d & 0x3F);
        }
        // Over-long forms, surrogates and values past Unicode are refused.
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (v < kMin[extra] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF) || v == 0)
            return -1;
        i += extra + 1;
        ++count;
    }
    return count;
}

bool ParseResourceText(const std::string& text, const std::string& sourceName, const std::string& baseFolder,
                       ResourceModuleData& module, std::string& error)
{
    module = ResourceModuleData{};
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    enum
    {
        Top,
        InDialog,
        InAccelerators
    } state = Top;
    uint32_t blockId = 0;
    int blockLine = 0;
    auto fail = [&](const std::string& what)
    {
        error = sourceName + ":" + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    auto number = [&](const Token& t, int64_t lo, int64_t hi, int64_t& v)
    { return t.kind == Token::Word && ParseNumber(t.value, v) && v >= lo && v <= hi; };
    if (Utf8CharacterCount(text) < 0)
    {
        error = sourceName + ": not UTF-8 text";
        return false;
    }
    while (std::getline(in, line))
    {
        ++lineNumber;
        std::vector<Token> t;
        std::string why;
        if (!Tokenize(line, t, why))
            return fail(why);
        if (t.empty())
            continue;
        if (t[0].kind != Token::Word)
            return fail("a line starts with a keyword");
        const std::string& key = t[0].value;
        int64_t v[6];
        if (state == InDialog)
        {
            ResourceDialogData& d = module.dialogs[blockId];
            if (key == "end" && t.size() == 1)
                state = Top;
            else if ((key == "style" || key == "exstyle") && t.size() == 2 && t[1].kind == Token::Word)
            {
                if (!ParseFlags(t[1].value, key == "style" ? d.style : d.exStyle))
                    return fail("bad flags " + t[1].value);
            }
            else if (key == "caption" && t.size() == 2)
            {
                if (t[1].kind == Token::Text)
                {
                    if (!CheckText(t[1].value, why))
                        return fail(why);
                    d.caption = t[1].value;
                }
                else if (t[1].value.size() > 1 && t[1].value[0] == '@' &&
                         ParseNumber(t[1].value.substr(1), v[0]) && v[0] > 0 && v[0] <= 0xFFFFFFFFll)
                    d.captionId = static_cast<uint32_t>(v[0]);
                else
                    return fail("caption needs a text or @id");
            }
            else if (key == "font" && t.size() == 3 && t[1].kind == Token::Text && number(t[2], 1, 200, v[0]))
            {
                d.fontName = t[1].value;
                d.fontPointSize = static_cast<int32_t>(v[0]);
            }
            else if (key == "control" && (t.size() == 9 || t.size() == 11))
            {
                ResourceDialogItemData item;
                if (t[1].kind != Token::Word)
                    return fail("control needs a class name");
                item.className = t[1].value;
                if (!number(t[2], 0, 0xFFFF, v[0]))
                    return fail("bad control id");
                item.id = static_cast<uint32_t>(v[0]);
                if (t[3].kind == Token::Text)
                {
                    if (!CheckText(t[3].value, why))
                        return fail(why);
                    item.text = t[3].value;
                }
                else if (t[3].value.size() > 1 && t[3].value[0] == '@' &&
                         ParseNumber(t[3].value.substr(1), v[0]) && v[0] > 0 && v[0] <= 0xFFFFFFFFll)
                    item.textId = static_cast<uint32_t>(v[0]);
                else
                    return fail("control needs a text or @id");
                if (t[4].kind != Token::Word || !ParseFlags(t[4].value, item.style))
                    return fail("bad control style");
                for (int k = 0; k < 4; ++k)
                    if (!number(t[5 + k], -32768, 32767, v[k]))
                        return fail("bad control rectangle");
                item.x = static_cast<int32_t>(v[0]);
                item.y = static_cast<int32_t>(v[1]);
                item.cx = static_cast<int32_t>(v[2]);
                item.cy = static_cast<int32_t>(v[3]);
                if (t.size() == 11)
                {
                    if (t[9].value != "exstyle" || t[10].kind != Token::Word ||
                        !ParseFlags(t[10].value, item.exStyle))
                        return fail("bad control extended style");
                }
                if (d.items.size() >= kMaxDialogItems)
                    return fail("too many controls");
                d.items.push_back(std::move(item));
            }
            else
                return fail("unknown dialog line '" + key + "'");
            continue;
        }
        if (state == InAccelerators)
        {
            if (key == "end" && t.size() == 1)
                state = Top;
            else if (key == "key" && (t.size() == 3 || t.size() == 4))
            {
                ResourceAccelData a;
                uint32_t flags = 0;
                if (t.size() == 4 &&
                    (t[3].kind != Token::Word || !ParseFlags(t[3].value, flags) || flags > 0x1F))
                    return fail("bad accelerator flags");
                a.flags = static_cast<uint8_t>(flags);
                if (t[1].kind == Token::Text)
                {
                    if (Utf8CharacterCount(t[1].value) != 1 ||
                        static_cast<unsigned char>(t[1].value[0]) >= 0x80)
                        return fail("an accelerator character is one ASCII character");
                    a.key = static_cast<uint16_t>(t[1].value[0]);
                }
                else
                {
                    uint32_t k;
                    if (!ParseFlags(t[1].value, k) || k > 0xFFFF)
                        return fail("bad accelerator key");
                    a.key = static_cast<uint16_t>(k);
                }
                if (!number(t[2], 0, 0xFFFF, v[0]))
                    return fail("bad accelerator command");
                a.command = static_cast<uint16_t>(v[0]);
                auto& list = module.accelerators[blockId];
                if (list.size() >= kMaxAccelerators)
                    return fail("too many accelerators");
                list.push_back(a);
            }
            else
                return fail("unknown accelerator line '" + key + "'");
            continue;
        }
        // Top level: every statement names a resource id first.
        if (t.size() < 2 || !number(t[1], 1, 0xFFFFFFFFll, v[0]))
            return fail(key == "end" ? "'end' without a block" : "a resource needs an id above 0");
        uint32_t id = static_cast<uint32_t>(v[0]);
        if (key == "string")
        {
            if (t.size() != 3 || t[2].kind != Token::Text)
                return fail("string needs an id and a text");
            if (!CheckText(t[2].value, why))
                return fail(why);
            if (!module.texts.emplace(id, t[2].value).second)
                return fail("text " + std::to_string(id) + " given twice");
        }
        else if (key == "dialog")
        {
            if (t.size() != 6)
                return fail("dialog needs an id and a rectangle");
            for (int k = 0; k < 4; ++k)
                if (!number(t[2 + k], -32768, 32767, v[1 + k]))
                    return fail("bad dialog rectangle");
            if (module.dialogs.count(id))
                return fail("dialog " + std::to_string(id) + " given twice");
            ResourceDialogData& d = module.dialogs[id];
            d.x = static_cast<int32_t>(v[1]);
            d.y = static_cast<int32_t>(v[2]);
            d.cx = static_cast<int32_t>(v[3]);
            d.cy = static_cast<int32_t>(v[4]);
            state = InDialog;
            blockId = id;
            blockLine = lineNumber;
        }
        else if (key == "accelerators")
        {
            if (t.size() != 2)
                return fail("accelerators needs an id");
            if (module.accelerators.count(id))
                return fail("accelerators " + std::to_string(id) + " given twice");
            module.accelerators[id];
            state = InAccelerators;
            blockId = id;
            blockLine = lineNumber;
        }
        else if (key == "icon" || key == "bitmap")
        {
            if ((t.size() != 3 && t.size() != 5) || t[2].kind != Token::Text)
                return fail(key + " needs an id and a file name");
            ResourceImageData image;
            if (t.size() == 5 && (t[3].value != "dpi" || !number(t[4], 1, kResourceImageMaxDpi, v[1])))
                return fail("bad design density");
            if (t.size() == 5)
                image.dpi = static_cast<int32_t>(v[1]);
            std::string path = t[2].value;
            if (!path.empty() && path[0] != '/' && !baseFolder.empty())
                path = baseFolder + "/" + path;
            if (!ReadFileBytes(path, image.bytes) || image.bytes.empty())
                return fail("cannot read " + path);
            auto& table = key == "icon" ? module.icons : module.bitmaps;
            if (!table.emplace(id, std::move(image)).second)
                return fail(key + " " + std::to_string(id) + " given twice");
        }
        else
            return fail("unknown statement '" + key + "'");
    }
    if (state != Top)
    {
        lineNumber = blockLine;
        return fail("block without 'end'");
    }
    return true;
}

std::vector<uint8_t> EncodeResourceModule(const ResourceModuleData& module)
{
    struct Entry
    {
        uint16_t kind;
        uint32_t id;
        std::vector<uint8_t> payload;
    };
    std::vector<Entry> entries;
    for (const auto& [id, text] : module.texts)
        entries.push_back({kKindText, id, std::vector<uint8_t>(text.begin(), text.end())});
    for (const auto& [id, d] : module.dialogs)
    {
        Writer w;
        w.U32(d.style);
        w.U32(d.exStyle);
        w.I32(d.x);
        w.I32(d.y);
        w.I32(d.cx);
        w.I32(d.cy);
        w.U32(d.captionId);
        w.Str(d.caption);
        w.Str(d.fontName);
        w.I32(d.fontPointSize);
        w.U32(static_cast<uint32_t>(d.items.size()));
        for (const auto& item : d.items)
        {
            w.Str(item.className);
            w.U32(item.id);
            w.U32(item.textId);
            w.Str(item.text);
            w.U32(item.style);
            w.U32(item.exStyle);
            w.I32(item.x);
            w.I32(item.y);
            w.I32(item.cx);
            w.I32(item.cy);
        }
        entries.push_back({kKindDialog, id, std::move(w.bytes)});
    }
    for (const auto& [id, list] : module.accelerators)
    {
        Writer w;
        w.U32(static_cast<uint32_t>(list.size()));
        for (const auto& a : list)
        {
            w.U8(a.flags);
            w.U8(0);
            w.U16(a.key);
            w.U16(a.command);
        }
        entries.push_back({kKindAccelerators, id, std::move(w.bytes)});
    }
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [id, image] : pass == 0 ? module.icons : module.bitmaps)
        {
            Writer w;
            w.I32(image.dpi);
            w.U32(static_cast<uint32_t>(image.bytes.size()));
            w.Put(image.bytes);
            entries.push_back({pass == 0 ? kKindIcon : kKindBitmap, id, std::move(w.bytes)});
        }

    Writer out;
    out.bytes.assign(kMagic, kMagic + 8);
    out.U16(kResourceModuleVersion);
    out.U16(0);
    out.U32(static_cast<uint32_t>(entries.size()));
    uint32_t offset = static_cast<uint32_t>(16 + entries.size() * 16);
    for (const auto& e : entries)
    {
        out.U16(e.kind);
        out.U16(0);
        out.U32(e.id);
        out.U32(offset);
        out.U32(static_cast<uint32_t>(e.payload.size()));
        offset += static_cast<uint32_t>(e.payload.size());
    }
    for (const auto& e : entries)
        out.Put(e.payload);
    return out.bytes;
}

bool DecodeResourceModule(const uint8_t* data, std::size_t size, ResourceModuleData& result,
                          std::string& error)
{
    // Filled aside and handed over only whole.
    result = ResourceModuleData{};
    ResourceModuleData module;
    if (!data || size < 16 || std::memcmp(data, kMagic, 8) != 0)
    {
        error = "not a resource module";
        return false;
    }
    Reader head{data, size, 8};
    uint16_t version = head.U16();
    head.U16();
    uint32_t count = head.U32();
    if (version != kResourceModuleVersion)
    {
        error = "resource module version " + std::to_string(version) + " is not " +
                std::to_string(kResourceModuleVersion);
        return false;
    }
    if (count > kMaxEntries || static_cast<uint64_t>(count) * 16 > size - 16)
    {
        error = "bad entry count";
        return false;
    }
    uint64_t payloadStart = 16 + static_cast<uint64_t>(count) * 16;
    uint64_t expectedOffset = payloadStart;
    for (uint32_t n = 0; n < count; ++n)
    {
        uint16_t kind = head.U16();
        head.U16();
        uint32_t id = head.U32();
        uint32_t offset = head.U32();
        uint32_t length = head.U32();
        std::string where = "entry " + std::to_string(n) + " (id " + std::to_string(id) + ")";
        // Payloads lie one after another, in entry order, inside the file.
        if (offset != expectedOffset || static_cast<uint64_t>(offset) + length > size)
        {
            error = where + " lies outside the file";
            return false;
        }
        expectedOffset = static_cast<uint64_t>(offset) + length;
        Reader r{data + offset, length};
        std::string why;
        bool duplicate = false;
        switch (kind)
        {
        case kKindText:
        {
            std::string text(reinterpret_cast<const char*>(data + offset), length);
            if (!CheckText(text, why))
                break;
            duplicate = !module.texts.emplace(id, std::move(text)).second;
            break;
        }
        case kKindDialog:
        {
            ResourceDialogData d;
            d.style = r.U32();
            d.exStyle = r.U32();
            d.x = r.I32();
            d.y = r.I32();
            d.cx = r.I32();
            d.cy = r.I32();
            d.captionId = r.U32();
            d.caption = r.Str();
            d.fontName = r.Str();
            d.fontPointSize = r.I32();
            uint32_t items = r.U32();
            if (items > kMaxDialogItems)
                r.ok = false;
            for (uint32_t k = 0; r.ok && k < items; ++k)
            {
                ResourceDialogItemData item;
                item.className = r.Str();
                item.id = r.U32();
                item.textId = r.U32();
                item.text = r.Str();
                item.style = r.U32();
                item.exStyle = r.U32();
                item.x = r.I32();
                item.y = r.I32();
                item.cx = r.I32();
                item.cy = r.I32();
                if (r.ok && (!CheckText(item.text, why) || !CheckText(item.className, why)))
                    break;
                d.items.push_back(std::move(item));
            }
            if (!r.ok)
                why = "truncated dialog";
            else if (why.empty() && (!CheckText(d.caption, why) || !CheckText(d.fontName, why)))
                break;
            if (why.empty() && r.pos != length)
                why = "dialog with trailing bytes";
            if (why.empty())
                duplicate = !module.dialogs.emplace(id, std::move(d)).second;
            break;
        }
        case kKindAccelerators:
        {
            uint32_t entries = r.U32();
            std::vector<ResourceAccelData> list;
            if (entries > kMaxAccelerators || static_cast<uint64_t>(entries) * 6 + 4 != length)
            {
                why = "bad accelerator table";
                break;
            }
            for (uint32_t k = 0; k < entries; ++k)
            {
                ResourceAccelData a;
                a.flags = r.U8();
                r.U8();
                a.key = r.U16();
                a.command = r.U16();
                list.push_back(a);
            }
            duplicate = !module.accelerators.emplace(id, std::move(list)).second;
            break;
        }
        case kKindIcon:
        case kKindBitmap:
        {
            ResourceImageData image;
            image.dpi = r.I32();
            uint32_t bytes = r.U32();
            image.bytes = r.Bytes(bytes);
            if (!r.ok || r.pos != length || image.dpi <= 0 || image.dpi > kResourceImageMaxDpi ||
                image.bytes.empty())
            {
                why = "bad image";
                break;
            }
            duplicate =
                !(kind == kKindIcon ? module.icons : module.bitmaps).emplace(id, std::move(image)).second;
            break;
        }
        default:
            why = "unknown kind " + std::to_string(kind);
        }
        if (why.empty() && duplicate)
            why = "id given twice";
        if (!why.empty())
        {
            error = where + ": " + why;
            return false;
        }
    }
    if (expectedOffset != size)
    {
        error = "trailing bytes after the last entry";
        return false;
    }
    result = std::move(module);
    return true;
}

bool CheckTranslatedTexts(const ResourceModuleData& translation, const ResourceModuleData& program,
                          std::string& error)
{
    for (const auto& [id, text] : translation.texts)
    {
        auto own = program.texts.find(id);
        if (own == program.texts.end())
            continue;
        if (!SameConversions(text, own->second))
        {
            error = "string " + std::to_string(id) + ": its conversions (\"" + FormatSignature(text) +
                    "\") differ from the program module's (\"" + FormatSignature(own->second) + "\")";
            return false;
        }
    }
    return true;
}

bool CompileResourceFile(const std::string& sourcePath, const std::string& outputPath, std::string& error,
                         const std::string& programModulePath)
{
    std::vector<uint8_t> source;
    if (!ReadFileBytes(sourcePath, source))
    {
        error = "cannot read " + sourcePath;
        return false;
    }
    std::string folder;
    std::size_t slash = sourcePath.rfind('/');
    if (slash != std::string::npos)
        folder = sourcePath.substr(0, slash);
    ResourceModuleData module;
    if (!ParseResourceText(std::string(source.begin(), source.end()), sourcePath, folder, module, error))
        return false;
    if (!programModulePath.empty())
    {
        std::vector<uint8_t> programBytes;
        ResourceModuleData program;
        if (!ReadFileBytes(programModulePath, programBytes))
        {
            error = "cannot read " + programModulePath;
            return false;
        }
        if (!DecodeResourceModule(programBytes.data(), programBytes.size(), program, error))
        {
            error = programModulePath + ": " + error;
            return false;
        }
        if (!CheckTranslatedTexts(module, program, error))
        {
            error = sourcePath + ": " + error;
            return false;
        }
    }
    std::vector<uint8_t> bytes = EncodeResourceModule(module);
    if (!Files::ReplaceFileContents(
            outputPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    {
        error = "cannot write " + outputPath;
        return false;
    }
    return true;
}
