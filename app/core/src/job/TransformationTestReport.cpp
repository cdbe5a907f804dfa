#include <cmath>
#include <core/job/Job.h>
#include <core/job/SettingsLineWriter.h>
#include <core/job/TransformationTestReport.h>
#include <core/util/Conversions.h>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <geoshift/engine/WKT.h>

namespace
{
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}
} // namespace

std::string TransformationReportPath(const std::string& inputPath)
{
    const std::size_t slash = inputPath.find_last_of("/\\");
    const std::size_t dot = inputPath.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? inputPath.substr(0, dot) : inputPath) + "_out.txt";
}

int RunTransformationTestReport(Job& job, const std::string& inputPath, std::string* reportPath)
{
    std::ifstream in(inputPath, std::ios::binary);
    if (inputPath.empty() || !in.is_open())
        return 1;
    const std::string outputPath = TransformationReportPath(inputPath);
    std::string report = "*Output from " + inputPath + "\r\n*";
    std::string wkt;
    Geoshift::OutputWKT(Geoshift::WKT_OGC, job.crdsys_name, job.GetProjectionParameters(), wkt,
                        Geoshift::WKT_METERS);
    report += wkt;
    report += "*\r\n";

    std::string failures = "Failures: ";
    int count = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++count;
        double values[6] = {};
        char rest = 0;
        const int read = std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf %c", &values[0], &values[1],
                                     &values[2], &values[3], &values[4], &values[5], &rest);
        if (read < 6)
        {
            std::string shown = line;
            if (!shown.empty() && shown.back() == '\r')
                shown.pop_back();
            report += Format("skipped line %d: ", count) + shown + "\r\n";
            continue;
        }
        const double latitude = DMSToDecimalDegrees(values[0]);
        const double longitude = DMSToDecimalDegrees(values[1]);
        double north = 0, east = 0, elevation = 0;
        job.TransformGeodeticToLocalAPC(latitude * core::kDegToRad, longitude * core::kDegToRad, values[2],
                                        &east, &north, &elevation);
        double outLatitude = 0, outLongitude = 0, outHeight = 0;
        job.local_to_lat(values[4], values[3], values[5], &outLatitude, &outLongitude, &outHeight, 0);
        const double output[6] = {outLatitude, outLongitude, outHeight, north, east, elevation};
        const double parsed[6] = {latitude, longitude, values[2], values[3], values[4], values[5]};
        report += Format("Input  %03d:         ", count) + line + "\n";
        const char* row = "%s %03d LLH: %16.12f %17.12f %10.4f NEZ: %12.4f %12.4f %10.4f\r\n";
        report +=
            Format(row, "Parsed", count, parsed[0], parsed[1], parsed[2], parsed[3], parsed[4], parsed[5]);
        report +=
            Format(row, "Output", count, output[0], output[1], output[2], output[3], output[4], output[5]);
        double diff[6];
        for (int i = 0; i < 6; ++i)
            diff[i] = parsed[i] - output[i];
        report += Format(row, "Diff  ", count, diff[0], diff[1], diff[2], diff[3], diff[4], diff[5]);
        if (std::fabs(diff[3]) + std::fabs(diff[4]) + std::fabs(diff[5]) > 0.01)
            failures += Format("%03d ", count);
    }
    if (count > 0)
        report += failures + "\r\n";
    else
        report += "\r\nParse Failed!\r\nInput format is dd.mmssssss dd.mmssssss height north east elev\r\n";
    if (!WriteSettingsFileAtomically(outputPath, report))
        return 1;
    if (reportPath != nullptr)
        *reportPath = outputPath;
    return 0;
}
