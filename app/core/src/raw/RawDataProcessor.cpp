#include <cctype>
#include <cmath>
#include <core/entry/PointRecords.h>
#include <core/job/Job.h>
#include <core/raw/RawDataProcessor.h>
#include <core/raw/RawEditSettings.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/util/BufferedTextFile.h>
#include <core/util/Conversions.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr ErrorID kErrRawWrite = 92;

// Splits at every comma: the first maxFields fields, then the rest of the line as one piece
// (commas included), when there is any.
std::vector<std::string> SplitFields(const std::string& line, std::size_t maxFields)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (fields.size() < maxFields)
    {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string::npos)
        {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::string Field(const std::vector<std::string>& f, std::size_t i)
{
    return i < f.size() ? f[i] : std::string();
}

double NumberAfter(const std::string& field, std::size_t skip)
{
    if (field.size() <= skip)
        return 0.0;
    return std::strtod(field.c_str() + skip, nullptr);
}

// A field's value without its two-letter tag; a field shorter than that is taken whole.
std::string IdOf(const std::string& field)
{
    return field.size() < 2 ? field : field.substr(2);
}

std::string RestText(const std::string& rest)
{
    return rest.size() > 2 ? rest.substr(2) : std::string();
}

// Northing/latitude and easting/longitude: "N 12.3", "N12.3", "LA40.1".
double PositionNumber(const std::string& field, const char* twoLetter)
{
    if (field.size() >= 2 && (field[1] == ' ' || field.compare(0, 2, twoLetter) == 0))
        return NumberAfter(field, 2);
    return NumberAfter(field, 1);
}

// Texts written into a comma-separated line must not split the line: line breaks never, and
// commas not inside fields that are followed by others.
std::string Clean(const std::string& text, bool field)
{
    std::string out = text;
    for (char& c : out)
        if (c == '\r' || c == '\n' || (field && c == ','))
            c = ' ';
    return out;
}

std::string Format(const char* format, double value)
{
    char text[80];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

int HorizontalTypeOf(const std::string& field, double& value)
{
    if (field.compare(0, 2, "BR") == 0 && field.size() >= 3)
    {
        value = NumberAfter(field, 3);
        const bool north = field[2] == 'N';
        const bool east = field.back() == 'E';
        return north ? (east ? 1 : 4) : (east ? 2 : 3);
    }
    value = NumberAfter(field, 2);
    static const char* const kCodes[] = {"AZ", "AL", "AR", "DL", "DR", "GN"};
    for (int i = 0; i < 6; ++i)
        if (field.compare(0, 2, kCodes[i]) == 0)
            return 5 + i;
    return 0;
}

bool ReadWholeFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
} // namespace

RawDataProcessor::RawDataProcessor() = default;

RawDataProcessor::~RawDataProcessor()
{
    RawRecord::FreeList(m_DisplayList);
    RawRecord::FreeList(m_ProcessingList);
}

void RawDataProcessor::GetRawFileName(char* buffer, std::size_t size, bool forwardSlashes) const
{
    if (!buffer || size == 0)
        return;
    const std::size_t n = std::min(size - 1, m_RawFile.size());
    std::memcpy(buffer, m_RawFile.data(), n);
    buffer[n] = '\0';
    if (forwardSlashes)
        for (std::size_t i = 0; i < n; ++i)
            if (buffer[i] == '\\')
                buffer[i] = '/';
}

RawRecord* RawDataProcessor::TakeDisplayList()
{
    RawRecord* list = m_DisplayList;
    m_DisplayList = nullptr;
    return list;
}

int RawDataProcessor::BuildDisplayList()
{
    m_DisplayList = ReadList(true, nullptr);
    return 1;
}

std::unique_ptr<BufferedTextFile> RawDataProcessor::OpenRawFile(bool forReading, bool ownPath,
                                                                const char* path) const
{
    const std::string target = !ownPath && path && *path ? std::string(path) : m_RawFile;
    if (target.empty())
        return nullptr;
    auto file = std::make_unique<BufferedTextFile>();
    if (file->Open(target.c_str(), forReading, m_LineEnd == "\r\n" ? 0 : 1, !forReading) != 1)
        return nullptr;
    return file;
}

int RawDataProcessor::ProcessRawFile(int mode, bool aliases, bool /*progress*/, int* count)
{
    RawRecord::FreeList(m_ProcessingList);
    m_ProcessingList = nullptr;
    CollectPointIds(mode != 13, true);
    const bool saved = !m_PointIdAliases.empty();
    std::unordered_map<std::string, std::string> none;
    if (!aliases && saved)
        none.swap(m_PointIdAliases);
    m_ProcessingList = ReadList(false, count);
    if (!aliases && saved)
        none.swap(m_PointIdAliases);
    return 1;
}

void RawDataProcessor::CollectPointIds(bool storePoints, bool gnss)
{
    std::string text;
    if (m_RawFile.empty() || !ReadWholeFile(m_RawFile, text))
        return;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() <= 3)
            continue;
        const std::vector<std::string> f = SplitFields(line, 2);
        const std::string& tag = f[0];
        const bool take = (gnss && (tag == "BP" || (m_BaseProcessing != 1 && tag == "GPS"))) ||
                          (storePoints && tag == "SP");
        if (take && f.size() > 1 && f[1].size() >= 3)
            m_FirstPointIds.push_front(f[1].substr(2));
    }
}

RawRecord* RawDataProcessor::ReadList(bool display, int* count)
{
    m_Trailer.clear();
    m_LineEnd = "\n";
    if (count)
        *count = 0;
    std::string text;
    if (m_RawFile.empty() || !ReadWholeFile(m_RawFile, text))
        return nullptr;

    RawRecord* head = nullptr;
    RawRecord* tail = nullptr;
    double carriedRod = 0.0;
    double carriedInstrument = 0.0;
    int32_t lineCounter = 0;
    int made = 0;
    bool endSeen = false;
    std::string pending;                         // lines that made no record, with their ends
    std::unordered_set<std::string> knownPoints; // processing: foresight and store point ids so far

    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t newline = text.find('\n', start);
        std::size_t end = newline == std::string::npos ? text.size() : newline;
        std::string lineEnd;
        if (newline != std::string::npos)
        {
            lineEnd = "\n";
            if (end > start && text[end - 1] == '\r')
            {
                --end;
                lineEnd = "\r\n";
            }
        }
        std::string line = text.substr(start, end - start);
        start = newline == std::string::npos ? text.size() : newline + 1;
        if (!endSeen && !lineEnd.empty())
        {
            m_LineEnd = lineEnd;
            endSeen = true;
        }
        if (line.empty())
        {
            pending += lineEnd;
            continue;
        }
        ++lineCounter;
        std::string content = line;
        int32_t row = 0;
        if (m_RowNumberedInput == 1)
        {
            const std::size_t mark = content.find("|ROW=");
            if (mark != std::string::npos)
            {
                row = std::atoi(content.c_str() + mark + 5);
                content.resize(mark);
            }
        }
        if (line.size() <= 3)
        {
            pending += line + lineEnd;
            continue;
        }
        auto* record = new RawRecord;
        record->m_Row = row >= 1 ? row : lineCounter;
        record->m_CarriedRodHeight = carriedRod;
        record->m_CarriedInstrumentHeight = carriedInstrument;
        record->m_HasSource = true;
        record->m_Line = std::move(line);
        record->m_LineEnd = lineEnd;
        record->m_Leading.swap(pending);
        ParseLine(*record, content, display);

        if (record->m_Heights)
        {
            if (record->m_Heights->m_RodHeight != kRawMissingValue)
                carriedRod = record->m_Heights->m_RodHeight;
            if (record->m_Heights->m_InstrumentHeight != kRawMissingValue)
                carriedInstrument = record->m_Heights->m_InstrumentHeight;
        }
        if (!display)
        {
            if (record->m_Observation || record->m_StorePoint)
                m_HasTotalStation = 1;
            if (record->m_Gps)
                m_HasGnss = 1;
            if (record->m_Backsight && record->m_Backsight->m_Azimuth != kRawMissingValue &&
                knownPoints.count(record->m_Backsight->m_BacksightId))
                record->m_Backsight->m_Azimuth = kRawMissingValue;
            if (record->m_Observation)
                knownPoints.insert(record->m_Observation->m_ToId);
            if (record->m_StorePoint)
                knownPoints.insert(record->m_StorePoint->m_PointId);
        }
        else
        {
            const int kind = RawRecord::GetKind(record);
            const bool isNote = !record->m_Observation && !record->m_Heights && !record->m_Backsight &&
                                !record->m_StorePoint && !record->m_Gps && !record->m_Occupation &&
                                !record->m_AzimuthRecord && !record->m_ElevationPoint &&
                                !record->m_CoordinateErrors && !record->m_SetupErrors &&
                                !record->m_MeasurementErrors;
            if (kind == kRawBasePoint)
                record->m_RunStart = 0;
            else if (isNote)
                record->m_RunStart = tail ? 0 : 1;
            else
                record->m_RunStart = RawRecord::IsSameFamily(tail, record) ? 0 : 1;
        }
        RawRecord::AppendToList(head, tail, record);
        ++made;
    }
    m_Trailer = std::move(pending);
    if (count)
        *count = made;
    return head;
}

bool RawDataProcessor::ParseLine(RawRecord& record, const std::string& line, bool display)
{
    const std::size_t firstComma = line.find(',');
    const std::string tag = line.substr(0, firstComma);
    auto alias = [&](std::string& id)
    {
        if (display || m_PointIdAliases.empty())
            return;
        std::string key = id;
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        auto found = m_PointIdAliases.find(key);
        if (found != m_PointIdAliases.end())
            id = found->second;
    };

    if (IsObservationCode(tag))
    {
        const std::vector<std::string> f = SplitFields(line, 6);
        for (std::size_t i = 0; i < 7; ++i)
            record.m_Fields[i] = Field(f, i);
        auto o = std::make_unique<RawObservation>();
        if (tag == "CL" || tag == "CL+AB")
            o->m_CL = 1;
        if (tag == "AB" || tag == "CL+AB")
            o->m_AB = 1;
        if (tag == "FD")
            o->m_FD = 1;
        if (tag == "FR")
            o->m_FR = 1;
        if (tag == "BD")
            o->m_BD = 1;
        if (tag == "BR")
            o->m_BR = 1;
        if (tag == "TR")
            o->m_SideShot = 0;
        o->m_FromId = IdOf(Field(f, 1));
        o->m_ToId = IdOf(Field(f, 2));
        alias(o->m_FromId);
        alias(o->m_ToId);
        o->m_HorizontalType = HorizontalTypeOf(Field(f, 3), o->m_Horizontal);
        const std::string vertical = Field(f, 4);
        o->m_VerticalAsRead = NumberAfter(vertical, 2);
        o->m_VerticalType = vertical.compare(0, 2, "VA") == 0   ? 1
                            : vertical.compare(0, 2, "ZE") == 0 ? 2
                            : vertical.compare(0, 2, "CE") == 0 ? 3
                                                                : 0;
        o->m_Vertical =
            o->m_VerticalType == 3 ? o->m_VerticalAsRead : DMSToDecimalDegrees(o->m_VerticalAsRead);
        const std::string distance = Field(f, 5);
        o->m_Distance = NumberAfter(distance, 2);
        o->m_HorizontalDistance = !distance.empty() && (distance[0] == 'H' || distance[0] == 'h');
        o->m_Description = RestText(Field(f, 6));
        record.m_ObservationAsRead = std::make_unique<RawObservation>(*o);
        if (!display)
        {
            double v = o->m_Vertical;
            double d = o->m_Distance;
            if (o->m_VerticalType == 2)
            {
                v = (360.0 - v) - 270.0;
                if (v < 0.0)
                    v += 360.0;
            }
            if (o->m_VerticalType == 3)
            {
                if (o->m_HorizontalDistance)
                {
                    const double h = d;
                    d = std::sqrt(h * h + v * v);
                    v = h != 0.0 ? std::atan(v / h) * 180.0 / kPi : (v == 0.0 ? 0.0 : std::copysign(90.0, v));
                }
                else
                {
                    const double h2 = d * d - v * v;
                    const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
                    v = h > 0.0 ? std::atan(v / h) * 180.0 / kPi : 0.0;
                }
            }
            else if (o->m_HorizontalDistance)
            {
                d = std::fabs(d / std::cos(v * kPi / 180.0));
            }
            o->m_Vertical = v;
            o->m_Distance = d;
        }
        record.m_Observation = std::move(o);
        return true;
    }

    if (tag == "SP" || tag == "GPS" || tag == "OC" || tag == "BP")
    {
        const std::vector<std::string> f = SplitFields(line, 4);
        for (std::size_t i = 0; i < 5; ++i)
            record.m_Fields[i] = Field(f, i);
        auto p = std::make_unique<RawPosition>();
        p->m_PointId = IdOf(Field(f, 1));
        alias(p->m_PointId);
        p->m_NorthOrLatitude = PositionNumber(Field(f, 2), "LA");
        p->m_EastOrLongitude = PositionNumber(Field(f, 3), "LN");
        p->m_Elevation = NumberAfter(Field(f, 4).substr(0, Field(f, 4).find(',')), 2);
        const std::string elevationAndRest = Field(f, 4);
        const std::size_t restComma = elevationAndRest.find(',');
        const std::string rest =
            restComma == std::string::npos ? std::string() : elevationAndRest.substr(restComma + 1);
        if (tag == "BP")
        {
            const std::size_t dashes = rest.find("--");
            if (dashes != std::string::npos && dashes + 2 < rest.size())
                p->m_Description = rest.substr(dashes + 2);
            record.m_Note = std::make_unique<RawNote>();
            record.m_Note->m_Text = "--" + line;
            record.m_Gps = std::move(p);
        }
        else
        {
            p->m_Description = RestText(rest);
            if (tag == "SP")
                record.m_StorePoint = std::move(p);
            else if (tag == "GPS")
                record.m_Gps = std::move(p);
            else
                record.m_Occupation = std::move(p);
        }
        return true;
    }

    if (tag == "BK")
    {
        const std::vector<std::string> f = SplitFields(line, 4);
        auto b = std::make_unique<RawBacksight>();
        b->m_OccupiedId = IdOf(Field(f, 1));
        b->m_BacksightId = IdOf(Field(f, 2));
        alias(b->m_OccupiedId);
        alias(b->m_BacksightId);
        const std::string azimuth = Field(f, 3);
        b->m_Azimuth = (azimuth.size() <= 2) ? kRawMissingValue : NumberAfter(azimuth, 2);
        b->m_Circle = NumberAfter(Field(f, 4), 2);
        record.m_Backsight = std::move(b);
        return true;
    }

    if (tag == "LS")
    {
        const std::vector<std::string> f = SplitFields(line, 2);
        auto h = std::make_unique<RawHeights>();
        for (std::size_t i = 1; i < f.size() && i <= 2; ++i)
        {
            const std::string& field = f[i];
            if (field.size() < 2)
                continue;
            if (field[1] == 'I')
                h->m_InstrumentHeight = NumberAfter(field, 2);
            else if (field[1] == 'R')
                h->m_RodHeight = NumberAfter(field, 2);
        }
        record.m_Heights = std::move(h);
        return true;
    }

    if (display && (tag == "CSE" || tag == "SSE" || tag == "MSE"))
    {
        const std::size_t n = tag == "MSE" ? 6 : 4;
        const std::vector<std::string> f = SplitFields(line, n);
        auto e = std::make_unique<RawStandardErrors>();
        auto value = [&](std::size_t i)
        {
            const std::string field = Field(f, i);
            return ParseRawNumber(field.size() > 2 ? field.c_str() + 2 : "");
        };
        if (tag == "CSE")
        {
            // The line gives northing, easting; stored easting first.
            e->m_Values[0] = value(2);
            e->m_Values[1] = value(1);
            e->m_Values[2] = value(3);
            e->m_Values[3] = value(4);
            record.m_CoordinateErrors = std::move(e);
        }
        else if (tag == "SSE")
        {
            for (std::size_t i = 0; i < 4; ++i)
                e->m_Values[i] = value(i + 1);
            record.m_SetupErrors = std::move(e);
        }
        else
        {
            // Line order PE, RE, VP, VR, DT, PP; stored PE, RE, DT, PP, VP, VR.
            e->m_Values[0] = value(1);
            e->m_Values[1] = value(2);
            e->m_Values[4] = value(3);
            e->m_Values[5] = value(4);
            e->m_Values[2] = value(5);
            e->m_Values[3] = value(6);
            record.m_MeasurementErrors = std::move(e);
        }
        return true;
    }
    if (display && tag == "AZ")
    {
        const std::vector<std::string> f = SplitFields(line, 3);
        auto a = std::make_unique<RawBacksight>();
        a->m_Azimuth = 0.0;
        a->m_OccupiedId = IdOf(Field(f, 1));
        a->m_BacksightId = IdOf(Field(f, 2));
        a->m_Azimuth = NumberAfter(Field(f, 3), 2);
        record.m_AzimuthRecord = std::move(a);
        return true;
    }
    if (display && tag == "EL")
    {
        const std::vector<std::string> f = SplitFields(line, 2);
        auto p = std::make_unique<RawPosition>();
        p->m_PointId = IdOf(Field(f, 1));
        p->m_Elevation = NumberAfter(Field(f, 2), 2);
        record.m_ElevationPoint = std::move(p);
        return true;
    }

    record.m_Note = std::make_unique<RawNote>();
    record.m_Note->m_Text = line;
    return true;
}

bool RawDataProcessor::IsObservationCode(const std::string& code)
{
    static const char* const kCodes[] = {"TR", "SS", "CL", "FD", "FR", "BD", "BR", "AB", "CL+AB"};
    for (const char* c : kCodes)
        if (code == c)
            return true;
    return false;
}

namespace
{
// An observation field as it was read when the value it carries is unchanged, else newly
// formatted: an edit of one field does not change the precision or form of the others.
std::string KeepOrFormat(const std::string& original, bool unchanged, const std::string& formatted)
{
    return unchanged && !original.empty() ? original : formatted;
}

std::string FormatObservation(const RawRecord& r)
{
    const RawObservation& o = *r.m_Observation;
    const RawObservation* read = r.m_ObservationAsRead.get();
    std::string s;
    if (o.m_CL)
        s = o.m_AB ? "CL+AB," : "CL,";
    else if (o.m_AB)
        s = "AB,";
    else if (o.m_FD)
        s = "FD,";
    else if (o.m_FR)
        s = "FR,";
    else if (o.m_BD)
        s = "BD,";
    else if (o.m_BR)
        s = "BR,";
    else if (o.m_SideShot)
        s = "SS,";
    else
        s = "TR,";
    s += "OP" + Clean(o.m_FromId, true) + ",FP" + Clean(o.m_ToId, true) + ",";

    static const char* const kHorizontal[] = {"",   "BRN", "BRS", "BRS", "BRN", "AZ",
                                              "AL", "AR",  "DL",  "DR",  "GN"};
    const int ht = o.m_HorizontalType >= 0 && o.m_HorizontalType <= 10 ? o.m_HorizontalType : 0;
    std::string horizontal = std::string(kHorizontal[ht]) + Format("%-.4f", o.m_Horizontal);
    if (ht == 1 || ht == 2)
        horizontal += "E";
    else if (ht == 3 || ht == 4)
        horizontal += "W";
    s += KeepOrFormat(r.m_Fields[3],
                      read && read->m_HorizontalType == o.m_HorizontalType &&
                          read->m_Horizontal == o.m_Horizontal,
                      horizontal) +
         ",";

    static const char* const kVertical[] = {"", "VA", "ZE", "CE"};
    const int vt = o.m_VerticalType >= 0 && o.m_VerticalType <= 3 ? o.m_VerticalType : 0;
    double packed = o.m_Vertical;
    if (vt != 3)
        ToPackedDMSInPlace(packed);
    s += KeepOrFormat(r.m_Fields[4],
                      read && read->m_VerticalType == o.m_VerticalType && read->m_Vertical == o.m_Vertical,
                      std::string(kVertical[vt]) + Format("%.4f", packed)) +
         ",";
    s += KeepOrFormat(r.m_Fields[5],
                      read && read->m_Distance == o.m_Distance &&
                          read->m_HorizontalDistance == o.m_HorizontalDistance,
                      std::string(o.m_HorizontalDistance ? "HD" : "SD") + Format("%.4f", o.m_Distance)) +
         ",";
    s += "--" + Clean(o.m_Description, false);
    return s;
}

std::string FormatPosition(const char* tag, const char* idTag, const RawPosition& p)
{
    char text[256];
    std::snprintf(text, sizeof text, ",N %.4f,E %.4f,EL%.4f,--", p.m_NorthOrLatitude, p.m_EastOrLongitude,
                  p.m_Elevation);
    return std::string(tag) + "," + idTag + Clean(p.m_PointId, true) + text + Clean(p.m_Description, false);
}

bool HoldsCommentedRecord(const std::string& t)
{
    static const char* const kForms[] = {"G0,", "G1,", "G2,", "G3,", "OC", "AT,TN", "FC,PN"};
    const std::size_t from = t.compare(0, 2, "--") == 0 ? 2 : 0;
    for (const char* f : kForms)
        if (t.compare(from, std::strlen(f), f) == 0)
            return true;
    return false;
}
} // namespace

const std::string& RawDataProcessor::FormatRecordText(const RawRecord* r, bool restoreRecords)
{
    m_Text.clear();
    if (!r)
        return m_Text;
    if (r->m_Observation)
        m_Text += FormatObservation(*r) + "\n";
    if (r->m_StorePoint)
        m_Text += FormatPosition("SP", "PN", *r->m_StorePoint) + "\n";
    if (r->m_Occupation)
        m_Text += FormatPosition("OC", "OP", *r->m_Occupation) + "\n";
    if (r->m_GridStorePoint)
        m_Text += FormatPosition("--GS", "PN", *r->m_GridStorePoint) + "\n";
    if (r->m_Gps && !r->m_Note)
    {
        const RawPosition& p = *r->m_Gps;
        char text[256];
        std::snprintf(text, sizeof text, ",LA%.12f,LN%.12f,EL%.6f,--", p.m_NorthOrLatitude,
                      p.m_EastOrLongitude, p.m_Elevation);
        m_Text += "GPS,PN" + Clean(p.m_PointId, true) + text + Clean(p.m_Description, false) + "\n";
    }
    if (r->m_Backsight)
    {
        const RawBacksight& b = *r->m_Backsight;
        std::string s = "BK,OP" + Clean(b.m_OccupiedId, true) + ",";
        if (b.m_Azimuth == kRawMissingValue)
            s += "BP" + Clean(b.m_BacksightId, true) + ",BS,";
        else if (!b.m_BacksightId.empty())
            s += "BP" + Clean(b.m_BacksightId, true) + ",BS" + Format("%.4f", b.m_Azimuth) + ",";
        else
            s += "BP,BS" + Format("%.4f", b.m_Azimuth) + ",";
        m_Text += s + "BC" + Format("%.4f", b.m_Circle) + "\n";
    }
    if (r->m_Heights && (r->m_Heights->m_InstrumentHeight != kRawMissingValue ||
                         r->m_Heights->m_RodHeight != kRawMissingValue))
    {
        const RawHeights& h = *r->m_Heights;
        m_Text = "LS,";
        if (h.m_InstrumentHeight != kRawMissingValue)
            m_Text += "HI" + Format("%.4f", h.m_InstrumentHeight);
        if (h.m_InstrumentHeight != kRawMissingValue && h.m_RodHeight != kRawMissingValue)
            m_Text += ",";
        if (h.m_RodHeight != kRawMissingValue)
            m_Text += "HR" + Format("%.4f", h.m_RodHeight);
        m_Text += "\n";
    }
    if (r->m_CoordinateErrors)
    {
        const auto& v = r->m_CoordinateErrors->m_Values;
        m_Text = "CSE,N " + FormatRawNumber(v[1], 6) + ",E " + FormatRawNumber(v[0], 6) + ",EL" +
                 FormatRawNumber(v[2], 6) + ",AZ" + FormatRawNumber(v[3], 6) + "\n";
    }
    if (r->m_MeasurementErrors)
    {
        const auto& v = r->m_MeasurementErrors->m_Values;
        m_Text = "MSE,PE" + FormatRawNumber(v[0], 6) + ",RE" + FormatRawNumber(v[1], 6) + ",VP" +
                 FormatRawNumber(v[4], 6) + ",VR" + FormatRawNumber(v[5], 6) + ",DT" +
                 FormatRawNumber(v[2], 6) + ",PP" + FormatRawNumber(v[3], 6) + "\n";
    }
    if (r->m_SetupErrors)
    {
        const auto& v = r->m_SetupErrors->m_Values;
        m_Text = "SSE,TE" + FormatRawNumber(v[0], 6) + ",IE" + FormatRawNumber(v[1], 6) + ",HI" +
                 FormatRawNumber(v[2], 6) + ",RD" + FormatRawNumber(v[3], 6) + "\n";
    }
    if (r->m_AzimuthRecord)
    {
        const RawBacksight& a = *r->m_AzimuthRecord;
        m_Text = "AZ,OP" + Clean(a.m_OccupiedId, true) + ",FP" + Clean(a.m_BacksightId, true) + ",BS" +
                 Format("%-.4f", a.m_Azimuth) + "\n";
    }
    if (r->m_ElevationPoint)
        m_Text = "EL,PN" + Clean(r->m_ElevationPoint->m_PointId, true) + ",EL" +
                 Format("%-.4f", r->m_ElevationPoint->m_Elevation) + "\n";
    if (r->m_Note)
    {
        const std::string t = Clean(r->m_Note->m_Text, false);
        std::string line;
        const bool dashes = t.compare(0, 2, "--") == 0;
        if (restoreRecords && (HoldsCommentedRecord(t) || r->m_Gps))
            line = dashes ? t.substr(2) : t;
        else if (t.compare(0, 4, "--JB") == 0 || t.compare(0, 4, "--MO") == 0)
            line = t.substr(2);
        else if (t.compare(0, 2, "JB") == 0 || t.compare(0, 2, "MO") == 0)
            line = t;
        else
            line = "--" + (dashes ? t.substr(2) : t);
        if (line != "--")
            m_Text += line + "\n";
    }
    return m_Text;
}

int RawDataProcessor::SaveRecords(const char* path, bool otherFile)
{
    if (!m_DisplayList)
        return -1;
    const std::string target = (otherFile && path && *path) ? std::string(path) : m_RawFile;
    if (target.empty())
    {
        ErrorString(kErrRawWrite, L"RawDataProcessor::SaveRecords: no raw file");
        return 0;
    }

    std::string out;
    for (const RawRecord* r = m_DisplayList; r; r = r->m_Next)
    {
        out += r->m_Leading;
        if (r->m_HasSource && !r->m_Modified)
        {
            out += r->m_Line;
            // A record added after a last line without line end needs one now.
            out += (r->m_LineEnd.empty() && r->m_Next) ? m_LineEnd : r->m_LineEnd;
            continue;
        }
        std::string text = FormatRecordText(r, true);
        if (text.empty())
            continue;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        std::string converted;
        for (char c : text)
        {
            if (c == '\n')
                converted += m_LineEnd;
            else
                converted += c;
        }
        out += converted;
        // An edited line keeps the line end it was read with; a new one gets the file's.
        if (r->m_HasSource && !r->m_LineEnd.empty())
            out += r->m_LineEnd;
        else if (!(r->m_HasSource && !r->m_Next))
            out += m_LineEnd;
    }
    out += m_Trailer;

    if (otherFile && path && *path)
    {
        // An exported copy: its notes are marked so they are not taken for records.
        std::string marked;
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            if (out.compare(i, 2, "--") == 0)
            {
                marked += "- -Note:";
                ++i;
            }
            else
                marked += out[i];
        }
        out.swap(marked);
    }

    const std::filesystem::path finalPath(target);
    std::filesystem::path temporary = finalPath;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0;
    if (ok)
    {
        std::size_t written = 0;
        while (ok && written < out.size())
        {
            const ssize_t n = ::write(fd, out.data() + written, out.size() - written);
            if (n <= 0)
                ok = false;
            else
                written += static_cast<std::size_t>(n);
        }
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
    }
    if (ok)
        ok = std::rename(temporary.c_str(), finalPath.c_str()) == 0;
    if (!ok)
    {
        if (fd >= 0)
            ::unlink(temporary.c_str());
        ErrorString(kErrRawWrite, String(target.c_str()));
        return 0;
    }
    return 1;
}

std::unique_ptr<CrdPoint> RawDataProcessor::ReadGridNote(const RawRecord* record) const
{
    if (!record || !record->m_Next || RawRecord::GetKind(record->m_Next) != kRawNote)
        return nullptr;
    const std::vector<std::string> f = SplitFields(record->m_Next->m_Note->m_Text, 5);
    if (f.size() < 6 || f[0] != "--GS")
        return nullptr;
    auto point = std::make_unique<CrdPoint>();
    point->SetNameChars(IdOf(f[1]).c_str());
    const double north = PositionNumber(f[2], "N ");
    const double east = PositionNumber(f[3], "E ");
    point->SetCoordinates(east, north, NumberAfter(f[4], 2));
    point->SetDescChars(RestText(f[5]).c_str());
    return point;
}

RawRecord* RawDataProcessor::PropagateHeights(RawRecord* record)
{
    if (!record)
        return nullptr;
    const RawHeights* source = nullptr;
    for (RawRecord* r = record; r; r = r->m_Previous)
        if (r->m_Heights && r->m_Heights->m_RodHeight != kRawMissingValue)
        {
            source = r->m_Heights.get();
            break;
        }
    for (RawRecord* r = record; r; r = r->m_Next)
    {
        if (r != record && r->m_Heights && r->m_Heights->m_RodHeight != kRawMissingValue)
            return r;
        if (source)
        {
            r->m_CarriedRodHeight = source->m_RodHeight;
            if (source->m_InstrumentHeight != kRawMissingValue)
                r->m_CarriedInstrumentHeight = source->m_InstrumentHeight;
        }
    }
    return nullptr;
}

RawRecord* RawDataProcessor::PropagateOccupation(RawRecord* record)
{
    if (!record)
        return nullptr;
    const RawPosition* source = nullptr;
    for (RawRecord* r = record; r; r = r->m_Previous)
        if (r->m_Occupation)
        {
            source = r->m_Occupation.get();
            break;
        }
    for (RawRecord* r = record; r; r = r->m_Next)
    {
        if (r != record && r->m_Occupation)
            return r;
        if (source && (r->m_Observation || r->m_Backsight))
            r->m_OccupiedId = source->m_PointId;
    }
    return nullptr;
}

RawRecord* RawDataProcessor::RemoveZeroDistanceObservations(RawRecord* head)
{
    RawRecord* r = head;
    while (r)
    {
        RawRecord* next = r->m_Next;
        if (r->m_Observation && r->m_Observation->m_Distance == 0.0)
        {
            if (r->m_Previous)
                r->m_Previous->m_Next = next;
            else
                head = next;
            if (next)
                next->m_Previous = r->m_Previous;
            RawRecord::Free(r);
        }
        r = next;
    }
    return head;
}

namespace
{
std::string RodHeightText(double rod)
{
    return rod == kRawMissingValue ? std::string(6, ' ') : Format("%.4f", rod);
}

std::string ErrorText(double value)
{
    return FormatRawNumber(value, 3);
}

std::string PaddedId(const std::string& id)
{
    return id.size() < 10 ? RawPrintf("%-9.9s", id.c_str()) : id;
}
} // namespace

void RawDataProcessor::FormatRecordForDisplay(const RawRecord* r)
{
    m_Header.clear();
    m_Body.clear();
    if (!r)
        return;
    const std::string rod = RodHeightText(r->m_CarriedRodHeight);
    if (r->m_Observation)
    {
        const RawObservation& o = *r->m_Observation;
        m_Header = "      OcPt      FsPt         HorzAngle SlopeDist ZenithAng RodHt Description";
        std::string kind;
        if (o.m_CL == 1)
            kind = o.m_AB == 1 ? "CL+AB " : "CL ";
        else if (o.m_AB == 1)
            kind = "AB ";
        else if (o.m_FD == 1)
            kind = "FD ";
        else if (o.m_FR == 1)
            kind = "FR ";
        else if (o.m_BD == 1)
            kind = "BD ";
        else if (o.m_BR == 1)
            kind = "BR ";
        else
            kind = o.m_SideShot ? "SS " : "TR ";
        const std::string ids = (o.m_FromId.size() < 10 && o.m_ToId.size() < 10)
                                    ? RawPrintf(" %-9.9s %-9.9s ", o.m_FromId.c_str(), o.m_ToId.c_str())
                                    : RawPrintf(" %s %s ", o.m_FromId.c_str(), o.m_ToId.c_str());
        static const char* const kAngle[] = {"",    "NE ", "SE ", "SW ", "NW ", "AZ ",
                                             "AL ", "AR ", "DL ", "DR ", "GN "};
        static const char* const kVertical[] = {"", "VA ", "ZE ", "CE "};
        const int ht = o.m_HorizontalType >= 0 && o.m_HorizontalType <= 10 ? o.m_HorizontalType : 0;
        const int vt = o.m_VerticalType >= 0 && o.m_VerticalType <= 3 ? o.m_VerticalType : 0;
        double vertical = o.m_Vertical;
        if (vt != 3)
        {
            char text[64];
            FormatAngleAsDMSText(vertical, text);
            vertical = std::atof(text);
        }
        m_Body = kind + ids + kAngle[ht] +
                 RawPrintf("%-9.9s %.4f ", Format("%-.4f", o.m_Horizontal).c_str(), o.m_Distance) +
                 kVertical[vt] + RawPrintf("%-9.4f %s %s", vertical, rod.c_str(), o.m_Description.c_str());
    }
    else if (r->m_StorePoint)
    {
        const RawPosition& p = *r->m_StorePoint;
        m_Header = "      PntNo     Northing    Easting     Elevation Description";
        m_Body = "SP  " + PaddedId(p.m_PointId) +
                 RawPrintf(" %.4f %.4f %.4f %s", p.m_NorthOrLatitude, p.m_EastOrLongitude, p.m_Elevation,
                           p.m_Description.c_str());
    }
    else if (r->m_Occupation)
    {
        const RawPosition& p = *r->m_Occupation;
        m_Header = "      PntNo     Northing    Easting     Elevation RodHt Description";
        m_Body = "OC  " + PaddedId(p.m_PointId) +
                 RawPrintf(" %.4f %.4f %.4f %s %s", p.m_NorthOrLatitude, p.m_EastOrLongitude, p.m_Elevation,
                           rod.c_str(), p.m_Description.c_str());
    }
    else if (r->m_Gps && !r->m_Note)
    {
        const RawPosition& p = *r->m_Gps;
        m_Header = "      PntNo     Latitude    Longitude   Ellipsoid El.(m) RodHt Description";
        m_Body = "GPS " + PaddedId(p.m_PointId) +
                 RawPrintf(" %.12f %.12f %.6f %s %s", p.m_NorthOrLatitude, p.m_EastOrLongitude, p.m_Elevation,
                           rod.c_str(), p.m_Description.c_str());
    }
    else if (r->m_Backsight)
    {
        const RawBacksight& b = *r->m_Backsight;
        m_Header = "      OcPt      BsPt      BkAzimuth SetAzi";
        m_Body = "BK  " + PaddedId(b.m_OccupiedId) + " ";
        if (b.m_Azimuth == kRawMissingValue)
            m_Body += PaddedId(b.m_BacksightId) + "           ";
        else if (!b.m_BacksightId.empty())
            m_Body += PaddedId(b.m_BacksightId) + RawPrintf(" %-9.4f ", b.m_Azimuth);
        else
            m_Body += RawPrintf("          %-9.4f ", b.m_Azimuth);
        m_Body += RawPrintf("%-.4f", b.m_Circle);
    }
    else if (r->m_Heights)
    {
        const RawHeights& h = *r->m_Heights;
        m_Header = "      InstHt    RodHt";
        const std::string hi =
            h.m_InstrumentHeight == kRawMissingValue ? "" : Format("%.4f", h.m_InstrumentHeight);
        const std::string hr = h.m_RodHeight == kRawMissingValue ? "" : Format("%.4f", h.m_RodHeight);
        m_Body = RawPrintf("LS  %-9.9s %-9.9s", hi.c_str(), hr.c_str());
    }
    else if (r->m_CoordinateErrors)
    {
        const auto& v = r->m_CoordinateErrors->m_Values;
        m_Header = "      Northing    Easting     Elevation Azimuth-set";
        m_Body = RawPrintf("CSE %-10.10s %-11.11s %-12.12s %-9.9s", ErrorText(v[1]).c_str(),
                           ErrorText(v[0]).c_str(), ErrorText(v[2]).c_str(), ErrorText(v[3]).c_str());
    }
    else if (r->m_MeasurementErrors)
    {
        const auto& v = r->m_MeasurementErrors->m_Values;
        m_Header = "      HA Pt-sec  HA Rd-sec  VA Pt-sec  VA Rd-sec  Distance  PPM";
        m_Body = RawPrintf("MSE %-12.12s %-12.12s %-12.12s %-12.12s %-11.11s %-9.9s", ErrorText(v[0]).c_str(),
                           ErrorText(v[1]).c_str(), ErrorText(v[4]).c_str(), ErrorText(v[5]).c_str(),
                           ErrorText(v[2]).c_str(), ErrorText(v[3]).c_str());
    }
    else if (r->m_SetupErrors)
    {
        const auto& v = r->m_SetupErrors->m_Values;
        m_Header = "      Rod Ctr   Inst Ctr Rod Hgt  Inst Hgt";
        m_Body = RawPrintf("SSE %-9.9s %-9.9s %-9.9s %-9.9s", ErrorText(v[0]).c_str(),
                           ErrorText(v[1]).c_str(), ErrorText(v[2]).c_str(), ErrorText(v[3]).c_str());
    }
    else if (r->m_AzimuthRecord)
    {
        const RawBacksight& a = *r->m_AzimuthRecord;
        m_Header = "      Oc Pt   Fs Pt    Azi";
        m_Body =
            (a.m_OccupiedId.size() < 10 && a.m_BacksightId.size() < 10)
                ? RawPrintf("AZ  %-9.9s %-9.9s %-.4f", a.m_OccupiedId.c_str(), a.m_BacksightId.c_str(),
                            a.m_Azimuth)
                : RawPrintf("AZ  %s %s %-.4f", a.m_OccupiedId.c_str(), a.m_BacksightId.c_str(), a.m_Azimuth);
    }
    else if (r->m_ElevationPoint)
    {
        m_Header = "      PntNo    Elevation";
        m_Body = "EL  " + PaddedId(r->m_ElevationPoint->m_PointId) +
                 Format(" %.4f", r->m_ElevationPoint->m_Elevation);
    }
    else if (r->m_Note)
    {
        m_Header = r->m_Previous ? std::string("   Note") : "File: " + m_RawFile;
        const std::string& t = r->m_Note->m_Text;
        m_Body = "   " + (t.compare(0, 2, "--") == 0 ? t.substr(2) : t);
    }
    if (m_Header.size() > 122)
        m_Header.resize(122);
    if (m_Body.size() > 122)
        m_Body.resize(122);
}

void RawDataProcessor::SetPointIdAliases(const PointIdAliasList& aliases)
{
    m_PointIdAliases.clear();
    for (const PointIdAlias& p : aliases.Pairs())
        m_PointIdAliases.emplace(p.m_Alias, p.m_Replacement); // the first pair of an alias holds
}

namespace
{
std::string ResourceLabel(unsigned id, const char* fallback)
{
    String text = String::FromResource(id);
    std::string label = text.IsEmpty() ? std::string(fallback) : std::string(text.c_char_str());
    if (label.size() > 127)
        label.resize(127);
    return label;
}

// The number after the label's first ":", blanks removed.
bool ScaleAfter(const std::string& note, const std::string& label, double& value)
{
    const std::size_t at = label.empty() ? std::string::npos : note.find(label);
    if (at == std::string::npos)
        return false;
    const std::size_t colon = note.find(':', at);
    if (colon == std::string::npos)
        return false;
    std::string number;
    for (std::size_t i = colon + 1; i < note.size(); ++i)
        if (note[i] != ' ' && note[i] != '\t')
            number += note[i];
    char* end = nullptr;
    const double v = std::strtod(number.c_str(), &end);
    if (end == number.c_str())
        return false;
    value = v;
    return true;
}
} // namespace

int RawDataProcessor::ReadScaleNotes(bool& gnssFound, bool& tsFound, double& gnssScale, double& tsScale) const
{
    const std::string gnssLabel = ResourceLabel(2390, "GPS Scale:");
    const std::string tsLabel = ResourceLabel(2478, "Project Scale:");
    gnssFound = tsFound = false;
    for (const RawRecord* r = m_ProcessingList; r; r = r->m_Next)
    {
        if (RawRecord::GetKind(r) != kRawNote)
            continue;
        const std::string& t = r->m_Note->m_Text;
        if (ScaleAfter(t, gnssLabel, gnssScale) || ScaleAfter(t, "GPS Scale:", gnssScale))
            gnssFound = true;
        if (ScaleAfter(t, tsLabel, tsScale) || ScaleAfter(t, "TS Scale:", tsScale))
            tsFound = true;
    }
    if (!gnssFound || !tsFound)
    {
        const bool needGnss = !gnssFound;
        const bool needTs = !tsFound;
        for (const RawRecord* r = m_ProcessingList; r; r = r->m_Next)
        {
            if (RawRecord::GetKind(r) != kRawNote)
                continue;
            double value = 0.0;
            if (ScaleAfter(r->m_Note->m_Text, "Project Scale:", value))
            {
                if (needGnss)
                {
                    gnssScale = value;
                    gnssFound = true;
                }
                if (needTs)
                {
                    tsScale = value;
                    tsFound = true;
                }
            }
        }
    }
    return gnssFound && tsFound ? 1 : 0;
}

void RawDataProcessor::ToForwardSlashes(std::string& text)
{
    for (char& c : text)
        if (c == '\\')
            c = '/';
}

void RawDataProcessor::ReadDepthFigures(const RawRecord* first, const RawRecord* end, DepthFigures& figures)
{
    for (const RawRecord* r = first; r; r = r->m_Next)
    {
        std::string line = r->m_HasSource ? r->m_Line : (r->m_Note ? r->m_Note->m_Text : std::string());
        // Extra blanks do not count.
        std::string compact;
        for (char c : line)
            if (c != ' ' && c != '\t')
                compact += c;
        if (compact.compare(0, 5, "DZ,PN") == 0)
        {
            const std::vector<std::string> f = SplitFields(compact, 4);
            if (f.size() > 2)
                figures.m_Depth = NumberAfter(f[2], 2);
            if (f.size() > 3)
                figures.m_WaterElevation = NumberAfter(f[3].substr(0, f[3].find(',')), 2);
        }
        else if (line.compare(0, 28, "--Depth Measurement Quality:") == 0)
            figures.m_Quality = std::atoi(line.c_str() + 28);
        if (r == end)
            break;
    }
}

void RawDataProcessor::WriteAdjustedPointComparisonHeader(std::string& report) const
{
    if (!m_ReportEnabled)
        return;
    report += "Adjusted Point Comparison\n";
    report += "       Original                Adjusted\n";
    report += "Point# Northing    Easting     Northing    Easting     Dist   Bearing\n";
}
