#include "surface/ScUniRecord.h"

#include <gtest/gtest.h>
#include <memory>

using namespace zyvant::surface;

TEST(ScUniRecord, TypedValuesAndNumbersAsText)
{
    ScUniRecord r;
    r.SetValue("count", "12", 0, "integer");
    r.SetValue("height", "3.5", 0, nullptr);
    r.SetValue("grade", "0.75", 0, "real");
    double d = 0;
    EXPECT_FALSE(r.GetDouble("count", d));
    EXPECT_EQ(d, -98765432.1);
    EXPECT_TRUE(r.GetDouble("HEIGHT", d)); // names match without regard to case
    EXPECT_EQ(d, 3.5);
    long l = -1;
    EXPECT_TRUE(r.GetLong("count", l));
    EXPECT_EQ(l, 12);
    int i = -1;
    EXPECT_FALSE(r.GetInt("grade", i));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(r.GetInt("missing", i));

    r.SetValue("grade", "0.8", 1, nullptr); // replace keeps the type
    EXPECT_STREQ(r.FindValue("grade")->GetType(), "real");
    r.SetValue("grade", "0.9", 0, nullptr); // a second value; lookups find the first
    qxString text;
    ASSERT_TRUE(r.GetString("grade", text));
    EXPECT_STREQ(text.Get(), "0.8");
    EXPECT_EQ(r.CountValues(), 4);
    char small[3];
    EXPECT_TRUE(r.GetString("grade", small, sizeof small));
    EXPECT_STREQ(small, "0."); // never past the caller's buffer

    struct Case
    {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{12.5, "12.5"}, Case{100.0, "100."}, Case{0.25, "0.25"}, Case{2.0, "2."},
                          Case{-0.5, "-0.5"}, Case{1e20, "100000000000000000000"}, Case{0.0, "0."}})
    {
        ScUniRecord n;
        n.SetDouble("v", c.value, 0, nullptr);
        n.GetString("v", text);
        EXPECT_STREQ(text.Get(), c.text) << c.value;
        n.GetDouble("v", d);
        EXPECT_EQ(d, c.value);
    }
    void* p = nullptr;
    r.SetPointer("where", &r, 0, nullptr);
    EXPECT_TRUE(r.GetPointer("where", p));
    EXPECT_EQ(p, &r);
}

TEST(ScUniRecord, EqualityClonesAndChains)
{
    auto make = [](const char* a, const char* b)
    {
        auto* r = new ScUniRecord;
        r->SetId("P1");
        r->SetValue("z", a, 0, "real");
        r->SetValue("revision", b, 0, nullptr);
        return r;
    };
    std::unique_ptr<ScUniRecord> one(make("1.00", "3")), two(make("1.01", "4"));
    ScUniRecord filter;
    filter.SetValue("revision", "x", 0, nullptr);
    EXPECT_FALSE(one->IsEqual(two.get(), nullptr, 0.05)); // revision differs
    EXPECT_TRUE(one->IsEqual(two.get(), &filter, 0.05));
    EXPECT_FALSE(one->IsEqual(two.get(), &filter, 0.001));
    // Children are compared with the fixed tolerance.
    one->SetFirstChild(make("1.00", "0"));
    two->SetFirstChild(make("1.01", "0"));
    EXPECT_FALSE(one->IsEqual(two.get(), &filter, 0.05));

    ScUniRecord plain;
    std::unique_ptr<ScUniRecord> copy(plain.Clone());
    EXPECT_STREQ(copy->GetId(), "");
    EXPECT_FALSE(plain.IsEqual(copy.get(), nullptr, 0)); // absent against empty
    std::unique_ptr<ScUniRecord> deep(one->Clone());
    EXPECT_EQ(deep->GetFirstChild()->CountValues(), 2);
    EXPECT_EQ(deep->FindValue("z")->GetType(), nullptr); // value types are not carried

    ScUniRecord* head = new ScUniRecord;
    head->SetId("a");
    for (const char* id : {"b", "c", "d"})
    {
        auto* r = new ScUniRecord;
        r->SetId(id);
        r->SetType("pt");
        head->AppendRecord(r);
    }
    head->AppendRecord(head);
    EXPECT_EQ(head->CountRecords(), 4);
    EXPECT_EQ(head->RecordAt(0), head);
    EXPECT_EQ(head->RecordAt(9), nullptr);
    EXPECT_STREQ(head->FindRecord("C", "PT")->GetId(), "c");
    EXPECT_STREQ(head->FindRecord(nullptr, "pt")->GetId(), "b");
    EXPECT_EQ(head->FindRecord(nullptr, nullptr), nullptr);
    head->RemoveRecord(head->RecordAt(2), 1);
    EXPECT_EQ(head->CountRecords(), 3);
    auto* e = new ScUniRecord;
    e->SetId("e");
    head->AppendRecord(e);
    EXPECT_STREQ(head->RecordAt(3)->GetId(), "e");
    EXPECT_LT(head->CompareTo(head->RecordAt(1), nullptr, 0), 0);
    EXPECT_GT(head->CompareTo(head->RecordAt(1), nullptr, 1), 0);
    head->DestroyChain();

    ScUniTable* tables = new ScUniTable;
    auto* second = new ScUniTable;
    second->SetId("Localization Points");
    tables->AppendTable(second);
    auto* third = new ScUniTable;
    third->SetNext(second); // already chained: refused
    tables->AppendTable(third);
    EXPECT_EQ(tables->GetNext(), second);
    EXPECT_EQ(second->GetNext(), nullptr);
    third->SetNext(nullptr);
    delete third;
    EXPECT_EQ(tables->FindTable("localization points", nullptr), second);
    DeleteTableChain(tables);
    EXPECT_EQ(tables, nullptr);
}
