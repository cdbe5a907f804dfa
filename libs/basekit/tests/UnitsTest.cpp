#include <basekit/String.h>
#include <basekit/Units.h>
#include <gtest/gtest.h>
#include <string>

namespace
{
std::wstring W(const String& s)
{
    return std::wstring(s.c_str());
}

// The current units are process-wide; every test puts them back as it found them.
class UnitsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int kind = 0; kind < 3; ++kind)
            saved_[kind] = Units::GetDisplayUnit(kind);
        Units::units(Units::USSurveyFeet);
        Units::units(Units::Degrees);
        Units::units(Units::Percent);
    }
    void TearDown() override
    {
        for (int unit : saved_)
            Units::units(unit);
    }
    int saved_[3] = {};
};

TEST_F(UnitsTest, Classification)
{
    struct Case
    {
        int value;
        bool type, display, linear, angular, slope;
    };
    const Case cases[] = {
        {-1, false, false, false, false, false}, {0, true, false, false, false, false},
        {2, true, false, false, false, false},   {3, false, true, true, false, false},
        {5, false, true, true, false, false},    {6, false, true, false, true, false},
        {7, false, true, false, true, false},    {8, false, true, false, false, true},
        {12, false, true, false, false, true},   {13, false, false, false, false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Units::IsUnitType(c.value), c.type) << c.value;
        EXPECT_EQ(Units::IsDisplayUnit(c.value), c.display) << c.value;
        EXPECT_EQ(Units::IsLinearDisplayUnit(c.value), c.linear) << c.value;
        EXPECT_EQ(Units::IsAngularDisplayUnit(c.value), c.angular) << c.value;
        EXPECT_EQ(Units::IsSlopeDisplayUnit(c.value), c.slope) << c.value;
    }
}

TEST_F(UnitsTest, SettingAndQueryingCurrentUnits)
{
    EXPECT_EQ(Units::units(0), 3);
    EXPECT_EQ(Units::units(1), 6);
    EXPECT_EQ(Units::units(2), 8);
    EXPECT_EQ(Units::units(9), 9);
    EXPECT_EQ(Units::GetDisplayUnit(2), 9);
    EXPECT_EQ(Units::units(4), 4);
    EXPECT_EQ(Units::units(7), 7);
    EXPECT_EQ(Units::GetDisplayUnit(0), 4);
    EXPECT_EQ(Units::GetDisplayUnit(1), 7);
    EXPECT_EQ(Units::GetDisplayUnit(-1), 4); // anything else is the linear kind
    // Values outside the table change nothing.
    EXPECT_EQ(Units::units(13), 13);
    EXPECT_EQ(Units::units(-1), -1);
    EXPECT_EQ(Units::GetDisplayUnit(0), 4);
    EXPECT_EQ(Units::GetDisplayUnit(2), 9);

    EXPECT_EQ(Units::units(String(L"slope")), 9);
    EXPECT_EQ(Units::units(String(L"SLOPE")), 9);
    EXPECT_EQ(Units::units(String(L"Linear")), 4);
    EXPECT_EQ(Units::units(String(L"angular")), 7);
    EXPECT_EQ(Units::units(String(L"area")), -1);
    EXPECT_EQ(Units::units(String()), -1);
}

TEST_F(UnitsTest, NamesAndLookups)
{
    struct Case
    {
        int unit;
        const wchar_t* longName;
        const wchar_t* shortName;
    };
    const Case cases[] = {
        {3, L"US-Survey Feet", L"US Ft"},
        {4, L"Meters", L"Meters"},
        {5, L"International Feet", L"Intl Ft"},
        {6, L"Degrees", L"Degrees"},
        {7, L"Grads", L"Grads"},
        {8, L"Percent", L"Percent"},
        {9, L"Rise/Run", L"Rise/Run"},
        {10, L"Run/Rise", L"Run/Rise"},
        {11, L"Slope", L"Degrees"},
        {12, L"Ratio", L"Ratio"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(W(Units::units2i(c.unit)), c.longName);
        EXPECT_EQ(W(Units::units2s(c.unit)), c.shortName);
        EXPECT_EQ(W(Units::units2s(static_cast<Units::DisplayUnits>(c.unit))), c.shortName);
        EXPECT_EQ(Units::i2units(String(c.longName)), c.unit);
    }
    // Kinds resolve to the current unit.
    EXPECT_EQ(W(Units::units2i(0)), L"US-Survey Feet");
    EXPECT_EQ(W(Units::units2s(2)), L"Percent");
    EXPECT_EQ(W(Units::units2s(Units::LinearUnitType)), L""); // the enum form does not resolve
    EXPECT_EQ(W(Units::units2i(13)), L"");
    EXPECT_EQ(W(Units::units2s(99)), L"US Ft");
    EXPECT_EQ(W(Units::units2s(static_cast<Units::DisplayUnits>(99))), L"");

    EXPECT_EQ(Units::s2units(String(L"degrees")), 6); // never 11
    EXPECT_EQ(Units::s2units(String(L"intl ft")), 5);
    EXPECT_EQ(Units::s2units(String(L"Furlongs")), -1);
    EXPECT_EQ(Units::i2units(String(L"slope")), 11);
    EXPECT_EQ(Units::i2units(String(L"US Ft")), -1); // long names only
}

TEST_F(UnitsTest, Suffixes)
{
    struct Case
    {
        int unit;
        int linear; // current linear unit
        const wchar_t* suffix;
    };
    const Case cases[] = {
        {3, 3, L"&apos;"}, {4, 3, L"m"},     {5, 3, L"&apos;"}, {6, 3, L"&deg;"},
        {7, 3, L"&deg;"},  {8, 3, L"&per;"}, {11, 3, L"&deg;"}, {12, 3, L""},
        {13, 3, L""},      {-1, 3, L""},     {9, 3, L"&apos"},  {10, 5, L"&apos"},
        {9, 4, L"cm"},     {10, 4, L"cm"},   {0, 4, L"m"},      {2, 3, L"&per;"},
    };
    for (const auto& c : cases)
    {
        Units::units(c.linear);
        EXPECT_EQ(W(Units::units2u(c.unit)), c.suffix) << c.unit << " with linear " << c.linear;
    }
    Units::units(4);
    Units::units(10);
    EXPECT_EQ(W(Units::units2u(String(L"slope"))), L"cm");
    EXPECT_EQ(W(Units::units2s(String(L"LINEAR"))), L"m"); // the text form gives the suffix
    EXPECT_EQ(W(Units::units2u(String(L"volume"))), L"");
}

TEST_F(UnitsTest, FactorsMatchExactDefinitions)
{
    constexpr double kTol = 1e-15;
    EXPECT_NEAR(Units::units2d(3), 1200.0 / 3937.0, kTol);
    EXPECT_EQ(Units::units2d(4), 1.0);
    EXPECT_EQ(Units::units2d(5), 0.3048);
    EXPECT_NEAR(Units::units2d(6), 3.141592653589793 / 180, kTol);
    EXPECT_NEAR(Units::units2d(7), 3.141592653589793 / 200, kTol);
    EXPECT_EQ(Units::units2d(0), 0.3048006096012192);
    EXPECT_EQ(Units::units2d(8), 1.0);
    EXPECT_EQ(Units::units2d(2), 1.0);
    EXPECT_EQ(Units::units2d(99), 1.0);
    EXPECT_EQ(Units::units2d(String(L"area")), 1.0);
    Units::units(7);
    EXPECT_EQ(Units::units2d(String(L"Angular")), 0.015707963267948963);
    EXPECT_EQ(Units::units2d(1), 0.015707963267948963);
}
} // namespace
