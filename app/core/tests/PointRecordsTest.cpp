#include "core/entry/PointRecords.h"

#include <gtest/gtest.h>
#include <string>

TEST(PointRecords, NamesAreCutComparedBlindAndOwned)
{
    CrdPoint p;
    p.SetNameChars(std::string(300, 'a').c_str());
    EXPECT_EQ(std::string(p.GetNameChars()).size(), 255u);
    p.SetNameChars(nullptr);
    EXPECT_TRUE(p.HasName());
    EXPECT_STREQ(p.GetNameChars(), "");

    PointId none, empty;
    empty.SetNameChars("");
    EXPECT_FALSE(none.NameEquals(&empty));
    EXPECT_FALSE(empty.NameEquals(&none));
    EXPECT_TRUE(none.NameEquals(nullptr));
    EXPECT_FALSE(none.NameEqualsText(""));
    PointIdDesc a, b;
    b.SetNameChars("");
    EXPECT_TRUE(a.Matches(&b, true));

    PointId lower, upper;
    lower.SetNameChars("cp12a");
    upper.SetNameChars("CP12A");
    EXPECT_TRUE(lower.NameEquals(&upper));
    lower.SetNameFromNumber(-7);
    EXPECT_STREQ(lower.GetNameChars(), "7");

    PointIdDesc copy;
    copy.SetNameChars("x");
    copy.CopyFrom(nullptr, false);
    EXPECT_FALSE(copy.HasName());

    PointIdDesc d;
    d.SetDescChars(std::string(250, 'd').c_str());
    d.AppendDesc("12345");
    EXPECT_EQ(std::string(d.GetDescChars()).size(), 250u);
    d.AppendDesc("1234");
    EXPECT_EQ(std::string(d.GetDescChars()).size(), 254u);
}

TEST(PointRecords, CoordinatesAndFlags)
{
    CrdPoint p;
    EXPECT_TRUE(p.AreAllUnset());
    EXPECT_TRUE(p.IsEmpty());
    p.SetAxisValue(kUnsetEntryValue, 2, true);
    int unset = 0;
    EXPECT_EQ(p.GetElevation(&unset), 0.0);
    EXPECT_EQ(unset, 1);
    p.SetAxisValue(kUnsetEntryValue, 2, false);
    EXPECT_EQ(p.GetElevation(&unset), kUnsetEntryValue);
    EXPECT_EQ(unset, 0);

    CrdPoint allUnset;
    CrdPoint copied(allUnset);
    EXPECT_TRUE(copied.HasCoordinates(true));
    CrdPoint assigned;
    assigned.SetCoordinates(1, 2, 3);
    assigned.AssignFrom(&allUnset, true);
    EXPECT_TRUE(assigned.AreAllUnset());

    CrdPoint blank;
    blank.SetCoordinates(0, 0, 0);
    blank.SetDescChars("   ");
    EXPECT_TRUE(blank.IsEmpty());
    blank.SetDescChars(" x ");
    EXPECT_FALSE(blank.IsEmpty());

    CrdPoint q;
    q.SetCoordinates(10, 20, 30);
    q.SetAxisValue(kUnsetEntryValue, 1, true);
    EXPECT_FALSE(q.CoordinatesNear(10, 0, 30, false, 1e9));
    q.SetAxisValue(20, 1, false);
    EXPECT_TRUE(q.CoordinatesNear(10.001, 20, 99, false, 0.001));
    EXPECT_FALSE(q.CoordinatesNear(10.001, 20, 99, true, 0.001));

    CrdPoint r(q);
    r.SetAxisValue(kUnsetEntryValue, 2, true);
    EXPECT_TRUE(q.Matches(&r, false, 0.001, false));
    EXPECT_FALSE(q.Matches(&r, false, 0.001, true));

    CrdPoint kept;
    kept.SetNameChars("N");
    kept.SetDescChars("D");
    kept.Reset(2, 0.0);
    EXPECT_STREQ(kept.GetDescChars(), "D");
    kept.Reset(1, kUnsetEntryValue);
    EXPECT_STREQ(kept.GetNameChars(), "N");
    EXPECT_TRUE(kept.IsDescEmpty());
    EXPECT_EQ(kept.GetEast(), kUnsetEntryValue);

    CrdPoint from, to;
    from.SetCoordinates(0, 0, 0);
    to.SetCoordinates(0, 1, 0);
    EXPECT_DOUBLE_EQ(from.DirectionTo(&to), 3.141592653589793 / 2);
}

TEST(PointRecords, PlainRecordsAndSizes)
{
    PlainPointRecord* plain = PlainPointRecord::Create();
    ASSERT_NE(plain, nullptr);
    plain->east = 1;
    plain->north = 2;
    plain->elevation = 3;
    plain->SetNameChars("p-1,2");
    plain->ReplaceNameSeparators();
    CrdPoint p;
    p.SetFromPlainPoint(plain, 0);
    EXPECT_STREQ(p.GetNameChars(), "p_1_2");
    EXPECT_EQ(p.GetNorth(), 2);
    CrdPoint onlyValues;
    onlyValues.SetFromPlainPoint(plain, 1);
    EXPECT_FALSE(onlyValues.HasName());
    PlainPointRecord::Destroy(plain);

    EXPECT_TRUE(RecordSizeMatches(1, 56));
    EXPECT_TRUE(RecordSizeMatches(2, 12345));
    EXPECT_FALSE(RecordSizeMatches(1, 57));
    EXPECT_TRUE(SharedRecordSizeMatches(0, 4632));
    EXPECT_EQ(SharedEntryPoint().GetStatus(), 1);
}

TEST(PointNameForms, ReferencesTokensAndIds)
{
    const String numbered(L"<PP,%s>"), named(L"<SP,%s>");
    struct Case
    {
        const wchar_t* text;
        int kind;
    } cases[] = {{L"<PP,12>", 1}, {L"<pp,12>", 1}, {L"<SP,ABC>", 2}, {L"<PP,ABC>", 0},
                 {L"<SP,>", 0},   {L"a,b", 0},     {L"", 0},         {L"12", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(IsReferenceForm(String(c.text), numbered, named), c.kind);

    PointIdDesc p;
    p.SetNameChars("<PP,12>");
    EXPECT_EQ(p.IsReference(), 1);
    SetReferenceSwitch(true);
    EXPECT_EQ(p.IsReference(), 0);
    EXPECT_FALSE(p.IsNameEmpty());
    SetReferenceSwitch(false);
    EXPECT_FALSE(p.IsNameEmpty());

    p.SetReferenceName(1, 7);
    EXPECT_STREQ(p.GetNameChars(), "<PP,7>");
    p.SetNameChars("12");
    p.SetReferenceName(2, -1);
    EXPECT_STREQ(p.GetNameChars(), "<SP,12>");
    p.SetReferenceName(0, 7);
    EXPECT_STREQ(p.GetNameChars(), "7");
    p.SetNameChars("<SP,AB>");
    p.RenumberReference(3);
    EXPECT_STREQ(p.GetNameChars(), "<SP,3>");
    p.SetNameChars("plain");
    p.RenumberReference(3);
    EXPECT_STREQ(p.GetNameChars(), "plain");

    p.SetNameChars("<PP,4>");
    p.SetDescChars("_end,");
    p.ResolveReferenceName();
    EXPECT_STREQ(p.GetNameChars(), "_end");
    p.SetNameChars("<PP,4>");
    p.SetDescChars("<PP,K5>");
    p.ResolveReferenceName();
    EXPECT_STREQ(p.GetNameChars(), "K5");
    p.SetNameChars("_MID,");
    p.ResolveReferenceName();
    EXPECT_STREQ(p.GetNameChars(), "_MID");
    p.ResolveReferenceName();
    EXPECT_STREQ(p.GetNameChars(), "_MID");

    p.SetNameChars("A-1,2");
    p.ReplaceNameSeparators();
    EXPECT_STREQ(p.GetNameChars(), "A_1_2");
    p.SetNameChars(" \tab\r\n");
    p.TrimName(false);
    EXPECT_STREQ(p.GetNameChars(), "ab");
    p.SetNameChars("abc\xE9");
    p.UppercaseName();
    EXPECT_STREQ(p.GetNameChars(), "ABC\xE9");

    EXPECT_TRUE(IsSnapToken(String(L"_fRh")));
    EXPECT_FALSE(IsSnapToken(String(L"_FRHX")));
    EXPECT_TRUE(IsValidPointIdText(String(L"7"), false));
    EXPECT_TRUE(IsValidPointIdText(String(L"007"), false));
    EXPECT_FALSE(IsValidPointIdText(String(L"0"), false));
    EXPECT_FALSE(IsValidPointIdText(String(L"1.5"), false));
    EXPECT_FALSE(IsValidPointIdText(String(L"A1"), false));
    EXPECT_TRUE(IsValidPointIdText(String(L"A1"), true));
    EXPECT_FALSE(IsValidPointIdText(String(L"A-1"), true));

    struct NameCase
    {
        const char* name;
        int option;
        int accepted;
    } nameCases[] = {{"7", 0, 1},  {"007", 0, 1}, {"0", 0, 0},   {"1.5", 0, 0}, {"A1", 0, 0},
                     {"A1", 1, 1}, {"A-1", 1, 0}, {"1,2", 1, 0}, {"-3", 0, 0},  {nullptr, 1, 0}};
    for (const NameCase& c : nameCases)
        EXPECT_EQ(IsAcceptablePointName(c.name, c.option), c.accepted) << (c.name ? c.name : "(none)");
}
