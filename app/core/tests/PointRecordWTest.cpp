#include <core/entry/PointShapes.h>
#include <gtest/gtest.h>
#include <string>

TEST(PointRecordW, ClearsConvertsAndSetsValues)
{
    PointRecordW r;
    r.name = L"X";
    r.SetValue(5, 0, false);
    r.Clear();
    int unset = 0;
    for (double (PointRecordW::*get)(int*) const : {&PointRecordW::GetEast, &PointRecordW::GetNorth,
                                                    &PointRecordW::GetElevation, &PointRecordW::GetExtra})
    {
        (r.*get)(&unset);
        EXPECT_EQ(unset, 1);
    }
    EXPECT_TRUE(r.name.IsEmpty());
    EXPECT_TRUE(r.IsDescEmpty());

    CrdPoint p;
    p.SetNameChars("P1");
    p.SetDescChars("kerb");
    p.SetAxisValue(1.0, 0, false);
    p.SetAxisValue(2.0, 1, false);
    r.SetFromCrdPoint(&p);
    r.SetNameAndDesc(&p, true);
    EXPECT_EQ(r.GetEast(&unset), 1.0);
    EXPECT_EQ(unset, 0);
    EXPECT_EQ(r.GetNorth(&unset), 2.0);
    r.GetElevation(&unset);
    EXPECT_EQ(unset, 1);
    EXPECT_STREQ(r.name.c_char_str(), "P1");
    EXPECT_STREQ(r.description.c_char_str(), "kerb");

    r.SetValue(7.0, 2, true);
    EXPECT_EQ(r.GetExtra(&unset), 7.0);
    EXPECT_EQ(unset, 0);
    r.GetElevation(&unset);
    EXPECT_EQ(unset, 1);
}

TEST(PointRecordW, NameAndDescriptionCopiesAreBounded)
{
    PointIdDesc p;
    char name[4];
    PointId::CopyNameTo(&p, name, sizeof name);
    EXPECT_STREQ(name, "");
    p.SetNameChars("ABCDEF");
    PointId::CopyNameTo(&p, name, sizeof name);
    EXPECT_STREQ(name, "ABC");
    char desc[32];
    p.SetDescChars(std::string(40, 'd').c_str());
    PointIdDesc::CopyDescriptionIfNamed(&p, desc);
    EXPECT_EQ(std::string(desc), std::string(31, 'd'));
    p.ClearName();
    PointIdDesc::CopyDescriptionIfNamed(&p, desc);
    EXPECT_STREQ(desc, "");
}
