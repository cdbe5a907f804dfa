#include "surface/ScUniRecordFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace zyvant::surface;

namespace
{

struct TempDir
{
    TempDir()
    {
        char pattern[] = "/tmp/zyvant-surface-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string File(const char* name) const { return path + "/" + name; }
    std::string path;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

std::unique_ptr<ScUniRecord> Sample()
{
    auto r = std::make_unique<ScUniRecord>();
    r->SetId("a<b & \"c\"");
    r->SetType("station");
    auto* child = new ScUniRecord;
    child->SetId("Point 1");
    child->SetValue("Local_X", "12.5", 0, nullptr);
    r->SetFirstChild(child);
    r->SetValue("note", "line one\r\nline two", 0, nullptr);
    r->SetValue("HRMS", "0.012", 0, "real");
    return r;
}

void ExpectSample(const ScUniRecord* r)
{
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->GetId(), "a<b & \"c\"");
    EXPECT_STREQ(r->GetType(), "station");
    qxString text;
    ASSERT_TRUE(r->GetString("note", text));
    EXPECT_STREQ(text.Get(), "line one\r\nline two");
    EXPECT_STREQ(r->FindValue("HRMS")->GetType(), "real");
    ASSERT_NE(r->GetFirstChild(), nullptr);
    double x = 0;
    EXPECT_TRUE(r->GetFirstChild()->GetDouble("Local_X", x));
    EXPECT_EQ(x, 12.5);
}

} // namespace

TEST(ScUniRecordFile, XmlFileRoundTripAndLayout)
{
    TempDir dir;
    const std::string path = dir.File("points.xml");
    auto record = Sample();
    ASSERT_EQ(WriteRecordFile(path.c_str(), record.get()), 1);
    const std::string text = ReadAll(path);
    EXPECT_EQ(
        text.rfind("<?xml version=\"1.0\" encoding=\"us-ascii\" ?>\n<korvane_xml version=\"1.0\">\n<table>\n",
                   0),
        0u);
    EXPECT_NE(text.find("id=\"a&lt;b &amp; &quot;c&quot;\""), std::string::npos);
    EXPECT_NE(text.find("<value name=\"Local_X\" value=\"12.5\"></value>\n"), std::string::npos);
    EXPECT_LT(text.find("Local_X"), text.find("HRMS")); // children before values
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0)
        EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0);

    ScUniTable* tables = ReadRecordFile(path.c_str());
    ASSERT_NE(tables, nullptr);
    ExpectSample(tables->GetFirstRecord());
    DeleteTableChain(tables);

    EXPECT_EQ(WriteRecordFile((dir.path + "/missing/x.xml").c_str(), record.get()), 0);
    EXPECT_EQ(ReadRecordFile(dir.File("none.xml").c_str()), nullptr);
}

TEST(ScUniRecordFile, OlderFormsLooseRecordsAndDamage)
{
    TempDir dir;
    const std::string old = dir.File("old.txt");
    WriteAll(old, "<ScUniRecord\n  id=P1\n x=\"12.5\"  \nnoequals\n/>\n");
    ScUniTable* tables = ReadRecordFile(old.c_str());
    ASSERT_NE(tables, nullptr);
    ScUniRecord* r = tables->GetFirstRecord();
    EXPECT_STREQ(r->GetId(), "P1");
    double x = 0;
    EXPECT_TRUE(r->GetDouble("x", x));
    EXPECT_EQ(x, 12.5);
    EXPECT_EQ(r->CountValues(), 1);
    DeleteTableChain(tables);

    // Records outside a table, a value without a name, a file cut short, and
    // an attribute key that only ends like "name".
    const std::string loose = dir.File("loose.xml");
    WriteAll(loose, "<?xml version=\"1.0\"?>\n<root>\n<record id=\"A\">\n<value value=\"1\"></value>\n"
                    "<value typename=\"t\" name=\"\" value=\"2\"></value>\n"
                    "<value xname=\"q\" name=\"k\" value=\"type=&quot;x&quot;\"></value>\n</record>\n"
                    "<record id=\"B\">\n<value name=\"v\" value=\"3\"></value>\n");
    tables = ReadRecordFile(loose.c_str());
    ASSERT_NE(tables, nullptr);
    ScUniRecord* a = tables->GetFirstRecord();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->CountValues(), 1);
    qxString text;
    ASSERT_TRUE(a->GetString("k", text));
    EXPECT_STREQ(text.Get(), "type=\"x\"");
    EXPECT_EQ(a->FindValue("k")->GetType(), nullptr);
    ASSERT_NE(a->GetNext(), nullptr);
    EXPECT_TRUE(a->GetNext()->GetString("v", text));
    DeleteTableChain(tables);

    // Records nested far deeper than any file needs: refused, no crash.
    std::string deep = "<table>\n";
    for (int i = 0; i < 10000; ++i)
        deep += "<record>";
    const std::string nested = dir.File("deep.xml");
    WriteAll(nested, deep);
    tables = ReadRecordFile(nested.c_str());
    ASSERT_NE(tables, nullptr);
    DeleteTableChain(tables);
}

TEST(ScUniRecordFile, StreamsInBothForms)
{
    auto record = Sample();
    for (int binary : {0, 1})
    {
        ScUniBuffer buffer;
        SerializeRecord(buffer, record.get(), binary);
        ScUniRecord one;
        EXPECT_EQ(ParseRecord(buffer, &one, 0, 0), 1) << binary;
        ExpectSample(&one);
        SerializeRecord(buffer, record.get(), binary);
        ScUniRecord first;
        EXPECT_EQ(ParseRecord(buffer, &first, 0, 1), 2) << binary;
        ScUniRecord second;
        EXPECT_EQ(ParseRecord(buffer, &second, 0, 1), 1) << binary;
        ExpectSample(&second);
    }
    ScUniBuffer text;
    SerializeRecord(text, record.get(), 0);
    const std::string stream(text.GetData(), text.GetLength());
    EXPECT_NE(stream.find("value=\"12.5\" ></value>"), std::string::npos);

    ScUniBuffer binary;
    SerializeRecord(binary, record.get(), 1);
    EXPECT_EQ(binary.GetData()[0], 1);
    // Cut at every length, or with a length field beyond the data: nothing read.
    for (uint32_t cut = 1; cut < binary.GetLength(); ++cut)
    {
        ScUniBuffer part;
        part.Append(binary.GetData(), cut);
        ScUniRecord r;
        EXPECT_EQ(ParseRecord(part, &r, 0, 0), 0) << cut;
    }
    ScUniBuffer lying;
    const unsigned char bytes[] = {1, 0, 0, 0, 0, 5, 0xff, 0xff, 0xff, 0x7f, 'x', 2, 0, 0, 0, 0};
    lying.Append(bytes, sizeof bytes);
    ScUniRecord r;
    EXPECT_EQ(ParseRecord(lying, &r, 0, 0), 0);
    // Deep binary nesting is refused.
    ScUniBuffer deep;
    for (int i = 0; i < 10000; ++i)
        deep.AppendTag(1);
    for (int i = 0; i < 10000; ++i)
        deep.AppendTag(2);
    ScUniRecord d;
    EXPECT_EQ(ParseRecord(deep, &d, 0, 0), 0);

    ScUniBuffer junk;
    junk.AppendString("garbage> <record id=\"Z\" >\n</record>\n");
    ScUniRecord z;
    EXPECT_EQ(ParseRecord(junk, &z, 0, 0), 3);
    EXPECT_EQ(junk.GetData()[0], '<');
    EXPECT_EQ(ParseRecord(junk, &z, 0, 1), 1);
    EXPECT_STREQ(z.GetId(), "Z");
}
