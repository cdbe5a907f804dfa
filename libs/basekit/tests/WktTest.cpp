#include <basekit/Errors.h>
#include <basekit/String.h>
#include <basekit/WKTParser.h>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <list>
#include <random>
#include <sstream>
#include <string>

namespace
{
std::string Narrow(const String& s)
{
    const char* t = s.c_utf8_str();
    return t ? t : "";
}

// The tree as "type:text" items joined by " | ", children in braces.
std::string Dump(const WKTNode* n)
{
    std::string out;
    for (; n; n = n->Next())
    {
        if (!out.empty())
            out += " | ";
        out += std::to_string(int(n->GetNodeType())) + ":" + Narrow(n->GetText(false));
        if (n->HasChildren())
            out += " {" + Dump(n->FirstChild()) + "}";
    }
    return out;
}

std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/wkt/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Error texts are the bare argument, so tests can read what was recorded.
bool ArgumentText(ErrorID, String& text)
{
    text = L"%s";
    return true;
}

class WktTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = Errors::m_getStringFunction;
        g_errors->AssignGetStringFunction(ArgumentText);
        g_errors->FlushErrors();
    }
    void TearDown() override
    {
        g_errors->FlushErrors();
        g_errors->AssignGetStringFunction(saved);
    }
    GetErrorStringFunction saved = nullptr;
    WKTParser parser;
};
} // namespace

TEST_F(WktTest, GrammarCases)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* tree;
    };
    const Case cases[] = {
        {"UNIT[\"m\",1]", true, "21:UNIT[\"m\",1] {1:\"m\" | 1:1}"},
        {"  UNIT [ \"m\" , 1 ]  ", true, "0:UNIT [ \"m\" , 1 ] {1:\"m\" | 1:1}"},
        {"unit[\"m\",1]", true, "0:unit[\"m\",1] {1:\"m\" | 1:1}"},
        {"A,,B", true, "1:A | 1: | 1:B"},
        {"A,B,", true, "1:A | 1:B"},
        {",A", true, "1: | 1:A"},
        {"X[\"a,b]\",1]", true, "0:X[\"a,b]\",1] {1:\"a,b]\" | 1:1}"},
        {"X(1,Y[2,3])", true, "0:X(1,Y[2,3]) {1:1 | 0:Y[2,3] {1:2 | 1:3}}"},
        {"X[1", false, ""},
        {"A,X[1", true, "1:A"},
        {"X[", false, ""},
        {"A;B", true, "1:A;B"},
        {"A,;,B", true, "1:A | 1:B"},
        {";", false, ""},
        {" ;", true, "1:;"},
        {"PROJCS[\"x\"] extra", true, "18:PROJCS[\"x\"] {1:\"x\"} | 1:extra"},
        {"A[1] B[2]", true, "0:A[1] {1:1} | 0:B[2] {1:2}"},
        {"X[]", true, "0:X[]"},
        {"X[1]\"", true, "0:X[1] {1:1} | 1:\""},
        {"\"q\"[1]", true, "1:\"q\"[1]"},
        {"DATUM[1)", true, "6:DATUM[1) {1:1}"},
        {"GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"S\",6378137,298.257223563]],UNIT[\"degree\",0.0174532925199433]"
         "]",
         true,
         "9:GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"S\",6378137,298.257223563]],UNIT[\"degree\",0."
         "0174532925199433]] "
         "{1:\"G\" | 6:DATUM[\"D\",SPHEROID[\"S\",6378137,298.257223563]] {1:\"D\" | "
         "19:SPHEROID[\"S\",6378137,298.257223563] {1:\"S\" | 1:6378137 | 1:298.257223563}} | "
         "21:UNIT[\"degree\",0.0174532925199433] {1:\"degree\" | 1:0.0174532925199433}}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parser.ParseTree(c.text), c.ok);
        EXPECT_EQ(parser.GetRootNode() != nullptr, c.ok);
        EXPECT_EQ(Dump(parser.GetRootNode()), c.tree);
    }
}

TEST_F(WktTest, NodeAccessors)
{
    ASSERT_TRUE(parser.ParseTree("R[X[UNIT[1],AXIS[\"a\"]],UNIT[2],AXIS[\"b\"],UNIT[3]]"));
    const WKTNode* root = parser.GetRootNode();
    EXPECT_EQ(Narrow(root->GetKeyword()), "R");
    EXPECT_EQ(root->GetChildCount(), 4u);
    EXPECT_EQ(root->GetSubNodeCount(), 11u);
    EXPECT_FALSE(root->HasSiblings());
    EXPECT_EQ(root->Parent(), nullptr);

    const WKTNode* x = root->GetChildNodeByIndex(0);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Parent(), root);
    EXPECT_TRUE(x->HasSiblings());
    EXPECT_EQ((*root)[3]->GetDouble(), 0.0); // "UNIT[3]" does not start with a number
    EXPECT_EQ((*root)[3]->FirstChild()->GetDouble(), 3.0);
    EXPECT_EQ(root->GetChildNodeByIndex(4), nullptr);
    EXPECT_EQ((*root)[3]->Next(), nullptr);
    EXPECT_EQ((*root)[1]->Previous(), x);

    // Direct children only, then document order with a deeper match first.
    EXPECT_EQ(Narrow(root->FindFirstChildNode(WKT_NODE_UNIT, false)->GetText(false)), "UNIT[2]");
    EXPECT_EQ(Narrow(root->FindFirstChildNode(WKT_NODE_UNIT, true)->GetText(false)), "UNIT[1]");
    EXPECT_EQ(root->FindFirstChildNode(WKT_NODE_PROJCS, true), nullptr);

    std::list<const WKTNode*> found = {root};
    root->FindAllChildNodes(WKT_NODE_UNIT, found);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found.front(), root);
    EXPECT_EQ(Narrow(found.back()->GetText(false)), "UNIT[3]");

    EXPECT_EQ(Narrow(parser.FindFirstNodeType(WKT_NODE_AXIS)->FirstChild()->GetText(true)), "a");
    EXPECT_EQ(parser.FindFirstNodeType(WKT_NODE_OTHER), root);
    EXPECT_EQ(parser.FindFirstNodeType(WKT_NODE_DATUM), nullptr);

    parser.FreeNodes();
    EXPECT_EQ(parser.GetRootNode(), nullptr);
    EXPECT_EQ(parser.FindFirstNodeType(WKT_NODE_UNIT), nullptr);
}

TEST_F(WktTest, TextsAndNumbers)
{
    struct Case
    {
        const char* text;
        const char* stripped;
        double number;
    };
    const Case cases[] = {
        {"\"\"", "", 0.0},         {"abc\"", "abc", 0.0},    {"\"abc", "abc", 0.0},
        {"\"12\"", "12", 0.0},     {"12abc", "12abc", 12.0}, {"-1.5e3", "-1.5e3", -1500.0},
        {"\"a\"b\"", "a\"b", 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(parser.ParseTree(c.text));
        const WKTNode* n = parser.GetRootNode();
        EXPECT_EQ(Narrow(n->GetText(true)), c.stripped);
        EXPECT_EQ(Narrow(n->GetText(false)), c.text);
        EXPECT_DOUBLE_EQ(n->GetDouble(), c.number);
    }
    // A single double quote strips to nothing.
    ASSERT_TRUE(parser.ParseTree("\""));
    EXPECT_TRUE(parser.GetRootNode()->GetText(true).IsEmpty());

    // Narrow copies never overrun the buffer and are always terminated.
    ASSERT_TRUE(parser.ParseTree("\"Bessel 1841\""));
    char big[32];
    parser.GetRootNode()->GetText(big, true);
    EXPECT_STREQ(big, "Bessel 1841");
    char small[5] = {'x', 'x', 'x', 'x', 'x'};
    parser.GetRootNode()->GetText(small, sizeof small, false);
    EXPECT_STREQ(small, "\"Bes");
    parser.GetRootNode()->GetText(nullptr, 10, false);
    parser.GetRootNode()->GetText(small, 0, false);
    EXPECT_STREQ(small, "\"Bes");
}

TEST_F(WktTest, ReadsRealPrjFiles)
{
    struct Case
    {
        const char* file;
        WKTNodeType rootType;
        const char* name;
        const char* spheroid;
        double a;
        double invF;
        const char* parameter; // a parameter and its value, or null
        double value;
        double linearUnit; // last UNIT of the root
    };
    const Case cases[] = {
        {"epsg32633_esri.prj", WKT_NODE_PROJCS, "WGS_1984_UTM_Zone_33N", "WGS_1984", 6378137.0, 298.257223563,
         "Central_Meridian", 15.0, 1.0},
        {"epsg27700_esri.prj", WKT_NODE_PROJCS, "British_National_Grid", "Airy_1830", 6377563.396,
         299.3249646, "False_Northing", -100000.0, 1.0},
        {"epsg27700_wkt1.prj", WKT_NODE_PROJCS, "OSGB36 / British National Grid", "Airy 1830", 6377563.396,
         299.3249646, "scale_factor", 0.9996012717, 1.0},
        {"epsg2056_wkt1.prj", WKT_NODE_PROJCS, "CH1903+ / LV95", "Bessel 1841", 6377397.155, 299.1528128,
         "latitude_of_center", 46.9524055555556, 1.0},
        {"epsg4326_esri.prj", WKT_NODE_GEOGCS, "GCS_WGS_1984", "WGS_1984", 6378137.0, 298.257223563, nullptr,
         0, 0.0174532925199433},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::string text = ReadFixture(c.file);
        ASSERT_FALSE(text.empty());
        ASSERT_TRUE(parser.ParseTree(text.c_str()));
        EXPECT_EQ(g_errors->GetLastErrorCode(), 0);
        const WKTNode* root = parser.GetRootNode();
        EXPECT_EQ(root->GetNodeType(), c.rootType);
        EXPECT_EQ(root->Next(), nullptr);
        EXPECT_EQ(Narrow(root->FirstChild()->GetText(true)), c.name);

        const WKTNode* spheroid = parser.FindFirstNodeType(WKT_NODE_SPHEROID);
        ASSERT_NE(spheroid, nullptr);
        EXPECT_EQ(Narrow((*spheroid)[0]->GetText(true)), c.spheroid);
        EXPECT_DOUBLE_EQ((*spheroid)[1]->GetDouble(), c.a);
        EXPECT_DOUBLE_EQ((*spheroid)[2]->GetDouble(), c.invF);
        EXPECT_EQ(spheroid->Parent()->GetNodeType(), WKT_NODE_DATUM);

        if (c.parameter)
        {
            std::list<const WKTNode*> parameters;
            root->FindAllChildNodes(WKT_NODE_PARAMETER, parameters);
            EXPECT_GE(parameters.size(), 5u);
            bool seen = false;
            for (const WKTNode* p : parameters)
                if (Narrow((*p)[0]->GetText(true)) == c.parameter)
                {
                    seen = true;
                    EXPECT_DOUBLE_EQ((*p)[1]->GetDouble(), c.value);
                }
            EXPECT_TRUE(seen);
            EXPECT_NE(root->FindFirstChildNode(WKT_NODE_PROJECTION, false), nullptr);
        }
        std::list<const WKTNode*> units;
        root->FindAllChildNodes(WKT_NODE_UNIT, units);
        ASSERT_FALSE(units.empty());
        EXPECT_DOUBLE_EQ((*units.back())[1]->GetDouble(), c.linearUnit);
    }
}

TEST_F(WktTest, MalformedInputIsReportedAndNeverOverruns)
{
    std::string deep;
    for (unsigned i = 0; i < WKTParser::MaxDepth + 1; ++i)
        deep += "A[";
    deep += "1";
    deep += std::string(WKTParser::MaxDepth + 1, ']');
    std::string deepest = deep.substr(2, deep.size() - 3); // exactly MaxDepth levels
    std::string huge = "UNIT[\"m\"," + std::string(WKTParser::MaxTextLength, '1') + "]";

    struct Case
    {
        std::string text;
        bool ok;
        const char* error; // part of the recorded text, or null for none
    };
    const Case cases[] = {
        {"", false, "empty text"},
        {"X[", false, "unmatched bracket at byte 1"},
        {"X[1", false, "unmatched bracket"},
        {"A,X[1", true, "unmatched bracket at byte 3"},
        {"PROJCS[\"abc,1]", false, "unmatched bracket"},
        {"PROJCS[\"x\",UNIT[1]", false, "unmatched bracket"},
        {"PROJCS[\"x\",UNIT[1]]]]", true, nullptr},
        {"\"abc", true, "unterminated quote"},
        {"PROJCS[\"x\",\"y]", false, "unmatched bracket"},
        {";", false, "no item"},
        {deep, false, "nesting too deep"},
        {deepest, true, nullptr},
        {huge, false, "longer than"},
        {"]]]]", true, nullptr},
        {"\x01\xff\xfe[\x80]", true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.substr(0, 40));
        g_errors->FlushErrors();
        EXPECT_EQ(parser.ParseTree(c.text.c_str()), c.ok);
        EXPECT_EQ(parser.GetRootNode() != nullptr, c.ok);
        if (c.error)
        {
            EXPECT_EQ(g_errors->GetLastErrorCode(), 25);
            EXPECT_NE(Narrow(g_errors->GetLastErrorString()).find(c.error), std::string::npos)
                << Narrow(g_errors->GetLastErrorString());
        }
        else
            EXPECT_EQ(g_errors->GetLastErrorCode(), 0);
    }
    EXPECT_FALSE(parser.ParseTree(nullptr));
    EXPECT_EQ(g_errors->GetLastErrorCode(), 25);

    // Every truncation of a real file: what is cut inside the brackets is
    // reported, and nothing reads past the end.
    std::string full = ReadFixture("epsg2056_wkt1.prj");
    size_t complete = full.rfind(']') + 1;
    for (size_t n = 1; n < complete; ++n)
    {
        std::string part = full.substr(0, n);
        g_errors->FlushErrors();
        parser.ParseTree(part.c_str());
        if (part.find('[') != std::string::npos)
        {
            EXPECT_EQ(g_errors->GetLastErrorCode(), 25) << n;
        }
    }

    // Random texts of the grammar's characters.
    std::mt19937 rng(12345);
    const char alphabet[] = "[]()\",; A1.\n";
    for (int i = 0; i < 3000; ++i)
    {
        std::string text(rng() % 48, ' ');
        for (char& ch : text)
            ch = alphabet[rng() % (sizeof alphabet - 1)];
        if (parser.ParseTree(text.c_str()))
            (void)parser.GetRootNode()->GetSubNodeCount();
    }
}
