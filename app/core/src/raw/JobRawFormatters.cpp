// The job's formatters of the common raw records: each puts its records into the pending
// record buffer and has the writer append them.

#include <basekit/Format.h>
#include <cmath>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/raw/PointNoteWriter.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/util/Conversions.h>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

namespace
{
std::string Field(const char* text)
{
    return RawFieldText(text ? text : "");
}
std::string Note(const char* text)
{
    return RawNoteText(text ? text : "");
}

void NowTexts(std::string& date, std::string& time)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    date = RawPrintf("%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    time = RawPrintf("%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
}
} // namespace

ErrorID Job::WriteGPSRecord(const char* id, double latitude, double longitude, double height,
                            const char* description, bool asNote)
{
    RawRecordBuffer() = RawPrintf("%sGPS,PN%s,LA%.12f,LN%.12f,EL%.6f,--%s", asNote ? "\n--" : "\n",
                                  Field(id).c_str(), latitude, longitude, height, Note(description).c_str());
    return WriteRawRecord(0);
}

ErrorID Job::WriteGSRecord(const char* id, double east, double north, double elevation,
                           const char* description, bool asNote)
{
    RawRecordBuffer() = RawPrintf("%sGS,PN%s,N %.4f,E %.4f,EL%.4f,--%s", asNote ? "\n--" : "\n",
                                  Field(id).c_str(), north, east, elevation, Note(description).c_str());
    return WriteRawRecord(0);
}

ErrorID Job::WriteRodHeightRecord(double entered, bool slant, double vertical, bool base, bool noteOnly)
{
    if (!isEnv3D)
    {
        RawRecordBuffer() = RawPrintf("\nLS,HR%.4f", 0.0);
        return WriteRawRecord(0);
    }
    const char* unit = is_metric == 1 ? "m" : (is_metric == 2 ? "ift" : "ft");
    std::string text = RawPrintf("\n--Entered %s HR: %.4f %s, %s", base ? "Base" : "Rover", entered, unit,
                                 slant ? "Slant" : "Vertical");
    if (!noteOnly)
        text += RawPrintf("\nLS,HR%.4f", vertical);
    RawRecordBuffer() = text;
    return WriteRawRecord(0);
}

ErrorID Job::WriteStorePointRecord(const CrdPoint* point)
{
    if (!point)
        return ERR_OK;
    RawRecordBuffer() = RawPrintf("\nSP,PN%s,N %.4f,E %.4f,EL%.4f,--%s", Field(point->GetNameChars()).c_str(),
                                  point->GetNorth(), point->GetEast(), point->GetElevation(),
                                  Note(point->GetDescChars()).c_str());
    return WriteRawRecord(0);
}

ErrorID Job::WriteHeightRecord(double instrumentHeight, double rodHeight, bool force)
{
    RawWriterMemory& m = m_raw_writer;
    if (!force && instrumentHeight == m.m_LastInstrumentHeight && rodHeight == m.m_LastRodHeight)
        return ERR_OK;
    RawRecordBuffer() = RawPrintf("\nLS,HI%.4f,HR%.4f", instrumentHeight, rodHeight);
    const ErrorID result = WriteRawRecord(0);
    // Remembered after the write, which forgets them when it notes a change of 2D and 3D.
    if (result == ERR_OK)
    {
        m.m_LastInstrumentHeight = instrumentHeight;
        m.m_LastRodHeight = rodHeight;
    }
    return result;
}

ErrorID Job::WriteWeatherNote(double temperature, double pressure, int temperatureUnit, int pressureUnit)
{
    RawWriterMemory& m = m_raw_writer;
    if (temperature == m.m_LastTemperature && pressure == m.m_LastPressure)
        return ERR_OK;
    m.m_LastTemperature = temperature;
    m.m_LastPressure = pressure;
    double t = temperature;
    const char* tUnit = "C";
    if (temperatureUnit == 4)
    {
        t = Format::ConvertTemperature(temperature, 0, 4);
        tUnit = "F";
    }
    double p = pressure;
    const char* pUnit = "HPA";
    if (pressureUnit == 4)
    {
        p = Format::ConvertPressure(pressure, 0, 4);
        pUnit = "MMHG";
    }
    else if (pressureUnit == 8)
    {
        p = Format::ConvertPressure(pressure, 0, 8);
        pUnit = "INHG";
    }
    RawRecordBuffer() = RawPrintf("\n--Temperature = %.2f%s  Pressure = %.2f%s", t, tUnit, p, pUnit);
    return WriteRawRecord(0);
}

ErrorID Job::WriteDeletedPointNote(const char* id)
{
    if (!id || !*id)
        return ERR_OK;
    std::string name = Note(id);
    if (name.size() > 255)
        name.resize(255);
    return WriteDeletedPointsNote(name.c_str());
}

ErrorID Job::WriteDeletedPointsNote(const char* ids)
{
    if (!ids || !*ids)
        return ERR_OK;
    std::string date;
    std::string time;
    NowTexts(date, time);
    RawRecordBuffer() = RawPrintf("\n--Deleted Point ID(s): %s from the coordinate file on DT%s at TM%s",
                                  Note(ids).c_str(), date.c_str(), time.c_str());
    return WriteRawRecord(0);
}

ErrorID Job::WriteGNSSQualityNoteFromValues(const char* horizontalLabel, double horizontal,
                                            const char* verticalLabel, double vertical, const char* status,
                                            int satellites, double age, double hdop, double vdop, double gdop)
{
    PointNoteQuality quality;
    quality.m_HorizontalLabel = horizontalLabel ? horizontalLabel : "";
    quality.m_Horizontal = horizontal;
    quality.m_VerticalLabel = verticalLabel ? verticalLabel : "";
    quality.m_Vertical = vertical;
    quality.m_Status = status ? status : "";
    quality.m_Satellites = satellites;
    quality.m_Age = age;
    // PDOP from its two parts; no TDOP is given.
    quality.m_Pdop = (hdop > 0.0 && vdop > 0.0) ? std::sqrt(hdop * hdop + vdop * vdop) : 0.0;
    quality.m_Hdop = hdop;
    quality.m_Vdop = vdop;
    quality.m_Gdop = gdop;
    RawRecordBuffer() = GNSSQualityNoteText(quality);
    return WriteRawRecord(0);
}

ErrorID Job::WriteBacksightRawRecord(double circle, double instrumentHeight, double rodHeight, bool force)
{
    RawWriterMemory& m = m_raw_writer;
    ClearPendingRawNote();
    const std::string occupied = Field(m_job_info.occupied_pt.GetNameChars());
    const std::string backsight = Field(m_job_info.backsight_pt.GetNameChars());
    ErrorID result = ERR_OK;
    if (m_crd_file && !occupied.empty())
    {
        CrdPoint point;
        point.SetNameChars(occupied.c_str());
        if (m_crd_file->GetPoint(point, 1) == 1)
        {
            RawRecordBuffer() =
                RawPrintf("\nOC,OP%s,N %.5f,E %.5f,EL%.3f,--%s", occupied.c_str(), point.GetNorth(),
                          point.GetEast(), point.GetElevation(), Note(point.GetDescChars()).c_str());
            result = WriteRawRecord(0);
        }
    }
    if (const ErrorID e = WriteHeightRecord(instrumentHeight, rodHeight, force); e != ERR_OK)
        result = e;
    double azimuth = m_job_info.backsight_azi;
    if (is_north_azi != 1)
        azimuth = AngleToPackedDMS(ToNorthAzimuth(azimuth, true));
    std::string bk = backsight.empty()
                         ? RawPrintf("\nBK,OP%s,BP,BS%.4f", occupied.c_str(), azimuth)
                         : RawPrintf("\nBK,OP%s,BP%s,BS%.4f", occupied.c_str(), backsight.c_str(), azimuth);
    bk += RawPrintf(",BC%.4f", AngleToPackedDMS(circle));
    RawRecordBuffer() = bk;
    if (const ErrorID e = WriteRawRecord(0); e != ERR_OK)
        result = e;
    String note;
    if (m.m_SetupNote)
        note = String::FromResource(11656);
    else if (m.m_BacksightMethod == 1)
        note = String::FromResource(2171);
    if (!note.IsEmpty())
    {
        RawRecordBuffer() = "\n--" + RawNoteText(note.c_char_str());
        if (const ErrorID e = WriteRawRecord(0); e != ERR_OK)
            result = e;
    }
    m.m_LastBacksightOccupied = occupied;
    m.m_LastBacksightPoint = backsight;
    m.m_LastBacksightCircle = circle;
    return result;
}
