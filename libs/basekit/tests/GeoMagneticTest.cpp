#include <basekit/Errors.h>
#include <basekit/GeoMagnetic.h>
#include <basekit/String.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// The coefficient file under tests/data/wmm is a made-up test model in the
// published layout (degrees 1 to 12, secular variation on every term). It is
// checked against a synthesis written here independently: the potential from
// the classical associated Legendre recurrence with Schmidt factors, the field
// as its numerical gradient, and the WGS 84 geodetic to geocentric conversion
// from the prime-vertical radius.

namespace
{
namespace fs = std::filesystem;

const std::string kModelFolder = std::string(ZYVANT_TEST_DATA) + "/wmm/";

class GeoMagneticProbe : public GeoMagnetic
{
public:
    double north() const { return m_x; }
    double east() const { return m_y; }
    double down() const { return m_z; }
    double inclination() const { return m_i; }
    double totalIntensity() const { return m_f; }
};

struct Coefficient
{
    double g, h, gdot, hdot;
};

std::map<std::pair<int, int>, Coefficient> readModel(const std::string& path, double& epoch)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    epoch = std::stod(line);
    std::map<std::pair<int, int>, Coefficient> model;
    while (std::getline(in, line))
    {
        if (line.rfind("9999", 0) == 0)
            break;
        std::istringstream fields(line);
        int n, m;
        Coefficient c;
        fields >> n >> m >> c.g >> c.h >> c.gdot >> c.hdot;
        model[{n, m}] = c;
    }
    return model;
}

// Schmidt semi-normalised associated Legendre function of cos(theta), without
// the Condon-Shortley phase.
double schmidtLegendre(int n, int m, double theta)
{
    const double x = std::cos(theta);
    const double s = std::sin(theta);
    double pmm = 1.0;
    for (int k = 1; k <= m; ++k)
        pmm *= (2.0 * k - 1.0) * s;
    double value = pmm;
    if (n > m)
    {
        double previous = pmm;
        double current = x * (2.0 * m + 1.0) * pmm;
        for (int l = m + 2; l <= n; ++l)
        {
            const double next = ((2.0 * l - 1.0) * x * current - (l + m - 1.0) * previous) / (l - m);
            previous = current;
            current = next;
        }
        value = current;
    }
    if (m > 0)
        value *= std::sqrt(2.0 * std::tgamma(n - m + 1.0) / std::tgamma(n + m + 1.0));
    return value;
}

struct Field
{
    double north, east, down;
};

Field independentField(const std::map<std::pair<int, int>, Coefficient>& model, double epoch, double date,
                       double latitudeDeg, double longitudeDeg, double heightKm)
{
    const double a = 6378.137;
    const double f = 1.0 / 298.257223563;
    const double e2 = f * (2.0 - f);
    const double phi = latitudeDeg * M_PI / 180.0;
    const double lambda = longitudeDeg * M_PI / 180.0;
    const double nu = a / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
    const double p = (nu + heightKm) * std::cos(phi);
    const double zc = (nu * (1.0 - e2) + heightKm) * std::sin(phi);
    const double r = std::hypot(p, zc);
    const double psi = std::atan2(zc, p);
    const double theta = M_PI / 2.0 - psi;
    const double t = date - epoch;

    auto potential = [&](double radius, double th, double ph)
    {
        double sum = 0.0;
        for (const auto& [nm, c] : model)
        {
            const int n = nm.first;
            const int m = nm.second;
            const double g = c.g + t * c.gdot;
            const double h = c.h + t * c.hdot;
            sum += 6371.2 * std::pow(6371.2 / radius, n + 1) * (g * std::cos(m * ph) + h * std::sin(m * ph)) *
                   schmidtLegendre(n, m, th);
        }
        return sum;
    };
    const double d = 1e-5;
    const double x = (potential(r, theta + d, lambda) - potential(r, theta - d, lambda)) / (2.0 * d * r);
    const double y = -(potential(r, theta, lambda + d) - potential(r, theta, lambda - d)) /
                     (2.0 * d * r * std::sin(theta));
    const double z =
        (potential(r * (1.0 + d), theta, lambda) - potential(r * (1.0 - d), theta, lambda)) / (2.0 * d * r);
    const double delta = psi - phi;
    return {x * std::cos(delta) - z * std::sin(delta), y, x * std::sin(delta) + z * std::cos(delta)};
}

bool formatAsText(ErrorID, String& text)
{
    text = L"%ls";
    return true;
}

class GeoMagneticFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedText = Errors::m_getStringFunction;
        g_errors->AssignGetStringFunction(&formatAsText);
        g_errors->FlushErrors();
        std::string pattern = (fs::temp_directory_path() / "zyvant-wmm-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern + "/";
        std::ifstream in(kModelFolder + "WMM2020.COF");
        std::string line;
        while (std::getline(in, line))
            m_lines.push_back(line);
        ASSERT_EQ(m_lines.size(), 93u);
    }
    void TearDown() override
    {
        g_errors->FlushErrors();
        g_errors->AssignGetStringFunction(m_savedText);
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    void write(const std::vector<std::string>& lines, const char* ending = "\n")
    {
        std::ofstream out(m_folder + "WMM2020.COF", std::ios::binary | std::ios::trunc);
        for (const auto& line : lines)
            out << line << ending;
    }

    GetErrorStringFunction m_savedText = nullptr;
    std::string m_folder;
    std::vector<std::string> m_lines;
};
} // namespace

TEST(GeoMagnetic, MatchesAnIndependentSynthesis)
{
    double epoch = 0.0;
    const auto model = readModel(kModelFolder + "WMM2020.COF", epoch);
    ASSERT_EQ(model.size(), 90u);
    ASSERT_EQ(epoch, 2020.0);

    const struct
    {
        double date, latitude, longitude, height;
    } cases[] = {
        {2020.0, 80, 0, 0},          {2020.0, 0, 120, 0},       {2020.0, -80, 240, 0},
        {2020.0, 80, 0, 100000},     {2022.5, 0, 120, 100000},  {2022.5, -80, 240, 0},
        {2023.25, 45.5, -75.7, 350}, {2021.9, -33.9, 151.2, 0}, {2024.0, 64.1, -21.9, 2500},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.date << " " << c.latitude << " " << c.longitude << " " << c.height);
        GeoMagneticProbe geo;
        geo.m_folder = String(kModelFolder.c_str());
        bool ok = false;
        const double declination = geo.CalculateMagneticDec(c.date, c.latitude, c.longitude, c.height, &ok);
        ASSERT_TRUE(ok);
        const Field expected =
            independentField(model, epoch, c.date, c.latitude, c.longitude, c.height * 0.001);
        EXPECT_NEAR(geo.north(), expected.north, 0.05);
        EXPECT_NEAR(geo.east(), expected.east, 0.05);
        EXPECT_NEAR(geo.down(), expected.down, 0.05);
        EXPECT_NEAR(declination, std::atan2(expected.east, expected.north) * 180.0 / M_PI, 1e-4);
        const double horizontal = std::hypot(expected.north, expected.east);
        EXPECT_NEAR(geo.inclination(), std::atan2(expected.down, horizontal) * 180.0 / M_PI, 1e-4);
        EXPECT_NEAR(geo.totalIntensity(), std::hypot(horizontal, expected.down), 0.05);
    }
}

TEST(GeoMagnetic, PoleGivesAFiniteDeclination)
{
    GeoMagnetic geo;
    geo.m_folder = String(kModelFolder.c_str());
    for (double latitude : {90.0, -90.0})
    {
        bool ok = false;
        const double declination = geo.CalculateMagneticDec(2021.0, latitude, 33.0, 0.0, &ok);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(std::isfinite(declination)) << latitude;
    }
}

TEST(GeoMagnetic, JuldayGivesTheDecimalYear)
{
    GeoMagnetic geo;
    EXPECT_DOUBLE_EQ(geo.julday(3, 1, 2020), 2020.0 + 60.0 / 366.0);
    EXPECT_DOUBLE_EQ(geo.julday(12, 31, 2021), 2021.0 + 364.0 / 365.0);
    EXPECT_DOUBLE_EQ(geo.julday(1, 1, 2024), 2024.0);
    EXPECT_DOUBLE_EQ(geo.julday(3, 1, 2100), 2100.0 + 59.0 / 365.0); // not a leap year
    EXPECT_DOUBLE_EQ(geo.julday(3, 1, 2000), 2000.0 + 60.0 / 366.0);
    EXPECT_TRUE(std::isnan(geo.julday(13, 1, 2020)));
    EXPECT_TRUE(std::isnan(geo.julday(0, 1, 2020)));
}

TEST_F(GeoMagneticFiles, EpochComesFromTheFile)
{
    GeoMagnetic geo;
    geo.m_folder = String(kModelFolder.c_str());
    bool ok = false;
    const double at2020 = geo.CalculateMagneticDec(2022.5, 10.0, 20.0, 0.0, &ok);
    ASSERT_TRUE(ok);

    std::vector<std::string> lines = m_lines;
    lines[0] = "    2025.0            ZYV-TEST        01/01/2025";
    write(lines);
    GeoMagnetic later;
    later.m_folder = String(m_folder.c_str());
    const double at2025 = later.CalculateMagneticDec(2027.5, 10.0, 20.0, 0.0, &ok);
    ASSERT_TRUE(ok);
    EXPECT_NEAR(at2025, at2020, 1e-12);
}

TEST_F(GeoMagneticFiles, VanishingFieldGivesNoDeclinationButSucceeds)
{
    std::vector<std::string> lines = {m_lines[0]};
    for (int n = 1; n <= 12; ++n)
        for (int m = 0; m <= n; ++m)
            lines.push_back(std::to_string(n) + " " + std::to_string(m) + " 0.0 0.0 0.0 0.0");
    write(lines);
    GeoMagnetic geo;
    geo.m_folder = String(m_folder.c_str());
    bool ok = false;
    const double declination = geo.CalculateMagneticDec(2020.0, 10.0, 10.0, 0.0, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(std::isnan(declination));
}

TEST_F(GeoMagneticFiles, EmptyFolderMeansTheCurrentFolder)
{
    write(m_lines);
    const fs::path before = fs::current_path();
    fs::current_path(m_folder);
    GeoMagnetic geo;
    bool ok = false;
    const double declination = geo.CalculateMagneticDec(2020.5, 30.0, 40.0, 0.0, &ok);
    fs::current_path(before);
    EXPECT_TRUE(ok);
    EXPECT_NE(declination, 0.0);
}

TEST_F(GeoMagneticFiles, CrLfLinesAreRead)
{
    write(m_lines, "\r\n");
    GeoMagnetic geo;
    geo.m_folder = String(m_folder.c_str());
    bool ok = false;
    geo.CalculateMagneticDec(2020.5, 30.0, 40.0, 0.0, &ok);
    EXPECT_TRUE(ok);
}

TEST_F(GeoMagneticFiles, UnusableFilesFailWithAReason)
{
    const auto replaced = [this](size_t index, const std::string& line)
    {
        std::vector<std::string> lines = m_lines;
        lines[index] = line;
        return lines;
    };
    std::vector<std::string> swapped = m_lines;
    std::swap(swapped[5], swapped[6]);
    const struct
    {
        const char* name;
        std::vector<std::string> lines;
        const wchar_t* reason;
    } cases[] = {
        {"header too short", replaced(0, "    2020.0  WMM-2020  12/10/2019"), L"not a model header"},
        {"header without epoch", replaced(0, "    ZYV-TEST" + std::string(36, ' ')), L"no model epoch"},
        {"header epoch absurd", replaced(0, "    9999.0            ZYV-TEST        01/01/2020"),
         L"no model epoch"},
        {"truncated", std::vector<std::string>(m_lines.begin(), m_lines.begin() + 40), L"ends before"},
        {"lines out of order", swapped, L"holds degree"},
        {"huge degree", replaced(3, "999999  0   -2500.0       0.0      -11.5        0.0"),
         L"holds degree 999999"},
        {"degree beyond a long", replaced(3, "99999999999999999999 0 -2500.0 0.0 -11.5 0.0"),
         L"no valid coefficients"},
        {"bad number", replaced(7, "  3  1   -2381.x     -82.2       -6.2        5.7"),
         L"no valid coefficients"},
        {"not a number", replaced(7, "  3  1   nan     -82.2       -6.2        5.7"),
         L"no valid coefficients"},
        {"missing field", replaced(7, "  3  1   -2381.0     -82.2       -6.2"), L"no valid coefficients"},
        {"empty line", replaced(20, ""), L"no valid coefficients"},
        {"line too long", replaced(9, "  3  3  525.7 -542.9 -12.2 1.1 " + std::string(400, 'x')),
         L"too long"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        write(c.lines);
        g_errors->FlushErrors();
        GeoMagnetic geo;
        geo.m_folder = String(m_folder.c_str());
        bool ok = true;
        const double declination = geo.CalculateMagneticDec(2021.0, 45.0, 7.0, 0.0, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(declination, 0.0);
        EXPECT_EQ(g_errors->GetLastErrorCode(), 30);
        const String text = g_errors->GetLastErrorString();
        EXPECT_TRUE(text.Contains(L"GeoMagnetic::")) << text.c_char_str();
        EXPECT_TRUE(text.Contains(c.reason)) << text.c_char_str();
    }
}

TEST_F(GeoMagneticFiles, MissingFileFailsAndNullFlagIsAllowed)
{
    GeoMagnetic geo;
    geo.m_folder = String((m_folder + "absent/").c_str());
    bool ok = true;
    EXPECT_EQ(geo.CalculateMagneticDec(2021.0, 45.0, 7.0, 0.0, &ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(g_errors->GetLastErrorString().Contains(L"WMM2020.COF"));
    EXPECT_EQ(geo.CalculateMagneticDec(2021.0, 45.0, 7.0, 0.0, nullptr), 0.0);
}

TEST_F(GeoMagneticFiles, RoutinesRefuseDegreesBeyondTheirTables)
{
    write(m_lines);
    GeoMagneticProbe geo;
    const String file = String(m_folder.c_str()) + L"WMM2020.COF";
    EXPECT_EQ(geo.getshc(file, 1, 49, 14, 1), -1);
    EXPECT_EQ(geo.getshc(file, 1, 49, 0, 1), -1);
    EXPECT_EQ(geo.getshc(file, 1, 49, 12, 3), -1);
    EXPECT_EQ(geo.getshc(file, 1, 49, 12, 1), 0);
    EXPECT_EQ(geo.extrapsh(2021.0, 2020.0, 14, 12, 3), 0);
    EXPECT_EQ(geo.extrapsh(2021.0, 2020.0, 12, 12, 3), 12);
    EXPECT_EQ(geo.shval3(1, 10.0, 10.0, 0.0, 14, 3, 0, 0, 0, 0), 0);
    EXPECT_EQ(geo.shval3(1, 10.0, 10.0, 0.0, 12, 5, 0, 0, 0, 0), 0);
}
