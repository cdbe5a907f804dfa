// Point notes written after a point is stored.

#include <basekit/DebugLog.h>
#include <core/job/Job.h>
#include <core/raw/PointNoteWriter.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/sidefiles/PointNotesFile.h>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr ErrorID kErrNotesFile = 94;

template <typename... Args> std::string Printf(const char* format, Args... args)
{
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0)
        return {};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// A value of the notes file: a line break would start a line of its own.
std::string Line(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c == '\n' || c == '\r')
            c = ' ';
    return out;
}

void TakePending(std::string* text, std::string& block)
{
    if (!text || text->empty())
        return;
    block += *text;
    if (block.back() != '\n')
        block += '\n';
    text->clear();
}

bool Empty(const std::string* text)
{
    return !text || text->empty();
}
} // namespace

std::string GNSSQualityNoteText(const PointNoteQuality& q)
{
    const auto label = [](const std::string& text, std::size_t size)
    { return RawNoteText(text.size() > size ? text.substr(0, size) : text); };
    std::string note =
        Printf("\n--%s:%.3lf, %s:%.3lf, STATUS:%s", label(q.m_HorizontalLabel, 15).c_str(), q.m_Horizontal,
               label(q.m_VerticalLabel, 15).c_str(), q.m_Vertical, label(q.m_Status, 31).c_str());
    if (q.m_Satellites > 0)
    {
        note += Printf(", SATS:%d", q.m_Satellites);
        if (q.m_Gps >= 0)
        {
            std::string parts;
            const auto add = [&](const char* system, int count)
            {
                if (count > 0)
                    parts += Printf("%s%s%d", parts.empty() ? "" : ";", system, count);
            };
            add("G", q.m_Gps);
            add("R", q.m_Glonass);
            add("C", q.m_BeiDou);
            add("E", q.m_Galileo);
            if (!parts.empty())
                note += "[" + parts + "]";
        }
    }
    if (q.m_Age != 999.0)
        note += Printf(", AGE:%.1lf", q.m_Age);
    const std::pair<const char*, double> dops[] = {
        {"PDOP", q.m_Pdop}, {"HDOP", q.m_Hdop}, {"VDOP", q.m_Vdop}, {"TDOP", q.m_Tdop}, {"GDOP", q.m_Gdop}};
    for (const auto& [name, value] : dops)
        if (value > 0.0)
            note += Printf(", %s:%.3lf", name, value);
    if (q.m_North > 0.0)
        note += Printf(", %s:%.3lf", label(q.m_NorthLabel, 15).c_str(), q.m_North);
    if (q.m_East > 0.0)
        note += Printf(", %s:%.3lf", label(q.m_EastLabel, 15).c_str(), q.m_East);
    return note;
}

bool NeedsPointNotes(const PointNoteInput& in)
{
    const bool note = in.m_NoteOn && in.m_StoreKind != 7;
    const bool quality = in.m_Gnss && in.m_RmsOn && in.m_Quality;
    const bool pending = in.m_CutSheetStore
                             ? (in.m_StoreCutSheet && !(Empty(in.m_CutSheetText) && Empty(in.m_ExtraText)))
                             : !Empty(in.m_ExtraText);
    return note || quality || pending || in.m_HeightsOn || in.m_TimeOn == 1;
}

PointNoteOutput BuildPointNotes(PointNoteInput& in)
{
    PointNoteOutput out;
    std::string& b = out.m_Block;
    std::string& raw = out.m_Raw;
    if (!NeedsPointNotes(in))
        return out;

    if (in.m_NoteOn && in.m_StoreKind != 7 && in.m_Note && !in.m_Note->empty())
    {
        const std::string& text = *in.m_Note;
        std::size_t start = 0;
        int number = 1;
        while (start <= text.size())
        {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.size() > 499)
                line.resize(499);
            b += Printf("NOTE%d,%s\n", number++, line.c_str());
            raw += "\n--" + RawNoteText(line);
            if (end == text.size())
                break;
            start = end + 1;
        }
    }

    if (in.m_Gnss && in.m_RmsOn && in.m_Quality)
    {
        const PointNoteQuality& q = *in.m_Quality;
        b += Printf("%s,%.3lf\n", Line(q.m_HorizontalLabel).c_str(), q.m_Horizontal);
        b += Printf("%s,%.3lf\n", Line(q.m_VerticalLabel).c_str(), q.m_Vertical);
        b += Printf("STATUS,%s\n", Line(q.m_Status).c_str());
        if (q.m_Satellites > 0)
            b += Printf("SATS,%d\n", q.m_Satellites);
        if (q.m_Age != 999.0)
            b += Printf("AGE,%.1lf\n", q.m_Age);
        const std::pair<const char*, double> dops[] = {{"PDOP", q.m_Pdop},
                                                       {"HDOP", q.m_Hdop},
                                                       {"VDOP", q.m_Vdop},
                                                       {"TDOP", q.m_Tdop},
                                                       {"GDOP", q.m_Gdop}};
        for (const auto& [name, value] : dops)
            if (value > 0.0)
                b += Printf("%s,%.3lf\n", name, value);
        if (q.m_North > 0.0)
            b += Printf("%s,%.3lf\n", Line(q.m_NorthLabel).c_str(), q.m_North);
        if (q.m_East > 0.0)
            b += Printf("%s,%.3lf\n", Line(q.m_EastLabel).c_str(), q.m_East);
        if (in.m_ViewStoreMode != 4)
            raw += GNSSQualityNoteText(q);
    }

    if (in.m_TimeOn == 1)
    {
        b += "DATE," + Line(in.m_Date) + "\nTIME," + Line(in.m_Time) + "\n";
        raw += "\n--DT" + RawNoteText(in.m_Date) + "\n--TM" + RawNoteText(in.m_Time);
    }
    if (in.m_Gnss && !std::isnan(in.m_CalculatedScale))
        raw += Printf("\n--Calculated GPS Scale: %.8lf", in.m_CalculatedScale);

    if (in.m_HeightsOn)
    {
        const double z = in.m_Env3D ? 1.0 : 0.0;
        if (in.m_Gnss)
        {
            b += Printf("RODHGT2,%.3lf\n", z * in.m_AntennaHeight);
            if (in.m_ViewStoreMode == 2 && in.m_HasOffset && in.m_OffsetKind3)
            {
                b += Printf("RODHGTOFF,%.3lf\n", z * in.m_OffsetHeight1);
                b += Printf("RODHGTOFF2,%.3lf\n", z * in.m_OffsetHeight2);
            }
        }
        else
        {
            b += Printf("INSTHGT,%.3lf\n", z * in.m_InstrumentHeight);
            if (in.m_RodHeight)
                b += Printf("RODHGT,%.3lf\n", z * *in.m_RodHeight);
            if (!in.m_PointClass.empty())
                b += "PTCLS," + Line(in.m_PointClass) + "\n";
            b += Printf("PRSMBS,%.3lf\nPRSMFS,%.3lf\n", in.m_BacksightPrism, in.m_ForesightPrism);
        }
    }

    bool extra = true;
    if (in.m_CutSheetStore)
    {
        if (in.m_StoreCutSheet)
            TakePending(in.m_CutSheetText, b);
        extra = in.m_CutSheetToNotes;
    }
    if (extra)
        TakePending(in.m_ExtraText, b);

    if (!b.empty())
        b = "PT_ID:" + Line(in.m_PointId) + "\n" + b;
    return out;
}

ErrorID WritePointNotes(Job& job, const std::string& notesFile, PointNoteInput& input)
{
    if (!NeedsPointNotes(input))
        return ERR_OK;
    // Check the file can take the block before anything is removed or built.
    const int fd = ::open(notesFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        LogAndOutputDebugString("WritePointNotes: the notes file cannot be opened");
        return ErrorString(kErrNotesFile, String(notesFile.c_str()));
    }
    ::close(fd);
    PointId point;
    point.SetNameChars(input.m_PointId.c_str());
    PointNotesFile::Delete(notesFile, point);

    const PointNoteOutput out = BuildPointNotes(input);
    ErrorID result = ERR_OK;
    if (!out.m_Block.empty())
    {
        const int append = ::open(notesFile.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        bool ok = append >= 0;
        std::size_t written = 0;
        while (ok && written < out.m_Block.size())
        {
            const ssize_t n = ::write(append, out.m_Block.data() + written, out.m_Block.size() - written);
            ok = n > 0;
            if (ok)
                written += static_cast<std::size_t>(n);
        }
        if (append >= 0)
            ::close(append);
        if (!ok)
            result = ErrorString(kErrNotesFile, String(notesFile.c_str()));
    }
    if (!out.m_Raw.empty())
    {
        RawRecordBuffer() = out.m_Raw;
        const ErrorID raw = job.WriteRawRecord(0);
        if (result == ERR_OK)
            result = raw;
    }
    return result;
}
