#include <basekit/KorvaneTime.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <cmath>
#include <devcore/DatumShift7Parameter.h>
#include <devcore/GeoTransform.h>
#include <gtest/gtest.h>
#include <string>

namespace
{
std::wstring W(const String& s)
{
    return std::wstring(s.c_str());
}

// A seven-parameter set with every member distinct, so that a field read
// into the wrong member shows.
DatumShift7Parameter Sample7()
{
    DatumShift7Parameter ds;
    ds.m_name = L"Test set";
    ds.SetSourceDatum(DATUM_TYPE_WGS84);
    ds.SetDestinationDatum(DATUM_TYPE_PZ90_02);
    ds.m_k = -0.008;
    ds.m_dX = -0.013;
    ds.m_dY = 0.106;
    ds.m_dZ = 0.022;
    ds.m_rX = -1.1e-8;
    ds.m_rY = 1.2e-8;
    ds.m_rZ = -1.3e-8;
    return ds;
}

DatumShift14Parameter Sample14()
{
    DatumShift14Parameter ds;
    static_cast<DatumShift7Parameter&>(ds) = Sample7();
    ds.m_reference_year = 2010.0;
    ds.m_rate_k = 110.0;
    ds.m_rate_dX = 0.0001;
    ds.m_rate_dY = -0.0002;
    ds.m_rate_dZ = -0.0019;
    ds.m_rate_rX = 3.9e-10;
    ds.m_rate_rY = 2.4e-9;
    ds.m_rate_rZ = -3.8e-9;
    return ds;
}

void Expect7Equal(const DatumShift7Parameter& a, const DatumShift7Parameter& b, double tol)
{
    EXPECT_EQ(W(a.m_name), W(b.m_name));
    EXPECT_EQ(W(a.m_source_datum), W(b.m_source_datum));
    EXPECT_EQ(W(a.m_destination_datum), W(b.m_destination_datum));
    EXPECT_NEAR(a.m_source_a, b.m_source_a, tol);
    EXPECT_NEAR(a.m_source_inverse_flattening, b.m_source_inverse_flattening, tol);
    EXPECT_NEAR(a.m_destination_a, b.m_destination_a, tol);
    EXPECT_NEAR(a.m_destination_inverse_flattening, b.m_destination_inverse_flattening, tol);
    EXPECT_NEAR(a.m_k, b.m_k, tol);
    EXPECT_NEAR(a.m_dX, b.m_dX, tol);
    EXPECT_NEAR(a.m_dY, b.m_dY, tol);
    EXPECT_NEAR(a.m_dZ, b.m_dZ, tol);
    EXPECT_NEAR(a.m_rX, b.m_rX, tol);
    EXPECT_NEAR(a.m_rY, b.m_rY, tol);
    EXPECT_NEAR(a.m_rZ, b.m_rZ, tol);
}

void ExpectCleared(const DatumShift14Parameter& ds)
{
    Expect7Equal(ds, DatumShift7Parameter(), 0.0);
    EXPECT_EQ(ds.m_reference_year, 0.0);
    EXPECT_EQ(ds.m_rate_k, 0.0);
    EXPECT_EQ(ds.m_rate_dX, 0.0);
    EXPECT_EQ(ds.m_rate_rZ, 0.0);
}

String Fields(int count)
{
    String line;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            line += L",";
        line += String::Format(L"%d", 2000 + i);
    }
    return line;
}
} // namespace

TEST(DatumShiftTest, DatumTypeParametersFollowTheTable)
{
    struct Row
    {
        int type;
        const wchar_t* name;
        bool ok;
        double a;
        double rf;
    };
    const Row rows[] = {
        {0, L"None", false, 0, 0},
        {1, L"Local XYZ", false, 0, 0},
        {2, L"WGS84", true, 6378137.0, 298.257223563},
        {3, L"NAD83", true, 6378137.0, 298.257223563},
        {4, L"ETRS89", true, 6378137.0, 298.25722210088},
        {5, L"GDA94", true, 6378137.0, 298.25722210088},
        {6, L"PZ90.02", true, 6378136.0, 298.257839303},
        {7, L"BEIDOU", true, 6378137.0, 298.257223563},
        {8, L"ITRF08", true, 6378137.0, 298.257223563},
        {9, L"Unknown", false, 0, 0},
        {-1, L"Unknown", false, 0, 0},
        {1000, L"Unknown", false, 0, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.type);
        String name = L"old";
        double a = -1.0;
        double rf = -2.0;
        EXPECT_EQ(GeoTransform::GetDatumTypeParameters(static_cast<DatumType>(row.type), name, a, rf),
                  row.ok);
        EXPECT_EQ(W(name), row.name);
        EXPECT_EQ(a, row.ok ? row.a : -1.0);
        EXPECT_EQ(rf, row.ok ? row.rf : -2.0);
    }
}

TEST(DatumShiftTest, SettingADatumWithoutEllipsoidWritesOnlyTheName)
{
    DatumShift7Parameter ds;
    EXPECT_FALSE(ds.SetSourceDatum(DATUM_TYPE_NONE));
    EXPECT_EQ(W(ds.m_source_datum), L"None");
    EXPECT_EQ(ds.m_source_a, 0.0);
    EXPECT_EQ(ds.m_source_inverse_flattening, 0.0);
    EXPECT_TRUE(ds.SetDestinationDatum(DATUM_TYPE_GDA94));
    EXPECT_FALSE(ds.IsValid());

    ASSERT_TRUE(ds.SetSourceDatum(DATUM_TYPE_NAD83));
    EXPECT_TRUE(ds.IsValid());
    EXPECT_FALSE(ds.SetSourceDatum(DATUM_TYPE_LOCAL_XYZ));
    EXPECT_EQ(W(ds.m_source_datum), L"Local XYZ");
    EXPECT_EQ(ds.m_source_a, 6378137.0);
    EXPECT_TRUE(ds.IsValid());
}

TEST(DatumShiftTest, RotationsInArcSeconds)
{
    DatumShift7Parameter ds;
    ds.SetdRX_arc_sec(1.0);
    ds.SetdRY_arc_sec(-2.5);
    ds.SetdRZ_arc_sec(0.0001);
    EXPECT_NEAR(ds.m_rX, 4.84813681109536e-06, 1e-20);
    EXPECT_NEAR(ds.dRX_arc_sec(), 1.0, 1e-12);
    EXPECT_NEAR(ds.dRY_arc_sec(), -2.5, 1e-12);
    EXPECT_NEAR(ds.dRZ_arc_sec(), 0.0001, 1e-15);
    ds.m_k = 1.5;
    ds.m_dX = 1;
    ds.m_dY = 2;
    ds.m_dZ = 3;
    EXPECT_EQ(ds.dK(), 1.5);
    EXPECT_EQ(ds.dDX(), 1.0);
    EXPECT_EQ(ds.dDY(), 2.0);
    EXPECT_EQ(ds.dDZ(), 3.0);
}

TEST(DatumShiftTest, CopyAndClearCoverEveryMember)
{
    const DatumShift14Parameter original = Sample14();
    DatumShift14Parameter copy(original);
    Expect7Equal(copy, original, 0.0);
    EXPECT_EQ(copy.m_reference_year, 2010.0);
    EXPECT_EQ(copy.m_rate_rZ, original.m_rate_rZ);

    DatumShift14Parameter assigned;
    assigned = original;
    EXPECT_EQ(assigned.m_rate_k, 110.0);
    EXPECT_TRUE(assigned.IsValid());

    // Clear through the base reaches the added members.
    DatumShift7Parameter& base = assigned;
    base.Clear();
    ExpectCleared(assigned);
    EXPECT_FALSE(assigned.IsValid());

    DatumShift14Parameter noEpoch = original;
    noEpoch.m_reference_year = 0.0;
    EXPECT_FALSE(noEpoch.IsValid());
    EXPECT_TRUE(static_cast<const DatumShift7Parameter&>(noEpoch).DatumShift7Parameter::IsValid());
}

TEST(DatumShiftTest, SevenParameterLineLayoutAndRoundTrip)
{
    DatumShift7Parameter ds = Sample7();
    const String line = ds.GetIniString();
    EXPECT_EQ(W(line), L"Test set,WGS84,6378137.000000000000,298.257223563000,PZ90.02,6378136.000000000000,"
                       L"298.257839303000,-0.008000000000,-0.013000000000,0.106000000000,0.022000000000,"
                       L"-0.000000011000,0.000000012000,-0.000000013000");

    DatumShift7Parameter back;
    back.m_name = L"stale";
    EXPECT_EQ(back.ParseIni(StringList(line, L',')), 14);
    Expect7Equal(back, ds, 1e-12);
    EXPECT_EQ(W(back.GetIniString()), W(line));

    // Fields after the fourteenth are not the seven-parameter set's business.
    EXPECT_EQ(back.ParseIni(StringList(line + L",2010.000,1,2", L',')), 14);
    Expect7Equal(back, ds, 1e-12);
}

TEST(DatumShiftTest, SevenParameterLineOfBadShapeIsRefusedOrReadAsZero)
{
    // Too few fields: nothing read, the set is cleared.
    for (int count : {0, 1, 13})
    {
        SCOPED_TRACE(count);
        DatumShift7Parameter ds = Sample7();
        StringList fields;
        if (count > 0)
            fields = StringList(Fields(count), L',');
        EXPECT_EQ(ds.ParseIni(fields), 0);
        Expect7Equal(ds, DatumShift7Parameter(), 0.0);
    }

    // Fields that are not numbers read as 0, as the C library reads them.
    DatumShift7Parameter ds;
    EXPECT_EQ(ds.ParseIni(StringList(String(L"n,s,abc,,d,1e3x,  7,-,+,.,0x10,1e400,-1e400,nan"), L',')), 14);
    EXPECT_EQ(ds.m_source_a, 0.0);
    EXPECT_EQ(ds.m_source_inverse_flattening, 0.0);
    EXPECT_EQ(ds.m_destination_a, 1000.0);
    EXPECT_EQ(ds.m_destination_inverse_flattening, 7.0);
    EXPECT_EQ(ds.m_k, 0.0);
    EXPECT_FALSE(ds.IsValid());
}

TEST(DatumShiftTest, FourteenParameterLineLayoutAndRoundTrip)
{
    const DatumShift14Parameter ds = Sample14();
    const String line = ds.GetIniString();
    const StringList fields(line, L',');
    ASSERT_EQ(fields.size(), 22u);
    EXPECT_TRUE(W(line).starts_with(W(static_cast<const DatumShift7Parameter&>(ds).GetIniString()) + L","));
    EXPECT_TRUE(
        W(line).ends_with(L",2010.000,110.000000000000,0.000100000000,-0.000200000000,-0.001900000000,"
                          L"0.000000000390,0.000000002400,-0.000000003800"));

    DatumShift14Parameter back;
    EXPECT_TRUE(back.ParseIni(line));
    Expect7Equal(back, ds, 1e-12);
    EXPECT_EQ(back.m_reference_year, 2010.0);
    EXPECT_NEAR(back.m_rate_k, 110.0, 1e-12);
    EXPECT_NEAR(back.m_rate_dZ, -0.0019, 1e-12);
    EXPECT_NEAR(back.m_rate_rY, 2.4e-9, 1e-12);
    EXPECT_EQ(W(back.GetIniString()), W(line));
    EXPECT_TRUE(back.IsValid());
}

TEST(DatumShiftTest, FourteenParameterLineOfBadShapeFailsCleared)
{
    // Every short length fails, 8 to 13 fields included: their first fields
    // are names and ellipsoids, not an epoch and rates.
    for (int count = 0; count < 22; ++count)
    {
        SCOPED_TRACE(count);
        DatumShift14Parameter ds = Sample14();
        EXPECT_FALSE(ds.ParseIni(count == 0 ? String() : Fields(count)));
        ExpectCleared(ds);
    }
    for (int count : {22, 23, 40})
    {
        SCOPED_TRACE(count);
        DatumShift14Parameter ds;
        EXPECT_TRUE(ds.ParseIni(Fields(count)));
        EXPECT_EQ(ds.m_reference_year, 2014.0);
        EXPECT_EQ(ds.m_rate_rZ, 2021.0);
    }

    // Empty fields stay fields.
    DatumShift14Parameter ds;
    EXPECT_TRUE(ds.ParseIni(String(L",,,,,,,,,,,,,,,,,,,,,")));
    ExpectCleared(ds);
    EXPECT_FALSE(ds.ParseIni(String(L",,,,,,,,,,,,,,,,,,,,")));
}

TEST(DatumShiftTest, SevenParametersAtAnEpoch)
{
    const DatumShift14Parameter ds = Sample14();

    DatumShift7Parameter at;
    ASSERT_TRUE(ds.Calculate7ParametersFrom14(2010.0, at));
    Expect7Equal(at, ds, 0.0);

    ASSERT_TRUE(ds.Calculate7ParametersFrom14(2011.0, at));
    EXPECT_EQ(W(at.m_name), L"Test set");
    EXPECT_NEAR(at.m_k, ds.m_k + 110.0 * 0.000001, 1e-15);
    EXPECT_NEAR(at.m_dX, ds.m_dX + 0.0001, 1e-15);
    EXPECT_NEAR(at.m_dY, ds.m_dY - 0.0002, 1e-15);
    EXPECT_NEAR(at.m_dZ, ds.m_dZ - 0.0019, 1e-15);
    EXPECT_NEAR(at.m_rX, ds.m_rX + 3.9e-10, 1e-20);
    EXPECT_NEAR(at.m_rZ, ds.m_rZ - 3.8e-9, 1e-20);

    ASSERT_TRUE(ds.Calculate7ParametersFrom14(2026.5, at));
    EXPECT_NEAR(at.m_dZ, ds.m_dZ - 0.0019 * 16.5, 1e-14);

    DatumShift7Parameter untouched = Sample7();
    untouched.m_dX = 42.0;
    EXPECT_FALSE(ds.Calculate7ParametersFrom14(2009.99, untouched));
    EXPECT_EQ(untouched.m_dX, 42.0);

    EXPECT_FALSE(ds.Calculate7ParametersFrom14(KorvaneTime(), untouched));
    EXPECT_EQ(untouched.m_dX, 42.0);

    const KorvaneTime time(1782864000L, 0); // 2026-07-01
    ASSERT_TRUE(ds.Calculate7ParametersFrom14(time, at));
    EXPECT_NEAR(at.m_dX, ds.m_dX + 0.0001 * (time.GetAsDecimalYear() - 2010.0), 1e-15);

    // Deriving into the set itself keeps the rates that the derivation reads.
    DatumShift14Parameter self = ds;
    ASSERT_TRUE(self.Calculate7ParametersFrom14(2011.0, self));
    EXPECT_NEAR(self.m_dX, ds.m_dX + 0.0001, 1e-15);
    EXPECT_EQ(self.m_rate_dX, 0.0001);
}

TEST(DatumShiftTest, TransformationMethodTexts)
{
    EXPECT_EQ(W(GetTransformationMethodINIString(TRANSFORMATION_METHOD_NOT_SET)), L"Not Set");
    EXPECT_EQ(W(GetTransformationMethodINIString(TRANSFORMATION_METHOD_7_PARAMETER_APPROX)),
              L"7 Parameter Approx");
    EXPECT_EQ(W(GetTransformationMethodINIString(TRANSFORMATION_METHOD_7_PARAMETER_STRICT)),
              L"7 Parameter Strict");
    EXPECT_EQ(W(GetTransformationMethodINIString(TRANSFORMATION_METHOD_MOLODENSKI_ABRIDGED)),
              L"Molodenski Abridged");
    EXPECT_EQ(W(GetTransformationMethodINIString(TRANSFORMATION_METHOD_MOLODENSKI_BADEKAS)),
              L"Molodenski Badekas");
    EXPECT_EQ(W(GetTransformationMethodINIString(static_cast<TransformationMethod>(5))), L"");
    EXPECT_EQ(W(GetTransformationMethodINIString(static_cast<TransformationMethod>(-2))), L"");

    for (int value = -1; value <= 3; ++value)
    {
        String text = GetTransformationMethodINIString(static_cast<TransformationMethod>(value));
        EXPECT_EQ(GetTransformationMethodINIFromString(text), value);
        EXPECT_EQ(GetTransformationMethodINIFromString(text.MakeLower()), value);
    }
    EXPECT_EQ(GetTransformationMethodINIFromString(String(L"MOLODENSKI BADEKAS")), 3);
    EXPECT_EQ(GetTransformationMethodINIFromString(String(L"Molodenski")), 1);
    EXPECT_EQ(GetTransformationMethodINIFromString(String(L"Molodenski Badekas ")), 1);
    EXPECT_EQ(GetTransformationMethodINIFromString(String()), 1);
}
