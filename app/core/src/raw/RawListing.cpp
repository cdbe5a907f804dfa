// Listing heading, azimuth texts and point-id lists of raw data processing.

#include <cmath>
#include <core/raw/RawDataProcessor.h>
#include <core/util/Conversions.h>
#include <cstdio>
#include <strings.h>

void RawDataProcessor::WriteListingHeading(std::FILE* report) const
{
    if (m_ExportStream)
    {
        std::fputs(m_VertErrAdj != 0
                       ? "Point No.:,Horizontal Angle:,Zenith Angle:,Slope Dist:,Inst HT:,Rod HT:,"
                         "Northing:,Easting:,Elev:,Description:\n"
                       : "Point No.:,Horizontal Angle:,Slope Dist:,Northing:,Easting:,Description\n",
                   m_ExportStream);
        return;
    }
    if (!report || !m_ReportEnabled)
        return;
    if (m_VertErrAdj != 0)
        std::fputs("Point Horizontal Zenith   Slope    Inst  Rod   Northing    Easting     Elev\n"
                   "No.   Angle      Angle    Dist     HT    HT\n",
                   report);
    else
        std::fputs("Point Horizontal Slope    Northing    Easting\nNo.   Angle      Dist\n", report);
    std::fputs("Description\n\n", report);
}

namespace
{
std::string AngleText(double degrees, int format)
{
    char text[64];
    if (format == 0)
        FormatDegreesMinutesSeconds(degrees, text);
    else
        std::snprintf(text, sizeof text, "%.4f", format == 2 ? degrees * 400.0 / 360.0 : degrees);
    return text;
}
} // namespace

void RawDataProcessor::FormatDirectionAsAzimuth(double direction, std::string& text, int format)
{
    double azimuth = 2.0 * M_PI - (direction - M_PI / 2.0);
    if (azimuth < 0.0)
        azimuth += 2.0 * M_PI;
    if (azimuth > 2.0 * M_PI)
        azimuth -= 2.0 * M_PI;
    text = AngleText(azimuth * 180.0 / M_PI, format);
    // A value a hair under a full turn rounds up to it; the full turn is north, written as 0.
    if (text == AngleText(360.0, format))
        text = AngleText(0.0, format);
}

int RawDataProcessor::AddToPointIdList(const char* name, const RawPosition* position, int selector)
{
    std::string id;
    if (name)
        id = name;
    else if (position)
        id = position->m_PointId;
    else
        return 0;
    for (const std::string& known : m_FirstPointIds)
        if (strcasecmp(known.c_str(), id.c_str()) == 0)
            return 1;
    for (const std::string& known : m_SecondPointIds)
        if (strcasecmp(known.c_str(), id.c_str()) == 0)
            return 2;
    (selector == 1 ? m_SecondPointIds : m_FirstPointIds).push_front(id);
    return 0;
}
