// The job's raw file writer: every raw record of the program is appended here.

#include <basekit/DebugLog.h>
#include <basekit/Format.h>
#include <core/instruments/BaseFromRoverList.h>
#include <core/job/Job.h>
#include <core/raw/RawRecordBuffer.h>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace
{
constexpr ErrorID kErrRawFileWrite = 92;

void NowTexts(std::string& date, std::string& time)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char d[32];
    char t[32];
    std::snprintf(d, sizeof d, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    std::snprintf(t, sizeof t, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    date = d;
    time = t;
}

std::string Text(unsigned id, const char* fallback)
{
    String text = String::FromResource(id);
    return text.IsEmpty() ? std::string(fallback) : std::string(text.c_char_str());
}

std::string Number(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

ErrorID Job::WriteRawRecord(int recordsOnly)
{
    std::string& buffer = RawRecordBuffer();
    if (buffer.empty())
        return ERR_OK;
    RawWriterMemory& m = m_raw_writer;

    const bool gnss = m.m_InstrumentMode == 0 || m.m_InstrumentMode == 1 || m.m_InstrumentMode == 4 ||
                      m.m_InstrumentMode == 5;
    double scale = (gnss || m.m_Hybrid) ? project_scale_gps : project_scale_ts;
    if (m.m_Hybrid)
        scale = gnss ? project_scale_gps : project_scale_ts;

    const std::string path = GetRawFilePath();
    if (path.empty())
        return ErrorString(kErrRawFileWrite, L"Job::WriteRawRecord: the job has no raw file");

    const std::string version = "--" + RawVersionNoteText();
    bool exists = false;
    bool versionFound = false;
    {
        std::ifstream in(path, std::ios::binary);
        if (in)
        {
            exists = true;
            if (m.m_JobOpened && !recordsOnly)
            {
                std::string line;
                while (std::getline(in, line))
                    if (line.compare(0, version.size(), version) == 0)
                    {
                        versionFound = true;
                        break;
                    }
            }
        }
    }

    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0)
    {
        // The record must not vanish unnoticed: the caller learns that it was not written.
        LogAndOutputDebugString("Job::WriteRawRecord: cannot open the raw file");
        return ErrorString(kErrRawFileWrite, String(path.c_str()));
    }

    std::string date;
    std::string time;
    NowTexts(date, time);
    std::string out;
    if (!exists)
    {
        const char* name = GetJobName();
        out += "JB,NM" + std::string(name && *name ? RawFieldText(name) : "$noname$") + ",DT" + date + ",TM" +
               time;
        char mode[160];
        std::snprintf(mode, sizeof mode, "%sMO,AD%d,UN%d,SF%.8f,EC%d,EO0.0,AU0",
                      uWriteMOAsNoteInRW5 ? "\n--" : "\n", is_north_azi ? 0 : 1, 2 - is_metric, scale,
                      static_cast<int>(c_and_r));
        out += mode;
        if (const double north = ScalePointNorth(); north != 0.0)
            out += "\n--Scale Point N:" + Number("%.8f", north) +
                   " E:" + Number("%.8f", m_gps_combined_scale_factor.GetEast());
        out += "\n" + version;
        out += GetCrdFormatKind(GetCoordinateFilePath()) == 0 ? "\n--CRD: Numeric" : "\n--CRD: Alphanumeric";
    }
    if (!recordsOnly)
    {
        if (m.m_JobOpened && exists)
        {
            if (!versionFound)
                out += "\n" + version;
            out += "\n--DT" + date + "\n--TM" + time;
        }
        if (gnss || m.m_Hybrid)
            out += GnssStateNotes();
        const bool scaleChanged = !(scale == m.m_ScaleFactorNoted);
        if (scaleChanged)
        {
            // Processing reads these notes back by label: the GNSS factor under the GNSS label,
            // the total-station factor under "TS Scale:", so neither is taken for the other.
            const std::string gnssLabel = Text(2390, "GPS Scale:");
            const std::string tsLabel = "TS Scale:";
            if (m.m_Hybrid)
                out += "\n--" + tsLabel + " " + Number("%.8f", project_scale_ts) + "\n--" + gnssLabel + " " +
                       Number("%.8f", project_scale_gps);
            else
                out += "\n--" + (gnss ? gnssLabel : tsLabel) + " " + Number("%.8f", scale);
            m.m_ScaleFactorNoted = scale;
        }
        // The scale point the GNSS scale refers to (the total station's is not kept apart).
        const double pointNorth = ScalePointNorth();
        if (!(pointNorth == m.m_ScalePointNoted) || scaleChanged)
        {
            if (pointNorth == 0.0)
                out += "\n--Scale Point not used";
            else
            {
                const double pointEast = m_gps_combined_scale_factor.GetEast();
                if (!gnss || m.m_Hybrid)
                    out += "\n--TS Scale Point N:" + Number("%.8f", pointNorth) +
                           " E:" + Number("%.8f", pointEast);
                if (gnss || m.m_Hybrid)
                    out += "\n--GPS Scale Point N:" + Number("%.8f", pointNorth) +
                           " E:" + Number("%.8f", pointEast);
            }
            m.m_ScalePointNoted = pointNorth;
        }
        if ((!gnss || m.m_Hybrid) && !m.m_EdmModeText.empty() &&
            (!m.m_EdmModeWritten || m.m_EdmModeText != m.m_EdmModeNoted || scaleChanged))
        {
            out += "\n--EDM Mode: " + RawNoteText(m.m_EdmModeText.substr(0, 29));
            m.m_EdmModeNoted = m.m_EdmModeText;
            m.m_EdmModeWritten = true;
        }
        if (isEnv3D != m.m_Env3DNoted)
        {
            out += std::string("\n--Elevation: ") + (isEnv3D ? "3D" : "2D");
            m.m_Env3DNoted = isEnv3D;
            m.m_LastInstrumentHeight = -98765432.1;
            m.m_LastRodHeight = -98765432.1;
        }
        m.m_JobOpened = false;
    }
    out += buffer;

    const bool ok = WriteAll(fd, out);
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed)
    {
        LogAndOutputDebugString("Job::WriteRawRecord: the raw file could not be written");
        return ErrorString(kErrRawFileWrite, String(path.c_str()));
    }
    buffer.clear();
    return ERR_OK;
}

double Job::ScalePointNorth() const
{
    const double north = m_gps_combined_scale_factor.GetNorth();
    return north == ProjectScale::kUnset ? 0.0 : north;
}

std::string Job::GnssStateNotes()
{
    RawWriterMemory& m = m_raw_writer;
    std::string out;
    if (rigid_on != 2)
        out += CoordinateSystemNotes();
    if (m_apply_base_translation != m.m_BaseTranslationNoted)
    {
        if (m_apply_base_translation)
        {
            out += "\n--Base Translation File: " + RawNoteText(m_base_translation_filename);
            // The average shift of the list, latitude and longitude in arc seconds.
            BaseFromRoverList list;
            list.Load(String(m_base_translation_filename));
            constexpr double kSecondsPerRadian = 206264.80624709636;
            char text[160];
            std::snprintf(text, sizeof text, "\n--Base Translation: dLA%.6f sec,dLN%.6f sec,dEL%.6f m",
                          list.GetAverageShiftLatitude() * kSecondsPerRadian,
                          list.GetAverageShiftLongitude() * kSecondsPerRadian, list.GetAverageShiftHeight());
            out += text;
        }
        else
            out += "\n--Base Translation: OFF";
        m.m_BaseTranslationNoted = m_apply_base_translation;
    }
    return out;
}

std::string Job::CoordinateSystemNotes()
{
    RawWriterMemory& m = m_raw_writer;
    std::string out;
    const std::string none = Text(1202, "None");
    // Processing reads the files back by these labels.
    const std::string projection = crdsys_name;
    if (projection != m.m_ProjectionNoted || is_sp27 != m.m_DatumKindNoted)
    {
        out += "\n--" + Text(2383, "Localization File:") + " " +
               RawNoteText(projection.empty() ? none : projection);
        if (!projection.empty())
        {
            const std::string datum = m_grid_datum_name ? m_grid_datum_name : "";
            out += "\n--Datum: " + std::to_string(is_sp27) + " " + RawNoteText(datum);
        }
        m.m_ProjectionNoted = projection;
        m.m_DatumKindNoted = is_sp27;
    }
    const std::string geoid = gsf_file;
    if (geoid != m.m_GeoidNoted || !m.m_GeoidWritten || m.m_JobOpened)
    {
        out +=
            "\n--" + Text(2384, "Geoid Separation File:") + " " + RawNoteText(geoid.empty() ? none : geoid);
        if (!geoid.empty())
        {
            double west = 0.0, east = 0.0, south = 0.0, north = 0.0;
            if (!std::ifstream(geoid).good())
                out += " " + Text(2240, "not found");
            else if (m_geodetic.GetGeoidBounds(west, east, south, north) == 0)
                out += std::string(" ") + Format::ll2s(west, 5, false).c_char_str() + " " +
                       Format::ll2s(south, 5, true).c_char_str() + " " +
                       Format::ll2s(east, 5, false).c_char_str() + " " +
                       Format::ll2s(north, 5, true).c_char_str();
            else
                out += " not loaded";
        }
        out +=
            "\n--Grid Adjustment File: " + RawNoteText(grid_adjustment_path[0] ? grid_adjustment_path : none);
        m.m_GeoidNoted = geoid;
        m.m_GeoidWritten = true;
    }
    if (is_sp27 == 1 && geo_on != m.m_GeoOnNoted)
    {
        out += "\n--" + Text(geo_on == 1 ? 2386 : 2387, geo_on == 1 ? "Geoid Model: ON" : "Geoid Model: OFF");
        m.m_GeoOnNoted = geo_on;
    }
    return out;
}
