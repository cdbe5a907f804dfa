// Listing heading, azimuth texts and point-id lists of raw data processing.

#include <cmath>
#include <core/raw/RawDataProcessor.h>
#include <core/util/Conversions.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    if (const int list = FindInPointIdLists(id.c_str(), nullptr); list != 0)
        return list;
    (selector == 1 ? m_SecondPointIds : m_FirstPointIds).push_front(id);
    return 0;
}

int RawDataProcessor::FindInPointIdLists(const char* name, const RawPosition* position) const
{
    const std::string id = name ? std::string(name) : position ? position->m_PointId : std::string();
    if (!name && !position)
        return 0;
    for (const std::string& known : m_FirstPointIds)
        if (strcasecmp(known.c_str(), id.c_str()) == 0)
            return 1;
    for (const std::string& known : m_SecondPointIds)
        if (strcasecmp(known.c_str(), id.c_str()) == 0)
            return 2;
    return 0;
}

namespace
{
int ReadFileNote(const RawRecord* head, const char* label, std::string& name, bool& found)
{
    found = false;
    for (const RawRecord* r = head; r; r = r->m_Next)
    {
        if (RawRecord::GetKind(r) != kRawNote || !r->m_Note)
            continue;
        const std::string& text = r->m_Note->m_Text;
        const std::size_t at = text.find(label);
        if (at == std::string::npos)
            continue;
        const std::size_t colon = text.find(':', at);
        std::string value;
        for (std::size_t i = colon + 1; i < text.size(); ++i)
            if (text[i] != ' ' && text[i] != '\t')
                value += text[i];
        if (value.find("None") != std::string::npos)
            value.clear();
        name = value;
        found = true;
    }
    return found ? 1 : 0;
}

// The number right after the label at or after from; npos when the label is not followed by
// more than minimum characters.
std::size_t NumberAfterLabel(const std::string& text, std::size_t from, const char* label,
                             std::size_t minimum, double& value)
{
    const std::size_t at = text.find(label, from);
    if (at == std::string::npos || text.size() - at <= minimum)
        return std::string::npos;
    const std::size_t start = at + std::strlen(label);
    value = std::atof(text.c_str() + start);
    return start;
}
} // namespace

int RawDataProcessor::ReadGeoidNote(std::string& name, bool& found) const
{
    return ReadFileNote(m_ProcessingList, "Geoid Separation File:", name, found);
}

int RawDataProcessor::ReadLocalizationNote(std::string& name, bool& found) const
{
    return ReadFileNote(m_ProcessingList, "Localization File:", name, found);
}

bool RawDataProcessor::ReadTiltOffsets(const RawRecord* record, double& east, double& north,
                                       double& elevation, double& eastOffset, double& northOffset,
                                       double& elevationOffset)
{
    eastOffset = northOffset = elevationOffset = 0.0;
    bool found = false;
    for (const RawRecord* r = record ? record->m_Next : nullptr; r && r->m_Note; r = r->m_Next)
    {
        const std::string& text = r->m_Note->m_Text;
        double value = 0.0;
        std::size_t at = NumberAfterLabel(text, 0, "--GSAL,TEL", 10, value);
        if (at == std::string::npos)
            continue;
        found = true;
        eastOffset = value;
        at = NumberAfterLabel(text, at, ",TNL", 4, value);
        if (at == std::string::npos)
            continue;
        northOffset = value;
        if (NumberAfterLabel(text, at, ",TZL", 4, value) != std::string::npos)
            elevationOffset = value;
    }
    east += eastOffset;
    north += northOffset;
    elevation += elevationOffset;
    return found;
}
