// A tree reader for well-known text (WKT) coordinate-system definitions, the
// OGC 01-009 form found in ESRI .prj files: PROJCS["name",GEOGCS[...],...].
//
// The parser splits the text into comma-separated items; an item of the form
// KEYWORD[...] or KEYWORD(...) becomes a keyword node whose children are the
// items inside its brackets, anything else a value node (a quoted text or a
// number). It knows no meaning beyond mapping keyword names to WKTNodeType;
// callers walk the tree and read texts and numbers from it.
//
// Input that cannot be read whole (empty or oversized text, unmatched brackets,
// unterminated quotes, nesting deeper than MaxDepth) is recorded on the error
// stack; what could be read stays in the tree.
#pragma once

#include <basekit/String.h>
#include <cstddef>
#include <list>

enum WKTNodeType
{
    WKT_NODE_OTHER = 0,
    WKT_NODE_VALUE = 1,
    WKT_NODE_AUTHORITY = 2,
    WKT_NODE_AXIS = 3,
    WKT_NODE_COMPD_CS = 4,
    WKT_NODE_CONCAT_MT = 5,
    WKT_NODE_DATUM = 6,
    WKT_NODE_FITTED_CS = 7,
    WKT_NODE_GEOCCS = 8,
    WKT_NODE_GEOGCS = 9,
    WKT_NODE_INVERSE_MT = 10,
    WKT_NODE_LOCAL_DATUM = 11,
    WKT_NODE_LOCAL_CS = 12,
    WKT_NODE_PARAMETER = 13,
    WKT_NODE_PARAM_MT = 14,
    WKT_NODE_PASSTHROUGH_MT = 15,
    WKT_NODE_PROJECTION = 16,
    WKT_NODE_PRIMEM = 17,
    WKT_NODE_PROJCS = 18,
    WKT_NODE_SPHEROID = 19,
    WKT_NODE_TOWGS84 = 20,
    WKT_NODE_UNIT = 21,
    WKT_NODE_VERT_CS = 22,
    WKT_NODE_VERT_DATUM = 23,
};

class WKTParser;
class WKTTreeBuilder;

class WKTNode
{
public:
    virtual ~WKTNode();
    WKTNode(const WKTNode&) = delete;
    WKTNode& operator=(const WKTNode&) = delete;

    WKTNodeType GetNodeType() const { return m_type; }
    String GetKeyword() const { return m_keyword; }
    // The item's text; with strip, one leading and one trailing double quote
    // are removed when present.
    String GetText(bool strip) const;
    // The same text as 8-bit ANSI text, cut to fit the buffer and always
    // zero-terminated (nothing is written when out is null or size is 0).
    void GetText(char* out, size_t size, bool strip) const;
    template <size_t N> void GetText(char (&out)[N], bool strip) const { GetText(out, N, strip); }
    // The leading number of the text as the C library reads it; 0 when the
    // text does not start with a number.
    double GetDouble() const;

    const WKTNode* Parent() const { return m_parent; }
    const WKTNode* FirstChild() const { return m_firstChild; }
    const WKTNode* Previous() const { return m_previous; }
    const WKTNode* Next() const { return m_next; }
    bool HasChildren() const { return m_firstChild != nullptr; }
    bool HasSiblings() const { return m_next != nullptr || m_previous != nullptr; }
    unsigned int GetChildCount() const;
    // All descendants: children, their children and so on.
    unsigned int GetSubNodeCount() const;
    const WKTNode* GetChildNodeByIndex(unsigned int i) const;
    const WKTNode* operator[](unsigned int i) const { return GetChildNodeByIndex(i); }
    // The first direct child of that type; with recursive, the first match in
    // document order among all descendants.
    const WKTNode* FindFirstChildNode(WKTNodeType type, bool recursive) const;
    // Appends the direct children of that type, in order, to nodes.
    void FindAllChildNodes(WKTNodeType type, std::list<const WKTNode*>& nodes) const;

private:
    friend class WKTParser;
    friend class WKTTreeBuilder;
    WKTNode();
    WKTNode(const String& text, WKTNode* parent);

    WKTNodeType m_type;
    String m_text;
    String m_keyword;
    WKTNode* m_parent;
    WKTNode* m_firstChild;
    WKTNode* m_previous;
    WKTNode* m_next;
};

class WKTParser
{
public:
    // Largest text accepted, in bytes; real definitions are a few kilobytes.
    static constexpr size_t MaxTextLength = 256 * 1024;
    // Deepest bracket nesting accepted; real definitions nest about six deep.
    static constexpr unsigned MaxDepth = 32;

    WKTParser();
    virtual ~WKTParser();
    WKTParser(const WKTParser&) = delete;
    WKTParser& operator=(const WKTParser&) = delete;

    // Replaces the tree by that of text; true when it has at least one
    // top-level node.
    bool ParseTree(char const* text);
    const WKTNode* GetRootNode() const { return m_root; }
    // The first node of that type in document order: each top-level node in
    // turn, and before moving on to the next, its descendants.
    const WKTNode* FindFirstNodeType(WKTNodeType type) const;
    void FreeNodes();

private:
    WKTNode* m_root;
};
