// The averaged point into the coordinate file and the raw file.

#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/raw/PointAveragingStore.h>
#include <core/raw/RawRecordBuffer.h>
#include <cstdio>
#include <strings.h>

namespace
{
constexpr std::size_t kPieceLength = 80;

void WriteNote(Job& job, const std::string& text)
{
    RawRecordBuffer() = text;
    job.WriteRawRecord(0);
}

std::string Number(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
} // namespace

std::vector<std::string> SplitAveragedPointsText(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (at < text.size())
    {
        const std::size_t rest = text.size() - at;
        if (rest <= kPieceLength)
        {
            pieces.push_back(text.substr(at));
            break;
        }
        const std::string piece = text.substr(at, kPieceLength);
        const std::size_t comma = piece.rfind(',');
        if (comma == std::string::npos)
        {
            pieces.push_back(piece);
            at += kPieceLength;
        }
        else
        {
            pieces.push_back(piece.substr(0, comma));
            at += comma + 1;
        }
    }
    return pieces;
}

int StoreAveragedPoint(Job& job, const AveragedPosition& average, bool readingsMode, int itemCount,
                       const std::string& pointsText, const std::string& id, const std::string& description)
{
    CrdPoint point;
    point.SetNameChars(id.c_str());
    point.SetDescChars(description.c_str());
    point.SetCoordinates(average.m_MeanEast, average.m_MeanNorth, average.m_MeanElevation);
    // The special averaging store would take this point for another reading.
    job.SuspendSpecialStoreAverage(true);
    const int32_t result = putcrdpoint_(&job, &point, 0, 3, nullptr, 1);
    job.SuspendSpecialStoreAverage(false);
    if (result != 1)
        return 0;
    const CrdPoint stored = job.GetCrdFile().GetLastStored();
    job.WriteStorePointRecord(&stored);
    job.AdvanceNextPointName(false);

    WriteNote(job, std::string("\n--Averaged position from ") + std::to_string(itemCount) +
                       (readingsMode ? " measurements" : " points"));
    if (readingsMode)
        WriteNote(job, "\n--Averaged Point: " + RawNoteText(pointsText.substr(0, 255)));
    else
        for (const std::string& piece : SplitAveragedPointsText(pointsText))
            WriteNote(job, "\n--Averaged Points: " + RawNoteText(piece));
    WriteNote(job, "\n--StdDev N: " + Number("%.6f", average.m_StdDevNorth));
    WriteNote(job, "\n--StdDev E: " + Number("%.6f", average.m_StdDevEast));
    WriteNote(job, "\n--StdDev Z: " + Number("%.6f", average.m_StdDevElevation));
    if (readingsMode && strcasecmp(stored.GetNameChars(), pointsText.c_str()) == 0)
        job.WritePtAvgNotes(false, true, nullptr);
    return 1;
}
