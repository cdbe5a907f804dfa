#include <devcore/GPSAntennaHeight.h>
#include <devcore/GPSAntennaInfo.h>
#include <gtest/gtest.h>

namespace
{
GPSAntennaInfo RelativeOnly(double l1, double l2)
{
    GPSAntennaInfo info(L"Maker", L"MODEL");
    info.m_has_relative = true;
    info.m_relative_l1 = l1;
    info.m_relative_l2 = l2;
    return info;
}

GPSAntennaInfo AbsoluteOnly(double l1, double l2)
{
    GPSAntennaInfo info(L"Maker", L"MODEL");
    info.m_has_absolute = true;
    info.m_absolute_l1 = l1;
    info.m_absolute_l2 = l2;
    return info;
}

// Radius 0.1, SHMP 0.02 above the ARP, absolute L1 0.0912.
GPSAntennaHeight SlantAntenna(double height, bool slant)
{
    GPSAntennaHeight antenna;
    antenna.SetAntenna(L"Maker", L"MODEL", L"", 0.1, 0.02, true, L"NGS", 0.0912, 0.1201, false, L"Unknown", 0,
                       0, ANTENNA_OFFSET_ABSOLUTE, L"");
    antenna.SetGroundToARPHeight(height, slant);
    return antenna;
}
} // namespace

TEST(GPSAntennaInfoTest, DefaultsAndComparison)
{
    GPSAntennaInfo info;
    EXPECT_TRUE(info.m_manufacturer.IsEmpty());
    EXPECT_EQ(info.m_absolute_source, String(L"Unknown"));
    EXPECT_EQ(info.m_relative_source, String(L"Unknown"));
    EXPECT_FALSE(info.m_has_absolute);
    EXPECT_EQ(info.m_radius, 0.0);

    GPSAntennaInfo a(L"Trimble", L"ZEPHYR"), b(L"TRIMBLE", L"zephyr");
    b.m_radius = 1.0;
    EXPECT_TRUE(a == b);
    // Same maker (ignoring case): model order alone, case-sensitive.
    GPSAntennaInfo c(L"trimble", L"Alpha"), d(L"Trimble", L"alpha");
    EXPECT_TRUE(c < d);
    EXPECT_FALSE(d < c);
    // Different makers: the makers' case-sensitive order.
    GPSAntennaInfo e(L"Zeta", L"A"), f(L"alpha", L"B");
    EXPECT_TRUE(e < f);
}

TEST(GPSAntennaInfoTest, OffsetSelectionAndConversion)
{
    GPSAntennaInfo relative = RelativeOnly(0.110, 0.128);
    EXPECT_NEAR(relative.CalculateL1Offset(ANTENNA_OFFSET_ABSOLUTE, true), 0.0912, 1e-12);
    EXPECT_NEAR(relative.CalculateL2Offset(ANTENNA_OFFSET_ABSOLUTE, true), 0.1201, 1e-12);
    EXPECT_EQ(relative.CalculateL1Offset(ANTENNA_OFFSET_ABSOLUTE, false), 0.0);
    EXPECT_EQ(relative.CalculateL1Offset(ANTENNA_OFFSET_RELATIVE, false), 0.110);
    // A zero value is not converted.
    EXPECT_EQ(RelativeOnly(0.0, 0.128).CalculateL1Offset(ANTENNA_OFFSET_ABSOLUTE, true), 0.0);

    GPSAntennaInfo absolute = AbsoluteOnly(0.0912, 0.1201);
    EXPECT_NEAR(absolute.CalculateL1Offset(ANTENNA_OFFSET_RELATIVE, true), 0.11, 1e-12);
    EXPECT_NEAR(absolute.CalculateL2Offset(ANTENNA_OFFSET_RELATIVE, true), 0.128, 1e-12);
    EXPECT_EQ(absolute.CalculateL1Offset(ANTENNA_OFFSET_RELATIVE, false), 0.0);
    // Any value other than 1 means relative.
    EXPECT_NEAR(absolute.CalculateL1Offset(static_cast<AntennaOffsetType>(7), true), 0.11, 1e-12);
}

TEST(GPSAntennaHeightTest, DefaultHeightUsesEnteredValue)
{
    GPSAntennaHeight height;
    EXPECT_EQ(height.m_offset_type, ANTENNA_OFFSET_ABSOLUTE);
    height.SetGroundToARPHeight(1.8, false);
    EXPECT_EQ(height.L1Offset(), 0.0);
    EXPECT_EQ(height.APCToGround(), 1.8);
    EXPECT_EQ(height.VerticalARPToGround(), 1.8);
    EXPECT_EQ(height.AliasName(), String(L""));
    height.m_model = L"MODEL";
    EXPECT_EQ(height.AliasName(), String(L"MODEL"));
}

TEST(GPSAntennaHeightTest, SlantAndVerticalGeometry)
{
    GPSAntennaHeight slant = SlantAntenna(1.5, true);
    EXPECT_NEAR(slant.APCToGround(), 1.5678629547095766, 1e-12);
    EXPECT_NEAR(slant.VerticalARPToGround(), 1.4766629547095766, 1e-12);
    EXPECT_EQ(slant.SlantARPToGround(), 1.5);

    GPSAntennaHeight vertical = SlantAntenna(1.5, false);
    EXPECT_NEAR(vertical.SlantARPToGround(), 1.523285921946369, 1e-12);
    EXPECT_NEAR(vertical.APCToGround(), 1.5912, 1e-12);

    // A slant height shorter than the radius is taken as it stands.
    GPSAntennaHeight short_slant = SlantAntenna(0.05, true);
    EXPECT_EQ(short_slant.APCToGround(), 0.05);
    EXPECT_NEAR(short_slant.VerticalARPToGround(), 0.05 - 0.0912, 1e-12);
}

TEST(GPSAntennaHeightTest, SetVerticalHeightRoundTrips)
{
    GPSAntennaHeight slant = SlantAntenna(0.0, true);
    slant.SetVerticalARPToGround(1.4766629547095766);
    EXPECT_NEAR(slant.UserEnteredARPToGround(), 1.5, 1e-12);
    EXPECT_TRUE(slant.GetSlant());

    GPSAntennaHeight no_radius = SlantAntenna(0.0, true);
    no_radius.m_radius = 0.0;
    no_radius.SetVerticalARPToGround(1.4766629547095766);
    EXPECT_EQ(no_radius.UserEnteredARPToGround(), 1.4766629547095766);
    EXPECT_TRUE(no_radius.GetSlant());

    double height = 0;
    bool is_slant = false;
    no_radius.GetGroundToARPHeight(height, is_slant);
    EXPECT_EQ(height, 1.4766629547095766);
    EXPECT_TRUE(is_slant);
}

TEST(GPSAntennaHeightTest, SetAntennaKeepsHeight)
{
    GPSAntennaHeight height = SlantAntenna(1.2, true);
    GPSAntennaInfo other = RelativeOnly(0.11, 0.128);
    other.m_extra_offset = 0.5;
    height.SetAntenna(other, ANTENNA_OFFSET_RELATIVE);
    EXPECT_EQ(height.UserEnteredARPToGround(), 1.2);
    EXPECT_TRUE(height.GetSlant());
    EXPECT_EQ(height.m_extra_offset, 0.5);
    EXPECT_EQ(height.L1Offset(), 0.11);
}

TEST(GPSAntennaHeightTest, ValueStringOfDefault)
{
    GPSAntennaHeight height;
    EXPECT_EQ(std::wstring(height.GetValueString().c_str()),
              L"~~~0.000000000000000~~0.000000000000000~0.000000000000000~Unknown~0.000000000000000~0."
              L"000000000000000~Unknown~0.000000000000000~0.000000000000000~0.000000000000000~1~False~False~"
              L"False~");
}

TEST(GPSAntennaHeightTest, ValueStringRoundTrip)
{
    GPSAntennaHeight original = SlantAntenna(1.234567890123456, true);
    original.m_alias = L"ALIAS";
    original.m_description = L"Survey pole";
    original.m_has_relative = true;
    original.m_relative_source = L"User";
    original.m_relative_l1 = 0.11;
    original.m_extra_offset = -0.003;
    original.m_offset_type = ANTENNA_OFFSET_RELATIVE;

    GPSAntennaHeight copy;
    copy.SetValueFromString(original.GetValueString());
    EXPECT_EQ(copy.GetValueString(), original.GetValueString());
    EXPECT_EQ(copy.m_alias, String(L"ALIAS"));
    EXPECT_NEAR(copy.m_height, 1.234567890123456, 1e-15);
    EXPECT_EQ(copy.m_offset_type, ANTENNA_OFFSET_RELATIVE);
    EXPECT_TRUE(copy.m_slant);
    EXPECT_TRUE(copy.m_has_absolute);
    EXPECT_TRUE(copy.m_has_relative);
}

TEST(GPSAntennaHeightTest, ShortValueStringKeepsRemainingFields)
{
    GPSAntennaHeight height;
    height.m_radius = 0.25;
    height.SetValueFromString(L"Maker~MODEL~");
    EXPECT_EQ(height.m_manufacturer, String(L"Maker"));
    EXPECT_EQ(height.m_model, String(L"MODEL"));
    EXPECT_EQ(height.m_radius, 0.25);
    height.SetValueFromString(L"");
    EXPECT_EQ(height.m_manufacturer, String(L"Maker"));
}
