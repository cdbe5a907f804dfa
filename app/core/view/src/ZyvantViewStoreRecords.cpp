// The raw records of a stored point, in the order the raw file keeps them:
// for a GNSS reading the GPS record, its grid note, the time tag and the
// note of the measuring screen; for a total-station reading the heights and
// the observation record.
#include <basekit/DebugLog.h>
#include <basekit/Format.h>
#include <cmath>
#include <core/data/Data.h>
#include <core/entry/PointRecords.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <core/raw/GpsTimeNote.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/util/Conversions.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <devcore/GPSOptionTexts.h>
#include <geoshift/ProjectionParameters.h>
#include <platform/Folders.h>
#include <platform/framework/FrameWnd.h>
#include <shell/ZyvantMessageBox.h>
#include <string>
#include <view/StoreValues.h>
#include <view/ZyvantView.h>

namespace
{
std::string Composed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Composed(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::string Desc(const PointIdDesc& point)
{
    return RawNoteText(point.GetDescChars() != nullptr ? point.GetDescChars() : "");
}

// A point id as a record field holds it.
std::string NameField(const PointId& id)
{
    return RawFieldText(id.GetNameChars() != nullptr ? id.GetNameChars() : "");
}

// A packed degrees-minutes-seconds angle as the observation records take
// it.
std::string AngleText(double packed)
{
    char text[32] = "";
    FormatAngleNumber(text, sizeof text, Format::dms2r(packed) * 57.29577951308232, false);
    return text;
}
} // namespace

void CZyvantView::ReportRawWriteFailure()
{
    // The point is in the coordinate file; the user learns at once that its
    // raw record is missing instead of finding out at processing time.
    g_debug->WriteDebugComment(NOT_SPECIFIED, "CZyvantView::StoreActual raw record not written");
    ShowResourceMessage(23012, 141);
}

bool CZyvantView::IsGNSSTiltSensorInUse() const
{
    return m_job != nullptr && m_job->bUseInternalGNSSTiltSensor != 0 &&
           m_job->m_raw_writer.m_ReceiverAllowsTilt && DeviceManager::Instance().HasGPSController();
}

void CZyvantView::WriteGNSSStoreRecords(const StoreRequest& request, const PointIdDesc& point, const char* id)
{
    Job* job = m_job;
    Data& reading = *m_data_aux;
    // A store without a position writes no GNSS records.
    if (Format::r2dms(reading.GetLatitude()) == 0.0)
        return;
    bool failed = false;
    auto check = [&](ErrorID written)
    {
        if (written != ERR_OK)
            failed = true;
    };

    // The GPS record: packed latitude and longitude, the antenna phase
    // centre's ellipsoid height.
    double latitude = 0.0, longitude = 0.0, height = 0.0;
    reading.GetStoragePosition(latitude, longitude, height);
    check(job->WriteGPSRecord(id, Format::r2dms(latitude), Format::r2dms(longitude), height,
                              point.GetDescChars(), false));

    // Corrections in ITRF: the datum transformation that brought the
    // position into the job's datum, or the plain ITRF note.
    if (reading.GetSolutionStatus() == 2)
    {
        const int source = static_cast<int>(static_cast<double>(reading.PositionMode));
        if (source == 9 || source == 10 || source == 11 || source == 12 || source == 24 || source == 30)
        {
            const ProjectionParameters* parameters = job->GetProjectionParameters();
            if (reading.UsesITRFDatumTransformation() && parameters != nullptr)
            {
                std::string transformation;
                if (DeviceManager::Instance().HasGPSController())
                    transformation = String(SourceDatumTypeString(DeviceManager::Instance()
                                                                      .GetGPSController()
                                                                      ->GetGPSSettings()
                                                                      .m_rcvr_source_datum))
                                         .c_char_str();
                RawRecordBuffer() = "\n--ITRF00-Datum Transformation->" + RawNoteText(transformation);
                check(job->WriteRawRecord(0));
                RawRecordBuffer() =
                    "\n--Current selected projection " + RawNoteText(parameters->m_szDatumName);
                check(job->WriteRawRecord(0));
            }
            else
            {
                RawRecordBuffer() = "\n--ITRF2000";
                check(job->WriteRawRecord(0));
            }
        }
    }

    // The grid position as a note.
    check(job->WriteGSRecord(id, m_store_east, m_store_north, m_store_elevation, point.GetDescChars(), true));

    // Vectors, when the job keeps them.
    if (job->store_gps_vectors != 0 && reading.GetVector().HasData())
    {
        g_debug->WriteDebugComment(NOT_SPECIFIED, "StoreActual calling WriteG0G1G2G3");
        char lines[500] = "";
        GPSVector::WriteG0G1G2G3(reading.GetVector(), lines, sizeof lines, reading.GetVector().base_id, id);
        RawRecordBuffer() = lines;
        check(job->WriteRawRecord(0));
    }

    // The readings averaged for the point.
    const int count = job->stake_ave;

    // The lean of the pole: a single reading carries its own tilt; an
    // averaged one only says that the tilt was corrected.
    if (IsGNSSTiltSensorInUse())
    {
        const int32_t status = reading.GetTiltStatus();
        if (GNSSStoreKind != 4 && count <= 1)
        {
            RawRecordBuffer().clear();
            check(job->WriteTiltNotes(reading.GetTiltX(), reading.GetTiltY(),
                                      static_cast<double>(reading.TiltAzimuth), status != 0, true));
        }
        else if (job->IsTiltCorrectionActive() && status == 0)
        {
            RawRecordBuffer() = "\n--Average result with Tilted Pole Correction";
            check(job->WriteRawRecord(0));
        }
    }

    // The time tag of the reading: the week and the second of the week of
    // its one epoch, as start and end.
    if (GNSSStoreKind != 4 && (GNSSStoreKind == 5 || count == 1) && request.gpsTime != nullptr &&
        request.gpsTime[0] != 0 && request.gpsTime[1] != 0)
    {
        GpsWeekTime epoch;
        epoch.m_Week = static_cast<int32_t>(request.gpsTime[0]);
        epoch.m_Seconds = static_cast<int32_t>(request.gpsTime[1] / 1000);
        RawRecordBuffer() = FormatGpsTimeNote(id, epoch, epoch);
        check(job->WriteRawRecord(0));
    }

    // The measuring screen's note.
    if ((GNSSStoreKind == 2 || GNSSStoreKind == 4 || count > 1) &&
        PreparePendingNote(request.pendingNote, id))
        check(job->WriteRawRecord(0));

    // The listing of an averaged point, line by line, then the averaging log.
    if (m_routine != 7 && (GNSSStoreKind == 4 || count > 1))
    {
        if (FILE* listing = std::fopen((Folders::DataRoot() + "/gpsavgtmp.txt").c_str(), "rb"))
        {
            char piece[100];
            while (std::fgets(piece, sizeof piece, listing) != nullptr && piece[0] != '\0')
            {
                RawRecordBuffer() = piece;
                check(job->WriteRawRecord(0));
            }
            std::fclose(listing);
        }
        if (job->advavg_islogaverage != 0)
            AppendPointAveragingLog();
    }

    if (failed)
        ReportRawWriteFailure();
}

void CZyvantView::WriteTSStoreRecords(const StoreRequest& request, const PointIdDesc& point, const char* id)
{
    Job* job = m_job;
    const Data& reading = *m_data_aux;
    const TSReadingBlock& shot = reading.TSBlock();
    bool failed = false;
    auto check = [&](ErrorID written)
    {
        if (written != ERR_OK)
            failed = true;
    };

    // The heights the point is computed with; the remote-elevation routine
    // and shots of kind 9 measure without a rod.
    DeviceManager& devices = DeviceManager::Instance();
    double rod = 0.0;
    if (m_routine != 14 && TSShotKind != 9 && devices.HasTSController())
        rod = MetersToFeet(devices.GetTSController()->GetTSRodHeight(), job->is_metric);
    if (TSShotKind != 6)
    {
        const bool heights = job->isEnv3D != 0;
        const double instrumentHeight = heights ? job->insthgt : 0.0;
        const double rodHeight = heights ? rod : 0.0;
        const RawWriterMemory& written = job->m_raw_writer;
        // A new station or a new backsight circle is noted with its whole
        // set-up; otherwise only changed heights are.
        const bool newSetup = written.m_LastBacksightOccupied != NameField(job->m_job_info.occupied_pt) ||
                              written.m_LastBacksightPoint != NameField(job->m_job_info.backsight_pt);
        if (newSetup || std::fabs(shot.backsightReference - written.m_LastBacksightCircle) > 0.00001)
            check(job->WriteBacksightRawRecord(shot.backsightReference, instrumentHeight, rodHeight, false));
        else if (!job->IsDepthEnv3D())
            check(job->WriteHeightRecord(instrumentHeight, rodHeight, false));
        // In hybrid mode the receiver's tilt sensor leans the total
        // station's rod as well.
        if (devices.IsHybridMode() && IsGNSSTiltSensorInUse())
        {
            RawRecordBuffer().clear();
            check(job->WriteTiltNotes(reading.GetTiltX(), reading.GetTiltY(),
                                      static_cast<double>(reading.TiltAzimuth), reading.GetTiltStatus() != 0,
                                      false));
        }
    }

    const std::string ar = AngleText(shot.horizontalAngle);
    const std::string ze = AngleText(shot.zenithAngle);
    const std::string fp = RawFieldText(id != nullptr ? id : "");
    const std::string op = RawFieldText(
        job->setup_points[0].GetNameChars() != nullptr ? job->setup_points[0].GetNameChars() : "");
    std::string record;
    switch (TSShotKind)
    {
    case 0:
    case 1:
    case 2:
    case 7:
    case 9:
        record = Composed("\nSS,OP%s,FP%s,AR%s,ZE%s,SD%lf,--%s", op.c_str(), fp.c_str(), ar.c_str(),
                          ze.c_str(), shot.slopeDistance, Desc(point).c_str());
        break;
    case 3:
        record = Composed("\nSP,PN%s,N %.4lf,E %.4lf,EL%.4lf,--%s", fp.c_str(), m_store_north, m_store_east,
                          m_store_elevation, Desc(point).c_str());
        break;
    case 10:
        record = Composed("\nSS,OP%s,FP%s,AR%s,ZE%s,SD,--%s", op.c_str(), fp.c_str(), ar.c_str(), ze.c_str(),
                          Desc(point).c_str());
        break;
    default:
        break;
    }
    if (!record.empty())
    {
        RawRecordBuffer() = record;
        check(job->WriteRawRecord(0));
    }
    // An offset point's note is copied as it stands.
    if (GNSSStoreKind == 2 && request.pendingNote != nullptr && *request.pendingNote != '\0')
    {
        RawRecordBuffer() = std::string(request.pendingNote, strnlen(request.pendingNote, 499));
        check(job->WriteRawRecord(0));
    }
    if (failed)
        ReportRawWriteFailure();
}
