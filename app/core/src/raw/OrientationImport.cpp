// Taking over a station set-up from another job's raw file.

#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/raw/OrientationImport.h>
#include <core/raw/RawDataProcessor.h>
#include <core/raw/RawRecord.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/util/Conversions.h>
#include <core/util/TextHelpers.h>
#include <cstdio>
#include <strings.h>

namespace
{
constexpr int32_t kStoreSame = 0;
constexpr int32_t kStoreNew = 3;

std::string Angle(double packed, bool tenths)
{
    char text[64];
    FormatAngleNumber(text, sizeof text, DMSToDecimalDegrees(packed), tenths);
    return text;
}

std::string Number(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string StorePointRecord(const CrdPoint& point)
{
    return "\nSP,PN" + RawFieldText(point.GetNameChars()) + ",N " + Number("%.4f", point.GetNorth()) + ",E " +
           Number("%.4f", point.GetEast()) + ",EL" + Number("%.4f", point.GetElevation()) + ",--" +
           RawNoteText(point.GetDescChars() ? point.GetDescChars() : "");
}
} // namespace

void OrientationImport::AddWrittenPoint(const std::string& id)
{
    m_Written.push_front(id);
}

int OrientationImport::IsPointWritten(const std::string& id) const
{
    for (const std::string& written : m_Written)
        if (strcasecmp(written.c_str(), id.c_str()) == 0)
            return 1;
    return 0;
}

void OrientationImport::Write(const std::string& text)
{
    RawRecordBuffer() = text;
    m_Job.WriteRawRecord(0);
}

std::string OrientationImport::StorePoint(const std::string& id, double east, double north, double elevation,
                                          const std::string& description, bool compare)
{
    CrdPoint point;
    point.SetNameChars(id.c_str());
    point.SetDescChars(description.c_str());
    point.SetCoordinates(east, north, elevation);
    int32_t mode = kStoreNew;
    if (compare)
    {
        CrdPoint held;
        held.SetNameChars(id.c_str());
        if (m_Job.GetCrdFile().GetPoint(held, 1) == 1 &&
            held.CoordinatesNear(east, north, elevation, true, 1e-6))
            mode = kStoreSame;
    }
    AddWrittenPoint(id);
    if (putcrdpoint_(&m_Job, &point, 0, mode, nullptr, 0) != 1)
        return {};
    const CrdPoint& stored = m_Job.GetCrdFile().GetLastStored();
    Write(StorePointRecord(stored));
    return stored.GetNameChars();
}

int OrientationImport::Import()
{
    if (!m_Occupation || !m_Occupation->m_Occupation || !m_Backsight || !m_Backsight->m_Backsight)
        return -2;
    char sourceRaw[1024];
    m_Source.GetRawFileName(sourceRaw, sizeof sourceRaw, false);
    Write("\n--Orientation imported from " + RawNoteText(sourceRaw) + " ");

    // The other job's coordinate file sits beside its raw file.
    char crd[1024];
    Job sourceJob;
    if (ReplaceFileExtension(sourceRaw, "crd", crd, sizeof crd, false))
        sourceJob.SetCoordinateFilePath(crd);

    const RawPosition& occupied = *m_Occupation->m_Occupation;
    const std::string occupiedId =
        StorePoint(occupied.m_PointId, occupied.m_EastOrLongitude, occupied.m_NorthOrLatitude,
                   occupied.m_Elevation, occupied.m_Description, true);
    if (!occupiedId.empty())
        m_Job.m_job_info.occupied_pt.SetNameChars(occupiedId.c_str());

    const RawBacksight& backsight = *m_Backsight->m_Backsight;
    if (!backsight.m_BacksightId.empty())
    {
        CrdPoint held;
        held.SetNameChars(backsight.m_BacksightId.c_str());
        if (sourceJob.GetCoordinateFilePath() && sourceJob.GetCrdFile().GetPoint(held, 1) == 1)
        {
            const std::string stored =
                StorePoint(backsight.m_BacksightId, held.GetEast(), held.GetNorth(), held.GetElevation(),
                           held.GetDescChars() ? held.GetDescChars() : "", true);
            if (!stored.empty())
            {
                m_Job.m_job_info.backsight_pt.SetNameChars(stored.c_str());
                m_Job.m_setup_mode = 0;
            }
        }
        else
        {
            // Known by name only: the point is in neither coordinate file.
            m_Job.m_job_info.backsight_pt.SetNameChars(backsight.m_BacksightId.c_str());
            m_Job.m_setup_mode = 1;
        }
    }

    m_Job.m_job_info.backsight_azi = backsight.m_Azimuth;
    m_BacksightCircle = backsight.m_Circle;
    if (m_Hub)
        m_Hub->SetBacksightCircle(backsight.m_Circle);
    m_Job.insthgt = m_Backsight->m_CarriedInstrumentHeight;
    DeviceManager::Instance().SetTSRodHeight(FeetToMeters(m_Backsight->m_CarriedRodHeight, m_Job.is_metric));

    const double rod = MetersToFeet(GetTSDriverController()->GetTSRodHeight(), m_Job.is_metric);
    m_Job.WriteHeightRecord(m_Job.insthgt, rod, false);
    const bool heights = m_Job.isEnv3D != 0;
    m_Job.WriteBacksightRawRecord(m_BacksightCircle, heights ? m_Job.insthgt : 0.0, heights ? rod : 0.0,
                                  true);

    WriteBacksightObservations(sourceJob);

    if (m_Start)
    {
        const RawRecord* from = m_AlternativeStart ? m_AlternativeStart : m_Start;
        const int most = m_AlternativeStart ? 4 : 3;
        int copied = 0;
        for (const RawRecord* r = from->m_Next; r && copied < most && RawRecord::GetKind(r) == kRawNote;
             r = r->m_Next, ++copied)
            Write("\n" + RawNoteText(r->m_Note->m_Text) + " ");
    }
    else
    {
        const RawRecord* first = m_Backsight;
        while (first && RawRecord::GetKind(first) != kRawStorePoint)
            first = first->m_Previous;
        for (const RawRecord* r = first; r; r = r->m_Next)
        {
            if (r->m_Note)
                Write("\n" + RawNoteText(r->m_Note->m_Text) + " ");
            if (!r->m_Next || RawRecord::GetKind(r->m_Next) == kRawOccupation)
                break;
        }
    }
    Write("\n--End imported data");
    return 1;
}

void OrientationImport::WriteBacksightObservations(Job& sourceJob)
{
    const RawRecord* from = m_AlternativeStart ? m_AlternativeStart : m_Start;
    if (!from)
        return;
    const bool tenths = m_Job.m_raw_writer.m_TenthsOfSecond;
    for (const RawRecord* r = from->m_Next; r; r = r->m_Next)
    {
        const int kind = RawRecord::GetKind(r);
        if (kind == kRawHeights || kind == kRawNote)
            continue;
        if (kind != kRawBD && kind != kRawBR)
            break;
        if (!r->m_Observation)
            continue;
        const RawObservation& o = r->m_ObservationAsRead ? *r->m_ObservationAsRead : *r->m_Observation;
        if (!IsPointWritten(o.m_ToId) && sourceJob.GetCoordinateFilePath())
        {
            CrdPoint held;
            held.SetNameChars(o.m_ToId.c_str());
            if (sourceJob.GetCrdFile().GetPoint(held, 1) == 1)
            {
                const std::string stored =
                    StorePoint(o.m_ToId, held.GetEast(), held.GetNorth(), held.GetElevation(),
                               held.GetDescChars() ? held.GetDescChars() : "", false);
                if (!stored.empty())
                    AddWrittenPoint(stored);
            }
        }
        const std::string distance = o.m_Distance != 0.0 ? Number("%.6f", o.m_Distance) : std::string();
        Write(std::string(kind == kRawBD ? "\nBD" : "\nBR") + ",OP" + RawFieldText(o.m_FromId) + ",FP" +
              RawFieldText(o.m_ToId) + ",AR" + Angle(o.m_Horizontal, tenths) + ",ZE" +
              Angle(o.m_VerticalAsRead, tenths) + ",SD" + distance + ",--" + RawNoteText(o.m_Description));
    }
}
