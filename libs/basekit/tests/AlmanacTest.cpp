#include <array>
#include <basekit/Ephemeris.h>
#include <basekit/Errors.h>
#include <basekit/KorvaneTime.h>
#include <basekit/SatelliteVisibility.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180.0;

bool ErrorText(ErrorID code, String& text)
{
    switch (code)
    {
    case 24:
        text = L"Cannot write %s";
        return true;
    case 30:
        text = L"%s";
        return true;
    case 92:
        text = L"Cannot open %s";
        return true;
    default:
        text = L"Error";
        return false;
    }
}

struct Fields
{
    int prn = 1;
    int health = 0;
    double e = 0.0123;
    double toa = 405504;
    double inclination = 0.96;
    double rate = -7.9e-9;
    double sqrtA = 5153.6;
    double node = -1.25;
    double perigee = 0.75;
    double mean = 2.5;
    double af0 = 1.5e-4;
    double af1 = -3.6e-12;
    int week = 232;
};

// One record in the published layout; `skip` leaves out the line of that
// keyword and `replace` puts a raw "key: value" line in place of it.
std::string YumaRecord(const Fields& f, const std::string& skip = "", const std::string& replace = "",
                       bool blankAfter = true)
{
    std::ostringstream out;
    out.precision(12);
    auto line = [&](const std::string& key, const std::string& value)
    {
        if (key == skip)
            return;
        if (!replace.empty() && replace.rfind(key + ":", 0) == 0)
        {
            out << replace << "\n";
            return;
        }
        out << key << ":" << std::string(27 - key.size(), ' ') << value << "\n";
    };
    auto num = [](double v)
    {
        std::ostringstream s;
        s.precision(12);
        s << v;
        return s.str();
    };
    out << "******** Week " << f.week << " almanac for PRN-" << f.prn << " ********\n";
    line("ID", std::to_string(f.prn));
    line("Health", std::to_string(f.health));
    line("Eccentricity", num(f.e));
    line("Time of Applicability(s)", num(f.toa));
    line("Orbital Inclination(rad)", num(f.inclination));
    line("Rate of Right Ascen(r/s)", num(f.rate));
    line("SQRT(A)  (m 1/2)", num(f.sqrtA));
    line("Right Ascen at Week(rad)", num(f.node));
    line("Argument of Perigee(rad)", num(f.perigee));
    line("Mean Anom(rad)", num(f.mean));
    line("Af0(s)", num(f.af0));
    line("Af1(s/s)", num(f.af1));
    line("week", std::to_string(f.week));
    if (blankAfter)
        out << "\n";
    return out.str();
}

Fields Sat(int prn)
{
    Fields f;
    f.prn = prn;
    f.e = 0.001 * prn;
    f.mean = 0.1 * prn;
    f.toa = 1000.0 * prn;
    return f;
}

// A planning-almanac block: 13 rows, one 10-character column per satellite.
using PlanningColumn = std::array<std::string, 13>;
PlanningColumn PlanningSat(const std::string& number)
{
    return {number,   "0",   "0.005", "5153.6", "10.0", "20.0", "30.0",
            "405504", "1.0", "-0.5",  "100",    "0.5",  "2280"};
}

std::string PlanningBlock(const std::vector<PlanningColumn>& sats)
{
    std::string out;
    for (int row = 0; row < 13; ++row)
    {
        for (const PlanningColumn& s : sats)
        {
            std::string column = s[row];
            column.resize(10, ' ');
            out += column;
        }
        out += "\n";
    }
    return out;
}

std::vector<int> Numbers(const EphemerisList& list)
{
    std::vector<int> out;
    for (const Ephemeris& e : list)
        out.push_back(e.prn);
    return out;
}

class AlmanacFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedText = Errors::m_getStringFunction;
        g_errors->AssignGetStringFunction(&ErrorText);
        g_errors->FlushErrors();
        std::string pattern = (fs::temp_directory_path() / "zyvant-almanac-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern + "/";
    }
    void TearDown() override
    {
        g_errors->FlushErrors();
        g_errors->AssignGetStringFunction(m_savedText);
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    String Write(const std::string& name, const std::string& text)
    {
        std::ofstream out(m_folder + name, std::ios::binary | std::ios::trunc);
        out << text;
        return String((m_folder + name).c_str());
    }
    static std::string LastError() { return g_errors->GetLastErrorString().c_char_str(); }

    std::string m_folder;
    GetErrorStringFunction m_savedText = nullptr;
};
} // namespace

TEST_F(AlmanacFiles, YumaRecordsStayApartAndNothingIsSwallowed)
{
    // Record 2 lacks its "week" line and record 4 its "Eccentricity" line;
    // record 6 follows record 5 with neither a blank line nor a header, so its
    // first line comes right after a complete record.
    std::string text = YumaRecord(Sat(1)) + YumaRecord(Sat(2), "week") + YumaRecord(Sat(3)) +
                       YumaRecord(Sat(4), "Eccentricity") + YumaRecord(Sat(5), "", "", false);
    std::string sixth = YumaRecord(Sat(6));
    text += sixth.substr(sixth.find('\n') + 1);
    const String file = Write("apart.alm", text);

    EphemerisList list;
    EXPECT_EQ(LoadYumaFile(file, list), 30);
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 3, 5, 6}));
    const std::string error = LastError();
    EXPECT_NE(error.find("2 record(s)"), std::string::npos) << error;
    EXPECT_NE(error.find("line 17: \"week\""), std::string::npos) << error;
    // Every record read keeps its own values, none of a broken neighbour.
    for (const Ephemeris& e : list)
    {
        EXPECT_DOUBLE_EQ(e.eccentricity, 0.001 * e.prn);
        EXPECT_DOUBLE_EQ(e.meanAnomaly, 0.1 * e.prn);
        EXPECT_DOUBLE_EQ(e.timeOfApplicability, 1000.0 * e.prn);
        EXPECT_EQ(e.week, 232);
    }
}

TEST_F(AlmanacFiles, YumaRoundTripAndLayout)
{
    EphemerisList list;
    for (int prn : {5, 40, 80, 130, 170})
    {
        Ephemeris e;
        e.prn = prn;
        e.health = prn == 40 ? 63 : 0;
        e.eccentricity = 0.0001234567891 * prn;
        e.timeOfApplicability = 319488.0 + prn;
        e.orbitalInclination = 0.95 + 0.0001 * prn;
        e.rateOfRightAscension = -7.8e-9 - 1e-12 * prn;
        e.sqrtA = 5153.123456789 + prn;
        e.rightAscensionAtWeek = -3.0 + 0.01 * prn;
        e.argumentOfPerigee = -1.5 + 0.003 * prn;
        e.meanAnomaly = 2.9 - 0.02 * prn;
        e.af0 = 1e-6 * prn;
        e.af1 = -1e-13 * prn;
        e.week = 1000 + prn % 20;
        list.push_back(e);
    }
    const String file = Write("round.alm", "old content\n");
    ASSERT_EQ(SaveYumaFile(file, list), 0);

    std::ifstream in(m_folder + "round.alm");
    std::string first[15];
    for (std::string& line : first)
        std::getline(in, line);
    EXPECT_EQ(first[0], "******** Week 1005 almanac for PRN-05 ********");
    EXPECT_EQ(first[1], "ID:                         05");
    EXPECT_EQ(first[2], "Health:                     000");
    EXPECT_EQ(first[3], "Eccentricity:               6.1728394550E-04");
    EXPECT_EQ(first[4], "Time of Applicability(s):  319493.0000");
    EXPECT_EQ(first[7], "SQRT(A)  (m 1/2):          5158.123456789000");
    EXPECT_EQ(first[13], "week:                       1005");
    EXPECT_EQ(first[14], "");

    EphemerisList back;
    ASSERT_EQ(LoadYumaFile(file, back), 0);
    ASSERT_EQ(back.size(), list.size());
    auto it = list.begin();
    for (const Ephemeris& e : back)
    {
        EXPECT_EQ(e.prn, it->prn);
        EXPECT_EQ(e.system, AlmanacSatType(it->prn));
        EXPECT_EQ(e.health, it->health);
        EXPECT_EQ(e.week, it->week);
        EXPECT_NEAR(e.eccentricity, it->eccentricity, 1e-14);
        EXPECT_NEAR(e.timeOfApplicability, it->timeOfApplicability, 1e-4);
        EXPECT_NEAR(e.orbitalInclination, it->orbitalInclination, 1e-12);
        EXPECT_NEAR(e.rateOfRightAscension, it->rateOfRightAscension, 1e-19);
        EXPECT_NEAR(e.sqrtA, it->sqrtA, 1e-9);
        EXPECT_NEAR(e.rightAscensionAtWeek, it->rightAscensionAtWeek, 1e-9);
        EXPECT_NEAR(e.argumentOfPerigee, it->argumentOfPerigee, 1e-12);
        EXPECT_NEAR(e.meanAnomaly, it->meanAnomaly, 1e-9);
        EXPECT_NEAR(e.af0, it->af0, 1e-15);
        EXPECT_NEAR(e.af1, it->af1, 1e-22);
        ++it;
    }

    // A folder that does not exist: the write fails and nothing is left.
    const String nowhere((m_folder + "missing/round.alm").c_str());
    EXPECT_EQ(SaveYumaFile(nowhere, list), 92);
    EXPECT_NE(LastError().find("missing/round.alm"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_folder + "missing"));
}

TEST_F(AlmanacFiles, MissingFileFailsWith92AndKeepsTheList)
{
    const String missing((m_folder + "none.alm").c_str());
    using Loader = ErrorID (*)(const String&, EphemerisList&);
    for (Loader load : {&LoadYumaFile, &LoadTrimblePlanningFile, &LoadAlmanacFile})
    {
        EphemerisList list;
        list.push_back(Ephemeris());
        EXPECT_EQ(load(missing, list), 92);
        EXPECT_EQ(list.size(), 1u);
        EXPECT_NE(LastError().find("none.alm"), std::string::npos);
    }
}

TEST_F(AlmanacFiles, MalformedAlmanacsGiveAnErrorWithText)
{
    enum Reader
    {
        Yuma,
        Planning,
        Either
    };
    std::string overlong(1500, 'x');
    const PlanningColumn unreadable = {"7",      "0", "abc", "5153.6", "1", "2",  "3",
                                       "405504", "1", "0",   "0",      "0", "232"};
    const std::string twelve = PlanningBlock(std::vector<PlanningColumn>(12, PlanningSat("3")));
    const std::string eleven = PlanningBlock(std::vector<PlanningColumn>(11, PlanningSat("3")));
    struct Case
    {
        const char* name;
        Reader reader;
        std::string text;
        std::vector<int> kept;
        const char* message;
    } cases[] = {
        {"health not a number",
         Yuma,
         YumaRecord(Sat(1)) + YumaRecord(Sat(2), "", "Health: abc"),
         {1},
         "\"Health\" is missing or not a number"},
        {"number out of int range",
         Yuma,
         YumaRecord(Sat(2), "", "ID: 99999999999999999999"),
         {},
         "line 2: \"ID\" is missing or not a number"},
        {"number 0",
         Yuma,
         YumaRecord(Sat(0)) + YumaRecord(Sat(9)),
         {9},
         "satellite number 0 is outside 1 to 349"},
        {"number past the table", Yuma, YumaRecord(Sat(400)), {}, "satellite number 400 is outside 1 to 349"},
        {"value not finite",
         Yuma,
         YumaRecord(Sat(3), "", "Mean Anom(rad): nan"),
         {},
         "satellite 3 has a value that is not a finite number"},
        {"file cut short",
         Yuma,
         YumaRecord(Sat(4)) + YumaRecord(Sat(5)).substr(0, 150),
         {4},
         "\"Time of Applicability(s)\" is missing"},
        {"overlong line", Yuma, "*" + overlong + "week: 77\n" + YumaRecord(Sat(6)), {6}, nullptr},
        {"empty YUMA file", Yuma, "", {}, "holds no YUMA almanac records"},
        {"binary bytes",
         Yuma,
         std::string("\x01:\x02\0ID\xff:\n\0\0:::\n", 16),
         {},
         "holds no YUMA almanac records"},
        {"unreadable column",
         Planning,
         PlanningBlock({PlanningSat("2"), unreadable, PlanningSat("9")}),
         {2, 9},
         "line 3: column 2 cannot be read"},
        {"block of 12 with a row of 11",
         Planning,
         twelve.substr(0, 5 * 121) + eleven.substr(5 * 111, 111) + PlanningBlock({PlanningSat("8")}),
         {8},
         "a row of 11 columns in a block of 12"},
        {"block cut short",
         Planning,
         PlanningBlock({PlanningSat("5")}) + PlanningBlock({PlanningSat("6")}).substr(0, 44),
         {5},
         "the block ends after 4 of 13 rows"},
        {"empty planning file", Planning, "\n\n", {}, "holds no planning almanac records"},
        {"neither format",
         Either,
         "GPS almanac\nnothing here\n",
         {},
         "is neither a YUMA nor a planning almanac"},
        {"YUMA that is broken whole",
         Either,
         YumaRecord(Sat(3), "", "Eccentricity: ?"),
         {},
         "\"Eccentricity\" is missing or not a number"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_errors->FlushErrors();
        const String file = Write("bad.alm", c.text);
        EphemerisList list;
        list.push_back(Ephemeris());
        ErrorID result = 0;
        switch (c.reader)
        {
        case Yuma:
            result = LoadYumaFile(file, list);
            break;
        case Planning:
            result = LoadTrimblePlanningFile(file, list);
            break;
        case Either:
            result = LoadAlmanacFile(file, list);
            break;
        }
        EXPECT_EQ(Numbers(list), c.kept);
        if (c.message == nullptr)
        {
            EXPECT_EQ(result, 0);
            continue;
        }
        EXPECT_EQ(result, 30);
        const std::string error = LastError();
        EXPECT_NE(error.find("bad.alm"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(AlmanacFiles, PlanningColumnsNumbersAndUnits)
{
    PlanningColumn custom = PlanningSat("12");
    custom[1] = "3F";
    custom[10] = "-250";
    custom[11] = "1.5";
    std::vector<PlanningColumn> sats = {PlanningSat("37"),
                                        PlanningSat("38"),
                                        PlanningSat("110"),
                                        PlanningSat("111"),
                                        PlanningSat("200"),
                                        PlanningSat("201"),
                                        PlanningSat("263"),
                                        PlanningSat("264"),
                                        PlanningSat("293"),
                                        PlanningSat("294"),
                                        custom};
    // An empty line between blocks is skipped and does not count as a row.
    const String file = Write("plan.txt", PlanningBlock(sats) + "\r\n" + PlanningBlock({PlanningSat("1")}));

    EphemerisList list;
    ASSERT_EQ(LoadTrimblePlanningFile(file, list), 0);
    const std::vector<int> numbers = {37, 38, 110, 71, 133, 161, 190, 12, 1};
    const std::vector<SatType> systems = {SatGPS,    SatGLONASS, SatGLONASS, SatGalileo, SatGalileo,
                                          SatBeiDou, SatBeiDou,  SatGPS,     SatGPS};
    ASSERT_EQ(Numbers(list), numbers);
    size_t k = 0;
    for (const Ephemeris& e : list)
    {
        EXPECT_EQ(e.system, systems[k]) << e.prn;
        ++k;
    }
    const Ephemeris& first = list.front();
    EXPECT_DOUBLE_EQ(first.eccentricity, 0.005);
    EXPECT_DOUBLE_EQ(first.sqrtA, 5153.6);
    EXPECT_DOUBLE_EQ(first.rightAscensionAtWeek, 10.0 * kDeg);
    EXPECT_DOUBLE_EQ(first.argumentOfPerigee, 20.0 * kDeg);
    EXPECT_DOUBLE_EQ(first.meanAnomaly, 30.0 * kDeg);
    EXPECT_DOUBLE_EQ(first.timeOfApplicability, 405504.0);
    EXPECT_NEAR(first.orbitalInclination, 55.0 * kDeg, 1e-15);
    EXPECT_NEAR(first.rateOfRightAscension, -0.0005 * kDeg, 1e-20);
    EXPECT_EQ(first.week, 232);
    auto it = list.begin();
    std::advance(it, 7);
    EXPECT_EQ(it->health, 63);
    EXPECT_NEAR(it->af0, -250e-9, 1e-20);
    EXPECT_NEAR(it->af1, 1.5e-9, 1e-20);

    // The reader for either format finds the same records.
    EphemerisList either;
    ASSERT_EQ(LoadAlmanacFile(file, either), 0);
    EXPECT_EQ(Numbers(either), numbers);
    // A YUMA file goes through the YUMA reader.
    const String yuma = Write("yuma.alm", YumaRecord(Sat(7)) + YumaRecord(Sat(8)));
    ASSERT_EQ(LoadAlmanacFile(yuma, either), 0);
    EXPECT_EQ(Numbers(either), (std::vector<int>{7, 8}));
}

TEST(AlmanacGlonassTest, IntervalWeekAndOrbit)
{
    // The four-year interval starts on 1 January of the latest leap year.
    struct Case
    {
        int year, month, day;
        int intervalYear;
    } cases[] = {{2023, 6, 1, 2020}, {2024, 3, 1, 2024}, {2020, 1, 1, 2020}, {2100, 7, 1, 2096}};
    for (const Case& c : cases)
    {
        tm now{};
        now.tm_year = c.year - 1900;
        now.tm_mon = c.month - 1;
        now.tm_mday = c.day;
        KorvaneTime time;
        time.SetUtcTime(now, 0);
        tm start{};
        start.tm_year = c.intervalYear - 1900;
        start.tm_mday = 1;
        KorvaneTime interval;
        interval.SetUtcTime(start, 0);
        long week = 0, second = 0, ms = 0;
        interval.GetGPSTime(week, second, ms);

        Ephemeris e;
        // Day 1 with the node at 03:00 Moscow time is 1 January 00:00 UTC.
        e.ConvertFromGLONASSAlmanac(&time, 1, 0, 0, 1, 0.25, 10800.0, 0.01, 0.0, 0.0, 0.001, 0.3, 0.0);
        EXPECT_EQ(e.week, week % 1024) << c.year;
        EXPECT_EQ(e.timeOfApplicability, double(second)) << c.year;
        EXPECT_EQ(e.prn, 38);
        EXPECT_EQ(e.system, SatGLONASS);

        // Ten days and an hour later the weeks carry over.
        Ephemeris later;
        later.ConvertFromGLONASSAlmanac(&time, 24, 0, 1, 11, 0.25, 14400.0, 0.01, 0.0, 0.0, 0.001, 0.3, 0.0);
        const long total = week * 604800 + second + 10 * 86400 + 3600;
        EXPECT_EQ(later.week, (total / 604800) % 1024);
        EXPECT_EQ(later.timeOfApplicability, double(total % 604800));
        EXPECT_EQ(later.prn, 61);
        EXPECT_EQ(later.health, 1);
    }

    // A nominal orbit: 64.8 degrees and a draconian period of 11 h 15 min 45 s
    // (a correction of -2655 s to 43200 s). At the time of applicability the
    // satellite passes the ascending node: its argument of latitude is 0.
    tm now{};
    now.tm_year = 2023 - 1900;
    now.tm_mon = 5;
    now.tm_mday = 1;
    KorvaneTime time;
    time.SetUtcTime(now, 0);
    Ephemeris e;
    e.ConvertFromGLONASSAlmanac(&time, 5, -3, 0, 520, -0.4, 33000.5, 0.01, -2655.0, 0.0003, 0.0009, -0.7,
                                1e-5);
    EXPECT_NEAR(e.orbitalInclination, 64.8 * kDeg, 1e-12);
    EXPECT_NEAR(e.argumentOfPerigee, -0.7 * kPi, 1e-15);
    EXPECT_EQ(e.eccentricity, 0.0009);
    EXPECT_EQ(e.af0, 0.0);
    EXPECT_EQ(e.af1, 0.0);
    // Kepler's third law for the period (GLONASS: about 25 500 km).
    const double a = e.sqrtA * e.sqrtA;
    const double keplerA = std::cbrt(3.986004418e14 * std::pow((43200.0 - 2655.0) / (2 * kPi), 2));
    EXPECT_NEAR(a, keplerA, 0.002 * keplerA);
    EXPECT_NEAR(a, 25.5e6, 0.1e6);
    // Nodal regression from the second zonal harmonic: about -0.033 degrees a day.
    EXPECT_NEAR(e.rateOfRightAscension * 86400 / kDeg, -0.0332, 0.0005);
    // True anomaly at the node is minus the argument of perigee.
    const double ecc = e.eccentricity;
    const double ea = [&]
    {
        double x = e.meanAnomaly;
        for (int k = 0; k < 30; ++k)
            x = e.meanAnomaly + ecc * std::sin(x);
        return x;
    }();
    const double v = std::atan2(std::sqrt(1 - ecc * ecc) * std::sin(ea), std::cos(ea) - ecc);
    EXPECT_NEAR(std::remainder(v + e.argumentOfPerigee, 2 * kPi), 0.0, 1e-12);
}
