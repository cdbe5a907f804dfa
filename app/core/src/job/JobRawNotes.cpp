// The job's raw notes and records of measuring, storing, averaging, tilt, depth, deleting and
// GNSS logging; each is put into the pending record buffer and appended by the job's writer.

#include <basekit/DebugLog.h>
#include <cmath>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentModelTable.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/raw/PointNoteWriter.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/sidefiles/PointNotesFile.h>
#include <core/util/Conversions.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <devcore/TSTargetInfo.h>
#include <geoshift/localization/TiltAdjustmentTransformer.h>
#include <strings.h>

namespace
{
constexpr double kUnsetHeading = 98765432.1;

std::string Field(const char* text)
{
    return RawFieldText(text ? text : "");
}

std::string Note(const std::string& text)
{
    return RawNoteText(text);
}

std::string PackedAngle(double radians, bool tenths)
{
    char text[64];
    FormatAngleNumber(text, sizeof text, radians * 180.0 / M_PI, tenths);
    return text;
}

// A log file name with the receiver's extension when it has none of its own.
std::string LogFileName(const char* name, const std::string& extension)
{
    std::string file = name ? name : "";
    if (file.find('.') == std::string::npos && !extension.empty())
        file += (extension.front() == '.' ? "" : ".") + extension;
    return Note(file);
}

std::string Cut(std::string text, std::size_t size)
{
    if (text.size() > size)
        text.resize(size);
    return text;
}
} // namespace

ErrorID Job::WriteTargetNote(const TSTargetInfo& target)
{
    RawWriterMemory& m = m_raw_writer;
    const std::string name = target.GetName().c_char_str();
    if (m.m_TargetNoted && strcasecmp(name.c_str(), m.m_LastTargetName.c_str()) == 0)
        return ERR_OK;
    if (m.m_TargetNoteOption == '1' || m.m_TargetMode == 0)
        return ERR_OK;
    const char* side = m.m_BacksightShot ? "backsight" : "foresight";
    if (m.m_TargetMode == 0x8000000)
        RawRecordBuffer() = RawPrintf("\n--Target Type Set: %s (%s)", Note(name).c_str(), side);
    else
        RawRecordBuffer() = RawPrintf("\n--P.C. mm Applied: %.4f (%s:%s)", target.m_target.m_offset,
                                      Note(name).c_str(), side);
    const ErrorID result = WriteRawRecord(0);
    m.m_LastTargetName = name;
    m.m_TargetNoted = true;
    return result;
}

ErrorID Job::WriteSideShotRecord(const CrdPoint* point, double horizontalAngle, double verticalAngle,
                                 double slopeDistance)
{
    if (!point)
        return ERR_OK;
    const bool tenths = m_raw_writer.m_TenthsOfSecond;
    RawRecordBuffer() =
        RawPrintf("\nSS,OP%s,FP%s,AR%s,ZE%s,SD%f,--%s", Field(m_job_info.occupied_pt.GetNameChars()).c_str(),
                  Field(point->GetNameChars()).c_str(), PackedAngle(horizontalAngle, tenths).c_str(),
                  PackedAngle(verticalAngle, tenths).c_str(), slopeDistance,
                  Note(point->GetDescChars() ? point->GetDescChars() : "").c_str());
    return WriteRawRecord(0);
}

ErrorID Job::WriteGNSSQualityNote(const PointNoteQuality* block)
{
    if (!block)
        return ERR_OK;
    RawRecordBuffer() = GNSSQualityNoteText(*block);
    return WriteRawRecord(0);
}

void Job::ClearAveragingBlock(PointAveragingBlock* block)
{
    if (!block)
        return;
    block->m_StdDevNorth = block->m_StdDevEast = block->m_StdDevElevation = -98765432.1;
    block->m_Entries.clear();
}

void Job::AddPtAvgEntry(std::vector<PtAvgEntry>& list, int32_t value, const char* text)
{
    list.push_back(PtAvgEntry{text ? text : "", value});
}

ErrorID Job::WritePtAvgNotes(bool withSummary, bool withEntries, const CrdPoint* point)
{
    PointAveragingBlock& block = m_pt_avg_block;
    ErrorID result = ERR_OK;
    const auto write = [&](std::string text)
    {
        RawRecordBuffer() = std::move(text);
        if (const ErrorID e = WriteRawRecord(0); e != ERR_OK)
            result = e;
    };
    if (withSummary)
    {
        write(RawPrintf("\n--Averaged position from %ld measurements", static_cast<long>(block.m_Count)));
        if (point)
            write(RawPrintf("\n--Averaged Point: %s", Note(point->GetNameChars()).c_str()));
        write(RawPrintf("\n--StdDev N: %.6f", block.m_StdDevNorth));
        write(RawPrintf("\n--StdDev E: %.6f", block.m_StdDevEast));
        write(RawPrintf("\n--StdDev Z: %.6f", block.m_StdDevElevation));
    }
    if (withEntries)
    {
        std::string text;
        for (const PtAvgEntry& entry : block.m_Entries)
            text +=
                RawPrintf("\n--PTAVG %s,%ld", Note(entry.m_Text).c_str(), static_cast<long>(entry.m_Usage));
        if (!text.empty())
            write(std::move(text));
    }
    block.m_Entries.clear();
    return result;
}

ErrorID Job::WriteRvqPointNotes()
{
    if (!m_rvq_result || m_rvq_result->m_Entries.empty())
        return ERR_OK;
    std::string text = RawPrintf("\n--Antenna Freehand,%d", m_rvq_result->m_AntennaFreehand);
    for (const RvqReadingEntry& entry : m_rvq_result->m_Entries)
        text += RawPrintf("\n--RVQ %s,%d,%d", Note(entry.m_Text).c_str(), entry.m_First, entry.m_Second);
    RawRecordBuffer() = text;
    return WriteRawRecord(0);
}

ErrorID Job::WriteRvqAnalysisNotes()
{
    if (!m_rvq_result || m_rvq_result->m_Failed)
        return ERR_OK;
    const RvqAnalysisResult& r = *m_rvq_result;
    std::string last = RawPrintf("\n--RVQ # %ld,Area %s,Delay %s,Significance %ld",
                                 static_cast<long>(r.m_Number), Field(r.m_Area.c_str()).c_str(),
                                 Field(r.m_Delay.c_str()).c_str(), static_cast<long>(r.m_Significance));
    if (!r.m_Probability.empty())
        last += ",Probability " + Field(r.m_Probability.c_str());
    const std::string notes[] = {RawPrintf("\n--Same Pt ID RvqAnalysis Averaged point H:%ld/V:%ld",
                                           static_cast<long>(r.m_HorizontalCount),
                                           static_cast<long>(r.m_VerticalCount)),
                                 RawPrintf("\n--RVQ StdH %.8f,StdV %.8f", r.m_StdH, r.m_StdV),
                                 RawPrintf("\n--RVQ ExtR_H %.8f,ExtR_V %.8f", r.m_ExtR_H, r.m_ExtR_V), last};
    ErrorID result = ERR_OK;
    for (const std::string& note : notes)
    {
        RawRecordBuffer() = note;
        if (const ErrorID e = WriteRawRecord(0); e != ERR_OK)
            result = e;
    }
    return result;
}

bool Job::IsTiltCorrectionActive() const
{
    return uCorrectForTilt != 0 && m_raw_writer.m_ReceiverAllowsTilt &&
           DeviceManager::Instance().HasGPSController();
}

bool Job::IsDepthEnv3D() const
{
    if (use_depth == 0 || isEnv3D == 0)
        return false;
    const int mode = m_raw_writer.m_InstrumentMode;
    if (mode == 0 || mode == 1 || mode == 4 || mode == 5)
        return true;
    DeviceManager& manager = DeviceManager::Instance();
    return manager.HasTSController() && manager.GetTSController()->IsRoboticType();
}

double Job::GetAntennaHeightInJobUnits() const
{
    const GPSDriverController* controller = GetGPSDriverController();
    return MetersToFeet(controller->GetGPSControllerSettings().m_antenna.UserEnteredARPToGround(), is_metric);
}

ErrorID Job::WriteTiltNotes(double tiltX, double tiltY, double heading, bool noHeading, bool useGnssRod)
{
    if (std::fabs(tiltX) > M_PI || std::fabs(tiltY) > M_PI)
    {
        RawRecordBuffer() += "\n--Tilt values invalid";
        return WriteRawRecord(0);
    }
    const RawWriterMemory& m = m_raw_writer;
    const double pole = useGnssRod ? m.m_GnssRodHeight : MetersToFeet(m.m_TSRodHeight, is_metric);
    const bool withHeading = IsTiltCorrectionActive() && !noHeading && heading != kUnsetHeading;
    const std::string headingText =
        withHeading ? RawPrintf("%.3f", RadiansToPackedDMS(heading)) : std::string();
    String make;
    String model;
    GetInstrumentMakeAndModelTexts(m.m_InstrumentClass, m.m_InstrumentModel, make, model);
    std::string text = RawPrintf("\n--GSRD,TXD%.3f,TYD%.3f,THD%s,TDT%s_%s", RadiansToPackedDMS(tiltX),
                                 RadiansToPackedDMS(tiltY), headingText.c_str(),
                                 Field(make.c_char_str()).c_str(), Field(model.c_char_str()).c_str());
    const double t2d = std::sin(std::acos(std::cos(tiltX) * std::cos(tiltY))) * pole;
    const double ttl = MetersToFeet(m.m_TiltLimit, is_metric);
    if (withHeading)
    {
        Geoshift::TiltAdjustmentTransformer tilt;
        tilt.m_dTilt1 = tiltX;
        tilt.m_dTilt2 = tiltY;
        tilt.m_dTiltAzimuth = heading;
        tilt.m_dPoleLength = pole;
        double east = 0.0;
        double north = 0.0;
        double up = 0.0;
        tilt.Transform(0.0, 0.0, 0.0, false, east, north, up, nullptr);
        text += RawPrintf("\n--GSAL,TEL%.3f,TNL%.3f,TZL%.3f,T2D%.3f,TTL%.3f", east, north, up, t2d, ttl);
    }
    else
        text += RawPrintf("\n--GSRL,TXL%.3f,TYL%.3f,T2D%.3f,TTL%.3f", std::sin(tiltX) * pole,
                          std::sin(tiltY) * pole, t2d, ttl);
    RawRecordBuffer() += text;
    return WriteRawRecord(0);
}

ErrorID Job::WriteDepthRecord(const char* id, double instrumentHeight, double rodHeight, double depth,
                              int quality)
{
    if (!IsDepthEnv3D())
        return ERR_OK;
    ErrorID result = ERR_OK;
    const int mode = m_raw_writer.m_InstrumentMode;
    if (mode == 2 || mode == 3)
        result = WriteHeightRecord(instrumentHeight, rodHeight + depth, false);
    std::string text = RawPrintf("\nDZ,PN%s,DZ%.4f", Field(id).c_str(), depth);
    const DepthSounderSettings* depthSettings = GetDepthSounderSettings();
    if (depthSettings && depthSettings->depth_use_water_elevation)
        text += RawPrintf(",WE%.4f", MetersToFeet(depthSettings->depth_water_elevation, is_metric));
    RawRecordBuffer() = text;
    if (const ErrorID e = WriteRawRecord(0); e != ERR_OK)
        result = e;
    if (quality >= 0)
    {
        RawRecordBuffer() = RawPrintf("\n--Depth Measurement Quality: %d", quality);
        if (const ErrorID e = WriteRawRecord(0); e != ERR_OK)
            result = e;
    }
    return result;
}

void Job::RemovePointLinksById(const PointId& id)
{
    if (id.IsNameEmpty())
        return;
    const std::string name = Cut(id.GetNameChars(), GetCrdFormatKind(false) == 2 ? 255 : 9);
    RemovePointLinks(name.c_str(), static_cast<int>(name.size()), 1);
}

ErrorID RemoveRvqLinkedPoint(Job& /*job*/, const char* /*id*/, const void* /*rawRecord*/)
{
    return ErrorString(30, L"The reliability analysis of repeated readings is not in this build");
}

int32_t Job::DeletePoint(const char* id, int mode, bool quiet, bool links, bool rvq,
                         const CrdPoint* /*point*/, const void* rawRecord)
{
    if (!id || !*id || !m_crd_file)
        return 0;
    const std::string name = Cut(id, mode == 2 ? 255 : 9);
    const int32_t deleted = m_crd_file->DeletePoints(name.c_str(), static_cast<int32_t>(name.size()), 1,
                                                     String(), CrdStatusText());
    if (quiet)
        return deleted;
    // The deletion always leaves its note: when the linked removal cannot write its own, the
    // plain note is written instead.
    if (!(uAllowRVQAnalysis && rvq && RemoveRvqLinkedPoint(*this, name.c_str(), rawRecord) == ERR_OK))
        WriteDeletedPointNote(name.c_str());
    if (links)
    {
        PointId point;
        point.SetNameChars(name.c_str());
        RemovePointLinksById(point);
    }
    return deleted;
}

int32_t Job::DeletePointsByText(const char* ids, int /*mode*/, bool quiet)
{
    if (!ids || !*ids || !m_crd_file)
        return 0;
    const std::string text = ids;
    const int32_t deleted = m_crd_file->DeletePoints(text.c_str(), static_cast<int32_t>(text.size()), 0,
                                                     String(), CrdStatusText());
    if (!quiet)
        WriteDeletedPointsNote(text.c_str());
    return deleted;
}

int GetInstrumentMakeAndModelTexts(int32_t instrumentClass, int32_t model, String& make, String& modelText)
{
    make = String();
    modelText = String();
    if (instrumentClass < 0)
        return 0;
    // The make's own row answers any model index it does not list.
    const InstrumentModelRow* makeRow = FindInstrumentModel(instrumentClass, 0xFFFFFFFFu);
    const InstrumentModelRow* modelRow =
        model >= 0 ? FindInstrumentModel(instrumentClass, static_cast<uint32_t>(model)) : nullptr;
    if (!makeRow && !modelRow)
        return 0;
    if (makeRow)
        make = String::FromResource(makeRow->name_id);
    if (modelRow && modelRow->index == model)
        modelText = String::FromResource(modelRow->name_id);
    return 1;
}

ErrorID Job::WriteGNSSLogFileNote(const char* name, bool open)
{
    const RawWriterMemory& m = m_raw_writer;
    String make;
    String model;
    GetInstrumentMakeAndModelTexts(m.m_InstrumentClass, m.m_InstrumentModel, make, model);
    const bool base = m.m_GnssBase && m.m_ReceiverMode == 1;
    RawRecordBuffer() =
        Cut(RawPrintf("\n--GPS Log File: %s %s %s %s,%s", LogFileName(name, m.m_LogFileExtension).c_str(),
                      base ? "base" : "rover", open ? "open" : "close", Note(make.c_char_str()).c_str(),
                      Note(model.c_char_str()).c_str()),
            499);
    return WriteRawRecord(0);
}

ErrorID Job::WriteGNSSLogHeaderNotes(const char* name)
{
    const RawWriterMemory& m = m_raw_writer;
    String make;
    String model;
    GetInstrumentMakeAndModelTexts(m.m_InstrumentClass, m.m_InstrumentModel, make, model);
    const GPSAntennaHeight& antenna = GetGPSDriverController()->GetGPSControllerSettings().m_antenna;
    const std::string file = LogFileName(name, m.m_LogFileExtension);
    RawRecordBuffer() = Cut(
        RawPrintf("\n--GNSSLOGRCVR,FL%s,SR%s,RN%s,RM%s%s,RF%s\n--GNSSLOGANT,FL%s,AN,AM%s,LI%d,AG%.3f,PA%.3f",
                  Field(file.c_str()).c_str(), m.m_GnssBase ? "BASE" : "ROVER",
                  Field(m.m_ReceiverSerial.c_str()).c_str(), Field(m.m_ReceiverRinex.c_str()).c_str(),
                  Field(model.c_char_str()).c_str(), Field(m.m_ReceiverFirmware.c_str()).c_str(),
                  Field(file.c_str()).c_str(), Field(antenna.AliasName().c_char_str()).c_str(),
                  static_cast<int>(m.m_LogIntervalSeconds * 1000.0), antenna.VerticalARPToGround(),
                  antenna.L1Offset()),
        499);
    return WriteRawRecord(0);
}

void Job::RemovePointNoteBlock(const PointId& point)
{
    const std::string path = GetPointNotesPath();
    if (!point.IsNameEmpty() && !path.empty())
        PointNotesFile::Delete(path, point);
}

void Job::InsertStoredPointNode(const CrdPoint& point)
{
    if (m_crd_file && !point.IsNameEmpty())
        m_crd_file->InsertListedPoint(point.GetNameChars(), point.GetEast(), point.GetNorth(),
                                      point.GetElevation(), point.GetDescChars());
}

void Job::ResetHeights(bool instrument, bool rod)
{
    if (instrument)
        m_raw_writer.m_LastInstrumentHeight = -98765432.1;
    if (rod)
        m_raw_writer.m_LastRodHeight = -98765432.1;
}
