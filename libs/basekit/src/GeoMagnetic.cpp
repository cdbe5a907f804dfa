#include <algorithm>
#include <basekit/Errors.h>
#include <basekit/GeoMagnetic.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <platform/Files.h>
#include <string>

namespace
{
// The error of a coefficient file that cannot be used, with its reason.
constexpr ErrorID kErrCoefficientFile = 30;

constexpr const wchar_t* kModelFile = L"WMM2020.COF";
// The header line of the published file: epoch, model name and release date,
// 48 characters and the line feed.
constexpr size_t kHeaderLength = 49;
// Longest coefficient line accepted (the published lines are 48 characters;
// older files add a model name and a line number).
constexpr size_t kMaxLine = 160;

constexpr double kEarthRadius = 6371.2;   // km, reference radius of the model
constexpr double kA2 = 40680631.59;       // WGS 84 semi-major axis squared, km^2
constexpr double kB2 = 40408299.98;       // WGS 84 semi-minor axis squared, km^2
constexpr double kDegToRad7 = 0.01745329; // seven digits, as the published synthesis has it
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kPi = 3.14159265358979323846;

std::string systemPath(const String& path)
{
    return Files::ToSystemPath(std::wstring_view(path.c_str()));
}

enum class LineResult
{
    Ok,
    End,     // end of file before the line
    TooLong, // no line end within kMaxLine characters
};

// Reads one line (without its line end) of at most kMaxLine characters.
LineResult readLine(FILE* file, std::string& line)
{
    char buffer[kMaxLine + 3];
    if (std::fgets(buffer, sizeof buffer, file) == nullptr)
        return LineResult::End;
    size_t length = std::strlen(buffer);
    const bool hasEnd = length > 0 && buffer[length - 1] == '\n';
    if (!hasEnd && !std::feof(file))
        return LineResult::TooLong;
    while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r'))
        --length;
    if (length > kMaxLine)
        return LineResult::TooLong;
    line.assign(buffer, length);
    return LineResult::Ok;
}

bool endsField(char c)
{
    return c == '\0' || c == ' ' || c == '\t';
}

// "n m g h gdot hdot", anything after the sixth field ignored. False when a
// field is missing or is not a finite number.
bool parseCoefficientLine(const std::string& line, long& n, long& m, double values[4])
{
    const char* cursor = line.c_str();
    long* whole[2] = {&n, &m};
    for (long* target : whole)
    {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(cursor, &end, 10);
        if (end == cursor || errno != 0 || !endsField(*end))
            return false;
        *target = value;
        cursor = end;
    }
    for (int k = 0; k < 4; ++k)
    {
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(cursor, &end);
        if (end == cursor || errno != 0 || !endsField(*end) || !std::isfinite(value))
            return false;
        values[k] = value;
        cursor = end;
    }
    return true;
}

bool degreeInRange(int degree)
{
    return degree >= 1 && degree <= GeoMagnetic::kMaxDegree;
}

// Coefficients of degrees 1 to n: n (n + 2).
int coefficientCount(int degree)
{
    return degree * (degree + 2);
}
} // namespace

GeoMagnetic::GeoMagnetic()
{
    std::fill(std::begin(m_gh1), std::end(m_gh1), 0.0);
    std::fill(std::begin(m_gh2), std::end(m_gh2), 0.0);
    std::fill(std::begin(m_gha), std::end(m_gha), 0.0);
    std::fill(std::begin(m_ghb), std::end(m_ghb), 0.0);
}

double GeoMagnetic::julday(int month, int day, int year)
{
    static const int daysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (month < 1 || month > 12)
        return std::numeric_limits<double>::quiet_NaN();
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    double dayOfYear = daysBefore[month - 1] + day - 1;
    if (leap && month > 2)
        dayOfYear += 1.0;
    return year + dayOfYear / (leap ? 366.0 : 365.0);
}

double GeoMagnetic::CalculateMagneticDec(double date, double latitude, double longitude, double height,
                                         bool* ok)
{
    if (ok != nullptr)
        *ok = false;

    const String fileName = m_folder + kModelFile;
    FILE* file = Files::Open(systemPath(fileName), "r");
    if (file == nullptr)
    {
        ErrorString(kErrCoefficientFile,
                    String::Format(L"GeoMagnetic::CalculateMagneticDec cannot open %ls", fileName.c_str()));
        return 0.0;
    }

    // The header line: exactly 48 characters and its line end, the epoch first.
    char header[kMaxLine + 3];
    const bool read = std::fgets(header, sizeof header, file) != nullptr;
    size_t length = read ? std::strlen(header) : 0;
    if (length >= 2 && header[length - 2] == '\r' && header[length - 1] == '\n')
    {
        header[length - 2] = '\n';
        header[length - 1] = '\0';
        length -= 1;
    }
    if (length != kHeaderLength || header[kHeaderLength - 1] != '\n')
    {
        std::fclose(file);
        ErrorString(
            kErrCoefficientFile,
            String::Format(L"GeoMagnetic::CalculateMagneticDec header line of %ls is not a model header",
                           fileName.c_str()));
        return 0.0;
    }
    const long offset = std::ftell(file);
    std::fclose(file);

    char* end = nullptr;
    const double epoch = std::strtod(header, &end);
    if (end == header || !endsField(*end) || !std::isfinite(epoch) || epoch < 1900.0 || epoch > 2200.0)
    {
        ErrorString(kErrCoefficientFile,
                    String::Format(L"GeoMagnetic::CalculateMagneticDec no model epoch in the header of %ls",
                                   fileName.c_str()));
        return 0.0;
    }
    m_epoch = epoch;

    if (offset < 0 || getshc(fileName, 1, offset, 12, 1) != 0 || getshc(fileName, 0, offset, 12, 2) != 0)
        return 0.0;

    int maxDegree = extrapsh(date, m_epoch, 12, 12, 3);
    extrapsh(date + 1.0, m_epoch, 12, 12, 4);

    shval3(1, latitude, longitude, height * 0.001, maxDegree, 3, 0, 0.0, 0.0, 0.0);
    dihf(3);
    shval3(1, latitude, longitude, height * 0.001, maxDegree, 4, 0, 0.0, 0.0, 0.0);
    dihf(4);

    m_d *= kRadToDeg;
    m_i *= kRadToDeg;
    if (ok != nullptr)
        *ok = true;
    return m_d;
}

int GeoMagnetic::getshc(String file, int fieldFlag, long offset, int maxDegree, int set)
{
    if (set != 1 && set != 2)
    {
        std::printf("\nError in subroutine getshc");
        return -1;
    }
    if (!degreeInRange(maxDegree))
    {
        ErrorString(kErrCoefficientFile, String::Format(L"GeoMagnetic::getshc degree %d is outside 1 to %d",
                                                        maxDegree, kMaxDegree));
        return -1;
    }
    const std::string path = systemPath(file);
    FILE* stream = Files::Open(path, "r");
    if (stream == nullptr)
    {
        std::printf("\nError on opening file %s", path.c_str());
        ErrorString(kErrCoefficientFile,
                    String::Format(L"GeoMagnetic::getshc cannot open %ls", file.c_str()));
        return -1;
    }
    if (offset < 0 || std::fseek(stream, offset, SEEK_SET) != 0)
    {
        std::fclose(stream);
        ErrorString(kErrCoefficientFile,
                    String::Format(L"GeoMagnetic::getshc cannot read %ls", file.c_str()));
        return -1;
    }

    double* target = set == 1 ? m_gh1 : m_gh2;
    int index = 0;
    int lineNumber = 0;
    std::string line;
    for (int n = 1; n <= maxDegree; ++n)
    {
        for (int m = 0; m <= n; ++m)
        {
            ++lineNumber;
            const LineResult result = readLine(stream, line);
            long lineN = 0;
            long lineM = 0;
            double values[4];
            const wchar_t* problem = nullptr;
            if (result == LineResult::End)
                problem = L"ends before";
            else if (result == LineResult::TooLong)
                problem = L"has a line too long at";
            else if (!parseCoefficientLine(line, lineN, lineM, values))
                problem = L"has no valid coefficients at";
            if (problem != nullptr)
            {
                std::fclose(stream);
                ErrorString(
                    kErrCoefficientFile,
                    String::Format(L"GeoMagnetic::getshc %ls %ls coefficient line %d (degree %d, order %d)",
                                   file.c_str(), problem, lineNumber, n, m));
                return -1;
            }
            if (lineN != n || lineM != m)
            {
                std::fclose(stream);
                ErrorString(
                    kErrCoefficientFile,
                    String::Format(L"GeoMagnetic::getshc %ls coefficient line %d holds degree %ld order %ld "
                                   L"where degree %d order %d belongs",
                                   file.c_str(), lineNumber, lineN, lineM, n, m));
                return -2;
            }
            const double g = fieldFlag == 1 ? values[0] : values[2];
            const double h = fieldFlag == 1 ? values[1] : values[3];
            target[++index] = g;
            if (m != 0)
                target[++index] = h;
        }
    }
    std::fclose(stream);
    return 0;
}

int GeoMagnetic::extrapsh(double date, double epoch, int mainDegree, int secularDegree, int kind)
{
    if (!degreeInRange(mainDegree) || !degreeInRange(secularDegree))
    {
        std::printf("\nError in subroutine extrapsh");
        return 0;
    }
    double* out = kind == 3 ? m_gha : kind == 4 ? m_ghb : nullptr;
    const double factor = date - epoch;
    int k;
    int maxDegree;
    if (mainDegree == secularDegree)
    {
        k = coefficientCount(mainDegree);
        maxDegree = mainDegree;
    }
    else if (mainDegree > secularDegree)
    {
        k = coefficientCount(secularDegree);
        const int l = coefficientCount(mainDegree);
        for (int ii = k + 1; out != nullptr && ii <= l; ++ii)
            out[ii] = m_gh1[ii];
        maxDegree = mainDegree;
    }
    else
    {
        k = coefficientCount(mainDegree);
        const int l = coefficientCount(secularDegree);
        for (int ii = k + 1; out != nullptr && ii <= l; ++ii)
            out[ii] = factor * m_gh2[ii];
        maxDegree = secularDegree;
    }
    if (out == nullptr)
        std::printf("\nError in subroutine extrapsh");
    else
        for (int ii = 1; ii <= k; ++ii)
            out[ii] = m_gh1[ii] + factor * m_gh2[ii];
    return maxDegree;
}

int GeoMagnetic::shval3(int coordinateKind, double latitude, double longitude, double height, int maxDegree,
                        int kind, int externalFlag, double external1, double external2, double external3)
{
    if ((kind != 3 && kind != 4) || !degreeInRange(maxDegree))
    {
        std::printf("\nError in subroutine shval3");
        return 0;
    }
    const double* coefficients = kind == 3 ? m_gha : m_ghb;
    double& x = kind == 3 ? m_x : m_xtemp;
    double& y = kind == 3 ? m_y : m_ytemp;
    double& z = kind == 3 ? m_z : m_ztemp;
    x = 0.0;
    y = 0.0;
    z = 0.0;

    double sl[kMaxDegree + 1] = {};
    double cl[kMaxDegree + 1] = {};
    double p[kMaxDegree * (kMaxDegree + 3) / 2 + 1] = {};
    double q[kMaxDegree * (kMaxDegree + 3) / 2 + 1] = {};

    double slat = std::sin(latitude * kDegToRad7);
    double aa = latitude;
    // Keep the cosine of the latitude from vanishing at the poles.
    if (90.0 - latitude < 0.001)
        aa = 89.999;
    else if (90.0 + latitude < 0.001)
        aa = -89.999;
    double clat = std::cos(aa * kDegToRad7);
    sl[1] = std::sin(longitude * kDegToRad7);
    cl[1] = std::cos(longitude * kDegToRad7);

    double r = height;
    double sd = 0.0;
    double cd = 1.0;
    if (coordinateKind == 1)
    {
        // Geodetic latitude and height to geocentric latitude and radius.
        aa = kA2 * clat * clat;
        const double bb = kB2 * slat * slat;
        const double cc = aa + bb;
        const double dd = std::sqrt(cc);
        r = std::sqrt(height * (height + 2.0 * dd) + (kA2 * aa + kB2 * bb) / cc);
        cd = (height + dd) / r;
        sd = (kA2 - kB2) / dd * slat * clat / r;
        aa = slat;
        slat = slat * cd - clat * sd;
        clat = clat * cd + aa * sd;
    }

    const double ratio = kEarthRadius / r;
    const double sqrt3 = std::sqrt(3.0);
    p[1] = 2.0 * slat;
    p[2] = 2.0 * clat;
    p[3] = 4.5 * slat * slat - 1.5;
    p[4] = 3.0 * sqrt3 * clat * slat;
    q[1] = -clat;
    q[2] = slat;
    q[3] = -3.0 * clat * slat;
    q[4] = sqrt3 * (slat * slat - clat * clat);

    const int npq = maxDegree * (maxDegree + 3) / 2;
    int l = 1;
    int n = 0;
    int m = 1;
    double rr = 0.0;
    double fn = 0.0;
    for (int k = 1; k <= npq; ++k)
    {
        if (n < m)
        {
            m = 0;
            n = n + 1;
            rr = std::pow(ratio, n + 2);
            fn = n;
        }
        const double fm = m;
        if (k >= 5)
        {
            if (m == n)
            {
                const double w = std::sqrt(1.0 - 0.5 / fm);
                const int j = k - n - 1;
                p[k] = (1.0 + 1.0 / fm) * w * clat * p[j];
                q[k] = w * (clat * q[j] + slat / fm * p[j]);
                sl[m] = sl[m - 1] * cl[1] + cl[m - 1] * sl[1];
                cl[m] = cl[m - 1] * cl[1] - sl[m - 1] * sl[1];
            }
            else
            {
                const double w = std::sqrt(fn * fn - fm * fm);
                const double b = std::sqrt((fn - 1.0) * (fn - 1.0) - fm * fm) / w;
                const double g = (2.0 * fn - 1.0) / w;
                const int i = k - n;
                const int j = k - 2 * n + 1;
                p[k] = (fn + 1.0) * (g * slat / fn * p[i] - b / (fn - 1.0) * p[j]);
                q[k] = g * (slat * q[i] - clat / fn * p[i]) - b * q[j];
            }
        }
        const double gnm = rr * coefficients[l];
        if (m == 0)
        {
            x = x + gnm * q[k];
            z = z - gnm * p[k];
            l = l + 1;
        }
        else
        {
            const double hnm = rr * coefficients[l + 1];
            const double c = gnm * cl[m] + hnm * sl[m];
            x = x + c * q[k];
            z = z - c * p[k];
            if (clat > 0.0)
                y = y + (gnm * sl[m] - hnm * cl[m]) * fm * p[k] / ((fn + 1.0) * clat);
            else
                y = y + (gnm * sl[m] - hnm * cl[m]) * q[k] * slat;
            l = l + 2;
        }
        m = m + 1;
    }

    if (externalFlag != 0)
    {
        const double t = external2 * cl[1] + external3 * sl[1];
        x = x - external1 * clat + t * slat;
        y = y + external2 * sl[1] - external3 * cl[1];
        z = z + external1 * slat + t * clat;
    }

    // Back to the geodetic frame.
    const double north = x;
    x = x * cd + z * sd;
    z = z * cd - north * sd;
    return 0;
}

int GeoMagnetic::dihf(int kind)
{
    if (kind != 3 && kind != 4)
    {
        std::printf("\nError in subroutine dihf");
        return kind;
    }
    constexpr double sn = 0.0001;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double x = kind == 3 ? m_x : m_xtemp;
    const double y = kind == 3 ? m_y : m_ytemp;
    const double z = kind == 3 ? m_z : m_ztemp;
    double& d = kind == 3 ? m_d : m_dtemp;
    double& f = kind == 3 ? m_f : m_ftemp;
    double& h = kind == 3 ? m_h : m_htemp;
    double& i = kind == 3 ? m_i : m_itemp;

    const double h2 = x * x + y * y;
    h = std::sqrt(h2);
    f = std::sqrt(h2 + z * z);
    if (f < sn)
    {
        d = nan;
        i = nan;
    }
    else
    {
        i = std::atan2(z, h);
        if (h < sn)
            d = nan;
        else if (h + x < sn)
            d = kPi;
        else
            d = 2.0 * std::atan2(y, h + x);
    }
    return kind;
}
