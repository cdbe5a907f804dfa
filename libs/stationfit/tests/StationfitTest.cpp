// Stationfit through its loaded entry points only, as the program uses it:
// opened by name, every function looked up by name.

#include "stationfit/Stationfit.h"

#include "platform/DynamicLoader.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr double kNoValue = 98765432.1;
constexpr double kPi = 3.14159265358979323846;

#define SFIT_FUNCTIONS(X)                                                                                    \
    X(SFIT_Init)                                                                                             \
    X(SFIT_InitAdditional)                                                                                   \
    X(SFIT_Destroy) X(SFIT_SetOccupyData) X(SFIT_setOccupyEasting) X(SFIT_setOccupyNorthing)                 \
        X(SFIT_setOccupyElevation) X(SFIT_addTarget) X(SFIT_addObservation) X(SFIT_clear)                    \
            X(SFIT_adjustRelativeNoException) X(SFIT_adjustAbsoluteNoException) X(SFIT_getOrientationValue)  \
                X(SFIT_getOrientationStandardDeviation) X(SFIT_getXObsValue) X(SFIT_getYObsValue)            \
                    X(SFIT_getZObsValue) X(SFIT_getXObsStandardDeviation) X(SFIT_getYObsStandardDeviation)   \
                        X(SFIT_getZObsStandardDeviation) X(SFIT_getCollimationError)                         \
                            X(SFIT_getCollimationErrorStandardDeviation) X(SFIT_getIndexError)               \
                                X(SFIT_getIndexErrorStandardDeviation) X(SFIT_getAtmosphericRefraction)      \
                                    X(SFIT_getAtmosphericRefractionStandardDeviation)                        \
                                        X(SFIT_isTransitedDirection) X(SFIT_isTransitedZenithDistance)       \
                                            X(SFIT_isTransitedDistance) X(SFIT_getSolutionDetails)           \
                                                X(SFIT_getSolutionInfo) X(SFIT_getObservationsInfo)          \
                                                    X(SFIT_getExceptionList) X(SFIT_startAdjObservations)    \
                                                        X(SFIT_GetNextAdjObservations)                       \
                                                            X(SFIT_startRawObservationsSets)                 \
                                                                X(SFIT_GetNextRawObservationsSets)           \
                                                                    X(SFIT_startRawObservations)             \
                                                                        X(SFIT_GetNextRawObservations)

struct Api
{
#define DECLARE(name) decltype(&::name) name = nullptr;
    SFIT_FUNCTIONS(DECLARE)
#undef DECLARE
    void* library = nullptr;
    std::vector<std::string> missing;

    Api()
    {
        library = LoadSharedLibrary("Stationfit.dll");
        if (!library)
            library = LoadSharedLibrary(std::string(ZYVANT_STATIONFIT_DIR) + "/Stationfit.dll");
#define BIND(name)                                                                                           \
    name = reinterpret_cast<decltype(&::name)>(FindSharedLibrarySymbol(library, #name));                     \
    if (!name)                                                                                               \
        missing.push_back(#name);
        SFIT_FUNCTIONS(BIND)
#undef BIND
    }
};

Api& api()
{
    static Api instance;
    return instance;
}

// Every message in the list, read the way the program reads them.
std::vector<std::wstring> messages()
{
    std::vector<std::wstring> out;
    wchar_t buffer[256];
    while (api().SFIT_getExceptionList(buffer, 256))
        out.emplace_back(buffer);
    return out;
}

struct Record
{
    std::wstring name;
    std::vector<double> values;
};

std::vector<Record> adjustedReport()
{
    std::vector<Record> out;
    api().SFIT_startAdjObservations();
    wchar_t name[64];
    double values[SFIT_ADJUSTED_RECORD_VALUES];
    while (api().SFIT_GetNextAdjObservations(name, 64, values, SFIT_ADJUSTED_RECORD_VALUES))
        out.push_back({name, std::vector<double>(values, values + SFIT_ADJUSTED_RECORD_VALUES)});
    return out;
}

// Raw report: one list of records per set.
std::vector<std::vector<Record>> rawReport()
{
    std::vector<std::vector<Record>> sets;
    api().SFIT_startRawObservationsSets();
    do
    {
        std::vector<Record> records;
        api().SFIT_startRawObservations();
        wchar_t name[64];
        double values[SFIT_RAW_RECORD_VALUES];
        while (api().SFIT_GetNextRawObservations(name, 64, values, SFIT_RAW_RECORD_VALUES))
            records.push_back({name, std::vector<double>(values, values + SFIT_RAW_RECORD_VALUES)});
        if (!records.empty())
            sets.push_back(records);
    } while (api().SFIT_GetNextRawObservationsSets());
    return sets;
}

class Stationfit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(api().library, nullptr);
        ASSERT_TRUE(api().missing.empty()) << api().missing.front() << " missing!";
        api().SFIT_Destroy();
    }
    void TearDown() override { api().SFIT_Destroy(); }

    static void observe(const wchar_t* name, unsigned set, double height, double r, double z, double s,
                        bool face1)
    {
        api().SFIT_addObservation(name, set, height, &r, &z, &s, face1 ? 1 : 0);
    }
    static void direction(const wchar_t* name, unsigned set, double r, bool face1)
    {
        api().SFIT_addObservation(name, set, 0.0, &r, nullptr, nullptr, face1 ? 1 : 0);
    }
};

// The synthetic set-up and its independent solution (data/make_station_reference.py).
struct Reference
{
    struct Target
    {
        std::wstring name;
        double height, e, n, z;
    };
    struct Obs
    {
        std::wstring name;
        unsigned set;
        int face;
        double r, z, s;
    };
    std::vector<Target> targets;
    std::vector<Obs> observations;
    double station[4] = {};
    double apriori[3] = {};
    std::map<std::string, double> expect;
    std::map<std::string, double> single;

    Reference()
    {
        std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/station_reference.txt");
        std::string line;
        while (std::getline(in, line))
        {
            std::istringstream is(line);
            std::string tag, name;
            is >> tag;
            if (tag == "target")
            {
                Target t;
                is >> name >> t.height >> t.e >> t.n >> t.z;
                t.name = std::wstring(name.begin(), name.end());
                targets.push_back(t);
            }
            else if (tag == "obs")
            {
                Obs o;
                is >> name >> o.set >> o.face >> o.r >> o.z >> o.s;
                o.name = std::wstring(name.begin(), name.end());
                observations.push_back(o);
            }
            else if (tag == "station")
                is >> station[0] >> station[1] >> station[2] >> station[3];
            else if (tag == "apriori")
                is >> apriori[0] >> apriori[1] >> apriori[2];
            else if (tag == "expect")
                is >> name >> expect[name];
            else if (tag == "single")
                is >> name >> single[name];
        }
    }

    // Station with known ground elevation but unknown position, so the
    // approximate position comes from the targets.
    void load(bool allObservations) const
    {
        const double elevation = station[2] + 0.4;
        api().SFIT_SetOccupyData(L"STN", nullptr, nullptr, &elevation, station[3]);
        for (const Target& t : targets)
            api().SFIT_addTarget(t.name.c_str(), t.height, &t.e, &t.n, &t.z);
        for (const Obs& o : observations)
        {
            if (!allObservations && (o.set != 0 || o.face != 0))
                continue;
            const Target* t = nullptr;
            for (const Target& c : targets)
                if (c.name == o.name)
                    t = &c;
            api().SFIT_addObservation(o.name.c_str(), o.set, t->height, &o.r, &o.z, &o.s, o.face == 0);
        }
    }
};

TEST_F(Stationfit, WithoutHandleEveryFunctionGivesItsNeutralResult)
{
    auto& a = api();
    EXPECT_EQ(a.SFIT_getOrientationValue(), kNoValue);
    EXPECT_EQ(a.SFIT_getXObsValue(), kNoValue);
    EXPECT_EQ(a.SFIT_getAtmosphericRefraction(), kNoValue);
    EXPECT_EQ(a.SFIT_isTransitedDirection(), -1);
    EXPECT_EQ(a.SFIT_adjustAbsoluteNoException(1, 1, 1, 1), 0);
    EXPECT_EQ(a.SFIT_adjustRelativeNoException(1, 1), 0);
    unsigned n[3] = {7, 7, 7};
    EXPECT_EQ(a.SFIT_getObservationsInfo(&n[0], &n[1], &n[2]), 0u);
    EXPECT_EQ(n[0] + n[1] + n[2], 0u);
    wchar_t buffer[8];
    EXPECT_EQ(a.SFIT_getExceptionList(buffer, 8), 0);
    EXPECT_EQ(a.SFIT_startAdjObservations(), 0);
    a.SFIT_addTarget(L"A", 0.0, nullptr, nullptr, nullptr); // harmless
}

TEST_F(Stationfit, SecondInitIsRefusedUntilDestroyed)
{
    const double v = 1e-9;
    ASSERT_EQ(api().SFIT_Init(1, &v, nullptr, nullptr), 1);
    EXPECT_EQ(api().SFIT_Init(1, nullptr, nullptr, nullptr), 0);
    api().SFIT_Destroy();
    EXPECT_EQ(api().SFIT_Init(1, nullptr, nullptr, nullptr), 1);
}

TEST_F(Stationfit, OccupyDataKeepsWhatIsNotGiven)
{
    ASSERT_EQ(api().SFIT_Init(1, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(api().SFIT_getXObsValue(), kNoValue);
    const double n = 2000.0, z = 55.5;
    api().SFIT_SetOccupyData(L"S", &n, nullptr, &z, 1.5);
    EXPECT_EQ(api().SFIT_getXObsValue(), kNoValue);
    EXPECT_EQ(api().SFIT_getYObsValue(), 2000.0);
    EXPECT_EQ(api().SFIT_getYObsStandardDeviation(), 0.0);
    api().SFIT_SetOccupyData(L"S", nullptr, nullptr, nullptr, 1.5);
    EXPECT_EQ(api().SFIT_getZObsValue(), 55.5);
    EXPECT_EQ(api().SFIT_getOrientationValue(), 0.0);
    EXPECT_EQ(api().SFIT_getZObsStandardDeviation(), kNoValue);
    EXPECT_EQ(api().SFIT_getCollimationError(), kNoValue);
}

// The full calling order against an independent least squares (numpy and
// scipy on the same observation equations).
TEST_F(Stationfit, FullSetupMatchesIndependentLeastSquares)
{
    static const Reference ref;
    ASSERT_EQ(ref.targets.size(), 4u);
    auto& a = api();
    ASSERT_EQ(a.SFIT_Init(1, &ref.apriori[0], &ref.apriori[1], &ref.apriori[2]), 1);
    ref.load(true);

    unsigned n[3];
    EXPECT_EQ(a.SFIT_getObservationsInfo(&n[0], &n[1], &n[2]), 16u);
    EXPECT_EQ(n[0], 16u);
    EXPECT_EQ(n[1], 16u);
    EXPECT_EQ(a.SFIT_isTransitedDirection(), 1);
    EXPECT_EQ(a.SFIT_isTransitedZenithDistance(), 1);

    ASSERT_EQ(a.SFIT_adjustRelativeNoException(1, 1), 1) << (messages().empty() ? L"" : messages()[0]);
    auto e = ref.expect;
    EXPECT_NEAR(a.SFIT_getCollimationError(), e["collimation"], 1e-10);
    EXPECT_NEAR(a.SFIT_getCollimationErrorStandardDeviation(), e["collimation_sd"], 1e-10);
    EXPECT_NEAR(a.SFIT_getIndexError(), e["index"], 1e-10);
    EXPECT_NEAR(a.SFIT_getIndexErrorStandardDeviation(), e["index_sd"], 1e-10);

    const auto raw = rawReport();
    ASSERT_EQ(raw.size(), 2u);
    ASSERT_EQ(raw[0].size(), 4u);
    EXPECT_EQ(raw[1][0].name, L"A");
    EXPECT_EQ(raw[1][0].values[8], 1.8);
    EXPECT_EQ(raw[1][0].values[9], ref.apriori[0]); // direction face-1 variance
    for (const auto& set : raw)
        for (const auto& record : set)
            for (int i : {15, 16, 17, 18, 19, 20})
                EXPECT_LT(std::fabs(record.values[i]), 0.002) << i; // residuals are small

    ASSERT_EQ(a.SFIT_adjustAbsoluteNoException(1, 1, 1, 1), 1) << (messages().empty() ? L"" : messages()[1]);
    EXPECT_NEAR(a.SFIT_getOrientationValue(), e["orientation"], 1e-9);
    EXPECT_NEAR(a.SFIT_getOrientationStandardDeviation(), e["orientation_sd"], 1e-9);
    EXPECT_NEAR(a.SFIT_getXObsValue(), e["easting"], 1e-6);
    EXPECT_NEAR(a.SFIT_getYObsValue(), e["northing"], 1e-6);
    EXPECT_NEAR(a.SFIT_getZObsValue(), e["elevation"], 1e-6);
    EXPECT_NEAR(a.SFIT_getXObsStandardDeviation(), e["easting_sd"], 1e-7);
    EXPECT_NEAR(a.SFIT_getYObsStandardDeviation(), e["northing_sd"], 1e-7);
    EXPECT_NEAR(a.SFIT_getZObsStandardDeviation(), e["elevation_sd95"], 1e-6);
    EXPECT_NEAR(a.SFIT_getAtmosphericRefraction(), e["refraction"], 1e-4);
    EXPECT_NEAR(a.SFIT_getAtmosphericRefractionStandardDeviation(), e["refraction_sd"], 1e-4);

    unsigned observations = 0, unknowns = 0;
    double s0 = 0;
    a.SFIT_getSolutionInfo(&observations, &unknowns, &s0);
    EXPECT_EQ(observations, 12u);
    EXPECT_EQ(unknowns, 5u);
    EXPECT_NEAR(s0, e["unit_weight_sd"], 1e-6);

    double details[4];
    a.SFIT_getSolutionDetails(&details[0], &details[1], &details[2], &details[3]);
    EXPECT_NEAR(details[0], e["orientation"] + kPi / 2, 1e-9);
    // 1.96 times the orientation deviation, packed as degrees-minutes-seconds.
    const double sdDegrees = e["orientation_sd"] * 180 / kPi;
    const double minutes = std::floor(sdDegrees * 60), seconds = (sdDegrees * 60 - minutes) * 60;
    EXPECT_NEAR(details[1], 1.96 * (minutes / 100 + seconds / 10000), 1e-9);
    EXPECT_LE(details[2], details[3]);
    EXPECT_NEAR(details[3], 2.447 * std::max(e["easting_sd"], e["northing_sd"]), 2.447 * 1e-4);

    const auto adjusted = adjustedReport();
    ASSERT_EQ(adjusted.size(), 4u);
    for (const auto& record : adjusted)
    {
        const std::string name(record.name.begin(), record.name.end());
        EXPECT_NEAR(record.values[0], e["reduced_direction_" + name], 1e-9) << name;
        EXPECT_NEAR(record.values[2], e["reduced_zenith_" + name], 1e-9) << name;
        EXPECT_NEAR(record.values[4], e["reduced_distance_" + name], 1e-9) << name;
        EXPECT_NEAR(record.values[1], std::sqrt(ref.apriori[0]), 1e-12);
        EXPECT_EQ(record.values[6], 1.8);
        for (int i : {7, 9, 11})
            EXPECT_LT(std::fabs(record.values[i]), 0.01) << name << " misclosure " << i;
    }
    EXPECT_TRUE(messages().empty());
}

// Without any variance the reduced values are weighed with the usual
// accuracies of their kind, not one arbitrary weight for angles and lengths.
TEST_F(Stationfit, ObservationsWithoutVarianceTakeTheirKindsAccuracy)
{
    static const Reference ref;
    ASSERT_EQ(api().SFIT_Init(1, nullptr, nullptr, nullptr), 1);
    ref.load(false);
    ASSERT_EQ(api().SFIT_adjustRelativeNoException(0, 0), 1);
    ASSERT_EQ(api().SFIT_adjustAbsoluteNoException(1, 1, 1, 0), 1) << messages()[1];
    auto s = ref.single;
    EXPECT_NEAR(api().SFIT_getOrientationValue(), s["orientation"], 1e-9);
    EXPECT_NEAR(api().SFIT_getXObsValue(), s["easting"], 1e-6);
    EXPECT_NEAR(api().SFIT_getYObsValue(), s["northing"], 1e-6);
    EXPECT_NEAR(api().SFIT_getZObsValue(), s["elevation"], 1e-6);
    EXPECT_NEAR(api().SFIT_getAtmosphericRefraction(), 0.13, 1e-12); // not an unknown
}

TEST_F(Stationfit, RefractionNotEstimatedReportsTheStandardCoefficient)
{
    ASSERT_EQ(api().SFIT_Init(1, nullptr, nullptr, nullptr), 1);
    const double e = 0, n = 0;
    api().SFIT_SetOccupyData(L"S", &n, &e, nullptr, 0.0);
    const double te = 0, tn = 100;
    api().SFIT_addTarget(L"T", 0.0, &te, &tn, nullptr);
    direction(L"T", 0, 0.25, true);
    ASSERT_EQ(api().SFIT_adjustRelativeNoException(0, 0), 1);
    ASSERT_EQ(api().SFIT_adjustAbsoluteNoException(1, 0, 0, 0), 1);
    EXPECT_NEAR(api().SFIT_getOrientationValue(), -0.25, 1e-12);
    EXPECT_NEAR(api().SFIT_getAtmosphericRefraction(), 0.13, 1e-12);
    EXPECT_EQ(api().SFIT_getAtmosphericRefractionStandardDeviation(), 0.0);
    unsigned o = 0, u = 0;
    double s0 = 0;
    api().SFIT_getSolutionInfo(&o, &u, &s0);
    EXPECT_EQ(o, 1u);
    EXPECT_EQ(u, 1u);
    EXPECT_EQ(s0, kNoValue);
}

// A reading of 359.9 degrees against an azimuth of 0.1 degrees is 0.2 degrees
// off, not a full turn.
TEST_F(Stationfit, DirectionsWrapAtNorth)
{
    ASSERT_EQ(api().SFIT_Init(1, nullptr, nullptr, nullptr), 1);
    const double e = 0, n = 0;
    api().SFIT_SetOccupyData(L"S", &n, &e, nullptr, 0.0);
    const double te = 100 * std::sin(0.1 * kPi / 180), tn = 100 * std::cos(0.1 * kPi / 180);
    api().SFIT_addTarget(L"T", 0.0, &te, &tn, nullptr);
    direction(L"T", 0, 359.9 * kPi / 180, true);
    ASSERT_EQ(api().SFIT_adjustRelativeNoException(0, 0), 1);
    ASSERT_EQ(api().SFIT_adjustAbsoluteNoException(1, 0, 0, 0), 1);
    EXPECT_NEAR(api().SFIT_getOrientationValue(), 0.2 * kPi / 180, 1e-12);
}

TEST_F(Stationfit, FailuresArriveAsMessagesInOrder)
{
    ASSERT_EQ(api().SFIT_Init(1, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(api().SFIT_adjustAbsoluteNoException(0, 0, 0, 0), 0);
    const std::vector<std::wstring> expected = {
        L"Exception thrown attempting to solve for all parameters:", L"No absolute adjustment available",
        L"Exception thrown attempting to solve for subset of parameters:",
        L"No absolute adjustment available"};
    EXPECT_EQ(messages(), expected);
    wchar_t buffer[16];
    EXPECT_EQ(api().SFIT_getExceptionList(buffer, 16), 0); // read through: empty
    EXPECT_EQ(api().SFIT_getAtmosphericRefraction(), kNoValue);

    // No horizontal position and only the orientation asked for.
    EXPECT_EQ(api().SFIT_adjustAbsoluteNoException(1, 0, 0, 0), 0);
    EXPECT_EQ(messages(),
              (std::vector<std::wstring>{
                  L"Exception thrown attempting absolute adjustment:",
                  L"Horizontal position must be defined or computed for this combination of unknowns"}));

    // A short buffer gets a cut text.
    api().SFIT_adjustAbsoluteNoException(1, 0, 0, 0);
    ASSERT_EQ(api().SFIT_getExceptionList(buffer, 10), 1);
    EXPECT_STREQ(buffer, L"Exception");
    ASSERT_EQ(api().SFIT_getExceptionList(buffer, 16), 1);
    EXPECT_STREQ(buffer, L"Horizontal posi");
    EXPECT_EQ(api().SFIT_getExceptionList(buffer, 16), 0);
    // Nothing to adjust: no message.
    EXPECT_EQ(api().SFIT_adjustRelativeNoException(0, 0), 0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(Stationfit, InstrumentErrorsNeedBothFaces)
{
    ASSERT_EQ(api().SFIT_Init(1, nullptr, nullptr, nullptr), 1);
    direction(L"A", 0, 0.5, true);
    direction(L"B", 0, 1.5, true);
    EXPECT_EQ(api().SFIT_isTransitedDirection(), 0);
    EXPECT_EQ(api().SFIT_adjustRelativeNoException(1, 0), 0);
    EXPECT_EQ(api().SFIT_adjustRelativeNoException(1, 0), 0); // an immediate repetition is recorded once
    EXPECT_EQ(messages(), std::vector<std::wstring>{
                              L"Available measurements do not support modeling of collimation error"});
    // Face one in set 0 and face two in set 1 of one target: enough for the
    // index error, not for the transit question.
    const double z1 = 1.5, z2 = 2 * kPi - 1.4998;
    api().SFIT_addObservation(L"A", 0, 0.0, nullptr, &z1, nullptr, 1);
    api().SFIT_addObservation(L"A", 1, 0.0, nullptr, &z2, nullptr, 0);
    EXPECT_EQ(api().SFIT_isTransitedZenithDistance(), 0);
    EXPECT_EQ(api().SFIT_adjustRelativeNoException(0, 1), 1) << messages()[0];
    EXPECT_NEAR(api().SFIT_getIndexError(), 0.0002, 1e-12);
    EXPECT_EQ(api().SFIT_getCollimationError(), kNoValue);
}

TEST_F(Stationfit, RawReportFacesDifferencesAndMarkers)
{
    ASSERT_EQ(api().SFIT_Init(1, nullptr, nullptr, nullptr), 1);
    observe(L"A", 0, 1.5, 0.1, 1.5, 50.0, true);
    observe(L"A", 0, 1.5, kPi + 0.1002, 2 * kPi - 1.4998, 50.002, false);
    direction(L"B", 0, 2.0, true); // face one only
    ASSERT_EQ(api().SFIT_adjustRelativeNoException(0, 0), 1);
    const auto raw = rawReport();
    ASSERT_EQ(raw.size(), 1u);
    ASSERT_EQ(raw[0].size(), 2u);
    const auto& b = raw[0][0].values; // height 0 sorts first
    EXPECT_EQ(raw[0][0].name, L"B");
    EXPECT_EQ(b[0], 2.0);
    EXPECT_EQ(b[1], kNoValue);
    EXPECT_EQ(b[2], kNoValue);
    const auto& a = raw[0][1].values;
    EXPECT_NEAR(a[2], 0.0002, 1e-12); // face difference
    EXPECT_NEAR(a[5], 0.0002, 1e-12); // face sum
    EXPECT_NEAR(a[19], 0.001, 1e-12); // distance residuals: mean minus reading
    EXPECT_NEAR(a[20], -0.001, 1e-12);
    EXPECT_EQ(a[8], 1.5);
    // A short value buffer is refused without moving; a short name is cut.
    api().SFIT_startRawObservationsSets();
    api().SFIT_startRawObservations();
    wchar_t name[4];
    double values[SFIT_RAW_RECORD_VALUES];
    EXPECT_EQ(api().SFIT_GetNextRawObservations(name, 4, values, SFIT_RAW_RECORD_VALUES - 1), 0);
    EXPECT_EQ(values[0], kNoValue);
    EXPECT_EQ(api().SFIT_GetNextRawObservations(nullptr, 4, values, SFIT_RAW_RECORD_VALUES), 0);
    EXPECT_EQ(api().SFIT_GetNextRawObservations(name, 4, values, SFIT_RAW_RECORD_VALUES), 1);
    EXPECT_STREQ(name, L"B");
}

// A target missing from a later set: each raw residual still belongs to its
// own target's reduced value, not to the target before it in that set.
TEST_F(Stationfit, RawResidualsBelongToTheirTarget)
{
    ASSERT_EQ(api().SFIT_Init(1, nullptr, nullptr, nullptr), 1);
    direction(L"A", 0, 1.0, true); // A is missing from set 1
    direction(L"B", 0, 2.0, true);
    direction(L"B", 1, 2.0, true);
    direction(L"C", 0, 3.0, true);
    direction(L"C", 1, 3.0, true);
    ASSERT_EQ(api().SFIT_adjustRelativeNoException(0, 0), 1);
    const auto raw = rawReport();
    ASSERT_EQ(raw.size(), 2u);
    ASSERT_EQ(raw[1].size(), 3u);
    EXPECT_EQ(raw[1][0].values[0], kNoValue); // A: markers only
    for (const auto& set : raw)
        for (const auto& record : set)
            if (record.values[0] != kNoValue)
                EXPECT_NEAR(record.values[15], 0.0, 1e-12)
                    << std::string(record.name.begin(), record.name.end());
}

// Set numbers index the per-set unknowns: a gap is refused, never written
// over another target's unknown.
TEST_F(Stationfit, SetNumbersWithGapsAreRefused)
{
    ASSERT_EQ(api().SFIT_Init(1, nullptr, nullptr, nullptr), 1);
    for (unsigned set : {1u, 2u})
    {
        direction(L"A", set, 1.0, true);
        direction(L"B", set, 2.0, true);
    }
    EXPECT_EQ(api().SFIT_adjustRelativeNoException(0, 0), 0);
    EXPECT_EQ(messages(), std::vector<std::wstring>{L"Set numbers must run from 0 without gaps"});
}

// A target without a reduced direction still takes the a-priori variances of
// its zenith distance and slope distance.
TEST_F(Stationfit, AprioriVariancesReachEveryKindOfEveryTarget)
{
    const double vd = 1e-10, vz = 4e-10, vs = 9e-6;
    ASSERT_EQ(api().SFIT_Init(1, &vd, &vz, &vs), 1);
    const double zero = 0, elev = 10;
    api().SFIT_SetOccupyData(L"S", &zero, &zero, &elev, 0.0);
    const double e = 30, n = 40, z = 12;
    api().SFIT_addTarget(L"T", 0.0, &e, &n, &z);
    const double zen = std::atan2(50.0, 2.0), s = std::hypot(50.0, 2.0);
    api().SFIT_addObservation(L"T", 0, 0.0, nullptr, &zen, &s, 1);
    api().SFIT_addObservation(L"T", 1, 0.0, nullptr, &zen, &s, 1);
    ASSERT_EQ(api().SFIT_adjustRelativeNoException(0, 0), 1);
    ASSERT_EQ(api().SFIT_adjustAbsoluteNoException(0, 0, 1, 0), 1) << messages()[1];
    const auto adjusted = adjustedReport();
    ASSERT_EQ(adjusted.size(), 1u);
    EXPECT_EQ(adjusted[0].values[0], kNoValue);
    EXPECT_NEAR(adjusted[0].values[3], std::sqrt(vz), 1e-15);
    EXPECT_NEAR(adjusted[0].values[5], std::sqrt(vs), 1e-15);
    EXPECT_NEAR(api().SFIT_getZObsValue(), 10.0 - 50.0 * 50.0 * 6.827813530058e-08, 1e-9);
}

TEST_F(Stationfit, BadInputGivesMessagesNeverNumbersThatAreNot)
{
    ASSERT_EQ(api().SFIT_Init(1, nullptr, nullptr, nullptr), 1);
    const double nan = std::nan(""), inf = INFINITY, one = 1.0;
    api().SFIT_addObservation(L"A", 0, 0.0, &nan, &inf, &one, 1);
    unsigned n[3];
    EXPECT_EQ(api().SFIT_getObservationsInfo(&n[0], &n[1], &n[2]), 1u);
    EXPECT_EQ(n[0] + n[1], 0u);
    api().SFIT_addTarget(L"B", nan, &one, &one, &one);
    api().SFIT_addObservation(L"B", 0, nan, &one, nullptr, nullptr, 1);
    EXPECT_EQ(messages(), std::vector<std::wstring>{L"Target height is not a number"});

    // Duplicate target: the first coordinates stay; a target on the station
    // (zero distance) cannot be used for the position.
    api().SFIT_clear();
    const double zero = 0.0, d = 0.0;
    api().SFIT_SetOccupyData(L"S", &zero, &zero, nullptr, 0.0);
    api().SFIT_addTarget(L"T", 0.0, &zero, &zero, nullptr);
    api().SFIT_addTarget(L"T", 0.0, &one, &one, nullptr);
    api().SFIT_addObservation(L"T", 0, 0.0, &one, nullptr, &d, 1);
    ASSERT_EQ(api().SFIT_adjustRelativeNoException(0, 0), 1);
    EXPECT_EQ(api().SFIT_adjustAbsoluteNoException(1, 1, 0, 0), 0);
    EXPECT_FALSE(messages().empty());
    for (double v : {api().SFIT_getOrientationValue(), api().SFIT_getXObsValue(), api().SFIT_getYObsValue(),
                     api().SFIT_getOrientationStandardDeviation(), api().SFIT_getXObsStandardDeviation()})
        EXPECT_FALSE(std::isnan(v));
}
} // namespace
