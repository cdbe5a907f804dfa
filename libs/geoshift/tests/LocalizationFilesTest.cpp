#include "LocalizationTestSupport.h"

#include <basekit/Errors.h>
#include <cmath>
#include <geoshift/grids/GeoidTransformer.h>
#include <geoshift/localization/Alignlist.h>
#include <gtest/gtest.h>
#include <string>

using namespace Geoshift;
using LocalizationTest::Chain;
using LocalizationTest::ReadAll;
using LocalizationTest::TempFolder;
using LocalizationTest::WriteAll;

namespace
{
constexpr double kDeg = 0.017453292519943295;

String Fixture(const char* name)
{
    return String((std::string(ZYVANT_TEST_DATA) + "/localization/" + name).c_str());
}

Alignitem Item(const wchar_t* name, double x, double y, double z, const wchar_t* description,
               const wchar_t* note)
{
    Alignitem item;
    item.m_name = name;
    item.m_description = description;
    item.m_geoidNote = note;
    item.m_rawPoint = Point(x, y, z);
    item.m_localPoint = Point(x - 500000.0, y - 4000000.0, z + 2.0);
    item.m_dHRMS = 0.012;
    item.m_dVRMS = 0.034;
    return item;
}

// Two pairs whose geodetic values come from the chain, as a survey gives them.
Alignlist SurveyedList(Chain& chain)
{
    Alignlist list;
    list.Append(Item(L"North, east", 512034.25, 4183902.5, 812.0, L"", L"GEOID=OFF"));
    list.Append(Item(L"CP2", 512410.75, 4183877.25, 813.5, L"Caf\u00e9 corner", L""));
    list.m_points[1].m_cUseHorizontal = 'x';
    list.m_points[1].m_cUseVertical = 'N';
    for (Alignitem& item : list.m_points)
        chain.service.TransformLocalToGeodetic(item.m_rawPoint.x, item.m_rawPoint.y, item.m_rawPoint.z,
                                               item.m_dLatitude, item.m_dLongitude, item.m_dEllipsoidHeight,
                                               false);
    return list;
}
} // namespace

TEST(LocalizationListTest, ItemsAndListOperations)
{
    struct Toggle
    {
        char h, v, nextH, nextV;
    };
    const Toggle cycle[] = {
        {'Y', 'Y', 'N', 'Y'}, {'N', 'Y', 'Y', 'N'}, {'Y', 'N', 'N', 'N'},
        {'N', 'N', 'Y', 'Y'}, {'x', 'N', 'N', 'N'},
    };
    for (const Toggle& t : cycle)
    {
        Alignitem item;
        item.m_cUseHorizontal = t.h;
        item.m_cUseVertical = t.v;
        item.Toggle();
        EXPECT_EQ(item.m_cUseHorizontal, t.nextH) << t.h << t.v;
        EXPECT_EQ(item.m_cUseVertical, t.nextV) << t.h << t.v;
    }

    Alignitem a, b;
    a.m_name = L"A";
    b.m_name = L"B";
    b.m_dHRMS = 5;
    EXPECT_TRUE(a < b);
    a.m_name = L"B";
    EXPECT_TRUE(a == b); // names alone decide

    Alignlist list;
    EXPECT_TRUE(list.IsEmpty());
    list.Append(a);
    list.Append(b);
    list.Toggle(5);
    list.Delete(2);
    ASSERT_EQ(list.m_points.size(), 2u);
    list.Toggle(1);
    EXPECT_EQ(list.m_points[1].m_cUseHorizontal, 'N');
    list.AdjustProjection(Point(1, 2, 3));
    EXPECT_EQ(list.m_points[0].m_rawPoint, Point(1, 2, 3));
    list.m_method = LOCALIZATION_METHOD_WITHOUT_SCALE;
    list.m_bTwoPointFixedScale = true;
    list.m_rawToLocal.translate(1, 1, 0);

    const Alignlist copy(list);
    EXPECT_EQ(copy.m_points.size(), 2u);
    EXPECT_EQ(copy.m_method, LOCALIZATION_METHOD_WITHOUT_SCALE);
    EXPECT_TRUE(copy.m_bTwoPointFixedScale);
    EXPECT_TRUE(copy.m_rawToLocal == list.m_rawToLocal);

    list.Delete(0);
    EXPECT_EQ(list.m_points.size(), 1u);
    EXPECT_EQ(list.Clear(), 0);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.m_method, LOCALIZATION_METHOD_WITH_SCALE);
    EXPECT_TRUE(list.m_rawToLocal == Matrix4x4::i);
    EXPECT_EQ(copy.m_points.size(), 2u);
}

TEST(LocalizationFilesTest, ReadsDatFilesUpToTheFirstLineThatIsNotAPair)
{
    Chain chain;
    Alignlist list;
    list.Append(Alignitem()); // replaced by the file's pairs
    ASSERT_EQ(LoadDAT(list, Fixture("points.dat"), &chain.service), 0);
    ASSERT_EQ(list.m_points.size(), 3u); // the blank line ends the pairs
    const Alignitem& first = list.m_points[0];
    EXPECT_EQ(first.m_name, L"CP1");
    EXPECT_EQ(first.m_description, L"Fence corner");
    EXPECT_EQ(first.m_geoidNote, L"");
    EXPECT_EQ(first.m_rawPoint, Point(1000, 2000, 50));
    EXPECT_EQ(first.m_localPoint, Point(5100, 7300, 52.5));
    EXPECT_DOUBLE_EQ(first.m_dHRMS, 0.01);
    EXPECT_DOUBLE_EQ(first.m_dVRMS, 0.02);
    double x = 0, y = 0, z = 0;
    chain.projection.TransformGeodeticToGrid(first.m_dLatitude, first.m_dLongitude, first.m_dEllipsoidHeight,
                                             false, x, y, z, nullptr);
    EXPECT_NEAR(x, 1000, 1e-6);
    EXPECT_NEAR(y, 2000, 1e-6);
    EXPECT_DOUBLE_EQ(first.m_dGeoidSeparation, 0.0);
    // An empty description field is skipped: the note moves into its place.
    EXPECT_EQ(list.m_points[1].m_description, L"GEOID=OFF");
    EXPECT_EQ(list.m_points[1].m_cUseHorizontal, 'N');
    EXPECT_EQ(list.m_points[2].m_geoidNote, L"GEOID=OFF");
    EXPECT_EQ(list.m_points[2].m_cUseVertical, 'N');

    struct Bad
    {
        const char* file;
        size_t pairs;
        ErrorID error;
    };
    const Bad bad[] = {{"badnote.dat", 1, 129}, {"broken.dat", 1, 30}};
    for (const Bad& b : bad)
    {
        SCOPED_TRACE(b.file);
        g_errors->FlushErrors();
        Alignlist partial;
        EXPECT_EQ(LoadDAT(partial, Fixture(b.file), &chain.service), 0);
        EXPECT_EQ(partial.m_points.size(), b.pairs);
        EXPECT_EQ(g_errors->GetLastErrorCode(), b.error);
    }

    g_errors->FlushErrors();
    EXPECT_EQ(LoadDAT(list, Fixture("missing.dat"), &chain.service), 86);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 86);
    EXPECT_EQ(list.m_points.size(), 3u);

    // Without a service the pairs are read, and the computation refuses.
    Alignlist unserved;
    EXPECT_EQ(LoadFromFile(unserved, Fixture("points.dat"), nullptr, nullptr, LOCALIZATION_METHOD_WITH_SCALE,
                           false, nullptr, false),
              20);
    EXPECT_EQ(unserved.m_points.size(), 3u);
}

TEST(LocalizationFilesTest, ReadsLocFilesWithPairsAndEnteredParameters)
{
    Chain chain;
    Alignlist list;
    GeoidTransformer unloaded; // holds no grid: the stored separation stays
    ASSERT_EQ(LoadFromFile(list, Fixture("site.loc"), &chain.service, &unloaded,
                           LOCALIZATION_METHOD_WITHOUT_SCALE, true, "NAD83", true),
              0);
    EXPECT_EQ(list.m_method, LOCALIZATION_METHOD_WITHOUT_SCALE);
    EXPECT_TRUE(list.m_bOnePointGeodeticNorth);
    EXPECT_TRUE(list.m_bTwoPointFixedScale);
    ASSERT_EQ(list.m_points.size(), 1u);
    const Alignitem& item = list.m_points[0];
    EXPECT_EQ(item.m_name, L"Point 1");
    EXPECT_NEAR(item.m_dLatitude, 34.5 * kDeg, 1e-15); // names match in any case
    EXPECT_NEAR(item.m_dLongitude, -117.25 * kDeg, 1e-15);
    EXPECT_DOUBLE_EQ(item.m_dGeoidSeparation, -32.5);
    EXPECT_EQ(item.m_localPoint, Point(5000, 10000, 845));
    EXPECT_EQ(item.m_cUseHorizontal, 'Y');
    EXPECT_EQ(item.m_cUseVertical, 'N');
    EXPECT_EQ(item.m_description, L"Benchmark by the well");
    double x = 0, y = 0, z = 0;
    chain.projection.TransformGeodeticToGrid(34.5 * kDeg, -117.25 * kDeg, 812.5 + 32.5, false, x, y, z,
                                             nullptr);
    EXPECT_NEAR(item.m_rawPoint.x, x, 1e-6);
    EXPECT_NEAR(item.m_rawPoint.y, y, 1e-6);
    EXPECT_NEAR(item.m_rawPoint.z, 845.0, 1e-9);

    // The entered parameters decide the solution.
    ASSERT_TRUE(list.HasEnteredParameters());
    double on, oe, tn, te, r, k;
    list.GetEnteredHorizontalParameters(on, oe, tn, te, r, k);
    EXPECT_DOUBLE_EQ(r, 1.5 * kDeg);
    EXPECT_DOUBLE_EQ(k, 1.0002);
    double sn, se, t;
    list.GetEnteredVerticalParameters(on, oe, sn, se, t);
    EXPECT_DOUBLE_EQ(sn, 0.001);
    EXPECT_DOUBLE_EQ(se, -0.002);
    const Point q = list.RawToLocal(Point(1000, 2000, 10));
    EXPECT_NEAR(q.x, 1007, 1e-9);
    EXPECT_NEAR(q.y, 1995, 1e-9);
    EXPECT_NEAR(q.z, 10 + 1.5 + 0.001 * (1995 - 2100) - 0.002 * (1007 - 1100), 1e-9);

    g_errors->FlushErrors();
    EXPECT_EQ(LoadXML(list, Fixture("malformed.loc"), &chain.service, nullptr), 23);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 23);
    EXPECT_EQ(LoadXML(list, Fixture("missing.loc"), &chain.service, nullptr), 23);
    EXPECT_EQ(LoadXML(list, Fixture("site.loc"), nullptr, nullptr), 20);
}

TEST(LocalizationFilesTest, SavingKeepsEverythingTheFileHeld)
{
    Chain chain;
    TempFolder folder;
    const Alignlist list = SurveyedList(chain);

    struct Case
    {
        const char* name;
        bool xml;
    };
    const Case cases[] = {
        {"site.LoC", true}, {"site.loc", true}, {"points.dat", false}, {"points.txt", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path(c.name);
        ASSERT_EQ(SaveToFile(list, String(path.c_str())), 0);
        const std::string text = ReadAll(path);
        EXPECT_EQ(text.rfind("<?xml", 0) == 0, c.xml);

        Alignlist loaded;
        ASSERT_EQ(LoadFromFile(loaded, String(path.c_str()), &chain.service, nullptr,
                               LOCALIZATION_METHOD_WITH_SCALE, false, nullptr, false),
                  0);
        ASSERT_EQ(loaded.m_points.size(), 2u);
        const Alignitem& first = loaded.m_points[0];
        const Alignitem& second = loaded.m_points[1];
        // A comma cannot stand inside a field of the text form.
        EXPECT_EQ(first.m_name, c.xml ? L"North, east" : L"North; east");
        EXPECT_EQ(first.m_description, L"");
        EXPECT_EQ(first.m_geoidNote, L"GEOID=OFF");
        EXPECT_EQ(second.m_name, L"CP2");
        EXPECT_EQ(second.m_description, L"Caf\u00e9 corner");
        EXPECT_EQ(second.m_geoidNote, L"");
        // 'x' means the pair takes part; it must not turn into 'N'.
        EXPECT_NE(second.m_cUseHorizontal, 'N');
        EXPECT_EQ(second.m_cUseVertical, 'N');
        EXPECT_NEAR(second.m_dHRMS, 0.012, 1e-10);
        EXPECT_NEAR(second.m_dVRMS, 0.034, 1e-10);
        for (size_t i = 0; i < 2; ++i)
        {
            EXPECT_NEAR(loaded.m_points[i].m_rawPoint.x, list.m_points[i].m_rawPoint.x, 1e-5);
            EXPECT_NEAR(loaded.m_points[i].m_rawPoint.y, list.m_points[i].m_rawPoint.y, 1e-5);
            EXPECT_NEAR(loaded.m_points[i].m_rawPoint.z, list.m_points[i].m_rawPoint.z, 1e-9);
            EXPECT_NEAR(loaded.m_points[i].m_localPoint.y, list.m_points[i].m_localPoint.y, 1e-9);
            EXPECT_NEAR(loaded.m_points[i].m_dLatitude, list.m_points[i].m_dLatitude, 1e-14);
        }
    }

    // Saved over a localization file, the coordinate system it held stays.
    const std::string path = folder.Path("job.loc");
    WriteAll(path, ReadAll(std::string(ZYVANT_TEST_DATA) + "/localization/site.loc"));
    ASSERT_EQ(SaveToFile(list, String(path.c_str())), 0);
    const std::string text = ReadAll(path);
    EXPECT_NE(text.find("id=\"Transformation\""), std::string::npos);
    EXPECT_NE(text.find("<projection-wkt>PROJCS[\"Site grid\"]</projection-wkt>"), std::string::npos);
    EXPECT_EQ(text.find("Horizontal Adjustment"), std::string::npos); // the list has no parameters now
    EXPECT_EQ(text.find("Benchmark by the well"), std::string::npos);

    // Entered parameters travel through the XML form.
    Alignlist entered;
    entered.SetEnteredHorizontalParameters(2000, 1000, -5, 7, 1.5 * kDeg, 1.0002);
    entered.SetEnteredVerticalParameters(2100, 1100, 0.001, -0.002, 1.5);
    ASSERT_EQ(SaveXML(entered, String(path.c_str())), 0);
    Alignlist reread;
    ASSERT_EQ(LoadXML(reread, String(path.c_str()), &chain.service, nullptr), 0);
    double v[6], w[6];
    entered.GetEnteredHorizontalParameters(v[0], v[1], v[2], v[3], v[4], v[5]);
    reread.GetEnteredHorizontalParameters(w[0], w[1], w[2], w[3], w[4], w[5]);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(w[i], v[i], 1e-9) << i;
    entered.GetEnteredVerticalParameters(v[0], v[1], v[2], v[3], v[4]);
    reread.GetEnteredVerticalParameters(w[0], w[1], w[2], w[3], w[4]);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(w[i], v[i], 1e-9) << i;
    EXPECT_NE(ReadAll(path).find("id=\"Transformation\""), std::string::npos);

    // Files that cannot be written are reported, and nothing is left behind.
    const std::string nowhere = folder.Path("no-such-folder/job");
    g_errors->FlushErrors();
    EXPECT_EQ(SaveToFile(list, String((nowhere + ".dat").c_str())), 87);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 87);
    EXPECT_EQ(SaveToFile(list, String((nowhere + ".loc").c_str())), 24);
}
