#include <basekit/Ephemeris.h>
#include <basekit/KeywordRecordReader.h>
#include <basekit/KorvaneTime.h>
#include <basekit/SatelliteVisibility.h>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <platform/Files.h>
#include <string>
#include <vector>

namespace
{
constexpr ErrorID kErrWrite = 24;   // a file cannot be written (with its name)
constexpr ErrorID kErrContent = 30; // a failure described by its text
constexpr ErrorID kErrOpen = 92;    // a file cannot be opened (with its name)

// The visibility prediction keeps one table row per satellite number 1 to 349.
constexpr int kHighestAlmanacNumber = 349;
constexpr int kLineSize = KeywordRecordReader::kLineSize;
constexpr double kDegree = 0.017453292519943295;
constexpr double kPi = 3.141592653589793;

std::string SystemPath(const String& path)
{
    return Files::ToSystemPath(std::wstring_view(path.c_str(), path.Length()));
}

FILE* OpenForReading(const String& fileName)
{
    const std::string path = SystemPath(fileName);
    if (!Files::FileExists(path))
        return nullptr;
    return Files::Open(path, "r");
}

// What a reader could not use: how many records, and where the first was.
struct Problems
{
    int count = 0;
    int line = 0;
    String first;

    void Note(int atLine, const String& what)
    {
        if (count++ == 0)
        {
            line = atLine;
            first = what;
        }
    }
};

// 0 when everything was read; otherwise records the reason with 30.
ErrorID Report(const String& fileName, const Problems& problems, size_t records, const wchar_t* nothingFound)
{
    if (problems.count == 0)
    {
        if (records > 0)
            return ERR_OK;
        return ErrorString(kErrContent,
                           String::Format(L"Almanac file \"%s\" %s", fileName.c_str(), nothingFound));
    }
    if (records == 0)
        return ErrorString(
            kErrContent,
            String::Format(L"Almanac file \"%s\" holds no almanac record that can be read; line %d: %s",
                           fileName.c_str(), problems.line, problems.first.c_str()));
    return ErrorString(
        kErrContent, String::Format(L"Almanac file \"%s\": %d record(s) could not be read; the "
                                    L"first, line %d: %s",
                                    fileName.c_str(), problems.count, problems.line, problems.first.c_str()));
}

bool CheckYumaRecord(const Ephemeris& e, String& why)
{
    if (e.prn < 1 || e.prn > kHighestAlmanacNumber)
    {
        why = String::Format(L"satellite number %d is outside 1 to %d", static_cast<int>(e.prn),
                             kHighestAlmanacNumber);
        return false;
    }
    const double values[] = {e.eccentricity,
                             e.timeOfApplicability,
                             e.orbitalInclination,
                             e.rateOfRightAscension,
                             e.sqrtA,
                             e.rightAscensionAtWeek,
                             e.argumentOfPerigee,
                             e.meanAnomaly,
                             e.af0,
                             e.af1};
    for (double v : values)
        if (!std::isfinite(v))
        {
            why = String::Format(L"satellite %d has a value that is not a finite number",
                                 static_cast<int>(e.prn));
            return false;
        }
    return true;
}

// Reads a YUMA file into list (emptied first); false when it cannot be opened.
bool ReadYuma(const String& fileName, EphemerisList& list, Problems& problems)
{
    FILE* file = OpenForReading(fileName);
    if (file == nullptr)
        return false;
    Ephemeris work;
    KeywordRecordReader reader(':', '*');
    reader.AddKeyword("ID", AlmanacField::Integer, &work.prn);
    reader.AddKeyword("Health", AlmanacField::Integer, &work.health);
    reader.AddKeyword("Eccentricity", AlmanacField::Double, &work.eccentricity);
    reader.AddKeyword("Time of Applicability(s)", AlmanacField::Double, &work.timeOfApplicability);
    reader.AddKeyword("Orbital Inclination(rad)", AlmanacField::Double, &work.orbitalInclination);
    reader.AddKeyword("Rate of Right Ascen(r/s)", AlmanacField::Double, &work.rateOfRightAscension);
    reader.AddKeyword("SQRT(A)  (m 1/2)", AlmanacField::Double, &work.sqrtA);
    reader.AddKeyword("Right Ascen at Week(rad)", AlmanacField::Double, &work.rightAscensionAtWeek);
    reader.AddKeyword("Argument of Perigee(rad)", AlmanacField::Double, &work.argumentOfPerigee);
    reader.AddKeyword("Mean Anom(rad)", AlmanacField::Double, &work.meanAnomaly);
    reader.AddKeyword("Af0(s)", AlmanacField::Double, &work.af0);
    reader.AddKeyword("Af1(s/s)", AlmanacField::Double, &work.af1);
    reader.AddKeyword("week", AlmanacField::Integer, &work.week);

    list.clear();
    for (;;)
    {
        // Every record starts from the defaults, so that nothing of the record
        // before can fill a line that is missing.
        work = Ephemeris();
        reader.ClearFoundFlags();
        const int count = reader.ReadRecord(file);
        if (count == reader.KeywordCount())
        {
            String why;
            if (CheckYumaRecord(work, why))
            {
                work.system = AlmanacSatType(work.prn);
                list.push_back(work);
            }
            else
                problems.Note(reader.RecordLine(), why);
            continue;
        }
        if (reader.RecordLine() != 0)
            problems.Note(reader.RecordLine(), String::Format(L"\"%s\" is missing or not a number",
                                                              String(reader.FirstMissingKeyword()).c_str()));
        if (reader.AtEnd())
            break;
    }
    std::fclose(file);
    return true;
}

// Converts one 10-character column of a planning row into its record; false
// when the text cannot be read at all.
bool ConvertPlanningColumn(int row, const char* text, Ephemeris& e)
{
    char* end = nullptr;
    if (row == 0 || row == 1 || row == 7 || row == 12)
    {
        errno = 0;
        const long v = std::strtol(text, &end, row == 1 ? 16 : 10);
        if (end == text || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
            return false;
        switch (row)
        {
        case 0:
            e.prn = -2;
            e.system = SatNone;
            if (v >= 1 && v <= 37)
            {
                e.prn = static_cast<int32_t>(v);
                e.system = SatGPS;
            }
            else if (v >= 38 && v <= 110)
            {
                e.prn = static_cast<int32_t>(v);
                e.system = SatGLONASS;
            }
            else if (v >= 201 && v <= 263)
            {
                e.prn = static_cast<int32_t>(v - 130);
                e.system = SatGalileo;
            }
            else if (v >= 264 && v <= 293)
            {
                e.prn = static_cast<int32_t>(v - 103);
                e.system = SatBeiDou;
            }
            break;
        case 1:
            e.health = static_cast<int32_t>(v);
            break;
        case 7:
            e.timeOfApplicability = static_cast<double>(v);
            break;
        default:
            e.week = static_cast<int32_t>(v % 1024);
            break;
        }
        return true;
    }
    const double v = std::strtod(text, &end);
    if (end == text)
        return false;
    switch (row)
    {
    case 2:
        e.eccentricity = v;
        break;
    case 3:
        e.sqrtA = v;
        break;
    case 4:
        e.rightAscensionAtWeek = v * kDegree;
        break;
    case 5:
        e.argumentOfPerigee = v * kDegree;
        break;
    case 6:
        e.meanAnomaly = v * kDegree;
        break;
    case 8:
        e.orbitalInclination = (v + 54.0) * kDegree;
        break;
    case 9:
        e.rateOfRightAscension = v * 0.001 * kDegree;
        break;
    case 10:
        e.af0 = v * 1e-09;
        break;
    default:
        e.af1 = v * 1e-09;
        break;
    }
    return std::isfinite(v);
}

// Reads a planning almanac into list (emptied first); false when it cannot be
// opened.
bool ReadPlanning(const String& fileName, EphemerisList& list, Problems& problems)
{
    FILE* file = OpenForReading(fileName);
    if (file == nullptr)
        return false;
    list.clear();

    constexpr int kRows = 13;
    constexpr size_t kColumnWidth = 10;
    std::vector<Ephemeris> block;
    std::vector<int> badLine; // per record: the line of a column that could not be read
    int row = 0;
    int blockLine = 0;
    bool numbered = false; // the block began with its satellite-number row
    int lineNumber = 0;
    char buffer[kLineSize];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr)
    {
        ++lineNumber;
        const size_t length = std::strlen(buffer);
        if (length == sizeof buffer - 1 && buffer[length - 1] != '\n')
        {
            // The rest of an overlong line is dropped, never taken as a row.
            int c;
            while ((c = std::fgetc(file)) != EOF && c != '\n')
            {
            }
        }
        if (buffer[0] == '\r' || buffer[0] == '\n' || buffer[0] == '\0')
            continue;
        const size_t columns = length / kColumnWidth;
        if (block.empty())
        {
            if (columns == 0)
            {
                if (++row == kRows)
                    row = 0;
                continue;
            }
            block.assign(columns, Ephemeris());
            badLine.assign(columns, 0);
            blockLine = lineNumber;
            numbered = row == 0;
        }
        else if (columns != block.size())
        {
            problems.Note(lineNumber,
                          String::Format(L"a row of %d columns in a block of %d; the block is dropped",
                                         static_cast<int>(columns), static_cast<int>(block.size())));
            block.clear();
            row = 0;
            continue;
        }
        for (size_t k = 0; k < columns; ++k)
        {
            char text[kColumnWidth + 1];
            std::memcpy(text, buffer + k * kColumnWidth, kColumnWidth);
            text[kColumnWidth] = '\0';
            if (!ConvertPlanningColumn(row, text, block[k]))
            {
                block[k].prn = -2;
                block[k].system = SatNone;
                if (badLine[k] == 0)
                    badLine[k] = lineNumber;
            }
        }
        if (++row == kRows)
        {
            if (!numbered)
                problems.Note(blockLine, String(L"a block without its satellite-number row is dropped"));
            else
                for (size_t k = 0; k < block.size(); ++k)
                {
                    if (badLine[k] != 0)
                        problems.Note(badLine[k],
                                      String::Format(L"column %d cannot be read", static_cast<int>(k + 1)));
                    else if (block[k].prn != -2)
                        list.push_back(block[k]);
                }
            block.clear();
            row = 0;
        }
    }
    if (!block.empty())
        problems.Note(blockLine,
                      String::Format(L"the block ends after %d of %d rows and is dropped", row, kRows));
    std::fclose(file);
    return true;
}

bool WriteYumaRecord(FILE* file, const Ephemeris& e)
{
    return std::fprintf(file, "******** Week %4d almanac for PRN-%02d ********\n", static_cast<int>(e.week),
                        static_cast<int>(e.prn)) > 0 &&
           std::fprintf(file, "ID:                         %02d\n", static_cast<int>(e.prn)) > 0 &&
           std::fprintf(file, "Health:                     %03d\n", static_cast<int>(e.health)) > 0 &&
           std::fprintf(file, "Eccentricity:              %17.10lE\n", e.eccentricity) > 0 &&
           std::fprintf(file, "Time of Applicability(s):  %.4lf\n", e.timeOfApplicability) > 0 &&
           std::fprintf(file, "Orbital Inclination(rad):  %.12lf\n", e.orbitalInclination) > 0 &&
           std::fprintf(file, "Rate of Right Ascen(r/s):  %17.10lE\n", e.rateOfRightAscension) > 0 &&
           std::fprintf(file, "SQRT(A)  (m 1/2):          %.12lf\n", e.sqrtA) > 0 &&
           std::fprintf(file, "Right Ascen at Week(rad):  %17.10lE\n", e.rightAscensionAtWeek) > 0 &&
           std::fprintf(file, "Argument of Perigee(rad):  %.12lf\n", e.argumentOfPerigee) > 0 &&
           std::fprintf(file, "Mean Anom(rad):            %17.10lE\n", e.meanAnomaly) > 0 &&
           std::fprintf(file, "Af0(s):                    %17.10lE\n", e.af0) > 0 &&
           std::fprintf(file, "Af1(s/s):                  %17.10lE\n", e.af1) > 0 &&
           std::fprintf(file, "week:                       %4d\n", static_cast<int>(e.week)) > 0 &&
           std::fprintf(file, "\n") > 0;
}
} // namespace

Ephemeris::~Ephemeris() = default;

EphemerisList::~EphemerisList() = default;

ObservationData::~ObservationData() = default;

SatType AlmanacSatType(int number)
{
    if (number > 160)
        return SatBeiDou;
    if (number >= 120)
        return SatSBAS;
    if (number > 70)
        return SatGalileo;
    if (number > 37)
        return SatGLONASS;
    return SatGPS;
}

void ConvertToGPSTime(int64_t seconds, int64_t& week, int64_t& secondOfWeek)
{
    int64_t day = 0, secondOfDay = 0;
    SecondsToGPSWeek(seconds, week, day, secondOfDay);
    secondOfWeek = day * 86400 + secondOfDay;
}

void ConvertFromGPSTime(int64_t week, int64_t secondOfWeek, int64_t& seconds)
{
    GPSWeekToSeconds(week, secondOfWeek / 86400, secondOfWeek % 86400, seconds);
}

void Ephemeris::ConvertFromGLONASSAlmanac(const KorvaneTime* time, int slot, int /*frequency*/,
                                          int healthFlag, int day, double nodeLongitude, double nodeTime,
                                          double inclinationCorrection, double periodCorrection,
                                          double periodRate, double eccentricityValue, double perigee,
                                          double /*clockCorrection*/)
{
    // The almanac counts days within a four-year interval that begins on
    // 1 January of a leap year.
    const KorvaneTime now = time != nullptr ? *time : KorvaneTime::Now();
    tm date{};
    now.GetUtcTime(date);
    int year = date.tm_year + 1900;
    while (!IsLeapYear(year))
        --year;
    tm start{};
    start.tm_year = year - 1900;
    start.tm_mon = 0;
    start.tm_mday = 1;
    KorvaneTime intervalStart;
    intervalStart.SetUtcTime(start, 0);
    long gpsWeek = 0, gpsSecond = 0, ms = 0;
    intervalStart.GetGPSTime(gpsWeek, gpsSecond, ms);

    // The node passage, Moscow time taken back to UTC; whole weeks carry over
    // into the week.
    gpsSecond += static_cast<long>(std::trunc((day - 1) * 86400.0 + nodeTime - 10800.0));
    KorvaneTime passage;
    passage.SetGPSTime(gpsWeek, gpsSecond, 0, true);
    passage.GetGPSTime(gpsWeek, gpsSecond, ms);

    const double twoPi = 2.0 * kPi;
    const double earthRotation = 7.292115e-5;
    const double mu = 398600.4418;  // km^3/s^2
    const double j2 = -0.001623945; // -3/2 J2
    const double earthRadius = 6378.136;

    const double period = 43200.0 + periodCorrection;
    const double n = twoPi / period;
    const double e = eccentricityValue;
    const double e2 = e * e;
    const double i = kPi * (63.0 / 180.0 + inclinationCorrection);
    const double w = kPi * perigee;
    const double node = kPi * nodeLongitude;

    // Mean anomaly at the node passage, where the argument of latitude is 0.
    const double ea = 2.0 * std::atan(std::sqrt((1.0 - e) / (1.0 + e)) * std::tan(-w / 2.0));
    const double m = ea - e * std::sin(ea);

    // Semi-major axis from the draconian period, refined for the oblateness.
    double a = std::cbrt(mu * std::pow(period / twoPi, 2.0));
    const double sinI = std::sin(i);
    const double ecw = 1.0 + e * std::cos(w);
    for (int k = 0; k < 3; ++k)
    {
        const double p = a * (1.0 - e2);
        const double b =
            (2.0 - 2.5 * sinI * sinI) * std::pow(1.0 - e2, 1.5) / (ecw * ecw) + ecw * ecw * ecw / (1.0 - e2);
        const double osculating = period / (1.0 + j2 * std::pow(earthRadius / p, 2.0) * b);
        a = std::cbrt(mu * std::pow(osculating / twoPi, 2.0));
    }
    const double rate = j2 * std::pow(earthRadius / a, 2.0) * n * std::cos(i) / std::pow(1.0 - e2, 2.0);

    const double toa = static_cast<double>(gpsSecond);
    const double orbits = toa / period;
    const double back = -orbits * (period - orbits * periodRate);
    double rightAscension = node + (rate - earthRotation) * back;
    if (rightAscension > kPi)
        rightAscension -= twoPi;

    prn = slot + 37;
    system = SatGLONASS;
    health = healthFlag;
    eccentricity = e;
    timeOfApplicability = toa;
    orbitalInclination = i;
    rateOfRightAscension = rate;
    sqrtA = std::sqrt(1000.0 * a);
    rightAscensionAtWeek = rightAscension;
    argumentOfPerigee = w;
    meanAnomaly = m;
    af0 = 0.0;
    af1 = 0.0;
    week = static_cast<int32_t>(gpsWeek % 1024);
}

ErrorID LoadYumaFile(const String& fileName, EphemerisList& list)
{
    Problems problems;
    if (!ReadYuma(fileName, list, problems))
        return ErrorString(kErrOpen, fileName);
    return Report(fileName, problems, list.size(), L"holds no YUMA almanac records");
}

ErrorID SaveYumaFile(const String& fileName, const EphemerisList& list)
{
    const std::string target = SystemPath(fileName);
    std::string temp;
    if (!Files::CreateTempBeside(target, temp))
        return ErrorString(kErrOpen, fileName);
    FILE* file = Files::Open(temp, "w");
    if (file == nullptr)
    {
        Files::RemoveFile(temp);
        return ErrorString(kErrOpen, fileName);
    }
    bool ok = true;
    for (const Ephemeris& e : list)
        if (!(ok = WriteYumaRecord(file, e)))
            break;
    ok = Files::Flush(file) && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok)
        ok = Files::CommitReplace(temp, target);
    if (!ok)
    {
        Files::RemoveFile(temp);
        return ErrorString(kErrWrite, fileName);
    }
    return ERR_OK;
}

ErrorID LoadTrimblePlanningFile(const String& fileName, EphemerisList& list)
{
    Problems problems;
    if (!ReadPlanning(fileName, list, problems))
        return ErrorString(kErrOpen, fileName);
    return Report(fileName, problems, list.size(), L"holds no planning almanac records");
}

ErrorID LoadAlmanacFile(const String& fileName, EphemerisList& list)
{
    EphemerisList read;
    Problems problems;
    if (!ReadYuma(fileName, read, problems))
        return ErrorString(kErrOpen, fileName);
    // A file with any YUMA record in it is a YUMA almanac, whole or not.
    if (!read.empty() || problems.count > 0)
    {
        list.swap(read);
        return Report(fileName, problems, list.size(), L"");
    }
    if (!ReadPlanning(fileName, read, problems))
        return ErrorString(kErrOpen, fileName);
    list.swap(read);
    if (list.empty())
    {
        const String neither =
            String::Format(L"Almanac file \"%s\" is neither a YUMA nor a planning almanac", fileName.c_str());
        if (problems.count == 0)
            return ErrorString(kErrContent, neither);
        return ErrorString(kErrContent, String::Format(L"%s; line %d: %s", neither.c_str(), problems.line,
                                                       problems.first.c_str()));
    }
    return Report(fileName, problems, list.size(), L"");
}
