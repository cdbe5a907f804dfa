#include <basekit/Errors.h>
#include <basekit/WKTParser.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace
{
// The error recorded for text that cannot be read whole; its argument says
// what was wrong and where.
constexpr ErrorID WKT_TEXT_ERROR = 25;

struct KeywordType
{
    const char* keyword;
    WKTNodeType type;
};

const KeywordType kKeywords[] = {
    {"AUTHORITY", WKT_NODE_AUTHORITY},   {"AXIS", WKT_NODE_AXIS},
    {"COMPD_CS", WKT_NODE_COMPD_CS},     {"CONCAT_MT", WKT_NODE_CONCAT_MT},
    {"DATUM", WKT_NODE_DATUM},           {"FITTED_CS", WKT_NODE_FITTED_CS},
    {"GEOCCS", WKT_NODE_GEOCCS},         {"GEOGCS", WKT_NODE_GEOGCS},
    {"INVERSE_MT", WKT_NODE_INVERSE_MT}, {"LOCAL_DATUM", WKT_NODE_LOCAL_DATUM},
    {"LOCAL_CS", WKT_NODE_LOCAL_CS},     {"PARAMETER", WKT_NODE_PARAMETER},
    {"PARAM_MT", WKT_NODE_PARAM_MT},     {"PASSTHROUGH_MT", WKT_NODE_PASSTHROUGH_MT},
    {"PROJECTION", WKT_NODE_PROJECTION}, {"PRIMEM", WKT_NODE_PRIMEM},
    {"PROJCS", WKT_NODE_PROJCS},         {"SPHEROID", WKT_NODE_SPHEROID},
    {"TOWGS84", WKT_NODE_TOWGS84},       {"UNIT", WKT_NODE_UNIT},
    {"VERT_CS", WKT_NODE_VERT_CS},       {"VERT_DATUM", WKT_NODE_VERT_DATUM},
};

// Keywords are matched byte for byte, case and blanks included.
WKTNodeType TypeOfKeyword(std::string_view keyword)
{
    for (const KeywordType& k : kKeywords)
        if (keyword == k.keyword)
            return k.type;
    return WKT_NODE_OTHER;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsOpening(char c)
{
    return c == '[' || c == '(';
}

bool IsClosing(char c)
{
    return c == ']' || c == ')';
}

std::string_view Trimmed(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// One item of a split: its text as it stood (untrimmed).
struct Item
{
    std::string_view text;
};

// The first problem met while reading a text, reported once per parse.
struct Problem
{
    bool found = false;
    std::wstring what;
    size_t offset = 0;

    void Note(const wchar_t* text, size_t at)
    {
        if (found)
            return;
        found = true;
        what = text;
        offset = at;
    }
};
} // namespace

// ---------------------------------------------------------------------------
// WKTNode

WKTNode::WKTNode()
    : m_type(WKT_NODE_OTHER), m_parent(nullptr), m_firstChild(nullptr), m_previous(nullptr), m_next(nullptr)
{
}

WKTNode::WKTNode(const String& text, WKTNode* parent)
    : m_type(WKT_NODE_VALUE), m_text(text), m_parent(parent), m_firstChild(nullptr), m_previous(nullptr),
      m_next(nullptr)
{
    m_text.Trim();
}

WKTNode::~WKTNode() = default;

String WKTNode::GetText(bool strip) const
{
    if (!strip)
        return m_text;
    unsigned start = 0;
    unsigned end = m_text.Length();
    if (end > start && m_text[start] == L'"')
        ++start;
    if (end > start && m_text[end - 1] == L'"')
        --end;
    return m_text.Mid(start, end - start);
}

void WKTNode::GetText(char* out, size_t size, bool strip) const
{
    if (!out || size == 0)
        return;
    String text = GetText(strip);
    const char* narrow = text.c_char_str();
    size_t n = narrow ? std::strlen(narrow) : 0;
    if (n >= size)
        n = size - 1;
    if (n)
        std::memcpy(out, narrow, n);
    out[n] = '\0';
}

double WKTNode::GetDouble() const
{
    const char* narrow = m_text.c_char_str();
    return narrow ? std::strtod(narrow, nullptr) : 0.0;
}

unsigned int WKTNode::GetChildCount() const
{
    unsigned int count = 0;
    for (const WKTNode* c = m_firstChild; c; c = c->m_next)
        ++count;
    return count;
}

unsigned int WKTNode::GetSubNodeCount() const
{
    unsigned int count = 0;
    for (const WKTNode* c = m_firstChild; c; c = c->m_next)
        count += 1 + c->GetSubNodeCount();
    return count;
}

const WKTNode* WKTNode::GetChildNodeByIndex(unsigned int i) const
{
    const WKTNode* c = m_firstChild;
    for (; c && i > 0; --i)
        c = c->m_next;
    return c;
}

const WKTNode* WKTNode::FindFirstChildNode(WKTNodeType type, bool recursive) const
{
    for (const WKTNode* c = m_firstChild; c; c = c->m_next)
    {
        if (c->m_type == type)
            return c;
        if (recursive)
        {
            if (const WKTNode* found = c->FindFirstChildNode(type, true))
                return found;
        }
    }
    return nullptr;
}

void WKTNode::FindAllChildNodes(WKTNodeType type, std::list<const WKTNode*>& nodes) const
{
    for (const WKTNode* c = m_firstChild; c; c = c->m_next)
        if (c->m_type == type)
            nodes.push_back(c);
}

// ---------------------------------------------------------------------------
// WKTParser

namespace
{
// Frees a chain of siblings and everything below them, children first.
void FreeChain(WKTNode* first, WKTNode* (*next)(WKTNode*), WKTNode* (*child)(WKTNode*))
{
    while (first)
    {
        WKTNode* following = next(first);
        FreeChain(child(first), next, child);
        delete first;
        first = following;
    }
}
} // namespace

// Builds trees on the 8-bit text as the caller gave it, so the positions of
// brackets and quotes are those of the input.
class WKTTreeBuilder
{
public:
    explicit WKTTreeBuilder(Problem& problem) : m_problem(problem) {}

    // Splits text into items, creates a node per item under parent, and
    // expands each; returns the first node made (null when none).
    WKTNode* Split(std::string_view whole, size_t from, size_t to, WKTNode* parent, unsigned depth)
    {
        std::string_view text = whole.substr(from, to - from);
        WKTNode* first = nullptr;
        WKTNode* last = nullptr;
        const size_t n = text.size();
        size_t pos = 0;
        while (pos < n)
        {
            size_t start = pos;
            size_t itemEnd = n;
            size_t next = n;
            bool quoted = false;
            bool stop = false;
            for (size_t i = pos; i < n; ++i)
            {
                char c = text[i];
                if (c == '"')
                {
                    quoted = !quoted;
                    continue;
                }
                if (quoted)
                    continue;
                if (c == ',')
                {
                    itemEnd = i;
                    next = i + 1;
                    break;
                }
                if (IsOpening(c))
                {
                    size_t close = MatchingBracket(text, i);
                    if (close == std::string_view::npos)
                    {
                        m_problem.Note(L"unmatched bracket", from + i);
                        stop = true;
                        break;
                    }
                    size_t k = close + 1;
                    while (k < n && IsBlank(text[k]))
                        ++k;
                    if (k < n && text[k] == ',')
                    {
                        itemEnd = k;
                        next = k + 1;
                    }
                    else
                    {
                        itemEnd = k;
                        next = k;
                    }
                    break;
                }
            }
            if (stop)
                break;
            if (quoted)
                m_problem.Note(L"unterminated quote", from + start);

            std::string_view item = text.substr(start, itemEnd - start);
            if (item != ";")
            {
                WKTNode* node = MakeNode(item, parent);
                if (!node)
                    break;
                if (last)
                {
                    last->m_next = node;
                    node->m_previous = last;
                }
                else
                    first = node;
                last = node;
                size_t trimmedAt = from + start + static_cast<size_t>(Trimmed(item).data() - item.data());
                Expand(whole, trimmedAt, Trimmed(item).size(), node, depth);
            }
            pos = next;
        }
        return first;
    }

private:
    // Position of the bracket closing the one at open, any kind closing any
    // kind; npos when the text ends first.
    static size_t MatchingBracket(std::string_view text, size_t open)
    {
        int depth = 1;
        bool quoted = false;
        for (size_t j = open + 1; j < text.size(); ++j)
        {
            char c = text[j];
            if (c == '"')
                quoted = !quoted;
            else if (quoted)
                continue;
            else if (IsOpening(c))
                ++depth;
            else if (IsClosing(c) && --depth == 0)
                return j;
        }
        return std::string_view::npos;
    }

    WKTNode* MakeNode(std::string_view item, WKTNode* parent)
    {
        std::string text(item);
        return new WKTNode(String(text.c_str()), parent);
    }

    // Turns a value node into a keyword node when its (trimmed) text has the
    // form KEYWORD[...] and reads the items inside the brackets.
    void Expand(std::string_view whole, size_t from, size_t length, WKTNode* node, unsigned depth)
    {
        std::string_view text = whole.substr(from, length);
        size_t open = text.find_first_of("\"[(");
        if (open == std::string_view::npos || text[open] == '"')
            return;
        size_t close = text.find_last_of("\"])");
        if (close == std::string_view::npos || close <= open || text[close] == '"')
            return;
        if (depth + 1 > WKTParser::MaxDepth)
        {
            m_problem.Note(L"nesting too deep", from + open);
            m_tooDeep = true;
            return;
        }
        std::string keyword(text.substr(0, open));
        node->m_keyword = String(keyword.c_str());
        node->m_type = TypeOfKeyword(keyword);
        node->m_firstChild = Split(whole, from + open + 1, from + close, node, depth + 1);
    }

public:
    bool m_tooDeep = false;

private:
    Problem& m_problem;
};

WKTParser::WKTParser() : m_root(nullptr) {}

WKTParser::~WKTParser()
{
    FreeNodes();
}

void WKTParser::FreeNodes()
{
    FreeChain(
        m_root, [](WKTNode* n) { return n->m_next; }, [](WKTNode* n) { return n->m_firstChild; });
    m_root = nullptr;
}

bool WKTParser::ParseTree(char const* text)
{
    FreeNodes();
    if (!text || !*text)
    {
        ErrorString(WKT_TEXT_ERROR, String(L"WKTParser::ParseTree empty text"));
        return false;
    }
    size_t length = strnlen(text, MaxTextLength + 1);
    if (length > MaxTextLength)
    {
        ErrorString(WKT_TEXT_ERROR, String::Format(L"WKTParser::ParseTree text longer than %u bytes",
                                                   unsigned(MaxTextLength)));
        return false;
    }

    Problem problem;
    WKTTreeBuilder builder(problem);
    std::string_view whole(text, length);
    m_root = builder.Split(whole, 0, length, nullptr, 0);
    if (builder.m_tooDeep)
        FreeNodes();
    if (problem.found)
        ErrorString(WKT_TEXT_ERROR, String::Format(L"WKTParser::ParseTree %s at byte %u",
                                                   problem.what.c_str(), unsigned(problem.offset)));
    else if (!m_root)
        ErrorString(WKT_TEXT_ERROR, String(L"WKTParser::ParseTree no item in the text"));
    return m_root != nullptr;
}

const WKTNode* WKTParser::FindFirstNodeType(WKTNodeType type) const
{
    for (const WKTNode* n = m_root; n; n = n->Next())
    {
        if (n->GetNodeType() == type)
            return n;
        if (const WKTNode* found = n->FindFirstChildNode(type, true))
            return found;
    }
    return nullptr;
}
