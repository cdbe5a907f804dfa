// Station set-up by point entry.

#include <basekit/DebugLog.h>
#include <core/job/Job.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/raw/StationSetup.h>

namespace
{
bool Blank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

std::string Angle(double degrees)
{
    char text[64];
    FormatAngleNumber(text, sizeof text, degrees);
    return text;
}
} // namespace

int SetUpStationByPointEntry(Job& job, bool askOccupied, bool askBacksight, const StationSetupServices& s,
                             const double coordinates[3], double instrumentHeight,
                             const StationSetupReading& reading, double rodHeight, int* occupiedSet,
                             int* backsightSet)
{
    int count = 0;
    std::string description;
    if (askOccupied && askBacksight)
    {
        const bool given =
            coordinates && (coordinates[0] != 0.0 || coordinates[1] != 0.0 || coordinates[2] != 0.0);
        std::string id = s.m_NextPointId;
        description = s.m_CurrentDescription;
        if (s.m_Prompt(12510, id, description))
        {
            job.insthgt = instrumentHeight;
            job.SetNextPointId(id.c_str());
            if (!given && description.empty())
            {
                if (occupiedSet)
                    *occupiedSet = 0;
            }
            else
            {
                CrdPoint point;
                point.SetNameChars(id.c_str());
                point.SetDescChars(description.c_str());
                if (given)
                    point.SetCoordinates(coordinates[0], coordinates[1], coordinates[2]);
                const bool stored = s.m_Store(point) == 1;
                if (stored)
                {
                    job.m_job_info.occupied_pt.SetNameChars(id.c_str());
                    ++count;
                }
                else
                    LogAndOutputDebugString("SetUpStationByPointEntry: the occupied point was not stored");
                // The orientation must not be recorded from a station the file does not hold.
                if (occupiedSet)
                    *occupiedSet = stored ? 1 : 0;
            }
            std::string backsight = s.m_NextPointId;
            description =
                s.m_CurrentDescription.empty() ? s.m_BacksightDefaultDescription : s.m_CurrentDescription;
            if (s.m_Prompt(12511, backsight, description))
            {
                job.SetNextPointId(backsight.c_str());
                if (!given && Blank(description))
                {
                    if (backsightSet)
                        *backsightSet = 0;
                }
                else
                {
                    if (backsightSet)
                        *backsightSet = 1;
                    job.m_job_info.backsight_pt.SetNameChars(backsight.c_str());
                    ++count;
                }
            }
        }
    }
    if (!occupiedSet || !backsightSet || *occupiedSet == 0 || *backsightSet == 0)
        return count;

    // The first write of a new raw file starts the job's header afresh; the set-up is put in
    // place after it.
    const std::string occupiedId = job.m_job_info.occupied_pt.GetNameChars();
    const std::string backsightId = job.m_job_info.backsight_pt.GetNameChars();
    const bool threeD = job.isEnv3D != 0;
    job.WriteHeightRecord(job.insthgt, rodHeight, false);
    job.m_job_info.occupied_pt.SetNameChars(occupiedId.c_str());
    job.m_job_info.backsight_pt.SetNameChars(backsightId.c_str());
    job.m_job_info.backsight_azi = reading.m_Circle;
    job.WriteBacksightRawRecord(reading.m_Circle, threeD ? job.insthgt : 0.0, threeD ? rodHeight : 0.0, true);
    RawRecordBuffer() = "\nBD,OP" + RawFieldText(occupiedId) + ",FP" + RawFieldText(backsightId) + ",AR" +
                        Angle(reading.m_Circle) + ",ZE" + Angle(reading.m_Vertical) + ",SD,--" +
                        RawNoteText(description);
    job.WriteRawRecord(0);
    return count;
}
